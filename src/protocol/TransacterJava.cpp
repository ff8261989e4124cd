#include "protocol/TransacterJava.h"

#include "protocol/JavaController.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Quenrix {

TransacterJava::TransacterJava(std::shared_ptr<IHostPlugin> plugin) : _plugin(std::move(plugin))
{
}

int TransacterJava::Init()
{
    try {
        if (_plugin)
            _plugin->initUsbDevice();
    } catch (...) {
        // A plugin that cannot prepare its device still answers List() and Read() later.
    }
    return 0;
}

void TransacterJava::Exit()
{
}

int TransacterJava::List(std::uint16_t, std::uint16_t, std::vector<std::string>& serials)
{
    try {
        const std::string answer = _plugin ? _plugin->InitList() : std::string();
        std::vector<std::string> found;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = answer.find(',', start);
            found.push_back(answer.substr(start, comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        serials = std::move(found);
    } catch (...) {
        // Same as an empty answer: the plugin's own device under the serial "".
        serials.assign(1, std::string());
    }
    return 0;
}

int TransacterJava::Open(std::uint16_t, std::uint16_t, const std::string&)
{
    return 0;
}

void TransacterJava::Close()
{
}

int TransacterJava::Write(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kHidReportSize)
        return -1;
    // The plugin takes the report and one zero byte after it, in place of the report number.
    std::array<std::uint8_t, kHidReportSize> wire{};
    std::copy(bytes.begin() + 1, bytes.end(), wire.begin());
    try {
        if (_plugin)
            _plugin->Write(JavaController::ByteArrayToString(wire));
    } catch (...) {
        // The plugin does not report send failures either; the read that follows will.
    }
    return 0;
}

int TransacterJava::Read(Report& bytes, std::uint32_t nTimeout)
{
    bytes.fill(0);
    if (!_plugin)
        return -1;
    try {
        const std::string answer = _plugin->Read(std::to_string(nTimeout));
        const auto decoded = JavaController::StringToByteArray(answer);
        if (!decoded || decoded->size() < kReportSize)
            return -1;
        std::copy_n(decoded->begin(), kReportSize, bytes.begin());
        return 0;
    } catch (...) {
        return -1;
    }
}

} // namespace Quenrix
