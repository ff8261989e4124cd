#pragma once

#include <QString>

#include <functional>

// Selection by the operator's tools (all, by type, column, row, curve) and the phone's
// scrolling between devices. They act on the cluster view they were initialized with.
namespace Quenrix {

class ClusterColumn;
class ClusterDesktop;
class GadgetElement;

class IClusterSelectorTool {
public:
    virtual ~IClusterSelectorTool() = default;
    virtual void SelectAll() = 0;
    virtual void SelectAllQuenrixes() = 0;
    virtual void SelectAllLodrixs() = 0;
    virtual void SelectColumn(ClusterColumn& col) = 0;
    virtual void SelectRow(int rowNum) = 0;
    virtual void SelectElementByUID(const QString& closestUID) = 0;
    virtual GadgetElement* GetCurrentSingleSelected() const = 0;
    virtual void DeselectAll() = 0;
};

class ClusterSelectorTool final : public IClusterSelectorTool {
public:
    ClusterSelectorTool() = default;
    ~ClusterSelectorTool() override;
    ClusterSelectorTool(const ClusterSelectorTool&) = delete;
    ClusterSelectorTool& operator=(const ClusterSelectorTool&) = delete;

    static ClusterSelectorTool* Self() { return self; }
    // The re-layout after a selection by type waits for the view to settle.
    static constexpr double kGridDelaySeconds = 0.3;
    inline static const QString kGridTask = QStringLiteral("ClusterSelectorTool.GridUpdater");

    void Init(ClusterDesktop& cd);
    void SelectAll() override;
    void SelectAllQuenrixes() override;
    void SelectAllLodrixs() override;
    void SelectDevicesByType(bool showLodrixs);
    void SelectColumn(ClusterColumn& col) override;
    void SelectRow(int rowNum) override;
    void SelectElementByUID(const QString& closestUID) override;
    GadgetElement* GetCurrentSingleSelected() const override;
    void DeselectAll() override;
    void GadgetsSelectedShowOnScreen();
    void GridUpdater();
    // The nearest online device one step from `from` in a grid direction (`dColumn`, `dRow`:
    // -1, 0 or 1, one of them 0) among the shown columns: the nearest column (row) that way
    // holding one, and in it the nearest row (column). Null at the edge.
    GadgetElement* Neighbour(const GadgetElement& from, int dColumn, int dRow) const;
    // The keyboard's step: the neighbour of the current device becomes the single selection as
    // a plain click on it makes it; with nothing selected the first online device does.
    // Returns the element selected, null when nothing changed.
    GadgetElement* SelectNeighbour(int dColumn, int dRow);

private:
    void SelectMatching(const std::function<bool(const GadgetElement&)>& matches);

    static ClusterSelectorTool* self;
    ClusterDesktop* cd = nullptr;
};

class IMobileScrollHelper {
public:
    virtual ~IMobileScrollHelper() = default;
    virtual void MobileClickedDeselect() = 0;
    virtual void MobileClickedScrollLeft() = 0;
    virtual void MobileClickedScrollRight() = 0;
};

class MobileScrollHelper final : public IMobileScrollHelper {
public:
    MobileScrollHelper() = default;
    ~MobileScrollHelper() override;
    MobileScrollHelper(const MobileScrollHelper&) = delete;
    MobileScrollHelper& operator=(const MobileScrollHelper&) = delete;

    static MobileScrollHelper* Self() { return self; }

    void Init(ClusterDesktop& cd);
    void MobileClickedDeselect() override;
    void MobileClickedScrollLeft() override;
    void MobileClickedScrollRight() override;

private:
    void Scroll(int step);

    static MobileScrollHelper* self;
    ClusterDesktop* cd = nullptr;
};

} // namespace Quenrix
