#pragma once

// A desktop session on the in-process simulated fleet, on virtual time: the UI's timers on a
// ManualScheduler and the devices on a ManualClock, moved together, so a forty-minute run
// ends in a fraction of a second and every step sees the same fleet. The window under test
// renders this session; Qt's events are processed after each step.
#include "app/cluster/GadgetElement.h"
#include "app/core/WizardController.h"
#include "app/services/Scheduler.h"
#include "app/session/DesktopSession.h"
#include "protocol/Enums.h"
#include "records/QuenrixUtils.h"
#include "records/SiteSettings.h"
#include "records/codes/WizardCodeParser.h"
#include "records/store/MainDataStorage.h"
#include "sim/Framing.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"
#include "support/MarkedTransacter.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Quenrix::UiTest {

using namespace std::chrono_literals;

inline const QString kPassword = QStringLiteral("demo1234");
inline const QString kCode = QStringLiteral("0011"); // a 40-minute run
// Device time per UI second: below the 30 s between two points (see the end-to-end tests).
constexpr std::int64_t kDeviceMsPerUiSecond = 20'000;
constexpr double kGuardSeconds = 600;
constexpr auto kHandOverLimit = 10s;

using Testing::MarkedTransacter;
using Testing::Markers;
using Testing::Unlisted;

class VirtualFleet {
public:
    // `numClusters`: columns shown. The operator is not logged in yet.
    // `translate`: the session's translate function (keys show themselves when empty).
    bool Open(const std::string& uri, const QString& folder, int numClusters,
              DesktopSession::Translator translate = {})
    {
        std::string error;
        const std::optional<Sim::SimConfig> config = Sim::SimConfig::FromUri(uri, &error);
        if (!config) {
            ADD_FAILURE() << error;
            return false;
        }
        devices = config->clusters * config->devicesPerCluster;
        deviceClock = std::make_shared<Sim::ManualClock>();
        sim = std::make_shared<Sim::Simulator>(*config, deviceClock);
        // Nothing is attached until the access layer runs on device time.
        const std::vector<std::string> attached = sim->ListSerials();
        for (const std::string& serial : attached)
            sim->Unplug(serial);
        auto transport = [fleet = sim, seen = markers]() -> std::shared_ptr<ITransacter> {
            return std::make_shared<MarkedTransacter>(fleet, seen);
        };
        QDir().mkpath(folder + QStringLiteral("/data"));
        store = std::make_unique<MainDataStorage>(MainDataStorage::Options{
            folder + QStringLiteral("/data"), QuenrixUtils::GetMd5Hash(kPassword), false, {}});
        if (!store->Init()) {
            ADD_FAILURE() << "the store did not load";
            return false;
        }
        store->basicParamsData.savePath = folder + QStringLiteral("/results");
        store->basicParamsData.exportToLis = false;
        store->basicParamsData.numClusters = numClusters;
        SiteSettings settings;
        settings.Set(QStringLiteral("build/productWord"), QStringLiteral("Quenrix"));
        if (!codesUrl.isEmpty())
            settings.Set(QStringLiteral("codes/url"), codesUrl);
        for (const auto& [key, value] : siteExtra)
            settings.Set(key, value);
        timers = std::make_unique<ManualScheduler>();
        session = std::make_unique<DesktopSession>(*timers, *store, transport, settings,
                                                   QStringLiteral("9.9.9"), std::move(translate));
        QuenrixMultiThread& layer = session->Access();
        layer.nowMs = [clock = deviceClock] { return clock->NowMs(); };
        layer.RetryDelayMs = 1;
        for (const std::string& serial : attached)
            sim->Replug(serial);
        session->Start();
        timers->Advance(0.5); // the once-a-second tick then falls mid-step
        return true;
    }

    void Close()
    {
        if (session)
            session->Stop();
        session.reset();
        timers.reset();
        store.reset();
    }

    // Until the condition holds, a virtual second at a time; false after the guard.
    bool Until(const std::function<bool()>& condition, double guardSeconds = kGuardSeconds)
    {
        for (double waited = 0; !condition(); waited += 1)
            if (waited >= guardSeconds || !Step())
                return false;
        return true;
    }

    bool Step()
    {
        const char* why = nullptr;
        if (!Testing::StepSession(*session, *timers, *deviceClock, *sim, *markers,
                                  kDeviceMsPerUiSecond, kHandOverLimit, &why)) {
            ADD_FAILURE() << why;
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    }

    // The code table's address for the session's start-up download; empty: none configured.
    QString codesUrl;
    // Further site settings.
    std::map<QString, QString> siteExtra;

    std::vector<GadgetElement*> Online() const { return Testing::OnlineElements(*session); }

    // Every device online, available, with its cartridge.
    std::vector<GadgetElement*> AllAvailable()
    {
        std::vector<GadgetElement*> els;
        const bool found = Until([&] {
            els = Online();
            return Testing::AllReadyForATest(els, devices);
        });
        EXPECT_TRUE(found) << "online: " << Online().size() << " of " << devices;
        return found ? els : std::vector<GadgetElement*>{};
    }

    // The wizard's last step for each element, until each is Ready.
    bool Prepare(const std::vector<GadgetElement*>& els)
    {
        WizardCodeParser parser;
        parser.Init(store->basicCodes, store->basicParamsData.isManual);
        WizardSelectedPreset preset;
        if (!parser.ParseCode(kCode, preset))
            return false;
        WizardController wizard(session->Core());
        for (GadgetElement* el : els) {
            if (!wizard.CheckPermissions(el))
                return false;
            wizard.StartTest(el, QStringLiteral("Sample ") + session->Core().GetManuf(el->uid),
                             preset);
        }
        return Until([&] {
            for (const GadgetElement* el : els)
                if (el->deviceStatus.status != DeviceStatus::Ready)
                    return false;
            return true;
        });
    }

    static bool Running(const GadgetElement& el)
    {
        return el.deviceStatus.status == DeviceStatus::InProgress && el.deviceStatus.uCntPoints > 0
               && el.CurTest() && el.CurTest()->status != TestStatus::ready;
    }

    static bool Ended(const GadgetElement& el)
    {
        const TestPtr& test = el.CurTest();
        return el.isFinished && test
               && (test->status == TestStatus::completed || test->status == TestStatus::error
                   || test->status == TestStatus::user_aborted);
    }

    int devices = 0;
    std::shared_ptr<Markers> markers = std::make_shared<Markers>();
    std::shared_ptr<Sim::ManualClock> deviceClock;
    std::shared_ptr<Sim::Simulator> sim;
    std::unique_ptr<MainDataStorage> store;
    std::unique_ptr<ManualScheduler> timers;
    std::unique_ptr<DesktopSession> session;

private:
};

} // namespace Quenrix::UiTest
