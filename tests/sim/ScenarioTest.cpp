/*
 * Loads scenario files and checks the fleet they describe, the events they schedule and the
 * refusal of faulty files. The test writes JSON to a temporary path, loads it with LoadScenario
 * and reads the devices back through the fixture's client while it advances the manual clock. The
 * path is then rewritten with each bad text, and the loaded fleet must survive them all.
 */
#include "SimFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace Quenrix::Sim {
namespace {

TEST_F(SimFixture, ScenarioDescribesTheFleetAndTimedEvents)
{
    const std::string path = ::testing::TempDir() + "sim_scenario_test.json";
    {
        // The block closes the stream, so the text is on disk before it is loaded.
        std::ofstream out(path);
        // The events are listed out of time order on purpose: the one at 30 s must still fire
        // first.
        out << R"({
  "masters": [
    {"serial": "BENCH1", "devices": [
      {"status": "Available", "cartridge": "Ready", "battery": 42,
       "curve": {"model": "positive", "cq": [20, 0, 0, 26]}},
      {"cartridge": "none"},
      {"error": "0x601"}]},
    {"devices": 2}],
  "events": [
    {"at": 60, "op": "warning", "serial": "BENCH1", "address": 0, "reason": 771},
    {"at": 30, "op": "insert", "serial": "BENCH1", "address": 1}]
})";
    }
    std::string error;
    ASSERT_TRUE(sim->LoadScenario(path, &error)) << error;
    const auto serials = sim->ListSerials();
    ASSERT_EQ(serials.size(), 2u);
    EXPECT_EQ(serials[0], "BENCH1");
    // Loading replaced the fleet, so At needs the new serial, with the NUL that the transport
    // counts.
    serial = "BENCH1" + std::string(1, '\0');

    SDeviceStatus ds = Status(0);
    EXPECT_EQ(ds.status, DeviceStatus::Ready);
    EXPECT_EQ(ds.uPercentBatteryCharge, 42);
    EXPECT_EQ(Status(1).assayStatus, AssayStatus::Rejected);
    EXPECT_EQ(Status(2).uLastError, 0x601);
    EXPECT_EQ(sim->CurveOf("BENCH1", 0)->cq[3], 26);

    // Event times are seconds: 30,000 ms reaches only the insert.
    clock->Advance(30'000);
    EXPECT_EQ(Status(1).assayStatus, AssayStatus::Injected);
    EXPECT_EQ(Status(0).status, DeviceStatus::Ready);
    clock->Advance(30'000);
    EXPECT_EQ(Status(0).status, DeviceStatus::Warning);
    std::int16_t reason = 0;
    ASSERT_EQ(q.Confirm(At(0), ConfirmType::GetReason, reason), Result::Success);
    EXPECT_EQ(reason, 771);

    struct Bad {
        const char* text;
        const char* mentions;
    };
    const Bad bads[] = {
        {"{\"masters\": [", "JSON"},
        {"{\"masters\": [{\"serial\": \"lower\"}]}", "serial"},
        {"{\"masters\": [{\"devices\": [{\"status\": \"Dancing\"}]}]}", "Dancing"},
        {"{\"masters\": [{\"devices\": [{\"curve\": {\"model\": \"odd\"}}]}]}", "odd"},
        {"{\"events\": [{\"op\": \"warning\"}]}", "at"},
        {"{\"events\": [{\"at\": 5, \"op\": \"fly\"}]}", "fly"},
    };
    for (const Bad& b : bads) {
        SCOPED_TRACE(b.text);
        {
            std::ofstream out(path);
            out << b.text;
        }
        error.clear();
        EXPECT_FALSE(sim->LoadScenario(path, &error));
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
        EXPECT_EQ(sim->ListSerials(), serials) << "a bad file changes nothing";
    }
    EXPECT_FALSE(sim->LoadScenario(path + ".missing", &error));
    std::remove(path.c_str());
}

} // namespace
} // namespace Quenrix::Sim
