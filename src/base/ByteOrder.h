#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// Little- and big-endian reads and writes over byte spans. The callers check bounds;
// these helpers only assemble bytes, so they are safe to use on any valid offset.
namespace Quenrix {

// Integers and enumerations only: a float would be converted by value, not by its bits.
template <typename T>
concept WireInteger = std::is_integral_v<T> || std::is_enum_v<T>;

template <WireInteger T>
constexpr T ReadLE(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= std::uint64_t{bytes[offset + i]} << (8 * i);
    return static_cast<T>(value);
}

template <WireInteger T>
constexpr T ReadBE(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value = (value << 8) | bytes[offset + i];
    return static_cast<T>(value);
}

template <WireInteger T>
constexpr void WriteLE(std::span<std::uint8_t> bytes, std::size_t offset, T value)
{
    auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

template <WireInteger T>
constexpr void WriteBE(std::span<std::uint8_t> bytes, std::size_t offset, T value)
{
    auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(v >> (8 * (sizeof(T) - 1 - i)));
}

} // namespace Quenrix
