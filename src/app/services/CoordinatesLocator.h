#pragma once

#include "app/services/Localization.h"

#include <QString>

// Where the phone is, for the automatic result mail: asks the host plugin's location service
// once, waits for it to come up (1 s at a time, at most 20 times), and keeps the position as
// the mail's location text with a link to the place on the site's map service. While the user
// has not allowed location, or the service fails or does not answer in time, the text stays
// "" and `Unavailable()` says so. UI thread; the waits go through the Scheduler.
namespace Quenrix {

class IHostPlugin;
class Scheduler;

class CoordinatesLocator {
public:
    static constexpr int kMaxWait = 20;
    static constexpr double kWaitSeconds = 1.0;
    static inline const QString kWaitTask = QStringLiteral("CoordinatesLocator.wait");
    // The localization key of the line shown while no position is known.
    static inline const QString kUnavailableKey = TrKey("location unavailable");

    // `mapServiceBase`: the map service's address ("" leaves the link out).
    CoordinatesLocator(Scheduler& scheduler, IHostPlugin& plugin, QString mapServiceBase);
    ~CoordinatesLocator();
    CoordinatesLocator(const CoordinatesLocator&) = delete;
    CoordinatesLocator& operator=(const CoordinatesLocator&) = delete;

    // Once per run of the application; later calls do nothing.
    void StartGettingCoords();

    // "Location: <lat> <lon>    <base>/maps/place/<lat>,<lon>", or "" while unknown.
    const QString& Coords() const { return coords; }
    // The search ended without a position (not allowed, failed or timed out).
    bool Unavailable() const { return unavailable; }
    // Why, for the log and the screens ("" while searching or found).
    const QString& Reason() const { return reason; }

    // The text of a position: plain decimals with "." whatever the locale.
    static QString CoordsText(double latitude, double longitude, const QString& mapServiceBase);

private:
    void Wait();
    void Finish();
    void GiveUp(const QString& why);

    Scheduler& scheduler;
    IHostPlugin& plugin;
    QString mapBase;
    QString coords;
    QString reason;
    bool startedLocation = false;
    bool unavailable = false;
    int waitsLeft = kMaxWait;
};

} // namespace Quenrix
