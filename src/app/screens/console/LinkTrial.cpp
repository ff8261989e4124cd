/*
 * Tries a Bluetooth LE link in four steps: scan, connect, subscribe, and one device info command
 * whose answer is decoded. A scan ends by itself with a list of devices; trying one of them runs
 * the other three steps, chained through their callbacks and bounded by one shared timer key.
 * Every failure, and the final success, goes through End, which stops scanning and releases the
 * link. A generation number captured by the scan and link callbacks lets those of an ended run be
 * ignored.
 */
#include "app/screens/console/LinkTrial.h"

#include "app/phone/BleCentral.h"
#include "app/services/Scheduler.h"
#include "protocol/Enums.h"
#include "protocol/QuenrixMobile.h"

#include <QByteArray>

#include <array>

namespace Quenrix {

namespace {

const QString kTask = QStringLiteral("LinkTrial.step");
constexpr int kScan = 0, kConnect = 1, kSubscribe = 2, kCommand = 3;
// A notification: the 7-byte report header, then the payload (echoed command first).
constexpr int kPayloadOffset = 7;
constexpr int kInfoFields = 33;

LinkTrial::Step Fresh(const QString& name)
{
    LinkTrial::Step step;
    step.name = name;
    return step;
}

bool PassesFilter(const QString& name)
{
    return name.contains(QStringLiteral("Quenrix")) || name.contains(QStringLiteral("Tavrel"));
}

} // namespace

LinkTrial::LinkTrial(Scheduler& s, IBleCentral& c) : scheduler(s), central(c)
{
    // In the order of kScan to kCommand, which index this list.
    for (const char* key : {"trial scan", "trial connect", "trial subscribe", "trial command"})
        view.steps.push_back(Fresh(QString::fromLatin1(key)));
}

LinkTrial::~LinkTrial()
{
    scheduler.Cancel(kTask);
    // Ending through ClickedStop stops the scan or drops the link, and still calls viewChanged and
    // finished if they are set.
    if (view.running)
        ClickedStop();
}

void LinkTrial::Publish()
{
    if (viewChanged)
        viewChanged();
}

void LinkTrial::Begin(int step)
{
    current = step;
    stepStart = scheduler.Now();
    view.steps[static_cast<std::size_t>(step)].state = StepState::Running;
    view.steps[static_cast<std::size_t>(step)].detail.clear();
    Publish();
}

void LinkTrial::Pass(int step, const QString& detail)
{
    Step& s = view.steps[static_cast<std::size_t>(step)];
    s.state = StepState::Passed;
    s.detail = detail;
    s.seconds = scheduler.Now() - stepStart;
    // All steps share one timer key, so the old deadline is cancelled here, before the caller
    // starts the next step's.
    scheduler.Cancel(kTask);
    Publish();
}

void LinkTrial::Fail(int step, const QString& detail)
{
    Step& s = view.steps[static_cast<std::size_t>(step)];
    s.state = StepState::Failed;
    s.detail = detail;
    s.seconds = scheduler.Now() - stepStart;
    End();
}

void LinkTrial::End()
{
    scheduler.Cancel(kTask);
    central.StopScan();
    // Raised before disconnecting, so a link-dropped callback this provokes, or a late answer, no
    // longer matches and is ignored.
    ++generation;
    if (connected)
        central.DisconnectPeripheral(address, [](const QString&) {});
    connected = false;
    current = -1;
    view.running = false;
    Publish();
    if (finished)
        finished();
}

void LinkTrial::ClickedScan()
{
    if (view.running)
        return;
    for (Step& s : view.steps)
        s = Fresh(s.name);
    view.devices.clear();
    view.chosen = -1;
    view.info.reset();
    view.running = true;
    const std::uint64_t g = ++generation;
    Begin(kScan);
    central.ScanForPeripherals(
        {BleUuids::Service()}, [this, g](const QString& a, const QString& name) {
            if (g != generation)
                return;
            // The same address may be reported again; this updates its signal strength instead of
            // listing it twice.
            for (Advertised& d : view.devices)
                if (d.address == a) {
                    d.rssi = central.SignalStrength(a);
                    Publish();
                    return;
                }
            view.devices.push_back({a, name, central.SignalStrength(a), PassesFilter(name)});
            Publish();
        });
    scheduler.RunOnce(kTask, kScanSeconds, [this] {
        central.StopScan();
        int listed = 0;
        // Devices with other names stay in the list but do not count: three found with one match
        // passes with "1", none matching fails.
        for (const Advertised& d : view.devices)
            listed += d.passesFilter ? 1 : 0;
        if (listed == 0) {
            Fail(kScan, QStringLiteral("0"));
            return;
        }
        Pass(kScan, QString::number(listed));
        // A passed scan does not go through End, so finished is not called here; clearing running
        // lets ClickedTry start.
        view.running = false;
        current = -1;
        Publish();
    });
}

void LinkTrial::ClickedTry(int index)
{
    if (view.running || index < 0 || index >= static_cast<int>(view.devices.size()))
        return;
    view.chosen = index;
    view.info.reset();
    // Starts at kConnect, so the earlier scan result stays shown when a device is tried.
    for (int i = kConnect; i <= kCommand; ++i)
        view.steps[static_cast<std::size_t>(i)] =
            Fresh(view.steps[static_cast<std::size_t>(i)].name);
    address = view.devices[static_cast<std::size_t>(index)].address;
    view.running = true;
    const std::uint64_t g = ++generation;
    Begin(kConnect);
    // Copied into the mutable lambda, whose own copy remembers that the first characteristic was
    // handled; further calls must not subscribe again.
    bool reported = false;
    central.ConnectToPeripheral(
        address,
        [this, g, reported](const QString&, const QString&, const QString& characteristic) mutable {
            if (g != generation || reported || current != kConnect)
                return;
            (void)characteristic;
            reported = true;
            connected = true;
            Pass(kConnect, address);
            Subscribe();
        },
        [this, g](const QString&) {
            if (g != generation)
                return;
            // The link is already gone, so End must not disconnect it again.
            connected = false;
            if (current >= 0)
                Fail(current, QStringLiteral("trial link dropped"));
        });
    scheduler.RunOnce(kTask, kConnectTimeout,
                      [this] { Fail(kConnect, QStringLiteral("trial timed out")); });
}

void LinkTrial::Subscribe()
{
    const std::uint64_t g = generation;
    Begin(kSubscribe);
    central.SubscribeCharacteristic(
        address, BleUuids::Service(), BleUuids::NotifyCharacteristic(),
        [this, g](const QString&) {
            if (g != generation || current != kSubscribe)
                return;
            Pass(kSubscribe, {});
            SendCommand();
        },
        [this, g](const QString&, const QByteArray& bytes) {
            if (g == generation && current == kCommand)
                Answered(bytes);
        });
    scheduler.RunOnce(kTask, kSubscribeTimeout,
                      [this] { Fail(kSubscribe, QStringLiteral("trial timed out")); });
}

void LinkTrial::SendCommand()
{
    // Makes kCommand current before writing, since the subscription callback drops notifications
    // that arrive in any other step.
    Begin(kCommand);
    // One report as the engine frames it: offset 0, total 1, chunk 1, flag 1, address 0.
    QByteArray report(65, '\0');
    report[2] = 1;
    report[4] = 1;
    report[5] = 1;
    report[kPayloadOffset] = static_cast<char>(COMMAND::GET_DEVICE_INFO);
    central.WriteCharacteristic(address, BleUuids::Service(), BleUuids::WriteCharacteristic(),
                                report, 20, true, [](const QString&) {});
    scheduler.RunOnce(kTask, kAnswerTimeout,
                      [this] { Fail(kCommand, QStringLiteral("trial timed out")); });
}

void LinkTrial::Answered(const QByteArray& bytes)
{
    // Reads past the end give 0, so the header checks work on short notifications before the
    // length has been checked.
    const auto at = [&](int i) -> std::uint8_t {
        return i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0;
    };
    // Needs at least 41 bytes: 7 of header, 1 echoed command and 33 fields; a notification of 40
    // is a wrong answer.
    if ((at(5) & 0x80) != 0
        || at(kPayloadOffset) != static_cast<std::uint8_t>(COMMAND::GET_DEVICE_INFO)
        || bytes.size() < kPayloadOffset + 1 + kInfoFields) {
        Fail(kCommand, QStringLiteral("trial wrong answer"));
        return;
    }
    std::array<std::uint8_t, kInfoFields> fields{};
    for (int i = 0; i < kInfoFields; ++i)
        fields[static_cast<std::size_t>(i)] = at(kPayloadOffset + 1 + i);
    view.info = QuenrixMobile::DecodeDeviceInfo(fields);
    Pass(kCommand, QStringLiteral("GET_DEVICE_INFO"));
    // The trial is over once the answer is decoded, so the link is released here just as after a
    // failure.
    End();
}

void LinkTrial::ClickedStop()
{
    if (!view.running)
        return;
    if (current >= 0)
        Fail(current, QStringLiteral("trial stopped"));
    else
        End();
}

} // namespace Quenrix
