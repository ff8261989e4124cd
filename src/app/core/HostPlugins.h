#pragma once

#include "protocol/HostPlugin.h"

#include <set>
#include <string>
#include <vector>

// The host plugins the application runs with where there is no phone platform: the desktop's
// (no runtime permissions, no USB host device of its own: the desktop reaches its masters
// through hidapi) and a scriptable one for tests and the simulated phone.
namespace Quenrix {

class DesktopHostPlugin final : public IHostPlugin {
public:
    void initUsbDevice() override {}
    std::string InitList() override { return {}; }
    std::string Write(const std::string&) override { return {}; }
    std::string Read(const std::string&) override { return {}; }
};

// Permissions and location as the test sets them; counts the prompts.
class ScriptedHostPlugin final : public IHostPlugin {
public:
    bool needToAskPermissions = false;
    bool locationEnabled = true;
    int scanPermissionRequests = 0;
    int connectPermissionRequests = 0;
    int allowBluetoothPrompts = 0;
    int enableLocationPrompts = 0;
    // Runtime permissions not granted yet; a request grants its permission when
    // `grantOnRequest` is set (the operator says yes), else it only counts.
    std::set<std::string> denied;
    bool grantOnRequest = false;
    std::vector<std::string> permissionRequests;

    bool NeedToAskPermissions() override { return needToAskPermissions; }
    void RequestScanPermission() override
    {
        ++scanPermissionRequests;
        Requested("android.permission.BLUETOOTH_SCAN");
    }
    void RequestConnectPermission() override
    {
        ++connectPermissionRequests;
        Requested("android.permission.BLUETOOTH_CONNECT");
    }
    bool HasUserAuthorizedPermission(const std::string& name) override
    {
        return denied.count(name) == 0;
    }
    void RequestUserPermission(const std::string& name) override { Requested(name); }
    void InitScanPermissions() override { ++allowBluetoothPrompts; }
    void PleaseEnableGPS() override { ++enableLocationPrompts; }
    bool IsLocationEnabled() override { return locationEnabled; }

    // The location service: allowed or not, its status as the test moves it, the fix it has.
    bool locationAllowed = false;
    LocationServiceStatus locationStatus = LocationServiceStatus::Stopped;
    // The status a start leaves (Initializing: the test moves it on later).
    LocationServiceStatus statusAfterStart = LocationServiceStatus::Initializing;
    std::optional<GeoFix> fix;
    int locationStarts = 0;
    int locationStops = 0;

    bool IsLocationEnabledByUser() override { return locationAllowed; }
    void StartLocationService() override
    {
        ++locationStarts;
        locationStatus = statusAfterStart;
    }
    LocationServiceStatus LocationStatus() override { return locationStatus; }
    std::optional<GeoFix> LastLocation() override { return fix; }
    void StopLocationService() override
    {
        ++locationStops;
        locationStatus = LocationServiceStatus::Stopped;
    }

    void initUsbDevice() override {}
    std::string InitList() override { return {}; }
    std::string Write(const std::string&) override { return {}; }
    std::string Read(const std::string&) override { return {}; }

private:
    void Requested(const std::string& name)
    {
        permissionRequests.push_back(name);
        if (grantOnRequest)
            denied.erase(name);
    }
};

} // namespace Quenrix
