/*
 * Builds the desktop application's objects and wires them together: the device transport and its
 * collectors, the core, the column grid, the charts, the selected-device panel, the menu and the
 * wizard. The core works through the addresses and callbacks it is given, and a change of
 * selection in the grid comes back through it to SelectionChanged, which drives the panel. Start
 * initialises the parts once they exist; Stop closes the core a single time, whether called
 * directly or by the destructor.
 */
#include "app/DesktopSession.h"

#include "app/Scheduler.h"
#include "records/store/MainDataStorage.h"

#include <cmath>

namespace Quenrix {

namespace {

// A master serves up to sixteen devices; the view gives each a cell of its column.
constexpr int kRowsPerColumn = 16;

} // namespace

// Members are built in the order the class declares them, whatever the order written here. The
// core and the grid, panel and menu refer to each other, so the core gets addresses and lambdas
// for parts that may not exist yet and must not use them while it is being constructed. sender,
// points, nvm and warnings take *access, which therefore has to be created before them.
DesktopSession::DesktopSession(Scheduler& scheduler, MainDataStorage& dataStore,
                               QuenrixMultiThread::TransacterFactory transport,
                               const SiteSettings& settings, QString applicationVersion,
                               Translator translate)
    : store(dataStore), access(std::make_unique<QuenrixMultiThread>(std::move(transport))),
      sender(*access), points(*access), nvm(*access), warnings(*access, sender),
      lis({settings.ProductWord(), [this](const QString& uid) { return core.GetManuf(uid); },
           [&scheduler] { return static_cast<std::int64_t>(std::floor(scheduler.UnixNow())); }}),
      errorLog(dataStore.DataFolder(), [&scheduler] { return scheduler.UnixNow(); }),
      errorMail(mail, errorLog,
                {[this](const QString& uid) { return core.GetManuf(uid); },
                 [this](const QString& uid) { return core.state.FirmwareOf(uid); },
                 {},
                 applicationVersion}),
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
            .distribClicked = [this](GadgetElement& el) { distribution.ClickedGadget(el); },
            .distribPositionChanged =
                [this](GadgetElement& el) { distribution.PositionChangedInCluster(el); },
            .errorMail = &errorMail,
            .productWord = settings.ProductWord(),
            .lisSerializer = &lis,
            .translate = translate,
            .selectionChanged = [this] { SelectionChanged(); }}),
      clusters(core, ClusterDesktop::kMaxColumns, kRowsPerColumn),
      distribution(core,
                   {[this] { clusters.ClearCurrentGadgets(); }, [this] { core.UpdateDevice(); }}),
      charts(translate), selectedHost(core, clusters, *access, warnings, applicationVersion),
      selected(selectedHost, SelectedDeviceDesktop::Layout{}), menuHost(core, selected),
      menu(menuHost), wizard(core),
      newtestHost(core, clusters, selected,
                  settings.Value(QStringLiteral("build/supportContact")).value_or(QString())),
      newtest(newtestHost, wizard)
{
    // Joined in the body, where all the members exist. The lambdas capture this, so the hooks must
    // not be called after the session is gone.
    selectedHost.hooks.mainMenuBasic = [this] { return menu.isBasicMenu; };
    sender.SetWarningReasonCollector(&warnings);
    clusters.SetChartView(&charts);
    charts.selectDevice = [this](const QString& uid) {
        clusters.SelectorTool().SelectElementByUID(uid);
    };
    charts.redrawAll = [this] { clusters.ShowAllCharts(); };
    charts.refreshSelected = [this] { selected.UpdateWorkingData(); };
    selectedHost.hooks.setMultiChart = [this](bool isMulti) { selected.isMulti = isMulti; };
}

void DesktopSession::SelectionChanged()
{
    // ClusterDesktop writes its view before it reports, so this is already the new selection. The
    // single case also arrives on repeated collection rounds, hence the test before Show, while
    // SetData refreshes the panel each time.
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
    // Runs while the members are still alive; after an earlier Stop it does nothing.
    Stop();
}

void DesktopSession::Start()
{
    core.Init();
    charts.Init();
    selected.Init();
    menu.Init();
}

bool DesktopSession::LogIn(const QString& username)
{
    return core.LogIn(username);
}

void DesktopSession::Stop()
{
    if (stopped)
        return;
    // Set before CloseApp, so a Stop reached again during closing returns at once.
    stopped = true;
    core.CloseApp();
}

} // namespace Quenrix
