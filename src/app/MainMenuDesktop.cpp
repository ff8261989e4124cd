/*
 * Holds the state of the main menu and of the phone's screen tracker, with no widgets of its own.
 * Menu calls take connection, layout and archive facts from the host, write them into view and
 * fire viewChanged, so that a renderer can redraw from GetView. CurrentStateManager is independent
 * of the menu: it remembers the current screen and passes a swipe to that screen's callback, if
 * one is set.
 */
#include "app/MainMenuDesktop.h"

#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcMenu, "quenrix.menu")

} // namespace

MainMenuDesktop::MainMenuDesktop(IMainMenuHost& host_) : host(host_)
{
}

// Can be run again, as ClickedBackFromArchive does: the indicators and the tab are worked out
// afresh from the host. The phone returns before the window fitting, which therefore applies to
// the desktop and handheld layouts.
void MainMenuDesktop::Init()
{
    view.active = true;
    if (host.IsBluetooth())
        view.archiveMark = false;
    RecalculateArchiveMarkButton();
    DisplayConnectionStatus();
    ShowMain();
    if (host.IsBluetooth()) {
        view.headerHintBottom = kSearching;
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
    // 1920 x 1080 gives 1.778 and full size, 1.6 gives scale 0.9, and 4:3 (1.333) falls through to
    // 0.88.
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

// The fade is a counter rather than a flag, so the view can tell a second entry from the first.
// The raw toggle is set from the details screen on each entry to keep the two in step.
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
    isBasicMenu = false;
    view.firstTab = false;
    view.notFirstTab = true;
    host.DisplayArchive();
    Changed();
}

// The phone's screen to return to depends on the live connection, so it is asked for here and not
// remembered. Init then goes through ShowMain, which brings the basic tab back.
void MainMenuDesktop::ClickedBackFromArchive()
{
    if (host.IsBluetooth())
        host.SetScreenState(host.IsConnected() ? ScreenState::SelectedDevice
                                               : ScreenState::Connection);
    wasInArchive = true;
    isBasicMenu = true;
    Init();
}

// A connected core with 0 devices counts as disconnected. The two buttons of a pair are switched
// together so that one of them shows. The newBtn pair is touched just on phone and handheld;
// elsewhere both keep their initial false.
void MainMenuDesktop::DisplayConnectionStatus()
{
    const bool phone = host.IsBluetooth();
    const bool handheld = host.IsMobile();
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
    // Has to come before the redraw, because DisplayConnectionStatus reads the connection that
    // this call drops.
    host.DisconnectAndScan();
    DisplayConnectionStatus();
}

// The limits are exclusive: 91 gives picture 0, 90 gives 1 and 30 gives 4. The percentage is
// stored as well because ClickedBattery builds its label from it.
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
    ++view.batteryLabelFades;
    Changed();
}

void MainMenuDesktop::RecalculateArchiveMarkButton()
{
    if (!host.IsBluetooth())
        return;
    bool unopened = false;
    // Null entries are skipped. One completed test with showMarker set is enough for the mark, and
    // an empty list clears it.
    for (const TestPtr& test : host.Store().progress.completedTests)
        if (test && test->showMarker)
            unopened = true;
    view.archiveMark = unopened;
    Changed();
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
    // Another tracker may have called Init since; self then belongs to that one and has to stay.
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
    return QString::number(static_cast<int>(state));
}

void CurrentStateManager::Swiped(Swipe direction)
{
    qCInfo(lcMenu).noquote() << "::Received ScreenState! currentState = " + StateName(currentState);
    // A screen without a callback drops the swipe, since calling an empty std::function would
    // throw.
    const auto route = [direction](const std::function<void(Swipe)>& screen) {
        if (screen)
            screen(direction);
    };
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
