/*
 * Counts how the online devices' runs stand, either from a given list or from the cluster view,
 * whose overload gathers the bound elements and the distinct master serials and hands them to the
 * first. Null and offline elements are skipped.
 */
#include "app/cluster/ClusterSummary.h"

#include "app/cluster/ClusterDesktop.h"
#include "app/cluster/GadgetElement.h"
#include "records/RunOutcome.h"

#include <QStringList>

namespace Quenrix {

ClusterSummary ClusterSummary::Of(const std::vector<const GadgetElement*>& elements, int masters)
{
    ClusterSummary s;
    s.masters = masters;
    for (const GadgetElement* el : elements) {
        if (!el || !el->isOnline)
            continue;
        ++s.online;
        switch (el->deviceStatus.status) {
        case DeviceStatus::InProgress:
            ++s.inProgress;
            break;
        case DeviceStatus::Finished:
        case DeviceStatus::Error: {
            // Counted as the cell reads it.
            const RunEnd end = EndedRunOf(el->deviceStatus, el->CurTest().get());
            if (end == RunEnd::Aborted)
                ++s.stopped;
            else if (end == RunEnd::Error)
                ++s.error;
            else
                ++s.completed;
            break;
        }
        case DeviceStatus::Warning:
            ++s.warning;
            break;
        case DeviceStatus::Available:
        case DeviceStatus::Ready:
            ++s.available;
            break;
        // States without a counter of their own, such as Initialization, add to online alone, so
        // the other device counts can sum to less than it.
        default:
            break;
        }
    }
    return s;
}

ClusterSummary ClusterSummary::Of(const ClusterDesktop& cd)
{
    QStringList masterSerials;
    for (std::size_t c = 0; c < cd.ColumnCount(); ++c) {
        const QString& serial = cd.Column(c).myParentSerial;
        // Columns with serials A, A, B and an empty one give 2 masters: repeats and blanks are
        // passed over.
        if (!serial.isEmpty() && !masterSerials.contains(serial))
            masterSerials << serial;
    }
    std::vector<const GadgetElement*> elements;
    for (const auto& [key, el] : cd.CurrentGadgets())
        elements.push_back(el);
    return Of(elements, static_cast<int>(masterSerials.size()));
}

} // namespace Quenrix
