#pragma once

#include "app/cluster/GadgetElement.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One column of the cluster view (one master and the devices behind it) and the rule that
// hides the columns beyond the configured number. Presenters: the widgets render the state.
namespace Quenrix {

class ClusterColumn;
class MainDataStorage;

// What a column's drag feedback tells the manual-distribution panel. UI thread.
class IManualDistribTarget {
public:
    virtual ~IManualDistribTarget() = default;
    virtual void RoveredElement(ClusterColumn& col) = 0;
    virtual void ShowSensors() = 0;
    virtual void CompletedDrag(ClusterColumn& col) = 0;
    virtual void RemoveColumn(ClusterColumn& col) = 0;
};

class ClusterColumn {
public:
    // What the column shows besides its elements.
    struct View {
        QString columnHeader; // "A" to "L"
        bool visible = true;
        double sensorScaleTarget = 1.0; // vertical scale the drop sensor moves to
        bool sensorAnimating = false;
        double sensorButtonAlpha = 0.4;
        bool removeButtonVisible = false;
        bool masterLost = false; // the column's master stopped answering; its devices wait
    };

    // `rows` elements made with `host`; `isOptionsGadget` for the distribution panel's side.
    ClusterColumn(IGadgetHost& host, int rows, bool isOptionsGadget = false);
    ClusterColumn(const ClusterColumn&) = delete;
    ClusterColumn& operator=(const ClusterColumn&) = delete;

    // Drag feedback on the manual-distribution panel.
    void PressedDrag();
    void ReleasedDrag();
    void RoveredElement();
    void RoutedElement();
    void ResetElement();
    void ResetSensorButton();
    void ClickRemoveColumn();
    void EnableButton();
    void DisableButton();

    void SetHeader(const QString& letter);
    void SetVisible(bool visible);
    void SetMasterLost(bool lost);
    const View& GetView() const { return view; }
    std::function<void()> viewChanged;

    std::size_t Rows() const { return gadgets.size(); }
    GadgetElement& At(std::size_t row) { return *gadgets[row]; }
    const GadgetElement& At(std::size_t row) const { return *gadgets[row]; }

    QString myParentSerial;
    bool isRovered = false;
    // May be null: the main view's columns have no panel to tell.
    IManualDistribTarget* distrib = nullptr;

private:
    void Changed();

    std::vector<std::unique_ptr<GadgetElement>> gadgets; // index = positionInCluster
    View view;
};

// Hides the columns beyond `numClusters` on the main view and the panel's assigned side.
class ClusterVisibility {
public:
    ClusterVisibility(MainDataStorage& settings, bool isBluetooth)
        : store(settings), phone(isBluetooth)
    {
    }

    void Init(std::vector<ClusterColumn*> clusters_, std::vector<ClusterColumn*> assigned = {});
    void SetAssigned(std::vector<ClusterColumn*> assigned)
    {
        clusters_assigned = std::move(assigned);
    }
    void ManageClustersVisibility();

    // The application's leaving-options and visiting-manual-distribution events; they apply
    // the visibility only while enabled.
    void OnLeavingOptions();
    void OnVisitingManualDistrib();
    bool enabled = true;

private:
    MainDataStorage& store;
    const bool phone;
    std::vector<ClusterColumn*> clusters;
    std::vector<ClusterColumn*> clusters_assigned;
};

} // namespace Quenrix
