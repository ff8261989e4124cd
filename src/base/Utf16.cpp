#include "base/Utf16.h"

#include <algorithm>

namespace Quenrix {
namespace {

constexpr char16_t ReplacementCharacter = u'\uFFFD';

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

void AppendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    // The 20 bits left after the subtraction are split into two halves of ten. For U+1F600 the
    // offset is 0xF600, which gives 0xD83D and 0xDE00.
    const char32_t offset = codePoint - 0x10000;
    out += static_cast<char16_t>(0xD800 + (offset >> 10));
    out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    const auto put = [&out](char32_t byte) { out += static_cast<char>(byte); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | codePoint >> 6);
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // Shifts bind tighter than & and |, so each group is moved down before it is masked.
        // U+20AC comes out as E2 82 AC.
        put(0xE0 | codePoint >> 12);
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | codePoint >> 18);
        put(0x80 | (codePoint >> 12 & 0x3F));
        put(0x80 | (codePoint >> 6 & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

// What a lead byte promises: the number of continuation bytes and the range allowed for the
// first of them. The narrowed ranges after E0, ED, F0 and F4 are what exclude overlong forms,
// surrogates and code points above U+10FFFF (Unicode's table of well-formed sequences).
struct LeadByte {
    int continuations; // -1: never valid as a lead
    std::uint8_t firstMin;
    std::uint8_t firstMax;
};

LeadByte ClassifyLead(std::uint8_t lead)
{
    if (lead < 0x80)
        return {0, 0, 0};
    // 80 to BF can only continue a sequence, and C0 or C1 could only start an overlong form of a
    // value below 0x80.
    if (lead < 0xC2)
        return {-1, 0, 0};
    if (lead < 0xE0)
        return {1, 0x80, 0xBF};
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF};
    // ED A0 would already begin 0xD800, so the first continuation stops at 9F.
    if (lead == 0xED)
        return {2, 0x80, 0x9F};
    if (lead < 0xF0)
        return {2, 0x80, 0xBF};
    if (lead == 0xF0)
        return {3, 0x90, 0xBF};
    if (lead < 0xF4)
        return {3, 0x80, 0xBF};
    if (lead == 0xF4)
        return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and a four-byte sequence yields
    // two.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        const LeadByte kind = ClassifyLead(lead);
        if (kind.continuations < 0) {
            out += ReplacementCharacter;
            ++i;
            continue;
        }
        // Indexed by the number of continuation bytes; strips the length marker from the lead.
        constexpr std::uint8_t payloadMask[] = {0x7F, 0x1F, 0x0F, 0x07};
        char32_t codePoint = lead & payloadMask[kind.continuations];
        std::size_t taken = 1;
        // `taken` counts the accepted bytes including the lead. Leaving early keeps it at or below
        // `continuations`, which is how the test after the loop recognises a broken sequence.
        for (; taken <= static_cast<std::size_t>(kind.continuations); ++taken) {
            if (i + taken >= text.size())
                break;
            const auto byte = static_cast<std::uint8_t>(text[i + taken]);
            const std::uint8_t min = taken == 1 ? kind.firstMin : 0x80;
            const std::uint8_t max = taken == 1 ? kind.firstMax : 0xBF;
            if (byte < min || byte > max)
                break;
            // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
            codePoint = codePoint << 6 | (byte & 0x3Fu);
        }
        if (taken <= static_cast<std::size_t>(kind.continuations)) {
            // The valid start of a sequence is replaced as a whole; the offending byte is
            // looked at again as a possible lead.
            out += ReplacementCharacter;
        } else {
            AppendUtf16(out, codePoint);
        }
        // At least 1, so the loop always advances. ED A0 80 fails at A0 and moves on by one each
        // time, giving three replacements.
        i += taken;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Only a starting size: one unit can need three bytes, and the string then grows.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // The length test must precede the read of the next unit; a high surrogate at the very end
        // falls through to the replacement.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10)
                                + (char32_t{text[i + 1]} - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string DecodeUtf16LE(std::span<const std::uint8_t> bytes)
{
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

void EncodeUtf16LE(std::u16string_view text, std::span<std::uint8_t> out)
{
    // Halving rounds down, so an odd last byte of `out` is never written.
    const std::size_t units = std::min(text.size(), out.size() / 2);
    for (std::size_t i = 0; i < units; ++i) {
        out[2 * i] = static_cast<std::uint8_t>(text[i]);
        out[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
}

std::vector<std::uint8_t> EncodeUtf16LE(std::u16string_view text, bool withBom)
{
    const std::size_t bomSize = withBom ? 2 : 0;
    std::vector<std::uint8_t> out(bomSize + 2 * text.size());
    if (withBom) {
        out[0] = 0xFF;
        out[1] = 0xFE;
    }
    // Passing a span selects the overload that fills a buffer, not this one again.
    EncodeUtf16LE(text, std::span(out).subspan(bomSize));
    return out;
}

std::u32string Utf16ToUtf32(std::u16string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            out +=
                static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            out += ReplacementCharacter;
        } else {
            out += unit;
        }
    }
    return out;
}

std::u16string Utf32ToUtf16(std::u32string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char32_t codePoint : text) {
        // Without this test a surrogate would be copied through as it is, and a value above
        // 0x10FFFF would be cut down to unrelated units.
        const bool scalar = codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
        AppendUtf16(out, scalar ? codePoint : ReplacementCharacter);
    }
    return out;
}

std::u16string Latin1ToUtf16(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    // The cast to unsigned matters where char is signed: byte 0xE9 would otherwise become 0xFFE9.
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<std::uint8_t>(text[i]);
    return out;
}

std::string Utf16ToLatin1Lossy(std::u16string_view text)
{
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = text[i] <= 0xFF ? static_cast<char>(text[i]) : '?';
    return out;
}

} // namespace Quenrix
