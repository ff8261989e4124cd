// quenrix-cli run --setting phone: one device over BLE, as the phone runs it. Scans, connects
// to the chosen device (again whenever the link drops), prepares and starts one test as the
// phone's wizard does, follows it to its end and reports the archived result: the details
// screen's report writes the certificate, the image and the .csv into the cache folder and
// mails the result (with the location, where the operator allows it) when mail is configured.
#include "RunPhone.h"

#include "Commands.h"
#include "Common.h"

#include "app/core/PositioningHostPlugin.h"
#include "app/core/WizardController.h"
#include "app/services/Localization.h"
#include "app/services/Scheduler.h"
#include "app/session/PhoneSession.h"
#include "records/StandardPlaces.h"
#include "records/store/MainDataStorage.h"
#include "reports/ReportRenderer.h"
#include "transports/BleTransportAddress.h"

#include <QDir>
#include <QEventLoop>

#include <cstdio>

namespace Quenrix::Cli {

namespace {

// Drives one test on one BLE device from inside a Qt event loop. RunPhone builds the transport and
// the session, logs in, then hands the session to the supervisor, whose Exec blocks until `done`
// is called. Two paths feed it there: Watch polls the link and the devices to connect, start and
// follow, while the session's callbacks bring the archived copy, the report files and the mail
// results. They meet in the flags `runStarted`, `finished` and `archived`, and `key` ties later
// events to the device that was started.
class PhoneSupervisor {
public:
    // The callbacks hold `this`, so the object must stay at one address and alive as long as the
    // session may call them. RunPhone stops the session while the supervisor still exists.
    PhoneSupervisor(PhoneSession& phone, Scheduler& timers, const PhoneRunOptions& runOptions,
                    bool mailConfigured)
        : session(phone), scheduler(timers), options(runOptions), wizard(phone.Core()),
          countMails(mailConfigured)
    {
        session.Core().onTestArchived = [this](const CompletedTests& copy) { Archived(copy); };
        session.Link().initFailed = [this](const QString& text) { InitFailed(text); };
        session.Details().reportWritten = [this](const DetailsDesktop::ReportFiles& files) {
            Reported(files);
        };
        session.Details().mailEnded = [this](bool sent, const QString& message) {
            MailEnded(sent, message);
        };
    }

    // WatchUntilDone fills in `done` with a reference to its own local event loop, so `done` may
    // be called only while this call is inside that function.
    int Exec()
    {
        started = scheduler.Now();
        WatchUntilDone(
            scheduler, [this] { Watch(); }, done);
        // A test that was started but never archived, as after a timeout, is reported as lost; the
        // summary then has started 1 and saved 0, which gives kExitFailed.
        const bool lost = runStarted && !archived;
        if (lost)
            EmitEvent({{"event", "lost"}, {"device", key.toStdString()}});
        // The exit code depends on saving, not on the test's outcome: a test that ended in error
        // but was archived gives errors 1, saved 1 and kExitOk. Without configured mail the
        // summary has no "mails" member, which differs from a count of 0.
        return EmitSummary(runStarted ? 1 : 0, finished ? 1 : 0, archived ? 1 : 0, error ? 1 : 0,
                           countMails ? std::optional<int>(mailsSent) : std::nullopt);
    }

private:
    // The link retries every 2 s; a headless run reports it and gives up after a few tries.
    void InitFailed(const QString& text)
    {
        // The count is never reset, so failures add up over the whole run: the first prints a
        // notice, the next three are silent and the fifth ends the run.
        if (++initFailures == 1)
            std::fprintf(stderr, "quenrix-cli run: Bluetooth: %s; trying again\n",
                         qPrintable(text));
        if (initFailures >= kInitAttempts) {
            Fail("run", QStringLiteral("Bluetooth is not available: ") + text);
            done();
        }
    }

    // Called every 0.25 s. The time limit comes first, so it also ends a run that is waiting for a
    // link or a mail. Fail only reports here; the exit code still comes from the flags in Exec.
    void Watch()
    {
        if (scheduler.Now() - started > options.timeout) {
            Fail("run", QStringLiteral("timed out after %1 s").arg(options.timeout));
            done();
            return;
        }
        TransacterBluetooth& link = session.Link();
        if (!link.isConnected && !link.isConnecting && link.GetView().connectButtonVisible)
            Connect(link);
        // With the link down nothing below runs, so the completion check waits for the
        // reconnection too.
        if (!link.isConnected)
            return;
        // Stored once, at the first connection; from then on Connect looks for exactly this name
        // and no longer for the --devices text.
        if (chosenName.isEmpty() && link.Selected())
            chosenName = link.Selected()->name;
        for (const auto& [uid, el] : session.Clusters().CurrentGadgets())
            if (el && el->isOnline && !uid.isEmpty())
                Follow(uid, *el);
        // The report's steps and its mails end before the run is done with.
        if (runStarted && archived && finished && !session.Details().isEmailing)
            done();
    }

    // Picks the wanted device among those found: after a drop the one connected before,
    // else the one named by --devices, else the first.
    void Connect(TransacterBluetooth& link)
    {
        const auto& found = link.Found();
        const bool anyDevice = chosenName.isEmpty() && options.deviceKey.isEmpty();
        // 0 takes the first device without a search; -1 starts the search, which stops at the
        // first match.
        int wanted = anyDevice ? 0 : -1;
        for (int i = 0; wanted < 0 && i < static_cast<int>(found.size()); ++i) {
            const QString& name = found[static_cast<std::size_t>(i)].name;
            if (chosenName.isEmpty() ? name.contains(options.deviceKey, Qt::CaseInsensitive)
                                     : name == chosenName)
                wanted = i;
        }
        // Covers both a failed search (-1) and an empty list (0 >= 0). Nothing is lost by
        // returning, as the next Watch tries again.
        if (wanted < 0 || wanted >= static_cast<int>(found.size()))
            return;
        // The selection is moved by clicks, as on the screen; the limit of one turn per found
        // device ends the loop even if `curIndex` never reaches `wanted`.
        for (std::size_t turns = 0; link.curIndex != wanted && turns < found.size(); ++turns)
            link.ClickedChangeSelectedDevice();
        link.ClickedConnect();
    }

    // Works in two phases: until a test is started, the first ready device is taken and becomes
    // `key`; after that other devices are ignored, so one run never starts a second test.
    void Follow(const QString& uid, GadgetElement& el)
    {
        const SDeviceStatus& status = el.deviceStatus;
        if (!runStarted) {
            // CheckPermissions stands last so that it is asked only for an available device with
            // an injected cartridge.
            if (status.status != DeviceStatus::Available
                || status.assayStatus != AssayStatus::Injected || !wizard.CheckPermissions(&el))
                return;
            key = uid;
            wizard.StartTest(&el, options.sample, options.preset);
            runStarted = true;
            EmitEvent({{"event", "started"}, {"device", key.toStdString()}});
            return;
        }
        if (uid != key || finished)
            return;
        // The device counts in tenths of a percent, and an event goes out only when the tens digit
        // changes: 457 gives 45, which is reported after 39 but not after 41. The initial -1
        // divides to 0, so nothing is reported below 10 percent.
        const int percent = status.uPercentComplete / 10;
        if (status.status == DeviceStatus::InProgress && percent / 10 != lastPercent / 10) {
            lastPercent = percent;
            EmitEvent({{"event", "progress"}, {"device", key.toStdString()}, {"percent", percent}});
        }
        const TestPtr& test = el.CurTest();
        if (el.isFinished && test
            && (test->status == TestStatus::completed || test->status == TestStatus::error
                || test->status == TestStatus::user_aborted))
            Finish(*test);
    }

    // Reached from Follow and from Archived, whichever sees the end first; the guard keeps the
    // event single. An aborted test counts as finished but not as an error.
    void Finish(const CompletedTests& test)
    {
        if (finished)
            return;
        finished = true;
        error = test.status == TestStatus::error;
        EmitEvent({{"event", error ? "error" : "finished"},
                   {"device", key.toStdString()},
                   {"status", static_cast<int>(test.status)},
                   {"points", test.cntPoints}});
    }

    void Archived(const CompletedTests& copy)
    {
        if (!runStarted || copy.deviceID != key)
            return;
        // The copy leaves the point count out; the element's own test has it.
        const GadgetElement* el = session.Clusters().Bound(key);
        // The archive can be written before a Watch tick notices the end. Finishing here first
        // keeps the "finished" or "error" line ahead of "saved", and the copy serves when the
        // element or its test is gone.
        Finish(el && el->CurTest() ? *el->CurTest() : copy);
        archived = true;
        EmitEvent({{"event", "saved"}, {"device", key.toStdString()}, {"ok", true}});
    }

    // An empty path becomes JSON null, so a reader of the event need not treat an empty string as
    // a file name.
    static Json PathOrNull(const QString& path)
    {
        return path.isEmpty() ? Json(nullptr) : Json(QDir::toNativeSeparators(path).toStdString());
    }

    void Reported(const DetailsDesktop::ReportFiles& files)
    {
        const CoordinatesLocator& locator = session.Locator();
        EmitEvent(
            {{"event", "report"},
             {"device", key.toStdString()},
             {"certificate", PathOrNull(files.certificate)},
             {"image", PathOrNull(files.image)},
             {"csv", PathOrNull(files.csv)},
             {"location",
              locator.Coords().isEmpty() ? Json(nullptr) : Json(locator.Coords().toStdString())}});
        // The reason goes to stderr, because stdout carries only JSON event lines.
        if (locator.Unavailable())
            std::fprintf(stderr, "quenrix-cli run: location unavailable (%s)\n",
                         qPrintable(locator.Reason()));
    }

    void MailEnded(bool sent, const QString& message)
    {
        if (sent)
            ++mailsSent;
        Json event{{"event", "mail"}, {"device", key.toStdString()}, {"sent", sent}};
        if (!sent)
            event["message"] = message.toStdString();
        EmitEvent(event);
    }

    PhoneSession& session;
    Scheduler& scheduler;
    const PhoneRunOptions& options;
    WizardController wizard;
    // The uid of the device whose test was started; empty until Follow picks one.
    QString key;
    QString chosenName; // the advertised name of the device first connected
    bool runStarted = false;
    bool finished = false;
    bool archived = false;
    bool error = false;
    int lastPercent = -1;
    int initFailures = 0;
    bool countMails = false;
    int mailsSent = 0;
    static constexpr int kInitAttempts = 5;
    double started = 0;
    std::function<void()> done;
};

} // namespace

// Locals are destroyed in reverse order, so the supervisor goes before the session, and the
// session before the renderer, plugin, transport and scheduler it was set up with. Keep the
// declarations in this order.
int RunPhone(MainDataStorage& store, const SiteSettings& settings, const PhoneRunOptions& options)
{
    QtScheduler scheduler;
    QString error;
    std::optional<BleTransport> transport =
        ChooseBleTransport(options.transportUri, scheduler, &error);
    if (!transport)
        return Fail("run", error);
    Localization localization;
    const QString language =
        Localization::CodeOfLanguageName(store.basicParamsData.param_selectedLang);
    // A stored name that yields no language code leaves the localization at its default.
    if (!language.isEmpty())
        localization.SetLanguage(language);
    const auto translate = localization.TranslateFunction();
    ReportRenderer renderer(translate);
    PositioningHostPlugin plugin(settings.LocationAllowed());
    PhoneSession session(scheduler, store, *transport->central, plugin, settings,
                         QStringLiteral(QX_VERSION), translate);
    session.SetReportRenderer(&renderer);
    const QString cache = !options.cacheFolder.isEmpty()
                              ? options.cacheFolder
                              : StandardPlaces::CacheFolder() + QStringLiteral("/reports");
    session.SetTempFolder(cache);
    session.Start();
    if (session.CorporateLoginPending()) {
        // The corporate profile is the current user: no account logs in over it.
        const QString password = qEnvironmentVariable("QUENRIX_CORPORATE_PASSWORD");
        if (password.isEmpty())
            return Fail("run", QStringLiteral("corporate mode guards the start: give the "
                                              "corporate password in QUENRIX_CORPORATE_PASSWORD"));
        session.Corporate().SetLoginPassword(password);
        session.Corporate().ClickedSubmit();
        // The submit call returns nothing used here, so the pending state is read again to learn
        // whether the password was accepted. In this mode `options.user` plays no part.
        if (session.CorporateLoginPending())
            return Fail("run", QStringLiteral("the corporate password was refused"));
    } else if (!session.LogIn(options.user)) {
        return Fail("run", QStringLiteral("no user '%1' in the data store").arg(options.user));
    }
    PhoneSupervisor supervisor(session, scheduler, options, settings.Mail().has_value());
    // The result is kept so that the session can be stopped before the supervisor, which its
    // callbacks point to, is destroyed.
    const int result = supervisor.Exec();
    session.Stop();
    return result;
}

} // namespace Quenrix::Cli
