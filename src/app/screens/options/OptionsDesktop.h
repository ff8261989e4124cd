#pragma once

#include "app/screens/users/AccountsDesktop.h"
#include "records/codes/WizardCodeParser.h"
#include "records/store/StoreRecords.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The options screen without widgets: every operator setting of the data store bound to its
// control, the default-code and manual-mode panels, the hidden debug switches, the results
// folder, the language list, the algorithm toggle and, as its accounts tab, the administrator's
// account management (AccountsDesktop). The core opens it (Init) and the view closes it
// (ClickedCloseSaveData); the view renders View (texts as localization keys) and forwards edits
// and clicks. UI thread only.
namespace Quenrix {

class CorporateSetupScreen;
class IShareSheet;
class MainDataStorage;
class Scheduler;

// A channel-type chooser: a click steps through the ten targets.
class ChannelPlashkaController {
public:
    void SetCurrent(int type) { current = type; }
    void SetCurrent(AnalizType type) { current = static_cast<int>(type); }
    int GetCurrent() const { return current; }
    // 0 -> 1 -> ... -> 9 -> 0; a value outside 0..9 stays as it is.
    void Clicked();
    // The localization key of the shown target's name.
    QString Label() const;

private:
    int current = 0;
};

// The three-covid rule selector: 0 -> 1 -> 2 -> 0, each click saved as isThreeCovidNew.
class ThreeCovidController {
public:
    int State() const { return state; }
    void SetElement(int i) { state = i; }
    // The next state (a stored value outside 0..2 restarts at 0).
    int Next() const { return state >= 0 && state < 2 ? state + 1 : 0; }

private:
    int state = 0;
};

struct OptionsClicker {
    enum class ClickType {
        Default_key = 0,
        Close_panel = 1,
        Save_new_key = 2,
        Apply_manual_mode = 3,
        Show_manual_mode_panel = 4,
    };
};

// What the options screen needs from the core and the other screens, its accounts tab's
// needs (the store, the login's administrator rights) among them; the composition root
// implements it, tests fake it.
class IOptionsHost : public IAccountsHost {
public:
    virtual Scheduler& Timers() = 0;
    virtual void DeselectAll() = 0;                // the cluster view's selection
    virtual void HideSelectedCharts() = 0;         // the selected device screen's charts
    virtual void ClearCurrentGadgets() = 0;        // the cluster view rebuilds its elements
    virtual void ClusterInit() = 0;                // the cluster view after a language change
    virtual void ReinitMultiCharts() = 0;          // the multi-device charts on closing
    virtual void SetRendererAntialiasing(int) = 0; // 0 or MainDataStorage::ANTIALIASING
    // The process-wide chosen smoothing algorithm.
    virtual int CurAlgor() const = 0;
    virtual void SetCurAlgor(int algorithm) = 0;
    // The interface language (Localization codes "en", "ja", ...).
    virtual QString Language() const = 0;
    virtual bool SetLanguage(const QString& code) = 0;
    // The manual distribution panel.
    virtual void ClearManualDistribution() = 0; // OptionsManualDistrib::ClickClear
    virtual void InitManualDistribution() = 0;
    virtual void ReleaseManualDistribution() = 0; // lets go of its selected element
    // Application events.
    virtual void RaiseLeavingOptions() = 0;
    virtual void RaiseVisitingManualDistribution() = 0;
    virtual void DebugChanged(bool isDebug) = 0; // debug elements of other screens
    // The phone's corporate set-up screen; null where there is none (the desktop).
    virtual CorporateSetupScreen* Corporate() { return nullptr; }
    // Where the store files are shared; null: not offered.
    virtual IShareSheet* ShareSheet() { return nullptr; }
};

class OptionsDesktop {
public:
    struct Settings {
        // Codes of the build; an empty code is never accepted.
        QString manualPanelCode; // 8 digits
        QString debugCode;       // 4 digits
        QString productWord;     // the folder browser's title
        // The same codes as MD5 digests, as a site keeps them (build/manualModeCodeMd5,
        // build/debugCodeMd5): the codes themselves are never written into a settings file.
        QString manualPanelCodeMd5 = {};
        QString debugCodeMd5 = {};
        // The fewest characters of a password set in the accounts tab.
        int minPasswordLength = SiteSettings::kDefaultMinPasswordLength;
    };

    enum class Toggle {
        showDisclaimer,
        showNonDirectTest,
        saveAllTests,
        exportToLis,
        isThreeCovid,
        isDirectNew,
        isPuncture,
        isSaliva,
        isAutoLoad,
        autoDistrib,
        antiAliasing,
        isTutorial,
        doctorsMailMark,
    };
    enum class NumberInput { treshhold, ampTime, ng_multiplier, numClusters };

    // The settings as rights see them. Those that change a result or where it goes (AdminOnly)
    // are changed by administrators only; an operator sees them disabled with a note.
    enum class Control {
        channels,         // the channel targets without a code
        treshhold,        // the threshold without a code
        ampTime,          // the amplification time without a code
        ng_multiplier,    // the NG multiplier
        algorithm,        // the smoothing algorithm
        threeCovidNew,    // the three-target rule
        isThreeCovid,     // three-covid tests
        saveAllTests,     // which finished tests are written
        exportToLis,      // the LIS export
        resultsFolder,    // where the files go
        manualMode,       // manual mode on and off
        manualParameters, // manual mode's sample kind (direct, puncture, saliva)
        defaultKey,       // the default test code and its parameters
        showDisclaimer,
        showNonDirectTest,
        isTutorial,
        isAutoLoad,
        numClusters,
        autoDistrib,
        manualDistribution,
        antiAliasing,
        language,
    };
    static constexpr std::size_t kControlCount = static_cast<std::size_t>(Control::language) + 1;
    static bool AdminOnly(Control control);

    static constexpr double kLongPressSeconds = 5.0;
    static constexpr double kHeaderClickPause = 0.1;
    static inline const QString kLongPressTask = QStringLiteral("OptionsDesktop.longPress");
    static inline const QString kHeaderTask = QStringLiteral("OptionsDesktop.headerClick");
    static inline const QString kDebugPlaceholder = QStringLiteral("????");

    struct Panel {
        bool shown = false;
        QString text;
        bool errorShown = false;
        int errorFades = 0;
    };

    using AccountRow = AccountsDesktop::Row;
    using AccountsView = AccountsDesktop::View;

    struct View {
        QString dbVersionKey; // "database version", shown with dbVersion after a space
        QString dbVersion;
        bool mainTab = true;
        bool usersTab = false;
        bool manualDistributionTab = false;
        bool langSelectTab = false;
        bool setFolderTab = false;
        bool usersButton = false;
        std::array<QString, 4> channelLabels; // keys
        std::array<int, 4> channelTypes{};
        // Number inputs as typed; badInput names the one that cannot be read.
        QString treshhold, ampTime, ng_multiplier, numClusters;
        std::optional<NumberInput> badInput;
        // Toggles.
        bool autoDistrib = true, showDisclaimer = true, showNonDirectTest = true;
        bool saveAllTests = false, exportToLis = false, isThreeCovid = false;
        bool isManualMode = false, isDirectNew = false, isPuncture = false, isSaliva = false;
        bool isDefaultKey = false, isAutoLoad = true, antiAliasing = true, isTutorial = true;
        bool manualElements = false;
        bool defaultKeyToggle = true;
        // "Default test code" followed by defaultKeySuffix (" (code)" when on).
        QString defaultKeyLabelKey;
        QString defaultKeySuffix;
        bool btnAutoDistrib = false; // enabled exactly without automatic placement
        int threeCovidNew = 0;
        QString algSwitcherKey; // "_quest" or "_math"
        // Doctor's address.
        bool doctorsMail = false, doctorsMailMark = false, galkaEmail = false;
        QString doctorsMailInput;
        // Corporate profile (phone): the toggle, its set-up button and screen.
        bool corporateMark = false, corporateSetupButton = false, corporateSetupScreen = false;
        // The store files' share: where they went, or why not ("" none).
        QString storeShareNote;
        QString storeShareError;
        // Panels and switches.
        Panel defaultCodePanel;
        Panel manualPasswordPanel;
        bool debugElements = false;
        bool debugCodeInput = false;
        QString debugCodeText;
        // Results folder.
        QString savePath;
        QString limsKey; // "lims"
        QString limsPath;
        QString folderErrorKey; // set when a chosen folder is refused
        // Language list (codes with their name keys; built once).
        std::vector<std::pair<QString, QString>> languages;
        // The direct buttons of the languages the list leaves out (built once with it): the
        // button name ClickedLang takes ("por"), the language's code and its name key.
        struct LanguageButton {
            QString button, code, nameKey;
        };
        std::vector<LanguageButton> directLanguages;
        QString language;      // the interface language's code
        AccountsView accounts; // AccountsDesktop's view, copied whenever it changes
        // Rights of the login: which controls can be changed, and the note shown while some
        // cannot ("" when all can).
        std::array<bool, kControlCount> enabled{};
        QString rightsNoteKey;
        bool Enabled(Control c) const { return enabled[static_cast<std::size_t>(c)]; }
    };

    OptionsDesktop(IOptionsHost& host, Settings settings);
    ~OptionsDesktop();
    OptionsDesktop(const OptionsDesktop&) = delete;
    OptionsDesktop& operator=(const OptionsDesktop&) = delete;

    // Opening (and re-initialising) the screen: every control from its setting, enabled by
    // the rights of the login.
    void Init();
    // The login may change this control's setting now.
    bool CanChange(Control control) const;
    // Closing: stores the inputs and saves. False (nothing stored) while a number input
    // cannot be read; View::badInput names it.
    bool ClickedCloseSaveData();

    // Controls.
    void SetToggle(Toggle which, bool on);
    void SetNumberInput(NumberInput which, const QString& text);
    void ClickedChannel(int channel); // 0..3
    void ClickedThreeCovid();
    void ClickedAlgorithm();
    void ClickedToggleDisButton();
    void ClickedToggleButton();
    void UpdateToggleButtons();
    void ClickedToggleAntialiasing();
    void ClickedToggleTutorial();
    void HandleNumberClusters();

    // Panels: the OptionsClicker buttons and the panels' fields.
    void ClickedHandler(OptionsClicker::ClickType type);
    void SetPanelText(const QString& text); // the open panel's field

    // Doctor's address.
    void TypingDoctorEmail(const QString& text);
    void ClickedDoctorToggle(bool on);
    static bool ValidateEmail(const QString& address);

    // Corporate profile (phone).
    void ClickedCorporateToggle(bool on);
    void ClickedCorporateSetup();
    void HideCorporateScreen();

    // The store files through the share sheet.
    void ClickedShareStoreFiles();

    // Language.
    void ClickedLang(const QString& lang);
    void ShowLangSelectorScreen();
    void ClickedSelectLang(const QString& code);
    void HideLangSelectorScreen(); // SetLanguageDesktop.ClickedClose

    // Results folder: the view's chooser hands its paths to ChosenFolders.
    void ShowSetFolder();
    void HideSetFolder();
    QString FolderBrowserTitle() const;
    QString FolderBrowserStart() const;
    // A usable first path becomes savePath and is saved; false when refused or empty.
    bool ChosenFolders(const QStringList& paths);

    // Manual distribution.
    void ClickedManualDictribution();
    void ShowManualDistribution();
    void HideManualDistribution();

    // Debug switches.
    void StartLongDebugClick();
    void EndLongDebugClick();
    void EnableDebug();
    // A click on the header; `comboHeld`: Left Control, Left Shift and A are all held.
    void ClickedOptionsHeader(bool comboHeld);
    void SetDebugCodeText(const QString& text);
    void EXT_SubmitPassword();
    bool IsDebug() const { return isDebug; }
    bool ChangeDistribAlgor();
    bool IsNewDistribution() const { return isNewDistribution; }

    // Accounts (administrators only; every call is refused otherwise). The tab opens and
    // closes here; the rest is the account management's own.
    void ShowUsers();
    void HideUsers();
    void ShowAddUser() { accounts.ShowAddUser(); }
    void ShowModifyUser(int row) { accounts.ShowModifyUser(row); }
    void SetUserLogin(const QString& text) { accounts.SetUserLogin(text); }
    void SetUserPassword(const QString& text) { accounts.SetUserPassword(text); }
    void SetUserAdminToggle(bool on) { accounts.SetUserAdminToggle(on); }
    void ClickedApplyUser() { accounts.ClickedApplyUser(); }
    void HideAddUser() { accounts.HideAddUser(); }
    void ClickedDeleteUser(int row) { accounts.ClickedDeleteUser(row); }
    void ClickedBackFromDelete() { accounts.ClickedBackFromDelete(); }
    void ConfirmDeleting() { accounts.ConfirmDeleting(); }

    int prevNumClusters = -1;
    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    void Changed();
    void SaveSettings();
    void SaveProgress();
    // The settings as last audited: each save records what changed since.
    QJsonObject auditedSettings;
    void UpdateDefaultKeyLabel();
    void UpdateAlgorithmLabel();
    void ShowPanelError(Panel& panel);
    void ClosePanels();
    void UpdateFolderText();
    void BuildLanguages();
    void UpdateRights();
    // True (and logged) when the login may not change `control`.
    bool Refused(Control control) const;
    static bool CodeAccepted(const QString& entered, const QString& code, const QString& md5);

    IOptionsHost& host;
    MainDataStorage& store;
    Settings settings;
    View view;
    std::array<ChannelPlashkaController, 4> channels;
    ThreeCovidController threeCovid;
    WizardCodeParser wcp;
    AccountsDesktop accounts;
    bool isDebug = false;
    bool isNewDistribution = false;
    bool canClick = true;
    bool isPressing = false;
    bool languagesInited = false;
};

} // namespace Quenrix
