// Feeds arbitrary notifications to the phone's console: the first byte picks a command of the
// catalogue (with its defaults), the rest answers every request the command sends, so the
// re-framing of a notification into reports and the decoders behind it see hostile answers.
#include "app/phone/CoreMobile.h"
#include "app/phone/QueueMobileManager.h"
#include "app/screens/console/BleConsoleLink.h"
#include "app/services/Scheduler.h"
#include "support/FakeBleCentral.h"

#include <QLoggingCategory>

using namespace Quenrix;

namespace {

// Stands in for both neighbours of the console's parts: the engine reports to it as IMobileResults
// and the queue manager uses it as its host. Results are dropped here, since the outcome of a
// command reaches the harness through the callback given to link.Send.
struct Core final : IMobileResults, IQueueHost {
    void ResultDeviceInfoBT(Result, const SDeviceInfo&) override {}
    void ResultDeviceStatusBT(Result, const SDeviceStatus&) override {}
    void ResultPointsBT(Result, const RawPoints&, int) override {}
    void ResultDeviceStartOrStopBT(Result, int) override {}
    void ResultEnumerateBT(Result, int, const std::vector<SDevice>&) override {}
    void ResultSetAssayStatusBT(Result) override {}
    void ResultReadFromDeviceBT(Result, const SNvmInfo&) override {}
    void ResultWriteToDevice(Result) override {}
    void ResultConfirmBT(Result, std::int16_t, ConfirmType) override {}
    void ResultResetErrorsBT(Result) override {}
    void CheckQueue() override { manager.CheckQueue(); }
    bool IsQueueConnected() const override { return true; }
    std::vector<SendingQueueData>& QueueList() override { return queue; }
    // Returned by reference, as QueueList is, so the manager works on this object's own state from
    // one call to the next.
    int& IsFreeCounter() override { return busy; }
    void SetCurrentElemToRead(GadgetElement*) override {}

    QueueMobileManager manager;
    std::vector<SendingQueueData> queue;
    int busy = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A static initialiser runs once per process, so the logging filter is set on the first input
    // only.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("quenrix.*=false"));
        return true;
    }();
    (void)quiet;
    if (size < 1)
        return 0;
    // Locals are destroyed in reverse order, so the link and the engine go before the core,
    // central and scheduler they were given.
    ManualScheduler scheduler;
    Testing::FakeBleCentral central;
    Core core;
    CoreMobile engine(scheduler, central);
    engine.SetResults(&core);
    engine.SetLinkSource({[] { return std::optional<QString>(QStringLiteral("00:11")); }, {}});
    engine.SubscribeChar();
    core.manager.Init(core, engine);
    BleConsoleLink link(engine, core, [&core] { core.CheckQueue(); });

    const auto& catalog = Console::Catalog();
    const Console::ConsoleCommand& cmd = catalog[data[0] % catalog.size()];
    std::map<std::string, std::string, std::less<>> texts;
    // Bytes parameters get a fixed two-byte text; the others are left out of the map and fall to
    // their defaults.
    for (const Console::ConsoleParam& p : cmd.params)
        if (p.kind == Console::ParamKind::Bytes)
            texts[p.name] = "0102";
    const auto args = Console::Validate(cmd, texts, nullptr);
    if (!args)
        return 0;
    const std::vector<ConsoleDevice> devices = link.Devices();
    // front() on an empty vector is undefined, so this check must stay ahead of the Send.
    if (devices.empty())
        return 0;
    bool done = false;
    link.Send(devices.front(), cmd, *args, [&done](Console::Outcome) { done = true; });
    const QByteArray notification(reinterpret_cast<const char*>(data + 1),
                                  static_cast<qsizetype>(size - 1));
    // The same notification answers each turn, because one command may send several requests. The
    // loop ends when the outcome arrives, or after 8 turns of 1.05, which is 8.4 on the manual
    // clock.
    for (int turn = 0; turn < 8 && !done; ++turn) {
        scheduler.Advance(0.05);
        central.Notify(notification);
        scheduler.Advance(1.0);
    }
    return 0;
}
