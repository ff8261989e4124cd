/*
 * Runs the UTF-16 helpers over fixed inputs and compares the results with hand-written units,
 * bytes or code points. The first tests cover UTF-8 in both directions, with valid and malformed
 * input. The later ones cover little-endian bytes, Latin-1 and UTF-32. UTF-8 conversion replaces
 * what it cannot represent, while the byte decoder passes unpaired surrogates through unchanged,
 * so the two need different expectations. Many checks compare through Units, so that a mismatch
 * prints as hex rather than as unprintable text.
 */
#include "base/Utf16.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::string_literals;

// Readable failure output for UTF-16 strings.
std::string Units(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text) {
        // Four hex digits, a space and the terminating NUL take six bytes, so one unit fits:
        // U+00E9 becomes "00E9 ".
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X ", static_cast<unsigned>(unit));
        out += buffer;
    }
    return out;
}

TEST(Utf16Test, WellFormedTextConvertsBothWays)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The rows sit on both sides of each change in UTF-8 length (7F/80, 7FF/800, FFFF/10000) and
    // around the surrogate gap (D7FF/E000). F0 9F 98 80 is U+1F600: less 0x10000 that leaves
    // 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00. The s suffix
    // keeps the embedded NUL, where a plain literal would end the string.
    const Case cases[] = {
        {"", u""},
        {"Ab1", u"Ab1"},
        {"a\0b"s, u"a\0b"s},
        {"\x7F", u"\x7F"},
        {"\xC2\x80", u"\x0080"},
        {"\xC3\xA9", u"\x00E9"},
        {"\xDF\xBF", u"\x07FF"},
        {"\xE0\xA0\x80", u"\x0800"},
        {"\xE2\x82\xAC", u"\x20AC"},
        {"\xED\x9F\xBF", u"\xD7FF"},
        {"\xEE\x80\x80", u"\xE000"},
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"x\xF0\x9D\x84\x9Ey\xC3\xA9", u"x\xD834\xDD1Ey\x00E9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Units(c.utf16));
        EXPECT_EQ(Units(Utf8ToUtf16(c.utf8)), Units(c.utf16));
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16Test, MalformedUtf8BecomesOneReplacementPerMaximalSubpart)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // A valid but cut-off prefix counts as one error, so E2 82 gives one U+FFFD. In F0 8F BF BF
    // the 8F may not follow F0, so F0 fails alone and each remaining byte is a stray: four in
    // total. After C3 C3 A9 the second C3 must still be tried as a lead, giving U+00E9. The split
    // before "A" is needed because a hex escape swallows every hex digit after it.
    const Case cases[] = {
        {"stray continuation", "\x80", u"\xFFFD"},
        {"two stray continuations", "a\x80\xBF", u"a\xFFFD\xFFFD"},
        {"never a lead", "\xFF\xFE", u"\xFFFD\xFFFD"},
        {"lead above U+10FFFF", "\xF5\x80", u"\xFFFD\xFFFD"},
        {"overlong 2 bytes", "\xC0\x80", u"\xFFFD\xFFFD"},
        {"overlong 2 bytes, C1", "\xC1\xBF", u"\xFFFD\xFFFD"},
        {"overlong 3 bytes", "\xE0\x80\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"overlong 4 bytes", "\xF0\x8F\xBF\xBF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"encoded high surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"encoded low surrogate", "\xED\xBF\xBF", u"\xFFFD\xFFFD\xFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"truncated at end", "a\xE2\x82", u"a\xFFFD"},
        {"truncated before ASCII",
         "\xE2\x82"
         "A",
         u"\xFFFD"
         "A"},
        {"truncated 4 bytes",
         "\xF0\x9F\x98"
         "x",
         u"\xFFFD"
         "x"},
        {"truncated before lead", "\xC3\xC3\xA9", u"\xFFFD\x00E9"},
        {"lone lead at end", "\xC3", u"\xFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Units(Utf8ToUtf16(c.utf8)), Units(c.utf16)) << c.name;
}

TEST(Utf16Test, UnpairedSurrogatesBecomeReplacementInUtf8)
{
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const std::string fffd = "\xEF\xBF\xBD";
    // A high surrogate takes only a low one directly after it. DE00 D83D is in the wrong order and
    // yields two replacements; in D83D D83D DE00 the first unit is replaced and the second still
    // forms its pair.
    const Case cases[] = {
        {u"\xD800", fffd},
        {u"\xDC00", fffd},
        {u"a\xD83D", "a" + fffd},
        {u"\xD83D"
         "b",
         fffd + "b"},
        {u"\xDE00\xD83D", fffd + fffd},
        {u"\xD83D\xD83D\xDE00", fffd + "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << Units(c.utf16);
}

TEST(Utf16Test, DecodeLittleEndianKeepsEveryUnitAndIgnoresAnOddByte)
{
    // Thirteen bytes: six whole units, among them a NUL, a surrogate pair and a lone D800, then
    // 0x42 with no partner, which must be dropped.
    const std::uint8_t bytes[] = {'A',  0,    0,    0,    0x3D, 0xD8, 0x00,
                                  0xDE, 0x00, 0xD8, 0xAC, 0x20, 0x42};
    EXPECT_EQ(Units(DecodeUtf16LE(bytes)), Units(u"A\0\xD83D\xDE00\xD800\x20AC"s));
    EXPECT_EQ(DecodeUtf16LE({}), u"");
    EXPECT_EQ(DecodeUtf16LE(std::span(bytes).first(1)), u"");
}

TEST(Utf16Test, EncodeIntoSpanWritesWholeUnitsThatFitAndLeavesTheRest)
{
    const std::u16string text = u"A\0\x20AC"s;
    // Three units need six bytes. With five, two units are written and the last byte keeps its
    // 0xAA filler, since half a unit must not appear.
    std::array<std::uint8_t, 5> small;
    small.fill(0xAA);
    EncodeUtf16LE(text, small);
    EXPECT_EQ(small, (std::array<std::uint8_t, 5>{'A', 0, 0, 0, 0xAA}));

    // With room to spare, the two bytes past the text stay 0xAA: neither a terminator nor padding
    // is written.
    std::array<std::uint8_t, 8> large;
    large.fill(0xAA);
    EncodeUtf16LE(text, large);
    EXPECT_EQ(large, (std::array<std::uint8_t, 8>{'A', 0, 0, 0, 0xAC, 0x20, 0xAA, 0xAA}));
    EXPECT_EQ(DecodeUtf16LE(std::span(large).first(6)), text);
}

TEST(Utf16Test, EncodeToVectorWithAndWithoutByteOrderMark)
{
    const std::u16string text = u"\xD83D\xDE00z";
    const std::vector<std::uint8_t> bare = {0x3D, 0xD8, 0x00, 0xDE, 'z', 0};
    std::vector<std::uint8_t> marked = {0xFF, 0xFE};
    marked.insert(marked.end(), bare.begin(), bare.end());
    EXPECT_EQ(EncodeUtf16LE(text, false), bare);
    EXPECT_EQ(EncodeUtf16LE(text, true), marked);
    // The mark is written even when there is no text to follow it.
    EXPECT_EQ(EncodeUtf16LE(u"", true), (std::vector<std::uint8_t>{0xFF, 0xFE}));
}

TEST(Utf16Test, Latin1MapsEveryByteToTheSameUnit)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::u16string wide = Latin1ToUtf16(all);
    ASSERT_EQ(wide.size(), 256u);
    // Catches sign extension where char is signed: byte 0xE9 must become 00E9, not FFE9.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<int>(wide[static_cast<std::size_t>(b)]), b);
    EXPECT_EQ(Utf16ToLatin1Lossy(wide), all);
}

TEST(Utf16Test, Latin1LossyReplacesEachUnitAboveFF)
{
    // Replacement goes by unit, not by character: 0100 and 20AC give one question mark each and
    // the surrogate pair gives two.
    EXPECT_EQ(Utf16ToLatin1Lossy(u"\x00E9\x00FF\x0100\x20AC\xD83D\xDE00z"), "\xE9\xFF????z");
}

TEST(Utf16Test, CodePointsPairSurrogatesAndReplaceWhatIsNoScalar)
{
    EXPECT_EQ(Utf16ToUtf32(u"A\u00E9\xD83D\xDE00\xDC00\xD800"), U"A\u00E9\U0001F600\uFFFD\uFFFD");
    // The array has no terminator, hence the explicit length of 4. D800 is a surrogate and
    // 0x110000 lies one past the last code point, so both become U+FFFD.
    const char32_t points[] = {U'A', 0x1F600, 0xD800, 0x110000};
    EXPECT_EQ(Utf32ToUtf16(std::u32string_view(points, 4)), u"A\xD83D\xDE00\uFFFD\uFFFD");
}

} // namespace
} // namespace Quenrix
