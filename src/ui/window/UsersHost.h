#pragma once

#include "app/screens/users/UsersManagementDesktop.h"

#include <functional>

// The login screen's host in the desktop window: the session's store, timers and polling
// switch, and the window's user label and administrator elements. UI thread.
namespace Quenrix {

class DesktopSession;

namespace Ui {

class SessionUsersHost final : public IUsersHost {
public:
    explicit SessionUsersHost(DesktopSession& desktop) : session(desktop) {}

    MainDataStorage& Store() override;
    Scheduler& Timers() override;
    void SetLogged(bool logged) override;
    void SetDetailsRaw(bool raw) override;
    void ShowAdminButtons(bool shown) override;
    void SetUserLabel(const QString& name) override;
    void CloseWorkingScreens() override;

    // Told by the window that shows them.
    std::function<void(bool)> adminButtons;
    std::function<void(const QString&)> userLabel;
    // Told after every change of the logged-in state.
    std::function<void(bool)> loggedChanged;

private:
    DesktopSession& session;
};

} // namespace Ui
} // namespace Quenrix
