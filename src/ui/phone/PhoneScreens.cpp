/*
 * Builds the phone's presenters over one session, answers the questions they ask through small
 * host objects, and works out which page is on show. The page is not stored: CurrentPage derives
 * it from a few flags, the presenters' views and the screen state kept in the core. User actions,
 * link events and the end of a run come in through the public methods or the callbacks set in the
 * constructor, change that shared state and finish in Changed, which tells the window to look
 * again. Start has to run first; the radio link comes up later, from the introduction's permission
 * check.
 */
#include "ui/phone/PhoneScreens.h"

#include "app/cluster/ClusterDesktop.h"
#include "app/cluster/OptionsManualDistrib.h"
#include "app/core/CoreDesktop.h"
#include "app/services/Scheduler.h"
#include "app/session/PhoneSession.h"
#include "protocol/HostPlugin.h"
#include "records/SiteSettings.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <cmath>

namespace Quenrix::Ui {

namespace {

Q_LOGGING_CATEGORY(lcPhoneScreens, "quenrix.ui.phone")

} // namespace

// The phone's answers to what the screens ask. Each forwards to the session's core, link
// manager and cluster view, or back to the screens.
struct PhoneScreens::Hosts {
    // Answers the introduction. Its two active parts are ShowMainMenu, which ends the introduction
    // for the whole class, and CheckPermissions, which decides when the link may start.
    struct Intro final : IIntroHost {
        PhoneScreens& s;
        explicit Intro(PhoneScreens& screens) : s(screens) {}
        bool IsBluetooth() const override { return true; }
        // No login screen on the phone: the corporate profile guards the start instead.
        bool IsMobile() const override { return true; }
        QString AppVersion() const override { return s.opts.applicationVersion; }
        MainDataStorage& Store() override { return s.session.Store(); }
        Scheduler& Timers() override { return s.session.Core().Timers(); }
        void ShowLogin() override {}
        void HideWorkingScreens() override {}
        void ShowMainMenu(bool) override
        {
            // Set before the state changes: SetState calls Changed, and a listener that asks for
            // the page at that moment would still be told Intro.
            s.introDone = true;
            s.menu->ShowMain();
            // The link can connect while the introduction is still up, and LinkChanged moves no
            // state until introDone is set. Such an early connection is picked up here instead.
            s.SetState(s.session.Link().isConnected ? ScreenState::SelectedDevice
                                                    : ScreenState::Connection);
        }
        void StartCodeTableCheck() override { s.codeTableLine.Init(); }
        void RestartConnectionAnimation() override { s.session.Link().ResetAnim(); }
        // True means there is nothing to ask and the link has been started. False holds the
        // introduction back: the permission screen takes over, and its completion callback starts
        // the link and resumes the introduction.
        bool CheckPermissions() override
        {
            if (!s.permissions.IsNeedToShow()) {
                s.StartLink();
                return true;
            }
            s.permissions.completedPermissions = [this] {
                qCInfo(lcPhoneScreens) << "+++invoked OnCompletedPermissions";
                s.permissions.completedPermissions = nullptr;
                s.StartLink();
                // One second later the first screen's click is repeated on the introduction
                // itself, not through PhoneScreens::ClickedFirstScreen, so the consent toggle is
                // not consulted a second time. The task has a name so that the destructor can
                // cancel it.
                s.session.Core().Timers().RunOnce(kProceedTask, 1.0,
                                                  [this] { s.intro->ClickedFirstScreen(); });
            };
            // Tells the window that the permission screen now has something to show; no page or
            // state changes here.
            s.Changed();
            return false;
        }
    };

    // Answers the selected device screen. Device commands go on to the core, questions about the
    // connection go to the link manager, and requests to open another screen come back to
    // PhoneScreens.
    struct Selected final : ISelectedDeviceHost {
        PhoneScreens& s;
        explicit Selected(PhoneScreens& screens) : s(screens) {}
        CoreDesktop& Core() const { return s.session.Core(); }
        bool IsBluetooth() const override { return true; }
        bool SeveralDevices() const override { return Core().SeveralDevices(); }
        bool SingleDeviceConnected() const override { return s.session.Link().isConnected; }
        Scheduler& Timers() override { return Core().Timers(); }
        double UnixNow() const override { return Core().UnixNow(); }
        double ScreenAspect() const override { return 1080.0 / 1920.0; }
        QString AppVersion() const override { return s.opts.applicationVersion; }
        QString ConnectedDeviceName() const override
        {
            // Nothing may be selected in the link manager, for instance before the first
            // connection; the name is then an empty string.
            const TransacterBluetooth::FoundDevice* d = s.session.Link().Selected();
            return d ? d->name : QString();
        }
        QString Translate(const QString& key) const override { return s.Translate(key); }
        QString GetManuf(const QString& uid) const override { return Core().GetManuf(uid); }
        std::optional<int> FirmwareOf(const QString& uid) const override
        {
            return Core().state.FirmwareOf(uid);
        }
        std::optional<int> TypeOf(const QString& uid) const override
        {
            return Core().state.TypeOf(uid);
        }
        std::optional<QString> FirmwareGenerationOf(const QString& uid) const override
        {
            return Core().state.FirmwareGenerationOf(s.session.Store(), uid);
        }
        MainDataStorage& Store() override { return s.session.Store(); }
        QString LoggedInUserName() const override { return Core().LoggedInUserName(); }
        // The phone asks the device itself (GetWarningBT); the answer comes with the reason.
        std::int16_t WarningReason(const GadgetElement&) override { return -1; }
        void StopTestDirect(GadgetElement& el) override { Core().StopTestDirect(el); }
        void SetReady(GadgetElement* el) override { Core().SetReady(el); }
        void AutoResetErrorsBT() override { Core().AutoResetErrorsBT(); }
        void GetWarningBT(std::uint8_t addr) override { Core().GetWarningBT(addr); }
        void ConfirmBT(std::uint8_t addr, int com) override { Core().ConfirmBT(addr, com); }
        void ResetErrors(GadgetElement& el) override { Core().ResetErrorsBT(el.nAddress); }
        void StartPreparedTest() override { Core().ClickedExternalStartTest(); }
        void Confirm(const GadgetElement&, ConfirmType) override {}
        void CollectPoints(GadgetElement& el) override { el.CollectPoints(); }
        void ShowDetails(const TestPtr& test) override
        {
            // ShowDetailsOf takes a reference, so an empty pointer has to be stopped here.
            if (test)
                s.ShowDetailsOf(*test);
        }
        void OpenNewTest() override { s.OpenNewTest(); }
        bool DetailsShown() const override { return s.Details().GetView().shown; }
        bool OptionsShown() const override { return s.optionsShown; }
        bool MainMenuBasic() const override { return s.menu->isBasicMenu; }
        // The details screen's chart area opens and closes with the device screen's charts.
        void ToggleDetailsCharts() override
        {
            // With the details screen closed the toggle is dropped, not remembered for the next
            // opening.
            if (s.Details().GetView().shown)
                s.Details().ChartsButtonClicked();
        }
        void SetMenuBattery(int percent) override
        {
            // Clamped before the narrowing cast: 300 would wrap to 44 and -1 to 255 in eight bits,
            // whereas here they become 100 and 0.
            s.menu->SetBattery(static_cast<std::uint8_t>(std::clamp(percent, 0, 100)));
        }
        // Device can return an online device that is not selected in the cluster, so this answer
        // may be non-null while the cluster itself reports no single selection.
        GadgetElement* SingleSelected() override { return s.Device(); }
        void SetMultiChart(bool isMulti) override { s.selected->isMulti = isMulti; }
        void SwipeDetectionOff() override {}
        void ScrollRight() override {}
        void ScrollLeft() override {}
        void DeselectAll() override { s.session.Clusters().DeselectAll(); }
    };

    // Answers the new-test wizard. The support line is read from the settings once, when the hosts
    // are built, and kept as a copy.
    struct Newtest final : INewtestHost {
        PhoneScreens& s;
        QString support;
        Newtest(PhoneScreens& screens, QString line) : s(screens), support(std::move(line)) {}
        bool IsBluetooth() const override { return true; }
        Scheduler& Timers() override { return s.session.Core().Timers(); }
        MainDataStorage& Store() override { return s.session.Store(); }
        QString Translate(const QString& key) const override { return s.Translate(key); }
        QString SupportLine() const override { return support; }
        GadgetElement* SingleSelectedElement() override { return s.Device(); }
        void ResetErrors(GadgetElement* el) override
        {
            // The wizard may call this without a device; the address can only be read from a real
            // element.
            if (el)
                s.session.Core().ResetErrorsBT(el->nAddress);
        }
        void HideAllButMenuAndWorkingScreens() override {}
        void SetScreenState(ScreenState state) override { s.SetState(state); }
        void SelectedDeviceNeedUpdate() override { s.selected->NeedUpdate(); }
        void SwipeDetectionOff() override {}
        // The code slide's scanner and the clips are the wizard view's own.
        void InitScanner() override {}
        void StartScan() override {}
        void StartTutorialClip(const QString&) override {}
        void StopTutorialClip(const QString&) override {}
    };

    // Answers the archive and main menu. It is also the place where the archive page is switched
    // on, through DisplayArchive.
    struct Menu final : IMainMenuHost {
        PhoneScreens& s;
        explicit Menu(PhoneScreens& screens) : s(screens) {}
        bool IsBluetooth() const override { return true; }
        MainDataStorage& Store() override { return s.session.Store(); }
        void SetScreenState(ScreenState state) override { s.SetState(state); }
        void DeselectAll() override {}
        void HideDebugCurves() override { s.selected->HideDebugGraphs(); }
        void ShowDetails(const TestPtr& test, bool isExternal) override
        {
            if (!test)
                return;
            // The flag goes in before ShowDetailsOf, whose Init and page change would otherwise
            // run with the previous test's value.
            s.Details().isExternal = isExternal;
            s.ShowDetailsOf(*test);
        }
        bool IsMobile() const override { return false; }
        // This is the core's connection flag, not the link manager's own isConnected that the page
        // choice and Device use. DisconnectAndScan has to clear the core's flag by hand for that
        // reason.
        bool IsConnected() const override { return s.session.Core().state.isConnected; }
        int ConnectedDevices() const override { return s.session.Core().state.cntDevices; }
        double ScreenAspect() const override { return 1920.0 / 1080.0; }
        bool DetailsRaw() const override { return ChartRawFlag::isRaw; }
        void SetRawToggle(bool raw) override { s.selected->ClickedRawData(raw); }
        void ShowNewTest() override { s.OpenNewTest(); }
        // Half of what the archive page needs: CurrentPage also wants the Archive state. Moving to
        // another state clears the flag again, moving to Archive keeps it.
        void DisplayArchive() override { s.archiveShown = true; }
        void DisconnectAndScan() override
        {
            TransacterBluetooth& link = s.session.Link();
            // Cleared first, so that whatever the disconnect sets off already finds the core
            // disconnected. The scan comes last because it looks for a device after the old one
            // has been let go.
            s.session.Core().state.isConnected = false;
            link.ClickedDisconnect();
            link.OnScanClick();
        }
        Scheduler& Timers() override { return s.session.Core().Timers(); }
        Samples& SharedSamples() override { return s.session.Core().SharedSamples(); }
        int CurAlgor() const override { return s.session.Store().basicParamsData.curSmoothAlg; }
        void HideAllButMenuAndWorkingScreens() override {}
        // A phone reviews what it measured; no file import.
        void OpenResultChooser(const QString&) override {}
    };

    struct Options final : IOptionsHost {
        PhoneScreens& s;
        // A working copy taken from the store when the hosts are built. SetCurAlgor changes this
        // copy alone, while the menu's host reads the store on each call.
        int curAlgor = 0;
        explicit Options(PhoneScreens& screens)
            : s(screens), curAlgor(screens.session.Store().basicParamsData.curSmoothAlg)
        {
        }
        MainDataStorage& Store() override { return s.session.Store(); }
        // Accounts are a desktop matter; the phone has the corporate profile.
        bool AdminRights() const override { return false; }
        Scheduler& Timers() override { return s.session.Core().Timers(); }
        void DeselectAll() override {}
        void HideSelectedCharts() override { s.selected->HideGraphs(); }
        void ClearCurrentGadgets() override { s.session.Clusters().ClearCurrentGadgets(); }
        void ClusterInit() override { s.session.Clusters().Init(); }
        void ReinitMultiCharts() override { s.charts.Init(); }
        void SetRendererAntialiasing(int) override {}
        int CurAlgor() const override { return curAlgor; }
        void SetCurAlgor(int algorithm) override { curAlgor = algorithm; }
        QString Language() const override
        {
            return s.opts.language ? s.opts.language() : QString();
        }
        bool SetLanguage(const QString& code) override
        {
            // Without a setter the language counts as refused, the same answer a setter gives when
            // it turns a code down.
            return s.opts.setLanguage && s.opts.setLanguage(code);
        }
        void ClearManualDistribution() override {}
        void InitManualDistribution() override {}
        void ReleaseManualDistribution() override {}
        // The counterpart of the OnVisitingOptions calls in OpenOptions: the elements told of the
        // visit are told here that it has ended.
        void RaiseLeavingOptions() override
        {
            for (GadgetElement* el : s.session.Clusters().Elements())
                el->OnLeavingOptions();
        }
        void RaiseVisitingManualDistribution() override {}
        void DebugChanged(bool isDebug) override { s.session.debug = isDebug; }
        CorporateSetupScreen* Corporate() override { return &s.session.Corporate(); }
        IShareSheet* ShareSheet() override { return s.session.DetailsHost().ShareSheet(); }
    };

    // Runs inside the PhoneScreens initialiser list, when the presenters do not exist yet. The
    // hosts may therefore only keep the reference, or use members declared before hosts, as the
    // options host does when it reads the store through session.
    Hosts(PhoneScreens& s, const SiteSettings& settings)
        : intro(s), selected(s),
          newtest(s, settings.Value(QStringLiteral("build/supportContact")).value_or(QString())),
          menu(s), options(s)
    {
    }

    Intro intro;
    Selected selected;
    Newtest newtest;
    Menu menu;
    Options options;
};

// The header's member order matters. The hosts are declared before the presenters that hold
// references to them, so they are built first and destroyed last; moving them below the presenters
// would leave those references dangling during destruction.
PhoneScreens::PhoneScreens(PhoneSession& phone, IHostPlugin& hostPlugin,
                           const SiteSettings& settings, Options options_)
    : session(phone), plugin(hostPlugin), opts(std::move(options_)),
      hosts(std::make_unique<Hosts>(*this, settings)),
      charts([this](const QString& key) { return Translate(key); }),
      permissions(phone.Core().Timers(), hostPlugin),
      codeTableLine(phone.Core().Timers(), phone.Store()), wizard(phone.Core())
{
    CoreDesktop& core = session.Core();
    // From here on each presenter is tied to its host by reference. The host methods that reach
    // through s.menu, s.selected or s.intro are usable only once that presenter has been assigned.
    intro = std::make_unique<IntroController>(hosts->intro);
    SelectedDeviceDesktop::Layout layout;
    layout.hasMultiMobileContainer = false;
    selected = std::make_unique<SelectedDeviceDesktop>(hosts->selected, layout);
    menu = std::make_unique<MainMenuDesktop>(hosts->menu);
    newtest = std::make_unique<NewtestDesktop>(hosts->newtest, wizard);
    distribution = std::make_unique<OptionsManualDistrib>(
        core, DistributionLinks{[this] { session.Clusters().ClearCurrentGadgets(); }, [] {}});
    OptionsDesktop::Settings optionSettings;
    optionSettings.productWord = settings.ProductWord();
    optionSettings.manualPanelCodeMd5 =
        settings.Value(QStringLiteral("build/manualModeCodeMd5")).value_or(QString());
    optionSettings.debugCodeMd5 =
        settings.Value(QStringLiteral("build/debugCodeMd5")).value_or(QString());
    options = std::make_unique<OptionsDesktop>(hosts->options, optionSettings);

    // One details screen: the session's, which also writes the report and mails the result.
    if (opts.renderer)
        session.SetReportRenderer(opts.renderer);
    // An option left out does not overwrite what the session already has; the same goes for the
    // renderer above and the translator below.
    if (!opts.tempFolder.isEmpty())
        session.SetTempFolder(opts.tempFolder);
    PhoneDetailsHost& detailsHost = session.DetailsHost();
    if (opts.translate)
        detailsHost.SetTranslate(opts.translate);
    detailsHost.detailsLeft = [this] { LeaveDetails(); };
    // Stepping is started by the details screen but done by the menu, which knows the order of the
    // archive. True moves to the next test, false to the previous one.
    detailsHost.stepArchive = [this](bool next) {
        if (next)
            menu->CallNext();
        else
            menu->CallPrev();
    };

    // The cast carries the bare number from one enum to the other, so both have to list the
    // directions in the same order. The wizard's handler below relies on the same rule.
    tracker.onSelectedDeviceSwipe = [this](CurrentStateManager::Swipe d) {
        selected->OnSwipe(static_cast<SelectedDeviceDesktop::Swipe>(d));
    };
    tracker.onNewTestSwipe = [this](CurrentStateManager::Swipe d) {
        newtest->Swiped(static_cast<NewtestDesktop::Swipe>(d));
    };
    // A swipe to the right steps to the next archived test, to the left to the previous one.
    tracker.onDetailsSwipe = [this](CurrentStateManager::Swipe d) {
        // Up and down are ignored on this screen. The comparison turns the direction into the
        // flag: Right passes true, Left passes false.
        if (d == CurrentStateManager::Swipe::Right || d == CurrentStateManager::Swipe::Left)
            Details().Swiped(d == CurrentStateManager::Swipe::Right);
    };
    permissions.viewChanged = [this] { Changed(); };
    codeTableLine.labelChanged = [this](const QString&) { Changed(); };
    // The end of a run: the archive counts it; the session has opened the details screen on
    // the saved copy (when it has points to show), which the page follows. Whoever listened
    // before still hears of it first.
    archivedBefore = core.onTestArchived;
    core.onTestArchived = [this](const CompletedTests& copy) {
        // Calling an empty std::function throws, and there may have been no earlier listener. It
        // runs before the check on the details screen below, which depends on what that listener
        // has opened.
        if (archivedBefore)
            archivedBefore(copy);
        menu->TestArchived();
        if (Details().GetView().shown) {
            // CurrentPage looks at the options before the details, so an open options screen would
            // go on hiding the finished result.
            optionsShown = false;
            SetState(ScreenState::Details);
        } else {
            Changed();
        }
    };
}

// The session and its core live on after this object, so what they hold that captures this is
// taken back here: two timer tasks, the archive handler and the details host's callbacks.
PhoneScreens::~PhoneScreens()
{
    Scheduler& timers = session.Core().Timers();
    timers.Cancel(kLoadingTask);
    timers.Cancel(kProceedTask);
    // Puts back the handler found at construction and drops whatever is installed now, so a
    // handler wrapped around this one later has to be removed before this runs.
    session.Core().onTestArchived = archivedBefore;
    permissions.completedPermissions = nullptr;
    PhoneDetailsHost& detailsHost = session.DetailsHost();
    detailsHost.detailsLeft = nullptr;
    detailsHost.stepArchive = nullptr;
    detailsHost.SetTranslate(nullptr);
}

// Readies the session, then the presenters, and leaves the loading page up for kLoadingSeconds.
// The introduction is managed only when that timer fires, so the core's scheduler must be running
// for the phone to get past loading.
void PhoneScreens::Start()
{
    CoreDesktop& core = session.Core();
    session.Prepare();
    tracker.Init();
    intro->FirstSetup();
    charts.Init();
    selected->Init();
    menu->Init();
    loading = true;
    core.Timers().RunOnce(kLoadingTask, kLoadingSeconds, [this] {
        // Cleared before the introduction is managed, because that can lead straight to
        // ShowMainMenu and a page change, which would otherwise still read as Loading.
        loading = false;
        intro->ManageIntro();
        intro->HandleAutoUpdater();
        Changed();
    });
    Changed();
}

// Reached from both outcomes of the permission check, so it has to bear repeated calls: the link
// is started once in this object's life. A call made while the corporate login is pending leaves
// linkStarted false, and a later call can still succeed.
void PhoneScreens::StartLink()
{
    // In corporate mode the device waits for the corporate login.
    if (linkStarted || session.CorporateLoginPending())
        return;
    linkStarted = true;
    session.StartLink();
}

// The first match wins: loading, introduction, options, wizard, details, and only then the screen
// state. With the options open over an active wizard the answer is Options, and closing them
// brings the wizard back without any stored previous page.
PhoneScreens::Page PhoneScreens::CurrentPage() const
{
    if (loading)
        return Page::Loading;
    if (!introDone)
        return Page::Intro;
    if (optionsShown)
        return Page::Options;
    if (newtest->GetView().active)
        return Page::NewTest;
    if (Details().GetView().shown)
        return Page::Details;
    switch (State()) {
    case ScreenState::SelectedDevice:
    case ScreenState::WhatNext:
        // Losing the link shows the connection page although the state stays SelectedDevice; when
        // the link returns, the device page is back without a state change.
        return session.Link().isConnected ? Page::SelectedDevice : Page::Connection;
    case ScreenState::NewTest:
        return Page::NewTest;
    case ScreenState::Archive:
        // The Archive state alone is not enough: until the menu has asked for the archive to be
        // displayed, the connection page stands in for it.
        return archiveShown ? Page::Archive : Page::Connection;
    case ScreenState::Details:
        return Page::Details;
    case ScreenState::Options:
        return Page::Options;
    // These leave the switch for the common return below. With no default label, a compiler can
    // warn when a new state is not handled.
    case ScreenState::Connection:
    case ScreenState::Other:
        break;
    }
    return Page::Connection;
}

// The link manager sets the core's state itself; the core is what every setter reaches.
ScreenState PhoneScreens::State() const
{
    return session.Core().screenState;
}

// Keeps the two holders of the state in step: the tracker, which routes swipes, and the core,
// which State reads. Working screens should change state through here, since it also drops the
// archive flag and notifies the window.
void PhoneScreens::SetState(ScreenState state)
{
    tracker.SetCurrentState(state);
    session.Core().SetScreenState(state);
    if (state != ScreenState::Archive)
        archiveShown = false;
    Changed();
}

// The device the screens work on: none without a link, else the cluster's single selection, else
// the first usable gadget. The pointer belongs to the cluster side, so ask again rather than keep
// it across a reset of the gadgets.
GadgetElement* PhoneScreens::Device() const
{
    if (!session.Link().isConnected)
        return nullptr;
    ClusterDesktop& clusters = session.Clusters();
    if (GadgetElement* el = clusters.SingleSelected())
        return el;
    // Entries that are null, offline or without a uid are passed over. With several candidates the
    // container's order decides.
    for (const auto& [uid, el] : clusters.CurrentGadgets())
        if (el && el->isOnline && !uid.isEmpty())
            return el;
    return nullptr;
}

void PhoneScreens::RefreshDevice()
{
    GadgetElement* el = Device();
    if (!el) {
        shown = nullptr;
        return;
    }
    // Show is needed only when the view is not active yet; the two calls after it run on each
    // refresh.
    if (!selected->GetView().active)
        selected->Show();
    selected->ShowSingle();
    selected->SetData(el);
    shown = el;
}

void PhoneScreens::OpenArchive()
{
    if (!introDone)
        return;
    optionsShown = false;
    menu->ShowArchive();
    Changed();
}

void PhoneScreens::OpenOptions()
{
    if (!introDone || optionsShown)
        return;
    // The elements hear of the visit before the options are initialised. The early return above
    // keeps a second call from announcing the same visit twice.
    for (GadgetElement* el : session.Clusters().Elements())
        el->OnVisitingOptions();
    optionsShown = true;
    options->Init();
    Changed();
}

// True means the options are closed, including when they were not open at all. On false the page
// stays Options, because optionsShown is cleared only after the save has gone through.
bool PhoneScreens::CloseOptions()
{
    if (!optionsShown)
        return true;
    // Leaving from the corporate set-up screen leaves it as its Done does: the profile saved.
    if (options->GetView().corporateSetupScreen)
        options->HideCorporateScreen();
    // A refusal here leaves the options open with the corporate set-up screen already hidden.
    if (!options->ClickedCloseSaveData())
        return false;
    optionsShown = false;
    Changed();
    return true;
}

void PhoneScreens::OpenNewTest()
{
    GadgetElement* el = Device();
    if (!el)
        return;
    // The wizard starts the one connected device: make it the selection it works on.
    ClusterDesktop& clusters = session.Clusters();
    // Device may have fallen back to an online gadget that nobody selected. The wizard's host
    // would find it, but a run started through the core works on the selection, so it is selected
    // first.
    if (clusters.SingleSelected() != el)
        clusters.SelectorTool().SelectElementByUID(el->uid);
    newtest->Init(false);
    Changed();
}

// Goes back one level from the page now on show. The screens close themselves; their own callbacks
// and host calls then move the state.
void PhoneScreens::Back()
{
    switch (CurrentPage()) {
    case Page::Options:
        // The corporate set-up screen lies inside the options, so the first Back only returns to
        // them and a second one closes them.
        if (options->GetView().corporateSetupScreen) {
            options->HideCorporateScreen();
            Changed();
        } else {
            CloseOptions();
        }
        return;
    case Page::NewTest:
        newtest->ClickedClose();
        return;
    case Page::Details:
        Details().CallHidePanel();
        return;
    case Page::Archive:
        menu->ClickedBackFromArchive();
        return;
    // Nothing lies behind these pages. Back on the device page does not disconnect the device.
    case Page::Loading:
    case Page::Intro:
    case Page::Connection:
    case Page::SelectedDevice:
        return;
    }
}

void PhoneScreens::WizardChanged()
{
    // The state is moved only if it still says NewTest. CurrentPage would otherwise go on
    // answering NewTest for a closed wizard, while a state that has moved on, such as Details
    // after a run, must not be overwritten.
    if (!newtest->GetView().active && State() == ScreenState::NewTest)
        SetState(ScreenState::SelectedDevice);
    Changed();
}

void PhoneScreens::LinkChanged()
{
    menu->DisplayConnectionStatus();
    // Only an operator waiting on the connection screen is taken to the device. A reconnect while
    // the archive or the details are open leaves them where they are.
    if (introDone && session.Link().isConnected && State() == ScreenState::Connection)
        SetState(ScreenState::SelectedDevice);
    Changed();
}

void PhoneScreens::Swiped(Swipe direction)
{
    if (CurrentPage() == Page::Intro || CurrentPage() == Page::Loading)
        return;
    // The link manager changes the core's state without passing through SetState, so the tracker
    // may be behind; without this the swipe could be routed for the previous screen.
    tracker.SetCurrentState(State());
    // Another cast by number: Left is 0, Right 1, Up 2 and Down 3 here, and the tracker's enum has
    // to agree.
    tracker.Swiped(static_cast<CurrentStateManager::Swipe>(direction));
    Changed();
}

void PhoneScreens::ClickedFirstScreen()
{
    if (!consent)
        return;
    intro->ClickedFirstScreen();
    Changed();
}

// Switching consent off again only blocks further clicks on the first screen; an introduction that
// has already moved on is not taken back.
void PhoneScreens::SetConsent(bool on)
{
    consent = on;
    Changed();
}

void PhoneScreens::ClickPolicy()
{
    qCInfo(lcPhoneScreens) << "Clicked policy";
    // The panel is no page of its own: CurrentPage ignores this flag, so the window has to ask
    // PolicyShown separately.
    policyShown = true;
    Changed();
}

void PhoneScreens::ClickedHidePanel()
{
    policyShown = false;
    Changed();
}

DetailsDesktop& PhoneScreens::Details()
{
    return session.Details();
}

const DetailsDesktop& PhoneScreens::Details() const
{
    return session.Details();
}

// The option is looked up on each call, so a translator that changes language takes effect at
// once.
QString PhoneScreens::Translate(const QString& key) const
{
    return opts.translate ? opts.translate(key) : session.Core().Translate(key);
}

bool PhoneScreens::LocationOff() const
{
    return !plugin.IsLocationEnabled();
}

QString PhoneScreens::CodeTableLine(const std::function<QString(const QString&)>& translate) const
{
    return codeTableLine.Text(translate);
}

// The common way into the details, from the device screen and from the archive alike. The options
// flag is dropped first because it would outrank the details in CurrentPage.
void PhoneScreens::ShowDetailsOf(const CompletedTests& test)
{
    optionsShown = false;
    DetailsDesktop& details = Details();
    // The second argument is true only for a fresh opening. Stepping from one archived test to the
    // next finds the screen shown and passes false. It is worked out before Init runs, so Init
    // cannot influence it.
    details.Init(test, !details.GetView().shown);
    SetState(ScreenState::Details);
}

void PhoneScreens::LeaveDetails()
{
    // The device screen is told first, while the state is still that of the details; the menu then
    // moves on to the archive.
    selected->BackFromDetails();
    // Left from the archive, or after a run: the archive is where the result now lives.
    menu->ShowArchive();
    Changed();
}

// One action can notify more than once: WizardChanged calls this through SetState and again
// itself, so two calls for one closed wizard. Listeners should reread the state and not count
// calls.
void PhoneScreens::Changed()
{
    if (changed)
        changed();
}

} // namespace Quenrix::Ui
