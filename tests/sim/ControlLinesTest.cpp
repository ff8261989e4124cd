/*
 * Drives the simulator through JSON control lines and checks both the effect on the fleet and the
 * text that comes back. Simulator::ApplyControl returns an empty string when a line applied and a
 * reason when it did not, so the checks compare against that string. The first test sends its
 * lines to a single fleet whose state carries over from line to line, while the second walks a
 * table and builds a fresh simulator for each op. Effects are read back through the fixture's
 * client or through the simulator's own queries.
 */
#include "SimFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Quenrix::Sim {
namespace {

TEST_F(SimFixture, ControlLinesApplyAndRejectClearly)
{
    const std::string s = Plain();
    // The body is pasted in as it stands, so it must be valid JSON members without a leading
    // comma. Control lines name a master by its plain serial, without the NUL that the transport
    // adds.
    auto line = [&](const std::string& body) { return "{\"serial\":\"" + s + "\"," + body + "}"; };
    // An empty slot reads as Rejected. The insert below then fills it with a cartridge of the
    // given status, which replaces the default of Injected.
    EXPECT_EQ(sim->ApplyControl(line("\"op\":\"remove\",\"address\":1")), "");
    EXPECT_EQ(Status(1).assayStatus, AssayStatus::Rejected);
    EXPECT_EQ(sim->ApplyControl(line("\"op\":\"insert\",\"address\":1,\"status\":\"Expired\"")),
              "");
    EXPECT_EQ(Status(1).assayStatus, AssayStatus::Expired);
    // Codes may be given as hexadecimal text, since JSON has no hexadecimal numbers.
    EXPECT_EQ(sim->ApplyControl(line("\"op\":\"error\",\"address\":2,\"code\":\"0x503\"")), "");
    EXPECT_EQ(Status(2).uLastError, 0x503);
    EXPECT_EQ(sim->ApplyControl(line("\"op\":\"status\",\"address\":3,\"status\":12")), "");
    EXPECT_EQ(static_cast<int>(Status(3).status), 12);
    EXPECT_EQ(sim->ApplyControl(line("\"op\":\"battery\",\"address\":0,\"percent\":35")), "");
    EXPECT_EQ(Status(0).uPercentBatteryCharge, 35);
    EXPECT_EQ(sim->ApplyControl(line("\"op\":\"curve\",\"address\":0,\"model\":\"positive\","
                                     "\"cq\":[18,0,0,24]")),
              "");
    EXPECT_EQ(sim->CurveOf(s, 0)->cq[0], 18);
    // The op gets the device ready by itself before it starts the run, so no separate step is
    // needed. A second start already fails at getting ready, because the first run is still going.
    EXPECT_EQ(sim->ApplyControl(line("\"op\":\"start\",\"address\":0,\"seconds\":600")), "");
    EXPECT_EQ(Status(0).status, DeviceStatus::InProgress);
    EXPECT_NE(sim->ApplyControl(line("\"op\":\"start\",\"address\":0")).find("refused"),
              std::string::npos); // already running
    // This op takes no serial, because the simulator names the new master itself.
    EXPECT_EQ(sim->ApplyControl("{\"op\":\"addMaster\",\"devices\":2}"), "");
    EXPECT_EQ(sim->ListSerials().size(), 2u);

    // Two of these lines are well formed and fail only because of the state: "speed" because the
    // fixture's clock is manual, and "replug" because QXM0001 is still plugged in. The serial is
    // that of the first master in a default fleet.
    const char* bad[] = {
        "",
        "{not json",
        "[1,2]",
        "{\"serial\":\"QXM0001\"}",
        "{\"op\":\"explode\"}",
        "{\"op\":\"insert\",\"serial\":\"NOPE\",\"address\":1}",
        "{\"op\":\"insert\",\"serial\":\"QXM0001\",\"address\":9}",
        "{\"op\":\"insert\",\"serial\":\"QXM0001\",\"address\":\"one\"}",
        "{\"op\":\"insert\",\"serial\":\"QXM0001\",\"address\":1,\"status\":\"Shiny\"}",
        "{\"op\":\"status\",\"serial\":\"QXM0001\",\"address\":1,\"status\":\"Sleeping\"}",
        "{\"op\":\"warning\",\"serial\":\"QXM0001\",\"address\":1}",
        "{\"op\":\"error\",\"serial\":\"QXM0001\",\"address\":1,\"code\":0}",
        "{\"op\":\"curve\",\"serial\":\"QXM0001\",\"address\":1,\"model\":\"wavy\"}",
        "{\"op\":\"curve\",\"serial\":\"QXM0001\",\"address\":1,\"model\":\"positive\",\"cq\":[1]}",
        "{\"op\":\"speed\",\"value\":10}",
        "{\"op\":\"faults\",\"probability\":2}",
        "{\"op\":\"faults\",\"probability\":0.5,\"kinds\":[\"gremlins\"]}",
        "{\"op\":\"removeDevice\",\"serial\":\"QXM0001\",\"address\":0}",
        "{\"op\":\"replug\",\"serial\":\"QXM0001\"}",
        "{\"op\":\"start\",\"serial\":\"QXM0001\",\"address\":1,\"seconds\":0}",
    };
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        // Only the presence of a reason on a single line is checked here; the exact words are
        // checked in the next test.
        const std::string why = sim->ApplyControl(b);
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(why.find('\n'), std::string::npos);
    }
}

// Every op of sim/ControlLines.h: a line that applies, and malformed or refused lines with the
// reason each gives, word for word.
TEST_F(SimFixture, ControlVocabularyAppliesEachOpAndNamesWhatIsWrong)
{
    struct Bad {
        std::string line;
        std::string reason;
    };
    // The good lines run in turn on a fresh fleet, then effect inspects the result, then the bad
    // lines run on the same, already changed fleet. A bad line may therefore rely on a good one:
    // the second "unplug" is refused only because the good line unplugged the master before.
    struct Case {
        std::string op;
        std::vector<std::string> good; // each applies, in turn
        std::function<void(SimFixture&)> effect;
        std::vector<Bad> bads;
    };
    auto none = [](SimFixture&) {};
    // Unlike in the test above, this is a whole JSON member and not the bare serial.
    const std::string s = R"("serial":"QXM0001")";
    // {"op":OP,"serial":"QXM0001","address":A,MEMBERS}
    auto on = [&](const char* op, int address, const std::string& members = "") {
        // Empty members add no comma: on("remove", 1) gives
        // {"op":"remove","serial":"QXM0001","address":1}.
        return R"({"op":")" + std::string(op) + "\"," + s + ",\"address\":"
               + std::to_string(address) + (members.empty() ? "" : "," + members) + "}";
    };
    // Rows with two mistakes fix the order of the checks. Serial "NOPE" with address "one" reports
    // the master, address 9 with status "Shiny" reports the missing device, and probability 2 with
    // kinds 5 reports the kinds. The range of 'reason' joins the signed and unsigned 16-bit
    // ranges, -32768 to 65535, so 70000 is just outside what either can hold.
    const Case cases[] = {
        {"(any)",
         {},
         none,
         {{"", "malformed JSON control line"},
          {"{\"op\":", "malformed JSON control line"},
          {"[1,2]", "a control line must be a JSON object"},
          {"{\"op\":5}", "a control line needs an 'op' string"},
          {"{\"op\":\"explode\"}", "unknown op 'explode'"}}},
        {"insert",
         {on("insert", 1, R"("status":"Expired")")},
         [](SimFixture& f) { EXPECT_EQ(f.Status(1).assayStatus, AssayStatus::Expired); },
         {{on("insert", 1, R"("status":"Shiny")"), "unknown assay status 'Shiny'"},
          {on("insert", 1, R"("status":3)"), "'status' must be a string"},
          {on("insert", 9, R"("status":"Shiny")"), "no device at address 9 of QXM0001"},
          {R"({"op":"insert","serial":"NOPE","address":"one"})", "no master 'NOPE'"},
          {R"({"op":"insert","address":1})", "'serial' must be a string"}}},
        {"remove",
         {on("remove", 1)},
         [](SimFixture& f) { EXPECT_EQ(f.Status(1).assayStatus, AssayStatus::Rejected); },
         {{R"({"op":"remove",)" + s + "}", "'address' must be an integer from 0 to 255"},
          {R"({"op":"remove",)" + s + R"(,"address":256})",
           "'address' must be an integer from 0 to 255"}}},
        {"warning",
         {on("warning", 1, R"("reason":"0x303")")},
         [](SimFixture& f) { EXPECT_EQ(f.Status(1).status, DeviceStatus::Warning); },
         {{on("warning", 1, R"("reason":70000)"),
           "'reason' must be an integer from -32768 to 65535"}}},
        {"error",
         {on("error", 2, R"("code":"0x503")")},
         [](SimFixture& f) { EXPECT_EQ(f.Status(2).uLastError, 0x503); },
         {{on("error", 2, R"("code":0)"), "'code' must be an integer from 1 to 65535"},
          {on("error", 2, R"("code":"0xZZ")"), "'code' must be an integer from 1 to 65535"}}},
        {"status",
         {on("status", 3, R"("status":"Maintenance")")},
         [](SimFixture& f) { EXPECT_EQ(f.Status(3).status, DeviceStatus::Maintenance); },
         {{on("status", 3, R"("status":"Sleeping")"),
           "'status' must be a device state name or a number from 0 to 255"},
          {on("status", 3, R"("status":300)"),
           "'status' must be a device state name or a number from 0 to 255"}}},
        {"unplug",
         {R"({"op":"unplug",)" + s + "}"},
         [](SimFixture& f) { EXPECT_TRUE(f.sim->ListSerials().empty()); },
         {{R"({"op":"unplug"})", "'serial' must be a string"},
          {R"({"op":"unplug",)" + s + "}", "QXM0001 is already unplugged"}}},
        {"replug",
         {R"({"op":"unplug",)" + s + "}", R"({"op":"replug",)" + s + "}"},
         [](SimFixture& f) { EXPECT_EQ(f.sim->ListSerials().size(), 1u); },
         {{R"({"op":"replug",)" + s + "}", "QXM0001 is already plugged in"},
          {R"({"op":"replug","serial":7})", "'serial' must be a string"}}},
        {"addDevice",
         {R"({"op":"addDevice",)" + s + "}"},
         [](SimFixture& f) { EXPECT_TRUE(f.sim->StatusOf("QXM0001", 4).has_value()); },
         {{R"({"op":"addDevice","serial":"QXM0009"})", "no master 'QXM0009'"}}},
        {"removeDevice",
         {on("removeDevice", 3)},
         [](SimFixture& f) { EXPECT_FALSE(f.sim->StatusOf("QXM0001", 3).has_value()); },
         {{on("removeDevice", 0), "the master itself (address 0) cannot be removed"},
          {on("removeDevice", 7), "no device at address 7 of QXM0001"},
          {R"({"op":"removeDevice",)" + s + R"(,"address":"x"})",
           "'address' must be an integer from 0 to 255"}}},
        {"addMaster",
         {R"({"op":"addMaster","devices":2})"},
         [](SimFixture& f) { EXPECT_EQ(f.sim->ListSerials().size(), 2u); },
         {{R"({"op":"addMaster","devices":0})", "'devices' must be an integer from 1 to 255"}}},
        {"speed",
         {R"({"op":"speed","value":60})"},
         [](SimFixture& f) {
             // The cast to a reference throws std::bad_cast if the clock is not a RealClock, so
             // this effect depends on the clock that the loop below installs.
             EXPECT_DOUBLE_EQ(dynamic_cast<RealClock&>(f.sim->Clock()).Speed(), 60);
         },
         {{R"({"op":"speed","value":0})",
           "'value' must be a number from 0.001000 to 1000000.000000"}}},
        {"curve",
         {on("curve", 1, R"("model":"positive","cq":[18,0,0,24])")},
         [](SimFixture& f) { EXPECT_EQ(f.sim->CurveOf("QXM0001", 1)->cq[3], 24); },
         {{on("curve", 1, R"("model":"wavy")"),
           "unknown curve model 'wavy' (positive, negative, invalid)"},
          {on("curve", 1, R"("cq":[1,0,0,0])"), "'model' must be a string"},
          {on("curve", 1, R"("model":"positive","cq":[1])"),
           "'cq' must be an array of 4 numbers (minutes, 0: none)"},
          {on("curve", 1, R"("model":"positive","cq":[1,0,0,500])"),
           "'cq' values must be numbers from 0 to 240"}}},
        {"battery",
         {on("battery", 0, R"("percent":35)")},
         [](SimFixture& f) { EXPECT_EQ(f.Status(0).uPercentBatteryCharge, 35); },
         {{on("battery", 0, R"("percent":135)"),
           "'percent' must be a number from 0.000000 to 100.000000"}}},
        {"faults",
         {R"({"op":"faults","probability":0,"kinds":["drop","stall"]})"},
         none,
         {{R"({"op":"faults","probability":2})",
           "'probability' must be a number from 0.000000 to 1.000000"},
          {R"({"op":"faults","probability":2,"kinds":5})",
           "'kinds' must be an array of fault names"},
          {R"({"op":"faults","probability":0.5,"kinds":["gremlins"]})",
           "unknown fault kind \"gremlins\" (drop, delay, duplicate, otherCommand, errorBit, "
           "stall)"}}},
        {"start",
         {on("start", 1, R"("seconds":600)")},
         [](SimFixture& f) { EXPECT_EQ(f.Status(1).status, DeviceStatus::InProgress); },
         {{on("start", 1, R"("seconds":0)"), "'seconds' must be an integer from 1 to 65535"},
          {on("start", 1, R"("seconds":600)"), "the device refused to get ready (code 2)"}}},
    };

    // Collects the ops that really ran, to be compared with the full list after the loop.
    std::set<std::string> ops;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        ops.insert(c.op);
        // A real clock, for "speed"; nothing here waits for device time.
        sim = std::make_shared<Simulator>(SimConfig{}, std::make_shared<RealClock>(1.0));
        // The simulator was replaced without Make, so the client must be bound to the new one, or
        // Status would go on asking the old fleet. The fixture's serial stays valid because a
        // default fleet names its first master QXM0001 again. The fixture's manual clock has no
        // hold on this simulator.
        q.SetTransacter(std::make_shared<SimTransacter>(sim, std::chrono::microseconds(0)));
        // Applied in order, as "replug" needs its "unplug" first. A failure ends the whole test,
        // since the effect and the bad lines rest on these.
        for (const std::string& line : c.good)
            ASSERT_EQ(sim->ApplyControl(line), "") << line;
        // The "(any)" row has no good lines and so no effect to look at; its bad lines fail before
        // any op is carried out.
        if (!c.good.empty())
            c.effect(*this);
        // The comparison is exact, so a change of wording in the simulator has to be made in the
        // table too.
        for (const Bad& b : c.bads)
            EXPECT_EQ(sim->ApplyControl(b.line), b.reason) << b.line;
    }
    // The list is written out so that a row lost from the table fails the test. A new op needs
    // both a row and an entry here.
    EXPECT_EQ(ops,
              (std::set<std::string>{"(any)", "insert", "remove", "warning", "error", "status",
                                     "unplug", "replug", "addDevice", "removeDevice", "addMaster",
                                     "speed", "curve", "battery", "faults", "start"}));

    // Make puts the fixture back on its manual clock. The same line that applied under the real
    // clock is now refused, though its value is in range.
    Make(SimConfig{});
    EXPECT_EQ(sim->ApplyControl(R"({"op":"speed","value":60})"),
              "the speed of a manual clock cannot be set");
}

} // namespace
} // namespace Quenrix::Sim
