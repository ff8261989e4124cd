/*
 * Runs one location search and turns its outcome into either a text or a reason.
 * StartGettingCoords rejects a refused permission at once, or starts the service and lets Wait
 * poll it on the Scheduler until it leaves Initializing or the waits run out. Finish then reads
 * the outcome, stops the service on each of its paths and either stores the text or calls GiveUp.
 */
#include "app/services/CoordinatesLocator.h"

#include "app/services/Scheduler.h"
#include "protocol/HostPlugin.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLocation, "quenrix.services.location")

namespace Quenrix {

namespace {

// Trims a fixed six-decimal number: 55.750000 becomes "55.75" and 10.000000 becomes "10". The
// decimal point ends the zero loop, so the zeros of a whole number such as 100 survive.
QString Plain(double value)
{
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative value such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

} // namespace

CoordinatesLocator::CoordinatesLocator(Scheduler& timers, IHostPlugin& hostPlugin,
                                       QString mapServiceBase)
    : scheduler(timers), plugin(hostPlugin), mapBase(std::move(mapServiceBase))
{
}

CoordinatesLocator::~CoordinatesLocator()
{
    // The repeating task captures this, so it must not outlive the object.
    scheduler.Cancel(kWaitTask);
}

QString CoordinatesLocator::CoordsText(double latitude, double longitude,
                                       const QString& mapServiceBase)
{
    const QString lat = Plain(latitude);
    const QString lon = Plain(longitude);
    QString text = QStringLiteral("Location: ") + lat + QLatin1Char(' ') + lon;
    if (!mapServiceBase.trimmed().isEmpty()) {
        QString base = mapServiceBase.trimmed();
        // The path added below starts with a slash, so trailing ones would double it.
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        text += QStringLiteral("    ") + base + QStringLiteral("/maps/place/") + lat
                + QLatin1Char(',') + lon;
    }
    return text;
}

void CoordinatesLocator::StartGettingCoords()
{
    if (startedLocation)
        return;
    // Set before the permission check, so a refusal also counts as the one attempt.
    startedLocation = true;
    qCInfo(lcLocation).noquote() << "Location... Initing location";
    if (!plugin.IsLocationEnabledByUser()) {
        qCInfo(lcLocation).noquote() << "Location... !Input.location.isEnabledByUser";
        GiveUp(QStringLiteral("location is not allowed"));
        return;
    }
    plugin.StartLocationService();
    qCInfo(lcLocation).noquote() << "Location... Started location service";
    // The service may have settled already, in which case no timer is needed.
    if (plugin.LocationStatus() != LocationServiceStatus::Initializing) {
        Finish();
        return;
    }
    scheduler.RunEvery(kWaitTask, kWaitSeconds, [this] { Wait(); });
}

void CoordinatesLocator::Wait()
{
    // Each tick still in Initializing uses up one wait. The twentieth brings waitsLeft from 1 to 0
    // and falls through to Finish.
    if (plugin.LocationStatus() == LocationServiceStatus::Initializing && waitsLeft > 0) {
        --waitsLeft;
        qCInfo(lcLocation).noquote() << "Location... maxWait = " + QString::number(waitsLeft);
        if (waitsLeft > 0)
            return;
    }
    scheduler.Cancel(kWaitTask);
    Finish();
}

void CoordinatesLocator::Finish()
{
    const LocationServiceStatus status = plugin.LocationStatus();
    const std::optional<GeoFix> fix = plugin.LastLocation();
    // Still initializing at this point means the waits ran out.
    if (status == LocationServiceStatus::Initializing) {
        qCInfo(lcLocation).noquote() << "Location... Timed out";
        plugin.StopLocationService();
        GiveUp(QStringLiteral("no position within %1 s").arg(kMaxWait));
        return;
    }
    // A running service may still have no fix, so both are checked before fix is dereferenced.
    if (status != LocationServiceStatus::Running || !fix) {
        qCInfo(lcLocation).noquote() << "Location... Unable to determine device location";
        plugin.StopLocationService();
        GiveUp(QStringLiteral("the location service found no position"));
        return;
    }
    coords = CoordsText(fix->latitude, fix->longitude, mapBase);
    qCInfo(lcLocation).noquote() << coords;
    qCInfo(lcLocation).noquote() << "Location... Stopping";
    plugin.StopLocationService();
}

void CoordinatesLocator::GiveUp(const QString& why)
{
    unavailable = true;
    reason = why;
    qCInfo(lcLocation).noquote() << "Location unavailable: " + why;
}

} // namespace Quenrix
