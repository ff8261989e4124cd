/*
 * Keeps the main menu's state in one View struct that the handlers change and then announce
 * through Changed, so whoever draws it needs only viewChanged and GetView. Init sets up the whole
 * view and ends on the basic tab. Opening the archive goes through ArchiveManager, which calls
 * back into this class to switch the tab, and going back runs Init again. Result files are read
 * through the shared Samples workspace into a standalone CompletedTests record for the details
 * screen. The state tracker at the end passes each swipe to the handler of the screen currently
 * set.
 */
#include "app/screens/archive/MainMenuDesktop.h"

#include "app/services/Localization.h"
#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <cmath>
#include <exception>
#include <limits>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcMenu, "quenrix.screens.archive.menu")

} // namespace

// aStorage is declared before archive in the class, so it is constructed first and destroyed last;
// the archive holds a reference to it. Swapping the two members would break that.
MainMenuDesktop::MainMenuDesktop(IMainMenuHost& host_)
    : host(host_), archive(host_, *this, aStorage)
{
}

void MainMenuDesktop::Init()
{
    // Init also runs on each return from the archive, so an instance already registered is kept.
    if (!ArchiveStorage::Self())
        aStorage.Register();
    view.active = true;
    if (host.IsBluetooth())
        view.archiveMark = false;
    RecalculateArchiveMarkButton();
    DisplayConnectionStatus();
    ShowMain();
    if (host.IsBluetooth()) {
        view.headerHintBottom = kSearching;
        // Set after DisplayConnectionStatus, which writes the same header hint on a phone without
        // a connection. The phone leaves here and keeps its window scale and position untouched.
        view.connecting = kConnectBt;
        Changed();
        return;
    }
    if (host.IsMobile()) {
        view.headerHintBottom = kSearching;
        view.btnScan = false;
    }
    // 16:9 and wider at full size; the tolerance keeps an exact 16:9 (1.77777...) there,
    // which a rounded 1.7777778 would push down a step.
    constexpr double kTolerance = 1e-6;
    // For example, 1920x1080 gives 1.7778 and full size, 1920x1200 gives 1.6 and scale 0.9, and
    // 1024x768 gives 1.33 and scale 0.88.
    const double aspect = host.ScreenAspect();
    if (aspect >= 16.0 / 9.0 - kTolerance) {
        view.windowScale = 1.0;
        view.windowY = 20.0;
    } else if (aspect >= 1.54 - kTolerance) {
        view.windowScale = 0.9;
        view.windowY = 70.0;
    } else {
        view.windowScale = 0.88;
        view.windowY = 70.0;
    }
    Changed();
}

void MainMenuDesktop::ShowMain()
{
    isBasicMenu = true;
    view.firstTab = true;
    view.notFirstTab = false;
    if (!host.IsBluetooth())
        ++view.firstTabFadeIns;
    qCInfo(lcMenu) << "Show main panel";
    host.SetRawToggle(host.DetailsRaw());
    Changed();
}

void MainMenuDesktop::ShowArchive()
{
    // This calls back into SwitchToArchiveTab, so the tab flags are already set when the host is
    // told that the list is shown.
    archive.DisplayArchive();
    host.DisplayArchive();
    Changed();
}

void MainMenuDesktop::SwitchToArchiveTab()
{
    isBasicMenu = false;
    view.firstTab = false;
    // ArchiveTabShown answers from this flag, and TestArchived relies on it to decide whether the
    // rows need a rebuild.
    view.notFirstTab = true;
    Changed();
}

void MainMenuDesktop::ClickedBackFromArchive()
{
    if (host.IsBluetooth())
        host.SetScreenState(host.IsConnected() ? ScreenState::SelectedDevice
                                               : ScreenState::Connection);
    wasInArchive = true;
    isBasicMenu = true;
    // Running Init again resets the tab flags through ShowMain, so the next DisplayArchive finds
    // the archive tab not showing and builds fresh rows.
    Init();
}

void MainMenuDesktop::DisplayConnectionStatus()
{
    const bool phone = host.IsBluetooth();
    const bool handheld = host.IsMobile();
    // Both conditions are needed: a connected flag with zero devices still shows as disconnected.
    if (host.IsConnected() && host.ConnectedDevices() > 0) {
        if (phone)
            view.battery = true;
        if (phone || handheld) {
            view.newBtnConnected = true;
            view.newBtnDisconnected = false;
        }
        view.connectedButton = true;
        view.disconnectedButton = false;
    } else {
        view.connectedButton = false;
        if (phone) {
            view.battery = false;
            view.btnScan = true;
            view.scanningLabel = kScan;
            view.headerHintBottom = kSearching;
        }
        if (phone || handheld) {
            view.newBtnConnected = false;
            view.newBtnDisconnected = true;
        }
        view.disconnectedButton = true;
    }
    Changed();
}

void MainMenuDesktop::ClickedStartTest()
{
    host.ShowNewTest();
}

void MainMenuDesktop::ClickedDisconnect()
{
    // Only the phone holds a link the operator can drop from here.
    if (!host.IsBluetooth())
        return;
    host.DisconnectAndScan();
    DisplayConnectionStatus();
}

// The bounds are strict: 91 gives picture 0 but 90 gives picture 1, and 30 or less gives picture
// 4. The raw percentage is kept for the label that ClickedBattery writes.
void MainMenuDesktop::SetBattery(std::uint8_t p)
{
    uPercentBatteryCharge = p;
    // Whole percents: x = p / 100 against 0.9, 0.7, 0.5 and 0.3.
    if (p > 90)
        view.batteryPicture = 0;
    else if (p > 70)
        view.batteryPicture = 1;
    else if (p > 50)
        view.batteryPicture = 2;
    else if (p > 30)
        view.batteryPicture = 3;
    else
        view.batteryPicture = 4;
    Changed();
}

void MainMenuDesktop::ClickedBattery()
{
    view.batteryLabel = QString::number(uPercentBatteryCharge) + QLatin1Char('%');
    // The counter moves on every click, even when the label text stays the same, so a repeated
    // click is still a visible change in the view.
    ++view.batteryLabelFades;
    Changed();
}

void MainMenuDesktop::RecalculateArchiveMarkButton()
{
    // The desktop's archive button carries the same mark, with the count.
    int unopened = 0;
    // Counted afresh from the store each time, so no running total can drift when tests are
    // opened, added or removed. Null entries are skipped.
    for (const TestPtr& test : host.Store().progress.completedTests)
        if (test && test->showMarker)
            ++unopened;
    view.archiveMark = unopened > 0;
    view.unopenedResults = unopened;
    Changed();
}

void MainMenuDesktop::ClickedLoadResult()
{
    host.HideAllButMenuAndWorkingScreens();
    // The callback captures this, so the menu has to stay alive until the timer has run.
    host.Timers().RunOnce(QStringLiteral("MainMenu.ImportClicked"), 0.3,
                          [this] { ImportClicked(); });
}

void MainMenuDesktop::ImportClicked()
{
    host.OpenResultChooser(host.Store().basicParamsData.savePath);
}

void MainMenuDesktop::ResultFileChosen(const QString& path)
{
    if (path.size() > 1)
        LoadResult(path);
}

namespace {

QString FromModel(const std::optional<std::string>& text)
{
    return QuenrixUtils::FromUtf8Exact(text);
}

// A sample without a status, or with one not listed here, counts as completed.
TestStatus StatusOf(const std::optional<SampleStatus>& status)
{
    if (!status)
        return TestStatus::completed;
    switch (*status) {
    case SampleStatus::Error:
        return TestStatus::error;
    case SampleStatus::Progress:
        return TestStatus::in_progress;
    case SampleStatus::Cancelled:
        return TestStatus::user_aborted;
    default:
        return TestStatus::completed;
    }
}

bool HasRows(const Sample& sample)
{
    return sample.Points && !sample.Points->empty();
}

} // namespace

// Takes one sample out of the shared workspace, checks that its start time fits the record, and
// copies its fields into a new test. The ok flag is set last, so an unreadable file, an unusable
// time and an exception midway all end in the same failure branch.
bool MainMenuDesktop::LoadResult(const QString& path)
{
    host.DeselectAll();
    auto test = std::make_shared<CompletedTests>();
    Samples& samples = host.SharedSamples();
    bool ok = false;
    try {
        // Deserialize takes no argument and works from this path, so it must be set first.
        samples.FilePath = path;
        const bool read = samples.Deserialize();
        qCInfo(lcMenu).noquote() << "path = " + path;
        // The reader is chosen by the file's extension, so the sample is taken from the
        // reader that just read it, never from a list an earlier file left behind.
        const QString extension = Samples::ExtensionOf(path);
        std::optional<Sample> sample;
        if (!read) {
            qCWarning(lcMenu).noquote() << samples.LastError();
        } else if (extension == QStringLiteral(".qxd")) {
            ISampleSerializer* qxd = samples.Serializer(extension);
            if (qxd && !qxd->Samples().empty())
                sample = qxd->Samples().front();
        } else if (extension == QStringLiteral(".csv") && !samples.Instances.empty()) {
            sample = samples.Instances.front();
            if (HasRows(*sample)) {
                qCInfo(lcMenu).noquote() << "::Smoothing points";
                // The workspace is reduced to this one sample before smoothing, so the front entry
                // afterwards is the same sample, smoothed or, on failure, as read. A file without
                // points skips this step.
                samples.Clear();
                samples.Add(*sample);
                if (!samples.Smooth(host.CurAlgor()))
                    qCWarning(lcMenu).noquote()
                        << "The file's points could not be smoothed; shown as read";
                sample = samples.Instances.front();
                samples.Instances.erase(samples.Instances.begin());
            }
        }
        // A result without a start time the record can hold cannot be placed in the archive.
        const double start = sample && sample->DateTimeStart
                                 ? std::floor(QuenrixUtils::LocalToUnix(*sample->DateTimeStart))
                                 : std::numeric_limits<double>::quiet_NaN();
        // The missing start time was turned into NaN, which fails both comparisons, so this one
        // test covers absence and overflow alike. It also guards the cast to int below, which is
        // undefined for values out of range.
        if (start >= std::numeric_limits<int>::min() && start <= std::numeric_limits<int>::max()) {
            test->deviceID = FromModel(sample->Id);
            test->cartridgeID = FromModel(sample->Barcode);
            test->status = StatusOf(sample->Status);
            test->type1 = test->type2 = test->type3 = test->type4 = AnalizType::none;
            test->timeDateUnix = static_cast<int>(start);
            // Moved only after the other fields have been read from the sample.
            test->sample = std::move(sample);
            ok = true;
        }
    } catch (const std::exception& e) {
        qCWarning(lcMenu).noquote() << "Reading the result file failed:" << e.what();
    }
    // Reached after success, failure and a caught exception, so no imported sample stays in the
    // shared workspace. The test already owns its own sample by now.
    samples.Clear();
    if (!ok) {
        qCWarning(lcMenu).noquote() << "Cant load file!";
        ShowInfoPanel(TrKey("errorLoadingFile"));
        return false;
    }
    // The flag marks the test as loaded from a file; it is not added to the store here.
    host.ShowDetails(test, true);
    return true;
}

void MainMenuDesktop::TestArchived()
{
    // A hidden list needs no rebuild, since DisplayArchive builds the rows when the tab is opened.
    // The mark is recounted either way.
    if (ArchiveTabShown())
        archive.Rebuild();
    RecalculateArchiveMarkButton();
}

void MainMenuDesktop::CallNext()
{
    // Position 0 is the newest test, so +1 moves towards older ones and wraps from the last row to
    // the first.
    archive.Step(+1);
}

void MainMenuDesktop::CallPrev()
{
    archive.Step(-1);
}

void MainMenuDesktop::ShowInfoPanel(const QString& key)
{
    view.infoPanel = true;
    view.infoKey = key;
    Changed();
}

void MainMenuDesktop::ClickedHideInfo()
{
    view.infoPanel = false;
    Changed();
}

void MainMenuDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

// --- CurrentStateManager -------------------------------------------------------------------

CurrentStateManager::~CurrentStateManager()
{
    // Another tracker may have registered itself since, and its registration must survive this
    // one's destruction.
    if (self == this)
        self = nullptr;
}

void CurrentStateManager::Init()
{
    currentState = ScreenState::Connection;
    self = this;
}

QString CurrentStateManager::StateName(ScreenState state)
{
    switch (state) {
    case ScreenState::Connection:
        return QStringLiteral("Connection");
    case ScreenState::Archive:
        return QStringLiteral("Archive");
    case ScreenState::SelectedDevice:
        return QStringLiteral("SelectedDevice");
    case ScreenState::Details:
        return QStringLiteral("Details");
    case ScreenState::Options:
        return QStringLiteral("Options");
    case ScreenState::NewTest:
        return QStringLiteral("NewTest");
    case ScreenState::Other:
        return QStringLiteral("Other");
    case ScreenState::WhatNext:
        return QStringLiteral("WhatNext");
    }
    // Reached only for a value outside the enumerators, which is then logged as its number.
    return QString::number(static_cast<int>(state));
}

void CurrentStateManager::Swiped(Swipe direction)
{
    qCInfo(lcMenu).noquote() << "::Received ScreenState! currentState = " + StateName(currentState);
    // An unset handler is skipped, because calling an empty std::function throws.
    const auto route = [direction](const std::function<void(Swipe)>& screen) {
        if (screen)
            screen(direction);
    };
    // Every listed state returns and there is no default, so the message after the switch appears
    // only for a value outside the enumeration.
    switch (currentState) {
    case ScreenState::SelectedDevice:
        route(onSelectedDeviceSwipe);
        return;
    case ScreenState::Details:
        route(onDetailsSwipe);
        return;
    case ScreenState::NewTest:
        route(onNewTestSwipe);
        return;
    case ScreenState::WhatNext:
        return;
    case ScreenState::Connection:
        qCInfo(lcMenu) << "::ScreenState.Connection. Doing nothing";
        return;
    case ScreenState::Archive:
        qCInfo(lcMenu) << "::ScreenState.Arhive. Doing nothing";
        return;
    case ScreenState::Options:
        qCInfo(lcMenu) << "::ScreenState.Options. Doing nothing";
        return;
    case ScreenState::Other:
        qCInfo(lcMenu) << "::ScreenState.Other. Doing nothing";
        return;
    }
    qCInfo(lcMenu) << "Unknown state found";
}

} // namespace Quenrix
