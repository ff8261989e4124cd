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
#include <optional>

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

// The summary line both settings end with; the exit code: every started run saved. `mails`:
// the result mails sent, counted where mail is configured (the phone).
inline int EmitSummary(int started, int finished, int saved, int errors,
                       std::optional<int> mails = std::nullopt)
{
    Json summary{{"event", "summary"},
                 {"started", started},
                 {"finished", finished},
                 {"saved", saved},
                 {"errors", errors}};
    if (mails)
        summary["mails"] = *mails;
    EmitEvent(summary);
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
    // Where the certificate, the report image and the mailed .csv go; "" the cache folder.
    QString cacheFolder;
};

// Runs one test on one device over BLE, reports the archived result (certificate, image and
// .csv into the cache folder) and mails it when mail is configured; the exit code. In corporate
// mode the corporate password comes from QUENRIX_CORPORATE_PASSWORD. Needs a QGuiApplication
// (offscreen will do) for the report's drawing.
int RunPhone(MainDataStorage& store, const SiteSettings& settings, const PhoneRunOptions& options);

} // namespace Quenrix::Cli
