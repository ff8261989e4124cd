/*
 * Wires the phone's parts into one session and steers its start, the end of a run and the stop.
 * Prepare and StartLink can be called apart: a pending corporate login holds the link back, and
 * linkRequested remembers the request until CorporateLoginDone picks it up. When a run ends, the
 * core calls back into Archived, which hands the copy to delivery and then to the details screen.
 * Several parts hold lambdas or pointers into the session, so it must outlive their use of them.
 */
#include "app/session/PhoneSession.h"

#include "app/services/Scheduler.h"
#include "protocol/HostPlugin.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>
#include <QStandardPaths>

#include <cmath>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcPhoneSession, "quenrix.session.phone")

// The phone shows one column; several rows only in debug mode, with several devices kept.
constexpr int kPhoneColumns = 1;
constexpr int kPhoneRows = 8;

// The checks run left to right, so a test without a sample or without Points gives false before
// either is dereferenced; an empty Points counts as none too.
bool HasPoints(const CompletedTests& test)
{
    return test.sample && test.sample->Points && !test.sample->Points->empty();
}

} // namespace

// Members are built in the order the header declares them. The core receives the addresses of
// clusters and link before either is constructed, and reporting's lambdas reach for the core
// before it exists, so those constructors may keep what they are given but must not use it yet.
PhoneSession::PhoneSession(Scheduler& scheduler, MainDataStorage& dataStore, IBleCentral& central,
                           IHostPlugin& plugin, const SiteSettings& settings,
                           QString applicationVersion, Translator translate)
    : store(dataStore),
      reporting(scheduler, dataStore, settings, applicationVersion,
                {[this](const QString& uid) { return core.GetManuf(uid); },
                 [this](const QString& uid) { return core.state.FirmwareOf(uid); },
                 [this](const QString& key) { return core.Translate(key); }}),
      engine(scheduler, central),
      core({.scheduler = scheduler,
            .store = dataStore,
            .samples = samples,
            .clusters = &clusters,
            .clusterView = &clusters,
            .clusterInit = [this] { clusters.Init(); },
            .errorMail = &reporting.errorMail,
            .productWord = settings.ProductWord(),
            .lisSerializer = &reporting.lis,
            .translate = std::move(translate),
            .transBlue = &link,
            .qxad = &engine,
            .queueManager = &queue,
            .hostPlugin = &plugin,
            .isDebug = [this] { return debug; },
            .phoneShowElement =
                [this](GadgetElement& el, bool isError) {
                    // Looked up at the time of the call, so the window may connect showElement
                    // after construction; until then nothing happens.
                    if (showElement)
                        showElement(el, isError);
                },
            .phoneArchived = [this](const CompletedTests& copy) { Archived(copy); }}),
      link(scheduler, central, plugin, core), clusters(core, kPhoneColumns, kPhoneRows),
      locator(scheduler, plugin,
              settings.Value(QStringLiteral("build/mapServiceBase")).value_or(QString())),
      detailsHost(core, {samples, reporting.mail, link, locator,
                         QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                             + QStringLiteral("/reports"),
                         applicationVersion, SaverContext(settings),
                         settings.CertificateExplanationPage()}),
      details(detailsHost, DetailsDesktop::Layout{.hasChartsButton = true,
                                                  .hasDeviceLabel = true,
                                                  .hasDiagnosticLabel = true}),
      corporate(scheduler, dataStore, [this] { CorporateLoginDone(); }),
      deliveryContext(ExportContextFromSite(settings, &deliveryContextProblem)),
      appVersion(applicationVersion), deliveries(scheduler, settings, dataStore.DataFolder())
{
    // Reads the current user at each call, so a change of user counts at once; with nobody logged
    // in the answer is false.
    deliveries.isAdministrator = [this] {
        const UserPtr& user = store.progress.currentUser;
        return user && user->isAdmin;
    };
}

std::optional<Outbox::Renderer> PhoneSession::DeliveryRenderer(QString* error)
{
    if (!deliveryContext) {
        *error = deliveryContextProblem;
        return std::nullopt;
    }
    // Filled in on a copy, so the stored context stays as it was; the rule is read now and stays
    // fixed in the renderer made here.
    ExportContext context = *deliveryContext;
    context.softwareName = QStringLiteral("quenrix");
    context.softwareVersion = appVersion;
    context.threeCovidRule = detailsHost.ThreeCovidRule();
    context.manufacturerName = [this](const QString& uid) { return core.GetManuf(uid); };
    // Rounds down to a whole number: 12.9 becomes 12.
    context.clock = [this] { return static_cast<std::int64_t>(std::floor(core.UnixNow())); };
    return OutboxRenderer(std::move(context));
}

PhoneSession::~PhoneSession()
{
    Stop();
}

// Called from the constructor's initializer list. The settings go in as a pointer into the store,
// so later changes are seen, and the lambdas capture the session, so the context must not be used
// after it is gone.
TestSaver::Context PhoneSession::SaverContext(const SiteSettings& settings)
{
    TestSaver::Context c;
    c.settings = &store.basicParamsData;
    c.isBle = [] { return true; };
    c.productWord = settings.ProductWord();
    c.currentUserName = [this] { return core.LoggedInUserName(); };
    c.manufacturerName = [this](const QString& uid) { return core.GetManuf(uid); };
    c.hardwareType = [this](const QString& uid) { return core.state.TypeOf(uid).value_or(0); };
    c.clock = [this] { return static_cast<std::int64_t>(std::floor(core.UnixNow())); };
    c.log = [](const QString& line) { qCInfo(lcPhoneSession).noquote() << line; };
    c.lisSerializer = [this] { return &reporting.lis; };
    c.samples = &samples;
    return c;
}

void PhoneSession::Start()
{
    Prepare();
    StartLink();
}

void PhoneSession::Prepare()
{
    core.Init();
    deliveries.Start(store.progress.completedTests,
                     [this](QString* error) { return DeliveryRenderer(error); });
    locator.StartGettingCoords();
    if (CorporateSetupScreen::GuardsStart(store)) {
        // Set before the panel opens, because CorporateLoginDone ignores a call that finds the
        // flag false.
        corporateLoginPending = true;
        qCInfo(lcPhoneSession).noquote() << "Corporate mode: waiting for the corporate login";
        corporate.ShowLoginPanel();
    }
}

void PhoneSession::StartLink()
{
    // Asked for while the corporate login is pending: it comes up once the login is done.
    linkRequested = true;
    if (corporateLoginPending)
        return;
    link.Initialize();
    core.StartUpdateBT();
    link.ResetAnim();
}

void PhoneSession::CorporateLoginDone()
{
    if (!corporateLoginPending)
        return;
    // Cleared before StartLink is called below, which would otherwise return at its own check and
    // leave the link down.
    corporateLoginPending = false;
    core.SetCanConnect(false);
    // A window that has not got the permissions yet brings the link up itself later.
    if (linkRequested)
        StartLink();
}

bool PhoneSession::LogIn(const QString& username)
{
    return core.LogIn(username);
}

void PhoneSession::ShowDetails(const CompletedTests& test)
{
    core.SetScreenState(ScreenState::Details);
    // Activated when needed, and shown only then; an open screen just takes the new test.
    details.Init(test, !details.GetView().active);
}

void PhoneSession::Archived(const CompletedTests& copy)
{
    // Comes ahead of the points check, so a run without points is handed to delivery as well.
    deliveries.Archived(copy);
    // A run that left no points has nothing to show or report; it is archived only.
    if (!HasPoints(copy))
        return;
    core.SetScreenState(ScreenState::Details);
    details.Init(copy, true);
    // Follows Init, so that the report is made from this copy.
    details.ClickedPDF();
}

void PhoneSession::SetReportRenderer(IReportRenderer* renderer)
{
    detailsHost.SetRenderer(renderer);
}

void PhoneSession::SetShareSheet(IShareSheet* sheet)
{
    detailsHost.SetShareSheet(sheet);
}

void PhoneSession::SetTempFolder(const QString& folder)
{
    detailsHost.SetTempFolder(folder);
}

void PhoneSession::Stop()
{
    if (stopped)
        return;
    // Set first, so the destructor's call after an explicit Stop does nothing more.
    stopped = true;
    deliveries.Stop();
    if (link.isConnected || link.isConnecting)
        link.ClickedDisconnect();
}

} // namespace Quenrix
