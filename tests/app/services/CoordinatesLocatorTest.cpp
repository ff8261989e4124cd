// The phone's location for the result mails on a virtual clock, through a scripted host
// plugin: allowed or not, found at once or after a wait, failed, or not ready within 20 s.
#include "app/services/CoordinatesLocator.h"

#include "app/core/HostPlugins.h"
#include "app/services/Scheduler.h"
#include "support/LogCapture.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Quenrix;

namespace {

constexpr double kLatitude = 35.6812;
constexpr double kLongitude = -139.7671;

TEST(CoordinatesLocator, TheSearchEndsInAPositionOrSaysWhyNot)
{
    struct Case {
        const char* name;
        bool allowed;
        LocationServiceStatus afterStart;
        double foundAfter; // < 0: the status never changes by itself
        LocationServiceStatus later;
        bool found;
        const char* lastLine;
    };
    const Case cases[] = {
        {"not allowed",
         false,
         LocationServiceStatus::Running,
         -1,
         {},
         false,
         "Location... !Input.location.isEnabledByUser"},
        {"running at once",
         true,
         LocationServiceStatus::Running,
         -1,
         {},
         true,
         "Location... Stopping"},
        {"after three waits", true, LocationServiceStatus::Initializing, 2.5,
         LocationServiceStatus::Running, true, "Location... Stopping"},
        {"fails while waiting", true, LocationServiceStatus::Initializing, 4.5,
         LocationServiceStatus::Failed, false, "Location... Unable to determine device location"},
        {"never ready",
         true,
         LocationServiceStatus::Initializing,
         -1,
         {},
         false,
         "Location... Timed out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Testing::LogCapture log;
        ManualScheduler scheduler;
        ScriptedHostPlugin plugin;
        plugin.locationAllowed = c.allowed;
        plugin.statusAfterStart = c.afterStart;
        plugin.fix = GeoFix{kLatitude, kLongitude};
        CoordinatesLocator locator(scheduler, plugin, QStringLiteral("https://maps.example/"));
        locator.StartGettingCoords();
        if (c.foundAfter >= 0) {
            scheduler.Advance(c.foundAfter);
            plugin.locationStatus = c.later;
        }
        scheduler.Advance(30);
        locator.StartGettingCoords(); // once per run
        EXPECT_EQ(plugin.locationStarts, c.allowed ? 1 : 0);
        EXPECT_EQ(locator.Unavailable(), !c.found);
        EXPECT_EQ(locator.Reason().isEmpty(), c.found);
        EXPECT_EQ(log.Lines().filter(QStringLiteral("Location...")).last(), c.lastLine);
        if (c.found) {
            EXPECT_EQ(locator.Coords(), "Location: 35.6812 -139.7671    "
                                        "https://maps.example/maps/place/35.6812,-139.7671");
        } else {
            EXPECT_EQ(locator.Coords(), "");
        }
        // Whatever the end, a started service is stopped again.
        EXPECT_EQ(plugin.locationStops, c.allowed ? 1 : 0);
    }
}

TEST(CoordinatesLocator, WaitsTwentySecondsAtMost)
{
    ManualScheduler scheduler;
    ScriptedHostPlugin plugin;
    plugin.locationAllowed = true;
    CoordinatesLocator locator(scheduler, plugin, {});
    const Testing::LogCapture log;
    locator.StartGettingCoords();
    scheduler.Advance(19.5);
    EXPECT_FALSE(locator.Unavailable());
    EXPECT_EQ(log.Count(QStringLiteral("Location... maxWait = 1")), 1);
    scheduler.Advance(1);
    EXPECT_TRUE(locator.Unavailable());
    EXPECT_EQ(plugin.locationStatus, LocationServiceStatus::Stopped);
}

TEST(CoordinatesLocator, PlainDecimalsWhateverTheLocaleAndNoLinkWithoutAMapService)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(CoordinatesLocator::CoordsText(-0.5, 12.25, {}), "Location: -0.5 12.25");
    EXPECT_EQ(CoordinatesLocator::CoordsText(1e-7, 180, QStringLiteral("https://m")),
              "Location: 0 180    https://m/maps/place/0,180");
    QLocale::setDefault(previous);
}

} // namespace
