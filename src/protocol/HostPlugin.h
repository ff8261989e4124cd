#pragma once

#include <optional>
#include <string>

namespace Quenrix {

// The phone build's host plugin: the runtime-permission and location prompts the application
// layer uses, and the USB host calls of TransacterJava. The plugin keeps its own USB device;
// reports travel as hexadecimal text (see JavaController).
//
// Implementations may throw; TransacterJava contains every exception. The USB calls come from
// the thread that drives the transport, the others from the UI thread.
//
// The prompts' defaults are those of a host without runtime permissions or a location
// requirement (a desktop): nothing to ask, location on.
enum class LocationServiceStatus { Stopped, Initializing, Running, Failed };

struct GeoFix {
    double latitude = 0;
    double longitude = 0;
};

class IHostPlugin {
public:
    virtual ~IHostPlugin() = default;

    // True when the Bluetooth scan and connect permissions must be asked for at run time.
    virtual bool NeedToAskPermissions() { return false; }
    virtual void RequestScanPermission() {}
    virtual void RequestConnectPermission() {}
    // Whether the system granted the runtime permission of that name
    // ("android.permission.BLUETOOTH", ...); a host without runtime permissions grants all.
    virtual bool HasUserAuthorizedPermission(const std::string&) { return true; }
    // Asks the system for one runtime permission; the answer shows in a later check.
    virtual void RequestUserPermission(const std::string&) {}
    // Asks the user to allow Bluetooth.
    virtual void InitScanPermissions() {}
    // Asks the user to switch location on.
    virtual void PleaseEnableGPS() {}
    // Whether the location service, which BLE scanning needs on some platforms, is on.
    virtual bool IsLocationEnabled() { return true; }

    // The platform's location service, read for the result mails. Without one (the default)
    // the user has not allowed it and nothing is started.
    virtual bool IsLocationEnabledByUser() { return false; }
    virtual void StartLocationService() {}
    virtual LocationServiceStatus LocationStatus() { return LocationServiceStatus::Stopped; }
    // The last position the running service found.
    virtual std::optional<GeoFix> LastLocation() { return std::nullopt; }
    virtual void StopLocationService() {}

    // Prepares the USB host device; failures are ignored by the caller.
    virtual void initUsbDevice() = 0;
    // The serials of the attached masters separated by ","; empty when none.
    virtual std::string InitList() = 0;
    // Sends one report given as 130 lower-case hexadecimal digits; the answer is not used.
    virtual std::string Write(const std::string& text) = 0;
    // Waits up to `text` (decimal milliseconds) for one report; answers it as hexadecimal
    // digits, or an empty text when none arrived.
    virtual std::string Read(const std::string& text) = 0;
};

} // namespace Quenrix
