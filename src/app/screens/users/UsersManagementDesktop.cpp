/*
 * Handles logging in and out, and creating accounts from the login screen. Typed text lands in a
 * CredentialFields, which UserPasswordValidator filters in place while it switches the apply
 * button. The login path runs from Show through the setters to ClickedApply, which matches the
 * password digest against the store, sets currentUser and closes the screen; logging out leads
 * back to Show. The new-account panel has its own fields and passes them to NewUserController,
 * which checks, stores and audits the account.
 */
#include "app/screens/users/UsersManagementDesktop.h"

#include "app/services/Scheduler.h"
#include "records/QuenrixUtils.h"
#include "records/audit/AuditTrail.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <memory>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcUsers, "quenrix.screens.users")

// Digest comparison whose time does not depend on where the texts differ.
bool DigestsEqual(const QString& stored, const QString& computed)
{
    // Lower-casing makes the letter case of the digests irrelevant: "AB12" equals "ab12". An empty
    // digest matches nothing, so an account stored without one cannot be logged in to by password.
    const QByteArray a = stored.toLower().toLatin1();
    const QByteArray b = computed.toLower().toLatin1();
    if (a.size() != b.size() || a.isEmpty())
        return false;
    // A differing bit, once set here, stays set. 'a' (0x61) against 'c' (0x63) leaves 0x02, so the
    // result is false however the remaining characters compare.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

// --- UserPasswordValidator ----------------------------------------------------------------

QString UserPasswordValidator::Filter(const QString& text, bool* removed)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar ch : text)
        if (kAllowed.contains(ch))
            kept.append(ch);
    // Filtering only drops characters, so comparing lengths is enough: 8 typed and 7 kept means
    // one was refused.
    if (removed)
        *removed = kept.size() != text.size();
    return kept;
}

bool UserPasswordValidator::IsAllowed(const QString& text)
{
    bool removed = false;
    Filter(text, &removed);
    return !removed;
}

bool UserPasswordValidator::LongEnough(const QString& password, int minLength)
{
    // The limit itself is accepted: with a minimum of 8, 8 characters pass and 7 do not.
    return password.size() >= minLength;
}

UserPasswordValidator::UserPasswordValidator(CredentialFields& fields_) : fields(fields_)
{
}

// Works on differences from the texts seen at the last call, so calling it again with unchanged
// fields does nothing. Code that sets the button directly must allow for this, because Validate
// will not restore the button until a text changes.
void UserPasswordValidator::Validate()
{
    if (fields.login != seenLogin) {
        curlength_login = static_cast<int>(fields.login.size());
        bool removed = false;
        fields.login = Filter(fields.login, &removed);
        if (removed)
            fields.message.Display(kUseLatin);
        // The filtered text is remembered, not the typed one; otherwise a refused character would
        // make the next call see a change that is not there.
        seenLogin = fields.login;
        if (fields.login.isEmpty())
            EnableButton(false);
        else if (!fields.password.isEmpty())
            EnableButton(true);
    }
    if (fields.password != seenPassword) {
        // Makes the block below decide the button again after a password change.
        hasChangedButtonStance = false;
        curlength_pass = static_cast<int>(fields.password.size());
        bool removed = false;
        fields.password = Filter(fields.password, &removed);
        if (removed)
            fields.message.Display(kUseLatin);
        seenPassword = fields.password;
    }
    // A password with no login leaves the button alone, since the login step above already turned
    // it off. Login "ann" with no password keeps it off; typing a password then turns it on.
    if (!hasChangedButtonStance) {
        hasChangedButtonStance = true;
        if (fields.password.isEmpty())
            EnableButton(false);
        else if (!fields.login.isEmpty())
            EnableButton(true);
    }
}

void UserPasswordValidator::EnableButton(bool v)
{
    fields.buttonEnabled = v;
    fields.buttonOpacity = v ? 1.0 : 0.2;
}

// --- NewUserController ---------------------------------------------------------------------

UserPtr FindAccount(const GameProgressData& progress, const QString& name)
{
    // The match is exact, including letter case, and the first one wins. The shared pointer
    // returned refers to the stored account, so a change made through it changes the store's data.
    for (const UserPtr& user : progress.users)
        if (user && user->username == name)
            return user;
    return nullptr;
}

NewUserController::NewUserController(MainDataStorage& store_, int minLength)
    : store(store_), minPasswordLength(minLength)
{
}

bool NewUserController::ApplyAddNewUser(const QString& login, const QString& password,
                                        MessageLine& errorTween, bool isAdd, bool isAdmin)
{
    // The checks stop at the first failure, so one message is shown for each attempt.
    if (login.isEmpty()) {
        errorTween.Display(kTypeName);
        return false;
    }
    if (password.isEmpty()) {
        errorTween.Display(kPasswordNotNull);
        return false;
    }
    // The forms filter already; this keeps any other caller to the same set.
    if (!UserPasswordValidator::IsAllowed(login) || !UserPasswordValidator::IsAllowed(password)) {
        errorTween.Display(UserPasswordValidator::kUseLatin);
        return false;
    }
    if (!UserPasswordValidator::LongEnough(password, minPasswordLength)) {
        errorTween.Display(UserPasswordValidator::kPasswordTooShort,
                           QString::number(minPasswordLength));
        return false;
    }
    // Changing an existing account needs the checks alone. The caller gets false here too, and has
    // to look at the message line to tell a pass from a refusal.
    if (!isAdd)
        return false;
    // Accounts are found by name, so a second one with the same name is refused.
    if (FindExistingUsers(login)) {
        errorTween.Display(kUserExists);
        return false;
    }
    auto user = std::make_shared<UserData>();
    user->username = login;
    user->isAdmin = isAdmin;
    user->userpassword = QuenrixUtils::GetMd5Hash(password);
    // Read before the move below, which leaves user null.
    const QJsonObject values = AuditTrail::Values(*user);
    store.progress.users.push_back(std::move(user));
    // When saving fails the account still exists in memory and the call still returns true.
    if (!store.SaveGameProgress())
        qCWarning(lcUsers).noquote() << "New account not saved:" << store.LastError();
    QJsonObject before, after;
    AuditTrail::Diff({}, values, &before, &after);
    // Set for accounts made from the login screen: the entry is recorded with an empty name in
    // place of a logged-in user.
    if (byNobody)
        AuditTrail::RecordBy(QString(), AuditAction::kAccountAdded,
                             AuditTrail::AccountObject(login), {}, after);
    else
        AuditTrail::Record(AuditAction::kAccountAdded, AuditTrail::AccountObject(login), {}, after);
    return true;
}

bool NewUserController::FindExistingUsers(const QString& log) const
{
    return FindAccount(store.progress, log) != nullptr;
}

// --- NewLoginUserUI ------------------------------------------------------------------------

NewLoginUserUI::NewLoginUserUI(MainDataStorage& store_, Scheduler& scheduler, bool allowed_,
                               int minLength)
    : store(store_), timers(scheduler), allowed(allowed_), minPasswordLength(minLength)
{
}

NewLoginUserUI::~NewLoginUserUI()
{
    // A pending hide captures this and must not fire after destruction.
    timers.Cancel(kHideTask);
}

void NewLoginUserUI::Init()
{
    // Until this has run there is no controller or validator: the setters store unfiltered text
    // and ClickedApply does nothing.
    nuControll.emplace(store, minPasswordLength);
    nuControll->byNobody = true;
    validator.emplace(view.fields);
    view.bg = false;
    view.fullPanel = false;
    view.workPanel = false;
    validator->Validate();
    Changed();
}

void NewLoginUserUI::ClickedShowPanel()
{
    if (!allowed) {
        qCInfo(lcUsers) << "New account refused: the site does not allow self-registration";
        return;
    }
    // Reopening soon after closing would otherwise let the earlier hide task take away the panel
    // that has just been shown.
    timers.Cancel(kHideTask);
    view.fullPanel = true;
    view.bg = true;
    view.workPanel = true;
    view.fields.login.clear();
    view.fields.password.clear();
    if (validator)
        validator->Validate();
    Changed();
}

void NewLoginUserUI::SetLogin(const QString& text)
{
    view.fields.login = text;
    if (validator)
        validator->Validate();
    Changed();
}

void NewLoginUserUI::SetPassword(const QString& text)
{
    view.fields.password = text;
    if (validator)
        validator->Validate();
    Changed();
}

void NewLoginUserUI::ClickedApply()
{
    // Permission is checked here as well as on opening, because this call does not look at whether
    // the panel is open.
    if (!nuControll || !allowed)
        return;
    // Accounts made here are never administrators.
    const bool added = nuControll->ApplyAddNewUser(view.fields.login, view.fields.password,
                                                   view.fields.message, true, false);
    if (!added) {
        Changed();
        return;
    }
    if (onUserAdded)
        onUserAdded();
    CallHide();
}

void NewLoginUserUI::CallHide()
{
    view.bg = false;
    view.workPanel = false;
    // The typed password is not kept once the panel goes.
    view.fields.password.clear();
    if (validator)
        validator->Validate();
    // Closing has two steps: the background and work panel flags drop at once, and the full panel
    // flag follows after the delay.
    timers.RunOnce(kHideTask, kHideDelaySeconds, [this] { HideFullPanel(); });
    Changed();
}

void NewLoginUserUI::HideFullPanel()
{
    view.fullPanel = false;
    Changed();
}

void NewLoginUserUI::Changed()
{
    if (viewChanged)
        viewChanged();
}

// --- UsersManagementDesktop ----------------------------------------------------------------

UsersManagementDesktop::Options UsersManagementDesktop::Options::FromSite(const SiteSettings& site)
{
    // allowSkip is not read from the site settings and keeps its default unless the caller sets
    // it.
    Options o;
    o.selfRegistration = site.SelfRegistration();
    o.minPasswordLength = site.MinPasswordLength();
    return o;
}

UsersManagementDesktop::UsersManagementDesktop(IUsersHost& host_, Options options_)
    : host(host_), options(options_),
      newLoginUserUI(host_.Store(), host_.Timers(), options_.selfRegistration,
                     options_.minPasswordLength),
      validator(view.fields)
{
    cnt = 0;
    newLoginUserUI.Init();
    view.skipShown = options.allowSkip;
    view.newAccountShown = options.selfRegistration;
}

void UsersManagementDesktop::Show()
{
    // LoginCompleted sets this flag and returns early while it is set, so without the reset the
    // next login would not complete.
    isTweening = false;
    host.SetLogged(false);
    view.active = true;
    view.shown = true;
    ++view.fadeIns;
    // Set directly because Validate leaves the button alone when the texts are the same as last
    // time.
    validator.EnableButton(false);
    view.fields.login.clear();
    view.fields.password.clear();
    validator.Validate();
    cnt = 0;
    newLoginUserUI.onUserAdded = [this] { UserAdded(); };
    view.fields.message.Clear();
    Changed();
}

void UsersManagementDesktop::SetLogin(const QString& text)
{
    view.fields.login = text;
    validator.Validate();
    // Validate may just have enabled the button, but login has to wait until the store is loaded.
    if (view.storeLoading)
        validator.EnableButton(false);
    Changed();
}

void UsersManagementDesktop::SetPassword(const QString& text)
{
    view.fields.password = text;
    validator.Validate();
    if (view.storeLoading)
        validator.EnableButton(false);
    Changed();
}

void UsersManagementDesktop::StoreLoading(int percent)
{
    view.storeLoading = true;
    view.storePercent = percent;
    validator.EnableButton(false);
    // Progress can arrive many times; the message is displayed once so that it does not start over
    // with each percentage.
    if (view.fields.message.key != kLoading)
        view.fields.message.Display(kLoading);
    Changed();
}

void UsersManagementDesktop::StoreLoaded()
{
    // Without a load in progress, returning here keeps whatever message is on the screen.
    if (!view.storeLoading)
        return;
    view.storeLoading = false;
    view.storePercent = 100;
    view.fields.message.Clear();
    // The button is worked out from both fields because text typed during loading has already been
    // seen by Validate, which would leave it off.
    validator.EnableButton(!view.fields.login.isEmpty() && !view.fields.password.isEmpty());
    Changed();
}

void UsersManagementDesktop::ClickedApply()
{
    if (view.storeLoading)
        return;
    // Both outcomes clear the password but keep the login text, so the audit entries can still
    // name the account.
    if (CheckLoginPass()) {
        AuditTrail::Record(AuditAction::kLogin, AuditTrail::AccountObject(view.fields.login));
        LoginCompleted(true);
    } else {
        // Nobody is logged in by a refused attempt: the entry names the account tried.
        AuditTrail::RecordBy(QString(), AuditAction::kLoginRefused,
                             AuditTrail::AccountObject(view.fields.login));
        DisplayText(kAuthError);
    }
}

bool UsersManagementDesktop::CheckLoginPass()
{
    const QString name = view.fields.login;
    if (name.isEmpty() || view.storeLoading)
        return false;
    // An empty password is never checked against a stored digest, whatever the store holds.
    if (view.fields.password.isEmpty()) {
        ClearPassword();
        return false;
    }
    const QString digest = QuenrixUtils::GetMd5Hash(view.fields.password);
    GameProgressData& progress = host.Store().progress;
    // An unknown name and a wrong password end the same way, with false and the same message from
    // ClickedApply.
    for (const UserPtr& user : progress.users) {
        if (user && user->username == name && DigestsEqual(user->userpassword, digest)) {
            // currentUser shares the object in the users list, so later changes to that account
            // show through both.
            progress.currentUser = user;
            host.SetUserLabel(name);
            return true;
        }
    }
    ClearPassword();
    return false;
}

void UsersManagementDesktop::LoginCompleted(bool adminRights)
{
    // Keeps a second completion from counting another fade-out before Show runs again.
    if (isTweening)
        return;
    host.SetDetailsRaw(false);
    host.SetLogged(true);
    const UserPtr& user = host.Store().progress.currentUser;
    // All three conditions must hold. ClickedSkip passes false, so a login without a password gets
    // no administrator buttons even when the account is an administrator.
    host.ShowAdminButtons(adminRights && user && user->isAdmin);
    isTweening = true;
    // The password is not kept on a closed screen.
    view.fields.password.clear();
    validator.Validate();
    // active stays true while shown turns false; that pair is what ClickedLogOut takes as logged
    // in.
    view.shown = false;
    ++view.fadeOuts;
    Changed();
}

void UsersManagementDesktop::ClickedSkip()
{
    if (view.storeLoading)
        return;
    if (!options.allowSkip) {
        qCInfo(lcUsers) << "Skip refused: logging in without a password is not enabled";
        return;
    }
    GameProgressData& progress = host.Store().progress;
    // If the account is not in the store, currentUser stays as it was and may be null, hence the
    // null checks below.
    if (UserPtr admin = FindAccount(progress, kAdminName))
        progress.currentUser = std::move(admin);
    host.SetUserLabel(progress.currentUser ? progress.currentUser->username : QString());
    AuditTrail::Record(AuditAction::kLogin,
                       AuditTrail::AccountObject(
                           progress.currentUser ? progress.currentUser->username : QString()),
                       {}, {{QStringLiteral("withoutPassword"), true}});
    LoginCompleted(false);
}

void UsersManagementDesktop::ClickedLogOut()
{
    // Does nothing before the first Show or while the login screen is already up, so a repeated
    // click writes no second logout entry.
    if (!view.active || view.shown)
        return;
    const UserPtr& user = host.Store().progress.currentUser;
    qCInfo(lcUsers).noquote() << "Log out:" << (user ? user->username : QString());
    AuditTrail::Record(AuditAction::kLogout,
                       AuditTrail::AccountObject(user ? user->username : QString()));
    host.CloseWorkingScreens();
    host.ShowAdminButtons(false);
    host.SetUserLabel(QString());
    // Clears both fields and the message, marks the host as not logged in and lets the next login
    // complete.
    Show();
}

void UsersManagementDesktop::UserAdded()
{
    DisplayText(kUserAdded);
}

void UsersManagementDesktop::DisplayText(const QString& v)
{
    view.fields.message.Display(v);
    Changed();
}

// Leaves the login in place, so after a refused attempt only the password has to be typed again.
void UsersManagementDesktop::ClearPassword()
{
    view.fields.password.clear();
    validator.Validate();
    Changed();
}

void UsersManagementDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

} // namespace Quenrix
