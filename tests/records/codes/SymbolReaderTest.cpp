// Symbols made by the real encoders at test time, read back from QImage pixels.
#include "records/codes/SymbolReader.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTransform>

#include <optional>

namespace Quenrix {
namespace {

// Selects the external encoder program in Encode, and with it how the text is handed over.
enum class Kind { QR, DataMatrix };

// The encoders are test dependencies (scripts/install-deps.sh): missing ones fail the test.
QImage Encode(Kind kind, const QString& text, int moduleSize)
{
    // The directory and the PNG in it are deleted when dir goes out of scope. The QImage below
    // loads the pixels before that, so the returned image does not depend on the file.
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    const QString size = QString::number(moduleSize);
    QProcess process;
    // qrencode takes the text as its last argument, whereas dmtxwrite reads it from standard
    // input. In both, size is the width of one module in pixels.
    if (kind == Kind::QR) {
        process.start(QStringLiteral("qrencode"),
                      {QStringLiteral("-s"), size, QStringLiteral("-o"), file, text});
    } else {
        process.start(QStringLiteral("dmtxwrite"),
                      {QStringLiteral("-d"), size, QStringLiteral("-o"), file});
        // Text can be written once the process runs. Closing the write channel afterwards signals
        // end of input, without which dmtxwrite would go on waiting for more.
        if (process.waitForStarted())
            process.write(text.toUtf8());
        process.closeWriteChannel();
    }
    if (!process.waitForStarted()) {
        ADD_FAILURE() << process.program().toStdString()
                      << " is not installed (scripts/install-deps.sh installs it)";
        // The ASSERT macros contain a plain return and need a void function, so the failure is
        // recorded by hand and a null image tells the caller to stop.
        return {};
    }
    // The exit code and the error output are complete once the process has ended.
    process.waitForFinished();
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QImage image(file);
    EXPECT_FALSE(image.isNull()) << file.toStdString();
    return image;
}

// Rotated or scaled onto white, as a photographed label would be.
QImage OnWhite(const QImage& symbol, const QTransform& transform)
{
    // ARGB32 brings an alpha channel: the corners opened up by a 30 degree turn are transparent
    // and take on the white of the canvas when drawn.
    const QImage moved = symbol.convertToFormat(QImage::Format_ARGB32)
                             .transformed(transform, Qt::SmoothTransformation);
    // Forty extra pixels in each direction and an offset of 20 leave a white margin of 20 pixels
    // on all four sides.
    QImage canvas(moved.size() + QSize(40, 40), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(20, 20, moved);
    // Ends painting before the canvas is handed back, so no painter is still attached to it.
    painter.end();
    return canvas;
}

std::optional<QString> Decode(const QImage& image, QImage::Format qtFormat,
                              SymbolPixelFormat format)
{
    // Must stay alive until DecodeSymbol returns, because the reader gets a bare pointer to its
    // pixels. The row length is passed separately since QImage pads rows to four bytes: 29 RGB888
    // pixels take 87 bytes but occupy 88.
    const QImage converted = image.convertToFormat(qtFormat);
    return DecodeSymbol({converted.constBits(), converted.width(), converted.height(),
                         static_cast<int>(converted.bytesPerLine()), format});
}

TEST(SymbolReader, Decodes)
{
    const QString longCode = QStringLiteral("1200010304020407");
    // An empty transform means the encoder's image is read as it is, with its own border. Scaling
    // 8-pixel modules by 0.3 leaves about 2.4 pixels each, and scaling 3-pixel modules by 5 gives
    // 15.
    const struct {
        const char* name;
        Kind kind;
        QString text;
        int moduleSize;
        QTransform transform;
    } cases[] = {
        {"short code", Kind::QR, QStringLiteral("0011"), 3, {}},
        {"long code", Kind::QR, longCode, 3, {}},
        {"17 characters", Kind::QR, QStringLiteral("12000103040204079"), 3, {}},
        {"data matrix", Kind::DataMatrix, longCode, 5, {}},
        {"rotated 90", Kind::QR, longCode, 3, QTransform().rotate(90)},
        {"rotated 30", Kind::QR, longCode, 4, QTransform().rotate(30)},
        {"data matrix rotated 30", Kind::DataMatrix, longCode, 6, QTransform().rotate(30)},
        {"scaled down", Kind::QR, longCode, 8, QTransform::fromScale(0.3, 0.3)},
        {"scaled up", Kind::QR, longCode, 3, QTransform::fromScale(5, 5)},
        {"UTF-8", Kind::QR, QStringLiteral("Pr\u00fcfung \u6e2c\u8a66 \u20ac"), 3, {}},
        {"data matrix UTF-8", Kind::DataMatrix, QStringLiteral("\u00c5ngstr\u00f6m"), 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage symbol = Encode(c.kind, c.text, c.moduleSize);
        ASSERT_FALSE(symbol.isNull());
        const QImage image = c.transform.isIdentity() ? symbol : OnWhite(symbol, c.transform);
        EXPECT_EQ(Decode(image, QImage::Format_ARGB32, SymbolPixelFormat::ARGB32), c.text);
    }
}

TEST(SymbolReader, PixelFormats)
{
    const QImage symbol = OnWhite(Encode(Kind::QR, QStringLiteral("0011"), 4), {});
    ASSERT_FALSE(symbol.isNull());
    // RGB32 and ARGB32 share one 32-bit layout, so both are read as ARGB32.
    const struct {
        QImage::Format qt;
        SymbolPixelFormat format;
    } cases[] = {
        {QImage::Format_Grayscale8, SymbolPixelFormat::Gray8},
        {QImage::Format_RGB888, SymbolPixelFormat::RGB888},
        {QImage::Format_ARGB32, SymbolPixelFormat::ARGB32},
        {QImage::Format_RGB32, SymbolPixelFormat::ARGB32},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(symbol, c.qt, c.format), QStringLiteral("0011")) << c.qt;
}

TEST(SymbolReader, NothingToRead)
{
    QImage blank(200, 150, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QPainter painter(&blank);
    // A solid block gives the reader dark and light edges but no symbol to find.
    painter.fillRect(40, 30, 60, 50, Qt::black);
    painter.end();
    EXPECT_EQ(Decode(blank, QImage::Format_ARGB32, SymbolPixelFormat::ARGB32), std::nullopt);

    // One byte backs the pointer, so the descriptions must be refused before pixels are read. An
    // RGB888 pixel needs three bytes and the last case declares rows of two.
    const std::uint8_t pixel = 0;
    const SymbolImage invalid[] = {
        {nullptr, 10, 10, 10, SymbolPixelFormat::Gray8},
        {&pixel, 0, 1, 1, SymbolPixelFormat::Gray8},
        {&pixel, 1, 1, 2, SymbolPixelFormat::RGB888}, // rows shorter than a pixel
    };
    for (const SymbolImage& image : invalid)
        EXPECT_EQ(DecodeSymbol(image), std::nullopt);
}

} // namespace
} // namespace Quenrix
