#pragma once

#include "ui/phone/PhoneScreens.h"
#include "ui/window/Style.h"

#include <QMainWindow>
#include <QPointF>

#include <memory>

class QCheckBox;
class QGraphicsProxyWidget;
class QGraphicsView;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QWidget;

// The phone setting's window, in portrait (1080 x 1920 scaled to the screen, usable from
// 360 x 640): one page at a time, as PhoneScreens says: loading, the introduction with the
// consent toggle, the privacy panel and the permission sheet, the connection screen, the
// selected device screen, the wizard, the archive, the details and the options, with a tab
// bar to the device, the archive and the options. A swipe by touch or by mouse drag, or an
// arrow key, goes to the screen shown; Escape goes back. The same window serves an Android
// build, where the host plugin answers the platform's calls.
namespace Quenrix {

class BleConsoleLink;
class ConsolePresenter;
class LinkTrial;
class Localization;
struct SharedLinks;

namespace Ui {

class ArchiveView;
class ConsoleView;
class CorporateLoginView;
class CorporateSetupView;
class DetailsView;
class LinkTrialView;
class NewtestView;
class OptionsView;
class PhoneOptionsSection;
class SelectedDeviceView;

class PhoneWindow final : public QMainWindow {
public:
    static constexpr int kLogicalWidth = 1080;
    static constexpr int kLogicalHeight = 1920;
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 640;
    // How far a finger or the mouse must travel, in pixels, for a swipe.
    static constexpr int kSwipeDistance = 60;

    struct Options {
        Translator translate; // identity when empty
        QString productWord = QStringLiteral("Quenrix");
        // Retranslates after every language change; the options choose the language.
        Localization* localization = nullptr;
        const SharedLinks* brand = nullptr; // the wizard's tutorial clips; null: none
    };

    PhoneWindow(PhoneScreens& screens, Options options, QWidget* parent = nullptr);
    ~PhoneWindow() override;

    // 1080 x 1920 scaled down to fit the screen's free area (never below 360 x 640).
    void FitToScreen();
    void RefreshNow();
    void Retranslate();
    // The store's load on the loading page ("Loading 42 %"); below 0: the word alone.
    void SetLoadingPercent(int percent);
    QString LoadingText() const;
    // What the screens are laid out in (the design's width, 360 and more), and how much the
    // window zooms it.
    QWidget& Content() const { return *content; }
    double Zoom() const { return zoom; }
    // The widget the zoomed screens are painted on (its first paint: the window is shown).
    QWidget& Surface() const;

    PhoneScreens::Page ShownPage() const;
    QWidget& PageWidget(PhoneScreens::Page page) const;
    QPushButton& StartButton() const { return *startButton; }
    QCheckBox& ConsentToggle() const { return *consentToggle; }
    QPushButton& PolicyButton() const { return *policyButton; }
    QWidget& PolicyPanel() const { return *policyPanel; }
    QPushButton& PolicyCloseButton() const { return *policyClose; }
    QWidget& PermissionSheet() const { return *permissionSheet; }
    QPushButton& PermissionNextButton() const { return *permissionNext; }
    QListWidget& FoundList() const { return *foundList; }
    QPushButton& ConnectButton() const { return *connectButton; }
    QPushButton& DisconnectButton() const { return *disconnectButton; }
    QLabel& LinkLabel() const { return *linkLabel; }
    // The link trial (in debug mode, while the link is down): its button on the connection
    // screen and the screen that takes the connection screen's place.
    QPushButton& LinkTrialButton() const { return *trialButton; }
    LinkTrialView& LinkTrialScreen() const { return *trialView; }
    bool LinkTrialShown() const;
    // The service console over the link (in debug mode, while a device is linked): its
    // button in the device's header and the screen that takes the device screen's place.
    QPushButton& ConsoleButton() const { return *consoleButton; }
    ConsoleView& ConsoleScreen() const { return *consoleView; }
    QPushButton& ConsoleCloseButton() const { return *consoleClose; }
    bool ConsoleShown() const;
    QLabel& CodeTableLabel() const { return *codeTableLabel; }
    QPushButton& TabButton(int index) const { return *tabs[index]; }
    QWidget& TabBar() const { return *tabBar; }
    SelectedDeviceView& Selected() const { return *selected; }
    NewtestView& Wizard() const { return *wizard; }
    ArchiveView& Archive() const { return *archive; }
    DetailsView& Details() const { return *details; }
    OptionsView& OptionsPage() const { return *optionsView; }
    // The phone's section of the options, the corporate set-up screen (in place of the
    // options while it is open) and the corporate login panel (over the introduction).
    PhoneOptionsSection& PhoneSection() const { return *phoneSection; }
    CorporateSetupView& CorporateSetup() const { return *corporateSetup; }
    CorporateLoginView& CorporateLogin() const { return *corporateLogin; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString T(const QString& key) const { return options.translate(key); }
    QWidget* BuildLoading();
    QWidget* BuildIntro();
    QWidget* BuildConnection();
    QWidget* BuildDevice();
    void ScheduleRefresh();
    void RenderIntro();
    void RenderConnection();
    void RenderDeviceHeader();
    void OpenConsole();
    void CloseConsole();
    // A finished drag or touch from `from` to `to` (the layout's units): a swipe when long
    // enough.
    void DragEnded(QPointF from, QPointF to);
    void Rescale();
    // A point of `w` in the layout's units.
    QPointF Logical(const QWidget* w, QPointF at) const;
    bool Key(int key);

    PhoneScreens& screens;
    Options options;
    QStackedWidget* pages = nullptr;
    QWidget* loadingPage = nullptr;
    QLabel* loadingLabel = nullptr;
    int loadingPercent = -1;
    QWidget* introPage = nullptr;
    QLabel* introText1 = nullptr;
    QLabel* introText2 = nullptr;
    QLabel* codeTableLabel = nullptr;
    QCheckBox* consentToggle = nullptr;
    QPushButton* policyButton = nullptr;
    QPushButton* startButton = nullptr;
    QWidget* policyPanel = nullptr;
    QLabel* policyTitle = nullptr;
    QLabel* policyText = nullptr;
    QPushButton* policyClose = nullptr;
    QWidget* permissionSheet = nullptr;
    QLabel* permissionTitle = nullptr;
    QLabel* permissionText = nullptr;
    QPushButton* permissionNext = nullptr;
    QWidget* connectionPage = nullptr;
    QStackedWidget* connectionStack = nullptr;
    std::unique_ptr<LinkTrial> trial;
    LinkTrialView* trialView = nullptr;
    QPushButton* trialButton = nullptr;
    QLabel* connectionTitle = nullptr;
    QLabel* linkLabel = nullptr;
    QLabel* hintLabel = nullptr;
    QLabel* locationLabel = nullptr;
    QLabel* foundTitle = nullptr;
    QListWidget* foundList = nullptr;
    QPushButton* scanButton = nullptr;
    QPushButton* connectButton = nullptr;
    QWidget* devicePage = nullptr;
    QLabel* deviceName = nullptr;
    QLabel* batteryLabel = nullptr;
    QPushButton* disconnectButton = nullptr;
    QStackedWidget* deviceStack = nullptr; // the device screen, or the console
    QPushButton* consoleButton = nullptr;
    QWidget* consolePage = nullptr;
    QPushButton* consoleClose = nullptr;
    std::unique_ptr<BleConsoleLink> consoleLink;
    std::unique_ptr<ConsolePresenter> consolePresenter;
    ConsoleView* consoleView = nullptr;
    SelectedDeviceView* selected = nullptr;
    NewtestView* wizard = nullptr;
    ArchiveView* archive = nullptr;
    DetailsView* details = nullptr;
    QWidget* detailsPage = nullptr; // scrolls the details where the screen is short
    OptionsView* optionsView = nullptr;
    QStackedWidget* optionsPage = nullptr; // the options, or the corporate set-up screen
    PhoneOptionsSection* phoneSection = nullptr;
    CorporateSetupView* corporateSetup = nullptr;
    CorporateLoginView* corporateLogin = nullptr;
    QWidget* tabBar = nullptr;
    QPushButton* tabs[3] = {};
    bool refreshPending = false;
    bool pressed = false;
    QPointF pressAt;
    QWidget* content = nullptr;
    QGraphicsView* view = nullptr;
    QGraphicsProxyWidget* proxy = nullptr;
    double zoom = 1.0;
    int languageListener = 0;
    QString bluetoothProblem; // why the BLE layer could not be brought up, "" when it is
    QLabel* bluetoothLabel = nullptr;
};

} // namespace Ui
} // namespace Quenrix
