#pragma once

#include "app/cluster/ClusterDesktop.h"
#include "app/core/CoreDesktop.h"
#include "app/phone/CoreMobile.h"
#include "app/phone/QueueMobileManager.h"
#include "app/phone/TransacterBluetooth.h"
#include "app/session/SessionReporting.h"
#include "records/SiteSettings.h"
#include "records/samples/Samples.h"

#include <functional>
#include <memory>

// The phone setting put together: one device over BLE through the link manager, the BLE
// engine and the command queue, polled by the core's loop, shown in a one-column cluster
// view. The window (or the command line) owns one and drives it through the Scheduler.
namespace Quenrix {

class IBleCentral;
class IHostPlugin;
class MainDataStorage;
class Scheduler;

class PhoneSession {
public:
    PhoneSession(Scheduler& scheduler, MainDataStorage& store, IBleCentral& central,
                 IHostPlugin& plugin, const SiteSettings& settings, QString applicationVersion);
    ~PhoneSession();
    PhoneSession(const PhoneSession&) = delete;
    PhoneSession& operator=(const PhoneSession&) = delete;

    // The core's start-up; with the permissions granted, the link comes up, the poll loop
    // starts and the connect gate opens once the connection animation would have ended.
    void Start();
    bool LogIn(const QString& username);
    // Disconnects the device.
    void Stop();

    CoreDesktop& Core() { return core; }
    CoreMobile& Engine() { return engine; }
    TransacterBluetooth& Link() { return link; }
    ClusterDesktop& Clusters() { return clusters; }
    MainDataStorage& Store() { return store; }
    // The LIS writer, the error log and the mail sender the screens report through.
    SessionReporting& Reporting() { return reporting; }

    // The options' debug mode: several devices behind the master are kept.
    bool debug = false;

private:
    MainDataStorage& store;
    SessionReporting reporting;
    Samples samples;
    CoreMobile engine;
    QueueMobileManager queue;
    CoreDesktop core;
    TransacterBluetooth link;
    ClusterDesktop clusters;
    bool stopped = false;
};

} // namespace Quenrix
