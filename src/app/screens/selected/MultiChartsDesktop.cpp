/*
 * Turns the point rows of one or several devices into curves on one scale and keeps track of which
 * colour channels are drawn. A redraw takes two passes: Show loads a device's curves and returns
 * their maximum while lowestShown gathers the lowest value, then FinalizeElement maps the loaded
 * charts onto the common maximum and bottom. DrawThreshold belongs after that, since it may pull
 * the bottom down to 0 and finalise the charts again. The legend switches are static, so they
 * outlive a view and are shared between views. Widgets learn of new state through viewChanged.
 */
#include "app/screens/selected/MultiChartsDesktop.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quenrix {

Q_LOGGING_CATEGORY(lcCharts, "quenrix.screens.selected.charts")

namespace {

constexpr double kOffOpacity = 0.2;
// Closer than this (drawing units) a click picks a curve.
constexpr double kPickDistance = 2.0;

// All four keys have to be present: ClickedLegend ignores a colour that has no entry.
std::map<QString, bool> AllOn()
{
    return {{QStringLiteral("red"), true},
            {QStringLiteral("yellow"), true},
            {QStringLiteral("blue"), true},
            {QStringLiteral("green"), true}};
}

// A colour without an entry counts as on, so an empty map shows every channel.
bool On(const std::map<QString, bool>& status, int channel)
{
    const auto it = status.find(ChannelColourWord(channel));
    return it == status.end() || it->second;
}

std::array<AnalizType, 4> TypesOf(const CompletedTests& test)
{
    return {test.type1, test.type2, test.type3, test.type4};
}

std::array<AnalizType, 4> TypesOf(const WizardSelectedPreset& preset)
{
    return {preset.channel1, preset.channel2, preset.channel3, preset.channel4};
}

// Borrowed pointer into the test's sample, null when the test, its sample or the rows are absent.
// It is valid only as long as that sample keeps its rows.
const PointRows* PointsOf(const GadgetElement& element)
{
    const TestPtr& test = element.CurTest();
    if (!test || !test->sample || !test->sample->Points)
        return nullptr;
    return &*test->sample->Points;
}

} // namespace

// These words are the keys of legStatus and hiddenByPreset, so a word changed here has to change
// in AllOn as well. A channel outside 0..3 gives an empty string.
QString ChannelColourWord(int channel)
{
    switch (channel) {
    case 0:
        return QStringLiteral("red");
    case 1:
        return QStringLiteral("yellow");
    case 2:
        return QStringLiteral("blue");
    case 3:
        return QStringLiteral("green");
    default:
        return {};
    }
}

// ---- NewLegendController ----

void NewLegendController::SetupLegends(const GadgetElement& element, bool isLodrix)
{
    const TestPtr& test = element.CurTest();
    if (isLodrix || !test) {
        ShowDefault();
        return;
    }
    const auto types = TypesOf(*test);
    for (std::size_t c = 0; c < types.size(); ++c)
        view.shown[c] = types[c] != AnalizType::none;
    // Rises on each call, even when the flags come out the same as before.
    ++view.relayouts;
}

void NewLegendController::ShowDefault()
{
    view.shown = {true, true, false, false};
    ++view.relayouts;
}

// ---- ChartsManager ----

double ChartsManager::SetData(const GadgetElement& element, int maxPoints, bool raw,
                              const std::map<QString, bool>& status)
{
    // Has to come before the loop, which takes only visible lines into the maximum.
    SetChartsVisible(status);
    const PointRows* points = PointsOf(element);
    const int cntPoints = element.CurTest() ? element.CurTest()->cntPoints : 0;
    double largest = 0;
    bool any = false;
    for (int c = 0; c < kChannels; ++c) {
        GraphDataLowLevel& line = set.curves[static_cast<std::size_t>(c)];
        line.maxPoints = maxPoints;
        // Hidden lines are loaded too, but their maximum is left out, so a switched-off curve does
        // not stretch the scale.
        const double max = line.SetData(points, c, cntPoints, raw, false);
        if (!line.LastError().empty())
            qCWarning(lcCharts) << line.LastError().c_str();
        if (line.visible) {
            // The first shown line replaces the initial 0 instead of competing with it. Lines with
            // maxima -3 and -1 therefore give -1, not 0.
            largest = any ? std::max(largest, max) : max;
            any = true;
        }
    }
    return largest;
}

void ChartsManager::SetChartsVisible(const std::map<QString, bool>& status)
{
    for (int c = 0; c < kChannels; ++c)
        set.curves[static_cast<std::size_t>(c)].visible = On(status, c);
}

void ChartsManager::FinalizeData(double max, double min)
{
    for (GraphDataLowLevel& line : set.curves) {
        if (line.visible)
            line.FinalizeData(max, min);
        else
            line.FinalizeData(max);
    }
    set.scaleMax = max;
    set.scaleMin = min;
}

// ---- MultiChartsDesktop ----

std::map<QString, bool> MultiChartsDesktop::legStatus = AllOn();
// A missing entry and a false one mean the same here; operator[] in DisplayLegendsAndData adds the
// missing ones as false.
std::map<QString, bool> MultiChartsDesktop::hiddenByPreset;

bool MultiChartsDesktop::LegOn(int channel)
{
    return On(legStatus, channel);
}

MultiChartsDesktop::MultiChartsDesktop(Translator translator) : translate(std::move(translator))
{
    view.threshold.visible = false;
    view.maxLabel = QStringLiteral("0");
}

QString MultiChartsDesktop::Tr(const QString& key) const
{
    return translate ? translate(key) : key;
}

void MultiChartsDesktop::Changed()
{
    // The count is refreshed here and not where the map changes, so a method that adds or clears
    // charts has to end with Changed().
    view.chartsShown = static_cast<int>(uidToChart.size());
    if (viewChanged)
        viewChanged();
}

// Resets the static legend switches too, which every view shares. ResetElement leaves those
// switches as they are.
void MultiChartsDesktop::Init()
{
    uidToChart.clear();
    legStatus = AllOn();
    hiddenByPreset.clear();
    Changed();
}

// Starts a redraw. lowestShown has to be emptied here, otherwise a device that is no longer drawn
// would still set the common bottom.
void MultiChartsDesktop::ResetElement()
{
    uidToChart.clear();
    lowestShown.reset();
    view.minValue = 0;
    view.threshold.ResetData();
    view.threshold.visible = false;
    view.rawToggleVisible = debugMode && debugMode();
    view.rawToggleChecked = isRaw;
    Changed();
}

// A null preset gives the generic channel labels and counts every channel as used, so colours that
// an earlier preset had hidden come back.
void MultiChartsDesktop::DisplayLegendsAndData(const WizardSelectedPreset* preset)
{
    for (int c = 0; c < kChannels; ++c) {
        LegendItem& item = view.legends[static_cast<std::size_t>(c)];
        item.textKey = QStringLiteral("channel %1").arg(c + 1);
        item.text = Tr(item.textKey);
        item.visible = true;
        const bool unused =
            preset && TypesOf(*preset)[static_cast<std::size_t>(c)] == AnalizType::none;
        const QString colour = ChannelColourWord(c);
        // Example: blue is on and the preset has no target for its channel, so blue goes off and
        // is marked. A later preset that uses the channel finds the mark, clears it and turns blue
        // on. Had the operator switched blue off before, no mark is set and it stays off.
        if (unused) {
            item.visible = false;
            // Only a channel the operator left on counts as hidden by the preset.
            if (legStatus[colour])
                hiddenByPreset[colour] = true;
            legStatus[colour] = false;
        } else if (hiddenByPreset[colour]) {
            // Hidden for the devices shown before; these use it.
            hiddenByPreset[colour] = false;
            legStatus[colour] = true;
        }
        if (preset) {
            item.textKey =
                SelectedDeviceHelpers::TypeNameKey(TypesOf(*preset)[static_cast<std::size_t>(c)]);
            item.text = Tr(item.textKey);
        }
    }
    DisplayLegButtons();
}

// Changes flags and opacities only; the loaded charts keep their geometry and scale until they are
// shown and finalised again.
void MultiChartsDesktop::DisplayLegButtons()
{
    for (int c = 0; c < kChannels; ++c)
        view.legends[static_cast<std::size_t>(c)].opacity = LegOn(c) ? 1.0 : kOffOpacity;
    for (auto& [uid, chart] : uidToChart)
        chart.SetChartsVisible(legStatus);
    Changed();
}

void MultiChartsDesktop::ClickedLegend(const QString& colour)
{
    const auto it = legStatus.find(colour);
    if (it == legStatus.end())
        return;
    it->second = !it->second;
    hiddenByPreset.erase(colour); // the operator's choice from now on
    DisplayLegButtons();
    // The scale follows the shown channels, so every chart is drawn again.
    if (redrawAll)
        redrawAll();
}

void MultiChartsDesktop::ClickedToggleButton(bool checked)
{
    // isRaw refers to ChartRawFlag::isRaw, which the selected-device screen reads as well, so that
    // screen is refreshed along with the charts here.
    isRaw = checked;
    view.rawToggleChecked = checked;
    Changed();
    if (refreshSelected)
        refreshSelected();
    if (redrawAll)
        redrawAll();
}

double MultiChartsDesktop::Show(const GadgetElement& element)
{
    const DeviceStatus status = element.deviceStatus.status;
    if (status != DeviceStatus::InProgress && status != DeviceStatus::Finished
        && status != DeviceStatus::Error)
        return 0;
    const PointRows* points = PointsOf(element);
    // More than 8 point values: at least three rows of four channels.
    if (!points || points->size() * kChannels <= 8)
        return 0;
    // The entry is created on first use and then replaced whole, so a device shown again keeps
    // nothing of its former curves.
    ChartsManager& chart = uidToChart[element.uid];
    chart = ChartsManager{};
    const double max = chart.SetData(element, view.maxPoints, isRaw, legStatus);
    // Hidden and empty lines are skipped, so neither can move the bottom that the devices share.
    for (const GraphDataLowLevel& line : chart.Curves().curves) {
        if (line.visible && !line.RawData().empty())
            lowestShown = lowestShown ? std::min(*lowestShown, line.MinData()) : line.MinData();
    }
    Changed();
    return max;
}

// The bottom is kept from rising above the top. A lowest value of 12 with a maximum of 40 gives
// 12; with no lowest value 0 is used, and a maximum of -2 then gives -2.
void MultiChartsDesktop::FinalizeElement(const GadgetElement& element, double max)
{
    // Every device is drawn before any is finalised, so the lowest curve is known here.
    view.minValue = std::min(lowestShown.value_or(0.0), max);
    // An element that Show turned down has no chart, yet the common maximum and its label are
    // still published.
    const auto it = uidToChart.find(element.uid);
    if (it != uidToChart.end())
        it->second.FinalizeData(max, view.minValue);
    view.maxValue = max;
    view.maxLabel = QString::number(static_cast<long long>(std::floor(max)));
    Changed();
}

// Drops the curves but, unlike ResetElement, leaves the threshold, the published minimum and the
// raw switch alone.
void MultiChartsDesktop::ResetData()
{
    uidToChart.clear();
    lowestShown.reset();
    Changed();
}

void MultiChartsDesktop::SetSelectedCount(int count)
{
    view.selectedDevices = count;
    Changed();
}

void MultiChartsDesktop::SetTimeAxis(int maxPoints)
{
    // Show hands this number to each chart, so it has to be set before the curves are drawn.
    view.maxPoints = maxPoints;
    view.axis = TimeAxis::SetTime(maxPoints);
    Changed();
}

// Needs the charts finalised already. Curves on a scale of 20 to 100 are finalised again on 0 to
// 100 when the line is visible; a negative bottom such as -5 is kept and used for the line too.
void MultiChartsDesktop::DrawThreshold(double value, double verticalScale, bool visible)
{
    // The threshold is measured from 0: under it the curves share that bottom.
    if (visible && view.minValue > 0) {
        view.minValue = 0;
        for (auto& [uid, chart] : uidToChart)
            chart.FinalizeData(verticalScale, 0.0);
    }
    view.threshold.SetThreshold(value);
    view.threshold.FinalizeData(verticalScale, std::min(view.minValue, 0.0));
    view.threshold.visible = visible;
    Changed();
}

QString MultiChartsDesktop::ClickedCharts(double x, double y)
{
    // Distance is measured to the vertices, not to the segments between them. On a tie the first
    // one found wins, and devices are visited in the order of their uid.
    double best = std::numeric_limits<double>::infinity();
    const QString* bestUid = nullptr;
    int bestChannel = -1;
    for (const auto& [uid, chart] : uidToChart) {
        for (int c = 0; c < kChannels; ++c) {
            const GraphDataLowLevel& line = chart.Curves().curves[static_cast<std::size_t>(c)];
            // A switched-off curve is not on the screen, so it cannot be clicked.
            if (!line.visible)
                continue;
            for (const auto& v : line.Vertices()) {
                const double d = std::hypot(v.x - x, v.y - y);
                if (d < best) {
                    best = d;
                    bestUid = &uid;
                    bestChannel = c;
                }
            }
        }
    }
    if (!bestUid)
        return {};
    qCInfo(lcCharts) << "closest distance" << best << "line" << *bestUid
                     << ChannelColourWord(bestChannel);
    // A distance of exactly 2 is already a miss.
    if (best >= kPickDistance)
        return {};
    // Copied before the callback: bestUid points at a key of uidToChart and would dangle if
    // selecting the device led to a redraw that clears the map.
    const QString uid = *bestUid;
    if (selectDevice)
        selectDevice(uid);
    return uid;
}

} // namespace Quenrix
