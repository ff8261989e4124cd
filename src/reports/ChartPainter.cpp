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
    return std::max(6.0, target.height() * style.fontScale);
}

// Drawing units to device pixels along the average of both axes, so a pen keeps its look
// when a chart is stretched to a page.
double UnitScale(const QRectF& plot, const GraphDataLowLevel& line)
{
    const double sx = line.maxLength > 0 ? plot.width() / line.maxLength : 1.0;
    const double sy = line.verticalAmount > 0 ? plot.height() / line.verticalAmount : 1.0;
    return (sx + sy) / 2;
}

} // namespace

const std::array<QColor, 4>& ChartPainter::ChannelColours()
{
    static const std::array<QColor, 4> colours{QColor(229, 57, 53), QColor(242, 183, 5),
                                               QColor(30, 136, 229), QColor(67, 160, 71)};
    return colours;
}

QRectF ChartPainter::PlotArea(const QRectF& target, const Style& style)
{
    const double font = FontPixels(target, style);
    return target.adjusted(font * 3.5, font * 0.8, -font * 1.2, -font * 1.9);
}

QPointF ChartPainter::ToDevice(const QRectF& plot, const GraphDataLowLevel& line,
                               const GraphDataLowLevel::Vertex& v)
{
    const double fx = line.maxLength > 0 ? v.x / line.maxLength : 0.0;
    const double fy = line.verticalAmount > 0 ? v.y / line.verticalAmount : 0.0;
    return {plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height()};
}

QString ChartPainter::TopLabel(double scaleMax, bool decimal)
{
    if (decimal)
        return QString::number(scaleMax, 'f', 1);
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

void ChartPainter::PaintFrame(QPainter& painter, const QRectF& target, double scaleMax,
                              const TimeAxis& axis, const Style& style)
{
    const QRectF plot = PlotArea(target, style);
    const double font = FontPixels(target, style);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (style.fillBackground)
        painter.fillRect(target, style.background);

    QPen gridPen(style.grid, std::max(1.0, style.gridWidth * plot.height() / 330.0));
    painter.setPen(gridPen);
    const int rows = std::max(1, style.gridRows);
    for (int i = 0; i <= rows; ++i) {
        const double y = plot.top() + plot.height() * i / rows;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    const int columns = static_cast<int>(axis.labels.size()) - 1;
    for (int i = 0; i <= columns; ++i) {
        const double x = plot.left() + plot.width() * i / columns;
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }

    QFont f = painter.font();
    f.setPixelSize(static_cast<int>(std::lround(font)));
    painter.setFont(f);
    painter.setPen(style.text);
    // Time labels centred under their grid lines; the last one may reach into the margin.
    for (int i = 0; i <= columns; ++i) {
        const auto& label = axis.labels[static_cast<std::size_t>(i)];
        if (!label)
            continue;
        const double x = plot.left() + plot.width() * i / columns;
        const QRectF box(x - font * 2, plot.bottom() + font * 0.3, font * 4, font * 1.4);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(*label).trimmed());
    }
    const QRectF topBox(target.left(), plot.top() - font * 0.7,
                        plot.left() - target.left() - font * 0.3, font * 1.4);
    painter.drawText(topBox, Qt::AlignRight | Qt::AlignVCenter,
                     TopLabel(scaleMax, style.decimalTopLabel));
    painter.restore();
}

void ChartPainter::PaintCurves(QPainter& painter, const QRectF& target, const CurveSet& set,
                               const Style& style)
{
    const QRectF plot = PlotArea(target, style);
    painter.save();
    painter.setClipRect(target);
    if (set.threshold.visible)
        PaintLine(painter, plot, set.threshold, style.threshold, style.thresholdWidth);
    for (std::size_t c = 0; c < set.curves.size(); ++c)
        PaintLine(painter, plot, set.curves[c], ChannelColours()[c], style.curveWidth);
    painter.restore();
}

void ChartPainter::Paint(QPainter& painter, const QRectF& target, const CurveSet& set,
                         const Style& style)
{
    PaintFrame(painter, target, set.scaleMax, set.axis, style);
    PaintCurves(painter, target, set, style);
}

} // namespace Quenrix
