/*
 * Draws one report page as a picture of fixed size and saves it as PNG. PrepareImage names the
 * file, has Render draw it and commits the result; Render picks PaintFirst or PaintSecond by
 * page.firstScreen. The first shows the sample, channel results, chart and verdict, the second a
 * list of captioned form fields, and both start with PaintHeader. Blocks sit at fixed pixel
 * positions, so making one taller means moving those below it.
 */
#include "reports/ExportPage.h"

#include "reports/ChartPainter.h"
#include "reports/PDFCreator.h"

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSaveFile>

#include <optional>
#include <utility>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcExport, "quenrix.reports.image")

const QColor kInk(33, 33, 33);
const QColor kMuted(110, 110, 110);
const QColor kBand(38, 50, 56);     // header band, dark slate
const QColor kRule(220, 220, 220);  // separators
const QColor kPanel(245, 247, 248); // verdict box and note backgrounds
constexpr double kMargin = 60;

QFont Font(const QString& family, double pixels, bool bold = false)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    // Pixels rather than points, so the text fits the fixed layout whatever resolution the image
    // reports.
    font.setPixelSize(static_cast<int>(pixels));
    font.setBold(bold);
    return font;
}

} // namespace

// The painting methods call translate without checking it, so it must hold a callable function.
ExportPage::ExportPage(Translate translateFn) : translate(std::move(translateFn))
{
    // A font that fails to load does not stop the export: the family is left unset, and Font()
    // then keeps the application's default.
    QString error;
    if (const std::optional<QString> loaded = PDFCreator::FontFamily(&error))
        family = *loaded;
    else // English still reads; Japanese may not
        qCWarning(lcExport).noquote() << "Report images use the default font: " + error;
}

QString ExportPage::FileName(bool firstScreen, std::int64_t unixNow)
{
    // The prefix keeps the two screens apart when they share a timestamp. The same screen with the
    // same unixNow gets the same name, so the later picture replaces the earlier one.
    return (firstScreen ? QStringLiteral("graphs_%1.png") : QStringLiteral("blank_%1.png"))
        .arg(unixNow);
}

QRectF ExportPage::ChartArea()
{
    // Fits between its neighbours: four channel rows end at 542, the chart runs from 580 to 1130,
    // and the verdict box starts at 1160.
    return {40, 580, 1000, 550};
}

QImage ExportPage::Render(const ReportPage& page) const
{
    QImage image(kSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it has to be filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (page.firstScreen)
        PaintFirst(painter, page);
    else
        PaintSecond(painter, page);
    // The painter must let go of the image before it is handed back.
    painter.end();
    return image;
}

QString ExportPage::PrepareImage(const ReportPage& page, const QString& folder,
                                 std::int64_t unixNow) const
{
    const QString path = QDir(folder).filePath(FileName(page.firstScreen, unixNow));
    // Written whole or not at all, so the mail never carries half a picture.
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. Without commit() the QSaveFile
    // drops its temporary data, and a file already at the path stays as it was.
    if (!file.open(QIODevice::WriteOnly) || !Render(page).save(&file, "PNG") || !file.commit()) {
        qCWarning(lcExport).noquote() << path + ": " + file.errorString();
        qCWarning(lcExport).noquote() << "Cant create PrepareImage";
        // An empty path tells the caller that no picture was written.
        return {};
    }
    return path;
}

void ExportPage::PaintHeader(QPainter& painter, const QString& title, const QString& right) const
{
    const QRectF band(0, 0, kSize.width(), 120);
    painter.fillRect(band, kBand);
    painter.setPen(Qt::white);
    painter.setFont(Font(family, 44, true));
    const QRectF inner = band.adjusted(kMargin, 0, -kMargin, 0);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    painter.setFont(Font(family, 30));
    painter.drawText(inner, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, right);
}

void ExportPage::PaintFirst(QPainter& painter, const ReportPage& page) const
{
    PaintHeader(painter, translate(QStringLiteral("report title")), page.timeLabel);
    const double width = kSize.width() - 2 * kMargin;

    // The tested person: "Sample name:" and the name on the next line.
    painter.setPen(kInk);
    // This box ends at 255, short of the first channel row at 280, so a long name has 110 pixels
    // to wrap in.
    painter.setFont(Font(family, 34));
    painter.drawText(QRectF(kMargin, 145, width, 110),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, page.cartridgeName);

    // The channel lines of the channels in use, one row each, marked with the channel colour.
    double y = 280;
    // c counts hidden channels too, while y moves on only for shown ones. With channels 0 and 2 in
    // use, the first two rows are filled and carry red and blue, the colours of their curves.
    for (std::size_t c = 0; c < page.channels.size(); ++c) {
        const ReportPage::Channel& channel = page.channels[c];
        if (!channel.shown)
            continue;
        const QRectF row(kMargin, y, width, 64);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ChartPainter::ChannelColours()[c]);
        painter.drawEllipse(QPointF(row.left() + 16, row.center().y()), 15, 15);
        // Cleared after the dot because the chart's frame is drawn with the painter's current
        // brush and would be filled with the channel colour.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(kInk);
        painter.setFont(Font(family, 34, true));
        painter.drawText(row.adjusted(50, 0, -width / 2, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, channel.name);
        painter.setFont(Font(family, 34));
        painter.drawText(row.adjusted(width / 2, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, channel.result);
        painter.setPen(QPen(kRule, 2));
        painter.drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
        // Two more than the row's height, which leaves room for the rule of width 2.
        y += 66;
    }

    // The curves, with the chart's own ticks and axis titles, as on the screens.
    const QRectF chart = ChartArea();
    ChartPainter::Style style;
    style.text = kMuted;
    style.fontScale = 0.05;
    // Without points the titles stay empty: the plot then takes their room, and no threshold
    // caption is drawn.
    if (!page.noPoints)
        ChartPainter::SetTitles(style, translate);
    // The chart keeps the family of the font set last on the painter and changes only its size, to
    // 28 pixels here (550 × 0.05, rounded).
    ChartPainter::Paint(painter, chart, page.curves, style);
    // Needs the same style as the chart above, or the note would not sit in the middle of the
    // plot.
    const QRectF plot = ChartPainter::PlotArea(chart, style);
    // Drawn after the chart, so the panel covers the grid behind it.
    if (page.noPoints) {
        const QRectF note(plot.center().x() - 320, plot.center().y() - 50, 640, 100);
        painter.setPen(QPen(kRule, 2));
        painter.setBrush(kPanel);
        painter.drawRoundedRect(note, 16, 16);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(kInk);
        painter.setFont(Font(family, 34));
        painter.drawText(note, Qt::AlignCenter | Qt::TextWordWrap,
                         translate(QStringLiteral("report no points")));
    }

    // The verdict.
    const QRectF verdict(kMargin, 1160, width, 240);
    painter.setPen(QPen(kRule, 2));
    painter.setBrush(kPanel);
    painter.drawRoundedRect(verdict, 20, 20);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(kInk);
    painter.setFont(Font(family, 38, true));
    // The inset keeps the wrapped text clear of the rounded corners.
    painter.drawText(verdict.adjusted(30, 20, -30, -20), Qt::AlignCenter | Qt::TextWordWrap,
                     page.finalResult);
}

void ExportPage::PaintSecond(QPainter& painter, const ReportPage& page) const
{
    PaintHeader(painter, translate(QStringLiteral("report form title")), page.corp_curtime);
    const double width = kSize.width() - 2 * kMargin;
    // The values are pointers into page, which outlives the loop, while the translated captions
    // are held by value. The array's order is the order on the page.
    const std::pair<QString, const QString*> rows[] = {
        {translate(QStringLiteral("report form name")), &page.corp_name},
        {translate(QStringLiteral("report form sex")), &page.corp_sex},
        {translate(QStringLiteral("report form passport")), &page.corp_passport},
        {translate(QStringLiteral("report form birth")), &page.corp_date_birth},
        {translate(QStringLiteral("report form result")), &page.corp_result},
        {translate(QStringLiteral("report form swab time")), &page.corp_time_swab},
        {translate(QStringLiteral("report form clinic")), &page.corp_clinic},
        {translate(QStringLiteral("report form address")), &page.corp_address},
        {translate(QStringLiteral("report form doctor")), &page.corp_doctor_name},
    };
    // Nine rows, 136 apart, start at 170; the last begins at 1258 and ends at 1386. A further row
    // needs that much more height.
    double y = 170;
    for (const auto& [caption, value] : rows) {
        const QRectF row(kMargin, y, width, 128);
        painter.setPen(kMuted);
        painter.setFont(Font(family, 28));
        painter.drawText(QRectF(row.left(), row.top() + 10, width, 36),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
        painter.setPen(kInk);
        painter.setFont(Font(family, 38));
        // Made after setFont, since it must measure the font the value is drawn in. A value wider
        // than the row ends in an ellipsis; an empty one still keeps its caption and rule.
        const QFontMetricsF metrics(painter.font());
        painter.drawText(QRectF(row.left(), row.top() + 52, width, 60),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         metrics.elidedText(*value, Qt::ElideRight, width));
        painter.setPen(QPen(kRule, 2));
        painter.drawLine(QPointF(row.left(), row.bottom()), QPointF(row.right(), row.bottom()));
        y += 136;
    }
}

} // namespace Quenrix
