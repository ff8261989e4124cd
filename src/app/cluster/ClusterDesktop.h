#pragma once

#include "app/cluster/ClusterColumn.h"
#include "app/cluster/ClusterInterfaces.h"
#include "app/cluster/ClusterSelectorTool.h"
#include "app/cluster/ClusterStartStop.h"
#include "app/cluster/GadgetElement.h"
#include "app/supervision/UpdaterInterfaces.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The grid of device elements on the main working screen: places every reporting device in
// a cell, closes the poll cycles and owns the selection. A presenter: what the view, the
// start/stop buttons and the selected-device screen show is published in View. UI thread.
namespace Quenrix {

// The multi-device chart view, as the cluster view drives it when several are selected.
class IMultiChartView {
public:
    virtual ~IMultiChartView() = default;
    virtual void Reset() = 0;
    // The number of selected devices, drawn or not (an idle device has no curves).
    virtual void SetSelectedCount(int count) = 0;
    virtual void SetTimeAxis(int maxPoints) = 0;
    // Draws the element's curves; returns the largest value drawn.
    virtual double DrawCurves(GadgetElement& el) = 0;
    virtual void Finalize(GadgetElement& el, double verticalScale) = 0;
    virtual bool HasThresholdLine() const = 0;
    virtual void DrawThreshold(double value, double verticalScale, bool visible) = 0;
    // nullptr: legends without a preset (the selected runs use different ones).
    virtual void ShowLegends(const WizardSelectedPreset* preset) = 0;
};

class ClusterDesktop final : public IClusterSelection, public IClusterStatusSink {
public:
    static constexpr int kMaxColumns = 12;
    static constexpr int kButtonWidth = 274;
    // How long a master that stopped answering keeps its column after it went away, or, when
    // runs of its devices were in progress, after the latest of their expected ends. Long
    // enough for a cable moved to another port, a hub or a master restarted, so that its
    // devices come back to their places and their runs are followed to the end; short enough
    // that a master taken away for good does not hold a column from a waiting one for the
    // rest of the day.
    static constexpr double kLostMasterGraceSeconds = 10 * 60;
    // A run whose length is not known is taken to last as long as a device runs at most.
    static constexpr double kLongestRunSeconds = 4 * 3600;

    // A master whose devices are kept in the grid while it does not answer.
    struct LostMaster {
        QString serial;
        double sinceUnix = 0; // wall clock, for the operator
        double since = 0;     // the scheduler's monotonic clock, for the grace time
        // Monotonic: when the column is given up unless the master answers again.
        double holdUntil = 0;
    };

    // A master that found no free column (the grid is full, or its column is): its devices
    // are followed off the grid for their runs' results and take a column once one is free.
    struct UnplacedMaster {
        QString serial;
        double sinceUnix = 0; // wall clock, for the operator
        int devices = 0;      // followed off the grid now
    };

    // What the selected-device screen shows.
    enum class Screen { Hidden, Single, Multi };

    struct View {
        bool startAllVisible = false;
        bool stopAllVisible = false;
        bool confirmStopVisible = false;
        int stopAllWidth = kButtonWidth;
        int confirmStopWidth = kButtonWidth;
        // Each play of a button's widening animation from the start adds one.
        int stopAllWidenPlays = 0;
        int confirmStopWidenPlays = 0;
        bool unassignedSignVisible = false;
        Screen screen = Screen::Hidden;
        GadgetElement* shownElement = nullptr; // Single: the element on the screen
        int screenRelayouts = 0;               // the screen's top-level and mini grids
        int gridUpdates = 0;                   // gridToUpdate, after a selection by type
    };

    // The last multi-chart drawing.
    struct Charts {
        int draws = 0;
        int maxPoints = 0;
        double threshold = 0;
        double verticalScale = 0;
        bool mixedPresets = false;
        std::optional<WizardSelectedPreset> reference;
    };

    // `columns` (at most twelve get letters) of `rows` elements each.
    explicit ClusterDesktop(IClusterHost& host, int columns = kMaxColumns, int rows = 8);
    ~ClusterDesktop() override;
    ClusterDesktop(const ClusterDesktop&) = delete;
    ClusterDesktop& operator=(const ClusterDesktop&) = delete;

    // Set by Init, cleared when destroyed.
    static ClusterDesktop* Self() { return self; }

    void Init();
    // IClusterStatusSink
    void FlagAllDisconnected() override;
    void UpdateElement(const QString& uid, const QString& master_serial, std::uint8_t addr,
                       const SDeviceStatus& deviceStatus, bool isLodrix) override;
    void DataCollectedManagingDevices() override;
    void ResetDeselectedEnlight() override;
    // IClusterSelection
    GadgetElement* SingleSelected() const override;
    bool AnySelected() const override { return !selectedGadgets.empty(); }
    std::vector<GadgetElement*> Selected() const override { return selectedGadgets; }
    void ClickedGadget(GadgetElement& el) override;
    void DeselectAll() override;
    std::vector<GadgetElement*> Elements() const override;

    void ShowAllCharts();
    GadgetElement& GetZeroPlask();
    void ClearCurrentGadgets();
    void MobileClickedDeselect();
    int MaxPoints() const { return charts.maxPoints; }

    // Bound elements by device key, in binding order; nullptr when `uid` is not bound.
    GadgetElement* Bound(const QString& uid) const;
    const std::vector<std::pair<QString, GadgetElement*>>& CurrentGadgets() const
    {
        return currentGadgets;
    }
    std::size_t ColumnCount() const { return clusters.size(); }
    ClusterColumn& Column(std::size_t i) { return *clusters[i]; }
    const ClusterColumn& Column(std::size_t i) const { return *clusters[i]; }
    const View& GetView() const { return view; }
    const Charts& GetCharts() const { return charts; }
    const std::vector<QString>& UidsToRemove() const { return uidsToRemove; }
    // The masters missing now, in the order they went missing.
    const std::vector<LostMaster>& LostMasters() const { return lostMasters; }
    // The masters without a column at the end of the last cycle, in the order they came.
    const std::vector<UnplacedMaster>& UnplacedMasters() const { return unplacedMasters; }
    // The devices followed off the grid, by device key in the order they came; nullptr when
    // `uid` is not.
    GadgetElement* OffGrid(const QString& uid) const;
    std::vector<std::pair<QString, GadgetElement*>> OffGridGadgets() const;

    // How long a lost master keeps its place after it went away or its runs' expected end
    // (kLostMasterGraceSeconds unless a headless run asks otherwise).
    void SetLostMasterGrace(double seconds) { lostMasterGraceSeconds = seconds; }
    double LostMasterGrace() const { return lostMasterGraceSeconds; }

    ClusterSelectorTool& SelectorTool() { return selector; }
    ClusterStartStop& StartStop() { return startStop; }
    ClusterVisibility& Visibility() { return cvis; }
    MobileScrollHelper& ScrollHelper() { return mobile; }

    // Optional collaborators of the view layer.
    void SetChartView(IMultiChartView* chartView) { chart = chartView; }
    std::function<void()> viewChanged;
    std::function<void()> clearSelectedGraphs; // the selected-device screen's graphs
    std::function<void()> hideDebugGraphs;     // phone: the selected-device debug graphs

private:
    friend class ClusterSelectorTool;
    friend class ClusterStartStop;
    friend class MobileScrollHelper;

    void Changed();
    void Bind(GadgetElement& el, int row, int column, const QString& uid,
              const QString& master_serial, std::uint8_t addr, const SDeviceStatus& status);
    void RemoveAssignmentsOf(const std::vector<QString>& masters);
    void Unbind(const QString& uid);
    void SelectElement(GadgetElement& el);
    void DeselectElement(GadgetElement& el);
    bool IsStartable(const GadgetElement& el) const;
    // Desktop: the silent elements whose master is missing and still keeps its place; notes
    // when each master went missing and forgets those that answer again or were given up.
    std::vector<GadgetElement*> KeepLostMasters();
    // Every device followed, in the grid and off it.
    std::vector<std::pair<QString, GadgetElement*>> Followed() const;
    // Desktop, automatic placement: the cell a device of `master_serial` would take now
    // (column, row), or none; `quiet` keeps the reasons out of the log.
    std::optional<std::pair<int, int>> PlaceFor(const QString& master_serial, bool isLodrix,
                                                bool quiet) const;
    // Follows a device that has no cell (no room, or under manual distribution no assigned
    // cell); the first of its master is reported.
    void FollowOffGrid(const QString& uid, const QString& master_serial, std::uint8_t addr,
                       const SDeviceStatus& status, bool unassigned = false);
    // Off-grid elements are destroyed only at the next cycle's start: the sender may still hold
    // one of this cycle's commands for them.
    void RetireOffGrid(const QString& uid);
    void NoteUnplacedMasters();
    // The selected-device screen.
    void ShowSingle(GadgetElement& el);
    void ShowMulti();
    void HideScreen();

    static ClusterDesktop* self;

    IClusterHost& host;
    std::vector<std::unique_ptr<ClusterColumn>> clusters;
    std::vector<std::pair<QString, GadgetElement*>> currentGadgets;
    std::vector<GadgetElement*> selectedGadgets; // in selection order
    std::vector<QString> uidsToRemove;
    std::vector<LostMaster> lostMasters;
    double lostMasterGraceSeconds = kLostMasterGraceSeconds;
    std::vector<std::pair<QString, std::unique_ptr<GadgetElement>>> offGrid;
    std::vector<std::unique_ptr<GadgetElement>> retired;
    std::vector<UnplacedMaster> unplacedMasters;
    int multiCounter = 0;
    View view;
    Charts charts;
    IMultiChartView* chart = nullptr;
    ClusterSelectorTool selector;
    ClusterStartStop startStop;
    MobileScrollHelper mobile;
    ClusterVisibility cvis;
};

} // namespace Quenrix
