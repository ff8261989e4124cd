#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

// The simulator's control language: one JSON object a line, its operation named by "op".
// quenrix-sim reads these lines on standard input and answers each {"ok":true} or
// {"ok":false,"error":REASON}; Simulator::ApplyControl takes one line; the Simulator's
// Unplug, Replug, AddDevice and RemoveDevice (as the demo's simulator panel calls them) are
// these ops; and a scenario's events are these lines with an "at" (sim/Scenario.h).
//
// A line does what it says or gives one reason, the first fault found, in this order: the line
// and its op; the op's members for the fleet-wide ops; then "serial", the master, "address"
// and the device; then the op's members; then what the device itself refuses. Members not
// listed are ignored; names are case-sensitive as written here.
//
// Any line
//   not JSON                          "malformed JSON control line"
//   not a JSON object                 "a control line must be a JSON object"
//   no "op" string                    "a control line needs an 'op' string"
//   an op not listed below            "unknown op 'OP'"
//   anything unforeseen               "control line failed: WHAT"
//
// Members by kind (KEY: the member's name; a missing member is malformed unless optional)
//   string    "'KEY' must be a string"
//   integer   a JSON integer, an integral number, or a string with a decimal or 0x-prefixed
//             hexadecimal integer ("0x503"): "'KEY' must be an integer from LOW to HIGH"
//   number    a JSON number: "'KEY' must be a number from LOW to HIGH", with the bounds in six
//             decimals ("'percent' must be a number from 0.000000 to 100.000000")
//
// The fleet
//   {"op":"addMaster","devices":4}
//       devices       integer 1..255, optional (the configuration's devices per master).
//                     A master under the next serial (QXM0001, ...), its devices powering up.
//       standalone    true or false, optional (false): true makes the master one device of
//                     the standalone type (hardware bit 0x1000), `devices` then ignored.
//                     "'standalone' must be true or false"
//   {"op":"speed","value":60}
//       value         number 0.001..1000000: device time per real time.
//                     "the speed of a manual clock cannot be set"
//   {"op":"faults","probability":0.05,"kinds":["drop","stall"]}
//       probability   number 0..1: of an injected fault per answer report, for every master.
//       kinds         optional (all kinds): of drop, delay, duplicate, otherCommand, errorBit,
//                     stall; checked before probability.
//                     "'kinds' must be an array of fault names"
//                     "unknown fault kind K (drop, delay, duplicate, otherCommand, errorBit,
//                     stall)", K as JSON ("\"gremlins\"", 5)
//
// A master: each op from here on names one
//       serial        string (trailing NULs ignored).
//                     "no master 'S'", also for a master that a scenario's fleet replaced
//   {"op":"unplug","serial":S}        it leaves the list.  "S is already unplugged"
//   {"op":"replug","serial":S}        back, its devices powering up (Initialization for 2 s).
//                                     "S is already plugged in"
//   {"op":"addDevice","serial":S}     a device at the next address, powering up; the master's
//                                     cluster-changed flag is set.  "S has no free address"
//
// A device: each op from here on names one behind the master
//       address       integer 0..255 (0: the master itself).
//   {"op":"removeDevice","serial":S,"address":A}
//                     The devices behind move up one address; cluster-changed is set.
//                     "the master itself (address 0) cannot be removed"
//                     "no device at address A of S"
//   Each op below: "no device at address A of S"
//   {"op":"insert","serial":S,"address":A,"status":"Injected"}      a cartridge goes in
//       status        string, optional (Injected): Rejected, Injected, Ready, Used, Expired,
//                     Error, UnsupportedFirmware or UnsupportedSoftware.
//                     "unknown assay status 'NAME'"; "a run is in progress"
//   {"op":"remove","serial":S,"address":A}      the cartridge comes out (mid-run: error 0x503)
//                     "no cartridge is inserted"
//   {"op":"warning","serial":S,"address":A,"reason":771}   holds a run until answered
//       reason        integer -32768..65535.
//                     "the device is in Error"
//   {"op":"error","serial":S,"address":A,"code":"0x503"}   ends a run
//       code          integer 1..65535.
//   {"op":"status","serial":S,"address":A,"status":"Maintenance"}
//       status        Initialization, Available, Ready, InProgress, Finished, Error,
//                     Maintenance, FirmwareUpdate, Warning, or an integer 0..255.
//                     "'status' must be a device state name or a number from 0 to 255"
//                     Warning raises one with the last reason ("the device is in Error"),
//                     Error one with the last code (none yet: 0x101).
//   {"op":"start","serial":S,"address":A,"seconds":2400}
//       seconds       integer 1..65535, optional (2400). Sets the cartridge ready and starts a
//                     run through the firmware, as the operator's application does.
//                     "the device refused to get ready (code N)"
//                     "the device refused the start (code N)", N the firmware's refusal code
//   {"op":"curve","serial":S,"address":A,"model":"positive","cq":[22,0,0,26]}
//                     The curve of the points to come; those measured stay.
//       model         string: positive, negative or invalid.
//                     "unknown curve model 'M' (positive, negative, invalid)"
//       cq            optional: 4 numbers 0..240, the minute each channel crosses (0: never).
//                     "'cq' must be an array of 4 numbers (minutes, 0: none)"
//                     "'cq' values must be numbers from 0 to 240"
//   {"op":"battery","serial":S,"address":A,"percent":35}
//       percent       number 0..100.
namespace Quenrix::Sim {

class Fleet;

namespace ControlLines {

// Parses one line and applies it now; empty, or the reason.
std::string ApplyText(Fleet& fleet, std::string_view text);
// Applies one line now, under the fleet's lock.
std::string Apply(Fleet& fleet, const nlohmann::json& line);

// Empty when `line` is an object with a known op, else the reason. Members are read when it
// applies: a scenario checks its events this far when it loads.
std::string Check(const nlohmann::json& line);
// Applies `line` at device time `now`; the caller holds the fleet's lock (Fleet::Locked).
std::string ApplyLocked(Fleet& fleet, const nlohmann::json& line, std::int64_t now);

} // namespace ControlLines
} // namespace Quenrix::Sim
