#pragma once

#include "analysis/ChartGeometry.h"
#include "reports/ChartPainter.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

// Fluorescence curves drawn by the shared chart painter in the dark screen style: one device's
// curve set, or several overlaid on a common frame (the multi-device view). Repaints only
// when told that the curves changed.
namespace Quenrix::Ui {

class ChartWidget final : public QWidget {
public:
    explicit ChartWidget(QWidget* parent = nullptr);

    void ShowSingle(const std::optional<CurveSet>& set, int redraws);
    // `sets` overlaid on one frame with `scaleMax` and `axis`, and a common threshold line.
    void ShowOverlay(std::vector<CurveSet> sets, const ChartScale& scale,
                     const GraphDataLowLevel& threshold, int version);
    // The axis titles and the threshold caption, translated; the view sets them again on a
    // language change.
    void SetTitles(const QString& time, const QString& value, const QString& thresholdCaption);
    QString TimeTitle() const { return timeTitle; }
    QString ValueTitle() const { return valueTitle; }
    void Clear();
    // Curves are drawn: one device's set, or an overlay of at least one.
    bool HasCurves() const { return isOverlay ? !overlay.empty() : single.has_value(); }
    // A click at the chart, in its drawing units (y upward).
    std::function<void(double x, double y)> clicked;

    QSize minimumSizeHint() const override { return {240, 170}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ChartPainter::Style Styled() const;

    std::optional<CurveSet> single;
    std::vector<CurveSet> overlay;
    ChartScale overlayScale;
    QString timeTitle;
    QString valueTitle;
    QString thresholdCaption;
    GraphDataLowLevel overlayThreshold;
    int shownVersion = -1;
    bool isOverlay = false;
};

} // namespace Quenrix::Ui
