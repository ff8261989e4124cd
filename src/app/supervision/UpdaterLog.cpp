#include "app/supervision/UpdaterLog.h"

#include <ctime>

Q_LOGGING_CATEGORY(lcUpdater, "quenrix.supervision.updater")

namespace Quenrix {

QString LogTimeStamp()
{
    // localtime_r rather than Qt's time-zone cache: this runs on the worker too.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

} // namespace Quenrix
