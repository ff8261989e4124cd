/*
 * Turns curves in drawing units into lines on a paint device, with a grid, tick labels and titles
 * around them. PlotArea derives the margins from the target's height and the style; the frame and
 * the curves each compute it anew, so both need the same target and style to line up. ToDevice
 * maps a vertex into that area and PaintLine strokes the result. Paint draws the frame before the
 * curves, because the frame may fill the whole target with the background.
 */
#include "reports/ChartPainter.h"

#include <QFont>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace Quenrix {

namespace {

double FontPixels(const QRectF& target, const ChartPainter::Style& style)
{
    // Text follows the target's height but stays at six pixels or more. At the default scale of
    // 0.045, a target 400 high gives 18.
    return std::max(6.0, target.height() * style.fontScale);
}

// Drawing units to device pixels along the average of both axes, so a pen keeps its look
// when a chart is stretched to a page.
double UnitScale(const QRectF& plot, const GraphDataLowLevel& line)
{
    // An axis without length counts as one to one, which avoids a division by zero.
    const double sx = line.maxLength > 0 ? plot.width() / line.maxLength : 1.0;
    const double sy = line.verticalAmount > 0 ? plot.height() / line.verticalAmount : 1.0;
    // With scales of 2 across and 1 down the mean is 1.5, so a curve pen of 1.6 units becomes 2.4
    // pixels wide.
    return (sx + sy) / 2;
}

} // namespace

const std::array<QColor, 4>& ChartPainter::ChannelColours()
{
    // The position is the channel index: PaintCurves pairs curve c with colour c, so reordering
    // these recolours the channels.
    static const std::array<QColor, 4> colours{QColor(229, 57, 53), QColor(242, 183, 5),
                                               QColor(30, 136, 229), QColor(67, 160, 71)};
    return colours;
}

QRectF ChartPainter::PlotArea(const QRectF& target, const Style& style)
{
    const double font = FontPixels(target, style);
    // Left: tick labels of up to six digits, and the rotated value title; below: the time
    // tick labels and the time title.
    const double left = font * 3.8 + (style.valueTitle.isEmpty() ? 0 : font * 1.5);
    const double bottom = font * 1.9 + (style.timeTitle.isEmpty() ? 0 : font * 1.4);
    // For a target 400 high without titles the font is 18, and the margins are 68.4 left, 14.4
    // top, 21.6 right and 34.2 below. Titles add 27 on the left and 25.2 below. The right margin
    // leaves room for the half of the last time label that passes the plot's edge.
    return target.adjusted(left, font * 0.8, -font * 1.2, -bottom);
}

QPointF ChartPainter::ToDevice(const QRectF& plot, const GraphDataLowLevel& line,
                               const GraphDataLowLevel::Vertex& v)
{
    const double fx = line.maxLength > 0 ? v.x / line.maxLength : 0.0;
    const double fy = line.verticalAmount > 0 ? v.y / line.verticalAmount : 0.0;
    // Device y grows downward, so y is subtracted from the bottom edge: 0 lands on the bottom,
    // verticalAmount on the top. Nothing is clamped, so a vertex beyond the axes lands outside the
    // plot.
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

QString ChartPainter::TopLabel(double scaleMax, bool decimal)
{
    if (decimal)
        return QString::number(scaleMax, 'f', 1);
    // The two forms can differ by more than the decimal: 99.96 gives 99 here but 100.0 in the
    // decimal form.
    return QString::number(static_cast<long long>(std::floor(scaleMax)));
}

void ChartPainter::PaintLine(QPainter& painter, const QRectF& plot, const GraphDataLowLevel& line,
                             const QColor& colour, double width)
{
    const auto& vertices = line.Vertices();
    if (!line.visible || vertices.size() < 2)
        return;
    // Separate segments with square caps, not one stroked path: the raster engine fills an
    // antialiased wide stroke of a jagged curve (raw counts) in hundreds of milliseconds,
    // while single segments take its fast line path. The caps close the joins.
    QVector<QLineF> segments;
    // One segment fewer than vertices. The size check above keeps this at one or more and makes
    // front() valid.
    segments.reserve(static_cast<qsizetype>(vertices.size()) - 1);
    QPointF from = ToDevice(plot, line, vertices.front());
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const QPointF to = ToDevice(plot, line, vertices[i]);
        segments.append(QLineF(from, to));
        from = to;
    }
    // Never thinner than a device pixel, or a small screen chart fades to grey.
    QPen pen(colour, std::max(1.0, width * UnitScale(plot, line)));
    pen.setCapStyle(Qt::SquareCap);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.drawLines(segments);
    painter.restore();
}

void ChartPainter::PaintFrame(QPainter& painter, const QRectF& target, const ChartScale& scale,
                              const Style& style)
{
    const QRectF plot = PlotArea(target, style);
    const double font = FontPixels(target, style);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (style.fillBackground)
        painter.fillRect(target, style.background);

    // The same ticks place both the grid lines and the labels, and their step is passed to
    // TickLabel with each value.
    const AxisTicks values = RoundTicks(scale.valueMin, scale.valueMax, kValueTicks);
    const AxisTicks minutes = RoundTicks(0, scale.minutes, kTimeTicks);
    const double valueRange = scale.valueMax - scale.valueMin;
    const auto yOf = [&](double v) {
        // With a range of 0 to 200 and a plot 300 high, the value 50 lies 75 pixels above the
        // bottom. A flat range puts all values on the bottom edge.
        return valueRange > 0 ? plot.bottom() - (v - scale.valueMin) / valueRange * plot.height()
                              : plot.bottom();
    };
    const auto xOf = [&](double m) {
        return scale.minutes > 0 ? plot.left() + m / scale.minutes * plot.width() : plot.left();
    };

    // The grid pen grows with the plot's height alone. At the default width of 0.5 the one-pixel
    // minimum holds until the plot is 660 high.
    QPen gridPen(style.grid, std::max(1.0, style.gridWidth * plot.height() / 330.0));
    painter.setPen(gridPen);
    // The brush is the caller's: a painter that arrives with one set gets the plot area filled
    // with it under the grid.
    painter.drawRect(plot);
    for (const double v : values.values)
        painter.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
    for (const double m : minutes.values)
        painter.drawLine(QPointF(xOf(m), plot.top()), QPointF(xOf(m), plot.bottom()));

    QFont f = painter.font();
    f.setPixelSize(static_cast<int>(std::lround(font)));
    painter.setFont(f);
    painter.setPen(style.text);
    // Tick labels centred on their grid lines; the last one may reach into the margin.
    for (const double m : minutes.values) {
        const QRectF box(xOf(m) - font * 2, plot.bottom() + font * 0.3, font * 4, font * 1.4);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(TickLabel(m, minutes.step)));
    }
    const double labelsRight = plot.left() - font * 0.3;
    // With a value title, the first 1.5 font heights belong to the rotated text, the same share
    // that PlotArea adds for it.
    const double labelsLeft = target.left() + (style.valueTitle.isEmpty() ? 0 : font * 1.5);
    for (const double v : values.values) {
        const QRectF box(labelsLeft, yOf(v) - font * 0.7, labelsRight - labelsLeft, font * 1.4);
        painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(TickLabel(v, values.step)));
    }
    if (!style.timeTitle.isEmpty()) {
        // The tick labels end 1.7 font heights under the plot (0.3 gap plus 1.4 box), which is
        // where the title starts. Changing one means changing the other and PlotArea's bottom
        // margin.
        const QRectF box(plot.left(), plot.bottom() + font * 1.7, plot.width(), font * 1.4);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, style.timeTitle);
    }
    if (!style.valueTitle.isEmpty()) {
        // Rotated a quarter turn, reading upwards along the left edge.
        painter.save();
        // The origin moves to the middle of the left edge before the turn. After it, local x runs
        // up the page and local y to the right, so the title's box is as wide as the plot is high
        // and centred on zero.
        painter.translate(target.left() + font * 0.1, plot.center().y());
        painter.rotate(-90);
        painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), font * 1.4),
                         Qt::AlignHCenter | Qt::AlignTop, style.valueTitle);
        painter.restore();
    }
    painter.restore();
}

void ChartPainter::PaintThresholdCaption(QPainter& painter, const QRectF& plot,
                                         const GraphDataLowLevel& threshold, const Style& style)
{
    const auto& vertices = threshold.Vertices();
    if (!threshold.visible || vertices.empty() || threshold.RawData().empty()
        || style.thresholdCaption.isEmpty())
        return;
    // The number comes from the raw data, since the vertices hold drawing units; the first raw
    // value stands for the whole line.
    const double value = threshold.RawData().front();
    const QString text =
        style.thresholdCaption.contains(QStringLiteral("%1"))
            ? style.thresholdCaption.arg(QString::number(value, 'g', 6))
            : style.thresholdCaption + QLatin1Char(' ') + QString::number(value, 'g', 6);
    // The last vertex is used because the caption is aligned to the right end.
    const double y = ToDevice(plot, threshold, vertices.back()).y();
    const double font = std::max(6.0, painter.font().pixelSize() > 0
                                          ? static_cast<double>(painter.font().pixelSize())
                                          : 10.0);
    // Above the line, or just under it when it runs along the top edge.
    const bool below = y - font * 1.5 < plot.top();
    const QRectF box(plot.left(), below ? y + font * 0.2 : y - font * 1.5,
                     plot.width() - font * 0.3, font * 1.3);
    painter.save();
    painter.setPen(style.threshold);
    painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void ChartPainter::PaintCurves(QPainter& painter, const QRectF& target, const CurveSet& set,
                               const Style& style)
{
    const QRectF plot = PlotArea(target, style);
    painter.save();
    // The clip is the target, not the plot, so a curve that runs past the axes still shows in the
    // margins.
    painter.setClipRect(target);
    // The threshold goes first so that the curves lie on top of it.
    if (set.threshold.visible)
        PaintLine(painter, plot, set.threshold, style.threshold, style.thresholdWidth);
    // The index also picks the colour without a bounds check, so a set may hold at most four
    // curves.
    for (std::size_t c = 0; c < set.curves.size(); ++c)
        PaintLine(painter, plot, set.curves[c], ChannelColours()[c], style.curveWidth);
    QFont f = painter.font();
    // Set before the caption call, which reads its size from the painter's font; this keeps the
    // caption as large as the axis labels.
    f.setPixelSize(static_cast<int>(std::lround(FontPixels(target, style))));
    painter.setFont(f);
    PaintThresholdCaption(painter, plot, set.threshold, style);
    painter.restore();
}

void ChartPainter::Paint(QPainter& painter, const QRectF& target, const CurveSet& set,
                         const Style& style)
{
    PaintFrame(painter, target, set.Scale(), style);
    PaintCurves(painter, target, set, style);
}

} // namespace Quenrix
