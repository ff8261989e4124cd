/*
 * Parses simulator URIs with SimConfig::FromUri and compares the resulting fields, or the refusal,
 * with a table. A refused URI must give no config and a one-line reason.
 */
#include "sim/SimConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace Quenrix::Sim {
namespace {

TEST(SimConfigTest, FromUri)
{
    struct Case {
        const char* uri;
        bool ok;
        int clusters = 0, devices = 0;
        double speed = 0;
        std::uint64_t seed = 0;
        double faults = 0;
        const char* scenario = "";
        int standalone = 0;
    };
    // The first row fixes the defaults: "sim:1" is one cluster of 4 devices at speed 1 with seed 1
    // and no faults. The number after the colon counts clusters, and each parameter overrides one
    // default, so "sim:3?devices=16" keeps none of the 4. Percent escapes are decoded, so "%20"
    // becomes a space.
    const Case cases[] = {
        {"sim:1", true, 1, 4, 1, 1, 0},
        {"sim:3?devices=16&speed=60&seed=42&faults=0.01", true, 3, 16, 60, 42, 0.01},
        {"sim:2?scenario=/tmp/a%20b.json", true, 2, 4, 1, 1, 0, "/tmp/a b.json"},
        {"sim:12?devices=16&standalone=3", true, 12, 16, 1, 1, 0, "", 3},
        {"sim:1?standalone=0", true, 1, 4, 1, 1, 0},
        {"sim:1?standalone=65", false},
        {"sim:1?standalone=-1", false},
        {"sim:", false},
        {"sim:0", false},
        {"sim:x", false},
        {"hid", false},
        {"sim:1?devices=0", false},
        {"sim:1?devices=256", false},
        {"sim:1?speed=0", false},
        {"sim:1?speed=-2", false},
        {"sim:1?speed=nan", false},
        {"sim:1?faults=1.5", false},
        {"sim:1?seed=-1", false},
        {"sim:1?colour=red", false},
        {"sim:1?devices", false},
        {"sim:1?scenario=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        std::string error;
        const auto config = SimConfig::FromUri(c.uri, &error);
        // Must be fatal: the lines below dereference the config.
        ASSERT_EQ(config.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(error.find('\n'), std::string::npos);
            // A refused URI leaves no config to read.
            continue;
        }
        EXPECT_EQ(config->clusters, c.clusters);
        EXPECT_EQ(config->devicesPerCluster, c.devices);
        EXPECT_DOUBLE_EQ(config->speed, c.speed);
        EXPECT_EQ(config->seed, c.seed);
        EXPECT_DOUBLE_EQ(config->faultProbability, c.faults);
        EXPECT_EQ(config->scenarioFile, c.scenario);
        EXPECT_EQ(config->standalone, c.standalone);
    }
}

} // namespace
} // namespace Quenrix::Sim
