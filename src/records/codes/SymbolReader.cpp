/*
 * Finds a QR Code or Data Matrix symbol in caller-owned pixels with ZXing and returns its text.
 * The view is checked first, because ZXing reads the memory purely by the given sizes. A rejected
 * view, an image without a symbol and a decoder exception all end as nullopt; only the exception
 * is logged.
 */
#include "records/codes/SymbolReader.h"

// ZXing 1.4 gives UTF-8 text only through text() with this set.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QLoggingCategory>

#include <exception>
#include <string>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcSymbols, "quenrix.records.symbols")

ZXing::ImageFormat ZXingFormat(SymbolPixelFormat format)
{
    switch (format) {
    case SymbolPixelFormat::Gray8:
        return ZXing::ImageFormat::Lum;
    case SymbolPixelFormat::RGB888:
        return ZXing::ImageFormat::RGB;
    case SymbolPixelFormat::ARGB32:
        // BGRX skips the fourth byte, so alpha has no influence on decoding.
        return ZXing::ImageFormat::BGRX;
    }
    // Reached only by a value outside the enumeration; DecodeSymbol refuses None.
    return ZXing::ImageFormat::None;
}

} // namespace

std::optional<QString> DecodeSymbol(const SymbolImage& image)
{
    const ZXing::ImageFormat format = ZXingFormat(image.format);
    // A row must hold all its pixels: 100 pixels of ARGB32 need at least 400 bytes. The product is
    // widened so that a huge width cannot overflow int.
    if (!image.pixels || image.width <= 0 || image.height <= 0 || format == ZXing::ImageFormat::None
        || image.bytesPerLine < static_cast<long long>(image.width) * ZXing::PixStride(format))
        return std::nullopt;

    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    try {
        const ZXing::ImageView view(image.pixels, image.width, image.height, format,
                                    image.bytesPerLine);
        for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
            if (!result.isValid())
                continue;
            const std::string text = result.text();
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
    } catch (const std::exception& e) {
        // A frame the decoder cannot handle has no symbol; the next one is tried.
        qCWarning(lcSymbols).noquote() << "Decoding a code failed:" << e.what();
    }
    return std::nullopt;
}

} // namespace Quenrix
