#pragma once

#include <vector>

// The counts of the window's summary line: masters and devices online, and how the online
// devices' runs stand. A device reports Finished also after the operator stopped its run (or
// an error once its stop took effect): how the run ended is told by its current test, so a
// stopped run counts as stopped, never as completed.
namespace Quenrix {

class ClusterDesktop;
class GadgetElement;

struct ClusterSummary {
    int masters = 0;
    int online = 0;
    int available = 0; // Available or Ready
    int inProgress = 0;
    int completed = 0;
    int stopped = 0;
    int warning = 0;
    int error = 0;

    // The online elements among `elements`; `masters` as given.
    static ClusterSummary Of(const std::vector<const GadgetElement*>& elements, int masters);
    // The cluster view's bound elements; a master's heated devices take columns of their own,
    // so masters are counted by serial, not by column.
    static ClusterSummary Of(const ClusterDesktop& cd);

    bool operator==(const ClusterSummary&) const = default;
};

} // namespace Quenrix
