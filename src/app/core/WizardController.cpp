/*
 * Gates and carries out the start of a run through IWizardHost, which supplies the selection, the
 * record, saving and the screens. CheckPermissions only answers and reports; StartTest does not
 * call it, so the caller has to ask first.
 */
#include "app/core/WizardController.h"

#include "app/cluster/GadgetElement.h"
#include "records/audit/AuditTrail.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWizard, "quenrix.core.wizard")

namespace Quenrix {

bool WizardController::CheckPermissions(GadgetElement* el)
{
    // A null element means the single selected one; if that is missing too, the wizard is closed
    // instead of showing a message.
    if (!el)
        el = host.SingleSelectedElement();
    if (!el) {
        qCInfo(lcWizard) << "selectedElement==null if new test!";
        host.HideAllButMenuAndWorkingScreens();
        return false;
    }
    const SDeviceStatus& status = el->deviceStatus;
    const bool cartridgeReady =
        status.assayStatus == AssayStatus::Injected || status.assayStatus == AssayStatus::Ready;
    // The limit is exclusive: 20 percent is refused, 21 passes.
    if (cartridgeReady && status.uPercentBatteryCharge > 20)
        return true;
    // When both conditions fail, only the cartridge message is shown.
    if (onDebug)
        onDebug(host.Translate(cartridgeReady ? QStringLiteral("ERROR: Battery power too low")
                                              : QStringLiteral("ERROR: Cartridge is not ready!")));
    return false;
}

void WizardController::StartTest(GadgetElement* el, const QString& newAssayId,
                                 const std::optional<WizardSelectedPreset>& preset)
{
    if (!el)
        return;
    qCInfo(lcWizard) << "Creating new test!";
    TestPtr test = host.PrepareTest(*el, newAssayId, preset);
    // Without a preset the audit entry carries an empty code, while ampTime comes from the
    // prepared record in both cases.
    AuditTrail::Record(AuditAction::kTestPrepared, AuditTrail::TestObject(*test), {},
                       {{QStringLiteral("code"), preset ? preset->code : QString()},
                        {QStringLiteral("ampTime"), test->ampTime}});
    test->status = TestStatus::ready;
    el->SetCurTest(test);
    host.SetCurrentTest(test);
    test->knownTest = true;
    // Saving follows the status, the current test and knownTest, so the saved progress can include
    // them.
    host.SaveGameProgress();
    host.HideAllButMenuAndWorkingScreens();
    if (host.IsBluetooth()) {
        host.ShowSelectedDevice();
        // ampTime is in minutes and the host takes seconds: 40 becomes 2400.
        host.StartTest(*el, test->ampTime * 60);
    } else {
        // The flag is set before the host is told, so SetReady already sees the element as ready.
        el->isReadyToStart = true;
        host.SetReady(el);
    }
}

} // namespace Quenrix
