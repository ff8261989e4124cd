// quenrix-cli run: headless desktop supervision. The same core, cluster updater, device
// elements and saving as the application, without windows: logs in, prepares a test on
// every device with a cartridge as the wizard does, starts them as start-all does, follows
// every run to its end and prints one JSON line per event and a summary.
#include "Commands.h"
#include "Common.h"
#include "RunPhone.h"
#include "records/audit/AuditTrail.h"

#include "app/core/WizardController.h"
#include "app/services/LogFile.h"
#include "app/services/Scheduler.h"
#include "app/session/DesktopSession.h"
#include "records/codes/WizardCodeParser.h"
#include "records/store/MainDataStorage.h"
#include "transports/TransportAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStringList>

#include <charconv>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>

namespace Quenrix::Cli {

namespace {

// The defaults named here are set elsewhere: 3600, "Sample" and "Admin" in RunRun, 600 by
// ClusterDesktop::kLostMasterGraceSeconds. They have to be changed together.
const char* const kUsage =
    "Usage: quenrix-cli run --transport URI --code CODE [--setting desktop|phone] [--sample NAME]\n"
    "                       [--devices all|KEY,..] [--user NAME] [--save-path DIR]\n"
    "                       [--timeout SECONDS] [--grace SECONDS] [--data-dir DIR]\n"
    "                       [--config FILE]\n"
    "\n"
    "Prepares a test with CODE on every listed device that has a cartridge, starts them all,\n"
    "follows every run to its end, saves and exports the results as the application does, and\n"
    "prints one JSON line per event and a summary:\n"
    "  started      the device took the start          progress  every 10 % of a run\n"
    "  finished     a run ended (error: in an error)   saved     its files were written\n"
    "  unplaced     a device with a cartridge whose master found no free column: not started\n"
    "               (\"master\", \"reason\")\n"
    "  not_started  a device asked for that could not be prepared or started, or a named\n"
    "               device not found (\"reason\")\n"
    "  lost         a started run no longer followed: its master stayed away past the run's\n"
    "               expected end and the grace time, or the time-out came first (\"reason\")\n"
    "Exit 0 when every started run ended and was saved and no device was unplaced or not\n"
    "started; 1 otherwise. The phone setting runs one device over BLE: it connects to the\n"
    "device (again when the link drops), archives the test once, writes its certificate,\n"
    "report image and .csv into the cache folder (a \"report\" line) and mails the result when\n"
    "[mail] is configured (a \"mail\" line per mail, and the summary counts the mails sent).\n"
    "In corporate mode the corporate password comes from QUENRIX_CORPORATE_PASSWORD.\n"
    "\n"
    "  --transport URI   desktop: hid, libusb, sim:N?devices=K&standalone=M&speed=F...,\n"
    "                    tcp://HOST:PORT, native:PATH?transport=URI (a native device\n"
    "                    library; the site key native/library names it when PATH is empty);\n"
    "                    phone: ble, blesim:K?speed=F&seed=S&drops=P\n"
    "  --code CODE       the test code (short, long or scanned)\n"
    "  --sample NAME     the sample name (default \"Sample\")\n"
    "  --devices LIST    all (default) or device keys separated by commas; phone: one key\n"
    "  --user NAME       the operator (default the administrator, \"Admin\")\n"
    "  --save-path DIR   the results folder for this run (default the stored setting)\n"
    "  --timeout SECONDS give up after this long (default 3600)\n"
    "  --grace SECONDS   how long a master that stopped answering keeps its devices' places\n"
    "                    after it went away or its runs' expected end (default 600)\n";

// For malformed command lines. What goes wrong later, such as a code the store's table does not
// know, goes through Fail without the usage text.
int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli run: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Gives the state names used in the reasons of not_started events. The switch has no default
// label, so compilers can warn when a new state is added; a value outside the list falls through
// to "unknown".
const char* StateName(DeviceStatus s)
{
    switch (s) {
    case DeviceStatus::Initialization:
        return "Initialization";
    case DeviceStatus::Available:
        return "Available";
    case DeviceStatus::Ready:
        return "Ready";
    case DeviceStatus::InProgress:
        return "InProgress";
    case DeviceStatus::Finished:
        return "Finished";
    case DeviceStatus::Error:
        return "Error";
    case DeviceStatus::Maintenance:
        return "Maintenance";
    case DeviceStatus::FirmwareUpdate:
        return "FirmwareUpdate";
    case DeviceStatus::Warning:
        return "Warning";
    }
    return "unknown";
}

// Tells whether a cartridge is in the device, not whether it can be used: one that is merely
// Injected passes here and may still be turned down by CheckPermissions in Follow.
bool HasCartridge(const SDeviceStatus& s)
{
    return s.assayStatus == AssayStatus::Injected || s.assayStatus == AssayStatus::Ready;
}

// One device's run as the command follows it. A run that is started (the device took the
// start), ends and is saved is the work asked for; a device that was asked for and could not
// be placed, prepared or started, or whose run is no longer followed, is reported as such and
// makes the exit status 1.
struct Run {
    // Not owned. Follow renews it at each look and Lose clears it, so it must not be used for a
    // lost run.
    GadgetElement* el = nullptr;
    // Kept as a copy, so that a reason can still name the master when the element is no longer
    // there.
    QString master;
    bool prepared = false;
    double readyAskedAt = 0;
    // Set when start-all was pressed while the device was Ready, and cleared again when the device
    // did not react and is to be asked once more.
    bool startAsked = false;
    double startAskedAt = 0;
    int startAttempts = 0;
    bool started = false;
    bool finished = false;
    bool saved = false;
    bool error = false;
    bool lost = false;
    // With -1 the integer division -1 / 10 gives 0, the same step as 0 to 9 %, so the first
    // progress event comes at 10 % and none at 0 %.
    int lastPercent = -1;
};

// Follows the devices by polling. Exec runs Watch repeatedly; Watch hands each wanted online
// device to Follow, which prepares it and later reports its progress, while Watch itself presses
// start-all for those that are ready. Saving arrives separately, through the callback set in the
// constructor. A run passes through prepared, startAsked, started, finished and saved; a device in
// refused is out for good, even when it also has an entry in runs.
class Supervisor {
public:
    Supervisor(DesktopSession& desktop, Scheduler& timers, WizardCodeParser& codes,
               WizardSelectedPreset chosen, QString sampleName, std::set<QString> wanted,
               double timeoutSeconds)
        : session(desktop), scheduler(timers), parser(codes), preset(std::move(chosen)),
          sample(std::move(sampleName)), devices(std::move(wanted)), timeout(timeoutSeconds),
          wizard(desktop.Core())
    {
        // The callback holds this, so the supervisor has to outlive the session's saving: RunRun
        // stops the session while the supervisor still exists.
        session.Core().onTestFilesSaved = [this](const CompletedTests& test, bool ok) {
            Saved(test, ok);
        };
    }

    // Returns the exit code once the session has ended.
    int Exec()
    {
        // Has to be set before the first Watch, because the time-out and Settled count from it.
        // This is a time, unlike the flag of the same name in Run.
        started = scheduler.Now();
        // done is empty until it is handed over here; Watch calls it to end the loop.
        WatchUntilDone(
            scheduler, [this] { Watch(); }, done);
        int startedCount = 0, finishedCount = 0, savedCount = 0, errors = 0;
        for (auto& [key, run] : runs) {
            startedCount += run.started;
            finishedCount += run.finished;
            savedCount += run.saved;
            errors += run.error;
            // Watch does not end by itself while such a run is open, so one found here was cut off
            // by the time-out. It is reported before the summary line.
            if (run.started && !run.saved && !run.lost)
                Lose(key, run, "not ended and saved within the time-out");
        }
        const int code = EmitSummary(startedCount, finishedCount, savedCount, errors);
        // Counted after the loop above, which may have added losses. A run given up as lost whose
        // files were written after all does not count.
        int lost = 0;
        for (const auto& [key, run] : runs)
            lost += run.lost && !run.saved;
        // Called for its message alone; the exit code is decided below.
        if (!refused.empty() || lost > 0)
            Fail("run", QStringLiteral("%1 device(s) unplaced or not started, %2 run(s) lost")
                            .arg(refused.size())
                            .arg(lost));
        // A refused device never reached the started count, so the summary's code cannot show it
        // and is overridden. A lost run reaches that code through the started and saved counts.
        return refused.empty() ? code : kExitFailed;
    }

private:
    // An empty set stands for all devices, which is how RunRun passes "all" or a missing
    // --devices.
    bool Wanted(const QString& key) const { return devices.empty() || devices.contains(key); }
    bool Settled() const { return scheduler.Now() - started >= settle; }

    void Watch()
    {
        // Measured from Exec, so finding, preparing and starting the devices use up the time-out
        // as well.
        const double elapsed = scheduler.Now() - started;
        if (elapsed > timeout) {
            Fail("run", QStringLiteral("timed out after %1 s").arg(timeout));
            done();
            return;
        }
        const ClusterDesktop& grid = session.Clusters();
        // Cleared at every look and set again by Follow, so it tells whether a device is powering
        // up now, not whether one ever was.
        poweringUp = false;
        for (const auto& [key, el] : grid.CurrentGadgets())
            if (Wanted(key) && el->isOnline)
                Follow(key, *el, false);
        for (const auto& [key, el] : grid.OffGridGadgets())
            if (Wanted(key) && el->isOnline)
                Follow(key, *el, true);
        // Has to come before the loops below: a run whose device is no longer followed is marked
        // lost or refused here, and its element pointer is then not touched again.
        if (Settled())
            NoteMissing();

        // Prepared devices start together once every one that answers reports Ready, as
        // start-all does; one whose master is away waits for a later start. Start-all starts
        // every ready test, so it is not pressed again before the last one's starts went out.
        bool anyReady = false;
        // Stays true when no run is waiting; anyReady is then false, so nothing is started.
        bool allReady = true;
        for (auto& [key, run] : runs) {
            // The order of these tests matters. A lost run has no element, but it was started and
            // so has startAsked set, which ends the test before el is read. A device that is
            // offline is skipped and does not hold up the others.
            if (!run.prepared || run.startAsked || refused.contains(key) || !run.el->isOnline)
                continue;
            if (run.el->deviceStatus.status == DeviceStatus::Ready) {
                anyReady = true;
                continue;
            }
            allReady = false;
            // The request to make it ready went astray: asked again, as an operator would.
            if (scheduler.Now() - run.readyAskedAt > kReadyWait) {
                run.readyAskedAt = scheduler.Now();
                session.Core().SetReady(run.el);
            }
        }
        // Those ready go without the others once these have had their time.
        const bool batch = allReady || scheduler.Now() - lastPrepared > kReadyWait;
        // The wait between two presses is kStartWait: a device that turns Ready 5 s after a
        // start-all is started 25 s later at the earliest. The very low initial lastStartAll lets
        // the first press through at once.
        if (anyReady && batch && Settled() && scheduler.Now() - lastStartAll > kStartWait) {
            lastStartAll = scheduler.Now();
            session.Clusters().StartStop().ClickedStartAll();
            // Notes which runs this press was for. One that does not read Ready keeps startAsked
            // false and is taken along by a later press.
            for (auto& [key, run] : runs) {
                if (run.prepared && !run.startAsked && run.el->isOnline
                    && run.el->deviceStatus.status == DeviceStatus::Ready) {
                    run.startAsked = true;
                    run.startAskedAt = scheduler.Now();
                }
            }
        }
        // Before giving up on finding work, the fleet has time to report and power up.
        bool pending = !Settled() || poweringUp || (runs.empty() && !missingChecked);
        // A prepared run keeps the command alive until it is both started and saved, or is refused
        // or lost. Finished alone is not enough, since the files may still be unwritten.
        for (const auto& [key, run] : runs)
            pending = pending
                      || (!refused.contains(key) && run.prepared && !run.lost
                          && (!run.started || !run.saved));
        if (!pending)
            done();
    }

    // Takes one device a step further at each look: an unknown one is checked and prepared, a
    // known one is watched for its start, its progress and its end. It returns early wherever the
    // next look has to decide.
    void Follow(const QString& key, GadgetElement& el, bool offGrid)
    {
        if (refused.contains(key) || !Settled())
            return;
        const SDeviceStatus& status = el.deviceStatus;
        auto it = runs.find(key);
        if (it == runs.end()) {
            // Wait a few cycles so that every device of the fleet has reported; a device still
            // powering up is looked at again later.
            if (status.status == DeviceStatus::Initialization) {
                poweringUp = true;
                return;
            }
            const bool named = !devices.empty();
            if (!HasCartridge(status)) {
                // A device that was not named is passed over without a word and without an entry
                // in runs, so it is still prepared if a cartridge turns up while the command runs.
                if (named)
                    Refuse(key, "not_started", "no cartridge");
                return;
            }
            // Checked after the cartridge, so an off-grid device without one is not reported as
            // unplaced.
            if (offGrid) {
                Refuse(key, "unplaced",
                       QStringLiteral("master %1 has no free column (%2 in the grid)")
                           .arg(Plain(el.master_uid))
                           .arg(session.Clusters().ColumnCount()),
                       el.master_uid);
                return;
            }
            if (status.status != DeviceStatus::Available) {
                Refuse(key, "not_started",
                       QStringLiteral("the device is %1").arg(StateName(status.status)));
                return;
            }
            // The battery figure just chooses the wording: at 20 % or less the battery is given as
            // the reason, above that the cartridge.
            if (!wizard.CheckPermissions(&el)) {
                Refuse(key, "not_started",
                       status.uPercentBatteryCharge <= 20
                           ? QStringLiteral("battery at %1 %").arg(status.uPercentBatteryCharge)
                           : QStringLiteral("cartridge not ready"));
                return;
            }
            // Prepares the test but does not start it: the start comes from the start-all in
            // Watch, once the device reports Ready.
            wizard.StartTest(&el, sample, preset);
            Run& run = runs[key];
            run.el = &el;
            run.master = Plain(el.master_uid);
            run.prepared = true;
            run.readyAskedAt = scheduler.Now();
            // Each newly prepared device begins the wait for the whole batch again, so devices
            // found shortly after one another can start together.
            lastPrepared = scheduler.Now();
            return;
        }
        Run& run = it->second;
        run.el = &el;
        // Until the start is asked, Watch looks after the run; once it has finished, Saved does
        // the rest.
        if (!run.startAsked || run.finished)
            return;
        if (!run.started) {
            // Any one of these signs will do, because a look may come too late to see InProgress:
            // a run that already has points or has ended was started too.
            const bool taken = el.isFinished || status.uCntPoints > 0
                               || status.status == DeviceStatus::InProgress
                               || status.status == DeviceStatus::Warning
                               || (el.CurTest() && el.CurTest()->status != TestStatus::ready);
            if (taken) {
                run.started = true;
                EmitEvent({{"event", "started"}, {"device", key.toStdString()}});
            } else if (scheduler.Now() - run.startAskedAt > kStartWait) {
                // A start lost on the way is asked again with the next start-all, a few times.
                if (++run.startAttempts < kStartAttempts && status.status == DeviceStatus::Ready) {
                    // Lets Watch press start-all for it again. With kStartAttempts at 3, the first
                    // and second expired waits lead here and the third refuses the device. One
                    // that is no longer Ready is refused at the first.
                    run.startAsked = false;
                    return;
                }
                Refuse(key, "not_started",
                       QStringLiteral("the device did not take the start (%1)")
                           .arg(StateName(status.status)));
                return;
            } else {
                return;
            }
        }
        // The device's value is in tenths of a percent: 437 becomes 43. An event is due when the
        // tens digit changes, so 39 followed by 43 gives one event, which carries 43 and not the
        // rounded step.
        const int percent = status.uPercentComplete / 10;
        if (status.status == DeviceStatus::InProgress && percent / 10 != run.lastPercent / 10) {
            run.lastPercent = percent;
            EmitEvent({{"event", "progress"}, {"device", key.toStdString()}, {"percent", percent}});
        }
        if (el.isFinished && el.CurTest())
            Finish(key, run, *el.CurTest());
    }

    // Named devices never seen, and runs whose device is no longer followed (its master was
    // given up).
    void NoteMissing()
    {
        const ClusterDesktop& grid = session.Clusters();
        // A device counts as followed with or without a column in the grid; its master being
        // offline for a while does not matter as long as the grid still lists it.
        const auto followed = [&](const QString& key) {
            return grid.Bound(key) != nullptr || grid.OffGrid(key) != nullptr;
        };
        // Happens once, 3 + 5 = 8 s after the start. Without named devices the loop below has
        // nothing to do, but the flag still has to be set, because Watch waits for it.
        if (!missingChecked && scheduler.Now() - started >= settle + kFindWait) {
            // Only now may a command with nothing to do end.
            missingChecked = true;
            for (const QString& key : devices)
                if (!followed(key) && !runs.contains(key) && !refused.contains(key))
                    Refuse(key, "not_started", "no such device");
        }
        // A saved run is left alone, as its device may go away without harm. Lose and Refuse
        // change neither the keys nor the size of runs, so calling them inside this loop is
        // allowed.
        for (auto& [key, run] : runs) {
            if (run.lost || refused.contains(key) || run.saved || followed(key))
                continue;
            if (run.started)
                Lose(key, run, QStringLiteral("master %1 unreachable").arg(run.master));
            else
                Refuse(key, "not_started",
                       QStringLiteral("master %1 unreachable before the start").arg(run.master));
        }
    }

    // Leaves the entry in runs, so that a save which still arrives is recorded and Exec no longer
    // counts the run as lost.
    void Lose(const QString& key, Run& run, const QString& reason)
    {
        run.lost = true;
        run.el = nullptr;
        EmitEvent(
            {{"event", "lost"}, {"device", key.toStdString()}, {"reason", reason.toStdString()}});
    }

    void Refuse(const QString& key, const char* event, const QString& reason,
                const QString& master = {})
    {
        // The insertion doubles as the check: a device is reported once, with the first reason
        // found, and later calls do nothing. The size of this set also decides the exit code.
        if (!refused.insert(key).second)
            return;
        Json line{{"event", event}, {"device", key.toStdString()}};
        if (!master.isEmpty())
            line["master"] = Plain(master).toStdString();
        line["reason"] = reason.toStdString();
        EmitEvent(line);
    }

    // Drops the NUL characters a serial may contain, which would otherwise end up in the JSON
    // lines and reasons. It works on its own copy, so the element keeps its master_uid unchanged.
    static QString Plain(QString serial)
    {
        serial.remove(QChar(u'\0'));
        return serial;
    }

    // Reached from Follow and from Saved, whichever notices the end first; the flag keeps the
    // event to one. A run that ended in an error counts as finished too and is still expected to
    // be saved.
    void Finish(const QString& key, Run& run, const CompletedTests& test)
    {
        if (run.finished)
            return;
        run.finished = true;
        run.error = test.status == TestStatus::error;
        EmitEvent({{"event", run.error ? "error" : "finished"},
                   {"device", key.toStdString()},
                   {"status", static_cast<int>(test.status)},
                   {"points", test.cntPoints}});
    }

    void Saved(const CompletedTests& test, bool ok)
    {
        // The test's id is looked up as a device key. Tests this command did not start, or whose
        // device it has refused, are ignored.
        const auto it = runs.find(test.id);
        if (it == runs.end() || !it->second.startAsked || refused.contains(test.id))
            return;
        Run& run = it->second;
        // The save can arrive before Follow has seen the start. The event is made up for here, so
        // that the output keeps the order started, finished, saved.
        if (!run.started) {
            run.started = true;
            EmitEvent({{"event", "started"}, {"device", test.id.toStdString()}});
        }
        // The files are written at the end of the run, before the next look at the element.
        Finish(it->first, run, test);
        // Written again (the run picked up anew after its master came back): said once.
        if (run.saved)
            return;
        // A failed save leaves this false: the run stays pending, and a later successful write
        // still completes it until the time-out.
        run.saved = ok;
        EmitEvent({{"event", "saved"}, {"device", test.id.toStdString()}, {"ok", ok}});
    }

    DesktopSession& session;
    Scheduler& scheduler;
    WizardCodeParser& parser;
    WizardSelectedPreset preset;
    QString sample;
    // Upper-case keys as RunRun prepares them; empty means all.
    std::set<QString> devices;
    double timeout;
    WizardController wizard;
    std::map<QString, Run> runs;
    std::set<QString> refused; // devices reported unplaced or not started
    bool missingChecked = false;
    bool poweringUp = false; // a device still reports Initialization
    double started = 0;
    // Seconds after the start during which Follow ignores the devices, so that decisions rest on
    // what the fleet has had time to report.
    static constexpr double settle = 3.0;
    // How long a device may take to show that it took a start, and a named device to report.
    static constexpr double kStartWait = 30.0;
    static constexpr double kFindWait = 5.0;
    // How long a prepared device may take to report Ready before it is asked again.
    static constexpr double kReadyWait = 10.0;
    static constexpr int kStartAttempts = 3;
    double lastStartAll = -1e9;
    double lastPrepared = 0;
    std::function<void()> done;
};

} // namespace

// Checks the options first, then sets up in order of need: transport, application object, data
// folder, log, store and test code. Only then do the settings part: the phone goes to RunPhone,
// the desktop gets a session and a Supervisor.
int RunRun(const std::vector<std::string_view>& args)
{
    std::string error;
    const std::optional<CommandLine> line =
        ParseCommandLine(args,
                         {"--transport", "--code", "--setting", "--sample", "--devices", "--user",
                          "--save-path", "--timeout", "--grace", "--data-dir", "--config"},
                         &error);
    if (!line)
        return Usage(error);
    if (line->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (!line->words.empty())
        return Usage("unexpected '" + std::string(line->words[0]) + "'");
    const std::optional<std::string_view> transportUri = line->Value("--transport");
    const std::optional<QString> code = line->Text("--code");
    if (!transportUri || !code)
        return Usage("--transport and --code are needed");
    const std::string_view setting = line->Value("--setting").value_or("desktop");
    if (setting != "desktop" && setting != "phone")
        return Usage("--setting takes desktop or phone");
    double timeout = 3600;
    if (const auto text = line->Value("--timeout")) {
        // The whole text has to be a number: "60s" stops at the s and is refused, and so is 0.
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), timeout);
        if (ec != std::errc() || end != text->data() + text->size() || timeout <= 0)
            return Usage("--timeout takes a number of seconds");
    }
    double grace = ClusterDesktop::kLostMasterGraceSeconds;
    if (const auto text = line->Value("--grace")) {
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), grace);
        // Zero is allowed here, unlike for the time-out. The negated comparison also turns down a
        // text that parses as not-a-number.
        if (ec != std::errc() || end != text->data() + text->size() || !(grace >= 0))
            return Usage("--grace takes a number of seconds");
    }
    std::set<QString> devices;
    // "ab1, cd2" becomes AB1 and CD2, and a key given twice counts once. For "all" the set stays
    // empty, which Supervisor reads as every device.
    if (const auto list = line->Text("--devices"); list && *list != QStringLiteral("all"))
        for (const QString& key : list->split(QLatin1Char(','), Qt::SkipEmptyParts))
            devices.insert(key.trimmed().toUpper());

    const std::optional<StoreLocation> location = LocateStore(*line, "run");
    if (!location)
        return kExitFailed;
    const bool phone = setting == "phone";
    if (phone && devices.size() > 1)
        return Usage("the phone setting runs one device: --devices takes one key");
    std::optional<TransportChoice> transport;
    // The phone's URI has its own schemes and goes to RunPhone as it was given.
    if (!phone) {
        transport = ChooseTransport(std::string(*transportUri), &error,
                                    location->settings.Value(QStringLiteral("native/library"))
                                        .value_or(QString())
                                        .toStdString());
        if (!transport)
            return Fail("run", QString::fromStdString(error));
    }

    static int argc = 1;
    static char name[] = "quenrix-cli";
    static char* argv[] = {name, nullptr};
    // The phone's report draws its certificate and image: fonts need a GUI application, no
    // display is needed for them.
    if (phone && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared ahead of the store, scheduler and session, so it is destroyed after them. The
    // desktop setting draws nothing and does without the GUI part.
    std::unique_ptr<QCoreApplication> app = phone ? std::make_unique<QGuiApplication>(argc, argv)
                                                  : std::make_unique<QCoreApplication>(argc, argv);
    // The application's own log would drown the event lines.
    QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));

    // Comes before the log file and the store, which both work in this folder; mkpath also
    // succeeds when the folder is already there.
    if (!QDir().mkpath(location->dataFolder))
        return Fail("run", location->dataFolder + QStringLiteral(": cannot create the folder"));
    // The file takes the log the rules above keep off the console.
    LogFile logFile(location->dataFolder);
    logFile.Install();
    AuditTrail audit({location->dataFolder, {}, {}, {}});
    MainDataStorage store({location->dataFolder,
                           location->settings.DefaultAdminPasswordMd5().value_or(QString()),
                           false,
                           {}});
    if (!store.Init()) {
        const MainDataStorage::Problem& problem = store.Problems().front();
        return Fail("run", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
    }
    AuditTrail::RecordStoreProblems(store);
    if (const auto savePath = line->Text("--save-path"))
        store.basicParamsData.savePath = *savePath; // this run only, not saved
    // Checked after --save-path has been applied and before a device is touched, so that no
    // cartridge is used on a run whose results have nowhere to go.
    if (store.basicParamsData.savePath.isEmpty())
        return Fail("run", QStringLiteral("no results folder: give --save-path or set one"));

    WizardCodeParser parser;
    // The codes come from the store, so --code can be checked only now and not with the other
    // options.
    parser.Init(store.basicCodes, store.basicParamsData.isManual);
    WizardSelectedPreset preset;
    if (!parser.ParseCode(*code, preset))
        return Fail("run", QStringLiteral("'%1' is not a test code").arg(*code));

    const QString user = line->Text("--user").value_or(QStringLiteral("Admin"));
    const QString sample = line->Text("--sample").value_or(QStringLiteral("Sample"));
    // Without --devices the key passed on is empty. The grace time is not handed over, as it
    // concerns cluster masters.
    if (phone)
        return RunPhone(store, location->settings,
                        {ToQString(*transportUri), preset, sample,
                         devices.empty() ? QString() : *devices.begin(), user, timeout, QString()});

    QtScheduler scheduler;
    std::shared_ptr<IQuenrix> access = transport->access;
    // The transport choice brings either a ready access object or just a way to make a transport,
    // which is wrapped here.
    if (!access)
        access = std::make_shared<QuenrixMultiThread>(transport->make);
    DesktopSession session(scheduler, store, std::move(access), location->settings,
                           QStringLiteral(QX_VERSION));
    // The run keeps the table its code was read with; `codes update` is the download.
    session.Start(false);
    session.Clusters().SetLostMasterGrace(grace);
    if (!session.LogIn(user))
        return Fail("run", QStringLiteral("no user '%1' in the data store").arg(user));
    Supervisor supervisor(session, scheduler, parser, preset, sample, devices, timeout);
    const int result = supervisor.Exec();
    // Stopped while the supervisor is still alive, since the session's save callback points to it.
    session.Stop();
    return result;
}

} // namespace Quenrix::Cli
