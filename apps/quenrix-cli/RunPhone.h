#pragma once

#include "records/SiteSettings.h"
#include "records/codes/WizardCodeParser.h"

#include <nlohmann/json.hpp>

#include "Commands.h"

#include "app/services/Scheduler.h"

#include <QEventLoop>
#include <QString>

#include <functional>

#include <iostream>

// The phone setting of quenrix-cli run, and the event lines and watch loop both settings use.
namespace Quenrix {
class MainDataStorage;
}

namespace Quenrix::Cli {

using Json = nlohmann::ordered_json;

inline void EmitEvent(const Json& event)
{
    std::cout << event.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
}

// The summary line both settings end with; the exit code: every started run saved.
inline int EmitSummary(int started, int finished, int saved, int errors)
{
    EmitEvent({{"event", "summary"},
               {"started", started},
               {"finished", finished},
               {"saved", saved},
               {"errors", errors}});
    return started > 0 && saved == started ? kExitOk : kExitFailed;
}

// Runs the event loop, `watch` every 0.25 s, until `done` (set here) is called.
inline void WatchUntilDone(Scheduler& scheduler, const std::function<void()>& watch,
                           std::function<void()>& done)
{
    QEventLoop loop;
    done = [&loop] { loop.quit(); };
    const QString task = QStringLiteral("run.watch");
    scheduler.RunEvery(task, 0.25, watch);
    loop.exec();
    scheduler.Cancel(task);
}

struct PhoneRunOptions {
    QString transportUri; // ble, blesim:K?speed=F&seed=S&drops=P
    WizardSelectedPreset preset;
    QString sample;
    QString deviceKey; // empty: the first device found
    QString user;
    double timeout = 3600;
};

// Runs one test on one device over BLE; the exit code.
int RunPhone(MainDataStorage& store, const SiteSettings& settings, const PhoneRunOptions& options);

} // namespace Quenrix::Cli
