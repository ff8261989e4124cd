// The operator application's composition root: reads the options, builds the data store,
// the scheduler, the session of the chosen setting and its window, and runs the event loop.
#include "app/core/HostPlugins.h"
#include "app/core/PositioningHostPlugin.h"
#include "app/core/WizardController.h"
#include "app/screens/users/UsersManagementDesktop.h"
#include "app/services/Localization.h"
#include "app/services/LogFile.h"
#include "app/services/Scheduler.h"
#include "app/services/SharedLinks.h"
#include "app/session/DesktopSession.h"
#include "app/session/PhoneSession.h"
#include "records/SiteSettings.h"
#include "records/StandardPlaces.h"
#include "records/audit/AuditTrail.h"
#include "records/codes/WizardCodeParser.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreLoader.h"
#include "records/store/StoreLock.h"
#include "reports/DesktopShareSheet.h"
#include "reports/ReportRenderer.h"
#include "sim/SimClock.h"
#include "sim/Simulator.h"
#include "transports/BleTransportAddress.h"
#include "transports/TransportAddress.h"
#include "ui/phone/PhoneScreens.h"
#include "ui/window/LoginView.h"
#include "ui/window/MainWindow.h"
#include "ui/window/PhoneWindow.h"
#include "ui/window/SimulatorDock.h"
#include "ui/window/UsersHost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Quenrix;

// What can fail without a window is tried first: the options, the settings file and, for the
// desktop, the fleet or transport. main then creates QApplication, opens the store and applies
// language and brand. The phone setting builds its session and window and returns from its own
// event loop; the desktop setting continues with DesktopSession and MainWindow. Sessions, windows
// and callbacks refer to objects declared earlier in main, so the order of declarations is also
// what keeps them alive long enough. With a sim: URI, one DemoFleet supplies both the session's
// transacters and the demo dock.
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "Usage: quenrix [OPTIONS]\n"
    "The operator application for Quenrix test devices.\n"
    "\n"
    "Options:\n"
    "  --transport URI     where devices are reached: hid (default), libusb, sim:N?...,\n"
    "                      tcp://HOST:PORT, native:PATH?transport=URI (a native device\n"
    "                      library; the site key native/library names it when PATH is empty);\n"
    "                      with --setting phone: ble (default), blesim:K?...\n"
    "  --data-dir DIR      the persistent data folder (dv.dat, gp.dat, cf.dat, logs/);\n"
    "                      default $XDG_DATA_HOME/quenrix (~/.local/share/quenrix)\n"
    "  --config FILE       the site settings file (INI); default\n"
    "                      $XDG_CONFIG_HOME/quenrix/site.ini, else /etc/quenrix/site.ini\n"
    "  --setting desktop|phone\n"
    "                      force the setting (default desktop)\n"
    "  --demo              show the simulator's control panel (needs a sim: transport)\n"
    "  --quit-when-shown   quit once the main window has been painted and the login is\n"
    "                      offered, printing when each happened (start-up timing)\n"
    "  --help              print this help and exit\n"
    "  --version           print the version and exit\n"
    "\n"
    "Window: Ctrl+1 native size, Ctrl+2 1920 x 1080 windowed, F11 full screen, Ctrl+Q quit.\n";

// An empty optional means "not given", which matters later: the default transport depends on the
// setting, and a problem in the settings file stops the start only when --config named that file.
struct Options {
    bool help = false;
    bool version = false;
    bool demo = false;
    bool quitWhenShown = false;
    std::optional<std::string> transport;
    std::optional<QString> dataDir;
    std::optional<QString> config;
    std::string setting = "desktop";
};

// Qt's own options (one dash) that take a value; QApplication consumes them.
bool IsQtOptionWithValue(std::string_view a)
{
    // An option missing from this list would have its value read as an argument of its own. With
    // the entry, "-platform offscreen" is skipped as a pair; without it, "offscreen" would be
    // refused as not an option.
    static const std::vector<std::string_view> valued = {"-platform",        "-platformpluginpath",
                                                         "-platformtheme",   "-plugin",
                                                         "-style",           "-stylesheet",
                                                         "-qwindowgeometry", "-qwindowtitle",
                                                         "-qwindowicon",     "-display",
                                                         "-geometry",        "-title",
                                                         "-session",         "-widgetcount"};
    for (std::string_view v : valued)
        if (a == v)
            return true;
    return false;
}

// Returns nothing and fills error at the first bad argument. Help and version only set flags, so
// the rest of the line is still checked: "--help --bogus" is a usage error, not a help page.
std::optional<Options> Parse(int argc, char** argv, std::string* error)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Takes the next argument whatever it looks like, and moves i past it so that the loop
        // does not read it again.
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                *error = "'" + std::string(a) + "' needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--quit-when-shown") {
            o.quitWhenShown = true;
        } else if (a == "--transport" || a == "--data-dir" || a == "--config" || a == "--setting") {
            // The name a still holds the option after value() has advanced i, because it views the
            // string and not the index; the comparisons below depend on that.
            const auto v = value();
            if (!v)
                return std::nullopt;
            if (a == "--transport")
                o.transport = *v;
            else if (a == "--data-dir")
                o.dataDir = QString::fromStdString(*v);
            else if (a == "--config")
                o.config = QString::fromStdString(*v);
            else
                o.setting = *v;
        } else if (a.starts_with("-") && !a.starts_with("--") && a.size() > 1) {
            // Single-dash words pass without an error and are left to QApplication. A lone "-"
            // does not get here, since the condition asks for more than one character, and is
            // refused below.
            if (IsQtOptionWithValue(a))
                ++i; // Qt's, with its value
        } else {
            *error = "'" + std::string(a) + "' is not an option";
            return std::nullopt;
        }
    }
    if (o.setting != "desktop" && o.setting != "phone") {
        *error = "--setting takes desktop or phone, not '" + o.setting + "'";
        return std::nullopt;
    }
    if (o.demo && o.setting == "desktop" && o.transport && !o.transport->starts_with("sim:")) {
        *error = "--demo runs on the simulator: give --transport 'sim:N?...'";
        return std::nullopt;
    }
    return o;
}

// Tells of the window's first paint: the moment an operator first sees it.
class OnFirstPaint final : public QObject {
public:
    explicit OnFirstPaint(std::function<void()> painted) : told(std::move(painted)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && told) {
            auto once = std::move(told);
            told = nullptr;
            once();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> told;
};

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix: %s\nTry 'quenrix --help'.\n", message.c_str());
    return kExitUsage;
}

int Fail(const QString& message)
{
    // The temporary from toUtf8 lives until the end of the full expression, so the pointer is
    // valid for the whole call.
    std::fprintf(stderr, "quenrix: %s\n", message.toUtf8().constData());
    return kExitFailed;
}

// The fleet of a `sim:` URI, built here so that the demo's controls hold the simulator and
// its clock.
struct DemoFleet {
    // Shared between the factory, each transacter it makes and the demo dock, so a control used in
    // the dock acts on the same fleet the session talks to.
    std::shared_ptr<Sim::Simulator> simulator;
    std::shared_ptr<Sim::RealClock> clock;
    QuenrixMultiThread::TransacterFactory factory;
};

// Returns nothing with error filled when the URI is refused or its scenario cannot be loaded; a
// fleet built up to that point is released on return.
std::optional<DemoFleet> BuildFleet(const std::string& uri, std::string* error)
{
    const std::optional<Sim::SimConfig> config = Sim::SimConfig::FromUri(uri, error);
    if (!config)
        return std::nullopt;
    DemoFleet fleet;
    // One clock object goes to the simulator and is kept in the fleet, so that the dock later
    // holds the very clock the simulator runs on.
    fleet.clock = std::make_shared<Sim::RealClock>(config->speed);
    fleet.simulator = std::make_shared<Sim::Simulator>(*config, fleet.clock);
    if (!config->scenarioFile.empty()
        && !fleet.simulator->LoadScenario(config->scenarioFile, error))
        return std::nullopt;
    // Each call makes a new transacter over the same simulator. The lambda copies the shared
    // pointer because a reference to the local fleet would dangle after the return.
    fleet.factory = [sim = fleet.simulator]() -> std::shared_ptr<ITransacter> {
        return std::make_shared<Sim::SimTransacter>(sim);
    };
    return fleet;
}

// Columns the simulated fleet fills: one per master with devices of the cluster type, one per
// standalone (heated) device, which takes a column of its own, and one spare for a master
// added from the demo's controls.
int ColumnsFor(const Sim::Simulator& simulator)
{
    constexpr std::uint16_t kHeatedBit = 0x1000;
    int columns = 1;
    for (const std::string& serial : simulator.ListSerials()) {
        bool cluster = false;
        for (int address = 0; address < 16; ++address) {
            if (const auto info = simulator.InfoOf(serial, address)) {
                const bool heated = (info->nHardwareVersion & kHeatedBit) != 0;
                columns += heated ? 1 : 0;
                cluster = cluster || !heated;
            }
        }
        columns += cluster ? 1 : 0;
    }
    return std::min(columns, 12);
}

// The demo panel's quick preparation of many devices at once: the wizard's last step, the
// permission check and the start, with a code and a generated sample name. The devices then
// become Ready and Start all starts them.
QString PrepareTests(DesktopSession& session, const QString& code)
{
    MainDataStorage& store = session.Store();
    WizardCodeParser parser;
    // The parser is set up anew on each call from the store's current codes and manual flag, so
    // changes made since the last call count.
    parser.Init(store.basicCodes, store.basicParamsData.isManual);
    WizardSelectedPreset preset;
    if (!parser.ParseCode(code, preset))
        return QStringLiteral("'%1' is not a test code").arg(code);
    // A selection made by the operator is taken as it stands; only when it is empty are the online
    // devices with status Available gathered instead.
    std::vector<GadgetElement*> targets = session.Clusters().Selected();
    if (targets.empty())
        for (const auto& [key, el] : session.Clusters().CurrentGadgets())
            if (el && el->isOnline && el->deviceStatus.status == DeviceStatus::Available)
                targets.push_back(el);
    WizardController wizard(session.Core());
    int prepared = 0;
    for (GadgetElement* el : targets) {
        // Selected devices have not been filtered yet, so one may be offline or fail the
        // permission check. Such a device is passed over and not counted: of five selected, one
        // offline and one refused, the result reports three.
        if (!el->isOnline || !wizard.CheckPermissions(el))
            continue;
        wizard.StartTest(el, QStringLiteral("Demo ") + session.Core().GetManuf(el->uid), preset);
        ++prepared;
    }
    if (prepared == 0)
        return QStringLiteral("No device can take a test (cartridge inserted, battery above 20%)");
    return QStringLiteral("%1 test(s) prepared with code %2: press Start all")
        .arg(prepared)
        .arg(code);
}

void FitToScreen(QWidget& window)
{
    // Without a screen there is nothing to fit to, so the wanted size is used unchanged.
    const QScreen* display = QGuiApplication::primaryScreen();
    const QSize wanted(1920, 1080);
    if (!display) {
        window.resize(wanted);
        return;
    }
    const QRect area = display->availableGeometry();
    // boundedTo takes the smaller value of each dimension on its own: an available area of 1366 x
    // 728 gives just that, and one of 2560 x 1400 gives 1920 x 1080.
    window.resize(wanted.boundedTo(area.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    StandardPlaces::Adopt();
    std::string error;
    const std::optional<Options> options = Parse(argc, argv, &error);
    if (!options)
        return Usage(error);
    if (options->help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("quenrix %s\n", QX_VERSION);
        return 0;
    }
    const bool phone = options->setting == "phone";
    const std::string transportUri = options->transport.value_or(phone ? "ble" : "hid");

    SiteSettings settings =
        SiteSettings::Load(options->config.value_or(SiteSettings::DefaultPath()));
    if (options->config && !settings.Problem().isEmpty())
        return Fail(settings.Problem());

    // Desktop transports are checked before any window opens.
    std::optional<DemoFleet> fleet;
    std::optional<TransportChoice> transport;
    if (!phone) {
        if (transportUri.starts_with("sim:")) {
            fleet = BuildFleet(transportUri, &error);
            if (!fleet)
                return Fail(QString::fromStdString(error));
        } else {
            transport = ChooseTransport(
                transportUri, &error,
                settings.Value(QStringLiteral("native/library")).value_or(QString()).toStdString());
            if (!transport)
                return Fail(QString::fromStdString(error));
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral(QX_VERSION));
    // The desktop entry and the icon the package installs under this id.
    QGuiApplication::setDesktopFileName(QStringLiteral(QX_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(QX_APP_ID)));
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*.debug=false"));

    const QString dataFolder = options->dataDir.value_or(StandardPlaces::DataFolder());
    if (!QDir().mkpath(dataFolder))
        return Fail(dataFolder + QStringLiteral(": cannot create the folder"));
    // From here on the log also goes to logs/quenrix.log; the handler before is back on return.
    LogFile logFile(dataFolder);
    logFile.Install();
    // Who did what, from here on; each entry is on the disk before its action is done.
    AuditTrail audit({dataFolder, {}, {}, {}});
    MainDataStorage store(
        {dataFolder, settings.DefaultAdminPasswordMd5().value_or(QString()), false, {}});
    const auto loadFailed = [&store] {
        const MainDataStorage::Problem& problem = store.Problems().front();
        return store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason;
    };
    Localization localization;
    // What start-up takes from the loaded store, before the core initializes over it.
    const auto adopted = [&] {
        AuditTrail::RecordStoreProblems(store);
        // Without a results folder nothing finished could be written: use one in the data
        // folder for this run until the operator chooses another.
        if (store.basicParamsData.savePath.isEmpty())
            store.basicParamsData.savePath = dataFolder + QStringLiteral("/results");
        QDir().mkpath(store.basicParamsData.savePath);
        // The interface language the operator chose last (English when unknown).
        const QString language =
            Localization::CodeOfLanguageName(store.basicParamsData.param_selectedLang);
        if (!language.isEmpty())
            localization.SetLanguage(language);
    };
    // Both windows show at once and the store loads on a worker meanwhile (below): the
    // desktop on its login screen, the phone on its loading page. Another writer on the
    // folder is told before any window opens; the loader's store takes the lock for good.
    std::optional<StoreLoader> loader;
    {
        QString busy;
        if (!StoreLock::Take(dataFolder, &busy))
            return Fail(busy);
        loader.emplace(store);
    }
    // The brand of this build: its word for every screen, its clips for the wizard.
    LinkShareController brand(SharedLinks::ForBuild(settings, SharedLinks::DefaultClipFolder()));
    brand.ApplyAllData();
    const QString productWord = LinkShareController::quenrix_word;
    const QString version = QStringLiteral(QX_VERSION);

    QtScheduler scheduler;
    if (phone) {
        QString why;
        std::optional<BleTransport> ble =
            ChooseBleTransport(QString::fromStdString(transportUri), scheduler, &why);
        if (!ble)
            return Fail(why);
        // The position for the result mails, once the operator allows it (location/allow).
        PositioningHostPlugin plugin(settings.LocationAllowed());
        ReportRenderer phoneRenderer(localization.TranslateFunction());
        // Shared files open on the desktop; without a handler they are copied to a folder.
        DesktopShareSheet shareSheet(StandardPlaces::CacheFolder() + QStringLiteral("/share"),
                                     std::make_unique<CopyToFolderShare>([productWord] {
                                         return QFileDialog::getExistingDirectory(
                                             nullptr, productWord + " Results");
                                     }));
        PhoneSession session(scheduler, store, *ble->central, plugin, settings, version,
                             localization.TranslateFunction());
        session.SetReportRenderer(&phoneRenderer);
        session.SetShareSheet(&shareSheet);
        Ui::PhoneScreens::Options screenOptions;
        screenOptions.translate = localization.TranslateFunction();
        screenOptions.applicationVersion = version;
        screenOptions.language = [&localization] { return localization.Language(); };
        screenOptions.setLanguage = [&localization](const QString& code) {
            return localization.SetLanguage(code);
        };
        screenOptions.renderer = &phoneRenderer;
        screenOptions.tempFolder = StandardPlaces::CacheFolder() + QStringLiteral("/reports");
        Ui::PhoneScreens screens(session, plugin, settings, screenOptions);
        Ui::PhoneWindow::Options phoneOptions;
        phoneOptions.productWord = productWord;
        phoneOptions.localization = &localization;
        phoneOptions.brand = &brand.Record();
        Ui::PhoneWindow window(screens, phoneOptions);
        // The loading page shows until the store is taken over; the screens start on it.
        int exitCode = 0;
        bool shown = false;
        bool started = false;
        const auto quitWhenStarted = [&] {
            if (options->quitWhenShown && shown && started)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        };
        const QString kLoadTask = QStringLiteral("main.storeLoad");
        scheduler.RunEvery(kLoadTask, 0.02, [&] {
            const StoreLoader::State state = loader->Poll();
            if (!state.done) {
                window.SetLoadingPercent(state.percent);
                return;
            }
            scheduler.Cancel(kLoadTask);
            if (!loader->TakeOver()) {
                std::fprintf(stderr, "quenrix: %s\n", loadFailed().toUtf8().constData());
                exitCode = kExitFailed;
                QCoreApplication::exit(kExitFailed);
                return;
            }
            adopted();
            screens.Start();
            // The corporate profile is the current user: no account logs in over it.
            if (!session.CorporateLoginPending())
                session.LogIn(QStringLiteral("Admin"));
            window.RefreshNow();
            if (options->quitWhenShown) {
                std::printf("store loaded after %lld ms\n",
                            static_cast<long long>(sinceStart.elapsed()));
                std::fflush(stdout);
            }
            started = true;
            quitWhenStarted();
        });
        window.FitToScreen();
        OnFirstPaint quitOnPaint([&] {
            if (options->quitWhenShown && !shown) {
                std::printf("window shown after %lld ms\n",
                            static_cast<long long>(sinceStart.elapsed()));
                std::fflush(stdout);
            }
            shown = true;
            quitWhenStarted();
        });
        if (options->quitWhenShown)
            window.Surface().installEventFilter(&quitOnPaint);
        window.show();
        const int result = QApplication::exec();
        scheduler.Cancel(kLoadTask);
        session.Stop();
        return exitCode != 0 ? exitCode : result;
    }

    // Turns the details screen's report pages into pictures and certificates; it outlives
    // the session that uses it.
    ReportRenderer reportRenderer(localization.TranslateFunction());
    std::shared_ptr<IQuenrix> access = transport ? transport->access : nullptr;
    if (!access)
        access = std::make_shared<QuenrixMultiThread>(fleet ? fleet->factory : transport->make);
    DesktopSession session(scheduler, store, std::move(access), settings, version,
                           localization.TranslateFunction());
    session.SetReportRenderer(&reportRenderer);
    // The core waits for the store (MainDataStorage::Self()); the code table's download, which
    // reads and writes the store, starts once it is loaded.
    session.Start(false);

    Ui::MainWindow::Options windowOptions;
    windowOptions.translate = [&session](const QString& key) {
        return session.Core().Translate(key);
    };
    windowOptions.localization = &localization; // the header's chooser; retranslates on change
    windowOptions.productWord = productWord;
    windowOptions.brand = &brand.Record();
    windowOptions.version = version;
    Ui::SessionUsersHost usersHost(session);
    UsersManagementDesktop users(usersHost, UsersManagementDesktop::Options::FromSite(settings));
    windowOptions.users = &users;
    Ui::MainWindow window(session, windowOptions);
    usersHost.userLabel = [&window](const QString& name) { window.SetUserLabel(name); };
    usersHost.adminButtons = [&window](bool shown) { window.SetConsoleAllowed(shown); };
    users.Show();
    if (options->demo && fleet) {
        auto* dock = new Ui::SimulatorDock(fleet->simulator, fleet->clock, &window);
        dock->selectedDevice = [&session]() -> std::optional<std::pair<std::string, int>> {
            const GadgetElement* el = session.Clusters().SingleSelected();
            if (!el || el->master_uid.isEmpty())
                return std::nullopt;
            QString serial = el->master_uid;
            serial.remove(QChar(u'\0'));
            return std::make_pair(serial.toStdString(), static_cast<int>(el->nAddress));
        };
        dock->prepare = [&session](const QString& code) { return PrepareTests(session, code); };
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
        window.Login().SetUser(UsersManagementDesktop::kAdminName);
    }
    // The store's load: its progress on the login screen's status line; once it is taken
    // over the core initializes and the login is offered.
    int exitCode = 0;
    bool shown = false;
    bool offered = false;
    const auto quitWhenStarted = [&] {
        if (options->quitWhenShown && shown && offered)
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    };
    const QString kLoadTask = QStringLiteral("main.storeLoad");
    const auto pollLoad = [&] {
        const StoreLoader::State state = loader->Poll();
        if (!state.done) {
            users.StoreLoading(state.percent);
            return;
        }
        scheduler.Cancel(kLoadTask);
        if (!loader->TakeOver()) {
            std::fprintf(stderr, "quenrix: %s\n", loadFailed().toUtf8().constData());
            exitCode = kExitFailed;
            QCoreApplication::exit(kExitFailed);
            return;
        }
        adopted();
        if (fleet)
            store.basicParamsData.numClusters =
                std::max(store.basicParamsData.numClusters, ColumnsFor(*fleet->simulator));
        if (!session.CodeDownload().address.isEmpty())
            session.CodeDownload().DownloadData();
        session.Menu().RecalculateArchiveMarkButton();
        users.StoreLoaded();
        if (options->quitWhenShown) {
            std::printf("login offered after %lld ms\n",
                        static_cast<long long>(sinceStart.elapsed()));
            std::fflush(stdout);
        }
        offered = true;
        quitWhenStarted();
    };
    users.StoreLoading(0);
    scheduler.RunEvery(kLoadTask, 0.02, pollLoad);
    FitToScreen(window);
    OnFirstPaint onPaint([&] {
        std::printf("window shown after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        std::fflush(stdout);
        shown = true;
        quitWhenStarted();
    });
    if (options->quitWhenShown)
        window.installEventFilter(&onPaint);
    window.show();
    const int result = QApplication::exec();
    scheduler.Cancel(kLoadTask);
    session.Stop();
    return exitCode != 0 ? exitCode : result;
}
