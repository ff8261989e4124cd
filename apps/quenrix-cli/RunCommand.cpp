// quenrix-cli run: headless desktop supervision. The same core, cluster updater, device
// elements and saving as the application, without windows: logs in, prepares a test on
// every device with a cartridge as the wizard does, starts them as start-all does, follows
// every run to its end and prints one JSON line per event and a summary.
#include "Commands.h"
#include "Common.h"
#include "RunPhone.h"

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

const char* const kUsage =
    "Usage: quenrix-cli run --transport URI --code CODE [--setting desktop|phone] [--sample NAME]\n"
    "                       [--devices all|KEY,..] [--user NAME] [--save-path DIR]\n"
    "                       [--timeout SECONDS] [--data-dir DIR] [--config FILE]\n"
    "\n"
    "Prepares a test with CODE on every listed device that has a cartridge, starts them all,\n"
    "follows every run to its end, saves and exports the results as the application does, and\n"
    "prints one JSON line per event (started, progress, finished, error, saved, lost) and a\n"
    "summary. Exit 0 when every started run ended and was saved. The phone setting runs one\n"
    "device over BLE: it connects to the device (again when the link drops), archives the\n"
    "test once, writes its certificate, report image and .csv into the cache folder (a\n"
    "\"report\" line) and mails the result when [mail] is configured (a \"mail\" line per mail,\n"
    "and the summary counts the mails sent). In corporate mode the corporate password comes\n"
    "from QUENRIX_CORPORATE_PASSWORD.\n"
    "\n"
    "  --transport URI   desktop: hid, libusb, sim:N?devices=K&speed=F..., tcp://HOST:PORT;\n"
    "                    phone: ble, blesim:K?speed=F&seed=S&drops=P\n"
    "  --code CODE       the test code (short, long or scanned)\n"
    "  --sample NAME     the sample name (default \"Sample\")\n"
    "  --devices LIST    all (default) or device keys separated by commas; phone: one key\n"
    "  --user NAME       the operator (default the administrator, \"Admin\")\n"
    "  --save-path DIR   the results folder for this run (default the stored setting)\n"
    "  --timeout SECONDS give up after this long (default 3600)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli run: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// One device's run as the command follows it.
struct Run {
    GadgetElement* el = nullptr;
    bool prepared = false;
    bool started = false;
    bool finished = false;
    bool saved = false;
    bool error = false;
    int lastPercent = -1;
};

class Supervisor {
public:
    Supervisor(DesktopSession& desktop, Scheduler& timers, WizardCodeParser& codes,
               WizardSelectedPreset chosen, QString sampleName, std::set<QString> wanted,
               double timeoutSeconds)
        : session(desktop), scheduler(timers), parser(codes), preset(std::move(chosen)),
          sample(std::move(sampleName)), devices(std::move(wanted)), timeout(timeoutSeconds),
          wizard(desktop.Core())
    {
        session.Core().onTestFilesSaved = [this](const CompletedTests& test, bool ok) {
            Saved(test, ok);
        };
    }

    // Returns the exit code once the session has ended.
    int Exec()
    {
        started = scheduler.Now();
        WatchUntilDone(
            scheduler, [this] { Watch(); }, done);
        int startedCount = 0, finishedCount = 0, savedCount = 0, errors = 0;
        for (const auto& [key, run] : runs) {
            startedCount += run.started;
            finishedCount += run.finished;
            savedCount += run.saved;
            errors += run.error;
            if (run.started && !run.saved)
                EmitEvent({{"event", "lost"}, {"device", key.toStdString()}});
        }
        return EmitSummary(startedCount, finishedCount, savedCount, errors);
    }

private:
    bool Wanted(const QString& key) const { return devices.empty() || devices.contains(key); }

    void Watch()
    {
        const double elapsed = scheduler.Now() - started;
        if (elapsed > timeout) {
            Fail("run", QStringLiteral("timed out after %1 s").arg(timeout));
            done();
            return;
        }
        for (const auto& [key, el] : session.Clusters().CurrentGadgets())
            if (Wanted(key) && el->isOnline)
                Follow(key, *el);
        // Prepared devices start together once they all report Ready, as start-all does.
        bool anyPrepared = false;
        bool allReady = true;
        for (auto& [key, run] : runs) {
            if (!run.prepared || run.started)
                continue;
            anyPrepared = true;
            allReady = allReady && run.el->deviceStatus.status == DeviceStatus::Ready;
        }
        if (anyPrepared && allReady && elapsed > settle) {
            for (auto& [key, run] : runs)
                if (run.prepared && !run.started)
                    run.started = true;
            session.Clusters().StartStop().ClickedStartAll();
            for (auto& [key, run] : runs)
                if (run.started && run.lastPercent < 0)
                    EmitEvent({{"event", "started"}, {"device", key.toStdString()}});
        }
        bool pending = runs.empty() || anyPrepared;
        for (const auto& [key, run] : runs)
            pending = pending || (run.started && !run.saved);
        if (!pending && elapsed > settle)
            done();
    }

    void Follow(const QString& key, GadgetElement& el)
    {
        Run& run = runs[key];
        run.el = &el;
        const SDeviceStatus& status = el.deviceStatus;
        if (!run.prepared) {
            // Wait a few cycles so that every device of the fleet has reported.
            if (scheduler.Now() - started < settle)
                return;
            if (status.status != DeviceStatus::Available
                || status.assayStatus != AssayStatus::Injected) {
                runs.erase(key);
                return;
            }
            if (!wizard.CheckPermissions(&el)) {
                runs.erase(key);
                return;
            }
            wizard.StartTest(&el, sample, preset);
            run.prepared = true;
            return;
        }
        if (!run.started || run.finished)
            return;
        const int percent = status.uPercentComplete / 10;
        if (status.status == DeviceStatus::InProgress && percent / 10 != run.lastPercent / 10) {
            run.lastPercent = percent;
            EmitEvent({{"event", "progress"}, {"device", key.toStdString()}, {"percent", percent}});
        }
        if (el.isFinished && el.CurTest())
            Finish(key, run, *el.CurTest());
    }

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
        const auto it = runs.find(test.id);
        if (it == runs.end() || !it->second.started)
            return;
        // The files are written at the end of the run, before the next look at the element.
        Finish(it->first, it->second, test);
        it->second.saved = it->second.saved || ok;
        EmitEvent({{"event", "saved"}, {"device", test.id.toStdString()}, {"ok", ok}});
    }

    DesktopSession& session;
    Scheduler& scheduler;
    WizardCodeParser& parser;
    WizardSelectedPreset preset;
    QString sample;
    std::set<QString> devices;
    double timeout;
    WizardController wizard;
    std::map<QString, Run> runs;
    double started = 0;
    static constexpr double settle = 3.0;
    std::function<void()> done;
};

} // namespace

int RunRun(const std::vector<std::string_view>& args)
{
    std::string error;
    const std::optional<CommandLine> line =
        ParseCommandLine(args,
                         {"--transport", "--code", "--setting", "--sample", "--devices", "--user",
                          "--save-path", "--timeout", "--data-dir", "--config"},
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
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), timeout);
        if (ec != std::errc() || end != text->data() + text->size() || timeout <= 0)
            return Usage("--timeout takes a number of seconds");
    }
    std::set<QString> devices;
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
    if (!phone) {
        transport = ChooseTransport(std::string(*transportUri), &error);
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
    std::unique_ptr<QCoreApplication> app = phone ? std::make_unique<QGuiApplication>(argc, argv)
                                                  : std::make_unique<QCoreApplication>(argc, argv);
    // The application's own log would drown the event lines.
    QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));

    if (!QDir().mkpath(location->dataFolder))
        return Fail("run", location->dataFolder + QStringLiteral(": cannot create the folder"));
    // The file takes the log the rules above keep off the console.
    LogFile logFile(location->dataFolder);
    logFile.Install();
    MainDataStorage store({location->dataFolder,
                           location->settings.DefaultAdminPasswordMd5().value_or(QString()),
                           false,
                           {}});
    if (!store.Init()) {
        const MainDataStorage::Problem& problem = store.Problems().front();
        return Fail("run", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
    }
    if (const auto savePath = line->Text("--save-path"))
        store.basicParamsData.savePath = *savePath; // this run only, not saved
    if (store.basicParamsData.savePath.isEmpty())
        return Fail("run", QStringLiteral("no results folder: give --save-path or set one"));

    WizardCodeParser parser;
    parser.Init(store.basicCodes, store.basicParamsData.isManual);
    WizardSelectedPreset preset;
    if (!parser.ParseCode(*code, preset))
        return Fail("run", QStringLiteral("'%1' is not a test code").arg(*code));

    const QString user = line->Text("--user").value_or(QStringLiteral("Admin"));
    const QString sample = line->Text("--sample").value_or(QStringLiteral("Sample"));
    if (phone)
        return RunPhone(store, location->settings,
                        {ToQString(*transportUri), preset, sample,
                         devices.empty() ? QString() : *devices.begin(), user, timeout, QString()});

    QtScheduler scheduler;
    DesktopSession session(scheduler, store, transport->make, location->settings,
                           QStringLiteral(QX_VERSION));
    // The run keeps the table its code was read with; `codes update` is the download.
    session.Start(false);
    if (!session.LogIn(user))
        return Fail("run", QStringLiteral("no user '%1' in the data store").arg(user));
    Supervisor supervisor(session, scheduler, parser, preset, sample, devices, timeout);
    const int result = supervisor.Exec();
    session.Stop();
    return result;
}

} // namespace Quenrix::Cli
