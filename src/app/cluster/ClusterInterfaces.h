#pragma once

#include <QString>

#include <vector>

// The seams between the core (CoreDesktop), the cluster view (ClusterDesktop) and the
// manual-distribution panel (OptionsManualDistrib). UI thread only.
namespace Quenrix {

class GadgetElement;
class IGadgetHost;
class MainDataStorage;
class Scheduler;

// What the cluster view and the distribution panel need from the core.
class IClusterHost {
public:
    virtual ~IClusterHost() = default;
    // The host every element is made with.
    virtual IGadgetHost& ElementHost() = 0;
    virtual MainDataStorage& Store() = 0;
    virtual Scheduler& Timers() = 0;
    virtual bool IsBluetooth() const = 0;
    virtual QString Translate(const QString& key) const = 0;
    // Test control (the core's operations).
    virtual void StartTest(GadgetElement& el, int seconds) = 0;
    virtual void StopTestDirect(GadgetElement& el) = 0;
    // The data store saved with the updater's lock held (see SupervisionState).
    virtual void SaveGameProgress() = 0;
    // The selection changed: the selected-device screen and the charts follow it.
    virtual void SelectionChanged() = 0;

    // Keyboard and fleet facts the cluster view asks for; the defaults keep other hosts
    // building until they answer.
    virtual bool LeftControlHeld() const { return false; }
    virtual bool AnyControlHeld() const { return LeftControlHeld(); } // left or right
    // The device's type (dictOfType: 1 Lodrix); -1 when not known.
    virtual int DeviceType(const QString& /*uid*/) const { return -1; }
    // Phone: the device keys of the first enumeration, in its order.
    virtual std::vector<QString> FirstEnumeration() const { return {}; }
    // Desktop: drops the memory records the NVM collector holds.
    virtual void ReinitNvmCollector() {}
};

// What the core and the screens need from the cluster view.
class IClusterSelection {
public:
    virtual ~IClusterSelection() = default;
    // The one selected element, nullptr when none or several are selected: for what must not
    // act on one of several (a start, a stop, the wizard).
    virtual GadgetElement* SingleSelected() const = 0;
    // The first selected element (the selector's GetCurrentSingleSelected), nullptr when none:
    // the current device where any of several will do.
    GadgetElement* FirstSelected() const
    {
        const std::vector<GadgetElement*> selected = Selected();
        return selected.empty() ? nullptr : selected.front();
    }
    virtual bool AnySelected() const = 0;
    virtual std::vector<GadgetElement*> Selected() const = 0;
    virtual void ClickedGadget(GadgetElement& el) = 0;
    virtual void DeselectAll() = 0;
    // Every element of every column, left to right and top to bottom.
    virtual std::vector<GadgetElement*> Elements() const = 0;
};

} // namespace Quenrix
