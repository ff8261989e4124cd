#pragma once

#include "records/SiteSettings.h"
#include "records/store/StoreRecords.h"

#include <QString>

#include <functional>
#include <optional>

// The desktop's user screens without widgets: the login screen (UsersManagementDesktop), its
// new-account panel (NewLoginUserUI), the account checks it shares with the administrator's
// account management in AccountsDesktop (FindAccount, NewUserController) and the field filter
// of every name/password form (UserPasswordValidator). Each presenter publishes a View of
// plain values (texts as localization keys) and tells `viewChanged`; the widgets render it and
// forward edits and clicks. UI thread only.
namespace Quenrix {

class MainDataStorage;
class Scheduler;

// A form's message line. The view shows `key` translated (with `arg` for its %1 when set)
// while `shown`, and replays its fade whenever `fadePlays` grows.
struct MessageLine {
    bool shown = false;
    QString key;
    QString arg;
    int fadePlays = 0;

    void Display(const QString& text, const QString& argument = {})
    {
        shown = true;
        ++fadePlays;
        key = text;
        arg = argument;
    }
    void Clear()
    {
        shown = false;
        key.clear();
        arg.clear();
    }
};

// A name and password form: the texts as the presenter keeps them (filtered), the confirm
// button and the message line.
struct CredentialFields {
    QString login;
    QString password;
    bool buttonEnabled = false;
    double buttonOpacity = 0.2; // 1 enabled, 0.2 disabled
    MessageLine message;
};

// Keeps a form's texts to the allowed characters and enables its button exactly when both
// fields are filled. The presenter runs Validate after every edit it is given.
class UserPasswordValidator {
public:
    // The 80 characters names and passwords may hold.
    static inline const QString kAllowed = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%^&*.?,[]{}<>~");
    static inline const QString kUseLatin = QStringLiteral("Use latin");
    // Shown with the minimum as its %1.
    static inline const QString kPasswordTooShort = QStringLiteral("Password too short");

    // The text without the characters outside kAllowed; `removed` tells whether any were.
    static QString Filter(const QString& text, bool* removed = nullptr);
    static bool IsAllowed(const QString& text);
    // A new or changed password has at least `minLength` characters.
    static bool LongEnough(const QString& password, int minLength);

    // `fields` must outlive the validator.
    explicit UserPasswordValidator(CredentialFields& fields);

    void Validate();
    void EnableButton(bool v);

    int curlength_pass = 0;
    int curlength_login = 0;
    bool hasChangedButtonStance = false;

private:
    CredentialFields& fields;
    // The texts at the last check. A change is detected on the text, not only its length,
    // so that a character replaced by one of the same count is filtered too.
    QString seenLogin;
    QString seenPassword;
};

// The first account of exactly this name (case-sensitive); nullptr when there is none.
UserPtr FindAccount(const GameProgressData& progress, const QString& name);

// The account checks and the creation of an account in the data store.
class NewUserController {
public:
    static inline const QString kTypeName = QStringLiteral("Please type name");
    static inline const QString kPasswordNotNull = QStringLiteral("password not null");
    static inline const QString kUserExists = QStringLiteral("Username already exists");

    // `minPasswordLength`: the fewest characters a new or changed password may have.
    explicit NewUserController(MainDataStorage& store,
                               int minPasswordLength = SiteSettings::kDefaultMinPasswordLength);

    // Checks the name and password (the password at least minPasswordLength characters) and,
    // when `isAdd`, appends the account (the password kept as its digest only) and saves the
    // store. A refusal shows its key on `errorTween`; `isAdd` false runs the field checks only
    // and returns false.
    bool ApplyAddNewUser(const QString& login, const QString& password, MessageLine& errorTween,
                         bool isAdd, bool isAdmin);
    // An account with exactly this name exists (case-sensitive).
    bool FindExistingUsers(const QString& log) const;

    int MinPasswordLength() const { return minPasswordLength; }

    // On the login screen nobody is logged in yet: the audit trail names no operator for an
    // account made there.
    bool byNobody = false;

private:
    MainDataStorage& store;
    int minPasswordLength;
};

// The new-account panel of the login screen: where the site allows self-registration, anyone
// may create an ordinary account here; otherwise the panel never opens and creates nothing.
class NewLoginUserUI {
public:
    static inline const QString kHideTask = QStringLiteral("NewLoginUserUI.hide");
    static constexpr double kHideDelaySeconds = 0.6;

    struct View {
        bool bg = false;        // the backdrop (fades)
        bool fullPanel = false; // the whole panel (active)
        bool workPanel = false; // the form (slides and fades)
        CredentialFields fields;
    };

    NewLoginUserUI(MainDataStorage& store, Scheduler& scheduler, bool allowed = false,
                   int minPasswordLength = SiteSettings::kDefaultMinPasswordLength);
    ~NewLoginUserUI();
    NewLoginUserUI(const NewLoginUserUI&) = delete;
    NewLoginUserUI& operator=(const NewLoginUserUI&) = delete;

    void Init();
    void ClickedShowPanel();
    // Edits of the name and password fields (the text as typed or pasted).
    void SetLogin(const QString& text);
    void SetPassword(const QString& text);
    void ClickedApply();
    void ClickedBack() { CallHide(); }
    void CallHide();
    void HideFullPanel();
    bool Allowed() const { return allowed; }

    // Told after an account was created here.
    std::function<void()> onUserAdded;

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    void Changed();

    MainDataStorage& store;
    Scheduler& timers;
    bool allowed;
    int minPasswordLength;
    View view;
    std::optional<NewUserController> nuControll;
    std::optional<UserPasswordValidator> validator;
};

// What the login screen needs from the rest of the application; the composition root
// implements it over the core and the other screens.
class IUsersHost {
public:
    virtual ~IUsersHost() = default;
    virtual MainDataStorage& Store() = 0;
    virtual Scheduler& Timers() = 0;
    // CoreDesktop's isLogged (CoreDesktop::SetLogged): false locks the window; the devices
    // stay supervised once somebody has logged in.
    virtual void SetLogged(bool logged) = 0;
    // The details screen's raw-data flag (a login returns it to smoothed data).
    virtual void SetDetailsRaw(bool raw) = 0;
    // The elements shown only to administrators (adminButtons), on every screen.
    virtual void ShowAdminButtons(bool shown) = 0;
    // The logged-in name shown elsewhere on screen (userLabel).
    virtual void SetUserLabel(const QString& name) = 0;
    // A log-out: the screens an operator left open (options, wizard, details) close before
    // the login screen covers the window.
    virtual void CloseWorkingScreens() = 0;
};

// The login screen. Show() opens it (start-up, the core's BackToLogin and a log-out); a login
// checked against the data store's accounts closes it and lets the core poll.
class UsersManagementDesktop {
public:
    static inline const QString kAuthError = QStringLiteral("Auth error");
    static inline const QString kUserAdded = QStringLiteral("user added");
    static inline const QString kAdminName = QStringLiteral("Admin");

    struct Options {
        // Skip logs in as "Admin" without a password. Off unless the site chooses it: an
        // unchecked login would otherwise be one click away for anyone at the desk.
        bool allowSkip = false;
        // The "new account" path of the login screen; off unless the site allows it, so that
        // otherwise only an administrator creates accounts (the options' accounts tab).
        bool selfRegistration = false;
        int minPasswordLength = SiteSettings::kDefaultMinPasswordLength;

        // The site's accounts/selfRegistration and accounts/minPasswordLength.
        static Options FromSite(const SiteSettings& site);
    };

    struct View {
        bool active = false; // the main panel
        bool shown = false;  // fading in (true) or out (false)
        int fadeIns = 0;
        int fadeOuts = 0;
        bool skipShown = false;
        bool newAccountShown = false; // the way to the new-account panel
        CredentialFields fields;      // login, passw, btn and the message line
        // While the data store loads at start-up: the message line says so with the share
        // loaded (percent), and the button stays off.
        bool storeLoading = false;
        int storePercent = 0;
    };

    explicit UsersManagementDesktop(IUsersHost& host, Options options);
    explicit UsersManagementDesktop(IUsersHost& usersHost)
        : UsersManagementDesktop(usersHost, Options{})
    {
    }
    UsersManagementDesktop(const UsersManagementDesktop&) = delete;
    UsersManagementDesktop& operator=(const UsersManagementDesktop&) = delete;

    void Show();
    void SetLogin(const QString& text);
    void SetPassword(const QString& text);
    void ClickedApply();
    void ClickedSkip();
    // The window's "Log out": the other screens close, the rights of the login go and the
    // login screen opens for the next operator. Nothing while it is open already.
    void ClickedLogOut();
    // Makes the account matching the name and the password's digest the current user.
    bool CheckLoginPass();
    // Closes the screen after a login; administrators get their elements only when
    // `adminRights` (a login with a password).
    void LoginCompleted(bool adminRights);
    void UserAdded();
    void DisplayText(const QString& v);
    // The start-up's load of the data store: no login is checked (nor account made) before
    // StoreLoaded, which offers the login.
    void StoreLoading(int percent);
    void StoreLoaded();
    static inline const QString kLoading = QStringLiteral("Loading");

    NewLoginUserUI& NewLogin() { return newLoginUserUI; }

    bool isTweening = false;
    int cnt = 0;

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    void Changed();
    void ClearPassword();

    IUsersHost& host;
    Options options;
    View view;
    NewLoginUserUI newLoginUserUI;
    UserPasswordValidator validator;
};

} // namespace Quenrix
