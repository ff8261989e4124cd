/*
 * Keeps the curves of one device or an overlay of several and lets ChartPainter draw them whenever
 * Qt repaints. ShowSingle, ShowOverlay and Clear each replace the whole content and ask for a
 * repaint with update(); ShowSingle skips this when its number has not changed. Styled() and
 * Target() give painting and click handling the same style and the same area, so a click maps to
 * the plot the user sees.
 */
#include "ui/screens/ChartWidget.h"

#include "reports/ChartPainter.h"
#include "ui/window/Style.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Quenrix::Ui {

namespace {

// Labels stay readable on short charts: at least 13 px, whatever the widget's height.
ChartPainter::Style ScreenStyle(double height)
{
    ChartPainter::Style style;
    style.background = QColor(17, 19, 28);
    style.grid = QColor(55, 60, 85);
    style.threshold = QColor(200, 200, 215);
    style.text = kMutedText;
    // A height of 260 gives 13 / 260 = 0.05; 100 would give 0.13 and is held at 0.07, 650 would
    // give 0.02 and is raised to 0.03. A height of zero takes 0.04 instead of dividing by it.
    style.fontScale = height > 0 ? std::clamp(13.0 / height, 0.03, 0.07) : 0.04;
    return style;
}

QRectF Target(const QWidget& w)
{
    return QRectF(w.rect()).adjusted(4, 4, -4, -4);
}

} // namespace

ChartWidget::ChartWidget(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartWidget::ShowSingle(const std::optional<CurveSet>& set, int redraws)
{
    // The curves themselves are not compared: a caller with changed curves must pass another
    // `redraws`. Coming from an overlay, the set is taken whatever the number.
    if (!isOverlay && redraws == shownVersion && set.has_value() == single.has_value())
        return;
    isOverlay = false;
    single = set;
    overlay.clear();
    shownVersion = redraws;
    update();
}

void ChartWidget::SetTitles(const QString& time, const QString& value,
                            const QString& thresholdCaptionText)
{
    if (time == timeTitle && value == valueTitle && thresholdCaptionText == thresholdCaption)
        return;
    timeTitle = time;
    valueTitle = value;
    thresholdCaption = thresholdCaptionText;
    update();
}

void ChartWidget::ShowOverlay(std::vector<CurveSet> sets, const ChartScale& scale,
                              const GraphDataLowLevel& threshold, int version)
{
    isOverlay = true;
    single.reset();
    overlay = std::move(sets);
    overlayScale = scale;
    overlayThreshold = threshold;
    shownVersion = version;
    update();
}

void ChartWidget::Clear()
{
    single.reset();
    overlay.clear();
    isOverlay = false;
    // Forgets the number, so that the same curves with the same number are taken again after a
    // clear.
    shownVersion = -1;
    update();
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kPanelBg);
    const ChartPainter::Style style = Styled();
    const QRectF target = Target(*this);
    if (isOverlay) {
        // The frame is drawn once, under the curves; the common threshold comes last and so lies
        // over them.
        ChartPainter::PaintFrame(p, target, overlayScale, style);
        for (const CurveSet& set : overlay)
            ChartPainter::PaintCurves(p, target, set, style);
        if (overlayThreshold.visible && !overlayThreshold.Vertices().empty()) {
            const QRectF plot = ChartPainter::PlotArea(target, style);
            ChartPainter::PaintLine(p, plot, overlayThreshold, style.threshold,
                                    style.thresholdWidth);
            ChartPainter::PaintThresholdCaption(p, plot, overlayThreshold, style);
        }
        return;
    }
    if (single) {
        ChartPainter::Paint(p, target, *single, style);
        return;
    }
    ChartPainter::PaintFrame(p, target, ChartScale{}, style);
}

ChartPainter::Style ChartWidget::Styled() const
{
    ChartPainter::Style style = ScreenStyle(height());
    style.timeTitle = timeTitle;
    style.valueTitle = valueTitle;
    style.thresholdCaption = thresholdCaption;
    return style;
}

void ChartWidget::mousePressEvent(QMouseEvent* event)
{
    if (!clicked || event->button() != Qt::LeftButton)
        return;
    const QRectF plot = ChartPainter::PlotArea(Target(*this), Styled());
    if (!plot.contains(event->position()) || plot.width() <= 0 || plot.height() <= 0)
        return;
    // Drawing units of the chart: 300 wide, 330 high, y upward.
    const GraphDataLowLevel units;
    // A click in the middle of the plot gives x = 150 and y = 165. Widget y grows downward, so y
    // is measured from the plot's bottom.
    const double x = (event->position().x() - plot.left()) / plot.width() * units.maxLength;
    const double y = (plot.bottom() - event->position().y()) / plot.height() * units.verticalAmount;
    clicked(x, y);
}

} // namespace Quenrix::Ui
