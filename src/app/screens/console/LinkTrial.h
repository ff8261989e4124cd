#pragma once

#include "protocol/Records.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace Quenrix {

class IBleCentral;
class Scheduler;

// The phone's link trial: scan for the devices advertising our service, then, for the one
// chosen, connect, subscribe to its notifications and send one command (its information),
// each step with its outcome and how long it took. It talks to the BLE central directly, not
// through the link manager, so it runs only while the link is down (the window offers it
// then) and hands the central back when it ends (`finished`). UI thread; waits are Scheduler
// tasks.
class LinkTrial {
public:
    static constexpr double kScanSeconds = 3.0;
    static constexpr double kConnectTimeout = 7.0;
    static constexpr double kSubscribeTimeout = 2.0;
    static constexpr double kAnswerTimeout = 1.0;

    enum class StepState { Waiting, Running, Passed, Failed };
    struct Step {
        QString name; // localization key
        StepState state = StepState::Waiting;
        QString detail;
        double seconds = 0;
    };
    struct Advertised {
        QString address;
        QString name;
        int rssi = 0; // dBm, 0 unknown
        bool passesFilter = false;
    };
    struct View {
        std::vector<Step> steps; // scan, connect, subscribe, command
        std::vector<Advertised> devices;
        int chosen = -1;
        bool running = false;
        std::optional<SDeviceInfo> info;
    };

    LinkTrial(Scheduler& scheduler, IBleCentral& central);
    ~LinkTrial();
    LinkTrial(const LinkTrial&) = delete;
    LinkTrial& operator=(const LinkTrial&) = delete;

    std::function<void()> viewChanged;
    // The trial is over (passed, failed or stopped) and the central is free again.
    std::function<void()> finished;

    const View& CurrentView() const { return view; }

    // Scans for kScanSeconds; the devices found are listed with their signal strength.
    void ClickedScan();
    // Connects to the listed device, subscribes and sends GET_DEVICE_INFO, one step after
    // the other; the first failure ends the trial.
    void ClickedTry(int index);
    void ClickedStop();

private:
    void Publish();
    void Begin(int step);
    void Pass(int step, const QString& detail);
    void Fail(int step, const QString& detail);
    void End();
    void Subscribe();
    void SendCommand();
    void Answered(const QByteArray& bytes);

    Scheduler& scheduler;
    IBleCentral& central;
    View view;
    double stepStart = 0;
    int current = -1;
    QString address;
    bool connected = false;
    std::uint64_t generation = 0; // callbacks of an earlier trial are ignored
};

} // namespace Quenrix
