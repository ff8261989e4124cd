#pragma once

#include <string>

namespace Quenrix {

// Maps a device error code (SDeviceStatus::uLastError, SError::uErrorCode) to the message
// key the screens, logs and mails look up in the localized texts. The high byte names the
// unit (1 connection, 2 current, 3 overheating, 4 start position, 5 position during the
// test, 6 pressure, 7 temperature, 8 optics, 9 cartridge memory, 10 update, 11 battery),
// the low byte the case.
class Errors {
public:
    // "ErrorUnknown" for every code not in the table, 0 included.
    static std::string GetTag(int errorFromDevice);
};

} // namespace Quenrix
