#pragma once

#include "app/screens/users/UsersManagementDesktop.h"

#include <QString>

#include <functional>
#include <vector>

// The administrator's account management, the options screen's accounts tab: the list of
// operator accounts, the panel that adds an account or changes one's password and rights, and
// the confirmation that deletes one. "Admin" is never deleted and keeps its rights. It
// publishes a View (texts as localization keys) and tells `viewChanged`; the widgets render
// it through the options screen and forward edits and clicks. UI thread only.
namespace Quenrix {

class MainDataStorage;

// What the account management needs from the rest of the application.
class IAccountsHost {
public:
    virtual ~IAccountsHost() = default;
    virtual MainDataStorage& Store() = 0;
    // Administrator rights of the current login (false after a login without a password).
    virtual bool AdminRights() const = 0;
};

class AccountsDesktop {
public:
    struct Row {
        QString name;
        bool crown = false;     // an administrator
        bool deletable = false; // every account but "Admin"
    };

    struct View {
        std::vector<Row> rows;
        bool addModifyPanel = false;
        QString addModifyHeader; // key
        bool loginEditable = true;
        bool isAdminToggle = false; // a new account is an operator unless ticked
        CredentialFields fields;    // name, password, apply button and message line
        bool deletePanel = false;
        QString deleteUserName;
    };

    // `minPasswordLength`: the fewest characters of a new or changed password.
    explicit AccountsDesktop(IAccountsHost& host,
                             int minPasswordLength = SiteSettings::kDefaultMinPasswordLength);
    AccountsDesktop(const AccountsDesktop&) = delete;
    AccountsDesktop& operator=(const AccountsDesktop&) = delete;

    // Every call is refused, and changes nothing, without administrator rights.

    // The list read afresh from the store, the panels closed; false when refused. Neither this
    // nor ClosePanels tells the view: the screen that shows or hides the list tells once, with
    // its own change.
    bool Open();
    void ClosePanels();

    void ShowAddUser();
    void ShowModifyUser(int row);
    void SetUserLogin(const QString& text);
    void SetUserPassword(const QString& text);
    void SetUserAdminToggle(bool on);
    void ClickedApplyUser();
    void HideAddUser();
    void ClickedDeleteUser(int row);
    void ClickedBackFromDelete();
    void ConfirmDeleting();

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

private:
    bool Allowed(const char* what) const;
    void UsersInit();
    void SaveProgress();
    void Changed();

    IAccountsHost& host;
    MainDataStorage& store;
    View view;
    NewUserController nuControl;
    UserPasswordValidator validator;
    bool isAdd = true;
    bool hasChanged = false;
    QString userToDelete;
};

} // namespace Quenrix
