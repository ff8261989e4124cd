/*
 * Converts the device's test record between its fixed 80-byte block and the fields of SNvmInfo.
 * Serialize checks that the values fit before it writes anything, and Deserialize reads the same
 * offsets back, so the two must change together. The test code is text in memory but an integer in
 * the block: its leading zeros are not stored, and reading pads it again.
 */
#include "protocol/SNvmInfo.h"

#include "base/ByteOrder.h"
#include "base/Utf16.h"

#include <cctype>
#include <charconv>

namespace Quenrix {

namespace {

// The fields follow each other without gaps: 4 + 2 * 16 = 36, 36 + 8 = 44 and 44 + 2 * 18 = 80,
// the block size.
constexpr std::size_t kIdOffset = 4;
constexpr std::size_t kCodeOffset = 36;
constexpr std::size_t kAdditionalOffset = 44;

// Integer parsing as the stored records expect it: optional surrounding white space and
// one leading sign, then decimal digits, within the signed 64-bit range.
std::optional<std::int64_t> ParseInt64(std::string_view text)
{
    auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is dropped here. "+-5" has to be refused
    // by hand, or the rest would parse as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping early counts as failure too: "12a" yields 12 but leaves the "a" unread.
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Sixteen digits at least, zero-padded; a minus sign comes before the digits.
std::string SixteenDigits(std::int64_t value)
{
    // Negating as unsigned keeps the lowest 64-bit value defined, since it has no positive signed
    // counterpart.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 16)
        digits.insert(0, 16 - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

} // namespace

std::optional<SNvmInfo::Block> SNvmInfo::Serialize() const
{
    auto code = ParseInt64(QrCode);
    if (!code || ID.size() > kIdChars || QrAdditional.size() > kAdditionalChars)
        return std::nullopt;
    Block block{};
    WriteBE<std::uint32_t>(block, 0, TimeUTC);
    EncodeUtf16LE(ID, std::span(block).subspan(kIdOffset, 2 * kIdChars));
    WriteLE<std::int64_t>(block, kCodeOffset, *code);
    EncodeUtf16LE(QrAdditional, std::span(block).subspan(kAdditionalOffset, 2 * kAdditionalChars));
    return block;
}

void SNvmInfo::Deserialize(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kSize)
        return;
    TimeUTC = ReadBE<std::uint32_t>(bytes, 0);
    ID = DecodeUtf16LE(bytes.subspan(kIdOffset, 2 * kIdChars));
    // A code written as "123" comes back as "0000000000000123"; both parse to the same integer.
    QrCode = SixteenDigits(ReadLE<std::int64_t>(bytes, kCodeOffset));
    QrAdditional = DecodeUtf16LE(bytes.subspan(kAdditionalOffset, 2 * kAdditionalChars));
}

std::string SNvmInfo::ToString() const
{
    std::string text = "ID: " + Utf16ToUtf8(ID);
    text += "\tTimeUTC: " + std::to_string(TimeUTC);
    text += "\tQrCode: " + QrCode;
    text += "\tChannels: ";
    for (std::size_t i = 0; i < Channels.size(); ++i) {
        if (i > 0)
            text += ' ';
        text += std::to_string(Channels[i]);
    }
    return text;
}

} // namespace Quenrix
