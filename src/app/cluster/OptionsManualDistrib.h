#pragma once

#include "app/supervision/UpdaterInterfaces.h"
#include "protocol/Records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The manual-distribution panel: the operator fixes in which column and row of the cluster
// view each device appears. A presenter: the two areas of columns and the state of their
// cells are published here; the widgets render them and forward the operator's actions.
namespace Quenrix {

class GadgetElement;
class IClusterHost;

// What the panel needs besides the core's IClusterHost. Either may be empty.
struct DistributionLinks {
    // The cluster view rebuilds itself from the stored assignments (ClearCurrentGadgets).
    std::function<void()> rebuildClusterView;
    // The core's desktop tick, run at once so that released devices reappear immediately.
    std::function<void()> desktopTick;
};

class OptionsManualDistrib final : public IDistributionPanel {
public:
    struct Layout {
        int assignedColumns = 12; // A to L
        int unassignedColumns = 12;
        int cellsPerColumn = 8;
    };

    // One cell. `draggable` lives here because the element only ever turns it on.
    struct Cell {
        std::unique_ptr<GadgetElement> element;
        bool draggable = false;
    };

    // One column (ClusterColumn on the panel). `cells` are in display order: the index is
    // the row.
    struct Column {
        QString name;
        QString header;         // "A".."L" on the assigned side
        QString myParentSerial; // empty: free
        std::vector<Cell> cells;
        bool visible = true;
        bool dropSensorVisible = false;
        bool dropSensorEnlarged = false;
        bool isRovered = false;
        bool removeButtonVisible = false;
    };

    OptionsManualDistrib(IClusterHost& host, DistributionLinks links);
    OptionsManualDistrib(IClusterHost& host, DistributionLinks links, Layout layout);
    ~OptionsManualDistrib() override;
    OptionsManualDistrib(const OptionsManualDistrib&) = delete;
    OptionsManualDistrib& operator=(const OptionsManualDistrib&) = delete;

    // Set by Init, cleared when destroyed.
    static OptionsManualDistrib* Self() { return self; }

    // The options screen shows (active + Init) and closes the panel.
    void Open();
    void DisableObject();

    // IDistributionPanel (the cluster updater, while the panel is active).
    bool IsActive() const override { return active; }
    void Init() override;
    void FlagAllDisconnected() override;
    void UpdateElement(const QString& uid, const QString& master_serial, std::uint8_t addr,
                       const SDeviceStatus& deviceStatus) override;
    void DataCollectedManagingDevices() override;

    // Operator actions.
    void ClickedGadget(GadgetElement& el);
    void ClickedAuto();
    void ClickClear();
    void RemoveColumn(int assignedColumn);
    // A bottom column's drag starts.
    void ShowSensors();
    // The dragged column enters / leaves the drop sensor of an assigned column.
    void RoveredElement(int assignedColumn);
    void RoutedElement(int assignedColumn);
    // The dragged bottom column is released; the target is the hovered assigned column.
    void CompletedDrag(int unassignedColumn);
    // An assigned, draggable element is dropped at `row` of assigned column `column`. Only
    // moves within the element's own column are taken (false otherwise); the new rows are
    // stored 0.05 s later through the element (SetNewPosition -> PositionChangedInCluster).
    bool DropGadget(GadgetElement& el, int column, int row);
    void PositionChangedInCluster(GadgetElement& el);

    // Published state.
    const std::vector<Column>& AssignedColumns() const { return clusters_assigned; }
    const std::vector<Column>& UnassignedColumns() const { return clusters_unassigned; }
    GadgetElement& AssignedCell(int column, int row) const;
    GadgetElement& UnassignedCell(int column, int row) const;
    bool NoDevicesLabelVisible() const { return noDevicesLabel; }
    GadgetElement* SelectedGadget() const { return selectedGadget; }
    // The element bound to a device key, nullptr when none.
    GadgetElement* Bound(const QString& uid) const;
    std::size_t BoundCount() const { return currentGadgets.size(); }
    // Told after every change of the published state.
    std::function<void()> changed;

private:
    struct Place {
        bool top = false;
        int column = 0;
        int row = 0;
    };

    void ReadAndSaveData();
    void Recount();
    void ManualUpdate();
    void RebuildClusterView();
    void Save();
    void Changed();

    std::optional<Place> Locate(const GadgetElement& el) const;
    Cell* CellOf(const GadgetElement& el);
    void ResetCell(Cell& cell, int row);
    void FreeUnassignedColumn(Column& col);
    void DiscardAssignmentsOf(const QString& masterA, const QString& masterB);
    void PlaceInBottom(const QString& uid, const QString& master_serial, std::uint8_t addr,
                       const SDeviceStatus& status);
    void Bind(Cell& cell, const QString& uid, const QString& master, std::uint8_t addr, int row,
              int column, const SDeviceStatus& status);
    void Unbind(const QString& uid);
    void HideSensors();
    bool AnyUnassignedOnline() const;

    IClusterHost& host;
    DistributionLinks links;
    Layout layout;
    bool active = false;
    bool initialized = false;

    std::vector<Column> clusters_assigned;
    std::vector<Column> clusters_unassigned;
    GadgetElement* selectedGadget = nullptr;
    std::map<QString, GadgetElement*> currentGadgets;
    bool noDevicesLabel = true;
    std::vector<QString> uidsToRemove;
    QString recountGadget;

    static inline OptionsManualDistrib* self = nullptr;
};

} // namespace Quenrix
