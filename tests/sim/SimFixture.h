/*
 * Gives the simulator tests a fleet, a clock they advance by hand and a real client joined by an
 * in-process transport. SetUp builds the default fleet, and a test may call Make again for another
 * one; the helpers then address its first master through the shared serial.
 */
#pragma once

#include "protocol/QuenrixMobile.h"
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenrix::Sim {

// One fleet on a manual clock, driven through the real client over a zero-latency transport.
struct SimFixture : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<Simulator> sim;
    QuenrixMobile q;
    std::string serial; // the first master, as the transport lists it (NUL included)

    void SetUp() override { Make(SimConfig{}); }

    // The clock is kept, so device time runs on from one fleet to the next. The client is bound
    // anew, as its transacter holds the old simulator.
    void Make(SimConfig config)
    {
        sim = std::make_shared<Simulator>(config, clock);
        q.SetTransacter(std::make_shared<SimTransacter>(sim, std::chrono::microseconds(0)));
        std::vector<std::string> serials;
        q.GetClusters(serials);
        serial = serials.empty() ? std::string() : serials.front();
    }

    SAddress At(int address) const { return {serial, static_cast<std::uint8_t>(address)}; }
    std::string Plain() const { return serial.substr(0, serial.size() - 1); }

    SDeviceStatus Status(int address)
    {
        SDeviceStatus ds;
        EXPECT_EQ(q.GetDeviceStatus(At(address), ds), Result::Success);
        return ds;
    }

    void StartRun(int address, int seconds)
    {
        ASSERT_EQ(q.SetAssayStatus(At(address), AssayStatus::Ready), SAS_Result::Success);
        ASSERT_EQ(q.Start(At(address), seconds, 6700), S_Result::Success);
    }

    PointGrid AllPoints(int address)
    {
        PointGrid grid;
        int n = 0;
        // The count exceeds any run here, so the answer is clipped to all points.
        EXPECT_EQ(q.GetPoints(At(address), 0, 0, 0xFFFF, grid, n), GP_Result::Success);
        return grid;
    }
};

} // namespace Quenrix::Sim
