/*
 * Keeps the account list and its two panels in step with the store. Opening copies the store's
 * users into view rows; a click passes a row number, which is turned back into a user name before
 * the account is touched. Typed text goes into view.fields, where the validator filters it and
 * sets the apply button. Adding is left to nuControl, while changing and deleting work on
 * store.progress.users here, then save and write an audit entry.
 */
#include "app/screens/users/AccountsDesktop.h"

#include "app/services/Localization.h"
#include "records/QuenrixUtils.h"
#include "records/audit/AuditTrail.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <algorithm>

namespace Quenrix {

namespace {

// The options screen's category: its accounts tab logs with the rest of it.
Q_LOGGING_CATEGORY(lcAccounts, "quenrix.options")

} // namespace

// The validator is given view.fields itself, so it corrects the typed text and the button state in
// place.
AccountsDesktop::AccountsDesktop(IAccountsHost& host_, int minPasswordLength)
    : host(host_), store(host_.Store()), nuControl(host_.Store(), minPasswordLength),
      validator(view.fields)
{
}

void AccountsDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

void AccountsDesktop::SaveProgress()
{
    // A failed save is logged and not reported to the caller: the change stays in memory and the
    // audit entry still follows.
    if (!store.SaveGameProgress())
        qCWarning(lcAccounts).noquote() << "Progress not saved:" << store.LastError();
}

bool AccountsDesktop::Allowed(const char* what) const
{
    if (host.AdminRights())
        return true;
    qCWarning(lcAccounts).noquote() << QStringLiteral("Account management refused (%1): not an "
                                                      "administrator")
                                           .arg(QLatin1String(what));
    return false;
}

bool AccountsDesktop::Open()
{
    if (!Allowed("show"))
        return false;
    UsersInit();
    return true;
}

void AccountsDesktop::ClosePanels()
{
    view.addModifyPanel = false;
    view.deletePanel = false;
}

void AccountsDesktop::UsersInit()
{
    view.fields.message.Clear();
    view.addModifyPanel = false;
    view.deletePanel = false;
    view.rows.clear();
    // Null entries are skipped, so a row number need not equal the position in the store. With
    // users {A, null, B}, B is row 1 but store entry 2, which is why accounts are looked up by
    // name.
    for (const UserPtr& user : store.progress.users) {
        if (!user)
            continue;
        view.rows.push_back(
            {user->username, user->isAdmin, user->username != UsersManagementDesktop::kAdminName});
    }
}

void AccountsDesktop::ShowAddUser()
{
    if (!Allowed("add"))
        return;
    view.addModifyPanel = true;
    isAdd = true;
    view.addModifyHeader = TrKey("New user");
    view.fields.login.clear();
    view.fields.password.clear();
    // With both fields just emptied, this leaves the apply button off until a name and a password
    // are typed.
    validator.Validate();
    // Administrator rights are given on purpose, never by leaving a default.
    view.isAdminToggle = false;
    view.loginEditable = true;
    Changed();
}

void AccountsDesktop::ShowModifyUser(int row)
{
    if (!Allowed("modify"))
        return;
    if (row < 0 || row >= static_cast<int>(view.rows.size()))
        return;
    // Looked up again by name because the row is a copy made when the list was last built; an
    // account that has gone since then opens no panel.
    const UserPtr user = FindAccount(store.progress, view.rows[static_cast<std::size_t>(row)].name);
    if (!user)
        return;
    isAdd = false;
    view.addModifyPanel = true;
    view.addModifyHeader = TrKey("Modify user");
    view.fields.login = user->username;
    view.loginEditable = false;
    view.isAdminToggle = user->isAdmin;
    view.fields.password.clear();
    validator.Validate();
    Changed();
}

void AccountsDesktop::SetUserLogin(const QString& text)
{
    // While an account is being modified its name is the key ClickedApplyUser finds it by, so
    // edits to it are ignored.
    if (!view.loginEditable)
        return;
    view.fields.login = text;
    validator.Validate();
    Changed();
}

void AccountsDesktop::SetUserPassword(const QString& text)
{
    view.fields.password = text;
    validator.Validate();
    Changed();
}

void AccountsDesktop::SetUserAdminToggle(bool on)
{
    view.isAdminToggle = on;
    Changed();
}

void AccountsDesktop::ClickedApplyUser()
{
    if (!Allowed("apply") || !view.addModifyPanel)
        return;
    CredentialFields& f = view.fields;
    if (isAdd) {
        // On success the controller has already stored, saved and audited the account, so what
        // remains is closing the panel and rebuilding the list. On failure the panel stays open
        // with the controller's message.
        if (nuControl.ApplyAddNewUser(f.login, f.password, f.message, true, view.isAdminToggle)) {
            HideAddUser();
            UsersInit();
        }
        Changed();
        return;
    }
    // The field checks show their message; an empty password is refused rather than stored
    // as the digest of nothing.
    const MessageLine before = f.message;
    // With isAdd false this runs the checks and returns false even when they pass, so the result
    // is ignored. A changed fadePlays count is what shows that a check put up a message.
    nuControl.ApplyAddNewUser(f.login, f.password, f.message, false, view.isAdminToggle);
    if (f.message.fadePlays != before.fadePlays) {
        Changed();
        return;
    }
    const UserPtr user = FindAccount(store.progress, f.login);
    if (!user) {
        Changed();
        return;
    }
    // Taken before the fields are overwritten: user points at the stored account itself, so the
    // old values are gone after the next lines.
    const QJsonObject was = AuditTrail::Values(*user);
    // "Admin" keeps its rights: it cannot be deleted, so it is the account that always lets
    // an administrator back in.
    user->isAdmin =
        user->username == UsersManagementDesktop::kAdminName ? true : view.isAdminToggle;
    user->userpassword = QuenrixUtils::GetMd5Hash(f.password);
    // Cleared only after hashing. Validate then turns the button off, so another apply needs the
    // password typed again.
    f.password.clear();
    validator.Validate();
    f.message.Display(TrKey("data updated"));
    SaveProgress();
    QJsonObject changedFrom, changedTo;
    AuditTrail::Diff(was, AuditTrail::Values(*user), &changedFrom, &changedTo);
    AuditTrail::Record(AuditAction::kAccountChanged, AuditTrail::AccountObject(user->username),
                       changedFrom, changedTo);
    // The panel stays open and the rows still show the old rights; HideAddUser sees this flag and
    // rebuilds them.
    hasChanged = true;
    Changed();
}

void AccountsDesktop::HideAddUser()
{
    view.addModifyPanel = false;
    // A typed password is not kept once its panel is closed.
    view.fields.password.clear();
    validator.Validate();
    if (!isAdd && hasChanged) {
        hasChanged = false;
        UsersInit();
    }
    Changed();
}

void AccountsDesktop::ClickedDeleteUser(int row)
{
    if (!Allowed("delete"))
        return;
    if (row < 0 || row >= static_cast<int>(view.rows.size()))
        return;
    const QString& name = view.rows[static_cast<std::size_t>(row)].name;
    if (name == UsersManagementDesktop::kAdminName)
        return;
    // The name is kept rather than the row number, so rebuilding the list before the confirmation
    // cannot change which account is meant.
    userToDelete = name;
    view.deletePanel = true;
    view.deleteUserName = name;
    Changed();
}

void AccountsDesktop::ClickedBackFromDelete()
{
    view.deletePanel = false;
    Changed();
}

void AccountsDesktop::ConfirmDeleting()
{
    // ClickedBackFromDelete closes the panel but leaves userToDelete set, so the panel check is
    // what stops a late confirmation.
    if (!Allowed("delete") || !view.deletePanel || userToDelete.isEmpty()
        || userToDelete == UsersManagementDesktop::kAdminName)
        return;
    auto& users = store.progress.users;
    const auto it = std::find_if(users.begin(), users.end(), [this](const UserPtr& user) {
        return user && user->username == userToDelete;
    });
    QJsonObject was;
    if (it != users.end()) {
        // Values are read before the erase, which may free the account. If it is already gone, was
        // stays empty and no audit entry is written, but the list is still refreshed.
        was = AuditTrail::Values(**it);
        users.erase(it);
    }
    const QString deleted = userToDelete;
    userToDelete.clear();
    SaveProgress();
    if (!was.isEmpty()) {
        QJsonObject before, after;
        AuditTrail::Diff(was, {}, &before, &after);
        AuditTrail::Record(AuditAction::kAccountDeleted, AuditTrail::AccountObject(deleted), before,
                           {});
    }
    // Rebuilds the rows and also closes the confirmation panel.
    UsersInit();
    Changed();
}

} // namespace Quenrix
