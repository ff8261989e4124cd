#pragma once

#include <QString>

#include <functional>

// The first seconds after the core's start: the first screen and its two introduction
// elements, the login screen on the desktop, the corporate login panel, and the step from the
// first screen to the main menu. The core owns it and calls FirstSetup, ManageIntro and
// HandleAutoUpdater during its start-up. UI thread only.
//
// The phone's runtime-permission flow (the permission screen and its 3 s poll) is not built
// here: on the phone ClickedFirstScreen asks the host's CheckPermissions, which stands for it.
namespace Quenrix {

class MainDataStorage;
class Scheduler;

// What the start-up needs from the core and the other screens.
class IIntroHost {
public:
    virtual ~IIntroHost() = default;
    virtual bool IsBluetooth() const = 0; // the phone setting
    virtual bool IsMobile() const = 0;    // the core's isMobile: no login screen
    virtual QString AppVersion() const = 0;
    virtual MainDataStorage& Store() = 0;
    virtual Scheduler& Timers() = 0;
    virtual void ShowLogin() = 0; // UsersManagementDesktop::Show
    // The options' debug list, the options, new-test and connection screens, the rest of
    // HideAllButMenuAndWorkingScreens, the main menu and the details screen.
    virtual void HideWorkingScreens() = 0;
    virtual void ShowMainMenu(bool showArchive) = 0; // CoreDesktop::ShowMainMenu
    // The code-table status line (IntroDatabaseChecker::Init) when the screen has one.
    virtual void StartCodeTableCheck() = 0;
    // Phone only.
    virtual void RestartConnectionAnimation() = 0;
    // True when the BLE permissions are granted and the link and poll loop were started;
    // false while the permission screen is still asking.
    virtual bool CheckPermissions() = 0;
};

class IntroController {
public:
    static inline const QString kLaunchTask = QStringLiteral("IntroController.launch");
    static constexpr double kLaunchDelaySeconds = 1.0;

    struct Layout {
        bool introElement2Active = true; // the second element takes part in the fade-in
    };

    struct View {
        bool firstScreen = false;
        bool introElement1 = false;
        bool introElement2 = false;
        int introFadeIns = 0;
        bool redLight = false;
        bool corporateLogin = false;
        bool whatNextPanel = false;
        // The permission screen, reset at start-up: panel hidden, first page.
        bool permissionPanel = false;
        bool permissionFirstPage = true;
        bool permissionSecondPage = false;
    };

    IntroController(IIntroHost& host, Layout layout);
    explicit IntroController(IIntroHost& introHost) : IntroController(introHost, Layout{}) {}
    ~IntroController();
    IntroController(const IntroController&) = delete;
    IntroController& operator=(const IntroController&) = delete;

    void FirstSetup();
    void ManageIntro();
    void ShowLaunchElements();
    void ClickedFirstScreen();
    void ProceedToMainScreen();
    void HandleAutoUpdater();

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    void Changed();

    IIntroHost& host;
    Layout layout;
    View view;
};

} // namespace Quenrix
