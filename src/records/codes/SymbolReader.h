#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Reads the QR Code or Data Matrix symbol on a test cartridge from raw pixels, so that image
// files and camera frames share one path and the records library needs no QtGui.
namespace Quenrix {

enum class SymbolPixelFormat {
    Gray8,  // one byte per pixel
    RGB888, // R, G, B
    ARGB32, // 32-bit 0xAARRGGBB words on a little-endian machine: B, G, R, A in memory
};

// A view of pixels owned by the caller; rows may be padded (bytesPerLine).
struct SymbolImage {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    SymbolPixelFormat format = SymbolPixelFormat::Gray8;
};

// The text of the first valid QR Code or Data Matrix symbol found, in any orientation;
// nullopt when there is none or the view is empty or inconsistent.
std::optional<QString> DecodeSymbol(const SymbolImage& image);

} // namespace Quenrix
