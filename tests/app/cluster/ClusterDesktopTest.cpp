// The cluster view: placing devices, closing poll cycles, the selection tools, start/stop all.
#include "app/cluster/ClusterDesktop.h"
#include "app/screens/selected/MultiChartsDesktop.h"
#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"
#include "support/LogCapture.h"
#include "support/NullGadgetHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Quenrix {
namespace {

using Cell = std::pair<int, int>; // (column, row); (-1, -1) when not bound

// Builds the smallest report the tests need: a state, an assay marked Used and a point count
// narrowed to 16 bits. Run time and percentage are not set here; Report fills them in on the
// returned struct.
SDeviceStatus Status(DeviceStatus s, int points = 0)
{
    SDeviceStatus r;
    r.status = s;
    r.assayStatus = AssayStatus::Used;
    r.uCntPoints = static_cast<std::uint16_t>(points);
    return r;
}

// Stands in for the surroundings of the grid's elements. It adds switches for the phone and
// several-devices modes and keeps a log of signalling requests and a tally of saved runs, so a
// test can assert on what the elements asked for.
class ElementHost : public NullGadgetHost {
public:
    bool IsBluetooth() const override { return phone; }
    bool SeveralDevices() const override { return several; }
    void EnlightDevice(GadgetElement& el, int pingTime) override
    {
        enlights.emplace_back(el.uid, pingTime);
    }
    // Counts per test id and ignores the flag. The tests look the tally up by device uid, and a
    // count of 2 would mean one run was written twice.
    void SaveTestFiles(CompletedTests& test, bool) override { ++saves[test.id]; }
    bool phone = false;
    bool several = false;
    std::vector<std::pair<QString, int>> enlights;
    std::map<QString, int> saves; // files written, by device key
};

// One device as a poll would report it. It is filled by position, so the order of the fields
// matters: {U(0), M1, false, InProgress, 20, 600, 250} is a device with 20 points, 600 s into its
// run and a quarter done.
struct Dev {
    QString uid;
    QString master;
    bool lodrix = false;
    DeviceStatus status = DeviceStatus::Available;
    int points = 0;
    int seconds = 0;  // of the run so far
    int permille = 0; // of the run done
};

// The fixture is itself the host handed to the desktop under test: calls that would start or stop
// a device end up in the vectors below, while the store is a real one on disk. Polling is imitated
// with Report and Cycle, time with the scheduler's Advance.
class Clusters : public ::testing::Test, public IClusterHost {
protected:
    // The store works in the temporary folder, so folder has to be declared before it: members are
    // initialised in declaration order. The elements' host gets the store only after Init.
    Clusters()
        : store({folder.path(), QStringLiteral("0123456789abcdef0123456789abcdef"), false, {}})
    {
        store.Init();
        gadgets.store = &store;
    }

    // IClusterHost
    IGadgetHost& ElementHost() override { return gadgets; }
    MainDataStorage& Store() override { return store; }
    // The desktop and its elements share one scheduler, so a single Advance moves grace times,
    // pending closes and run clocks together.
    Scheduler& Timers() override { return gadgets.scheduler; }
    bool IsBluetooth() const override { return gadgets.phone; }
    QString Translate(const QString& key) const override { return key; }
    // Only notes the request; the element's state does not change. A test that wants a running
    // device has to report it as InProgress.
    void StartTest(GadgetElement& el, int seconds) override
    {
        started.emplace_back(el.uid, seconds);
    }
    void StopTestDirect(GadgetElement& el) override { stopped.push_back(el.uid); }
    // Counts the call and then really saves, so a test can check both how often the desktop saves
    // and what is left in the store.
    void SaveGameProgress() override
    {
        ++saves;
        store.SaveGameProgress();
    }
    void SelectionChanged() override { ++selectionChanges; }
    bool LeftControlHeld() const override { return control; }
    // A uid missing from the map yields -1, the answer for a device whose type is not known.
    int DeviceType(const QString& uid) const override
    {
        const auto it = types.find(uid);
        return it == types.end() ? -1 : it->second;
    }
    std::vector<QString> FirstEnumeration() const override { return enumeration; }

    // Creates the desktop on first use, so a test can first set assignments, the number of columns
    // or phone mode, which Init then finds. A test that needs a smaller grid puts its own desktop
    // into desk beforehand; after desk.reset() the next call builds a fresh one from the current
    // settings.
    ClusterDesktop& Desk()
    {
        if (!desk) {
            desk = std::make_unique<ClusterDesktop>(*this);
            desk->Init();
        }
        return *desk;
    }
    // Sends one device report without opening or closing a cycle. The larger of the argument and
    // the device's own point count is used, so leaving the argument out keeps d.points.
    void Report(const Dev& d, int points = 0)
    {
        SDeviceStatus status = Status(d.status, std::max(points, d.points));
        status.uSecFromStart = static_cast<std::uint16_t>(d.seconds);
        status.uPercentComplete = static_cast<std::uint16_t>(d.permille);
        Desk().UpdateElement(d.uid, d.master, 1, status, d.lodrix);
    }
    // One complete poll, in the order the desktop depends on: first everything is flagged as not
    // having answered, then each listed device reports, then the cycle is closed and the silent
    // ones are dealt with. Leaving a device out of the list is how a test makes it fall silent.
    void Cycle(const std::vector<Dev>& devs)
    {
        Desk().FlagAllDisconnected();
        for (const Dev& d : devs)
            Report(d);
        Desk().DataCollectedManagingDevices();
    }
    // Finds the cell by comparing addresses: Bound names the element, and the grid is searched for
    // that same object. An unbound uid gives a null element, which ends the loop before its first
    // step and returns (-1, -1).
    Cell CellOf(const QString& uid)
    {
        const GadgetElement* el = Desk().Bound(uid);
        for (std::size_t c = 0; el && c < Desk().ColumnCount(); ++c)
            for (std::size_t r = 0; r < Desk().Column(c).Rows(); ++r)
                if (&Desk().Column(c).At(r) == el)
                    return {static_cast<int>(c), static_cast<int>(r)};
        return {-1, -1};
    }
    // Dereferences without a check, so the device must have a cell at this moment. For one that is
    // waiting off the grid use OffGrid; for one about to be released, take the reference
    // beforehand.
    GadgetElement& El(const QString& uid) { return *Desk().Bound(uid); }
    // Keeps the order in which the devices were selected, which several tests compare, not just
    // the membership.
    std::vector<QString> SelectedUids()
    {
        std::vector<QString> out;
        for (const GadgetElement* el : Desk().Selected())
            out.push_back(el->uid);
        return out;
    }
    // Switches to manual distribution with the given assignments. Call it before the first Desk(),
    // because Init is what copies assignments into the columns and cells.
    void Manual(std::vector<GadgetData> assigned)
    {
        store.basicParamsData.autoPosition = false;
        store.progress.assignedGadgets = std::move(assigned);
    }

    // First of the members, so it is there when the store asks for its path and is removed after
    // the store has gone.
    QTemporaryDir folder;
    MainDataStorage store;
    // The word class is needed: inside this fixture the plain name ElementHost means the member
    // function above, which hides the type.
    class ElementHost gadgets;
    bool control = false;
    std::map<QString, int> types;
    std::vector<QString> enumeration;
    std::vector<std::pair<QString, int>> started;
    std::vector<QString> stopped;
    int saves = 0;
    int selectionChanges = 0;
    std::unique_ptr<ClusterDesktop> desk; // last: goes before what it refers to
};

const QString M1 = QStringLiteral("QXM0001");
const QString M2 = QStringLiteral("QXM0002");
const QString M3 = QStringLiteral("QXM0003");

using Qs = std::vector<QString>;
// Pads the number to four digits: U(7) is QX0007 and U(111) is QX0111.
QString U(int i)
{
    return QStringLiteral("QX%1").arg(i, 4, 10, QLatin1Char('0'));
}

TEST_F(Clusters, InitLettersTheColumnsAndPublishesSelf)
{
    ClusterDesktop& cd = Desk();
    ASSERT_EQ(cd.ColumnCount(), 12u);
    EXPECT_EQ(cd.Column(0).GetView().columnHeader, QStringLiteral("A"));
    EXPECT_EQ(cd.Column(11).GetView().columnHeader, QStringLiteral("L"));
    EXPECT_EQ(ClusterDesktop::Self(), &cd);
    // The zero plask is the very object in the first cell, not a copy of it, hence the comparison
    // of addresses.
    EXPECT_EQ(&cd.GetZeroPlask(), &cd.Column(0).At(0));
    EXPECT_EQ(cd.GetView().confirmStopWidth, 274);
    // Destroying the desktop must withdraw the published pointer as well, or Self() would go on
    // pointing at a dead object.
    desk.reset();
    EXPECT_EQ(ClusterDesktop::Self(), nullptr);
}

TEST_F(Clusters, AutomaticPlacementFillsTheMastersColumnAndGivesNewMastersAndLodrixesTheirOwn)
{
    struct Case {
        Dev dev;
        Cell cell;
    };
    // The rows build on one another within one open cycle: U(5) lands in row 2 of column A because
    // U(1) and U(2) already sit in rows 0 and 1, and the Lodrix device gets column C because A and
    // B are taken by then.
    const std::vector<Case> cases = {
        {{U(1), M1}, {0, 0}},       {{U(2), M1}, {0, 1}}, {{U(3), M2}, {1, 0}},
        {{U(4), M1, true}, {2, 0}}, // a Lodrix device: a column even though M1 has one
        {{U(5), M1}, {0, 2}},       {{U(6), M2}, {1, 1}},
    };
    Desk().FlagAllDisconnected();
    for (const Case& c : cases) {
        Report(c.dev);
        EXPECT_EQ(CellOf(c.dev.uid), c.cell) << c.dev.uid.toStdString();
    }
    Report({U(1), M1}); // a known device stays where it is
    EXPECT_EQ(CellOf(U(1)), Cell(0, 0));
    Desk().DataCollectedManagingDevices();
    EXPECT_EQ(Desk().Column(0).myParentSerial, M1);
    EXPECT_EQ(Desk().Column(1).myParentSerial, M2);
    EXPECT_EQ(Desk().Column(2).myParentSerial, M1);
    // Six devices, although seven reports were sent: the repeated one for U(1) adds no second
    // entry.
    EXPECT_EQ(Desk().CurrentGadgets().size(), 6u);
}

// An idle master that stops answering keeps its column for the grace time, its devices
// marked; only then is the column free for another master.
TEST_F(Clusters, AMasterThatStopsAnsweringFreesItsColumnOnlyAfterTheGraceTime)
{
    Cycle({{U(1), M1}, {U(3), M2}, {U(4), M2}});
    ASSERT_EQ(CellOf(U(3)), Cell(1, 0));
    // The reference is taken while the device is bound. The element belongs to its cell and
    // outlives the binding, so it can still be examined after the release, when Bound gives null.
    GadgetElement& gone = El(U(3));

    Cycle({{U(1), M1}});
    EXPECT_EQ(CellOf(U(3)), Cell(1, 0));
    EXPECT_FALSE(gone.isOnline);
    EXPECT_TRUE(gone.GetView().connectionLost);
    EXPECT_EQ(Desk().Column(1).myParentSerial, M2);

    // Exactly the grace time after the cycle that noticed the loss, as no time passed before it.
    // The limit is therefore inclusive: at this instant the column is already given up.
    gadgets.scheduler.Advance(ClusterDesktop::kLostMasterGraceSeconds);
    Cycle({{U(1), M1}});
    EXPECT_EQ(Desk().Bound(U(3)), nullptr);
    EXPECT_EQ(Desk().Bound(U(4)), nullptr);
    EXPECT_FALSE(gone.isOnline);
    EXPECT_FALSE(gone.GetView().connectionLost);
    // The release empties the cell completely: the uid goes along with the lost mark and the
    // column's master, so no later report can match leftovers.
    EXPECT_TRUE(gone.uid.isEmpty());
    EXPECT_TRUE(Desk().Column(1).myParentSerial.isEmpty());
    EXPECT_EQ(Desk().Column(0).myParentSerial, M1);

    // Column B is the leftmost without a master again, so a newcomer gets it rather than column C.
    Cycle({{U(1), M1}, {U(7), M3}});
    EXPECT_EQ(CellOf(U(7)), Cell(1, 0));
}

// A device that stops answering while its master answers is gone at once, as before.
TEST_F(Clusters, ASilentDeviceBehindAnAnsweringMasterGoesOfflineAfterOneCycle)
{
    Cycle({{U(1), M1}, {U(2), M1}});
    // Kept from before the silent cycle, since the uid can no longer be looked up afterwards.
    GadgetElement& second = El(U(2));
    Cycle({{U(1), M1}});
    EXPECT_EQ(Desk().Bound(U(2)), nullptr);
    EXPECT_FALSE(second.GetView().connectionLost);
    // M1 still answers through U(1), so no master counts as lost and no grace time applies.
    EXPECT_TRUE(Desk().LostMasters().empty());
}

// Master M1 (column A, two devices) goes missing while M2 (column B) answers, with M3 waiting
// for a column or not; the grid has two columns.
TEST_F(Clusters, ALostMastersColumnIsKeptWhileItRunsOrWithinTheGraceTime)
{
    struct Case {
        int silentCycles; // one second apart
        bool running;
        bool waiting;
        bool kept;
    };
    // Outlasts the grace time for an idle master: the loss is noticed in the first silent cycle,
    // and the last one comes many - 1, that is the grace time plus 4, seconds later. That leaves
    // some cycles after the release for a waiting master to move in.
    const int many = static_cast<int>(ClusterDesktop::kLostMasterGraceSeconds) + 5;
    const std::vector<Case> cases = {
        {1, false, false, true},   {1, false, true, true},      {1, true, false, true},
        {1, true, true, true},     {many, false, false, false}, {many, false, true, false},
        {many, true, false, true}, {many, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cycles " << c.silentCycles << " running " << c.running
                                        << " waiting " << c.waiting);
        // The old desktop goes before the new one is built. Assigning straight away would
        // construct the second while the first still lives, and both share the one Self() pointer.
        desk.reset();
        desk = std::make_unique<ClusterDesktop>(*this, 2, 8);
        desk->Init();
        const DeviceStatus state = c.running ? DeviceStatus::InProgress : DeviceStatus::Available;
        const std::vector<Dev> m1 = {{U(1), M1, false, state}, {U(2), M1, false, state}};
        std::vector<Dev> others = {{U(3), M2}};
        // M3 is reported after M1 and M2 have taken both columns, so it starts without a cell.
        if (c.waiting)
            others.push_back({U(9), M3});
        std::vector<Dev> all = m1;
        all.insert(all.end(), others.begin(), others.end());
        Cycle(all);
        ASSERT_EQ(CellOf(U(1)), Cell(0, 0));
        ASSERT_EQ(CellOf(U(2)), Cell(0, 1));
        ASSERT_EQ(Desk().Bound(U(9)), nullptr); // no room
        GadgetElement& first = El(U(1));
        GadgetElement& second = El(U(2));
        // The loop below advances one second before its first silent cycle, so that is the moment
        // of the loss. The recorded time must stay there however many silent cycles follow.
        const double lostAt = gadgets.scheduler.UnixNow() + 1;

        for (int i = 0; i < c.silentCycles; ++i) {
            gadgets.scheduler.Advance(1);
            Cycle(others);
        }
        EXPECT_EQ(CellOf(U(3)), Cell(1, 0));
        if (c.kept) {
            EXPECT_EQ(CellOf(U(1)), Cell(0, 0));
            EXPECT_EQ(CellOf(U(2)), Cell(0, 1));
            // The cells of a lost master keep their last known state: the test object stays and
            // the label still reads In progress or Available, with the lost mark added on top.
            for (const GadgetElement* el : {&first, &second}) {
                EXPECT_FALSE(el->isOnline);
                EXPECT_TRUE(el->GetView().connectionLost);
                ASSERT_TRUE(el->CurTest());
                EXPECT_EQ(el->GetView().labelKey,
                          c.running ? QStringLiteral("In progress") : QStringLiteral("Available"));
            }
            EXPECT_EQ(Desk().Column(0).myParentSerial, M1);
            EXPECT_TRUE(Desk().Column(0).GetView().masterLost);
            EXPECT_FALSE(Desk().Column(1).GetView().masterLost);
            ASSERT_EQ(Desk().LostMasters().size(), 1u);
            EXPECT_EQ(Desk().LostMasters().front().serial, M1);
            EXPECT_DOUBLE_EQ(Desk().LostMasters().front().sinceUnix, lostAt);
            EXPECT_EQ(Desk().Bound(U(9)), nullptr);
            EXPECT_EQ(Desk().GetView().stopAllVisible, false); // nothing online runs

            // Back: the same cells, the runs followed again.
            gadgets.scheduler.Advance(1);
            Cycle(all);
            EXPECT_EQ(CellOf(U(1)), Cell(0, 0));
            EXPECT_EQ(CellOf(U(2)), Cell(0, 1));
            EXPECT_TRUE(first.isOnline);
            EXPECT_FALSE(first.GetView().connectionLost);
            EXPECT_FALSE(second.GetView().connectionLost);
            EXPECT_TRUE(Desk().LostMasters().empty());
            EXPECT_FALSE(Desk().Column(0).GetView().masterLost);
            // Stop all returns together with the devices, and just when their runs are in
            // progress; during the absence the same runs did not count.
            EXPECT_EQ(Desk().GetView().stopAllVisible, c.running);
        } else {
            EXPECT_EQ(Desk().Bound(U(1)), nullptr);
            EXPECT_EQ(Desk().Bound(U(2)), nullptr);
            EXPECT_FALSE(first.GetView().connectionLost);
            EXPECT_TRUE(Desk().LostMasters().empty());
            EXPECT_FALSE(Desk().Column(0).GetView().masterLost);
            if (c.waiting) {
                // Releasing column A makes room for M3, which has reported in each cycle so far
                // and is placed without any action by the user.
                EXPECT_EQ(CellOf(U(9)), Cell(0, 0));
                EXPECT_EQ(Desk().Column(0).myParentSerial, M3);
            } else {
                EXPECT_TRUE(Desk().Column(0).myParentSerial.isEmpty());
            }
        }
    }
}

// A two-column grid, full: M1 (column A) runs two tests a quarter through 2400 s, M2 (column
// B) idles, M3 waits with a run of its own. M1 goes away for a while; its column is held until
// its runs' expected end (1800 s on) plus the grace time, and M3 is followed off the grid all
// along, taking column A, run and all, only once M1 is given up.
TEST_F(Clusters, AMasterAwayDuringRunsKeepsItsColumnUntilTheirExpectedEndWhileAWaitingOneIsFollowed)
{
    // The runs are 600 s in and 250 permille done, so 600 / 0.25 = 2400 s in total and 1800 s to
    // go, to which the grace time is added.
    const double hold = 1800 + ClusterDesktop::kLostMasterGraceSeconds;
    struct Case {
        double away; // seconds without an answer
        bool kept;
    };
    // One short absence, then one on either side of the limit. The loss is noticed 1 s after the
    // last answer, so an absence of hold - 10 ends 11 s before the column is given up and one of
    // hold + 10 ends 9 s after.
    const std::vector<Case> cases = {{1, true}, {hold - 10, true}, {hold + 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "away " << c.away);
        desk.reset();
        // The same uids are used in every case, so saves counted in an earlier one would spoil the
        // check for a single save.
        gadgets.saves.clear();
        desk = std::make_unique<ClusterDesktop>(*this, 2, 2);
        desk->Init();
        const Dev running{U(0), M1, false, DeviceStatus::InProgress, 20, 600, 250};
        const std::vector<Dev> m1 = {running,
                                     {U(1), M1, false, DeviceStatus::InProgress, 20, 600, 250}};
        std::vector<Dev> others = {{U(2), M2}, {U(3), M3, false, DeviceStatus::InProgress, 5}};
        std::vector<Dev> all = m1;
        all.insert(all.end(), others.begin(), others.end());
        Cycle(all);
        ASSERT_EQ(CellOf(U(0)), Cell(0, 0));
        ASSERT_EQ(CellOf(U(2)), Cell(1, 0));
        ASSERT_EQ(Desk().Bound(U(3)), nullptr);
        // The pointer is kept to show later that the waiting device is followed by one and the
        // same element, not by a new one in each cycle.
        GadgetElement* waiting = Desk().OffGrid(U(3));
        ASSERT_NE(waiting, nullptr);
        ASSERT_TRUE(waiting->CurTest());
        // The run itself is remembered, so that after the move into the grid its identity can be
        // compared and not just its state.
        const TestPtr waitingRun = waiting->CurTest();
        ASSERT_EQ(Desk().UnplacedMasters().size(), 1u);
        EXPECT_EQ(Desk().UnplacedMasters().front().serial, M3);
        EXPECT_EQ(Desk().UnplacedMasters().front().devices, 1);
        const TestPtr run = El(U(0)).CurTest();

        gadgets.scheduler.Advance(1);
        Cycle(others);
        ASSERT_EQ(Desk().LostMasters().size(), 1u);
        // The hold is counted from the cycle in which the master was found missing, not from its
        // last answer a second earlier.
        EXPECT_DOUBLE_EQ(Desk().LostMasters().front().holdUntil, gadgets.scheduler.Now() + hold);
        // One second of the absence has already passed; for the shortest case this advances by
        // zero.
        gadgets.scheduler.Advance(c.away - 1);
        Cycle(others);
        if (c.kept) {
            EXPECT_EQ(CellOf(U(0)), Cell(0, 0));
            EXPECT_TRUE(El(U(0)).GetView().connectionLost);
            EXPECT_EQ(Desk().OffGrid(U(3)), waiting); // still waiting, still followed
            gadgets.scheduler.Advance(1);
            Cycle(all);
            EXPECT_EQ(CellOf(U(0)), Cell(0, 0));
            EXPECT_EQ(CellOf(U(1)), Cell(0, 1));
            // The same test object continues after the return, so the points gathered before the
            // absence stay with the run.
            EXPECT_EQ(El(U(0)).CurTest(), run);
            EXPECT_TRUE(El(U(0)).isOnline);
            EXPECT_TRUE(Desk().LostMasters().empty());
            // The run comes to its end and is saved once.
            Dev done = running;
            done.status = DeviceStatus::Finished;
            done.points = 81;
            // The finished state is reported twice on purpose: the first cycle ends the run and
            // saves it, the second must not save it again.
            Cycle({done, m1[1], others[0], others[1]});
            Cycle({done, m1[1], others[0], others[1]});
            EXPECT_EQ(gadgets.saves[U(0)], 1);
        } else {
            EXPECT_EQ(Desk().Bound(U(0)), nullptr);
            EXPECT_TRUE(Desk().LostMasters().empty());
            // The cycle above gave M1's column up; the next one brings M3's report again and finds
            // the column free.
            gadgets.scheduler.Advance(1);
            Cycle(others);
            EXPECT_EQ(CellOf(U(3)), Cell(0, 0));
            EXPECT_EQ(Desk().OffGrid(U(3)), nullptr);
            // The run is handed over, not restarted: the element in the grid holds the same test
            // that was followed off it.
            EXPECT_EQ(El(U(3)).CurTest(), waitingRun);
            EXPECT_TRUE(Desk().UnplacedMasters().empty());
            // M1 back late: no column left, so its devices are followed off the grid.
            Cycle(all);
            EXPECT_NE(Desk().OffGrid(U(0)), nullptr);
            EXPECT_NE(Desk().OffGrid(U(1)), nullptr);
            ASSERT_EQ(Desk().UnplacedMasters().size(), 1u);
            EXPECT_EQ(Desk().UnplacedMasters().front().serial, M1);
            EXPECT_EQ(Desk().UnplacedMasters().front().devices, 2);
        }
    }
}

// The expected end follows the pace the device's run clock was seen to go (a simulated
// device may run faster than the wall clock), and the grace time may be set.
TEST_F(Clusters, ALostMastersHoldFollowsThePaceOfItsRunsAndTheGraceTimeSet)
{
    desk = std::make_unique<ClusterDesktop>(*this, 2, 2);
    desk->Init();
    // Replaces the default grace time by 5 s, which must then appear in holdUntil.
    Desk().SetLostMasterGrace(5);
    Dev run{U(0), M1, false, DeviceStatus::InProgress, 20, 600, 250};
    Cycle({run, {U(1), M2}});
    // Gives the run a length of 40 x 60 = 2400 s, on which the expected hold rests. The reported
    // 250 permille stays unchanged; taken with 700 s it would mean 2800 s and a longer hold.
    El(U(0)).CurTest()->ampTime = 40; // minutes
    gadgets.scheduler.Advance(10);
    // The run clock gains 100 s while the wall clock gains 10, which is where the pace of ten
    // comes from. Two reports at different times are needed to see a pace at all.
    run.seconds = 700; // ten run seconds a second: 1700 left, 170 s
    Cycle({run, {U(1), M2}});
    gadgets.scheduler.Advance(1);
    Cycle({{U(1), M2}});
    ASSERT_EQ(Desk().LostMasters().size(), 1u);
    // 1700 run seconds at ten a second are 170 s, plus the grace time of 5 makes 175, counted from
    // this cycle.
    EXPECT_DOUBLE_EQ(Desk().LostMasters().front().holdUntil, gadgets.scheduler.Now() + 175);
    // One second beyond the hold, so the next cycle lets the column go.
    gadgets.scheduler.Advance(176);
    Cycle({{U(1), M2}});
    EXPECT_EQ(Desk().Bound(U(0)), nullptr);
    EXPECT_TRUE(Desk().LostMasters().empty());
}

// Two running masters go away together and come back in the other order (ports swapped, so
// the other is listed first): each takes its own column back; the waiting master stays off
// the grid and keeps being followed.
TEST_F(Clusters, TwoMastersSwappingTakeTheirOwnColumnsBack)
{
    // A grid of two columns is filled by M1 and M2, so M3 can get in only if one of the two loses
    // its column.
    desk = std::make_unique<ClusterDesktop>(*this, 2, 2);
    desk->Init();
    const Dev a{U(0), M1, false, DeviceStatus::InProgress, 3, 90, 38};
    const Dev b{U(1), M2, false, DeviceStatus::InProgress, 3, 90, 38};
    const Dev w{U(2), M3, false, DeviceStatus::InProgress, 3, 90, 38};
    Cycle({a, b, w});
    const TestPtr runA = El(U(0)).CurTest();
    const TestPtr runB = El(U(1)).CurTest();
    // Eight silent seconds are well within the hold of both runs. M3 reports all the while and
    // must not be given either column.
    for (int i = 0; i < 8; ++i) {
        gadgets.scheduler.Advance(1);
        Cycle({w});
    }
    EXPECT_EQ(Desk().LostMasters().size(), 2u);
    gadgets.scheduler.Advance(1);
    // The order of the reports is the point here: the waiting master comes first and M2 before M1.
    // Were columns handed out by order of arrival, M3 would take one and the other two would
    // change places.
    Cycle({w, b, a});
    EXPECT_EQ(CellOf(U(0)), Cell(0, 0));
    EXPECT_EQ(CellOf(U(1)), Cell(1, 0));
    EXPECT_EQ(El(U(0)).CurTest(), runA);
    EXPECT_EQ(El(U(1)).CurTest(), runB);
    EXPECT_NE(Desk().OffGrid(U(2)), nullptr);
    EXPECT_TRUE(Desk().LostMasters().empty());
}

// Two columns of two cells: a third device of M1, a third master and a Lodrix device find no
// cell; each is followed off the grid, runs included, is never selected, and moves into the
// grid with its run when a column is free, without saving the run twice.
TEST_F(Clusters, AFleetLargerThanTheGridIsFollowedOffTheGridAndMovesInWhenThereIsRoom)
{
    // Set up before the desktop, so messages from the first cycle on are captured.
    Testing::LogCapture log;
    desk = std::make_unique<ClusterDesktop>(*this, 2, 2);
    desk->Init();
    // In the order reported: M1 fills both cells of column A and leaves U(2) over, M2 takes column
    // B, M3 finds no column for its two devices, and the Lodrix device would need a column to
    // itself.
    std::vector<Dev> fleet = {{U(0), M1},
                              {U(1), M1},
                              {U(2), M1},
                              {U(3), M2},
                              {U(4), M3, false, DeviceStatus::InProgress, 1},
                              {U(5), M3},
                              {U(6), QStringLiteral("QXM0009"), true}};
    Cycle(fleet);
    EXPECT_EQ(CellOf(U(1)), Cell(0, 1));
    EXPECT_EQ(CellOf(U(3)), Cell(1, 0));
    for (const QString& off : {U(2), U(4), U(5), U(6)})
        EXPECT_NE(Desk().OffGrid(off), nullptr) << off.toStdString();
    // Masters are listed in the order their devices were met. M1 is among them although it has a
    // column, because one of its devices found no cell there.
    ASSERT_EQ(Desk().UnplacedMasters().size(), 3u);
    EXPECT_EQ(Desk().UnplacedMasters()[0].serial, M1);
    EXPECT_EQ(Desk().UnplacedMasters()[1].serial, M3);
    EXPECT_EQ(Desk().UnplacedMasters()[1].devices, 2);
    EXPECT_EQ(Desk().UnplacedMasters()[2].serial, QStringLiteral("QXM0009"));
    // Told once a master, not at every report.
    Cycle(fleet);
    // One message for each of the three masters over two cycles, even though M3 has two devices
    // without a cell.
    EXPECT_EQ(log.Lines().filter(QStringLiteral("Cant find free cluster!")).size(), 3);

    // M3's run ends off the grid and is saved.
    fleet[4].status = DeviceStatus::Finished;
    fleet[4].points = 81;
    Cycle(fleet);
    EXPECT_EQ(gadgets.saves[U(4)], 1);
    // The run was completed and saved off the grid; the element stays there in its finished state,
    // ready to be moved.
    EXPECT_TRUE(Desk().OffGrid(U(4))->isFinished);
    Desk().SelectorTool().SelectAll();
    // These are U(0), U(1) and U(3), the devices that have cells.
    EXPECT_EQ(SelectedUids().size(), 3u); // the grid's only

    // M2 is taken away for good: after the grace time M3 moves into column B.
    fleet.erase(fleet.begin() + 3);
    // Three cycles are needed: this one notices the loss, the one after the grace time releases
    // column B, and the last places M3 in it.
    Cycle(fleet);
    gadgets.scheduler.Advance(ClusterDesktop::kLostMasterGraceSeconds);
    Cycle(fleet);
    Cycle(fleet);
    EXPECT_EQ(CellOf(U(4)), Cell(1, 0));
    EXPECT_EQ(CellOf(U(5)), Cell(1, 1));
    EXPECT_TRUE(El(U(4)).isFinished);
    // Still one save: the finished state is reported again on arrival in the new cell, but the run
    // counts as already saved.
    EXPECT_EQ(gadgets.saves[U(4)], 1);
    EXPECT_NE(Desk().OffGrid(U(2)), nullptr); // M1 has its column: it takes no second
    EXPECT_NE(Desk().OffGrid(U(6)), nullptr);
    ASSERT_EQ(Desk().UnplacedMasters().size(), 2u);
    EXPECT_EQ(Desk().UnplacedMasters()[1].serial, QStringLiteral("QXM0009"));

    // Off the grid as in it: a device whose master stops answering is kept for the grace
    // time, one behind an answering master is let go at once.
    fleet.pop_back();
    fleet.erase(fleet.begin() + 1);
    Cycle(fleet);
    EXPECT_EQ(Desk().Bound(U(1)), nullptr);
    ASSERT_NE(Desk().OffGrid(U(6)), nullptr);
    EXPECT_TRUE(Desk().OffGrid(U(6))->GetView().connectionLost);
    gadgets.scheduler.Advance(ClusterDesktop::kLostMasterGraceSeconds);
    Cycle(fleet);
    EXPECT_EQ(Desk().OffGrid(U(6)), nullptr);
    // U(1)'s cell is free again: M1's device off the grid takes it.
    Cycle(fleet);
    EXPECT_EQ(CellOf(U(2)), Cell(0, 1));
    EXPECT_TRUE(Desk().UnplacedMasters().empty());
}

// A lost master's devices leave the selection and are not taken by select-all.
TEST_F(Clusters, ALostMastersDevicesLeaveTheSelectionAndSelectAllPassesThemBy)
{
    Cycle({{U(1), M1}, {U(3), M2}});
    Desk().ClickedGadget(El(U(1)));
    Cycle({{U(3), M2}});
    EXPECT_TRUE(SelectedUids().empty());
    // The device still has its cell during the grace time, so it can be looked up although its
    // master is gone.
    EXPECT_FALSE(El(U(1)).isSelected);
    Desk().SelectorTool().SelectAll();
    EXPECT_EQ(SelectedUids(), Qs{U(3)});
    // The toggle compares the selection with the devices that can be selected. If the lost U(1)
    // were counted, the selection would look incomplete and this call would select again instead
    // of clearing.
    Desk().SelectorTool().SelectAll(); // all that can be selected are: deselects
    EXPECT_TRUE(SelectedUids().empty());
}

TEST_F(Clusters, WithoutRoomADeviceIsNotShown)
{
    Desk().FlagAllDisconnected();
    // The ninth device of one master finds column A full and does not spill into the free column
    // next to it.
    for (int r = 0; r < 9; ++r) // eight rows per column
        Report({U(r), M1});
    EXPECT_EQ(CellOf(U(7)), Cell(0, 7));
    EXPECT_EQ(Desk().Bound(U(8)), nullptr);
    // Twelve further masters for the eleven remaining columns: U(101) goes to column 1, U(111) to
    // column 11, the last, and U(112) is left without one.
    for (int c = 1; c < 13; ++c)
        Report({U(100 + c), QStringLiteral("QXM%1").arg(100 + c)});
    EXPECT_EQ(CellOf(U(111)), Cell(11, 0));
    EXPECT_EQ(Desk().Bound(U(112)), nullptr);
}

TEST_F(Clusters, ManualAssignmentsBindOnlyTheirCellUnderTheirMaster)
{
    // The last two numbers of an assignment are the row and then the column, the reverse of Cell:
    // {U(1), M1, 0, 1, 2} is row 1 of column 2 and is found as Cell(2, 1).
    Manual({{U(1), M1, 0, 1, 2}, {U(2), M1, 0, 3, 2}, {U(3), M2, 0, 0, 0}});
    ClusterDesktop& cd = Desk();
    // Already true before any report: Init gives the column its master from the assignments alone.
    EXPECT_EQ(cd.Column(2).myParentSerial, M1);
    EXPECT_TRUE(cd.Column(2).At(1).isAssigned);
    EXPECT_EQ(cd.Column(2).At(1).uid, U(1));
    EXPECT_EQ(cd.Column(1).At(0).GetView().labelKey, QStringLiteral("Unassigned"));

    Report({U(1), M1});
    EXPECT_EQ(CellOf(U(1)), Cell(2, 1));
    EXPECT_FALSE(cd.GetView().unassignedSignVisible);

    Report({U(9), M1}); // no cell for it
    EXPECT_EQ(cd.Bound(U(9)), nullptr);
    EXPECT_TRUE(cd.GetView().unassignedSignVisible);
    // A device without an assignment raises the sign but leaves the stored assignments untouched,
    // so nothing is saved.
    EXPECT_EQ(saves, 0);
}

// Under manual distribution a device without a cell is not shown, but its run is followed
// to its end and saved, and it moves, run and all, into the cell it is then given.
TEST_F(Clusters, AnUnassignedDevicesRunIsFollowedAndSavedAndMovesIntoItsNewCell)
{
    Manual({{U(1), M1, 0, 0, 0}});
    Testing::LogCapture log;
    std::vector<Dev> fleet = {{U(1), M1}, {U(2), M1, false, DeviceStatus::InProgress, 1}};
    Cycle(fleet);
    EXPECT_TRUE(Desk().GetView().unassignedSignVisible);
    EXPECT_EQ(Desk().Bound(U(2)), nullptr);
    // Kept to check in the next cycle that the same element goes on following the device.
    GadgetElement* followed = Desk().OffGrid(U(2));
    ASSERT_NE(followed, nullptr);
    ASSERT_EQ(Desk().UnplacedMasters().size(), 1u);
    EXPECT_EQ(Desk().UnplacedMasters()[0].serial, M1);
    Cycle(fleet);
    EXPECT_EQ(Desk().OffGrid(U(2)), followed);
    // Two cycles have passed with the device unassigned, yet it was reported in the log once.
    EXPECT_EQ(log.Lines().filter(QStringLiteral("without an assigned cell")).size(), 1);

    fleet[1].status = DeviceStatus::Finished;
    fleet[1].points = 81;
    Cycle(fleet);
    EXPECT_EQ(gadgets.saves[U(2)], 1);
    EXPECT_TRUE(followed->isFinished);

    // Given the cell below U(1) (as the panel's Init marks it), it takes its finished run
    // there and is not saved again.
    store.progress.assignedGadgets.push_back({U(2), M1, 0, 1, 0});
    GadgetElement& cell = Desk().Column(0).At(1);
    cell.isAssigned = true;
    cell.uid = U(2);
    Cycle(fleet);
    EXPECT_EQ(CellOf(U(2)), Cell(0, 1));
    EXPECT_TRUE(El(U(2)).isFinished);
    EXPECT_EQ(Desk().OffGrid(U(2)), nullptr);
    EXPECT_TRUE(Desk().UnplacedMasters().empty());
    // The arrival of a finished run in a cell must not look like a run that has just ended, which
    // would write its files a second time.
    EXPECT_EQ(gadgets.saves[U(2)], 1);
}

TEST_F(Clusters, ADeviceUnderAnotherMasterDiscardsTheAssignmentsOfBothMasters)
{
    Manual({{U(1), M1, 0, 0, 0}, {U(2), M2, 0, 0, 1}, {U(3), M3, 0, 0, 2}});
    Desk();
    // The conflict involves M1, which holds the assignment, and M2, which made the report. Both
    // lose their entries, U(2) included, although nothing was wrong with that one; M3 is not
    // involved and keeps its column.
    Report({U(1), M2}); // assigned under M1, reported by M2
    // Both masters' entries are removed with a single save.
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(store.progress.assignedGadgets.size(), 1u);
    EXPECT_EQ(store.progress.assignedGadgets[0].uid, U(3));
    EXPECT_EQ(Desk().Bound(U(1)), nullptr);
    EXPECT_TRUE(Desk().Column(0).myParentSerial.isEmpty());
    EXPECT_TRUE(Desk().Column(1).myParentSerial.isEmpty());
    EXPECT_EQ(Desk().Column(2).myParentSerial, M3);
}

TEST_F(Clusters, InitDiscardsTheMastersOfInconsistentAssignments)
{
    // One fault per entry, at the edges of the default grid: 12 columns and 8 rows make 11 and 7
    // the last valid indices.
    const std::vector<GadgetData> bad = {
        {U(1), M1, 0, -1, 0}, // row -1
        {U(1), M1, 0, 0, 12}, // no such column
        {U(1), M1, 0, 8, 0},  // no such row
        {U(1), M1, 0, 0, -1},
    };
    for (const GadgetData& b : bad) {
        desk.reset();
        saves = 0;
        // The faulty entry stands between a sound one of the same master and a sound one of
        // another. U(2) at row 1 of column 3 has to go with its master, while U(3) at row 2 of
        // column 4 stays.
        Manual({{U(2), M1, 0, 1, 3}, b, {U(3), M2, 0, 2, 4}});
        Desk();
        ASSERT_EQ(store.progress.assignedGadgets.size(), 1u) << b.positionInCluster;
        EXPECT_EQ(store.progress.assignedGadgets[0].master_uid, M2);
        // Removal is done per master and saved once. The count was set to zero above, as it
        // belongs to the fixture and not to the desktop.
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(Desk().UidsToRemove(), Qs{}); // the second pass found nothing wrong
        EXPECT_TRUE(Desk().Column(3).myParentSerial.isEmpty());
        EXPECT_FALSE(Desk().Column(3).At(1).isAssigned);
        EXPECT_TRUE(Desk().Column(4).At(2).isAssigned);
    }
}

TEST_F(Clusters, TheEndOfACycleShowsStartAllAndStopAllFromTheTests)
{
    struct Case {
        DeviceStatus status;
        QString cartridge;
        bool ready;
        bool startAll;
        bool stopAll;
    };
    // Start all needs three things at once: the state Ready, a cartridge that is neither empty nor
    // Not set, and the ready flag. The rows after the first each take one of them away; the last
    // shows that a running test brings up stop all instead.
    const std::vector<Case> cases = {
        {DeviceStatus::Ready, QStringLiteral("C-1"), true, true, false},
        {DeviceStatus::Ready, QStringLiteral("Not set"), true, false, false},
        {DeviceStatus::Ready, QString(), true, false, false},
        {DeviceStatus::Ready, QStringLiteral("C-1"), false, false, false},
        {DeviceStatus::Available, QStringLiteral("C-1"), true, false, false},
        {DeviceStatus::InProgress, QStringLiteral("C-1"), false, false, true},
    };
    for (const Case& c : cases) {
        desk.reset();
        const Dev d{U(1), M1, false, c.status};
        // The first cycle creates the element's test, which is then given its cartridge and flag.
        // The buttons are worked out when a cycle closes, so a second one is needed for the change
        // to show.
        Cycle({d});
        El(U(1)).CurTest()->cartridgeID = c.cartridge;
        El(U(1)).isReadyToStart = c.ready;
        Cycle({d});
        EXPECT_EQ(Desk().GetView().startAllVisible, c.startAll) << c.cartridge.toStdString();
        EXPECT_EQ(Desk().GetView().stopAllVisible, c.stopAll);
    }
}

TEST_F(Clusters, AnElementThatDidNotAnswerLeavesTheSelection)
{
    Cycle({{U(1), M1}, {U(2), M1}});
    // With control held the second click adds to the selection instead of replacing it.
    control = true;
    Desk().ClickedGadget(El(U(1)));
    Desk().ClickedGadget(El(U(2)));
    // Taken before the silent cycle, after which U(2) can no longer be looked up.
    GadgetElement& second = El(U(2));
    Cycle({{U(1), M1}});
    EXPECT_EQ(SelectedUids(), Qs{U(1)});
    EXPECT_FALSE(second.isSelected);
    // Two devices were on the multi view; with one left the screen goes back to the single view
    // and shows the remaining device.
    EXPECT_EQ(Desk().GetView().screen, ClusterDesktop::Screen::Single);
    EXPECT_EQ(Desk().GetView().shownElement, &El(U(1)));
}

TEST_F(Clusters, ClickingSelectsReplacesDeselectsAndControlToggles)
{
    using S = ClusterDesktop::Screen;
    struct Step {
        int element;
        bool control;
        Qs selected;
        S screen;
        int shown; // the element on the single view, -1 for none
    };
    // Each step starts from the selection the one before it left, so the order of the rows
    // matters. The expected lists also fix the order: a device that is added again goes to the
    // end, as U(1) does in the sixth row.
    const std::vector<Step> steps = {
        {1, false, {U(1)}, S::Single, 1},
        {1, false, {}, S::Hidden, -1}, // the only selected element
        {1, false, {U(1)}, S::Single, 1},
        {2, false, {U(2)}, S::Single, 2},
        {3, true, {U(2), U(3)}, S::Multi, -1},
        {1, true, {U(2), U(3), U(1)}, S::Multi, -1},
        {3, true, {U(2), U(1)}, S::Multi, -1},
        {1, true, {U(2)}, S::Single, 2}, // shows what is left, not what was clicked
        {2, true, {}, S::Hidden, -1},
        {3, true, {U(3)}, S::Single, 3},
        {1, false, {U(1)}, S::Single, 1},
    };
    Cycle({{U(1), M1}, {U(2), M1}, {U(3), M2}});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        control = s.control;
        Desk().ClickedGadget(El(U(s.element)));
        EXPECT_EQ(SelectedUids(), s.selected) << "step " << i;
        EXPECT_EQ(Desk().GetView().screen, s.screen) << "step " << i;
        EXPECT_EQ(Desk().GetView().shownElement, s.shown < 0 ? nullptr : &El(U(s.shown)))
            << "step " << i;
        // The flag on the element and the desktop's list are kept separately and must agree after
        // each click, also for the devices that were not clicked.
        for (int e = 1; e <= 3; ++e)
            EXPECT_EQ(El(U(e)).isSelected,
                      std::find(s.selected.begin(), s.selected.end(), U(e)) != s.selected.end());
    }
    EXPECT_EQ(Desk().SelectorTool().GetCurrentSingleSelected(), &El(U(1)));
    // Selection switches the device's signalling.
    EXPECT_EQ(gadgets.enlights.back(), std::make_pair(U(1), 6000));
}

TEST_F(Clusters, SelectAllTogglesAndWithControlTakesRunsWithPoints)
{
    Cycle({{U(1), M1}, {U(2), M1}, {U(3), M1}, {U(4), M1}, {U(5), M1}});
    // Written straight into the elements after the cycle, so that only the selection rule sees
    // these states and no run is started or ended by them.
    const std::vector<std::pair<DeviceStatus, int>> state = {{DeviceStatus::Finished, 0},
                                                             {DeviceStatus::InProgress, 3},
                                                             {DeviceStatus::InProgress, 2},
                                                             {DeviceStatus::Error, 5},
                                                             {DeviceStatus::Ready, 9}};
    for (std::size_t i = 0; i < state.size(); ++i) {
        El(U(static_cast<int>(i) + 1)).deviceStatus.status = state[i].first;
        El(U(static_cast<int>(i) + 1)).deviceStatus.uCntPoints =
            static_cast<std::uint16_t>(state[i].second);
    }
    ClusterSelectorTool& tool = Desk().SelectorTool();
    tool.SelectAll();
    EXPECT_EQ(SelectedUids(), (Qs{U(1), U(2), U(3), U(4), U(5)}));
    EXPECT_EQ(Desk().GetView().screen, ClusterDesktop::Screen::Multi);
    tool.SelectAll();
    EXPECT_EQ(SelectedUids(), Qs{});
    EXPECT_EQ(Desk().GetView().screen, ClusterDesktop::Screen::Hidden);
    control = true;
    tool.SelectAll();
    // With control held the state decides: Finished is taken even with no points, InProgress with
    // 3 points but not with 2, Error with 5. Ready is left out in spite of its 9 points.
    EXPECT_EQ(SelectedUids(), (Qs{U(1), U(2), U(4)}));
}

TEST_F(Clusters, SelectColumnAndRow)
{
    // Columns: A = M1 (rows 0, 1), B = M2 (rows 0, 1).
    Cycle({{U(1), M1}, {U(2), M1}, {U(3), M2}, {U(4), M2}});
    ClusterSelectorTool& tool = Desk().SelectorTool();
    ClusterColumn& a = Desk().Column(0);
    ClusterColumn& b = Desk().Column(1);
    struct Step {
        std::function<void()> act;
        bool control;
        Qs selected;
    };
    // Read as a sequence. Without control a column or row replaces the selection, and with control
    // it is appended in grid order. Repeating a fully selected one removes just that part with
    // control and everything without. The empty column in the sixth step selects nothing.
    const std::vector<Step> steps = {
        {[&] { tool.SelectColumn(a); }, false, {U(1), U(2)}},
        {[&] { tool.SelectColumn(b); }, false, {U(3), U(4)}}, // the other column leaves
        {[&] { tool.SelectColumn(a); }, true, {U(3), U(4), U(1), U(2)}},
        {[&] { tool.SelectColumn(a); }, true, {U(3), U(4)}}, // fully selected: only it goes
        {[&] { tool.SelectColumn(b); }, false, {}},          // fully selected: all go
        {[&] { tool.SelectColumn(Desk().Column(5)); }, false, {}},
        {[&] { tool.SelectRow(1); }, false, {U(2), U(4)}},
        {[&] { tool.SelectRow(0); }, true, {U(2), U(4), U(1), U(3)}},
        {[&] { tool.SelectRow(1); }, true, {U(1), U(3)}},
        {[&] { tool.SelectRow(0); }, false, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        control = steps[i].control;
        steps[i].act();
        EXPECT_EQ(SelectedUids(), steps[i].selected) << "step " << i;
    }
}

// The keyboard's steps: the nearest column (row) that way with a device, in it the nearest
// row (column); nothing at an edge; the first device when nothing is selected.
TEST_F(Clusters, StepsToTheNeighbouringDeviceSkipEmptyCells)
{
    // Columns: A = M1 (rows 0 to 2), B = M2 (row 0), C = M3 (rows 0, 1); D shown, empty.
    store.basicParamsData.numClusters = 4;
    Cycle({{U(1), M1}, {U(2), M1}, {U(3), M1}, {U(4), M2}, {U(5), M3}, {U(6), M3}});
    ASSERT_EQ(CellOf(U(3)), (Cell{0, 2}));
    ASSERT_EQ(CellOf(U(4)), (Cell{1, 0}));
    ASSERT_EQ(CellOf(U(6)), (Cell{2, 1}));
    ClusterSelectorTool& tool = Desk().SelectorTool();
    struct Step {
        int dColumn;
        int dRow;
        QString selected;
        bool moved;
    };
    // The row is not remembered between steps. Going right from U(3) in row 2 leads to U(4) in row
    // 0, the one device in B, and going left again later leads from there to U(1), not back to row
    // 2.
    const std::vector<Step> steps = {
        {1, 0, U(1), true}, // nothing selected: the first device
        {0, 1, U(2), true},   {0, 1, U(3), true},  {0, 1, U(3), false},  // the bottom
        {1, 0, U(4), true},                                              // B has row 0 only
        {1, 0, U(5), true},   {0, 1, U(6), true},  {1, 0, U(6), false},  // no device further right
        {-1, 0, U(4), true},  {-1, 0, U(1), true}, {0, -1, U(1), false}, // the top
        {-1, 0, U(1), false},                                            // the left edge
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // A null result means there was nowhere to go; the selection and the shown device then
        // stay as they were.
        const GadgetElement* moved = tool.SelectNeighbour(steps[i].dColumn, steps[i].dRow);
        EXPECT_EQ(moved != nullptr, steps[i].moved) << "step " << i;
        EXPECT_EQ(SelectedUids(), Qs{steps[i].selected}) << "step " << i;
        EXPECT_EQ(Desk().GetView().shownElement, &El(steps[i].selected)) << "step " << i;
    }
    // From several selected, one step leaves a single device.
    tool.SelectColumn(Desk().Column(0));
    ASSERT_EQ(SelectedUids().size(), 3u);
    // The step starts from the first device selected: down from U(1) is U(2), whereas from U(3) at
    // the bottom there would be no move.
    tool.SelectNeighbour(0, 1);
    EXPECT_EQ(SelectedUids(), Qs{U(2)});
    EXPECT_EQ(tool.Neighbour(El(U(1)), 1, 1), nullptr) << "one direction at a time";
}

TEST_F(Clusters, SelectionByTypeNarrowsAndRelaysTheGridLater)
{
    // 1 is the type taken as Lodrix here. U(3), which the host answers with -1, ends up in the
    // other group, as the second half shows.
    types = {{U(1), 1}, {U(2), 0}}; // U(3) of unknown type
    Cycle({{U(1), M1, true}, {U(2), M2}, {U(3), M2}});
    ClusterSelectorTool& tool = Desk().SelectorTool();
    tool.SelectAll();
    tool.SelectAllLodrixs();
    EXPECT_EQ(SelectedUids(), Qs{U(1)});
    EXPECT_EQ(Desk().GetView().screen, ClusterDesktop::Screen::Single);
    tool.SelectAll();
    tool.SelectAllQuenrixes();
    EXPECT_EQ(SelectedUids(), (Qs{U(2), U(3)}));
    EXPECT_EQ(Desk().GetView().gridUpdates, 0);
    // The new layout is delayed: nothing has happened at 0.29 s and it has at 0.31 s. The two
    // narrowing calls before it lead to one grid update in total.
    gadgets.scheduler.Advance(0.29);
    EXPECT_EQ(Desk().GetView().gridUpdates, 0);
    gadgets.scheduler.Advance(0.02);
    EXPECT_EQ(Desk().GetView().gridUpdates, 1);
}

TEST_F(Clusters, SelectElementByUidKeepsOnlyThatCurve)
{
    Cycle({{U(1), M1}, {U(2), M1}});
    Desk().SelectorTool().SelectAll();
    // A uid that no element has leaves the selection alone instead of clearing it.
    Desk().SelectorTool().SelectElementByUID(U(9));
    EXPECT_EQ(SelectedUids(), (Qs{U(1), U(2)}));
    Desk().SelectorTool().SelectElementByUID(U(2));
    EXPECT_EQ(SelectedUids(), Qs{U(2)});
}

TEST_F(Clusters, StartAllStartsReadyTestsWithACartridge)
{
    Cycle({{U(1), M1, false, DeviceStatus::Ready},
           {U(2), M1, false, DeviceStatus::Ready},
           {U(3), M1, false, DeviceStatus::InProgress},
           {U(4), M1, false, DeviceStatus::Ready}});
    El(U(1)).CurTest()->cartridgeID = QStringLiteral("C-1");
    El(U(1)).CurTest()->ampTime = 45;
    El(U(2)).CurTest()->cartridgeID.clear();
    El(U(3)).CurTest()->cartridgeID = QStringLiteral("C-3");
    El(U(4)).CurTest()->cartridgeID = QStringLiteral("C-4");
    El(U(4)).CurTest()->ampTime = 30;
    // Set for U(1) alone, which is enough to bring up the button. U(4) is started with it all the
    // same.
    El(U(1)).isReadyToStart = true;
    Cycle({{U(1), M1, false, DeviceStatus::Ready},
           {U(2), M1, false, DeviceStatus::Ready},
           {U(3), M1, false, DeviceStatus::InProgress},
           {U(4), M1, false, DeviceStatus::Ready}});
    ASSERT_TRUE(Desk().GetView().startAllVisible);
    Desk().StartStop().ClickedStartAll();
    // The button goes at the click, without waiting for the next cycle to report the runs.
    EXPECT_FALSE(Desk().GetView().startAllVisible);
    // The duration is handed over in seconds while the test holds minutes: 45 x 60 = 2700 and 30 x
    // 60 = 1800. U(2) is passed over for want of a cartridge, and U(3) because it is already
    // running.
    EXPECT_EQ(started, (std::vector<std::pair<QString, int>>{{U(1), 2700}, {U(4), 1800}}));
}

TEST_F(Clusters, StopAllAsksForConfirmationWhichClosesByItselfAfterThreeSeconds)
{
    Cycle({{U(1), M1, false, DeviceStatus::InProgress},
           {U(2), M1, false, DeviceStatus::Ready},
           {U(3), M1, false, DeviceStatus::InProgress}});
    ASSERT_TRUE(Desk().GetView().stopAllVisible);
    ClusterStartStop& ss = Desk().StartStop();
    ss.ClickedStopAll();
    EXPECT_TRUE(Desk().GetView().confirmStopVisible);
    EXPECT_EQ(Desk().GetView().confirmStopWidenPlays, 1);
    // 2.9 s and then 0.2 s put one check on each side of the three-second limit.
    gadgets.scheduler.Advance(2.9);
    EXPECT_TRUE(Desk().GetView().confirmStopVisible);
    gadgets.scheduler.Advance(0.2);
    EXPECT_FALSE(Desk().GetView().confirmStopVisible);
    EXPECT_EQ(Desk().GetView().stopAllWidenPlays, 1);
    // Letting the confirmation lapse stops nothing; it just brings the stop-all button back.
    EXPECT_TRUE(stopped.empty());

    ss.ClickedStopAll();
    gadgets.scheduler.Advance(1);
    ss.ClickedConfirmStop();
    // The devices in progress are stopped in grid order and the Ready one between them is left
    // alone.
    EXPECT_EQ(stopped, (Qs{U(1), U(3)}));
    EXPECT_FALSE(Desk().GetView().confirmStopVisible);
    EXPECT_FALSE(Desk().GetView().stopAllVisible);
    // Had the close from the second click still been pending, it would fall due within these five
    // seconds and raise the count to 2.
    gadgets.scheduler.Advance(5); // the pending close was cancelled
    EXPECT_EQ(Desk().GetView().stopAllWidenPlays, 1);
}

// A chart view that draws nothing and remembers the last value it was given, so the tests can
// check what the desktop computed for the axis, the scale, the threshold and the legend.
class RecordingCharts : public IMultiChartView {
public:
    void Reset() override { ++resets; }
    void SetSelectedCount(int count) override { selected = count; }
    void SetTimeAxis(int maxPoints) override { axis = maxPoints; }
    // Fixed curve heights, both below the threshold of 900 used in the tests, so a final scale of
    // 900 can only come from the threshold.
    double DrawCurves(GadgetElement& el) override { return el.uid == U(2) ? 700 : 300; }
    void Finalize(GadgetElement&, double scale) override { finalScale = scale; }
    bool HasThresholdLine() const override { return true; }
    void DrawThreshold(double value, double, bool visible) override
    {
        threshold = value;
        thresholdVisible = visible;
    }
    void ShowLegends(const WizardSelectedPreset* preset) override
    {
        // A null preset, passed when no common legend applies, is recorded as a dash to tell it
        // from an empty code.
        legend = preset ? preset->code : QStringLiteral("-");
    }
    int resets = 0;
    int selected = 0;
    int axis = 0;
    double finalScale = 0;
    double threshold = -1;
    bool thresholdVisible = false;
    QString legend;
};

// The first preset met counts for the threshold as much as the later ones.
TEST_F(Clusters, MultiChartsThresholdIsTheLargestOfAllSelectedPresets)
{
    RecordingCharts charts;
    Desk().SetChartView(&charts);
    const std::vector<Dev> fleet = {{U(1), M1}, {U(2), M1}};
    Cycle(fleet);
    El(U(1)).CurTest()->preset = WizardSelectedPreset{QStringLiteral("P1"), {}, {}, {}, {}, 900};
    // A selected device without a test has no preset to contribute. It must neither be
    // dereferenced nor make the selection count as mixed, which would hide the threshold.
    El(U(2)).SetCurTest(nullptr); // an idle device in the selection
    control = true;
    Desk().ClickedGadget(El(U(1)));
    Desk().ClickedGadget(El(U(2)));
    EXPECT_EQ(charts.threshold, 900);
    EXPECT_EQ(charts.finalScale, 900);
    EXPECT_TRUE(charts.thresholdVisible);
}

TEST_F(Clusters, MultiChartsFollowThePresetsAndRedrawEverySixthCycle)
{
    RecordingCharts charts;
    Desk().SetChartView(&charts);
    const std::vector<Dev> fleet = {{U(1), M1}, {U(2), M1}, {U(3), M1}};
    Cycle(fleet);
    El(U(1)).CurTest()->preset = WizardSelectedPreset{QStringLiteral("P1"), {}, {}, {}, {}, 500};
    El(U(2)).CurTest()->preset = WizardSelectedPreset{QStringLiteral("P1"), {}, {}, {}, {}, 900};
    // Set after the cycle, as the fleet is reported without points. The longer run, 40 against 12,
    // must determine the time axis for both curves.
    El(U(1)).deviceStatus.uCntPoints = 12;
    El(U(2)).deviceStatus.uCntPoints = 40;
    control = true;
    Desk().ClickedGadget(El(U(1)));
    Desk().ClickedGadget(El(U(2)));
    // The first click leads to the single view; the multi view is set up once, when the second
    // device joins.
    EXPECT_EQ(charts.resets, 1);
    EXPECT_EQ(charts.axis, 40);
    EXPECT_EQ(Desk().MaxPoints(), 40);
    EXPECT_EQ(charts.threshold, 900);
    EXPECT_EQ(charts.finalScale, 900);
    EXPECT_TRUE(charts.thresholdVisible);
    EXPECT_EQ(charts.legend, QStringLiteral("P1"));

    El(U(3)).CurTest()->preset = WizardSelectedPreset{QStringLiteral("P2"), {}, {}, {}, {}, 100};
    // A device with another preset joins: a threshold or legend would no longer be true of all
    // curves, so both are withdrawn and the mix is recorded.
    Desk().ClickedGadget(El(U(3)));
    EXPECT_FALSE(charts.thresholdVisible);
    EXPECT_EQ(charts.legend, QStringLiteral("-"));
    EXPECT_TRUE(Desk().GetCharts().mixedPresets);

    // The clicks have drawn already, so the count is taken as a difference. Twelve cycles with a
    // redraw at every sixth make two.
    const int before = Desk().GetCharts().draws;
    for (int i = 0; i < 12; ++i)
        Cycle(fleet);
    EXPECT_EQ(Desk().GetCharts().draws, before + 2);
}

// A whole column of idle devices: each is selected, none has curves to draw.
TEST_F(Clusters, TheMultiViewCountsTheSelectedDevicesNotTheDrawnCharts)
{
    MultiChartsDesktop multi;
    Desk().SetChartView(&multi);
    Cycle({{U(1), M1}, {U(2), M1}, {U(3), M1}, {U(4), M2}});
    Desk().SelectorTool().SelectColumn(Desk().Column(0));
    ASSERT_EQ(SelectedUids(), (Qs{U(1), U(2), U(3)}));
    EXPECT_EQ(multi.GetView().selectedDevices, 3);
    EXPECT_EQ(multi.GetView().chartsShown, 0);
    // Deselecting one device must reach the view at once: the count drops from 3 to 2 without a
    // cycle in between.
    control = true;
    Desk().ClickedGadget(El(U(3)));
    EXPECT_EQ(multi.GetView().selectedDevices, 2);
    // The view is a local of this test and is destroyed before the fixture's desktop, so the
    // desktop's pointer to it is taken back first.
    Desk().SetChartView(nullptr);
}

TEST_F(Clusters, ColumnsBeyondTheConfiguredNumberAreHiddenOnTheDesktop)
{
    store.basicParamsData.numClusters = 4;
    for (const bool phone : {false, true}) {
        // The desktop is rebuilt for each mode because the columns' visibility is settled when it
        // is set up.
        desk.reset();
        gadgets.phone = phone;
        Desk();
        for (std::size_t c = 0; c < 12; ++c)
            EXPECT_EQ(Desk().Column(c).GetView().visible, phone || c < 4) << c;
    }
}

TEST_F(Clusters, PhoneScrollingWalksTheFirstEnumeration)
{
    // Both switches and the enumeration are set before Cycle creates the desktop.
    gadgets.phone = true;
    gadgets.several = true;
    enumeration = {U(1), U(2), U(3)};
    Cycle({{U(1), M1}, {U(2), M1}, {U(3), M1}});
    MobileScrollHelper& scroll = Desk().ScrollHelper();
    // Scrolling follows the enumeration as a ring. With nothing selected, left enters at its end,
    // U(3), and right from there wraps round to U(1). Each step replaces the selection with one
    // device.
    scroll.MobileClickedScrollLeft(); // nothing selected: the last
    EXPECT_EQ(SelectedUids(), Qs{U(3)});
    scroll.MobileClickedScrollRight(); // after the last: the first
    EXPECT_EQ(SelectedUids(), Qs{U(1)});
    scroll.MobileClickedScrollRight();
    EXPECT_EQ(SelectedUids(), Qs{U(2)});
    EXPECT_EQ(Desk().GetView().shownElement, &El(U(2)));
    Desk().MobileClickedDeselect();
    EXPECT_EQ(SelectedUids(), Qs{});
}

} // namespace
} // namespace Quenrix
