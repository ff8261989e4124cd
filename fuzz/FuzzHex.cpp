// The host plugin's hexadecimal text: the helpers and TransacterJava's Read and List on
// whatever text a plugin might answer.

#include "protocol/HostPlugin.h"
#include "protocol/JavaController.h"
#include "protocol/TransacterJava.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Quenrix;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Gives the same text to every request and ignores the arguments, so one input serves as the
// answer to both Read and List.
class AnsweringPlugin final : public IHostPlugin {
public:
    explicit AnsweringPlugin(std::string answer) : _answer(std::move(answer)) {}
    void initUsbDevice() override {}
    std::string InitList() override { return _answer; }
    std::string Write(const std::string&) override { return _answer; }
    std::string Read(const std::string&) override { return _answer; }

private:
    std::string _answer;
};

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Folds only A to F, which is enough because it is applied to text already known to be
// hexadecimal.
char Lower(char c)
{
    return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto bytes = JavaController::StringToByteArray(text);
    // Validity is worked out here independently of the converter. Empty text counts as valid,
    // since its length is even and it has no bad digit, and must give an empty array rather than
    // nullopt.
    const bool valid = size % 2 == 0 && std::all_of(text.begin(), text.end(), IsHexDigit);
    Check(bytes.has_value() == valid);
    if (bytes) {
        Check(bytes->size() == size / 2);
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
        // The way back writes lower-case digits, so "A3" has to return as "a3".
        Check(JavaController::ByteArrayToString(*bytes) == lower);
    }

    TransacterJava transacter(std::make_shared<AnsweringPlugin>(text));
    Report report;
    // The filler makes a failed Read that leaves the report untouched visible, because failure
    // must zero it.
    report.fill(0xAA);
    const int read = transacter.Read(report, 1000);
    // Surplus bytes are accepted and ignored: 130 digits make 65 bytes, of which the first 64 are
    // compared. Anything shorter or not hexadecimal must fail.
    if (bytes && bytes->size() >= kReportSize) {
        Check(read == 0);
        Check(std::equal(report.begin(), report.end(), bytes->begin()));
    } else {
        Check(read == -1);
        Check(std::all_of(report.begin(), report.end(), [](std::uint8_t b) { return b == 0; }));
    }

    std::vector<std::string> serials;
    Check(transacter.List(0x1209, 0xB151, serials) == 0);
    const auto commas = std::count(text.begin(), text.end(), ',');
    // Empty entries are kept, so "a,,b" gives three serials and empty text gives one empty serial.
    // Joining them with commas must therefore restore the text exactly.
    Check(serials.size() == static_cast<std::size_t>(commas) + 1);
    std::string joined;
    for (std::size_t i = 0; i < serials.size(); ++i)
        joined += (i ? "," : "") + serials[i];
    Check(joined == text);
    return 0;
}
