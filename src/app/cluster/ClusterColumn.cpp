/*
 * Keeps the state of one grid column, with its fixed set of elements, and decides which columns
 * are visible. Setters store into view and fire viewChanged; some drag events are also passed to
 * the distribution panel when distrib is set. ClusterVisibility holds plain pointers to columns
 * owned elsewhere, so those columns must outlive it.
 */
#include "app/cluster/ClusterColumn.h"

#include "records/store/MainDataStorage.h"

#include <QLoggingCategory>

namespace Quenrix {

Q_LOGGING_CATEGORY(lcColumn, "quenrix.cluster.column")

ClusterColumn::ClusterColumn(IGadgetHost& host, int rows, bool isOptionsGadget)
{
    // The row count is fixed from here on. At does not check its index, so callers have to stay
    // below Rows().
    for (int r = 0; r < rows; ++r)
        gadgets.push_back(std::make_unique<GadgetElement>(host, isOptionsGadget));
}

void ClusterColumn::Changed()
{
    if (viewChanged)
        viewChanged();
}

void ClusterColumn::SetHeader(const QString& letter)
{
    view.columnHeader = letter;
    Changed();
}

void ClusterColumn::SetVisible(bool visible)
{
    view.visible = visible;
    Changed();
}

void ClusterColumn::SetMasterLost(bool lost)
{
    // ClusterDesktop calls this for its columns in each collection round, so an unchanged value
    // returns without a redraw.
    if (view.masterLost == lost)
        return;
    view.masterLost = lost;
    Changed();
}

void ClusterColumn::PressedDrag()
{
    qCInfo(lcColumn) << "PressedDrag";
    if (distrib)
        distrib->ShowSensors();
}

void ClusterColumn::ReleasedDrag()
{
    qCInfo(lcColumn) << "ReleasedDrag";
    if (distrib)
        distrib->CompletedDrag(*this);
}

void ClusterColumn::RoveredElement()
{
    if (distrib)
        distrib->RoveredElement(*this);
    isRovered = true;
    view.sensorScaleTarget = 1.1;
    view.sensorAnimating = true;
    Changed();
}

void ClusterColumn::RoutedElement()
{
    isRovered = false;
    view.sensorScaleTarget = 1.0;
    view.sensorAnimating = true;
    Changed();
}

void ClusterColumn::ResetElement()
{
    view.sensorScaleTarget = 1.0;
    view.sensorAnimating = false;
    Changed();
}

void ClusterColumn::ResetSensorButton()
{
    view.sensorButtonAlpha = 0.4;
    Changed();
}

void ClusterColumn::ClickRemoveColumn()
{
    // A column with no master serial has nothing to remove.
    if (distrib && !myParentSerial.isEmpty())
        distrib->RemoveColumn(*this);
}

void ClusterColumn::EnableButton()
{
    view.removeButtonVisible = true;
    Changed();
}

void ClusterColumn::DisableButton()
{
    view.removeButtonVisible = false;
    Changed();
}

void ClusterVisibility::Init(std::vector<ClusterColumn*> clusters_,
                             std::vector<ClusterColumn*> assigned)
{
    clusters = std::move(clusters_);
    // An empty list keeps the assigned side set earlier, for example by SetAssigned.
    if (!assigned.empty())
        clusters_assigned = std::move(assigned);
}

void ClusterVisibility::ManageClustersVisibility()
{
    if (phone)
        return;
    const int shown = store.basicParamsData.numClusters;
    // With numClusters 4, indexes 0 to 3 are shown and the rest hidden, on both sides alike.
    // Hiding does not touch a column's devices.
    for (const auto* side : {&clusters, &clusters_assigned}) {
        int i = 0;
        for (ClusterColumn* col : *side)
            col->SetVisible(i++ < shown);
    }
}

void ClusterVisibility::OnLeavingOptions()
{
    if (enabled)
        ManageClustersVisibility();
}

void ClusterVisibility::OnVisitingManualDistrib()
{
    if (enabled)
        ManageClustersVisibility();
}

} // namespace Quenrix
