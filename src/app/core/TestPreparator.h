#pragma once

#include "records/store/StoreRecords.h"

#include <QString>

#include <functional>
#include <optional>

// Builds the test record of a run that is about to start (the wizard's final slide) or has
// just started on the device (the core's start handling).
namespace Quenrix {

class GadgetElement;
class MainDataStorage;

class TestPreparator {
public:
    struct Context {
        MainDataStorage& store;
        std::function<double()> unixNow; // wall clock, Unix seconds
        bool isBluetooth = false;        // the phone setting
        QString loggedInUser;            // the desktop operator's login name
    };

    // A new record for the element's device: the sample name (cut to 16 characters, what the
    // device keeps), the preset's or else the settings' threshold, targets and amplification
    // time, the local start date and time, an empty sample. It is also the device's entry in
    // progress.gadgetDict (added or replaced).
    static TestPtr PrepareTest(const GadgetElement& el, const QString& newAssayId,
                               const std::optional<WizardSelectedPreset>& preset,
                               const Context& context);
};

} // namespace Quenrix
