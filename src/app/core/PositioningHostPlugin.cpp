/*
 * Maps the signals of a Qt position source onto the polled status and fix of the location service.
 * Starting creates the source on first need, the signal handlers then move the status and store
 * the latest fix, and callers read both whenever they like. Stopping keeps the source and the last
 * fix.
 */
#include "app/core/PositioningHostPlugin.h"

#include <QGeoPositionInfoSource>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPositioning, "quenrix.core.location")

namespace Quenrix {

// The handlers hold a plain pointer to this struct. That holds because the Qt source they are
// connected to is owned by the struct and goes with it.
struct PositioningHostPlugin::Source {
    std::unique_ptr<QGeoPositionInfoSource> qt;
    LocationServiceStatus status = LocationServiceStatus::Stopped;
    std::optional<GeoFix> fix;
};

PositioningHostPlugin::PositioningHostPlugin(bool allowedByOperator)
    : allowed(allowedByOperator), source(std::make_unique<Source>())
{
}

PositioningHostPlugin::~PositioningHostPlugin()
{
    StopLocationService();
}

void PositioningHostPlugin::StartLocationService()
{
    // A start while running or initializing changes nothing; from Stopped or Failed it tries
    // again.
    if (!allowed || source->status == LocationServiceStatus::Running
        || source->status == LocationServiceStatus::Initializing)
        return;
    if (!source->qt)
        source->qt.reset(QGeoPositionInfoSource::createDefaultSource(nullptr));
    if (!source->qt) {
        qCInfo(lcPositioning).noquote() << "No position source on this system";
        source->status = LocationServiceStatus::Failed;
        return;
    }
    Source* s = source.get();
    QObject::connect(s->qt.get(), &QGeoPositionInfoSource::positionUpdated, s->qt.get(),
                     [s](const QGeoPositionInfo& info) {
                         // An update that still arrives after a stop must not turn the service
                         // back to Running.
                         if (!info.isValid() || s->status == LocationServiceStatus::Stopped)
                             return;
                         const QGeoCoordinate c = info.coordinate();
                         s->fix = GeoFix{c.latitude(), c.longitude()};
                         s->status = LocationServiceStatus::Running;
                     });
    QObject::connect(s->qt.get(), &QGeoPositionInfoSource::errorOccurred, s->qt.get(),
                     [s](QGeoPositionInfoSource::Error error) {
                         qCInfo(lcPositioning).noquote() << "Position source error" << error;
                         // An error ends only a start in progress; once Running, the status and
                         // the last fix stay.
                         if (s->status == LocationServiceStatus::Initializing)
                             s->status = LocationServiceStatus::Failed;
                     });
    // Set before startUpdates, so that an error raised during that call finds Initializing and can
    // turn it into Failed.
    s->status = LocationServiceStatus::Initializing;
    s->qt->startUpdates();
}

LocationServiceStatus PositioningHostPlugin::LocationStatus()
{
    return source->status;
}

std::optional<GeoFix> PositioningHostPlugin::LastLocation()
{
    return source->fix;
}

void PositioningHostPlugin::StopLocationService()
{
    if (source->qt)
        source->qt->stopUpdates();
    // Failed survives a stop, so a caller can still see why there was no position.
    if (source->status != LocationServiceStatus::Failed)
        source->status = LocationServiceStatus::Stopped;
}

} // namespace Quenrix
