#pragma once

// The screen the phone shows, which decides where a swipe goes.
namespace Quenrix {

enum class ScreenState : int {
    Connection = 0,
    Archive = 1,
    SelectedDevice = 2,
    Details = 3,
    Options = 4,
    NewTest = 5,
    Other = 6,
    WhatNext = 7,
};

} // namespace Quenrix
