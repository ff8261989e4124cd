/*
 * Checks how the curves of several devices are laid over each other on one chart and which legend
 * entries are shown. The devices get straight-line samples, so the highest value and the height of
 * a vertex can be worked out by hand. Drawing takes two passes: the first collects the largest
 * value over the devices, the second scales every device to it. The raw flag and the legend
 * switches are static, so the fixture begins and ends each test with the flag off and a new Init.
 * A separate table covers the legend controller of a single device.
 */
#include "app/screens/selected/MultiChartsDesktop.h"

#include "support/NullGadgetHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Quenrix;

namespace {

// Channel c of row r holds Y = base[c] + r * slope[c] and RawY = 10 × Y.
TestPtr MakeTest(int rows, std::array<double, 4> base, std::array<double, 4> slope)
{
    auto test = std::make_shared<CompletedTests>();
    test->sample.emplace();
    // Rows are value-initialised and then filled for all four channels, with the row number as X.
    // With rows = 0 the sample exists but has no points, which is a different case from a test
    // without a sample.
    PointRows grid(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < 4; ++c) {
            const double y = base[c] + r * slope[c];
            grid[static_cast<std::size_t>(r)][c] = Point{static_cast<double>(r), y, 10 * y};
        }
    test->sample->Points = std::move(grid);
    test->cntPoints = rows;
    return test;
}

class MultiChartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The flag is static, so a value left by an earlier test would change which Y the curves
        // use. It is cleared before Init and before the callbacks are set.
        MultiChartsDesktop::isRaw = false;
        charts.Init();
        charts.selectDevice = [this](const QString& uid) { selected.push_back(uid); };
        // A legend or raw-toggle click only reports that a redraw is due; the whole pass is run
        // here, as its owner would. The counter therefore tells how many redraws a click asked
        // for. These redraws use Draw's default of 10 points and no preset.
        charts.redrawAll = [this] {
            ++redraws;
            Draw();
        };
    }
    void TearDown() override
    {
        MultiChartsDesktop::isRaw = false;
        charts.Init();
    }

    // A device that has finished the run of `test`.
    GadgetElement& Add(const QString& uid, TestPtr test,
                       DeviceStatus status = DeviceStatus::Finished)
    {
        // Elements are held by unique_ptr, so the returned reference stays valid when the vector
        // grows on a later Add.
        auto el = std::make_unique<GadgetElement>(host, false);
        el->uid = uid;
        el->deviceStatus.status = status;
        el->SetCurTest(std::move(test));
        elements.push_back(std::move(el));
        return *elements.back();
    }

    // How the cluster view drives the view: reset, axis, draw, one scale, finalize, legends.
    void Draw(int maxPoints = 10, const WizardSelectedPreset* preset = nullptr)
    {
        IMultiChartView& view = charts;
        view.Reset();
        view.SetTimeAxis(maxPoints);
        // The scale can't be fixed while curves are still being collected: a later device may be
        // higher. So the first loop only gathers the maximum, and Finalize then gets the same
        // number for each device. With no devices the maximum stays 0.
        double largest = 0;
        for (auto& el : elements)
            largest = std::max(largest, view.DrawCurves(*el));
        for (auto& el : elements)
            view.Finalize(*el, largest);
        view.ShowLegends(preset);
    }

    // Channels 0 to 3 are red, yellow, blue and green. The lookup uses at(), so asking for a
    // device that has no chart throws instead of adding an empty one. Call it after a draw.
    const GraphDataLowLevel& Line(const QString& uid, int channel)
    {
        return charts.UidToChart().at(uid).Curves().curves[static_cast<std::size_t>(channel)];
    }

    NullGadgetHost host;
    std::vector<std::unique_ptr<GadgetElement>> elements;
    MultiChartsDesktop charts{[](const QString& key) { return QStringLiteral("tr:") + key; }};
    std::vector<QString> selected;
    int redraws = 0;
};

TEST_F(MultiChartsTest, ShowNeedsMoreThanEightValues)
{
    struct Case {
        int rows;
        double max;
    };
    // Two rows of four channels are exactly 8 values and are still refused; three rows give 12 and
    // pass. The expected maximum is the red channel's last point: 5 + 2 = 7 for three rows, 5 + 4
    // = 9 for five. A refused device returns 0 and gets no entry in the chart map.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 7}, Case{5, 9}}) {
        charts.ResetData();
        GadgetElement& el =
            Add(QStringLiteral("A%1").arg(c.rows), MakeTest(c.rows, {5, 0, 0, 0}, {1, 0, 0, 0}));
        EXPECT_EQ(charts.Show(el), c.max) << c.rows;
        EXPECT_EQ(charts.UidToChart().size(), c.max > 0 ? 1u : 0u) << c.rows;
    }
    GadgetElement& noTest = Add(QStringLiteral("B"), nullptr);
    EXPECT_EQ(charts.Show(noTest), 0);
    GadgetElement& noSample = Add(QStringLiteral("C"), std::make_shared<CompletedTests>());
    EXPECT_EQ(charts.Show(noSample), 0);
}

TEST_F(MultiChartsTest, CommonMaxAcrossDevicesAndTimeAxis)
{
    // Last points: A's red is 9 × 2 = 18, B's yellow is 19 × 3 = 57, so 57 is the common top at
    // height 330. A's red must then end at 330 × 18 / 57, about 104.2. If each device had its own
    // scale, it would end at 330 too.
    Add(QStringLiteral("A"), MakeTest(10, {0, 0, 0, 0}, {2, 1, 1, 1})); // red reaches 18
    Add(QStringLiteral("B"), MakeTest(20, {5, 0, 0, 0}, {1, 3, 1, 1})); // yellow reaches 57
    Draw(20);

    const MultiChartsDesktop::View& view = charts.GetView();
    EXPECT_EQ(view.maxValue, 57);
    EXPECT_EQ(view.maxLabel, QStringLiteral("57"));
    EXPECT_EQ(view.axis, TimeAxis::SetTime(20));
    EXPECT_EQ(view.chartsShown, 2);
    // Both devices on one scale and one time axis: A's 10 points cover half the width.
    EXPECT_DOUBLE_EQ(Line("B", 1).Vertices().back().y, 330);
    EXPECT_DOUBLE_EQ(Line("A", 0).Vertices().back().y, 330 * 18.0 / 57);
    // The step depends on the axis, not on the device's own number of points. The axis is 300
    // units wide, so 20 points give 15 units each, for A's 10 points as well.
    EXPECT_DOUBLE_EQ(Line("A", 0).step, 15);
    EXPECT_DOUBLE_EQ(Line("B", 0).step, 15);
}

// Raw counts sit far above 0: every device is drawn from the lowest shown curve of all of
// them, not each from its own minimum, so the overlay compares devices truly; under the
// threshold line (measured from 0) the bottom is 0.
TEST_F(MultiChartsTest, EveryDeviceSharesOneBottomWithTheAxis)
{
    Add(QStringLiteral("A"), MakeTest(10, {1000, 1000, 1000, 1000}, {0, 0, 0, 0}));
    Add(QStringLiteral("B"), MakeTest(10, {1500, 1500, 1500, 1500}, {10, 10, 10, 10}));
    Draw(10);
    const MultiChartsDesktop::View& view = charts.GetView();
    EXPECT_EQ(view.minValue, 1000);
    // The exact top follows from B's last vertex standing at 330: it is 1500 + 9 × 10 = 1590. B
    // then starts at 330 × 500 / 590, about 279.7, while A, lying on the common minimum of 1000,
    // starts at 0.
    const double top = view.maxValue;
    ASSERT_GT(top, 1500);
    EXPECT_DOUBLE_EQ(Line("A", 0).Vertices().front().y, 0);
    EXPECT_DOUBLE_EQ(Line("B", 0).Vertices().front().y, 330 * 500 / (top - 1000));
    EXPECT_DOUBLE_EQ(Line("B", 0).Vertices().back().y, 330);

    // Turning the threshold on moves curves that are already drawn: with the bottom at 0, A rises
    // from 0 to 330 × 1000 / 1590, about 207.5. The line at 1200 stands at about 249.1, above A
    // and below B, as the values demand.
    charts.DrawThreshold(1200, top, true);
    EXPECT_EQ(view.minValue, 0);
    EXPECT_DOUBLE_EQ(Line("A", 0).Vertices().front().y, 330 * 1000 / top);
    EXPECT_DOUBLE_EQ(view.threshold.Vertices().front().y, 330 * 1200 / top);
}

TEST_F(MultiChartsTest, RawToggleDrawsRawCountsEverywhere)
{
    Add(QStringLiteral("A"), MakeTest(4, {1, 1, 1, 1}, {1, 1, 1, 1}));
    bool refreshed = false;
    charts.refreshSelected = [&] { refreshed = true; };
    // One click sets the static flag, refreshes the selected device and asks for one redraw. The
    // highest Y is 1 + 3 = 4, so a maximum of 40 proves that the redraw took RawY.
    charts.ClickedToggleButton(true);
    EXPECT_TRUE(MultiChartsDesktop::isRaw);
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(charts.GetView().maxValue, 40);
    EXPECT_TRUE(charts.GetView().rawToggleChecked);

    // The toggle is shown when debugMode returns true. ResetElement must keep it checked, since
    // the static flag is still on.
    charts.debugMode = [] { return true; };
    charts.ResetElement();
    EXPECT_TRUE(charts.GetView().rawToggleVisible);
    EXPECT_TRUE(charts.GetView().rawToggleChecked);
}

TEST_F(MultiChartsTest, PresetLegendsHideNoneChannels)
{
    Add(QStringLiteral("A"), MakeTest(5, {0, 0, 0, 0}, {1, 1, 1, 1}));
    Draw(5);
    // Without a preset the entries carry numbered channel names, counted from 1, and all are fully
    // opaque.
    for (int c = 0; c < 4; ++c) {
        const auto& item = charts.GetView().legends[static_cast<std::size_t>(c)];
        EXPECT_EQ(item.text, QStringLiteral("tr:channel %1").arg(c + 1));
        EXPECT_TRUE(item.visible);
        EXPECT_EQ(item.opacity, 1.0);
    }

    WizardSelectedPreset preset;
    preset.channel1 = AnalizType::covid;
    preset.channel2 = AnalizType::none;
    preset.channel3 = AnalizType::IPC;
    preset.channel4 = AnalizType::MG;
    // A none channel is switched off in three places that have to agree: the legend entry, the
    // static switch and the curve already drawn. Its name is still set, although the entry is
    // hidden.
    charts.DisplayLegendsAndData(&preset);
    const auto& legends = charts.GetView().legends;
    EXPECT_EQ(legends[0].text, QStringLiteral("tr:covid"));
    EXPECT_EQ(legends[1].text, QStringLiteral("tr:none"));
    EXPECT_EQ(legends[2].text, QStringLiteral("tr:ipc"));
    EXPECT_EQ(legends[3].text, QStringLiteral("tr:MG"));
    EXPECT_FALSE(legends[1].visible);
    EXPECT_EQ(legends[1].opacity, 0.2);
    EXPECT_FALSE(MultiChartsDesktop::legStatus.at(QStringLiteral("yellow")));
    EXPECT_FALSE(Line("A", 1).visible);
    EXPECT_TRUE(Line("A", 0).visible);
}

// A channel that one set of devices does not use is hidden for that set only: the next set,
// which uses it, draws it again. What the operator switched off stays off.
TEST_F(MultiChartsTest, ChannelsHiddenByAPresetComeBackForDevicesThatUseThem)
{
    Add(QStringLiteral("A"), MakeTest(5, {0, 0, 0, 0}, {1, 1, 1, 1}));
    // Channels 3 and 4 are left at their defaults here, and the checks below count on these being
    // none.
    WizardSelectedPreset two;
    two.channel1 = AnalizType::covid;
    two.channel2 = AnalizType::IPC;
    WizardSelectedPreset four = two;
    four.channel3 = AnalizType::fluA;
    four.channel4 = AnalizType::fluB;

    Draw(5, &two);
    EXPECT_FALSE(charts.GetView().legends[2].visible);
    EXPECT_FALSE(Line("A", 3).visible);
    Draw(5, &four);
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const auto& item = charts.GetView().legends[static_cast<std::size_t>(c)];
        EXPECT_TRUE(item.visible);
        EXPECT_EQ(item.opacity, 1.0);
        EXPECT_TRUE(MultiChartsDesktop::LegOn(c));
        EXPECT_TRUE(Line("A", c).visible);
    }
    Draw(5, &two);
    Draw(5, nullptr); // devices of different tests: every channel
    EXPECT_TRUE(MultiChartsDesktop::LegOn(3));

    // Blue is the channel that `two` hides and `four` uses, so it tells the two reasons for being
    // off apart. After the preset pair has run, green is back on and blue isn't, because the
    // operator's choice is kept separately from the preset's.
    charts.ClickedLegend(QStringLiteral("blue"));
    Draw(5, &two);
    Draw(5, &four);
    EXPECT_FALSE(MultiChartsDesktop::LegOn(2)) << "the operator's switch";
    EXPECT_TRUE(MultiChartsDesktop::LegOn(3));
}

// Only a run is drawn: a device that waits, is busy or warns shows no curves, whatever its
// last run left in its record.
TEST_F(MultiChartsTest, OnlyDevicesInARunDrawCurves)
{
    for (DeviceStatus status :
         {DeviceStatus::Available, DeviceStatus::Ready, DeviceStatus::Initialization,
          DeviceStatus::Maintenance, DeviceStatus::Warning, DeviceStatus::InProgress,
          DeviceStatus::Finished, DeviceStatus::Error}) {
        SCOPED_TRACE(static_cast<int>(status));
        charts.ResetData();
        GadgetElement& el =
            Add(QStringLiteral("A"), MakeTest(5, {5, 0, 0, 0}, {1, 0, 0, 0}), status);
        // Every case has the same five drawable rows, with a maximum of 5 + 4 = 9. The status
        // alone decides between 9 with a chart and 0 without one.
        const bool run = status == DeviceStatus::InProgress || status == DeviceStatus::Finished
                         || status == DeviceStatus::Error;
        EXPECT_EQ(charts.Show(el), run ? 9 : 0);
        EXPECT_EQ(charts.UidToChart().size(), run ? 1u : 0u);
    }
}

TEST_F(MultiChartsTest, ClickedLegendTogglesAndRedrawsOnTheShownChannels)
{
    // The last row has index 4, so the channels end at 4, 80, 8 and 12. Hiding yellow must drop
    // the maximum from 80 to 12, and green then reaches the full height of 330; a hidden curve
    // takes no part in the scale.
    Add(QStringLiteral("A"), MakeTest(5, {0, 0, 0, 0}, {1, 20, 2, 3})); // yellow is highest
    Draw(5);
    EXPECT_EQ(charts.GetView().maxValue, 80);

    charts.ClickedLegend(QStringLiteral("yellow"));
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(MultiChartsDesktop::legStatus.at(QStringLiteral("yellow")));
    EXPECT_EQ(charts.GetView().legends[1].opacity, 0.2);
    EXPECT_FALSE(Line("A", 1).visible);
    EXPECT_EQ(charts.GetView().maxValue, 12); // green now sets the scale
    EXPECT_DOUBLE_EQ(Line("A", 3).Vertices().back().y, 330);

    charts.ClickedLegend(QStringLiteral("yellow"));
    EXPECT_TRUE(MultiChartsDesktop::legStatus.at(QStringLiteral("yellow")));
    EXPECT_EQ(charts.GetView().legends[1].opacity, 1.0);
    EXPECT_EQ(charts.GetView().maxValue, 80);

    // An unknown colour is ignored: no redraw, and the static map keeps its four keys. Indexing
    // the map with the name would have added a fifth.
    charts.ClickedLegend(QStringLiteral("purple"));
    EXPECT_EQ(redraws, 2);
    EXPECT_EQ(MultiChartsDesktop::legStatus.size(), 4u);
}

TEST_F(MultiChartsTest, LegStatusOutlivesTheView)
{
    charts.ClickedLegend(QStringLiteral("blue"));
    // This second view never runs Init and still hides blue, because the switches belong to the
    // class and not to an object.
    MultiChartsDesktop other;
    Add(QStringLiteral("A"), MakeTest(5, {0, 0, 0, 0}, {1, 1, 1, 1}));
    other.SetTimeAxis(5);
    other.Show(*elements.front());
    EXPECT_FALSE(other.UidToChart().at(QStringLiteral("A")).Curves().curves[2].visible);
}

TEST_F(MultiChartsTest, ClickedChartsSelectsTheNearestDeviceWithinTwoUnits)
{
    // Over 10 points: A's four channels rise 0..90 (to the top), B's stay flat (yellow, blue
    // and green at 5: 330 × 5 / 90 = 18.3 units up, on the scale both share).
    Add(QStringLiteral("A"), MakeTest(10, {0, 0, 0, 0}, {10, 10, 10, 10}));
    Add(QStringLiteral("B"), MakeTest(10, {50, 5, 5, 5}, {0, 0, 0, 0}));
    Draw(10);
    ASSERT_DOUBLE_EQ(Line("A", 0).Vertices()[9].y, 330);
    ASSERT_DOUBLE_EQ(Line("A", 0).Vertices()[9].x, 270);

    struct Case {
        double x, y;
        const char* uid; // "" when nothing is near enough
    };
    // Ten points over 300 units put vertex 9 at x = 270. The point (271.2, 331.2) is about 1.7
    // units away and hits; (272, 330) is exactly 2 away and misses. At x = 30 B's flat lines stand
    // at 18.3, so B is 0.3 away. A miss returns an empty uid and doesn't call selectDevice.
    const Case cases[] = {
        {270, 329, "A"},                     // 1 unit from A's last vertex
        {271.2, 331.2, "A"}, {272, 330, ""}, // exactly 2: not below 2
        {30, 18, "B"},                       // B's flat lines (A's are at 36.7 there)
        {150, 200, ""},
    };
    for (const Case& c : cases) {
        selected.clear();
        const QString uid = charts.ClickedCharts(c.x, c.y);
        EXPECT_EQ(uid, QString::fromUtf8(c.uid)) << c.x << "," << c.y;
        EXPECT_EQ(selected.size(), uid.isEmpty() ? 0u : 1u);
    }

    // Switched-off curves cannot be clicked.
    for (const char* colour : {"red", "yellow", "blue", "green"})
        charts.ClickedLegend(QString::fromUtf8(colour));
    EXPECT_EQ(charts.ClickedCharts(270, 329), QString());
}

TEST_F(MultiChartsTest, ThresholdLineSharedByAllDevices)
{
    // No device is needed for the line. With a top of 240, a threshold of 120 stands halfway up:
    // 330 × 120 / 240 = 165.
    charts.DrawThreshold(120, 240, true);
    const GraphDataLowLevel& t = charts.GetView().threshold;
    EXPECT_TRUE(t.visible);
    ASSERT_EQ(t.Vertices().size(), 35u);
    EXPECT_DOUBLE_EQ(t.Vertices().front().y, 165);
    charts.ResetElement();
    EXPECT_FALSE(charts.GetView().threshold.visible);
}

// One row for the legend controller: whether the device has a test, the isLodrix argument, the
// channel targets, and which of the four entries must show. `types` is read only when hasTest is
// set.
struct LegendCase {
    const char* name;
    bool hasTest;
    bool isLodrix;
    std::array<AnalizType, 4> types;
    std::array<bool, 4> shown;
};

class NewLegendControllerTable : public ::testing::TestWithParam<LegendCase> {};

TEST_P(NewLegendControllerTable, ShowsTheChannelsInUse)
{
    const LegendCase& c = GetParam();
    NullGadgetHost host;
    GadgetElement el(host, false);
    if (c.hasTest) {
        auto test = std::make_shared<CompletedTests>();
        test->type1 = c.types[0];
        test->type2 = c.types[1];
        test->type3 = c.types[2];
        test->type4 = c.types[3];
        el.SetCurTest(test);
    }
    NewLegendController legends;
    legends.SetupLegends(el, c.isLodrix);
    EXPECT_EQ(legends.GetView().shown, c.shown);
    EXPECT_EQ(legends.GetView().relayouts, 1);
}

using A = AnalizType;
// The first two entries are the fallback, used without a test and for isLodrix. LodrixDefault
// gives targets only to channels 3 and 4, so its expected result, channels 1 and 2, can't come
// from the test's own types.
INSTANTIATE_TEST_SUITE_P(
    Legend, NewLegendControllerTable,
    ::testing::Values(
        LegendCase{"ChannelsInUse",
                   true,
                   false,
                   {A::covid, A::none, A::IPC, A::none},
                   {true, false, true, false}},
        LegendCase{
            "AllInUse", true, false, {A::fluA, A::fluB, A::IPC, A::MG}, {true, true, true, true}},
        LegendCase{"NoTestDefault", false, false, {}, {true, true, false, false}},
        LegendCase{"LodrixDefault",
                   true,
                   true,
                   {A::none, A::none, A::IPC, A::MG},
                   {true, true, false, false}}),
    [](const auto& legendCase) { return std::string(legendCase.param.name); });

} // namespace
