#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>
#include <optional>

// Sets the process's time zone (TZ) for the guard's lifetime and restores the previous one,
// so that local-time results do not depend on the machine running the tests.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone)
    {
        if (qEnvironmentVariableIsSet("TZ"))
            previous = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZoneGuard()
    {
        if (previous)
            qputenv("TZ", *previous);
        else
            qunsetenv("TZ");
        tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<QByteArray> previous;
};
