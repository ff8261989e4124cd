#pragma once

#include <string>

namespace Quenrix {

// The USB host calls of the phone build's host plugin, as TransacterJava uses them. The plugin
// keeps its own USB device; reports travel as hexadecimal text (see JavaController).
//
// Implementations may throw; TransacterJava contains every exception. Calls come from the thread
// that drives the transport.
//
// The plugin's permission and location prompts belong to the application layer, not here.
class IHostPlugin {
public:
    virtual ~IHostPlugin() = default;

    // Prepares the USB host device; failures are ignored by the caller.
    virtual void initUsbDevice() = 0;
    // The serials of the attached masters separated by ","; empty when none.
    virtual std::string InitList() = 0;
    // Sends one report given as 130 lower-case hexadecimal digits; the answer is not used.
    virtual std::string Write(const std::string& text) = 0;
    // Waits up to `text` (decimal milliseconds) for one report; answers it as hexadecimal
    // digits, or an empty text when none arrived.
    virtual std::string Read(const std::string& text) = 0;
};

} // namespace Quenrix
