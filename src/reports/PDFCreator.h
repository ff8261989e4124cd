#pragma once

#include "app/screens/details/ReportPage.h"

#include <QRectF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The bilingual (Japanese/English) test certificate of corporate mode: one A4 page of
// 595 × 842 points with the person's data from the current user, the test's start time and
// the result word. The details screen asks for it through ReportRenderer; quenrix-cli
// writes it with `Write`. UI thread (or any one thread that owns the QGuiApplication).
namespace Quenrix {

class PDFCreator {
public:
    using Translate = std::function<QString(const QString&)>;

    static constexpr double kPageWidth = 595;
    static constexpr double kPageHeight = 842;

    // One text of the page. (x, y) is the top-left corner of the text's box in points from the
    // page's top-left corner, y downwards: the top of the line is at y, the baseline one font
    // ascent below it. Sizes are in points; every text is black.
    struct Text {
        int size = 13;
        double x = 0;
        double y = 0;
        QString text;
        // A box of several lines wrapped at its width (0: one line, as wide as it is).
        double width = 0;
        double height = 0;
        int page = 0; // 0 the certificate, 1 the reasons of its result
    };

    explicit PDFCreator(Translate translateFn);

    // "IPCResult_result_<t>.pdf"
    static QString FileName(std::int64_t unixNow);
    // Where the result table's frame lies under the table texts.
    static QRectF TableFrame() { return {30, 320, 556, 168}; }
    // The frame: the outer box, the header row and the five columns, in thin black lines.
    static void PaintTableFrame(QPainter& painter, const QRectF& frame);

    // The certificate's family, loaded once from the installed Japanese TrueType font; nullopt
    // (and `error` says which files were tried) when it is not installed. Needs a
    // QGuiApplication.
    static std::optional<QString> FontFamily(QString* error = nullptr);

    // "Invalid", "Negative", "Positive", "Aborted" or "Error" for the report page's
    // `corp_result` when it is the translation of "Invalid", "negative", "positive", "error
    // aborted" or "Simply error" (checked in that order); else "".
    QString ResultWord(const QString& corpResult) const;

    // Every text of the certificate, and of its second page when `page` carries an
    // explanation. `user` may be null (the person's fields stay empty). Test date and
    // time are `timeTestStartUnix` in local time, issue date and time `unixNow`.
    std::vector<Text> Texts(const ReportPage& page, const UserData* user,
                            std::int64_t timeTestStartUnix, std::int64_t unixNow) const;

    // Draws `texts` and the table frame into `path`, replacing it only when the whole document
    // was written. False after logging why (also into `error` when given).
    static bool Write(const QString& path, const std::vector<Text>& texts,
                      QString* error = nullptr);
    // Draws the same page on `device` (a printer): A4 portrait, the page's points scaled to
    // the device's resolution. False after logging why (also into `error` when given).
    static bool Print(QPagedPaintDevice& device, const std::vector<Text>& texts,
                      QString* error = nullptr);

    // Writes the certificate into `folder` under FileName(unixNow) and returns its path, also
    // when writing failed (logged "Cant create file <path> while creatubg pdf").
    QString CreatePDF(const ReportPage& page, const UserData* user, std::int64_t timeTestStartUnix,
                      std::int64_t unixNow, const QString& folder) const;

private:
    // The page on a device already laid out as A4, one point = `scale` device units.
    static bool Draw(QPagedPaintDevice& device, double scale, const QString& family,
                     const std::vector<Text>& texts);

    Translate translate;
};

} // namespace Quenrix
