#pragma once

#include "analysis/ChartGeometry.h"
#include "app/cluster/ClusterDesktop.h"
#include "app/cluster/GadgetElement.h"
#include "app/screens/selected/SelectedDeviceHelpers.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>

// The chart views' presenters: the legends of the selected-device screen
// (NewLegendController) and the desktop's multi-device chart view (MultiChartsDesktop with one
// ChartsManager per device), which overlays the curves of every selected device on one scale.
// Plain presenters: they publish geometry and legend state; widgets draw it (ChartPainter).
// UI thread only.
namespace Quenrix {

// The colour word of a channel (0 red, 1 yellow, 2 blue, 3 green).
QString ChannelColourWord(int channel);

// The four legend items above a device's chart on the selected-device screen.
class NewLegendController {
public:
    struct View {
        std::array<bool, 4> shown{true, true, false, false}; // red, yellow, blue, green
        int relayouts = 0; // each repositioning of the legend grid adds one
    };

    // With a current test (and not a Lodrix device) the items of the channels whose type is
    // not none; otherwise the default: red and yellow.
    void SetupLegends(const GadgetElement& element, bool isLodrix);
    void ShowDefault();
    const View& GetView() const { return view; }

private:
    View view;
};

// One device's curves in the multi-device view.
class ChartsManager {
public:
    // Applies `legStatus`, sets the common `maxPoints`, loads channels 0..3 of the element's
    // current test; returns the largest maximum among the shown lines (0 with none shown).
    double SetData(const GadgetElement& element, int maxPoints, bool isRaw,
                   const std::map<QString, bool>& legStatus);
    void SetChartsVisible(const std::map<QString, bool>& legStatus);
    // Finalises the shown lines on the scale [min, max]; a hidden line keeps its own bottom.
    void FinalizeData(double max, double min);

    // The four lines (threshold hidden: the view draws one for all devices).
    const CurveSet& Curves() const { return set; }

private:
    CurveSet set;
};

// The desktop's multi-device chart view, driven by the cluster view through IMultiChartView.
class MultiChartsDesktop final : public IMultiChartView {
public:
    struct LegendItem {
        QString text;
        QString textKey; // the key of `text`: the view translates it again on a language change
        double opacity = 1.0; // 1 when the colour is drawn, 0.2 when switched off
        bool visible = true;
    };

    struct View {
        std::array<LegendItem, 4> legends; // red, yellow, blue, green
        bool rawToggleVisible = false;     // debug mode only
        bool rawToggleChecked = false;
        double maxValue = 0;
        // The common bottom: the lowest shown curve of all devices, 0 under the threshold line,
        // so every device's curve reads true against the axis and the others.
        double minValue = 0;
        QString maxLabel; // the common maximum, rounded down
        TimeAxis axis = TimeAxis::SetTime(0);
        int maxPoints = 0;
        GraphDataLowLevel threshold; // one line for all devices; hidden unless drawn
        int chartsShown = 0;         // devices in uidToChart
        int selectedDevices = 0;     // selected, whether their curves are drawn or not
    };

    using Translator = std::function<QString(const QString& key)>;

    // `translate` turns localization keys into texts (identity when empty).
    explicit MultiChartsDesktop(Translator translate = {});

    // Process-wide: survive the view and are read by the details screen and the report page.
    // Draw raw counts instead of smoothed values; one choice with the selected-device screen.
    static inline bool& isRaw = ChartRawFlag::isRaw;
    // Colour word ("red", "yellow", "blue", "green") → the channel is drawn.
    static std::map<QString, bool> legStatus;
    // Colour words that a preset switched off (its channel has no target), as opposed to the
    // operator: they come back for the next devices whose test uses the channel.
    static std::map<QString, bool> hiddenByPreset;
    static bool LegOn(int channel);

    void Init();
    void ResetElement();
    void DisplayLegendsAndData(const WizardSelectedPreset* preset);
    void DisplayLegButtons();
    void ClickedLegend(const QString& colour);
    void ClickedToggleButton(bool checked);
    // Adds a chart for an element in a run (in progress, finished or in error) with at least
    // three rows of points; its maximum, else 0. An idle device's last run is not drawn.
    double Show(const GadgetElement& element);
    void FinalizeElement(const GadgetElement& element, double max);
    void ResetData();
    // A click at (x, y) in drawing units: selects the device owning the nearest shown vertex
    // when it is closer than 2 units. Returns that device key, or "" when none is near.
    QString ClickedCharts(double x, double y);

    // IMultiChartView (the cluster view's ShowAllCharts).
    void Reset() override { ResetElement(); }
    void SetSelectedCount(int count) override;
    void SetTimeAxis(int maxPoints) override;
    double DrawCurves(GadgetElement& el) override { return Show(el); }
    void Finalize(GadgetElement& el, double verticalScale) override
    {
        FinalizeElement(el, verticalScale);
    }
    bool HasThresholdLine() const override { return true; }
    void DrawThreshold(double value, double verticalScale, bool visible) override;
    void ShowLegends(const WizardSelectedPreset* preset) override { DisplayLegendsAndData(preset); }

    const std::map<QString, ChartsManager>& UidToChart() const { return uidToChart; }
    const View& GetView() const { return view; }

    // Collaborators; each may stay empty.
    std::function<bool()> debugMode;
    std::function<void(const QString& uid)> selectDevice; // ClusterSelectorTool::SelectElementByUID
    std::function<void()> redrawAll;                      // ClusterDesktop::ShowAllCharts
    std::function<void()> refreshSelected;                // the selected-device screen's data
    std::function<void()> viewChanged;

private:
    void Changed();
    QString Tr(const QString& key) const;

    Translator translate;
    std::map<QString, ChartsManager> uidToChart;
    std::optional<double> lowestShown; // the lowest value of a shown line since the reset
    View view;
};

} // namespace Quenrix
