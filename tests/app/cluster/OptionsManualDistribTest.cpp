// The manual-distribution panel: building it from the fleet and the stored assignments, the
// operator's placements and what they store.
#include "app/cluster/OptionsManualDistrib.h"

#include "app/cluster/ClusterInterfaces.h"
#include "app/cluster/GadgetElement.h"
#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"
#include "support/NullGadgetHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quenrix {
namespace {

// Drives the manual-distribution panel through simulated poll cycles and compares its contents
// with short text pictures. A test gives the fixture stored assignments and a list of present
// devices, the fixture opens the panel and feeds it the device list as status updates, and the
// test then clicks, drags or removes columns. The fixture is the panel's cluster host as well, so
// saves, view rebuilds and requested ticks land in counters the tests read. Results are checked in
// three places: the cells on the panel, the assignments in memory, and what a second store loads
// from the same folder. The parameterized suites run one scenario body over a table of cases.
struct Dev {
    const char* uid;
    const char* master;
    DeviceStatus status = DeviceStatus::Available;
};

// Takes the row before the column, while the rendered text puts the column first: Assign("d1",
// "M1", 2, 1) renders as "d1@M1:1/2". The address is left alone, as it is not part of an
// assignment.
GadgetData Assign(const char* uid, const char* master, int row, int column)
{
    GadgetData a;
    a.uid = QString::fromLatin1(uid);
    a.master_uid = QString::fromLatin1(master);
    a.positionInCluster = row;
    a.clusterPosition = column;
    return a;
}

// "uid@master:column/row" per assignment, in stored order.
std::string Render(const std::vector<GadgetData>& stored)
{
    // Order counts, because some operations append to the stored list and others rewrite it by
    // column, and the expected strings tell the two apart.
    std::string out;
    for (const GadgetData& a : stored) {
        if (!out.empty())
            out += ' ';
        out += a.uid.toStdString() + '@' + a.master_uid.toStdString() + ':'
               + std::to_string(a.clusterPosition) + '/' + std::to_string(a.positionInCluster);
        // No expected string contains this marker, so a bus address that leaks from a live cell
        // into the stored data fails whichever comparison meets it.
        if (a.nAddress != 0)
            out += "!addr";
    }
    return out;
}

// Elements take their scheduler from here and report clicks and drops to the panel, as the
// core forwards them.
class ForwardingHost : public NullGadgetHost {
public:
    Scheduler& Timers() override { return *timers; }
    void DistribClickedGadget(GadgetElement& el) override { panel->ClickedGadget(el); }
    void DistribPositionChanged(GadgetElement& el) override { panel->PositionChangedInCluster(el); }
    // The uid is read at the moment of the call, so the log shows which device the cell held then.
    // A cell emptied before its signal went out would log "=0" instead of "d1=0".
    void EnlightDevice(GadgetElement& el, int pingTime) override
    {
        enlights.push_back(el.uid.toStdString() + '=' + std::to_string(pingTime));
    }

    // Both pointers are borrowed from the fixture and must be set before an element uses them; the
    // overrides dereference them without a check.
    ManualScheduler* timers = nullptr;
    OptionsManualDistrib* panel = nullptr;
    std::vector<std::string> enlights;
};

// Member order matters here. The folder comes before the store, whose constructor needs its path,
// and the panel comes after the store, timers and element host, so it is destroyed before the
// objects it refers to.
class Distribution : public ::testing::Test, public IClusterHost {
protected:
    Distribution()
        : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        store.Init();
        store.basicParamsData.numClusters = 12;
        // The element host is wired before the panel is built, so that cells created by the panel
        // find their scheduler and store in place.
        elements.timers = &timers;
        elements.store = &store;
        MakePanel();
    }

    void MakePanel()
    {
        // Destroys a previous panel before a new one is built, so two never exist at once; the
        // tests expect a single instance behind Self().
        panel.reset();
        DistributionLinks links;
        links.rebuildClusterView = [this] { ++rebuilds; };
        // When the panel asks for a tick outside a cycle, a whole cycle runs inside that call.
        // This is why removing or clearing columns shows the devices below without the test
        // calling Cycle(). A tick asked for during a cycle is counted but starts nothing, which
        // also prevents recursion.
        links.desktopTick = [this] {
            ++ticks;
            if (!inCycle) // the updater drops a tick while a cycle runs
                Cycle();
        };
        // Twelve assigned columns, four unassigned ones, and four rows in both areas. The expected
        // strings depend on these sizes, for example the four slots between the brackets.
        panel = std::make_unique<OptionsManualDistrib>(*this, links,
                                                       OptionsManualDistrib::Layout{12, 4, 4});
        // The pointer exists only once construction has returned, so no click or drop may be
        // forwarded from inside the panel's constructor.
        elements.panel = panel.get();
    }

    // IClusterHost
    IGadgetHost& ElementHost() override { return elements; }
    MainDataStorage& Store() override { return store; }
    Scheduler& Timers() override { return timers; }
    bool IsBluetooth() const override { return false; }
    QString Translate(const QString& key) const override { return key; }
    void StartTest(GadgetElement&, int) override {}
    void StopTestDirect(GadgetElement&) override {}
    // The count goes up before the write, so it records attempts. ASSERT_TRUE returns from the
    // enclosing function, which is allowed here because the function returns void.
    void SaveGameProgress() override
    {
        ++saves;
        ASSERT_TRUE(store.SaveGameProgress());
    }
    void SelectionChanged() override {}

    // One poll cycle of the updater over `fleet`.
    void Cycle()
    {
        inCycle = true;
        // The order is what detects absence: all devices are first flagged as gone, the updates
        // then clear that for those in the fleet, and the closing call acts on whatever is still
        // flagged. The updates follow fleet order, which decides the order of new bottom columns
        // and cells.
        panel->FlagAllDisconnected();
        for (const Dev& d : fleet) {
            SDeviceStatus s;
            s.status = d.status;
            // The fixed address 7 is nonzero on purpose of the checks: a test can see it arrive in
            // the bound cell, and Render() would expose it in stored data.
            panel->UpdateElement(QString::fromLatin1(d.uid), QString::fromLatin1(d.master), 7, s);
        }
        panel->DataCollectedManagingDevices();
        inCycle = false;
    }

    // Puts the assignments in memory only, without writing them to the folder, so the folder stays
    // empty until the panel saves. They must be in place before the panel opens, since opening
    // lays them out. With cycles = 0 the test sees that layout before any status has arrived.
    void Open(std::vector<GadgetData> stored, std::vector<Dev> devices, int cycles = 1)
    {
        store.progress.assignedGadgets = std::move(stored);
        fleet = std::move(devices);
        panel->Open();
        for (int i = 0; i < cycles; ++i)
            Cycle();
    }

    // Shown columns with content: "A=M1[d1 . d2 .]" for the top, "u0=M2[d3 . . .]" below;
    // an assigned cell whose device is away is written "(d1)".
    std::string Panel() const
    {
        std::string out;
        const auto area = [&out](const std::vector<OptionsManualDistrib::Column>& cols, bool top) {
            for (std::size_t c = 0; c < cols.size(); ++c) {
                const auto& col = cols[c];
                // A column has content if it names a master or if one of its cells holds a device,
                // so a master left behind on an otherwise empty column still shows up in the text.
                bool any = !col.myParentSerial.isEmpty();
                for (const auto& cell : col.cells)
                    any = any || !cell.element->uid.isEmpty();
                // Hidden bottom columns are skipped even if they still hold data, whereas assigned
                // columns with content are printed regardless of visibility, so an assignment in a
                // column that is not shown cannot go unnoticed.
                if (!any || (!top && !col.visible))
                    continue;
                if (!out.empty())
                    out += ' ';
                out += (top ? col.header.toStdString() : "u" + std::to_string(c)) + '='
                       + col.myParentSerial.toStdString() + '[';
                for (std::size_t r = 0; r < col.cells.size(); ++r) {
                    const GadgetElement& el = *col.cells[r].element;
                    if (r)
                        out += ' ';
                    if (el.uid.isEmpty())
                        out += '.';
                    else if (el.isOnline)
                        out += el.uid.toStdString();
                    else
                        out += '(' + el.uid.toStdString() + ')';
                }
                out += ']';
            }
        };
        area(panel->AssignedColumns(), true);
        area(panel->UnassignedColumns(), false);
        return out;
    }

    // What a fresh start reads back from the folder.
    std::string Reloaded() const
    {
        MainDataStorage again(
            {folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), true, {}});
        again.Init();
        return Render(again.progress.assignedGadgets);
    }

    std::string Stored() const { return Render(store.progress.assignedGadgets); }

    QTemporaryDir folder;
    MainDataStorage store;
    ManualScheduler timers;
    ForwardingHost elements;
    std::unique_ptr<OptionsManualDistrib> panel;
    std::vector<Dev> fleet;
    bool inCycle = false;
    int saves = 0;
    int rebuilds = 0;
    int ticks = 0;
};

TEST_F(Distribution, InitLaysOutHeadersAndStoredAssignments)
{
    // Set before opening, because the number of visible columns is settled then. All twelve
    // columns exist regardless; only A to D are shown.
    store.basicParamsData.numClusters = 4;
    // Columns run from 0 to 11 and rows from 0 to 3, so d9 in column 20 and d8 in row 9 fall
    // outside. Neither leaves a trace: column A does not even take M8 as its master.
    Open({Assign("d1", "M1", 1, 2), Assign("d2", "M1", 0, 2), Assign("d9", "M9", 0, 20),
          Assign("d8", "M8", 9, 0)},
         {}, 0);

    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(OptionsManualDistrib::Self(), panel.get());
    const auto& top = panel->AssignedColumns();
    ASSERT_EQ(top.size(), 12u);
    for (int c = 0; c < 12; ++c) {
        EXPECT_EQ(top[std::size_t(c)].header, QString(QChar(u'A' + c)));
        EXPECT_EQ(top[std::size_t(c)].visible, c < 4);
        EXPECT_FALSE(top[std::size_t(c)].dropSensorVisible);
        EXPECT_EQ(top[std::size_t(c)].removeButtonVisible, c == 2);
    }
    // Assignments outside the panel's columns or rows are left out.
    EXPECT_EQ(Panel(), "C=M1[(d2) (d1) . .]");
    const GadgetElement& d1 = panel->AssignedCell(2, 1);
    EXPECT_TRUE(d1.isAssigned);
    EXPECT_EQ(d1.master_uid, "M1");
    EXPECT_EQ(d1.positionInCluster, 1);
    EXPECT_EQ(d1.clusterPosition, 2);
    EXPECT_EQ(d1.GetView().labelKey, "Offline");
    EXPECT_FALSE(top[2].cells[1].draggable);
    EXPECT_EQ(panel->AssignedCell(2, 2).GetView().labelKey, "Unassigned");
    EXPECT_FALSE(panel->AssignedCell(2, 2).isAssigned);
    // The label concerns devices waiting to be assigned, so it shows even though column C has
    // assignments.
    EXPECT_TRUE(panel->NoDevicesLabelVisible());
    EXPECT_EQ(panel->BoundCount(), 0u);
    EXPECT_EQ(saves, 0);
}

// The fixture has built the panel but not opened it. Updates in this state must neither bind a
// cell nor make the panel active, and Self() stays null until the first opening.
TEST_F(Distribution, StatusesBeforeTheFirstInitAreIgnored)
{
    panel->UpdateElement("d1", "M1", 1, {});
    panel->DataCollectedManagingDevices();
    EXPECT_EQ(Panel(), "");
    EXPECT_EQ(panel->BoundCount(), 0u);
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(OptionsManualDistrib::Self(), nullptr);
}

struct PlacementCase {
    const char* name;
    std::vector<GadgetData> stored;
    std::vector<Dev> fleet;
    int cycles;
    const char* panel;
    const char* stored_after;
    int saves;
};

// Adds nothing to the fixture but the case parameter; gtest builds a new fixture for each case, so
// folder and counters start afresh.
class Placement : public Distribution, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, FromFleetAndAssignments)
{
    const PlacementCase& p = GetParam();
    Open(p.stored, p.fleet, p.cycles);
    EXPECT_EQ(Panel(), p.panel);
    EXPECT_EQ(Stored(), p.stored_after);
    // Opening does not write, so without a save the folder must read back empty even where memory
    // holds assignments. With a save, folder and memory must agree.
    EXPECT_EQ(Reloaded(), saves ? p.stored_after : "");
    EXPECT_EQ(saves, p.saves);
    // In the expected text the letter u occurs only as the prefix of a bottom column, so its
    // absence means no device is waiting and the label must be visible.
    EXPECT_EQ(panel->NoDevicesLabelVisible(), std::string(p.panel).find('u') == std::string::npos);
}

// A contradiction between fleet and storage drops the whole master, not just one device. With d1
// stored under M1 but reported behind M2, both masters lose their columns, while M3 keeps its own.
// The devices are absent from the panel after that cycle and return at the bottom in the next,
// which is why some cases run two cycles yet expect one save. Full areas are no contradiction: a
// fifth device of one master, or a fifth master, is simply not shown and nothing is saved.
INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"UnassignedMastersGetOneBottomColumnEach",
                      {},
                      {{"d1", "M1"}, {"d3", "M2"}, {"d2", "M1"}},
                      1,
                      "u0=M1[d1 d2 . .] u1=M2[d3 . . .]",
                      "",
                      0},
        PlacementCase{"AssignedDeviceIsBoundAtItsStoredRow",
                      {Assign("d1", "M1", 2, 1), Assign("d2", "M1", 0, 1)},
                      {{"d1", "M1"}},
                      1,
                      "B=M1[(d2) . d1 .]",
                      "d1@M1:1/2 d2@M1:1/0",
                      0},
        PlacementCase{
            "DeviceBehindAnotherMasterDiscardsBothMasters",
            {Assign("d1", "M1", 0, 0), Assign("d5", "M2", 0, 1), Assign("d7", "M3", 0, 2)},
            {{"d1", "M2"}},
            1,
            "C=M3[(d7) . . .]",
            "d7@M3:2/0",
            1},
        PlacementCase{"ThenTheDeviceReappearsUnassigned",
                      {Assign("d1", "M1", 0, 0), Assign("d5", "M2", 0, 1)},
                      {{"d1", "M2"}, {"d5", "M2"}},
                      2,
                      "u0=M2[d5 d1 . .]",
                      "",
                      1},
        PlacementCase{"TwoMastersStoredForOneColumnAreInconsistent",
                      {Assign("d1", "M1", 0, 0), Assign("d2", "M2", 1, 0)},
                      {{"d1", "M1"}},
                      1,
                      "",
                      "",
                      1},
        PlacementCase{"TwoDevicesStoredForOneCellAreInconsistent",
                      {Assign("d1", "M1", 0, 0), Assign("d2", "M1", 0, 0)},
                      {{"d1", "M1"}, {"d2", "M1"}},
                      2,
                      "u0=M1[d1 d2 . .]",
                      "",
                      1},
        PlacementCase{"NewDeviceBehindAssignedMasterSendsTheColumnDown",
                      {Assign("d1", "M1", 0, 3), Assign("d4", "M4", 0, 0)},
                      {{"d1", "M1"}, {"d2", "M1"}},
                      2,
                      "A=M4[(d4) . . .] u0=M1[d1 d2 . .]",
                      "d4@M4:0/0",
                      1},
        PlacementCase{"AFullBottomColumnShowsNoMore",
                      {},
                      {{"d1", "M1"}, {"d2", "M1"}, {"d3", "M1"}, {"d4", "M1"}, {"d5", "M1"}},
                      1,
                      "u0=M1[d1 d2 d3 d4]",
                      "",
                      0},
        PlacementCase{"NoFreeBottomColumnShowsNoMore",
                      {},
                      {{"a", "M1"}, {"b", "M2"}, {"c", "M3"}, {"d", "M4"}, {"e", "M5"}},
                      1,
                      "u0=M1[a . . .] u1=M2[b . . .] u2=M3[c . . .] u3=M4[d . . .]",
                      "",
                      0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Distribution, BoundDeviceTakesStatusAndBecomesDraggable)
{
    Open({Assign("d1", "M1", 1, 0)}, {{"d1", "M1", DeviceStatus::InProgress}});
    GadgetElement* el = panel->Bound("d1");
    // Compares addresses: the binding must lead to the very cell at the stored row, not to a copy
    // or to the first free row.
    ASSERT_EQ(el, &panel->AssignedCell(0, 1));
    EXPECT_EQ(el->nAddress, 7);
    EXPECT_EQ(el->GetView().labelKey, "In progress");
    EXPECT_TRUE(panel->AssignedColumns()[0].cells[1].draggable);
    EXPECT_TRUE(el->GetView().draggable);
    EXPECT_FALSE(el->GetView().progressVisible); // panel elements never follow a test
}

TEST_F(Distribution, DevicesThatStopAnsweringGoOffline)
{
    Open({Assign("d1", "M1", 0, 0)}, {{"d1", "M1"}, {"d2", "M2"}, {"d3", "M2"}});
    ASSERT_EQ(Panel(), "A=M1[d1 . . .] u0=M2[d2 d3 . .]");
    ASSERT_FALSE(panel->NoDevicesLabelVisible());

    fleet = {{"d3", "M2"}};
    // Cells do not close up. When d2 leaves, d3 stays in row 1 and row 0 becomes a gap, which d2
    // fills again on return although the fleet now lists it after d3.
    Cycle();
    // The assigned cell keeps its device; the unassigned one is freed.
    EXPECT_EQ(Panel(), "A=M1[(d1) . . .] u0=M2[. d3 . .]");
    EXPECT_FALSE(panel->AssignedColumns()[0].cells[0].draggable);
    EXPECT_EQ(panel->AssignedCell(0, 0).GetView().labelKey, "Offline");
    EXPECT_EQ(panel->Bound("d1"), nullptr);
    EXPECT_EQ(panel->BoundCount(), 1u);

    fleet = {{"d3", "M2"}, {"d2", "M2"}};
    Cycle();
    EXPECT_EQ(Panel(), "A=M1[(d1) . . .] u0=M2[d2 d3 . .]") << "first free cell";

    fleet = {};
    Cycle();
    EXPECT_EQ(Panel(), "A=M1[(d1) . . .]");
    EXPECT_FALSE(panel->UnassignedColumns()[0].visible);
    EXPECT_FALSE(panel->UnassignedColumns()[0].removeButtonVisible);
    EXPECT_TRUE(panel->NoDevicesLabelVisible());

    // The cell remembered d1 while it was away, so the device goes back to column A without
    // touching the stored data; coming and going never causes a save in this test.
    fleet = {{"d1", "M1"}};
    Cycle();
    EXPECT_EQ(Panel(), "A=M1[d1 . . .]");
    EXPECT_EQ(saves, 0);
}

struct DragCase {
    const char* name;
    std::vector<GadgetData> stored;
    // Leaving column c is written as -c - 1, because 0 has no negative. So {0, -1, 1, 4} means
    // enter A, leave A, enter B, then enter E without leaving B.
    std::vector<int> entered; // assigned columns entered (negative: left again)
    const char* panel_after;  // after the next cycle
    const char* stored_after;
};

class Drag : public Distribution, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, BottomColumnOntoAssignedColumn)
{
    const DragCase& p = GetParam();
    // M1 is reported first and therefore takes bottom column 0, the one dragged below. M2 is there
    // to show that the other bottom column is not assigned along with it.
    Open(p.stored, {{"d1", "M1"}, {"d2", "M1"}, {"d3", "M1"}, {"d5", "M2"}});
    ASSERT_EQ(panel->UnassignedColumns()[0].myParentSerial, "M1");
    const std::string before = Stored();

    panel->ShowSensors();
    for (const auto& col : panel->AssignedColumns()) {
        EXPECT_TRUE(col.dropSensorVisible);
        EXPECT_FALSE(col.dropSensorEnlarged);
    }
    for (int c : p.entered) {
        if (c >= 0) {
            panel->RoveredElement(c);
            EXPECT_TRUE(panel->AssignedColumns()[std::size_t(c)].dropSensorEnlarged);
        } else {
            // Undoes the encoding: -1 gives column 0 and -2 gives column 1.
            panel->RoutedElement(-c - 1);
        }
    }
    // The argument is the dragged bottom column. The target is not passed; it is whatever column
    // the enter and leave calls left as current, and if there is none the drag has no effect on
    // the assignments.
    panel->CompletedDrag(0);
    for (const auto& col : panel->AssignedColumns()) {
        EXPECT_FALSE(col.dropSensorVisible);
        EXPECT_FALSE(col.isRovered);
    }
    // Derived from the data, so the same body serves cases with and without a drop. It works
    // because each dropping case in the table really changes the stored text.
    const bool dropped = Stored() != before;
    EXPECT_EQ(saves, dropped ? 1 : 0);
    EXPECT_EQ(rebuilds, dropped ? 1 : 0);
    EXPECT_EQ(Stored(), p.stored_after);
    if (dropped) {
        EXPECT_EQ(Reloaded(), p.stored_after);
    }

    // The next cycle confirms that the new assignments agree with the fleet, and lets the
    // remaining bottom column move up: after M1 is placed, M2 goes from u1 to u0.
    Cycle();
    EXPECT_EQ(Panel(), p.panel_after);
}

// Dropping onto an occupied column discards its former assignments: d8 of M8 vanishes from the
// stored text. The dragged devices are appended after the entries that remain, so d9 comes first
// although its column D lies to the right of C.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drag,
    ::testing::Values(DragCase{"OntoColumnC",
                               {},
                               {2},
                               "C=M1[d1 d2 d3 .] u0=M2[d5 . . .]",
                               "d1@M1:2/0 d2@M1:2/1 d3@M1:2/2"},
                      DragCase{"OntoAnotherMastersColumnReplacesIt",
                               {Assign("d8", "M8", 1, 2), Assign("d9", "M9", 0, 3)},
                               {2},
                               "C=M1[d1 d2 d3 .] D=M9[(d9) . . .] u0=M2[d5 . . .]",
                               "d9@M9:3/0 d1@M1:2/0 d2@M1:2/1 d3@M1:2/2"},
                      DragCase{"LastColumnEnteredIsTheTarget",
                               {},
                               {0, -1, 1, 4},
                               "E=M1[d1 d2 d3 .] u0=M2[d5 . . .]",
                               "d1@M1:4/0 d2@M1:4/1 d3@M1:4/2"},
                      DragCase{"ReleasedOutsideChangesNothing",
                               {Assign("d9", "M9", 0, 3)},
                               {},
                               "D=M9[(d9) . . .] u0=M1[d1 d2 d3 .] u1=M2[d5 . . .]",
                               "d9@M9:3/0"},
                      DragCase{"LeftAgainBeforeReleaseChangesNothing",
                               {},
                               {1, -2},
                               "u0=M1[d1 d2 d3 .] u1=M2[d5 . . .]",
                               ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Distribution, AutoDistributionFillsFreeColumnsFromTheLeft)
{
    // Column B is taken by M9 although its device is away, so the three waiting masters go to A, C
    // and D.
    Open({Assign("d9", "M9", 0, 1)}, {{"d1", "M1"}, {"d5", "M2"}, {"d6", "M2"}, {"d7", "M3"}});
    panel->ShowSensors();
    panel->ClickedAuto();

    EXPECT_EQ(Panel(), "A=M1[d1 . . .] B=M9[(d9) . . .] C=M2[d5 d6 . .] D=M3[d7 . . .]");
    // The list is now in column and row order, so d9, formerly the only entry, stands between d1
    // and d5.
    EXPECT_EQ(Stored(), "d1@M1:0/0 d9@M9:1/0 d5@M2:2/0 d6@M2:2/1 d7@M3:3/0");
    EXPECT_EQ(Reloaded(), Stored());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(panel->NoDevicesLabelVisible());
    for (const auto& col : panel->AssignedColumns())
        EXPECT_FALSE(col.dropSensorVisible);
    for (const auto& col : panel->UnassignedColumns())
        EXPECT_FALSE(col.visible);
    // Keys are bound to their new cells, which are assigned and draggable.
    EXPECT_EQ(panel->Bound("d6"), &panel->AssignedCell(2, 1));
    EXPECT_TRUE(panel->AssignedCell(2, 1).isAssigned);
    EXPECT_EQ(panel->AssignedCell(2, 1).clusterPosition, 2);
    EXPECT_TRUE(panel->AssignedColumns()[2].cells[1].draggable);
    EXPECT_TRUE(panel->AssignedColumns()[2].removeButtonVisible);
    EXPECT_FALSE(panel->AssignedCell(2, 2).isAssigned);

    // A further cycle must find the fleet and the new assignments in agreement; a mismatch would
    // discard columns and raise the save count.
    Cycle();
    EXPECT_EQ(Panel(), "A=M1[d1 . . .] B=M9[(d9) . . .] C=M2[d5 d6 . .] D=M3[d7 . . .]");
    EXPECT_EQ(saves, 1);
}

TEST_F(Distribution, AutoDistributionUsesOnlyTheColumnsShown)
{
    // With two visible columns M1 and M2 are placed and M3 has nowhere to go. It stays in bottom
    // column 2 instead of moving to the front, as no cycle has run since.
    store.basicParamsData.numClusters = 2;
    Open({}, {{"d1", "M1"}, {"d5", "M2"}, {"d7", "M3"}});
    panel->ClickedAuto();
    EXPECT_EQ(Panel(), "A=M1[d1 . . .] B=M2[d5 . . .] u2=M3[d7 . . .]");
    EXPECT_EQ(Stored(), "d1@M1:0/0 d5@M2:1/0");
    EXPECT_FALSE(panel->NoDevicesLabelVisible());
}

TEST_F(Distribution, AutoDistributionKeepsTheSelection)
{
    Open({}, {{"d1", "M1"}, {"d2", "M1"}});
    // The click goes from the cell through the element host to the panel. The selection must then
    // follow the device to its new cell, leaving the old cell unselected.
    panel->UnassignedCell(0, 1).Clicked();
    ASSERT_EQ(panel->SelectedGadget(), &panel->UnassignedCell(0, 1));
    panel->ClickedAuto();
    EXPECT_EQ(panel->SelectedGadget(), &panel->AssignedCell(0, 1));
    EXPECT_TRUE(panel->AssignedCell(0, 1).isSelected);
    EXPECT_FALSE(panel->UnassignedCell(0, 1).isSelected);
}

struct ReorderCase {
    const char* name;
    int fromRow;
    int toColumn;
    int toRow;
    bool taken;
    const char* panel;
    const char* stored;
};

class Reorder : public Distribution, public ::testing::WithParamInterface<ReorderCase> {};

TEST_P(Reorder, WithinAnAssignedColumn)
{
    const ReorderCase& p = GetParam();
    // Column B starts as d1, d2, a gap, d3, with d2 absent from the fleet. The unrelated d9 is
    // stored last although it sits in column A, which reveals whether the list was rewritten.
    const std::vector<GadgetData> initial = {Assign("d1", "M1", 0, 1), Assign("d2", "M1", 1, 1),
                                             Assign("d3", "M1", 3, 1), Assign("d9", "M9", 0, 0)};
    Open(initial, {{"d1", "M1"}, {"d3", "M1"}, {"d9", "M9"}});
    const std::string before = Stored();

    GadgetElement& el = panel->AssignedCell(1, p.fromRow);
    EXPECT_EQ(panel->DropGadget(el, p.toColumn, p.toRow), p.taken);
    EXPECT_EQ(Panel(), p.panel);
    // The new rows are read once the drop has settled.
    timers.Advance(0.04);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(saves, 0);
    timers.Advance(0.02);
    EXPECT_EQ(Stored(), p.stored);
    EXPECT_EQ(saves, p.taken ? 1 : 0);
    EXPECT_EQ(rebuilds, p.taken ? 1 : 0);
    if (p.taken) {
        EXPECT_EQ(Reloaded(), p.stored);
        // The row number is kept in the cell, so after a move it must match the cell's place
        // again, for the empty cell too.
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(panel->AssignedCell(1, r).positionInCluster, r);
        }
    }
}

// A move takes the device out and inserts it at the target row, shifting the gap like any other
// entry: d1 from row 0 to row 3 turns "d1 d2 . d3" into "d2 . d3 d1". Row 9 is clamped to 3, so d3
// stays where it was, yet the drop counts as taken and the list is saved in column order with d9
// first. Refused drops keep the original order.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reorder,
    ::testing::Values(
        ReorderCase{"DownToTheLastRow", 0, 1, 3, true, "A=M9[d9 . . .] B=M1[(d2) . d3 d1]",
                    "d9@M9:0/0 d2@M1:1/0 d3@M1:1/2 d1@M1:1/3"},
        ReorderCase{"UpToTheTop", 3, 1, 0, true, "A=M9[d9 . . .] B=M1[d3 d1 (d2) .]",
                    "d9@M9:0/0 d3@M1:1/0 d1@M1:1/1 d2@M1:1/2"},
        ReorderCase{"BeyondTheLastRowIsTheLastRow", 3, 1, 9, true,
                    "A=M9[d9 . . .] B=M1[d1 (d2) . d3]", "d9@M9:0/0 d1@M1:1/0 d2@M1:1/1 d3@M1:1/3"},
        ReorderCase{"IntoAnotherColumnIsRefused", 0, 0, 1, false,
                    "A=M9[d9 . . .] B=M1[d1 (d2) . d3]", "d1@M1:1/0 d2@M1:1/1 d3@M1:1/3 d9@M9:0/0"},
        ReorderCase{"AnOfflineDeviceCannotBeDragged", 1, 1, 3, false,
                    "A=M9[d9 . . .] B=M1[d1 (d2) . d3]", "d1@M1:1/0 d2@M1:1/1 d3@M1:1/3 d9@M9:0/0"},
        ReorderCase{"AnEmptyCellCannotBeDragged", 2, 1, 0, false,
                    "A=M9[d9 . . .] B=M1[d1 (d2) . d3]",
                    "d1@M1:1/0 d2@M1:1/1 d3@M1:1/3 d9@M9:0/0"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Distribution, RemovingAColumnShowsItsDevicesBelowAtOnce)
{
    Open({Assign("d1", "M1", 1, 1), Assign("d2", "M1", 0, 1), Assign("d9", "M9", 0, 0)},
         {{"d1", "M1"}, {"d2", "M1"}, {"d9", "M9"}});
    ASSERT_EQ(Panel(), "A=M9[d9 . . .] B=M1[d2 d1 . .]");

    panel->RemoveColumn(1);
    EXPECT_EQ(Stored(), "d9@M9:0/0");
    EXPECT_EQ(Reloaded(), "d9@M9:0/0");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(ticks, 1);
    // Below, the devices appear in fleet order, d1 before d2, not in the row order they had in
    // column B.
    EXPECT_EQ(Panel(), "A=M9[d9 . . .] u0=M1[d1 d2 . .]");
    EXPECT_FALSE(panel->AssignedColumns()[1].removeButtonVisible);
    EXPECT_EQ(panel->AssignedCell(1, 0).GetView().labelKey, "Unassigned");
    EXPECT_FALSE(panel->AssignedColumns()[1].cells[0].draggable);

    panel->RemoveColumn(1); // a free column: nothing to remove
    EXPECT_EQ(saves, 1);
}

TEST_F(Distribution, ClearingRemovesEveryAssignment)
{
    Open({Assign("d1", "M1", 1, 0), Assign("d5", "M2", 0, 1)},
         {{"d1", "M1"}, {"d5", "M2"}, {"d7", "M3"}});
    ASSERT_EQ(Panel(), "A=M1[. d1 . .] B=M2[d5 . . .] u0=M3[d7 . . .]");

    panel->ClickClear();
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(Reloaded(), "");
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(ticks, 1);
    // The bottom area is laid out anew in fleet order, so M3 moves from u0 to u2 behind the two
    // masters that were released. Both columns go in one save.
    EXPECT_EQ(Panel(), "u0=M1[d1 . . .] u1=M2[d5 . . .] u2=M3[d7 . . .]");
    for (const auto& col : panel->AssignedColumns())
        EXPECT_TRUE(col.myParentSerial.isEmpty());
}

TEST_F(Distribution, ClickingSelectsAndSignalsTheDevice)
{
    Open({}, {{"d1", "M1"}, {"d2", "M1"}});
    GadgetElement& a = panel->UnassignedCell(0, 0);
    GadgetElement& b = panel->UnassignedCell(0, 1);

    a.Clicked();
    EXPECT_EQ(panel->SelectedGadget(), &a);
    b.Clicked();
    EXPECT_EQ(panel->SelectedGadget(), &b);
    EXPECT_FALSE(a.isSelected);
    b.Clicked();
    EXPECT_EQ(panel->SelectedGadget(), nullptr);
    panel->UnassignedCell(0, 3).Clicked(); // an empty cell
    EXPECT_EQ(panel->SelectedGadget(), nullptr);
    // The old device is switched off before the new one is signalled, so at most one is lit. The
    // click on the empty cell adds no entry.
    EXPECT_EQ(elements.enlights, (std::vector<std::string>{"d1=6000", "d1=0", "d2=6000", "d2=0"}));

    a.Clicked();
    // Closing the panel must also end the signal on the selected device, otherwise it would carry
    // on with no selection left to stop it.
    panel->DisableObject();
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(panel->SelectedGadget(), nullptr);
    EXPECT_FALSE(a.isSelected);
    EXPECT_EQ(elements.enlights.back(), "d1=0");
}

TEST_F(Distribution, SelectedDeviceThatGoesAwayIsDeselected)
{
    Open({}, {{"d1", "M1"}});
    panel->UnassignedCell(0, 0).Clicked();
    fleet = {};
    Cycle();
    EXPECT_EQ(panel->SelectedGadget(), nullptr);
    // The device's name in the log shows that deselection happens while the cell still holds its
    // uid, before the cell is freed.
    EXPECT_EQ(elements.enlights.back(), "d1=0");
}

TEST_F(Distribution, SelfIsClearedWhenThePanelGoes)
{
    Open({}, {}, 0);
    ASSERT_EQ(OptionsManualDistrib::Self(), panel.get());
    // The destructor has to clear the static pointer, or Self() would return a destroyed panel.
    panel.reset();
    EXPECT_EQ(OptionsManualDistrib::Self(), nullptr);
}

} // namespace
} // namespace Quenrix
