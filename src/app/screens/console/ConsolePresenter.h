#pragma once

#include "app/screens/console/ConsoleCommands.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Quenrix {

class QuenrixMultiThread;
class Scheduler;

// A device the console can address: its key, where it is reached, its cluster's size.
struct ConsoleDevice {
    std::string key;
    SAddress adr;
    int clusterSize = 0;
};

// How the console reaches devices: the same access layer the application uses.
class IConsoleLink {
public:
    using Done = std::function<void(Console::Outcome)>;
    virtual ~IConsoleLink() = default;
    virtual std::vector<ConsoleDevice> Devices() = 0;
    // Sends the command; `done` follows once, on any thread (the worker's). false when the
    // device cannot be reached at all (nothing is sent then).
    virtual bool Send(const ConsoleDevice& device, const Console::ConsoleCommand& cmd,
                      const Console::Arguments& args, Done done) = 0;
};

// The desktop's link: the multi-device access layer. Commands run in the worker's next cycle
// on the worker's own protocol instance, so they take their turn with the polls.
class LayerConsoleLink final : public IConsoleLink {
public:
    explicit LayerConsoleLink(QuenrixMultiThread& layer) : _layer(layer) {}
    std::vector<ConsoleDevice> Devices() override;
    bool Send(const ConsoleDevice& device, const Console::ConsoleCommand& cmd,
              const Console::Arguments& args, Done done) override;

private:
    QuenrixMultiThread& _layer;
};

// What a changing command did, for the audit trail: who asked is the host's to add.
struct ConsoleAuditEvent {
    std::string deviceKey;
    std::string command;
    std::string arguments; // NAME=VALUE ...
    int result = 0;
    std::string resultText;
};

// The service console: pick a device and a command, fill its parameters, send it (changing
// commands after a confirmation), see the decoded answer and the raw reports; follow the
// report trace live, paused or filtered by device, and save it. UI thread; the answer is
// collected from the worker through the Scheduler.
class ConsolePresenter {
public:
    static constexpr double kAnswerPollSeconds = 0.05;
    static constexpr double kAnswerTimeoutSeconds = 10.0;
    static constexpr double kTracePollSeconds = 0.5;
    static constexpr std::size_t kTraceLines = 500;

    struct ParamRow {
        QString name;
        QString text; // as typed; empty means the default
        QString hint; // range and default
    };
    struct View {
        QStringList devices;
        int device = -1;
        QStringList commands;
        int command = 0;
        std::vector<ParamRow> params;
        QString error; // validation refusal, unreachable device, no answer
        bool confirming = false;
        QString confirmText; // what is about to be sent
        bool busy = false;
        QString result; // "0 Success"
        std::vector<std::pair<QString, QString>> fields;
        QStringList reports; // this command's reports: time, direction, hex
        bool traceOn = false;
        bool tracePaused = false;
        QString traceFilter; // a link (master serial), empty for all
        QStringList traceLinks;
        QStringList traceLines;
    };

    ConsolePresenter(Scheduler& scheduler, IConsoleLink& link);
    ~ConsolePresenter();
    ConsolePresenter(const ConsolePresenter&) = delete;
    ConsolePresenter& operator=(const ConsolePresenter&) = delete;

    std::function<void()> viewChanged;
    // Called after every changing command's answer (or its failure to arrive).
    std::function<void(const ConsoleAuditEvent&)> audited;

    const View& CurrentView() const { return view; }
    const std::optional<Console::Outcome>& LastOutcome() const { return last; }

    void Show();
    void Hide();
    void RefreshDevices();
    void SelectDevice(int index);
    // Chooses the device with this key; false when the link has none.
    bool SelectDeviceKey(const std::string& key);
    void SelectCommand(int index);
    bool SelectCommandName(const std::string& name);
    void SetParam(const QString& name, const QString& text);
    // Read-only commands go at once; changing ones wait for ClickedConfirm.
    void ClickedSend();
    void ClickedConfirm();
    void ClickedCancel();

    void ClickedTrace(bool on);
    void ClickedPause(bool paused);
    void SetTraceFilter(const QString& link);
    // Writes the kept reports (of the filter's link) as text or as JSON lines; false when
    // the file cannot be written.
    bool SaveTrace(const QString& path, bool jsonLines) const;

private:
    struct Pending {
        std::mutex lock;
        std::optional<Console::Outcome> outcome;
    };

    void Publish();
    void LoadParams();
    std::optional<Console::Arguments> Validated();
    void Dispatch(const Console::Arguments& args, bool changing);
    void Collect();
    void Finish(Console::Outcome outcome);
    void PollTrace();
    QString ArgumentsText() const;

    Scheduler& scheduler;
    IConsoleLink& link;
    View view;
    std::vector<ConsoleDevice> devices;
    std::optional<Console::Arguments> confirmed;
    std::shared_ptr<Pending> pending;
    double sentAt = 0;
    bool sentChanging = false;
    std::optional<Console::Outcome> last;
    std::uint64_t traceSeq = 0;
    bool shown = false;
};

} // namespace Quenrix
