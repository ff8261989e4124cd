#include "app/cluster/OptionsManualDistrib.h"

#include "app/cluster/ClusterInterfaces.h"
#include "app/cluster/GadgetElement.h"
#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDistrib, "quenrix.cluster.distribution")

namespace Quenrix {

namespace {

QString Letter(int i)
{
    return QString(QChar(static_cast<char16_t>(u'A' + i)));
}

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

} // namespace

OptionsManualDistrib::OptionsManualDistrib(IClusterHost& host_, DistributionLinks links_)
    : OptionsManualDistrib(host_, std::move(links_), Layout{})
{
}

OptionsManualDistrib::OptionsManualDistrib(IClusterHost& host_, DistributionLinks links_,
                                           Layout layout_)
    : host(host_), links(std::move(links_)), layout(layout_)
{
    const auto make = [this](std::vector<Column>& area, int count, const QString& prefix) {
        area.resize(Index(count));
        for (int c = 0; c < count; ++c) {
            Column& col = area[Index(c)];
            col.name = prefix + QString::number(c);
            col.cells.resize(Index(layout.cellsPerColumn));
            for (Cell& cell : col.cells)
                cell.element = std::make_unique<GadgetElement>(host.ElementHost(), true);
        }
    };
    make(clusters_assigned, std::min(layout.assignedColumns, 12), QStringLiteral("cluster_"));
    make(clusters_unassigned, layout.unassignedColumns, QStringLiteral("unassigned_"));
}

OptionsManualDistrib::~OptionsManualDistrib()
{
    if (self == this)
        self = nullptr;
}

void OptionsManualDistrib::Changed()
{
    if (changed)
        changed();
}

void OptionsManualDistrib::Save()
{
    host.SaveGameProgress();
}

void OptionsManualDistrib::RebuildClusterView()
{
    if (links.rebuildClusterView)
        links.rebuildClusterView();
}

void OptionsManualDistrib::ManualUpdate()
{
    if (links.desktopTick)
        links.desktopTick();
}

GadgetElement& OptionsManualDistrib::AssignedCell(int column, int row) const
{
    return *clusters_assigned.at(Index(column)).cells.at(Index(row)).element;
}

GadgetElement& OptionsManualDistrib::UnassignedCell(int column, int row) const
{
    return *clusters_unassigned.at(Index(column)).cells.at(Index(row)).element;
}

GadgetElement* OptionsManualDistrib::Bound(const QString& uid) const
{
    const auto it = currentGadgets.find(uid);
    return it == currentGadgets.end() ? nullptr : it->second;
}

std::optional<OptionsManualDistrib::Place>
OptionsManualDistrib::Locate(const GadgetElement& el) const
{
    for (bool top : {true, false}) {
        const auto& area = top ? clusters_assigned : clusters_unassigned;
        for (std::size_t c = 0; c < area.size(); ++c)
            for (std::size_t r = 0; r < area[c].cells.size(); ++r)
                if (area[c].cells[r].element.get() == &el)
                    return Place{top, static_cast<int>(c), static_cast<int>(r)};
    }
    return std::nullopt;
}

OptionsManualDistrib::Cell* OptionsManualDistrib::CellOf(const GadgetElement& el)
{
    const auto place = Locate(el);
    if (!place)
        return nullptr;
    auto& area = place->top ? clusters_assigned : clusters_unassigned;
    return &area[Index(place->column)].cells[Index(place->row)];
}

// Offline, unassigned, not draggable, no identity.
void OptionsManualDistrib::ResetCell(Cell& cell, int row)
{
    GadgetElement& el = *cell.element;
    if (selectedGadget == &el)
        selectedGadget = nullptr;
    el.SetOffline();
    el.SetUnassigned();
    cell.draggable = false;
    el.nAddress = 0;
    el.uid.clear();
    el.master_uid.clear();
    el.positionInCluster = row;
}

void OptionsManualDistrib::HideSensors()
{
    for (Column& col : clusters_assigned) {
        col.dropSensorVisible = false;
        col.dropSensorEnlarged = false;
        col.isRovered = false;
    }
}

// ---- Lifecycle ----

void OptionsManualDistrib::Open()
{
    active = true;
    Init();
}

void OptionsManualDistrib::DisableObject()
{
    qCInfo(lcDistrib).noquote() << "Clicked close. selectedGadget ="
                                << (selectedGadget ? selectedGadget->uid : QStringLiteral("null"));
    if (selectedGadget)
        selectedGadget->Deselect();
    selectedGadget = nullptr;
    active = false;
    Changed();
}

void OptionsManualDistrib::Init()
{
    self = this;
    initialized = true;
    currentGadgets.clear();
    if (selectedGadget)
        selectedGadget->Deselect();
    selectedGadget = nullptr;

    for (Column& col : clusters_unassigned) {
        col.visible = false;
        col.myParentSerial.clear();
        col.removeButtonVisible = false;
        for (std::size_t r = 0; r < col.cells.size(); ++r)
            ResetCell(col.cells[r], static_cast<int>(r));
    }
    noDevicesLabel = true;

    const int shown = host.Store().basicParamsData.numClusters;
    for (std::size_t c = 0; c < clusters_assigned.size(); ++c) {
        Column& col = clusters_assigned[c];
        col.header = Letter(static_cast<int>(c));
        col.name = QStringLiteral("cluster_") + col.header;
        col.visible = static_cast<int>(c) < shown;
        col.myParentSerial.clear();
        col.removeButtonVisible = false;
        for (std::size_t r = 0; r < col.cells.size(); ++r) {
            ResetCell(col.cells[r], static_cast<int>(r));
            col.cells[r].element->clusterPosition = static_cast<int>(c);
        }
    }
    HideSensors();

    for (const GadgetData& a : host.Store().progress.assignedGadgets) {
        if (a.clusterPosition < 0 || Index(a.clusterPosition) >= clusters_assigned.size()
            || a.positionInCluster < 0 || a.positionInCluster >= layout.cellsPerColumn) {
            qCWarning(lcDistrib).noquote() << "Assignment out of the panel:" << a.uid
                                           << a.clusterPosition << a.positionInCluster;
            continue;
        }
        Column& col = clusters_assigned[Index(a.clusterPosition)];
        col.myParentSerial = a.master_uid;
        col.removeButtonVisible = true;
        GadgetElement& el = *col.cells[Index(a.positionInCluster)].element;
        el.SetAssigned();
        el.isAssigned = true;
        el.uid = a.uid;
        el.master_uid = a.master_uid;
        el.positionInCluster = a.positionInCluster;
        el.clusterPosition = a.clusterPosition;
    }
    Changed();
}

// ---- Statuses ----

void OptionsManualDistrib::FlagAllDisconnected()
{
    for (auto& [key, el] : currentGadgets)
        el->isOnline = false;
}

void OptionsManualDistrib::Bind(Cell& cell, const QString& uid, const QString& master,
                                std::uint8_t addr, int row, int column, const SDeviceStatus& status)
{
    GadgetElement& el = *cell.element;
    el.SetElement(uid, master, addr, row, column);
    cell.draggable = true;
    currentGadgets[uid] = &el;
    el.UpdateElement(status);
}

void OptionsManualDistrib::Unbind(const QString& uid)
{
    currentGadgets.erase(uid);
}

void OptionsManualDistrib::UpdateElement(const QString& uid, const QString& master_serial,
                                         std::uint8_t addr, const SDeviceStatus& deviceStatus)
{
    if (!initialized)
        return;

    if (GadgetElement* el = Bound(uid)) {
        el->UpdateElement(deviceStatus);
        if (Cell* cell = CellOf(*el))
            cell->draggable = true;
        Changed();
        return;
    }

    const auto& stored = host.Store().progress.assignedGadgets;
    const auto assignment = std::find_if(stored.begin(), stored.end(),
                                         [&](const GadgetData& a) { return a.uid == uid; });
    if (assignment != stored.end()) {
        const GadgetData a = *assignment;
        const bool inPanel =
            a.clusterPosition >= 0 && Index(a.clusterPosition) < clusters_assigned.size()
            && a.positionInCluster >= 0 && a.positionInCluster < layout.cellsPerColumn;
        Column* column = inPanel ? &clusters_assigned[Index(a.clusterPosition)] : nullptr;
        Cell* cell = column ? &column->cells[Index(a.positionInCluster)] : nullptr;
        // A cell already bound to another device is as inconsistent as a wrong master.
        const bool cellTaken =
            cell && cell->element->uid != uid && Bound(cell->element->uid) == cell->element.get();
        if (column && column->myParentSerial == master_serial && !cellTaken) {
            Bind(*cell, uid, master_serial, addr, a.positionInCluster, a.clusterPosition,
                 deviceStatus);
            Changed();
            return;
        }
        // The device is now behind another master: both masters start over unassigned.
        const QString other = column ? column->myParentSerial : a.master_uid;
        qCWarning(lcDistrib).noquote() << "Inconsistent assignment of" << uid << "master"
                                       << master_serial << "column master" << other;
        DiscardAssignmentsOf(master_serial, other);
        Save();
        Init();
        return;
    }

    for (std::size_t c = 0; c < clusters_assigned.size(); ++c) {
        if (!master_serial.isEmpty() && clusters_assigned[c].myParentSerial == master_serial) {
            // A new device behind an assigned master: the whole column goes back down.
            RemoveColumn(static_cast<int>(c));
            return;
        }
    }

    PlaceInBottom(uid, master_serial, addr, deviceStatus);
    Changed();
}

void OptionsManualDistrib::PlaceInBottom(const QString& uid, const QString& master_serial,
                                         std::uint8_t addr, const SDeviceStatus& status)
{
    for (std::size_t c = 0; c < clusters_unassigned.size(); ++c) {
        Column& col = clusters_unassigned[c];
        if (col.myParentSerial.isEmpty() || col.myParentSerial != master_serial)
            continue;
        for (std::size_t r = 0; r < col.cells.size(); ++r) {
            GadgetElement& el = *col.cells[r].element;
            if (!el.isOnline && el.uid.isEmpty()) {
                Bind(col.cells[r], uid, master_serial, addr, static_cast<int>(r),
                     static_cast<int>(c), status);
                noDevicesLabel = false;
                return;
            }
        }
        qCCritical(lcDistrib).noquote() << ":::ERROR!::: CANT FIND ELEMENT insine a parent cluster";
        return;
    }
    for (std::size_t c = 0; c < clusters_unassigned.size(); ++c) {
        Column& col = clusters_unassigned[c];
        if (!col.myParentSerial.isEmpty())
            continue;
        col.myParentSerial = master_serial;
        col.removeButtonVisible = true;
        Bind(col.cells[0], uid, master_serial, addr, 0, static_cast<int>(c), status);
        col.visible = true;
        noDevicesLabel = false;
        return;
    }
    qCWarning(lcDistrib).noquote() << "No free column for" << uid << "behind" << master_serial;
}

bool OptionsManualDistrib::AnyUnassignedOnline() const
{
    for (const Column& col : clusters_unassigned)
        for (const Cell& cell : col.cells)
            if (cell.element->isOnline)
                return true;
    return false;
}

void OptionsManualDistrib::FreeUnassignedColumn(Column& col)
{
    col.myParentSerial.clear();
    col.removeButtonVisible = false;
    for (std::size_t r = 0; r < col.cells.size(); ++r)
        ResetCell(col.cells[r], static_cast<int>(r));
    col.visible = false;
}

void OptionsManualDistrib::DataCollectedManagingDevices()
{
    std::vector<QString> gone;
    for (auto& [key, el] : currentGadgets) {
        if (el->isOnline)
            continue;
        el->SetOffline();
        if (Cell* cell = CellOf(*el)) {
            cell->draggable = false;
            // An unassigned cell keeps no device once it is gone, so the cell is free again.
            if (!el->isAssigned) {
                el->uid.clear();
                el->master_uid.clear();
                el->nAddress = 0;
            }
        }
        if (selectedGadget == el)
            selectedGadget = nullptr;
        gone.push_back(key);
    }
    for (const QString& key : gone)
        Unbind(key);

    for (Column& col : clusters_unassigned) {
        const bool online = std::any_of(col.cells.begin(), col.cells.end(),
                                        [](const Cell& c) { return c.element->isOnline; });
        if (!online && (col.visible || !col.myParentSerial.isEmpty()))
            FreeUnassignedColumn(col);
    }
    if (!AnyUnassignedOnline())
        noDevicesLabel = true;
    Changed();
}

// ---- Operator actions ----

void OptionsManualDistrib::ClickedGadget(GadgetElement& el)
{
    qCInfo(lcDistrib).noquote() << "ClickedGadget isAssigned =" << el.isAssigned
                                << "uid =" << el.uid << "row =" << el.positionInCluster;
    if (selectedGadget == &el) {
        el.Deselect();
        selectedGadget = nullptr;
    } else {
        if (selectedGadget)
            selectedGadget->Deselect();
        selectedGadget = &el;
        el.Select();
    }
    Changed();
}

void OptionsManualDistrib::ShowSensors()
{
    for (Column& col : clusters_assigned) {
        col.dropSensorVisible = true;
        col.dropSensorEnlarged = false;
    }
    Changed();
}

void OptionsManualDistrib::RoveredElement(int assignedColumn)
{
    if (assignedColumn < 0 || Index(assignedColumn) >= clusters_assigned.size())
        return;
    for (Column& col : clusters_assigned)
        col.dropSensorEnlarged = false;
    Column& col = clusters_assigned[Index(assignedColumn)];
    col.dropSensorEnlarged = true;
    col.isRovered = true;
    Changed();
}

void OptionsManualDistrib::RoutedElement(int assignedColumn)
{
    if (assignedColumn < 0 || Index(assignedColumn) >= clusters_assigned.size())
        return;
    Column& col = clusters_assigned[Index(assignedColumn)];
    col.isRovered = false;
    col.dropSensorEnlarged = false;
    Changed();
}

void OptionsManualDistrib::CompletedDrag(int unassignedColumn)
{
    int target = -1;
    for (std::size_t c = 0; c < clusters_assigned.size(); ++c)
        if (clusters_assigned[c].isRovered)
            target = static_cast<int>(c);
    const bool validSource =
        unassignedColumn >= 0 && Index(unassignedColumn) < clusters_unassigned.size()
        && !clusters_unassigned[Index(unassignedColumn)].myParentSerial.isEmpty();
    if (target < 0 || !validSource) {
        HideSensors();
        Changed();
        return;
    }

    Column& source = clusters_unassigned[Index(unassignedColumn)];
    const Column& dest = clusters_assigned[Index(target)];
    // The target's previous master and any older placement of the dragged one give way.
    DiscardAssignmentsOf(dest.myParentSerial, source.myParentSerial);
    auto& stored = host.Store().progress.assignedGadgets;
    for (std::size_t r = 0; r < source.cells.size(); ++r) {
        const GadgetElement& el = *source.cells[r].element;
        if (el.uid.isEmpty())
            continue;
        GadgetData a;
        a.uid = el.uid;
        a.master_uid = el.master_uid;
        a.positionInCluster = static_cast<int>(r);
        a.clusterPosition = target;
        stored.push_back(a);
    }
    source.visible = false;
    Save();
    RebuildClusterView();
    Init();
}

void OptionsManualDistrib::DiscardAssignmentsOf(const QString& masterA, const QString& masterB)
{
    uidsToRemove.clear();
    for (const QString& m : {masterA, masterB})
        if (!m.isEmpty()
            && std::find(uidsToRemove.begin(), uidsToRemove.end(), m) == uidsToRemove.end())
            uidsToRemove.push_back(m);
    auto& stored = host.Store().progress.assignedGadgets;
    std::erase_if(stored, [this](const GadgetData& a) {
        return std::find(uidsToRemove.begin(), uidsToRemove.end(), a.master_uid)
               != uidsToRemove.end();
    });
}

void OptionsManualDistrib::ClickedAuto()
{
    qCInfo(lcDistrib).noquote() << "Clicked autodistrib";
    HideSensors();
    for (Column& source : clusters_unassigned) {
        if (!source.visible || source.myParentSerial.isEmpty())
            continue;
        qCInfo(lcDistrib).noquote() << "found unassigned cluster " << source.myParentSerial;
        // Only the columns shown take a master, so the cluster view shows every placed device.
        const auto free =
            std::find_if(clusters_assigned.begin(), clusters_assigned.end(),
                         [](const Column& c) { return c.visible && c.myParentSerial.isEmpty(); });
        if (free == clusters_assigned.end()) {
            qCWarning(lcDistrib).noquote() << "No free column for" << source.myParentSerial;
            break;
        }
        Column& dest = *free;
        const int column = static_cast<int>(free - clusters_assigned.begin());
        dest.myParentSerial = source.myParentSerial;
        dest.removeButtonVisible = true;
        GadgetElement* newSelection = nullptr;
        const std::size_t rows = std::min(source.cells.size(), dest.cells.size());
        for (std::size_t r = 0; r < rows; ++r) {
            Cell& from = source.cells[r];
            Cell& to = dest.cells[r];
            const GadgetElement& src = *from.element;
            GadgetElement& el = *to.element;
            const int row = static_cast<int>(r);
            if (src.uid.isEmpty()) {
                ResetCell(to, row);
                el.clusterPosition = column;
                continue;
            }
            if (src.isOnline) {
                Bind(to, src.uid, src.master_uid, src.nAddress, row, column, src.deviceStatus);
            } else {
                ResetCell(to, row);
                el.uid = src.uid;
                el.master_uid = src.master_uid;
                el.nAddress = src.nAddress;
                el.clusterPosition = column;
                el.SetAssigned();
            }
            el.isAssigned = true;
            if (selectedGadget == &src)
                newSelection = &el;
        }
        for (std::size_t r = 0; r < source.cells.size(); ++r)
            ResetCell(source.cells[r], static_cast<int>(r));
        source.visible = false;
        source.myParentSerial.clear();
        source.removeButtonVisible = false;
        if (newSelection) {
            qCInfo(lcDistrib).noquote() << "Found selected element";
            selectedGadget = newSelection;
            newSelection->Select();
        }
    }
    if (!AnyUnassignedOnline())
        noDevicesLabel = true;
    ReadAndSaveData();
    Changed();
}

bool OptionsManualDistrib::DropGadget(GadgetElement& el, int column, int row)
{
    const auto place = Locate(el);
    if (!place || !place->top || place->column != column || !el.isAssigned)
        return false;
    Column& col = clusters_assigned[Index(column)];
    if (!col.cells[Index(place->row)].draggable)
        return false;
    const int last = static_cast<int>(col.cells.size()) - 1;
    const int to = std::clamp(row, 0, last);
    Cell moved = std::move(col.cells[Index(place->row)]);
    col.cells.erase(col.cells.begin() + place->row);
    col.cells.insert(col.cells.begin() + to, std::move(moved));
    Changed();
    el.EndDragging();
    return true;
}

void OptionsManualDistrib::PositionChangedInCluster(GadgetElement& el)
{
    recountGadget = el.master_uid;
    Recount();
}

void OptionsManualDistrib::Recount()
{
    if (recountGadget.isEmpty())
        return;
    for (std::size_t c = 0; c < clusters_assigned.size(); ++c) {
        Column& col = clusters_assigned[c];
        if (col.myParentSerial != recountGadget)
            continue;
        for (std::size_t r = 0; r < col.cells.size(); ++r) {
            col.cells[r].element->positionInCluster = static_cast<int>(r);
            col.cells[r].element->clusterPosition = static_cast<int>(c);
        }
    }
    ReadAndSaveData();
    Changed();
}

void OptionsManualDistrib::ReadAndSaveData()
{
    std::vector<GadgetData> assignments;
    for (std::size_t c = 0; c < clusters_assigned.size(); ++c) {
        const Column& col = clusters_assigned[c];
        for (std::size_t r = 0; r < col.cells.size(); ++r) {
            const GadgetElement& el = *col.cells[r].element;
            if (!el.isAssigned || el.uid.isEmpty())
                continue;
            GadgetData a;
            a.uid = el.uid;
            a.master_uid = el.master_uid;
            a.positionInCluster = static_cast<int>(r);
            a.clusterPosition = static_cast<int>(c);
            qCInfo(lcDistrib).noquote() << "***Saving... " << a.uid << a.master_uid
                                        << a.positionInCluster << a.clusterPosition;
            assignments.push_back(a);
        }
    }
    host.Store().progress.assignedGadgets = std::move(assignments);
    Save();
    RebuildClusterView();
}

void OptionsManualDistrib::RemoveColumn(int assignedColumn)
{
    if (assignedColumn < 0 || Index(assignedColumn) >= clusters_assigned.size())
        return;
    Column& col = clusters_assigned[Index(assignedColumn)];
    if (col.myParentSerial.isEmpty())
        return;
    const QString master = col.myParentSerial;
    std::vector<QString> keysToRemove;
    for (auto& [key, el] : currentGadgets)
        if (el->master_uid == master)
            keysToRemove.push_back(key);
    qCInfo(lcDistrib).noquote() << "keysToRemove = " << keysToRemove.size();
    for (const QString& key : keysToRemove) {
        GadgetElement* el = currentGadgets[key];
        if (Cell* cell = CellOf(*el)) {
            const auto place = Locate(*el);
            ResetCell(*cell, place ? place->row : 0);
        }
        Unbind(key);
    }
    for (std::size_t r = 0; r < col.cells.size(); ++r) {
        ResetCell(col.cells[r], static_cast<int>(r));
        col.cells[r].element->clusterPosition = assignedColumn;
    }
    col.myParentSerial.clear();
    col.removeButtonVisible = false;
    ReadAndSaveData();
    Changed();
    ManualUpdate();
}

void OptionsManualDistrib::ClickClear()
{
    qCInfo(lcDistrib).noquote() << "ClickedClear";
    host.Store().progress.assignedGadgets.clear();
    Save();
    RebuildClusterView();
    currentGadgets.clear();
    Init();
    ManualUpdate();
}

} // namespace Quenrix
