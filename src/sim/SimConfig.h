#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quenrix::Sim {

// What `--transport sim:N?devices=K&speed=F&seed=S&faults=P&scenario=FILE` asks for.
struct SimConfig {
    static constexpr int kMaxClusters = 64;
    static constexpr int kMaxDevices = 255; // ENUMERATE counts devices in one byte

    int clusters = 1;
    int devicesPerCluster = 4; // the master at address 0 and the devices behind it
    double speed = 1.0;
    std::uint64_t seed = 1;
    double faultProbability = 0; // per report, of an injected transport fault
    std::string scenarioFile;    // empty: none

    // nullopt and a one-line reason in `error` for anything malformed.
    static std::optional<SimConfig> FromUri(std::string_view uri, std::string* error = nullptr);
};

} // namespace Quenrix::Sim
