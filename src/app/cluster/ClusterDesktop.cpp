/*
 * Places reporting devices in a grid whose columns stand for masters, and follows them through
 * runs, silences and reassignments. A collection round expects FlagAllDisconnected first, then
 * UpdateElement for the devices that answer, then DataCollectedManagingDevices, which holds or
 * drops the silent ones and refreshes the screen. currentGadgets maps uids to grid cells, offGrid
 * owns the elements that have no cell, and retired keeps discarded ones alive until the next
 * round. Clicks change selectedGadgets, from which the single or multi screen and the charts are
 * derived.
 */
#include "app/cluster/ClusterDesktop.h"

#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <algorithm>
#include <iterator>

namespace Quenrix {

Q_LOGGING_CATEGORY(lcClusters, "quenrix.cluster")

namespace {

// Indexed by column: 0 is A and 11 is L. mid() gives an empty header past the end, but at() in
// UpdateElement needs an index inside the string.
const QString kLetters = QStringLiteral("ABCDEFGHIJKL");

bool Contains(const std::vector<QString>& list, const QString& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A run still going on: its points and its end are still to come.
bool RunInProgress(const GadgetElement& el)
{
    // Warning counts as running, since a run can go on with one; isFinished overrides a status
    // that still says so.
    const DeviceStatus s = el.deviceStatus.status;
    return el.CurTest() && !el.isFinished
           && (s == DeviceStatus::InProgress || s == DeviceStatus::Warning);
}

// Seconds (of the scheduler's clock) of run still to come after the device's last report:
// its run seconds left from the test's amplification time, or else from the device's own
// progress, at the pace its run clock was seen to go; the longest a run lasts when neither
// tells.
double RemainingRunSeconds(const GadgetElement& el)
{
    if (!RunInProgress(el))
        return 0;
    const SDeviceStatus& s = el.deviceStatus;
    // ampTime is in minutes: 30 gives 1800 seconds. Without it the device's progress is scaled up,
    // with 1000 as complete: 300 seconds at 250 give 1200.
    double total = el.CurTest()->ampTime * 60.0;
    if (total <= 0 && s.uPercentComplete > 0)
        total = s.uSecFromStart * 1000.0 / s.uPercentComplete;
    if (total <= 0)
        total = ClusterDesktop::kLongestRunSeconds;
    // The pace turns device seconds into scheduler seconds: 1800 in total, 600 gone and a rate of
    // 2 leave 600. An overrun counts as 0, not as negative time.
    const double left = std::max(0.0, total - s.uSecFromStart) / el.runClock.Rate();
    return std::min(left, ClusterDesktop::kLongestRunSeconds);
}

} // namespace

ClusterDesktop* ClusterDesktop::self = nullptr;

ClusterDesktop::ClusterDesktop(IClusterHost& host_, int columns, int rows)
    : host(host_), cvis(host_.Store(), host_.IsBluetooth())
{
    std::vector<ClusterColumn*> cols;
    // Columns live behind unique_ptr, so the plain pointers handed to cvis stay good while this
    // vector grows.
    for (int c = 0; c < std::min(columns, kMaxColumns); ++c) {
        clusters.push_back(std::make_unique<ClusterColumn>(host.ElementHost(), rows));
        cols.push_back(clusters.back().get());
    }
    cvis.Init(std::move(cols));
}

ClusterDesktop::~ClusterDesktop()
{
    // The pending button and grid steps refer to the tools this object owns.
    host.Timers().Cancel(ClusterStartStop::kCloseTask);
    host.Timers().Cancel(ClusterSelectorTool::kGridTask);
    if (self == this)
        self = nullptr;
}

void ClusterDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

// Empties the grid and, with manual positions, lays out the stored assignments again. It also runs
// in mid-operation, from ClearCurrentGadgets and from UpdateElement, so devices may be followed at
// that moment: their bindings are dropped here and later reports bind them anew.
void ClusterDesktop::Init()
{
    qCInfo(lcClusters) << "Init clusterDesktop";
    self = this;
    selector.Init(*this);
    // Comes before selectedGadgets is cleared, because clearing that list does not call Deselect
    // on the elements.
    selector.DeselectAll();

    startStop.Init(*this);
    if (host.IsBluetooth())
        mobile.Init(*this);
    else
        host.ReinitNvmCollector();

    view.startAllVisible = false;
    view.stopAllVisible = false;
    view.confirmStopVisible = false;
    view.confirmStopWidth = kButtonWidth;
    view.stopAllWidth = kButtonWidth;
    view.unassignedSignVisible = false;
    selectedGadgets.clear();
    currentGadgets.clear();
    lostMasters.clear();
    // Retired rather than destroyed, since OffGridGadgets hands out plain pointers to these
    // elements; FlagAllDisconnected frees them.
    for (auto& [key, el] : offGrid)
        retired.push_back(std::move(el));
    offGrid.clear();
    unplacedMasters.clear();

    MainDataStorage& store = host.Store();
    const bool autoPosition = store.basicParamsData.autoPosition;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        ClusterColumn& col = *clusters[i];
        col.myParentSerial.clear();
        col.SetMasterLost(false);
        col.SetHeader(kLetters.mid(static_cast<qsizetype>(i), 1));
        for (std::size_t r = 0; r < col.Rows(); ++r) {
            GadgetElement& el = col.At(r);
            el.SetOffline();
            el.nAddress = 0;
            el.isAssigned = false;
            el.uid.clear();
            el.master_uid.clear();
            if (!autoPosition)
                el.SetUnassigned();
        }
    }

    if (!autoPosition) {
        uidsToRemove.clear();
        for (const GadgetData& item : store.progress.assignedGadgets) {
            if (item.positionInCluster == -1) {
                qCWarning(lcClusters) << "::ERROR! Got -1 cur gadget! Resetting cluster";
                uidsToRemove.push_back(item.master_uid);
                continue;
            }
            // A stored position can lie outside this grid, so both indexes are checked before
            // either is used.
            const bool exists =
                item.clusterPosition >= 0
                && static_cast<std::size_t>(item.clusterPosition) < clusters.size()
                && item.positionInCluster >= 0
                && static_cast<std::size_t>(item.positionInCluster)
                       < clusters[static_cast<std::size_t>(item.clusterPosition)]->Rows();
            if (!exists) {
                uidsToRemove.push_back(item.master_uid);
                qCCritical(lcClusters).noquote()
                    << "*****Error! col.gadgets[item.positionInCluster].SetAssigned(); column"
                    << item.clusterPosition << "row" << item.positionInCluster;
                continue;
            }
            ClusterColumn& col = *clusters[static_cast<std::size_t>(item.clusterPosition)];
            GadgetElement& el = col.At(static_cast<std::size_t>(item.positionInCluster));
            el.SetAssigned();
            el.isAssigned = true;
            el.uid = item.uid;
            el.master_uid = item.master_uid;
            col.myParentSerial = item.master_uid;
        }
        // One bad entry removes all assignments of its master, not just its own. The nested Init
        // then lays out what remains; each retry has removed at least one entry, so the recursion
        // ends.
        if (!uidsToRemove.empty()) {
            const std::vector<QString> masters = uidsToRemove;
            RemoveAssignmentsOf(masters);
            host.SaveGameProgress();
            Init();
            return;
        }
    }

    cvis.ManageClustersVisibility();
    Changed();
}

void ClusterDesktop::RemoveAssignmentsOf(const std::vector<QString>& masters)
{
    auto& assigned = host.Store().progress.assignedGadgets;
    std::erase_if(assigned, [&](const GadgetData& g) {
        return std::find(masters.begin(), masters.end(), g.master_uid) != masters.end();
    });
}

GadgetElement* ClusterDesktop::Bound(const QString& uid) const
{
    for (const auto& [key, el] : currentGadgets)
        if (key == uid)
            return el;
    return nullptr;
}

void ClusterDesktop::Unbind(const QString& uid)
{
    std::erase_if(currentGadgets, [&](const auto& pair) { return pair.first == uid; });
}

// Fills a fresh cell. The identity is set before the status, so that the status goes to an element
// that already knows its device. The list is not checked for an existing uid; UpdateElement has
// ruled that out through Bound.
void ClusterDesktop::Bind(GadgetElement& el, int row, int column, const QString& uid,
                          const QString& master_serial, std::uint8_t addr,
                          const SDeviceStatus& status)
{
    el.SetElement(uid, master_serial, addr, row, column);
    el.nAddress = addr;
    el.UpdateElement(status);
    currentGadgets.emplace_back(uid, &el);
}

// Takes one device's report. A uid already in the grid is just updated; otherwise manual mode
// looks up its assigned cell, the phone uses the first column, and automatic mode asks PlaceFor.
// On the desktop a device without a cell is followed off the grid, so its run is not lost.
void ClusterDesktop::UpdateElement(const QString& uid, const QString& master_serial,
                                   std::uint8_t addr, const SDeviceStatus& deviceStatus,
                                   bool isLodrix)
{
    if (GadgetElement* el = Bound(uid)) {
        el->nAddress = addr;
        el->UpdateElement(deviceStatus);
        return;
    }

    MainDataStorage& store = host.Store();
    if (!store.basicParamsData.autoPosition) {
        const auto& assigned = store.progress.assignedGadgets;
        const auto item = std::find_if(assigned.begin(), assigned.end(),
                                       [&](const GadgetData& g) { return g.uid == uid; });
        if (item == assigned.end()) {
            // Not shown, but its run (perhaps started before the assignments changed) is
            // still followed and saved; it moves in once it is given a cell.
            view.unassignedSignVisible = true;
            if (GadgetElement* away = OffGrid(uid)) {
                away->nAddress = addr;
                away->UpdateElement(deviceStatus);
            } else {
                FollowOffGrid(uid, master_serial, addr, deviceStatus, true);
            }
            Changed();
            return;
        }
        const GadgetData a = *item;
        ClusterColumn* col =
            a.clusterPosition >= 0 && static_cast<std::size_t>(a.clusterPosition) < clusters.size()
                ? clusters[static_cast<std::size_t>(a.clusterPosition)].get()
                : nullptr;
        const bool cellExists = col && a.positionInCluster >= 0
                                && static_cast<std::size_t>(a.positionInCluster) < col->Rows();
        // An assignment alone is not enough: the column must also belong to the master that
        // reports, since a column stands for one master.
        if (cellExists && col->myParentSerial == master_serial) {
            GadgetElement& cell = col->At(static_cast<std::size_t>(a.positionInCluster));
            if (GadgetElement* away = OffGrid(uid)) {
                // TakeOver reads the off-grid element, so it has to come before RetireOffGrid. The
                // new status goes in last, on top of the run carried over.
                cell.TakeOver(*away, a.positionInCluster, a.clusterPosition);
                RetireOffGrid(uid);
                cell.nAddress = addr;
                cell.UpdateElement(deviceStatus);
                currentGadgets.emplace_back(uid, &cell);
            } else {
                Bind(cell, a.positionInCluster, a.clusterPosition, uid, master_serial, addr,
                     deviceStatus);
            }
            Changed();
            return;
        }
        qCWarning(lcClusters) << ":::found 2";
        view.unassignedSignVisible = true;
        // The stored assignments and the report disagree, so both the reporting master and the
        // column's present one lose theirs, and Init lays the grid out again. This report is not
        // placed; the device comes in again with its next one.
        std::vector<QString> masters{master_serial};
        if (col)
            masters.push_back(col->myParentSerial);
        RemoveAssignmentsOf(masters);
        host.SaveGameProgress();
        Init();
        return;
    }

    ClusterColumn& first = *clusters.front();
    // A free cell must be both offline and without a uid: the cell of a silent device is offline
    // too, but may still be held for it.
    auto firstFree = [](const ClusterColumn& col) -> int {
        for (std::size_t r = 0; r < col.Rows(); ++r)
            if (!col.At(r).isOnline && col.At(r).uid.isEmpty())
                return static_cast<int>(r);
        return -1;
    };

    if (host.IsBluetooth()) {
        // With a single device the phone reuses the first cell for whichever device reports. With
        // several, they fill the first column from the top, and one that finds no free row is not
        // followed.
        if (!host.ElementHost().SeveralDevices()) {
            first.myParentSerial = master_serial;
            Bind(first.At(0), 0, 0, uid, master_serial, addr, deviceStatus);
        } else {
            const int row = firstFree(first);
            if (row < 0) {
                qCWarning(lcClusters) << ":::ERROR!::: CANT FIND ELEMENT insine a parent cluster";
                return;
            }
            Bind(first.At(static_cast<std::size_t>(row)), row, 0, uid, master_serial, addr,
                 deviceStatus);
        }
        Changed();
        return;
    }

    // A device followed off the grid moves into the grid, run and all, as soon as there is
    // room for it; until then it is followed where it is.
    GadgetElement* away = OffGrid(uid);
    const std::optional<std::pair<int, int>> place =
        PlaceFor(master_serial, isLodrix, away != nullptr);
    if (!place) {
        if (away) {
            away->nAddress = addr;
            away->UpdateElement(deviceStatus);
        } else {
            FollowOffGrid(uid, master_serial, addr, deviceStatus);
        }
        return;
    }
    const auto [c, row] = *place;
    ClusterColumn& col = *clusters[static_cast<std::size_t>(c)];
    col.myParentSerial = master_serial;
    GadgetElement& cell = col.At(static_cast<std::size_t>(row));
    if (away) {
        qCInfo(lcClusters).noquote() << "Device" << uid << "of master" << master_serial
                                     << "takes its place in column" << kLetters.at(c);
        cell.TakeOver(*away, row, c);
        RetireOffGrid(uid);
        cell.nAddress = addr;
        cell.UpdateElement(deviceStatus);
        currentGadgets.emplace_back(uid, &cell);
    } else {
        Bind(cell, row, c, uid, master_serial, addr, deviceStatus);
    }
    Changed();
}

// Finds a column and row, in that order, without changing anything. A known master gets the first
// free row of its own column, and when that is full the answer is empty rather than a second
// column. A Lodrix device skips that search and takes row 0 of an unowned column. quiet silences
// the full-column warning for a device already followed off the grid, which asks again with each
// report.
std::optional<std::pair<int, int>> ClusterDesktop::PlaceFor(const QString& master_serial,
                                                            bool isLodrix, bool quiet) const
{
    auto firstFree = [](const ClusterColumn& col) -> int {
        for (std::size_t r = 0; r < col.Rows(); ++r)
            if (!col.At(r).isOnline && col.At(r).uid.isEmpty())
                return static_cast<int>(r);
        return -1;
    };
    if (!isLodrix) {
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            const ClusterColumn& col = *clusters[c];
            if (col.myParentSerial != master_serial)
                continue;
            const int row = firstFree(col);
            if (row < 0) {
                if (!quiet)
                    qCWarning(lcClusters)
                        << ":::ERROR!::: CANT FIND ELEMENT inside a parent cluster";
                return std::nullopt;
            }
            return std::pair{static_cast<int>(c), row};
        }
    }
    // A new master, or a Lodrix device: a column of its own.
    for (std::size_t c = 0; c < clusters.size(); ++c)
        if (clusters[c]->myParentSerial.isEmpty())
            return std::pair{static_cast<int>(c), 0};
    return std::nullopt;
}

// Starts following a device without a cell, which row and column -1 stand for. The check for a
// known master is made before the element is added, so the warning appears for a master's first
// such device and not for the others. The element keeps its address when offGrid grows, because
// the list holds a pointer to it.
void ClusterDesktop::FollowOffGrid(const QString& uid, const QString& master_serial,
                                   std::uint8_t addr, const SDeviceStatus& status, bool unassigned)
{
    const bool known = std::any_of(offGrid.begin(), offGrid.end(), [&](const auto& pair) {
        return pair.second->master_uid == master_serial;
    });
    if (!known && unassigned)
        qCWarning(lcClusters).noquote()
            << "Master" << master_serial << "has devices without an assigned cell, first" << uid
            << ": they are followed off the grid until they are assigned";
    else if (!known)
        qCWarning(lcClusters).noquote()
            << "Cant find free cluster! Master" << master_serial << "has no room for" << uid
            << "and its other devices without a cell: they are followed off the grid until "
               "there is room";
    auto el = std::make_unique<GadgetElement>(host.ElementHost(), false);
    el->isOffGrid = true;
    el->SetElement(uid, master_serial, addr, -1, -1);
    el->nAddress = addr;
    el->UpdateElement(status);
    offGrid.emplace_back(uid, std::move(el));
}

// Moves the element to retired instead of destroying it, so plain pointers to it hold until
// FlagAllDisconnected clears that list. An unknown uid does nothing.
void ClusterDesktop::RetireOffGrid(const QString& uid)
{
    for (auto it = offGrid.begin(); it != offGrid.end(); ++it) {
        if (it->first != uid)
            continue;
        retired.push_back(std::move(it->second));
        offGrid.erase(it);
        return;
    }
}

GadgetElement* ClusterDesktop::OffGrid(const QString& uid) const
{
    for (const auto& [key, el] : offGrid)
        if (key == uid)
            return el.get();
    return nullptr;
}

std::vector<std::pair<QString, GadgetElement*>> ClusterDesktop::OffGridGadgets() const
{
    std::vector<std::pair<QString, GadgetElement*>> all;
    for (const auto& [key, el] : offGrid)
        all.emplace_back(key, el.get());
    return all;
}

// Grid and off-grid devices together: one master can have devices in both, and has to be judged by
// all of them.
std::vector<std::pair<QString, GadgetElement*>> ClusterDesktop::Followed() const
{
    std::vector<std::pair<QString, GadgetElement*>> all = currentGadgets;
    for (const auto& [key, el] : offGrid)
        all.emplace_back(key, el.get());
    return all;
}

// Rebuilds the list from the devices now off the grid, carrying over the time each master was
// first noted. Three such devices of one master give one entry with devices 3; when one gets a
// cell, the entry drops to 2 and keeps its sinceUnix.
void ClusterDesktop::NoteUnplacedMasters()
{
    std::vector<UnplacedMaster> now;
    for (const auto& [key, el] : offGrid) {
        // A structured binding cannot be captured by every compiler we build with.
        const QString& master = el->master_uid;
        auto it = std::find_if(now.begin(), now.end(),
                               [&](const UnplacedMaster& m) { return m.serial == master; });
        if (it == now.end()) {
            const auto before =
                std::find_if(unplacedMasters.begin(), unplacedMasters.end(),
                             [&](const UnplacedMaster& m) { return m.serial == master; });
            now.push_back(
                {master,
                 before == unplacedMasters.end() ? host.Timers().UnixNow() : before->sinceUnix, 0});
            it = std::prev(now.end());
        }
        ++it->devices;
    }
    for (const UnplacedMaster& m : unplacedMasters)
        if (std::none_of(now.begin(), now.end(),
                         [&](const UnplacedMaster& n) { return n.serial == m.serial; }))
            qCInfo(lcClusters).noquote() << "Master" << m.serial << "is no longer off the grid";
    unplacedMasters = std::move(now);
}

// Opens a round: devices are presumed silent until a report shows otherwise. Elements retired
// earlier are destroyed here, so pointers to them must not be kept across this call.
void ClusterDesktop::FlagAllDisconnected()
{
    retired.clear();
    for (const auto& [key, el] : offGrid)
        el->isOnline = false;
    if (currentGadgets.empty())
        return;
    const bool phone = host.IsBluetooth();
    for (const auto& [key, el] : currentGadgets) {
        // On the phone address 0 is the master itself, which always answers.
        if (phone && el->nAddress == 0)
            continue;
        el->isOnline = false;
    }
    view.unassignedSignVisible = false;
    Changed();
}

// An empty cartridge ID blocks the start, and so does the translated "Not set" text, which stands
// for no choice made.
bool ClusterDesktop::IsStartable(const GadgetElement& el) const
{
    const TestPtr& test = el.CurTest();
    return el.deviceStatus.status == DeviceStatus::Ready && test && !test->cartridgeID.isEmpty()
           && test->cartridgeID != host.Translate(QStringLiteral("Not set")) && el.isReadyToStart;
}

// Returns the silent elements whose places are to be kept, because their whole master has stopped
// answering and its hold has not run out. The caller treats other silent elements as gone; the
// phone keeps none. It relies on isOnline as this round left it and has to run before anything is
// unbound.
std::vector<GadgetElement*> ClusterDesktop::KeepLostMasters()
{
    std::vector<GadgetElement*> kept;
    if (host.IsBluetooth()) {
        lostMasters.clear();
        return kept;
    }
    const std::vector<std::pair<QString, GadgetElement*>> followed = Followed();
    std::vector<QString> answering;
    std::vector<QString> silent;
    for (const auto& [key, el] : followed) {
        std::vector<QString>& list = el->isOnline ? answering : silent;
        if (!Contains(list, el->master_uid))
            list.push_back(el->master_uid);
    }
    // A master that answers again, or has no followed devices left, loses its entry, so a later
    // silence starts a fresh hold.
    std::erase_if(lostMasters, [&](const LostMaster& m) {
        return Contains(answering, m.serial) || !Contains(silent, m.serial);
    });
    Scheduler& clock = host.Timers();
    for (const QString& serial : silent) {
        // A silent device behind a master that answers is gone, not its master.
        if (serial.isEmpty() || Contains(answering, serial))
            continue;
        auto it = std::find_if(lostMasters.begin(), lostMasters.end(),
                               [&](const LostMaster& m) { return m.serial == serial; });
        std::vector<GadgetElement*> its;
        double runsLeft = 0;
        for (const auto& [key, el] : followed) {
            if (el->isOnline || el->master_uid != serial)
                continue;
            its.push_back(el);
            runsLeft = std::max(runsLeft, RemainingRunSeconds(*el));
        }
        // The deadline is set once, in the first silent round, and later rounds do not push it
        // back. Runs with 600 and 1200 seconds left give 1200 plus lostMasterGraceSeconds.
        if (it == lostMasters.end()) {
            // The statuses kept are the last ones it gave: its runs end at the latest then.
            const double now = clock.Now();
            lostMasters.push_back(
                {serial, clock.UnixNow(), now, now + runsLeft + lostMasterGraceSeconds});
            // Taken again, as push_back may have moved the vector's contents.
            it = std::prev(lostMasters.end());
            qCWarning(lcClusters).noquote()
                << "Master" << serial << "stopped answering; its devices keep their places for"
                << qRound(runsLeft + lostMasterGraceSeconds) << "s";
        }
        // From the deadline on, the elements are left out of kept, so the caller sets them offline
        // and lets them go.
        if (clock.Now() >= it->holdUntil) {
            qCWarning(lcClusters).noquote() << "Master" << serial << "given up";
            for (const GadgetElement* el : its)
                if (RunInProgress(*el))
                    qCWarning(lcClusters).noquote()
                        << "The run of" << el->uid << "is no longer followed";
            lostMasters.erase(it);
            continue;
        }
        kept.insert(kept.end(), its.begin(), its.end());
    }
    return kept;
}

void ClusterDesktop::DataCollectedManagingDevices()
{
    const std::vector<GadgetElement*> kept = KeepLostMasters();
    std::vector<QString> gone;
    bool running = false;
    bool startable = false;
    for (const auto& [key, el] : currentGadgets) {
        if (!el->isOnline) {
            // A silent device leaves the selection even when its place is held.
            std::erase(selectedGadgets, el);
            if (std::find(kept.begin(), kept.end(), el) != kept.end()) {
                el->SetConnectionLost();
                continue;
            }
            gone.push_back(key);
            el->SetOffline();
        } else if (el->CurTest()) {
            if (el->deviceStatus.status == DeviceStatus::InProgress)
                running = true;
            if (IsStartable(*el))
                startable = true;
        }
    }
    // Unbinding waits until the loop is over, because it erases from the list being walked. The
    // off-grid pass below collects its keys for the same reason.
    for (const QString& key : gone)
        Unbind(key);
    std::vector<QString> goneOffGrid;
    for (const auto& [key, el] : offGrid) {
        if (el->isOnline)
            continue;
        if (std::find(kept.begin(), kept.end(), el.get()) != kept.end()) {
            el->SetConnectionLost();
            continue;
        }
        el->SetOffline();
        goneOffGrid.push_back(key);
    }
    for (const QString& key : goneOffGrid)
        RetireOffGrid(key);
    NoteUnplacedMasters();

    // A column is given back for another master once none of its cells is online or held as lost.
    // With manual positions the serial comes from the assignments and stays.
    if (host.Store().basicParamsData.autoPosition) {
        for (auto& col : clusters) {
            bool held = false;
            for (std::size_t r = 0; r < col->Rows(); ++r)
                held = held || col->At(r).isOnline || col->At(r).GetView().connectionLost;
            if (!held)
                col->myParentSerial.clear();
        }
    }
    for (auto& col : clusters) {
        const QString& serial = col->myParentSerial;
        col->SetMasterLost(!serial.isEmpty()
                           && std::any_of(lostMasters.begin(), lostMasters.end(),
                                          [&](const LostMaster& m) { return m.serial == serial; }));
    }

    view.startAllVisible = startable;
    view.stopAllVisible = running;
    Changed();

    // A single selection is refreshed each round, the multi screen and its charts on every sixth
    // round that finds two or more selected.
    if (selectedGadgets.empty()) {
        HideScreen();
    } else if (selectedGadgets.size() == 1) {
        ShowSingle(*selectedGadgets.front());
    } else if (++multiCounter >= 6) {
        multiCounter = 0;
        ShowMulti();
        ShowAllCharts();
    }
}

void ClusterDesktop::SelectElement(GadgetElement& el)
{
    el.Select();
    // Selecting twice must not add a second entry, or the size checks would take one device for
    // several.
    if (std::find(selectedGadgets.begin(), selectedGadgets.end(), &el) == selectedGadgets.end())
        selectedGadgets.push_back(&el);
}

void ClusterDesktop::DeselectElement(GadgetElement& el)
{
    el.Deselect();
    std::erase(selectedGadgets, &el);
}

// The view is complete before the host is told, because DesktopSession reads it when the selection
// changes. ShowMulti and HideScreen keep the same order.
void ClusterDesktop::ShowSingle(GadgetElement& el)
{
    view.screen = Screen::Single;
    view.shownElement = &el;
    Changed();
    host.SelectionChanged();
}

void ClusterDesktop::ShowMulti()
{
    view.screen = Screen::Multi;
    view.shownElement = nullptr;
    Changed();
    host.SelectionChanged();
}

void ClusterDesktop::HideScreen()
{
    view.screen = Screen::Hidden;
    view.shownElement = nullptr;
    Changed();
    host.SelectionChanged();
}

void ClusterDesktop::ClickedGadget(GadgetElement& el)
{
    qCInfo(lcClusters) << ":::CALLED CLICKED GADGET";
    if (host.AnyControlHeld()) {
        if (el.isSelected)
            DeselectElement(el);
        else
            SelectElement(el);
        if (selectedGadgets.size() == 1) {
            ShowSingle(*selectedGadgets.front());
        } else if (selectedGadgets.empty()) {
            HideScreen();
        } else {
            ShowMulti();
            ShowAllCharts();
        }
        return;
    }

    // Read before the list is cleared. A plain click on the sole selected element closes the
    // screen; with two selected, a click on one of them leaves just that one.
    const bool wasOnlySelection = selectedGadgets.size() == 1 && selectedGadgets.front() == &el;
    for (GadgetElement* sel : selectedGadgets)
        sel->Deselect();
    selectedGadgets.clear();
    if (wasOnlySelection) {
        HideScreen();
    } else {
        SelectElement(el);
        ShowSingle(el);
    }
    ++view.screenRelayouts;
    Changed();
}

// Draws in two passes, since the common vertical scale is known just after DrawCurves has returned
// the largest value of each selected device. The outcome is also recorded in charts, even with no
// chart attached; largest then stays 0 and the scale equals the threshold.
void ClusterDesktop::ShowAllCharts()
{
    if (chart) {
        chart->Reset();
        chart->SetSelectedCount(static_cast<int>(selectedGadgets.size()));
    }
    int maxPoints = 0;
    for (const GadgetElement* el : selectedGadgets)
        maxPoints = std::max(maxPoints, int{el->deviceStatus.uCntPoints});

    // The first preset found is the reference, and a different code makes the selection mixed,
    // which leaves the legends without one. Thresholds 400 and 600 give one line at 600.
    const WizardSelectedPreset* reference = nullptr;
    double threshold = 0;
    bool mixed = false;
    for (const GadgetElement* el : selectedGadgets) {
        const TestPtr& test = el->CurTest();
        if (!test || !test->preset)
            continue;
        // The reference's own threshold counts too: with one preset among the selection the
        // line belongs at its threshold, not at 0.
        threshold = std::max(threshold, static_cast<double>(test->preset->threshold));
        if (!reference) {
            reference = &*test->preset;
            continue;
        }
        if (test->preset->code != reference->code)
            mixed = true;
    }

    double largest = 0;
    if (chart) {
        chart->SetTimeAxis(maxPoints);
        for (GadgetElement* el : selectedGadgets)
            largest = std::max(largest, chart->DrawCurves(*el));
    }
    // The larger value keeps the threshold line inside the chart: curves up to 800 and a threshold
    // of 1000 give 1000.
    const double scale = std::max(largest, threshold);
    if (chart) {
        for (GadgetElement* el : selectedGadgets)
            chart->Finalize(*el, scale);
        if (chart->HasThresholdLine())
            chart->DrawThreshold(threshold, scale, !mixed);
        chart->ShowLegends(mixed ? nullptr : reference);
    }

    ++charts.draws;
    charts.maxPoints = maxPoints;
    charts.threshold = threshold;
    charts.verticalScale = scale;
    charts.mixedPresets = mixed;
    charts.reference = reference ? std::optional<WizardSelectedPreset>(*reference) : std::nullopt;
}

void ClusterDesktop::ResetDeselectedEnlight()
{
    for (const auto& [key, el] : currentGadgets)
        if (!el->isSelected)
            host.ElementHost().EnlightDevice(*el, 0);
}

// Needs at least one column with one row. This is also the cell the phone uses for its single
// device.
GadgetElement& ClusterDesktop::GetZeroPlask()
{
    return clusters.front()->At(0);
}

void ClusterDesktop::ClearCurrentGadgets()
{
    selector.DeselectAll();
    Init();
    if (clearSelectedGraphs)
        clearSelectedGraphs();
}

void ClusterDesktop::DeselectAll()
{
    qCCritical(lcClusters) << "ERROR! ClusterDesktop Deselect call! Check code!";
    selector.DeselectAll();
}

void ClusterDesktop::MobileClickedDeselect()
{
    mobile.MobileClickedDeselect();
}

GadgetElement* ClusterDesktop::SingleSelected() const
{
    return selectedGadgets.size() == 1 ? selectedGadgets.front() : nullptr;
}

// Goes column by column: with 16 rows, column 2 row 3 is at index 35. Empty cells are included,
// off-grid elements are not.
std::vector<GadgetElement*> ClusterDesktop::Elements() const
{
    std::vector<GadgetElement*> all;
    for (const auto& col : clusters)
        for (std::size_t r = 0; r < col->Rows(); ++r)
            all.push_back(&col->At(r));
    return all;
}

} // namespace Quenrix
