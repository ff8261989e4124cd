#include "sim/SimConfig.h"

#include "sim/SimUri.h"

namespace Quenrix::Sim {

std::optional<SimConfig> SimConfig::FromUri(std::string_view uri, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<SimConfig> {
        Uri::Fail(uri, why, error);
        return std::nullopt;
    };
    const std::optional<Uri::Parts> parts = Uri::Split(uri, "sim:", error);
    if (!parts)
        return std::nullopt;

    SimConfig config;
    if (!Uri::ParseNumber(parts->count, config.clusters) || config.clusters < 1
        || config.clusters > kMaxClusters)
        return fail("the number of clusters must be 1 to " + std::to_string(kMaxClusters));

    for (const auto& [name, value] : parts->parameters) {
        std::optional<std::string> why;
        if (name == "devices") {
            if (!Uri::ParseNumber(value, config.devicesPerCluster) || config.devicesPerCluster < 1
                || config.devicesPerCluster > kMaxDevices)
                why = "devices must be 1 to 255";
        } else if (name == "standalone") {
            if (!Uri::ParseNumber(value, config.standalone) || config.standalone < 0
                || config.standalone > kMaxClusters)
                why = "standalone must be 0 to " + std::to_string(kMaxClusters);
        } else if (name == "speed") {
            why = Uri::ParseSpeed(value, config.speed);
        } else if (name == "seed") {
            why = Uri::ParseSeed(value, config.seed);
        } else if (name == "faults") {
            if (!Uri::ParseNumber(value, config.faultProbability) || !(config.faultProbability >= 0)
                || !(config.faultProbability <= 1))
                why = "faults must be a probability from 0 to 1";
        } else if (name == "scenario") {
            std::optional<std::string> file = Uri::PercentDecode(value);
            if (!file || file->empty())
                why = "scenario must name a file";
            else
                config.scenarioFile = std::move(*file);
        } else {
            why = "unknown parameter '" + std::string(name)
                  + "' (devices, standalone, speed, seed, faults, scenario)";
        }
        if (why)
            return fail(*why);
    }
    return config;
}

} // namespace Quenrix::Sim
