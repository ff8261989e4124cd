#pragma once

#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace Quenrix::Testing {

// Runs the event loop until `condition` holds or `limit` has passed; whether it held. Each step
// handles the pending events, and those they post, for up to `passMs`. The timed processEvents
// never blocks (it ignores WaitForMoreEvents), so between events this spins.
template <typename Condition>
bool WaitOnEventLoop(Condition&& condition, std::chrono::milliseconds limit, int passMs = 20)
{
    const auto pass = [passMs] { QCoreApplication::processEvents(QEventLoop::AllEvents, passMs); };
    return WaitUntil(condition, pass, limit);
}

} // namespace Quenrix::Testing
