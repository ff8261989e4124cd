/*
 * Sends one command at a time to a chosen device and turns its answer into display text. Sending
 * validates the typed values, holds a changing command until it is confirmed, then dispatches it
 * with a shared slot that the link's callback fills and the UI thread polls until an answer or the
 * timeout. An answer, a timeout and a refused send all end in the same finishing step, which frees
 * the console, formats the outcome and audits changing commands. Alongside, a second timer follows
 * the global report trace from the last sequence number shown.
 */
#include "app/screens/console/ConsolePresenter.h"

#include "app/services/Scheduler.h"
#include "app/supervision/SupervisionState.h"
#include "protocol/QuenrixMultiThread.h"
#include "records/audit/AuditTrail.h"

#include <QFile>

#include <cstdio>

namespace Quenrix {

namespace {

const QString kAnswerTask = QStringLiteral("ConsolePresenter.answer");
const QString kTraceTask = QStringLiteral("ConsolePresenter.trace");

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Cuts at the first NUL, so a serial of "AB" followed by padding zeros shows as "AB" instead of
// carrying the zeros into the label.
std::string WithoutNul(std::string text)
{
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.erase(nul);
    return text;
}

} // namespace

std::vector<ConsoleDevice> LayerConsoleLink::Devices()
{
    std::vector<ConsoleDevice> out;
    std::vector<std::string> serials;
    _layer.GetClusters(serials);
    for (const std::string& serial : serials) {
        std::vector<SDevice> records;
        int count = 0;
        if (serial.empty() || _layer.Enumerate({serial, 0}, records, count) != Result::Success)
            continue;
        for (const SDevice& d : records)
            out.push_back({DeviceKey(d.nSerial).toStdString(), {serial, d.nAddress}, count});
    }
    return out;
}

bool LayerConsoleLink::Send(const ConsoleDevice& device, const Console::ConsoleCommand& cmd,
                            const Console::Arguments& args, Done done)
{
    // The lambda runs later on the worker, so it holds its own copies of the device, command,
    // arguments and callback; references to the caller's objects could be gone by then.
    return _layer.RunOnWorker(device.adr, [device, cmd, args, done](QuenrixMobile& q) {
        done(Console::Run(q, device.adr, cmd, args, device.clusterSize));
    });
}

ConsolePresenter::ConsolePresenter(Scheduler& s, IConsoleLink& l) : scheduler(s), link(l)
{
    for (const Console::ConsoleCommand& c : Console::Catalog())
        view.commands << Q(c.name);
    LoadParams();
}

ConsolePresenter::~ConsolePresenter()
{
    // The tasks' lambdas capture this, so neither may fire once the presenter is gone.
    scheduler.Cancel(kAnswerTask);
    scheduler.Cancel(kTraceTask);
}

void ConsolePresenter::Publish()
{
    if (viewChanged)
        viewChanged();
}

void ConsolePresenter::Show()
{
    shown = true;
    RefreshDevices();
    view.traceOn = ReportTrace::Global().Enabled();
    // Starting again from 0 refills the list with what the trace still holds, rather than only
    // with what comes after opening.
    traceSeq = 0;
    view.traceLines.clear();
    PollTrace();
    scheduler.RunEvery(kTraceTask, kTracePollSeconds, [this] { PollTrace(); });
    Publish();
}

void ConsolePresenter::Hide()
{
    shown = false;
    // Only the trace poll stops; an outstanding command keeps its answer poll, so it still
    // finishes and is audited while the console is hidden.
    scheduler.Cancel(kTraceTask);
}

void ConsolePresenter::RefreshDevices()
{
    // Remembers the selection by key, because the same device may sit at another index in the new
    // list; a vanished one falls back to the first device, or to -1 when there are none.
    const std::string selected = view.device >= 0 && view.device < static_cast<int>(devices.size())
                                     ? devices[static_cast<std::size_t>(view.device)].key
                                     : std::string();
    devices = link.Devices();
    view.devices.clear();
    view.device = devices.empty() ? -1 : 0;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const ConsoleDevice& d = devices[i];
        view.devices << Q(d.key + "  (" + WithoutNul(d.adr.sSerial) + "/"
                          + std::to_string(d.adr.nAddress) + ")");
        if (d.key == selected)
            view.device = static_cast<int>(i);
    }
    Publish();
}

void ConsolePresenter::SelectDevice(int index)
{
    if (index >= -1 && index < static_cast<int>(devices.size()))
        view.device = index;
    Publish();
}

bool ConsolePresenter::SelectDeviceKey(const std::string& key)
{
    if (devices.empty())
        RefreshDevices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        if (devices[i].key == key) {
            SelectDevice(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

void ConsolePresenter::SelectCommand(int index)
{
    // The choice is frozen while busy because Collect and Finish look the command up again through
    // view.command to name the result and the audit entry.
    if (index < 0 || index >= view.commands.size() || view.busy)
        return;
    view.command = index;
    // The last answer belongs to the last command.
    view.result.clear();
    view.fields.clear();
    view.reports.clear();
    view.confirming = false;
    confirmed.reset();
    view.error.clear();
    LoadParams();
    Publish();
}

bool ConsolePresenter::SelectCommandName(const std::string& name)
{
    const int index = static_cast<int>(view.commands.indexOf(Q(name)));
    if (index < 0)
        return false;
    SelectCommand(index);
    return true;
}

// Rebuilds the rows with empty texts, so values typed for the previous command are dropped. The
// catalogue must hold at least one command, as the constructor comes here with index 0.
void ConsolePresenter::LoadParams()
{
    view.params.clear();
    const Console::ConsoleCommand& cmd = Console::Catalog()[static_cast<std::size_t>(view.command)];
    for (const Console::ConsoleParam& p : cmd.params) {
        QString hint = p.kind == Console::ParamKind::Bytes
                           ? QStringLiteral("%1..%2 bytes, hex").arg(p.min).arg(p.max)
                           : QStringLiteral("%1..%2, default %3").arg(p.min).arg(p.max).arg(p.def);
        if (!p.help.empty())
            hint += QStringLiteral(" (%1)").arg(Q(p.help));
        view.params.push_back({Q(p.name), {}, hint});
    }
}

void ConsolePresenter::SetParam(const QString& name, const QString& text)
{
    for (ParamRow& row : view.params)
        if (row.name == name)
            row.text = text.trimmed();
    if (view.confirming) { // a change of what is to be sent needs a new confirmation
        view.confirming = false;
        confirmed.reset();
    }
    Publish();
}

std::optional<Console::Arguments> ConsolePresenter::Validated()
{
    std::map<std::string, std::string, std::less<>> texts;
    // Empty rows are left out rather than passed as empty text, so Validate fills in their
    // defaults.
    for (const ParamRow& row : view.params)
        if (!row.text.isEmpty())
            texts[row.name.toStdString()] = row.text.toStdString();
    std::string error;
    auto args = Console::Validate(Console::Catalog()[static_cast<std::size_t>(view.command)], texts,
                                  &error);
    if (!args)
        view.error = Q(error);
    return args;
}

// Lists what was typed, not the validated values: with cnt set to 4 and another field left empty
// the text is "cnt=4", without the other's default.
QString ConsolePresenter::ArgumentsText() const
{
    QStringList parts;
    for (const ParamRow& row : view.params)
        if (!row.text.isEmpty())
            parts << row.name + QLatin1Char('=') + row.text;
    return parts.join(QLatin1Char(' '));
}

void ConsolePresenter::ClickedSend()
{
    if (view.busy)
        return;
    view.error.clear();
    if (view.device < 0 || view.device >= static_cast<int>(devices.size())) {
        view.error = QStringLiteral("console no device");
        Publish();
        return;
    }
    const auto args = Validated();
    if (!args) {
        Publish();
        return;
    }
    const Console::ConsoleCommand& cmd = Console::Catalog()[static_cast<std::size_t>(view.command)];
    if (Console::Changes(cmd, *args)) {
        // The validated values are kept, so ClickedConfirm sends exactly what was checked here
        // without validating again.
        confirmed = args;
        view.confirming = true;
        view.confirmText = Q(cmd.name) + QLatin1Char(' ') + ArgumentsText() + QStringLiteral(" -> ")
                           + Q(devices[static_cast<std::size_t>(view.device)].key);
        Publish();
        return;
    }
    Dispatch(*args, false);
}

void ConsolePresenter::ClickedConfirm()
{
    if (!view.confirming || !confirmed || view.busy)
        return;
    view.confirming = false;
    // Copied before the reset, because Dispatch takes a reference and resetting confirmed destroys
    // the value it holds.
    const Console::Arguments args = *confirmed;
    confirmed.reset();
    Dispatch(args, true);
}

void ConsolePresenter::ClickedCancel()
{
    view.confirming = false;
    confirmed.reset();
    Publish();
}

void ConsolePresenter::Dispatch(const Console::Arguments& args, bool changing)
{
    const Console::ConsoleCommand& cmd = Console::Catalog()[static_cast<std::size_t>(view.command)];
    const ConsoleDevice device = devices[static_cast<std::size_t>(view.device)];
    // Each send gets its own slot, owned jointly with the callback. After a timeout or the
    // presenter's end, a late answer lands in a slot nobody reads and cannot be mistaken for the
    // next command's.
    auto slot = std::make_shared<Pending>();
    pending = slot;
    sentAt = scheduler.Now();
    sentChanging = changing;
    view.busy = true;
    view.result.clear();
    view.fields.clear();
    view.reports.clear();
    const bool sent = link.Send(device, cmd, args, [slot](Console::Outcome outcome) {
        std::lock_guard lock(slot->lock);
        slot->outcome = std::move(outcome);
    });
    if (!sent) {
        Console::Outcome failed;
        failed.result = 1;
        failed.resultText = Console::ResultText(cmd, 1);
        Finish(std::move(failed));
        view.error = QStringLiteral("console unreachable");
        Publish();
        return;
    }
    Collect(); // a link that answered at once needs no wait
    // Finish cancels the answer task and clears busy, so the timer starts only after this first
    // look and only if the answer is still outstanding.
    if (view.busy)
        scheduler.RunEvery(kAnswerTask, kAnswerPollSeconds, [this] { Collect(); });
    Publish();
}

void ConsolePresenter::Collect()
{
    if (!pending)
        return;
    // The answer is swapped out in its own block so the lock is released before Finish, which
    // drops this slot and could otherwise destroy the mutex while it is held.
    std::optional<Console::Outcome> outcome;
    {
        std::lock_guard lock(pending->lock);
        outcome.swap(pending->outcome);
    }
    if (!outcome) {
        // Sent at 100.0, a poll at 109.9 keeps waiting and one at 110.0 gives up with result 1.
        if (scheduler.Now() - sentAt < kAnswerTimeoutSeconds)
            return;
        Console::Outcome none;
        none.result = 1;
        none.resultText =
            Console::ResultText(Console::Catalog()[static_cast<std::size_t>(view.command)], 1);
        Finish(std::move(none));
        view.error = QStringLiteral("console no answer");
    } else {
        Finish(std::move(*outcome));
    }
    Publish();
}

void ConsolePresenter::Finish(Console::Outcome outcome)
{
    scheduler.Cancel(kAnswerTask);
    pending.reset();
    view.busy = false;
    view.result = QString::number(outcome.result) + QLatin1Char(' ') + Q(outcome.resultText);
    view.fields.clear();
    for (const Console::AnswerField& f : outcome.fields)
        view.fields.emplace_back(Q(f.name), Q(f.text));
    view.reports.clear();
    // Times are relative to this command's first report: that one shows 0.000 ms, and one logged
    // 1500 microseconds later shows 1.500 ms.
    const std::int64_t t0 = outcome.reports.empty() ? 0 : outcome.reports.front().tMicros;
    for (const TracedReport& r : outcome.reports) {
        char head[48];
        std::snprintf(head, sizeof head, "+%8.3f ms %-3s ",
                      static_cast<double>(r.tMicros - t0) / 1000.0, r.out ? "out" : "in");
        view.reports << QString::fromLatin1(head) + Q(HexText(r.bytes));
    }
    const Console::ConsoleCommand& cmd = Console::Catalog()[static_cast<std::size_t>(view.command)];
    // Refused sends and timeouts of changing commands are recorded too, with result 1; a missing
    // answer does not prove that the device did nothing.
    if (sentChanging && view.device >= 0 && view.device < static_cast<int>(devices.size())) {
        const ConsoleAuditEvent event{devices[static_cast<std::size_t>(view.device)].key, cmd.name,
                                      ArgumentsText().toStdString(), outcome.result,
                                      outcome.resultText};
        // A command that changed a device is traceable like any other action on it.
        AuditTrail::Record(QString::fromLatin1(AuditAction::kDeviceCommand),
                           AuditTrail::DeviceObject(Q(event.deviceKey)), {},
                           {{QStringLiteral("command"), Q(event.command)},
                            {QStringLiteral("arguments"), Q(event.arguments)},
                            {QStringLiteral("result"), event.result},
                            {QStringLiteral("resultText"), Q(event.resultText)}});
        if (audited)
            audited(event);
    }
    // Moved last because the steps above still read outcome; an audited handler that calls
    // LastOutcome therefore sees the previous one.
    last = std::move(outcome);
}

void ConsolePresenter::ClickedTrace(bool on)
{
    ReportTrace::Global().SetEnabled(on);
    view.traceOn = on;
    Publish();
}

void ConsolePresenter::ClickedPause(bool paused)
{
    view.tracePaused = paused;
    if (!paused)
        PollTrace();
    Publish();
}

void ConsolePresenter::SetTraceFilter(const QString& filterLink)
{
    view.traceFilter = filterLink;
    view.traceLines.clear();
    traceSeq = 0;
    PollTrace();
    Publish();
}

void ConsolePresenter::PollTrace()
{
    ReportTrace& trace = ReportTrace::Global();
    view.traceOn = trace.Enabled();
    view.traceLinks.clear();
    for (const std::string& l : trace.Links())
        view.traceLinks << Q(l);
    // Returns before traceSeq moves, so resuming picks up whatever the trace still holds from the
    // pause. The switch state and link list above are refreshed even while paused.
    if (view.tracePaused)
        return;
    const std::vector<TracedReport> fresh = trace.Since(traceSeq, view.traceFilter.toStdString());
    if (fresh.empty())
        return;
    traceSeq = fresh.back().seq;
    for (const TracedReport& r : fresh)
        view.traceLines << Q(ReportTrace::TextLine(r));
    // With 490 lines shown and 30 new ones, the 20 oldest go, leaving 500.
    while (view.traceLines.size() > static_cast<qsizetype>(kTraceLines))
        view.traceLines.removeFirst();
    Publish();
}

bool ConsolePresenter::SaveTrace(const QString& path, bool jsonLines) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    // Taken from the trace itself, so neither a pause nor the view's 500-line limit cuts the file
    // short.
    for (const TracedReport& r : ReportTrace::Global().Snapshot(view.traceFilter.toStdString())) {
        const std::string line =
            (jsonLines ? ReportTrace::JsonLine(r) : ReportTrace::TextLine(r)) + '\n';
        if (file.write(line.data(), static_cast<qint64>(line.size()))
            != static_cast<qint64>(line.size()))
            return false;
    }
    // Data may still sit in QFile's buffer, so a failure such as a full disk can show up only
    // here.
    return file.flush();
}

} // namespace Quenrix
