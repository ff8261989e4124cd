/*
 * Checks reading and writing of integers in little- and big-endian order at a byte offset in a
 * buffer. Fixed byte patterns give the expected values, first at compile time and then at run time
 * for widths from 8 to 64 bits. Signed values are written, compared byte by byte and read back,
 * and a last test makes sure that writes leave neighbouring bytes alone.
 */
#include "base/ByteOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

namespace Quenrix {
namespace {

// Each byte equals its own index, so an expected value shows which offsets were read. Nine bytes
// leave room for a 64-bit read at the odd offset 1.
constexpr std::array<std::uint8_t, 9> Bytes = {0x00, 0x01, 0x02, 0x03, 0x04,
                                               0x05, 0x06, 0x07, 0x08};

// The helpers are constexpr so that fixed headers can be checked at compile time.
static_assert(ReadLE<std::uint32_t>(Bytes, 1) == 0x04030201);
// Offset 7 is the last one at which two bytes still fit.
static_assert(ReadBE<std::uint16_t>(Bytes, 7) == 0x0708);

TEST(ByteOrderTest, ReadsUnsignedValuesAtAnOffset)
{
    EXPECT_EQ(ReadLE<std::uint8_t>(Bytes, 8), 0x08);
    EXPECT_EQ(ReadLE<std::uint16_t>(Bytes, 1), 0x0201);
    EXPECT_EQ(ReadBE<std::uint16_t>(Bytes, 1), 0x0102);
    EXPECT_EQ(ReadLE<std::uint32_t>(Bytes, 1), 0x04030201u);
    EXPECT_EQ(ReadBE<std::uint32_t>(Bytes, 1), 0x01020304u);
    EXPECT_EQ(ReadLE<std::uint64_t>(Bytes, 1), 0x0807060504030201u);
    EXPECT_EQ(ReadBE<std::uint64_t>(Bytes, 1), 0x0102030405060708u);
}

TEST(ByteOrderTest, ReadsHighBitsWithoutSignSmearing)
{
    // All bytes have the top bit set. If one were widened as a signed char, its sign bits would
    // overwrite the higher bytes: FF 80 must give 0x80FF, not 0xFFFF.
    const std::array<std::uint8_t, 8> high = {0xFF, 0x80, 0xFE, 0x81, 0x90, 0xA0, 0xB0, 0xC0};
    EXPECT_EQ(ReadLE<std::uint16_t>(high, 0), 0x80FF);
    EXPECT_EQ(ReadBE<std::uint32_t>(high, 0), 0xFF80FE81u);
    EXPECT_EQ(ReadLE<std::uint64_t>(high, 0), 0xC0B0A09081FE80FFu);
    EXPECT_EQ(ReadBE<std::uint64_t>(high, 0), 0xFF80FE8190A0B0C0u);
}

TEST(ByteOrderTest, SignedValuesRoundTripInBothOrders)
{
    struct Case {
        std::int64_t value;
        // Only the little-endian bytes are listed; the big-endian form is checked as their
        // reverse.
        std::array<std::uint8_t, 8> le;
    };
    constexpr Case cases[] = {
        {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {-2, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {std::numeric_limits<std::int64_t>::min(), {0, 0, 0, 0, 0, 0, 0, 0x80}},
        {std::numeric_limits<std::int64_t>::max(),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::array<std::uint8_t, 8> le{};
        std::array<std::uint8_t, 8> be{};
        WriteLE<std::int64_t>(le, 0, c.value);
        WriteBE<std::int64_t>(be, 0, c.value);
        EXPECT_EQ(le, c.le);
        EXPECT_TRUE(std::equal(be.begin(), be.end(), c.le.rbegin()));
        EXPECT_EQ(ReadLE<std::int64_t>(le, 0), c.value);
        EXPECT_EQ(ReadBE<std::int64_t>(be, 0), c.value);
    }

    const std::array<std::uint8_t, 4> minus2 = {0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(ReadLE<std::int16_t>(minus2, 0), -2);
    EXPECT_EQ(ReadLE<std::int32_t>(minus2, 0), -2);
    // The same bytes give another number at another offset: FE FF at 0 is -2 in little-endian
    // order, FF FF at 2 is -1.
    EXPECT_EQ(ReadBE<std::int16_t>(minus2, 2), -1);
    EXPECT_EQ(ReadBE<std::int32_t>(std::array<std::uint8_t, 4>{0x80, 0, 0, 0}, 0),
              std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ReadLE<std::int8_t>(minus2, 0), -2);
}

TEST(ByteOrderTest, WritesTouchOnlyTheirOwnBytes)
{
    std::array<std::uint8_t, 16> buffer;
    // The filler shows stray writes: bytes 0, 13 and 15 belong to no write below and must still be
    // 0xAA at the end.
    buffer.fill(0xAA);
    WriteLE<std::uint16_t>(buffer, 1, 0x1234);
    WriteBE<std::int16_t>(buffer, 3, -2);
    WriteLE<std::uint32_t>(buffer, 5, 0x01020304);
    WriteBE<std::uint32_t>(buffer, 9, 0x0A0B0C0D);
    WriteLE<std::uint8_t>(buffer, 14, 0x5A);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 16>{0xAA, 0x34, 0x12, 0xFF, 0xFE, 4, 3, 2, 1, 0x0A,
                                                    0x0B, 0x0C, 0x0D, 0xAA, 0x5A, 0xAA}));
}

} // namespace
} // namespace Quenrix
