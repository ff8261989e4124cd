#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quenrix::Sim {

// What `--transport sim:N?devices=K&standalone=M&speed=F&seed=S&faults=P&scenario=FILE` asks
// for:
//   N           clusters, 1..64: masters with K devices each (the master at address 0 among
//               them), every one of the cluster type
//   devices     K, 1..255 (default 4)
//   standalone  M, 0..64 (default 0): further masters, each one device of the standalone type
//               (hardware bit 0x1000), which is its own master; listed after the clusters
//   speed       F: device time per real time, above 0 up to 1000000 (default 1)
//   seed        S: unsigned 64-bit, for curves, serials and faults (default 1)
//   faults      P: 0..1, the probability per answer report of an injected transport fault of
//               any kind (default 0)
//   scenario    FILE (percent-escaped): a scenario file, sim/Scenario.h
// A 12-cluster fleet of 16 fills the desktop's twelve columns of sixteen cells.
struct SimConfig {
    static constexpr int kMaxClusters = 64;
    static constexpr int kMaxDevices = 255; // ENUMERATE counts devices in one byte

    int clusters = 1;
    int devicesPerCluster = 4; // the master at address 0 and the devices behind it
    double speed = 1.0;
    std::uint64_t seed = 1;
    double faultProbability = 0; // per report, of an injected transport fault
    std::string scenarioFile;    // empty: none
    int standalone = 0;          // masters of one standalone device each, after the clusters

    // nullopt and a one-line reason in `error` for anything malformed.
    static std::optional<SimConfig> FromUri(std::string_view uri, std::string* error = nullptr);
};

} // namespace Quenrix::Sim
