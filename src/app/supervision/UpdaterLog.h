#pragma once

#include <QLoggingCategory>
#include <QString>

// The cluster updaters, their collectors and the prioritized sender log here.
Q_DECLARE_LOGGING_CATEGORY(lcUpdater)

namespace Quenrix {

// The log time stamp (day.month.year hours:minutes:seconds, local time) of now. Safe on any
// thread: the worker stamps its enumeration failures.
QString LogTimeStamp();

} // namespace Quenrix
