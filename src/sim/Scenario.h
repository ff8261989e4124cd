#pragma once

#include <string>

// A scenario file: the fleet to start with and events at device times. One JSON object, both
// members optional (demo/fleet.json is one):
//   {"masters": [{"serial": "QXM0001",
//                 "devices": [{"status": "Available", "cartridge": "Injected",
//                              "curve": {"model": "positive", "cq": [20, 0, 0, 25]},
//                              "battery": 80, "error": "0x701", "warning": 771}]}],
//    "events": [{"at": 120, "op": "warning", "serial": "QXM0001", "address": 1,
//                "reason": 771}]}
//
// masters    replaces the whole fleet, in this order (the masters before are gone for good).
//   serial     string, optional (the next generated serial): 1 to 16 upper-case letters and
//              digits, each serial once.
//   devices    optional (the configuration's count): a count of default devices, 1..255, or an
//              array of 1 to 255 devices in address order, the first the master itself. A
//              device is an object whose members are optional and apply in this order:
//     status     a device state, as in the "status" control line
//     cartridge  an assay status name (inserted), or "none" (removed)
//     curve      {"model": ..., "cq": [...]}, as in the "curve" control line
//     battery    number 0..100, percent
//     error      integer 1..65535, raised at load
//     warning    integer -32768..65535, raised at load
// events     control lines (sim/ControlLines.h), each with "at": the device time in seconds
//            (a number 0..1e9) at which it applies. Events apply in time order (one time's in
//            file order) when the simulator is next used after their time; one that fails then
//            is reported on standard error. At load an event needs "at", an object and a known
//            op; its other members are read when it applies.
//
// A file that fails changes nothing (its events are checked before its fleet is built), and
// the reason is one line:
//   "cannot read scenario file 'PATH'"
//   "scenario file 'PATH' is not valid JSON"
//   "scenario file 'PATH' must hold one JSON object"
//   "scenario 'PATH' failed: WHAT"         anything unforeseen
//   "scenario 'PATH': WHY", WHY one of
//     "'events' must be an array"
//     "event E: WHY"                       E the event as JSON, WHY its op's or its "at"'s
//     "'masters' must be an array"
//     "each master must be an object"
//     "'serial' must be a string"
//     "master serial 'S' must be 1 to 16 upper-case letters and digits"
//     "master serial 'S' appears twice"
//     "'devices' must be 1 to 255 devices"
//     "'devices' must be a count or an array of 1 to 255 devices"
//     "each device must be an object"
//     "unknown device state V"             V as JSON
//     "unknown cartridge V (an assay status or \"none\")"
//     "a curve must be an object with 'model' and optional 'cq'", or a curve's reason
//     a member's reason as in a control line ("'battery' must be a number from ..."), or what
//     the device refuses ("the device is in Error")
namespace Quenrix::Sim {

class Fleet;

namespace Scenario {

// Loads the file at `path` into `fleet`; empty, or the reason. Throws what the JSON library
// throws for the unforeseen.
std::string Load(Fleet& fleet, const std::string& path);

} // namespace Scenario
} // namespace Quenrix::Sim
