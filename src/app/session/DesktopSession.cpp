/*
 * Wires the desktop application together: it owns the core, the screens and their hosts, and the
 * export and delivery services, and connects them through callbacks. The constructor builds the
 * parts and sets the hooks, Start() brings them up, and Stop() shuts them down, at the latest from
 * the destructor. Selecting devices leads through SelectionChanged() to the selected-device
 * screen, while a run that reaches the archive goes through AutoExport() to the delivery queue and
 * the configured export formats. The callbacks capture this session and look at its members when
 * called, so the session must outlive whatever can still call them.
 */
#include "app/session/DesktopSession.h"

#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcSession, "quenrix.session")

// A master serves up to sixteen devices; the view gives each a cell of its column.
constexpr int kRowsPerColumn = 16;

// The codes of the options' panels come from the site as digests only.
OptionsDesktop::Settings OptionsSettings(const SiteSettings& site)
{
    // The settings are copied once, when the session is built. A digest key missing from the site
    // settings gives an empty string, not an error.
    OptionsDesktop::Settings s;
    s.productWord = site.ProductWord();
    const auto digest = [&site](const char* key) {
        return site.Value(QString::fromLatin1(key)).value_or(QString());
    };
    s.manualPanelCodeMd5 = digest("build/manualModeCodeMd5");
    s.debugCodeMd5 = digest("build/debugCodeMd5");
    s.minPasswordLength = site.MinPasswordLength();
    return s;
}

// The archive's marks: each test's entries, in the destinations' order.
DeliveryMarks ArchiveMarks(const OutboxService& deliveries)
{
    // The map is keyed by test, and marks keep the order in which Entries() lists them. Pending
    // entries stay Waiting, Delivered ones are marked so, and any other state counts as Refused.
    DeliveryMarks marks;
    for (const OutboxEntry& e : deliveries.Entries()) {
        DeliveryMark mark{DestinationName(e.destination).toUpper(), DeliveryMark::State::Waiting};
        if (e.state == OutboxState::Delivered)
            mark.state = DeliveryMark::State::Delivered;
        else if (e.state != OutboxState::Pending)
            mark.state = DeliveryMark::State::Refused;
        marks[e.test].push_back(std::move(mark));
    }
    return marks;
}

} // namespace

// Wraps the transport in a QuenrixMultiThread and leaves the rest to the constructor below, so
// both ways of building a session share one wiring.
DesktopSession::DesktopSession(Scheduler& scheduler, MainDataStorage& dataStore,
                               QuenrixMultiThread::TransacterFactory transport,
                               const SiteSettings& settings, QString applicationVersion,
                               Translator translate)
    : DesktopSession(scheduler, dataStore,
                     std::make_shared<QuenrixMultiThread>(std::move(transport)), settings,
                     std::move(applicationVersion), std::move(translate))
{
}

// Takes any access layer; multiThread is null when it is not a QuenrixMultiThread. The core is
// given pointers to clusters, distribution and menu, which come later in this list, and its
// callbacks use members such as details and options. None of these may be used until construction
// has finished. The core gets codeDownload only if the site names an address for it, and a null
// downloader otherwise.
DesktopSession::DesktopSession(Scheduler& scheduler, MainDataStorage& dataStore,
                               std::shared_ptr<IQuenrix> accessLayer, const SiteSettings& settings,
                               QString applicationVersion, Translator translate)
    : store(dataStore), access(std::move(accessLayer)),
      multiThread(dynamic_cast<QuenrixMultiThread*>(access.get())), sender(*access),
      points(*access), nvm(*access), warnings(*access, sender),
      reporting(scheduler, dataStore, settings, applicationVersion,
                {[this](const QString& uid) { return core.GetManuf(uid); },
                 [this](const QString& uid) { return core.state.FirmwareOf(uid); },
                 [this](const QString& key) { return core.Translate(key); }}),
      codeDownload(scheduler, dataStore, nullptr,
                   QUrl(settings.Value(QStringLiteral("codes/url")).value_or(QString()).trimmed(),
                        QUrl::StrictMode)),
      codeTableLine(scheduler, dataStore), deliveries(scheduler, settings, dataStore.DataFolder()),
      core({.scheduler = scheduler,
            .store = dataStore,
            .samples = samples,
            .access = access.get(),
            .desktopUpdater = &updater,
            .prioritizedSender = &sender,
            .pointsCollector = &points,
            .nvmCollector = &nvm,
            .warningReasonCollector = &warnings,
            .clusters = &clusters,
            .clusterView = &clusters,
            .distributionPanel = &distribution,
            .mainMenu = &menu,
            .clusterInit = [this] { clusters.Init(); },
            .jsonDownloader = codeDownload.address.isEmpty() ? nullptr : &codeDownload,
            .introDatabaseChecker = &codeTableLine,
            .distribClicked = [this](GadgetElement& el) { distribution.ClickedGadget(el); },
            .distribPositionChanged =
                [this](GadgetElement& el) { distribution.PositionChangedInCluster(el); },
            .errorMail = &reporting.errorMail,
            .productWord = settings.ProductWord(),
            .lisSerializer = &reporting.lis,
            .autoExport = [this](const CompletedTests& test) { AutoExport(test); },
            .archiveDesktopRuns = settings.ArchiveDesktopRuns(),
            .translate = translate,
            .hideAllButMenuAndWorkingScreens =
                [this] {
                    if (details.GetView().active)
                        details.Hide();
                },
            .selectionChanged = [this] { SelectionChanged(); },
            .isDebug = [this] { return options.IsDebug(); }}),
      clusters(core, ClusterDesktop::kMaxColumns, kRowsPerColumn),
      distribution(core,
                   {[this] { clusters.ClearCurrentGadgets(); }, [this] { core.UpdateDevice(); }},
                   // A cell for every device a master serves, as on the cluster view.
                   OptionsManualDistrib::Layout{ClusterDesktop::kMaxColumns,
                                                ClusterDesktop::kMaxColumns, kRowsPerColumn}),
      charts(translate), selectedHost(core, clusters, *access, warnings, applicationVersion),
      selected(selectedHost, SelectedDeviceDesktop::Layout{}), menuHost(core, selected),
      menu(menuHost), wizard(core),
      newtestHost(core, clusters, selected,
                  settings.Value(QStringLiteral("build/supportContact")).value_or(QString())),
      newtest(newtestHost, wizard), optionsHost(core, clusters, distribution, charts, selected),
      options(optionsHost, OptionsSettings(settings)),
      detailsHost(core, {samples, reporting.mail, menu, selected, DetailsSaverContext(settings),
                         StandardExports(settings), StandardExportsProblem(settings),
                         QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                             + QStringLiteral("/reports"),
                         applicationVersion, [this] { return optionsHost.CurAlgor(); },
                         settings.CertificateExplanationPage()}),
      details(detailsHost, DetailsDesktop::Layout{})
{
    // Unlike the core, codeTableLine is given the downloader even when no address is set.
    codeTableLine.SetDownloader(&codeDownload);
    // Read at each call, so the answer follows logins and logouts; with no current user it is
    // false.
    deliveries.isAdministrator = [this] {
        const UserPtr& user = store.progress.currentUser;
        return user && user->isAdmin;
    };
    // Names are trimmed and lower-cased before the lookup, and one that is unknown does not stop
    // the others. "rdml, HL7" is split into "rdml" and " HL7", which are looked up as "rdml" and
    // "hl7".
    for (const QString& name : settings.Value(QStringLiteral("exports/auto"))
                                   .value_or(QString())
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (const std::optional<StandardFormat> format =
                StandardFormatNamed(name.trimmed().toLower().toStdString()))
            autoFormats.push_back(*format);
        else
            qCWarning(lcSession).noquote()
                << "exports/auto: not a format (rdml, hl7, fhir):" << name.trimmed();
    }
    autoFolder = settings.Value(QStringLiteral("exports/autoFolder")).value_or(QString());
    // Without a configured destination the callback stays unset. Otherwise the marks are worked
    // out from the current entries at each call.
    if (deliveries.Configured())
        menu.Archive().deliveryMarks = [this] { return ArchiveMarks(deliveries); };
    // Builds a new context at each call, so it reflects the settings of that moment. The details
    // host supplies the base; when it has none, the caller gets an empty result, and the fields
    // below are not touched. AutoExport() and the delivery renderer use this same hook, so a
    // change here reaches manual, automatic and delivered exports alike.
    menu.Archive().exportContext = [this](QString* error) {
        std::optional<ExportContext> context = detailsHost.StandardExportContext(error);
        if (context) {
            context->softwareName = QStringLiteral("quenrix");
            context->softwareVersion = detailsHost.AppVersion();
            context->threeCovidRule = detailsHost.ThreeCovidRule();
            context->manufacturerName = [this](const QString& uid) {
                return detailsHost.GetManuf(uid);
            };
            context->clock = [this] {
                // Exports count whole seconds, so the fraction is cut off: 1700000000.9 becomes
                // 1700000000.
                return static_cast<std::int64_t>(std::floor(detailsHost.Timers().UnixNow()));
            };
        }
        return context;
    };
    selectedHost.hooks.showDetails = [this](const TestPtr& test) {
        if (test)
            ShowDetails(*test);
    };
    selectedHost.hooks.detailsShown = [this] { return details.GetView().shown; };
    menuHost.hooks.showDetails = [this](const TestPtr& test, bool isExternal) {
        if (!test)
            return;
        // Set before ShowDetails() so that the flag is already in place when the details screen
        // runs its Init().
        details.isExternal = isExternal;
        ShowDetails(*test);
    };
    selectedHost.hooks.optionsShown = [this] { return optionsShown; };
    selectedHost.hooks.mainMenuBasic = [this] { return menu.isBasicMenu; };
    // The collector is built with a reference to the sender, so the link back can only be made
    // once both exist.
    sender.SetWarningReasonCollector(&warnings);
    clusters.SetChartView(&charts);
    // The charts know a device by its uid only; the selection itself is held by the clusters'
    // selector tool.
    charts.selectDevice = [this](const QString& uid) {
        clusters.SelectorTool().SelectElementByUID(uid);
    };
    charts.redrawAll = [this] { clusters.ShowAllCharts(); };
    charts.refreshSelected = [this] { selected.UpdateWorkingData(); };
    selectedHost.hooks.setMultiChart = [this](bool isMulti) { selected.isMulti = isMulti; };
    menuHost.hooks.deselectAll = [this] { clusters.SelectorTool().DeselectAll(); };
    menuHost.hooks.curAlgor = [this] { return optionsHost.CurAlgor(); };
    // A run that ends in the archive updates the menu's count and a list on show.
    core.onTestArchived = [this](const CompletedTests&) { menu.TestArchived(); };
}

std::optional<ExportContext> DesktopSession::StandardExports(const SiteSettings& settings)
{
    // The reason for a failure is dropped here, as StandardExportsProblem() asks again to log and
    // return it.
    return ExportContextFromSite(settings, nullptr);
}

QString DesktopSession::StandardExportsProblem(const SiteSettings& settings)
{
    QString problem;
    if (!ExportContextFromSite(settings, &problem))
        qCWarning(lcSession).noquote() << "standard exports are off:" << problem;
    return problem;
}

void DesktopSession::AutoExport(const CompletedTests& test)
{
    // Comes before the early returns, so deliveries hear of the test even when no automatic format
    // is set or the export cannot be written.
    deliveries.Archived(test);
    if (autoFormats.empty())
        return;
    QString error;
    // The hook is a replaceable function, so an unset one is treated as having no context instead
    // of being called.
    const std::optional<ExportContext> context =
        menu.Archive().exportContext ? menu.Archive().exportContext(&error) : std::nullopt;
    if (!context) {
        qCWarning(lcSession).noquote() << "Automatic export not written:" << error;
        return;
    }
    // Without a configured folder the files go below the save path: /data gives /data/Exports. It
    // is read at each export, so a changed save path takes effect with the next test.
    const QString folder = autoFolder.isEmpty()
                               ? store.basicParamsData.savePath + QStringLiteral("/Exports")
                               : autoFolder;
    if (!QDir().mkpath(folder)) {
        qCWarning(lcSession).noquote() << "Automatic export not written: cannot create" << folder;
        return;
    }
    // The list holds the address of the caller's test, not a copy, so it must not be kept beyond
    // this call.
    const std::vector<ExportTest> tests{ExportTest{&test, {}, {}}};
    for (const StandardFormat format : autoFormats) {
        const QString path = SuggestedExportPath(format, tests, folder, *context);
        if (path.isEmpty()) {
            qCWarning(lcSession).noquote()
                << "Automatic export not written: the test has no sample";
            // The other formats would get the same test, so there is no point in trying them.
            return;
        }
        // A format that fails is logged and the loop goes on, so one bad export does not cost the
        // others.
        if (WriteStandardExport(format, tests, *context, path, &error))
            qCInfo(lcSession).noquote() << "Exported automatically:" << path;
        else
            qCWarning(lcSession).noquote() << "Automatic export not written:" << error;
    }
}

TestSaver::Context DesktopSession::DetailsSaverContext(const SiteSettings& settings)
{
    TestSaver::Context c;
    // A pointer, not a copy, so the saver sees later changes to the parameters. The callbacks
    // likewise ask the core only when called, which matters because this context is made while the
    // session is still being built.
    c.settings = &store.basicParamsData;
    c.isBle = [] { return false; };
    c.productWord = settings.ProductWord();
    c.currentUserName = [this] { return core.LoggedInUserName(); };
    c.manufacturerName = [this](const QString& uid) { return core.GetManuf(uid); };
    // A device whose type is not known is reported as 0.
    c.hardwareType = [this](const QString& uid) { return core.state.TypeOf(uid).value_or(0); };
    c.clock = [this] { return static_cast<std::int64_t>(std::floor(core.UnixNow())); };
    c.log = [](const QString& line) { qCInfo(lcSession).noquote() << line; };
    c.lisSerializer = [this] { return &reporting.lis; };
    c.samples = &samples;
    return c;
}

void DesktopSession::ShowDetails(const CompletedTests& test)
{
    // Activated when needed, and shown only then; an open screen just takes the new test.
    const bool activate = !details.GetView().shown;
    details.Init(test, activate);
}

void DesktopSession::SetReportRenderer(IReportRenderer* renderer)
{
    detailsHost.SetRenderer(renderer);
}

void DesktopSession::ShowOptions()
{
    // A second call while the options are open must not start the visit again or reset inputs that
    // are being edited.
    if (optionsShown)
        return;
    optionsHost.RaiseVisitingOptions();
    // Set before Init() because the selected-device screen learns through its optionsShown hook
    // whether the options are open.
    optionsShown = true;
    options.Init();
}

bool DesktopSession::CloseOptions()
{
    // Options that are not open count as closed, so callers need not check first.
    if (!optionsShown)
        return true;
    if (options.GetView().manualDistributionTab)
        options.HideManualDistribution();
    // The options can refuse to close when their data cannot be saved; they then stay open, and
    // the false result tells the caller not to move on.
    if (!options.ClickedCloseSaveData())
        return false;
    optionsShown = false;
    return true;
}

void DesktopSession::CloseWorkingScreens()
{
    // Here the options should close even if the first attempt is refused, so the edits are given
    // up and closing is tried once more.
    if (optionsShown && !CloseOptions()) {
        // A number that cannot be read is dropped: the inputs show the stored values again.
        options.Init();
        CloseOptions();
    }
    if (newtest.GetView().active)
        newtest.ClickedClose();
    if (details.GetView().active)
        details.Hide();
}

void DesktopSession::SelectionChanged()
{
    // The cluster view decides what is shown and this method only follows it. For one device the
    // mode is switched before the data is set; for several no single element is passed. Show() is
    // skipped when the screen is already up, so moving between devices does not open it again.
    const ClusterDesktop::View& view = clusters.GetView();
    switch (view.screen) {
    case ClusterDesktop::Screen::Single:
        if (!selected.GetView().shown)
            selected.Show();
        selected.ShowSingle();
        selected.SetData(view.shownElement);
        break;
    case ClusterDesktop::Screen::Multi:
        if (!selected.GetView().shown)
            selected.Show();
        selected.ShowMulti();
        break;
    case ClusterDesktop::Screen::Hidden:
        selected.Hide();
        break;
    }
}

DesktopSession::~DesktopSession()
{
    Stop();
}

void DesktopSession::Start(bool downloadCodes)
{
    // Start() and Init() of the core are alternatives, so just one of them runs. Either way the
    // core comes up before the screens that are built on it.
    if (downloadCodes)
        core.Start();
    else
        core.Init();
    charts.Init();
    selected.Init();
    menu.Init();
    // Comes last, with the tests already in the archive. The function passed along makes a
    // renderer from the export settings of the moment it is called; if there are none it returns
    // nothing and leaves the reason in error.
    deliveries.Start(
        store.progress.completedTests, [this](QString* error) -> std::optional<Outbox::Renderer> {
            if (!menu.Archive().exportContext) {
                *error = QStringLiteral("the archive has no export settings");
                return std::nullopt;
            }
            const std::optional<ExportContext> context = menu.Archive().exportContext(error);
            if (!context)
                return std::nullopt;
            return OutboxRenderer(*context);
        });
}

bool DesktopSession::LogIn(const QString& username)
{
    return core.LogIn(username);
}

void DesktopSession::Stop()
{
    // The destructor calls this too, so after an explicit Stop() the second call must do nothing.
    if (stopped)
        return;
    stopped = true;
    // Deliveries stop before the core closes, since their callbacks reach into the archive menu
    // and the details host. Waiting for the store comes last, after the core has had its chance to
    // save.
    deliveries.Stop();
    core.CloseApp();
    // The saves are in the journal already; the files the checkpoint is writing are let finish
    // so that they are in place for whatever reads them next.
    store.WaitForCheckpoint();
}

} // namespace Quenrix
