#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Conversions between the UTF-8 text used in memory, UTF-16 (the devices' string fields and
// the stored files) and Latin-1. Used by the protocol layer for the devices' strings and by
// any layer that reads or writes a file whose format fixes one of these encodings. None of
// them throws on bad input (only on running out of memory); all are safe from any thread.
namespace Quenrix {

// Each malformed part of the input becomes one U+FFFD, as the Unicode standard recommends
// (the "maximal subpart" rule, which .NET follows too): a stray continuation byte, a lead byte
// without enough continuations, an overlong form, an encoded surrogate or a code point above
// U+10FFFF. So "\xC0\x80" gives two U+FFFD and "\xE2\x82" followed by 'A' gives U+FFFD 'A'.
std::u16string Utf8ToUtf16(std::string_view text);

// Each unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// One code unit per two bytes, exactly as stored (NULs and unpaired surrogates included); an
// odd trailing byte is ignored.
std::u16string DecodeUtf16LE(std::span<const std::uint8_t> bytes);

// Writes two bytes per code unit from the start of `out`, as many whole code units as fit; the
// caller sizes `out` and the bytes after the text are left as they were (fixed-size fields
// are cleared by their owner).
void EncodeUtf16LE(std::u16string_view text, std::span<std::uint8_t> out);

// A raw pointer would otherwise silently pick the bool overload below; pass a std::span so the
// size travels with the buffer.
template <typename T>
void EncodeUtf16LE(std::u16string_view text, T* out) = delete;

// The text as UTF-16LE bytes, preceded by the byte-order mark FF FE when `withBom`.
std::vector<std::uint8_t> EncodeUtf16LE(std::u16string_view text, bool withBom);

// Between UTF-16 and code points (UTF-32, e.g. a 32-bit wchar_t): unpaired surrogates and
// values that are no Unicode scalar become U+FFFD.
std::u32string Utf16ToUtf32(std::u16string_view text);
std::u16string Utf32ToUtf16(std::u32string_view text);

// Each byte becomes the code unit of the same value.
std::u16string Latin1ToUtf16(std::string_view text);

// Each code unit up to 0xFF becomes that byte, any other '?' (a surrogate pair gives "??").
std::string Utf16ToLatin1Lossy(std::u16string_view text);

} // namespace Quenrix
