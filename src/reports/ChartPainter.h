#pragma once

#include "analysis/ChartGeometry.h"
#include "app/services/Localization.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>

class QPainter;

// Draws the fluorescence charts of ChartGeometry with QPainter onto any paint device: the
// screens' widgets, QImage captures and the report's PDF pages. The chart's drawing units
// (maxLength × verticalAmount, y upward) are stretched over the plot area of the target
// rectangle; the time axis labels sit under it and the top (maximum) label left of its top
// edge. Stateless; call from the UI thread (QPainter on a QImage works on any one thread).
namespace Quenrix {

class ChartPainter {
public:
    // Channel colours, chosen to stay apart and legible on white paper and screens:
    // red #E53935 (229, 57, 53), yellow #F2B705 (242, 183, 5, a dark yellow that white does
    // not swallow), blue #1E88E5 (30, 136, 229), green #43A047 (67, 160, 71).
    static const std::array<QColor, 4>& ChannelColours();

    struct Style {
        QColor background = Qt::white;
        QColor grid = QColor(225, 225, 225);   // light grey
        QColor threshold = QColor(96, 96, 96); // dark grey, apart from every channel
        QColor text = QColor(64, 64, 64);
        double curveWidth = 1.6; // pen widths in drawing units, so paper scales like screen
        double thresholdWidth = 1.2;
        double gridWidth = 0.5;
        int gridRows = 4;             // horizontal divisions
        bool decimalTopLabel = false; // details screen: the maximum as a decimal number
        bool fillBackground = true;
        double fontScale = 0.045; // label height as a share of the target's height
        // Axis titles and the threshold line's caption, already translated (TitleKeys);
        // an empty title takes no room.
        QString timeTitle;
        QString valueTitle;
        QString thresholdCaption;
    };

    // Localization keys of the axis titles and the threshold caption ("Threshold 120").
    static QString TimeTitleKey() { return TrKey("Time, min"); }
    static QString ValueTitleKey() { return TrKey("Fluorescence, a.u."); }
    static QString ThresholdKey() { return TrKey("Threshold %1"); }
    // The style's three texts through `translate`.
    template <class Translate>
    static void SetTitles(Style& style, const Translate& translate)
    {
        style.timeTitle = translate(TimeTitleKey());
        style.valueTitle = translate(ValueTitleKey());
        style.thresholdCaption = translate(ThresholdKey());
    }

    // The whole chart: frame (background, grid, labels) and lines.
    static void Paint(QPainter& painter, const QRectF& target, const CurveSet& set,
                      const Style& style);
    static void Paint(QPainter& painter, const QRectF& target, const CurveSet& set)
    {
        Paint(painter, target, set, Style{});
    }
    // Background, grid, time axis and top label, for overlays of several sets
    // (the multi-device view): PaintFrame once, then PaintCurves per set.
    // Grid lines and tick labels at round values of both axes (RoundTicks), axis titles.
    static void PaintFrame(QPainter& painter, const QRectF& target, const ChartScale& scale,
                           const Style& style);
    // The visible curves of `set` in the channel colours and its threshold line if shown,
    // captioned with its value.
    static void PaintCurves(QPainter& painter, const QRectF& target, const CurveSet& set,
                            const Style& style);
    // One visible line inside `plot` (a PlotArea); `width` in drawing units.
    static void PaintLine(QPainter& painter, const QRectF& plot, const GraphDataLowLevel& line,
                          const QColor& colour, double width);

    // Where the drawing units land inside `target`: left of it the value ticks and title,
    // under it the time ticks and title.
    static QRectF PlotArea(const QRectF& target, const Style& style);
    static QRectF PlotArea(const QRectF& target) { return PlotArea(target, Style{}); }
    // A vertex of `line` in device coordinates of `plot`.
    static QPointF ToDevice(const QRectF& plot, const GraphDataLowLevel& line,
                            const GraphDataLowLevel::Vertex& v);
    // The top label's text: the maximum rounded down, or as a decimal number.
    static QString TopLabel(double scaleMax, bool decimal);
    // The threshold line's value and where its caption is drawn (inside the plot, at its
    // right end, above the line).
    static void PaintThresholdCaption(QPainter& painter, const QRectF& plot,
                                      const GraphDataLowLevel& threshold, const Style& style);
    static constexpr int kValueTicks = 6;
    static constexpr int kTimeTicks = 8;
};

} // namespace Quenrix
