#pragma once

#include "records/store/StoreRecords.h"

#include <QString>

#include <functional>
#include <optional>

// The wizard's last step: may the device start, and then the test record and the start.
namespace Quenrix {

class GadgetElement;

// What the wizard's start needs from the core and the screens.
class IWizardHost {
public:
    virtual ~IWizardHost() = default;
    virtual bool IsBluetooth() const = 0;
    virtual GadgetElement* SingleSelectedElement() = 0;
    virtual void HideAllButMenuAndWorkingScreens() = 0;
    virtual QString Translate(const QString& key) const = 0;
    // The new record for the element (TestPreparator.PrepareTest with the host's context).
    virtual TestPtr PrepareTest(GadgetElement& el, const QString& newAssayId,
                                const std::optional<WizardSelectedPreset>& preset) = 0;
    virtual void SaveGameProgress() = 0;
    virtual void SetCurrentTest(const TestPtr& test) = 0; // progress.currentTest
    // Phone: start now. Desktop: make the device ready; the run starts from the clusters.
    virtual void StartTest(GadgetElement& el, int seconds) = 0;
    virtual void SetReady(GadgetElement* el) = 0;
    // Phone: the screen state becomes the selected device and that screen refreshes.
    virtual void ShowSelectedDevice() = 0;
};

class IWizardController {
public:
    virtual ~IWizardController() = default;
    virtual bool CheckPermissions(GadgetElement* el) = 0;
    virtual void StartTest(GadgetElement* el, const QString& newAssayId,
                           const std::optional<WizardSelectedPreset>& preset) = 0;
};

class WizardController final : public IWizardController {
public:
    explicit WizardController(IWizardHost& wizardHost) : host(wizardHost) {}

    // The wizard's message line while it is shown (subscribed by the wizard screen).
    static inline std::function<void(const QString&)> onDebug;

    // The cartridge must be inserted or ready and the battery above 20 percent.
    bool CheckPermissions(GadgetElement* el) override;
    void StartTest(GadgetElement* el, const QString& newAssayId,
                   const std::optional<WizardSelectedPreset>& preset) override;

private:
    IWizardHost& host;
};

} // namespace Quenrix
