#pragma once

#include "protocol/HostPlugin.h"

#include <memory>

// The host plugin of a desktop that may tell where it is: no runtime permissions and no USB
// host device of its own (as DesktopHostPlugin), and the position from Qt Positioning (GeoClue
// on Linux) once the operator has allowed location. Without a position source the service
// fails at once and the mails go without a location. UI thread.
namespace Quenrix {

class PositioningHostPlugin final : public IHostPlugin {
public:
    explicit PositioningHostPlugin(bool allowed);
    ~PositioningHostPlugin() override;
    PositioningHostPlugin(const PositioningHostPlugin&) = delete;
    PositioningHostPlugin& operator=(const PositioningHostPlugin&) = delete;

    bool IsLocationEnabledByUser() override { return allowed; }
    void StartLocationService() override;
    LocationServiceStatus LocationStatus() override;
    std::optional<GeoFix> LastLocation() override;
    void StopLocationService() override;

    void initUsbDevice() override {}
    std::string InitList() override { return {}; }
    std::string Write(const std::string&) override { return {}; }
    std::string Read(const std::string&) override { return {}; }

private:
    struct Source;
    bool allowed;
    std::unique_ptr<Source> source;
};

} // namespace Quenrix
