#pragma once

#include "app/screens/details/ReportPage.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;

// The report page as pictures for mailing and sharing: the first layout (time, tested person,
// the four channel lines, the curves, the verdict) and the second, the corporate form. Renders
// with QPainter into a portrait image and writes it as PNG. ReportRenderer calls it for the
// details screen. UI thread (or any one thread that owns the QGuiApplication).
namespace Quenrix {

class ExportPage {
public:
    using Translate = std::function<QString(const QString&)>;

    // Portrait, the proportions of a phone screen; large enough to stay sharp when mailed.
    static constexpr QSize kSize{1080, 1440};

    explicit ExportPage(Translate translateFn);

    // "graphs_<t>.png" for the first layout, "blank_<t>.png" for the second.
    static QString FileName(bool firstScreen, std::int64_t unixNow);

    // The layout page.firstScreen chooses, kSize large.
    QImage Render(const ReportPage& page) const;

    // Writes Render(page) into `folder` under FileName and returns its path; "" after logging
    // "Cant create PrepareImage" when it cannot be written.
    QString PrepareImage(const ReportPage& page, const QString& folder, std::int64_t unixNow) const;

    // Where the chart of the first layout lies in the image (tests look at its pixels).
    static QRectF ChartArea();

private:
    void PaintFirst(QPainter& painter, const ReportPage& page) const;
    void PaintSecond(QPainter& painter, const ReportPage& page) const;
    void PaintHeader(QPainter& painter, const QString& title, const QString& right) const;

    Translate translate;
    QString family; // the report's font family; empty: the application's default
};

} // namespace Quenrix
