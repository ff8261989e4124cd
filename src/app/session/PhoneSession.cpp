#include "app/session/PhoneSession.h"

#include "app/services/Scheduler.h"
#include "protocol/HostPlugin.h"
#include "records/store/MainDataStorage.h"

namespace Quenrix {

namespace {

// The phone shows one column; several rows only in debug mode, with several devices kept.
constexpr int kPhoneColumns = 1;
constexpr int kPhoneRows = 8;

} // namespace

PhoneSession::PhoneSession(Scheduler& scheduler, MainDataStorage& dataStore, IBleCentral& central,
                           IHostPlugin& plugin, const SiteSettings& settings,
                           QString applicationVersion)
    : store(dataStore),
      reporting(scheduler, dataStore, settings, applicationVersion,
                {[this](const QString& uid) { return core.GetManuf(uid); },
                 [this](const QString& uid) { return core.state.FirmwareOf(uid); },
                 [this](const QString& key) { return core.Translate(key); }}),
      engine(scheduler, central), core({.scheduler = scheduler,
                                        .store = dataStore,
                                        .samples = samples,
                                        .clusters = &clusters,
                                        .clusterView = &clusters,
                                        .clusterInit = [this] { clusters.Init(); },
                                        .errorMail = &reporting.errorMail,
                                        .productWord = settings.ProductWord(),
                                        .lisSerializer = &reporting.lis,
                                        .transBlue = &link,
                                        .qxad = &engine,
                                        .queueManager = &queue,
                                        .hostPlugin = &plugin,
                                        .isDebug = [this] { return debug; }}),
      link(scheduler, central, plugin, core), clusters(core, kPhoneColumns, kPhoneRows)
{
}

PhoneSession::~PhoneSession()
{
    Stop();
}

void PhoneSession::Start()
{
    core.Init();
    link.Initialize();
    core.StartUpdateBT();
    link.ResetAnim();
}

bool PhoneSession::LogIn(const QString& username)
{
    return core.LogIn(username);
}

void PhoneSession::Stop()
{
    if (stopped)
        return;
    stopped = true;
    if (link.isConnected || link.isConnecting)
        link.ClickedDisconnect();
}

} // namespace Quenrix
