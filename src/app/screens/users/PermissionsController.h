#pragma once

#include <QString>

#include <functional>
#include <string>

// The phone's permission screen: whether the Bluetooth runtime permissions must still be
// asked for, the sheet with its two pages, and the poll that asks the system for the first
// missing permission every 3 s from Next until everything is granted. UI thread only.
namespace Quenrix {

class IHostPlugin;
class Scheduler;

class PermissionsController {
public:
    static constexpr double kPollSeconds = 3.0;
    static inline const QString kPollTask = QStringLiteral("PermissionsController.poll");

    static inline const std::string permission_Scan = "android.permission.BLUETOOTH_SCAN";
    static inline const std::string permission_Connect = "android.permission.BLUETOOTH_CONNECT";
    static inline const std::string permission_BLUETOOTH = "android.permission.BLUETOOTH";
    static inline const std::string permission_BLUETOOTH_ADMIN =
        "android.permission.BLUETOOTH_ADMIN";
    static inline const std::string permission_ACCESS_COARSE_LOCATION =
        "android.permission.ACCESS_COARSE_LOCATION";
    static inline const std::string permission_ACCESS_FINE_LOCATION =
        "android.permission.ACCESS_FINE_LOCATION";

    struct View {
        bool panel = false;
        bool firstPage = true;
        bool secondPage = false;
        int slideIns = 0; // each play of the backdrop fade and the sheet slide adds one
    };

    PermissionsController(Scheduler& scheduler, IHostPlugin& plugin);
    ~PermissionsController();
    PermissionsController(const PermissionsController&) = delete;
    PermissionsController& operator=(const PermissionsController&) = delete;

    // True (and the sheet shown) while a permission is missing.
    bool IsNeedToShow();
    void ShowPanel();
    void HideScreen();
    void ClickedNext();
    void GotPremissions();
    bool Polling() const;

    const View& GetView() const { return view; }
    std::function<void()> viewChanged;
    // Raised once everything is granted (from the poll).
    std::function<void()> completedPermissions;

private:
    bool AllGranted();
    void Changed();

    Scheduler& timers;
    IHostPlugin& plugin;
    View view;
};

} // namespace Quenrix
