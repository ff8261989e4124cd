#pragma once

#include "app/core/IntroDatabaseChecker.h"
#include "app/core/WizardController.h"
#include "app/phone/ScreenState.h"
#include "app/screens/archive/MainMenuDesktop.h"
#include "app/screens/details/DetailsDesktop.h"
#include "app/screens/options/OptionsDesktop.h"
#include "app/screens/selected/MultiChartsDesktop.h"
#include "app/screens/selected/SelectedDeviceDesktop.h"
#include "app/screens/users/IntroController.h"
#include "app/screens/users/PermissionsController.h"
#include "app/screens/wizard/NewtestDesktop.h"

#include <functional>
#include <memory>

// The phone's screens over a PhoneSession: the introduction with the code table's line, the
// permission screen, the privacy panel and the consent toggle, the connection screen (the
// link manager's view), the selected device screen with its charts, the wizard, the archive
// and the details screen, and the options; which of them is shown, and where a swipe goes
// (the screen-state tracker). The hosts the presenters ask are the phone's: the link manager,
// the BLE engine's queue and the one-column cluster view answer them. UI thread.
namespace Quenrix {

class IHostPlugin;
class IMailSender;
class IReportRenderer;
class OptionsManualDistrib;
class PhoneSession;
class SiteSettings;

namespace Ui {

class PhoneScreens {
public:
    static inline const QString kLoadingTask = QStringLiteral("PhoneScreens.loading");
    static inline const QString kProceedTask = QStringLiteral("PhoneScreens.proceed");
    // The loading screen: 1 s of status text, then the main screen 1 s after it is ready.
    static constexpr double kLoadingSeconds = 2.0;

    // The page the window shows. The working pages follow the tracker's ScreenState; the
    // first three come before it.
    enum class Page {
        Loading,
        Intro,
        Connection,
        SelectedDevice,
        NewTest,
        Archive,
        Details,
        Options
    };
    enum class Swipe { Left, Right, Up, Down };

    struct Options {
        // The shown text of a localization key; the core's own when empty.
        std::function<QString(const QString&)> translate;
        QString applicationVersion;
        std::function<QString()> language;                    // current code ("en", ...)
        std::function<bool(const QString& code)> setLanguage; // false when refused
        IReportRenderer* renderer = nullptr;                  // null: no captures
        QString tempFolder;                                   // report images, certificates
    };

    PhoneScreens(PhoneSession& session, IHostPlugin& plugin, const SiteSettings& settings,
                 Options options);
    ~PhoneScreens();
    PhoneScreens(const PhoneScreens&) = delete;
    PhoneScreens& operator=(const PhoneScreens&) = delete;

    // The core's start-up, the loading screen and the introduction; the link and the poll
    // loop come up once the permissions are granted.
    void Start();

    Page CurrentPage() const;
    ScreenState State() const;
    // The operator's moves between the working screens.
    void OpenArchive();
    void OpenOptions();
    // Closing saves the settings; false (the screen stays) while a number cannot be read.
    bool CloseOptions();
    void OpenNewTest();
    // Back: Escape, the back button of a screen or a swipe down.
    void Back();
    // The wizard's view changed: once it has closed or started its run, the device's screen.
    void WizardChanged();
    // The link manager's view changed: a new connection leads to the device's screen.
    void LinkChanged();
    // One swipe (touch, mouse drag or arrow key), routed by the screen state.
    void Swiped(Swipe direction);

    // The first screen's start, allowed once the consent toggle is on.
    void ClickedFirstScreen();
    bool Consent() const { return consent; }
    void SetConsent(bool on);
    // The privacy policy panel.
    void ClickPolicy();
    void ClickedHidePanel();
    bool PolicyShown() const { return policyShown; }
    // The location service is off: scanning finds nothing on phones that need it.
    bool LocationOff() const;
    QString CodeTableLine(const std::function<QString(const QString&)>& translate) const;

    // The device shown on the selected device screen (the connected one), or nullptr.
    GadgetElement* Device() const;
    // Brings the selected device screen to the device's latest state.
    void RefreshDevice();

    PhoneSession& Session() { return session; }
    IntroController& Intro() { return *intro; }
    PermissionsController& Permissions() { return permissions; }
    SelectedDeviceDesktop& Selected() { return *selected; }
    MultiChartsDesktop& Charts() { return charts; }
    NewtestDesktop& Newtest() { return *newtest; }
    MainMenuDesktop& Menu() { return *menu; }
    // The session's details screen: the one shown, which writes the report and the mail.
    DetailsDesktop& Details();
    const DetailsDesktop& Details() const;
    OptionsDesktop& OptionsScreen() { return *options; }
    OptionsManualDistrib& Distribution() { return *distribution; }
    CurrentStateManager& Tracker() { return tracker; }

    // Told whenever the page or a screen's state may have changed.
    std::function<void()> changed;

    QString Translate(const QString& key) const;

private:
    struct Hosts;
    void Changed();
    void SetState(ScreenState state);
    void ProceedAfterPermissions();
    void StartLink();
    void ShowDetailsOf(const CompletedTests& test);
    void LeaveDetails();

    PhoneSession& session;
    IHostPlugin& plugin;
    Options opts;
    std::unique_ptr<Hosts> hosts;
    MultiChartsDesktop charts;
    PermissionsController permissions;
    IntroDatabaseChecker codeTableLine;
    CurrentStateManager tracker;
    WizardController wizard;
    std::unique_ptr<IntroController> intro;
    std::unique_ptr<SelectedDeviceDesktop> selected;
    std::unique_ptr<MainMenuDesktop> menu;
    std::unique_ptr<NewtestDesktop> newtest;
    std::unique_ptr<OptionsManualDistrib> distribution;
    std::unique_ptr<OptionsDesktop> options;
    bool loading = true;
    bool introDone = false;
    bool consent = false;
    bool policyShown = false;
    bool linkStarted = false;
    bool optionsShown = false;
    bool archiveShown = false;
    GadgetElement* shown = nullptr;
    std::function<void(const CompletedTests&)> archivedBefore;
};

} // namespace Ui
} // namespace Quenrix
