/*
 * Applies the operator's group picks, arrow steps and phone scrolling to the selection, then
 * brings the selected-device screen in line with it. The selection itself stays in ClusterDesktop:
 * the code here reads its vectors as a friend and alters them through SelectElement,
 * DeselectElement or a simulated click. Group operations finish in GadgetsSelectedShowOnScreen,
 * which chooses the hidden, single or multi screen by the number selected. Init must run first,
 * since it supplies the ClusterDesktop pointer that both classes work through.
 */
#include "app/cluster/ClusterSelectorTool.h"

#include "app/cluster/ClusterDesktop.h"
#include "app/services/Scheduler.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Quenrix {

Q_LOGGING_CATEGORY(lcSelector, "quenrix.cluster.selection")

ClusterSelectorTool* ClusterSelectorTool::self = nullptr;
MobileScrollHelper* MobileScrollHelper::self = nullptr;

ClusterSelectorTool::~ClusterSelectorTool()
{
    // A later instance may have registered itself since, and its pointer must survive this
    // destructor.
    if (self == this)
        self = nullptr;
}

void ClusterSelectorTool::Init(ClusterDesktop& cd_)
{
    cd = &cd_;
    self = this;
}

// With nothing selected this still hides the screen, which GadgetsSelectedShowOnScreen relies on
// for an empty selection.
void ClusterSelectorTool::DeselectAll()
{
    if (!cd)
        return;
    for (GadgetElement* el : cd->selectedGadgets)
        el->Deselect();
    cd->selectedGadgets.clear();
    cd->HideScreen();
}

void ClusterSelectorTool::SelectAll()
{
    if (!cd || cd->currentGadgets.empty())
        return;
    // With Control held the selection is rebuilt from nothing, so devices without enough points
    // drop out of it.
    if (cd->host.LeftControlHeld()) {
        DeselectAll();
        qCInfo(lcSelector) << "Control clicked. Selecting elements with points";
        for (const auto& [key, el] : cd->currentGadgets) {
            if (!el->isOnline) // a master's device kept while its master is missing
                continue;
            // A finished run is taken whatever its point count; one in progress or in error needs
            // three, so 2 points are passed over and 3 are taken.
            const DeviceStatus s = el->deviceStatus.status;
            const bool withPoints = (s == DeviceStatus::InProgress || s == DeviceStatus::Error)
                                    && el->deviceStatus.uCntPoints >= 3;
            if (s == DeviceStatus::Finished || withPoints)
                cd->SelectElement(*el);
        }
    } else {
        const auto online = std::count_if(cd->currentGadgets.begin(), cd->currentGadgets.end(),
                                          [](const auto& pair) { return pair.second->isOnline; });
        // Works as a toggle by count: with 5 bound and 4 online, 4 selected clears the selection,
        // while 3 selected adds the online ones still missing.
        if (cd->selectedGadgets.size() == static_cast<std::size_t>(online)) {
            DeselectAll();
        } else {
            for (const auto& [key, el] : cd->currentGadgets)
                if (el->isOnline && !el->isSelected)
                    cd->SelectElement(*el);
        }
    }
    GadgetsSelectedShowOnScreen();
}

void ClusterSelectorTool::GadgetsSelectedShowOnScreen()
{
    if (!cd)
        return;
    if (cd->selectedGadgets.size() == 1) {
        cd->ShowSingle(*cd->selectedGadgets.front());
    } else if (cd->selectedGadgets.empty()) {
        DeselectAll();
    } else {
        cd->ShowMulti();
        cd->ShowAllCharts();
    }
}

// Narrows the present selection and never adds to it. With types 1, 2 and -1 selected, false
// leaves 2 and -1, true leaves only 1.
void ClusterSelectorTool::SelectDevicesByType(bool showLodrixs)
{
    if (!cd)
        return;
    // A copy, because DeselectElement may change selectedGadgets during the loop.
    const std::vector<GadgetElement*> selected = cd->selectedGadgets;
    for (GadgetElement* el : selected) {
        const bool lodrix = cd->host.DeviceType(el->uid) == 1;
        // An element of unknown type counts as not a Lodrix.
        if (lodrix != showLodrixs)
            cd->DeselectElement(*el);
    }
    GadgetsSelectedShowOnScreen();
}

void ClusterSelectorTool::SelectAllQuenrixes()
{
    SelectDevicesByType(false);
    // The task calls back through this, so the tool has to outlive the delay.
    if (cd)
        cd->host.Timers().RunOnce(kGridTask, kGridDelaySeconds, [this] { GridUpdater(); });
}

void ClusterSelectorTool::SelectAllLodrixs()
{
    SelectDevicesByType(true);
    if (cd)
        cd->host.Timers().RunOnce(kGridTask, kGridDelaySeconds, [this] { GridUpdater(); });
}

void ClusterSelectorTool::GridUpdater()
{
    if (!cd)
        return;
    ++cd->view.gridUpdates;
    cd->Changed();
}

// Without Control the matches replace the selection; with it they are added. When no element was
// newly selected the call undoes instead: if A and B match and A, B and C are selected, Control
// leaves C and a plain call leaves nothing. A group with no online device therefore also clears
// the selection without Control. Callers check cd beforehand.
void ClusterSelectorTool::SelectMatching(const std::function<bool(const GadgetElement&)>& matches)
{
    const bool control = cd->host.LeftControlHeld();
    bool newlySelected = false;
    for (const auto& [key, el] : cd->currentGadgets) {
        if (!el->isOnline)
            continue;
        if (matches(*el)) {
            if (!el->isSelected) {
                cd->SelectElement(*el);
                newlySelected = true;
            }
        } else if (el->isSelected && !control) {
            cd->DeselectElement(*el);
        }
    }
    if (!newlySelected) {
        if (control) {
            // Walks the selection rather than the online devices, so a matching element that has
            // gone silent is released too.
            const std::vector<GadgetElement*> selected = cd->selectedGadgets;
            for (GadgetElement* el : selected)
                if (matches(*el))
                    cd->DeselectElement(*el);
        } else {
            DeselectAll();
        }
    }
    GadgetsSelectedShowOnScreen();
}

void ClusterSelectorTool::SelectColumn(ClusterColumn& col)
{
    if (!cd)
        return;
    const QString master = col.myParentSerial;
    SelectMatching([&](const GadgetElement& el) { return el.master_uid == master; });
}

void ClusterSelectorTool::SelectRow(int rowNum)
{
    if (!cd)
        return;
    SelectMatching([&](const GadgetElement& el) { return el.positionInCluster == rowNum; });
}

void ClusterSelectorTool::SelectElementByUID(const QString& closestUID)
{
    if (!cd)
        return;
    // Only selected elements are searched, so a bound but unselected device ends in the warning.
    // The return follows the click at once because ClickedGadget may change the vector being
    // walked.
    for (GadgetElement* el : cd->selectedGadgets) {
        if (el->uid == closestUID) {
            cd->ClickedGadget(*el);
            return;
        }
    }
    qCWarning(lcSelector) << ":: ERR cant find gadget by name";
}

GadgetElement* ClusterSelectorTool::GetCurrentSingleSelected() const
{
    if (!cd || cd->selectedGadgets.empty())
        return nullptr;
    return cd->selectedGadgets.front();
}

// The step must lie on exactly one axis; a zero or diagonal step gives nullptr.
GadgetElement* ClusterSelectorTool::Neighbour(const GadgetElement& from, int dColumn,
                                              int dRow) const
{
    if (!cd || (dColumn == 0) == (dRow == 0))
        return nullptr;
    const auto shown = [this](std::size_t c) { return cd->Column(c).GetView().visible; };
    int fromColumn = -1;
    int fromRow = -1;
    // The start is found by address, so an element outside the grid has no neighbour. Its own
    // column may be hidden; only targets need a visible one.
    for (std::size_t c = 0; c < cd->ColumnCount() && fromColumn < 0; ++c)
        for (std::size_t r = 0; r < cd->Column(c).Rows(); ++r)
            if (&cd->Column(c).At(r) == &from) {
                fromColumn = static_cast<int>(c);
                fromRow = static_cast<int>(r);
                break;
            }
    if (fromColumn < 0)
        return nullptr;
    GadgetElement* best = nullptr;
    std::pair<int, int> bestCost;
    for (std::size_t c = 0; c < cd->ColumnCount(); ++c) {
        if (!shown(c))
            continue;
        ClusterColumn& column = cd->Column(c);
        for (std::size_t r = 0; r < column.Rows(); ++r) {
            GadgetElement& el = column.At(r);
            // Empty and silent cells are passed over, so a step can jump a gap.
            if (el.uid.isEmpty() || !el.isOnline)
                continue;
            const int across = static_cast<int>(c) - fromColumn;
            const int down = static_cast<int>(r) - fromRow;
            // Along the step, then beside it.
            const int along = dColumn != 0 ? across * dColumn : down * dRow;
            const int beside = std::abs(dColumn != 0 ? down : across);
            if (along <= 0)
                continue;
            // Pairs compare by distance along the step first: moving right, a cell one column over
            // and two rows off, {1, 2}, beats one two columns over in the same row, {2, 0}. On a
            // tie the first found stays, so the upper row or left column wins.
            const std::pair<int, int> cost{along, beside};
            if (!best || cost < bestCost) {
                best = &el;
                bestCost = cost;
            }
        }
    }
    return best;
}

GadgetElement* ClusterSelectorTool::SelectNeighbour(int dColumn, int dRow)
{
    if (!cd)
        return nullptr;
    GadgetElement* target = nullptr;
    if (const GadgetElement* current = GetCurrentSingleSelected()) {
        target = Neighbour(*current, dColumn, dRow);
    } else {
        // With nothing selected the direction is ignored and the first online device in the
        // leftmost visible column that has one is taken.
        for (std::size_t c = 0; c < cd->ColumnCount() && !target; ++c) {
            ClusterColumn& column = cd->Column(c);
            if (!column.GetView().visible)
                continue;
            for (std::size_t r = 0; r < column.Rows() && !target; ++r)
                if (!column.At(r).uid.isEmpty() && column.At(r).isOnline)
                    target = &column.At(r);
        }
    }
    // At the edge of the grid the selection stays as it is; unlike Scroll, there is no wrapping
    // round.
    if (!target)
        return nullptr;
    cd->ClickedGadget(*target);
    return target;
}

MobileScrollHelper::~MobileScrollHelper()
{
    if (self == this)
        self = nullptr;
}

void MobileScrollHelper::Init(ClusterDesktop& cd_)
{
    cd = &cd_;
    self = this;
}

void MobileScrollHelper::MobileClickedDeselect()
{
    if (!cd)
        return;
    // The callback is optional, and calling an empty std::function throws.
    if (cd->hideDebugGraphs)
        cd->hideDebugGraphs();
    cd->selector.DeselectAll();
}

void MobileScrollHelper::MobileClickedScrollLeft()
{
    Scroll(-1);
}

void MobileScrollHelper::MobileClickedScrollRight()
{
    Scroll(+1);
}

void MobileScrollHelper::Scroll(int step)
{
    if (!cd)
        return;
    if (cd->hideDebugGraphs)
        cd->hideDebugGraphs();
    const std::vector<QString> keys = cd->host.FirstEnumeration();
    if (keys.empty())
        return;
    const int n = static_cast<int>(keys.size());
    // Stays -1 both when nothing is selected and when the current device is not in the
    // enumeration.
    int i = -1;
    if (const GadgetElement* current = cd->selector.GetCurrentSingleSelected()) {
        const auto it = std::find(keys.begin(), keys.end(), current->uid);
        if (it != keys.end())
            i = static_cast<int>(it - keys.begin());
    }
    // Without a current device, right starts at the first and left at the last.
    const int next = i < 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
    // The index wraps at both ends: with n = 5, going left from 0 gives -1 % 5 = -1, and adding 5
    // makes it 4.
    const QString& key = keys[static_cast<std::size_t>(next)];

    // Only the first column is searched, and at least one must exist. A key not found there leaves
    // the selection unchanged.
    ClusterColumn& first = *cd->clusters.front();
    for (std::size_t r = 0; r < first.Rows(); ++r) {
        GadgetElement& el = first.At(r);
        if (el.uid != key || !cd->Bound(key))
            continue;
        // Scrolling onto the one selected device must not deselect it.
        if (cd->SingleSelected() != &el)
            cd->ClickedGadget(el);
        // Called even when the click was skipped, so scrolling onto the device already selected
        // still shows its screen.
        cd->ShowSingle(el);
        return;
    }
}

} // namespace Quenrix
