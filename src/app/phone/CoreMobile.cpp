/*
 * Turns device commands into framed BLE reports and the notifications that answer them into
 * decoded records for the core's handlers. A builder clears and fills _abWrite, then Transact,
 * WriteChunk, Check and Parse run in turn, linked by one scheduler task, until CompletedTransact
 * hands over the result and has the queue checked. These steps share the request buffer, the read
 * buffer and current, so one transaction runs at a time and starting another drops the pending
 * one. SubscribeChar must have been called for the device first, since its callback is what ends
 * the wait.
 */
#include "app/phone/CoreMobile.h"

#include "app/phone/BleCentral.h"
#include "app/phone/TransacterBluetooth.h"
#include "app/services/Scheduler.h"
#include "base/ByteOrder.h"
#include "protocol/QuenrixMobile.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMobile, "quenrix.phone.engine")

namespace Quenrix {

namespace {

// Check and Parse are both scheduled under this name, so one Cancel stops the routine at whichever
// step it waits in.
const QString kTask = QStringLiteral("CoreMobile.transact");
const QString kAsterisks = QStringLiteral("****************************************");

// Tested in byte 5 of an answer. When it is set, byte 7 holds an error code instead of the echoed
// command.
constexpr std::uint8_t kErrorBit = 0x80;
// A request goes out as one 64-byte report: the header and at most this much payload.
constexpr int kReportPayload = 57;
// One byte more than a 64-byte report; WriteChunk leaves the last byte of its buffer zero.
// _abWrite has the same size, which bounds what may be copied from it.
constexpr int kWriteBufferSize = 65;
// The length argument the BLE layer's write is given; the layer sends what the device needs.
constexpr int kWriteLengthArgument = 20;

// Keeps the low 16 bits, so a value outside 0 to 65535 wraps instead of being refused: 70000
// becomes 4464 and -1 becomes 65535.
constexpr std::uint16_t Low16(int value)
{
    return static_cast<std::uint16_t>(value);
}

} // namespace

CoreMobile::CoreMobile(Scheduler& timers, IBleCentral& ble) : scheduler(timers), central(ble)
{
    transactBuffer = QByteArray(1, '\0');
    _abRead.assign(QuenrixMobile::kReadBufferSize, 0);
}

CoreMobile::~CoreMobile()
{
    // The scheduled step captures this and must not run once the engine is gone. Notification
    // callbacks are stopped separately, by the alive token expiring.
    scheduler.Cancel(kTask);
}

std::optional<QString> CoreMobile::SelectedAddress() const
{
    // An installed hook decides alone: when it returns nullopt, the link manager is not asked.
    if (link.selectedAddress)
        return link.selectedAddress();
    if (_transacter)
        if (const auto* device = _transacter->Selected())
            return device->address;
    return std::nullopt;
}

int CoreMobile::GetClusters(std::vector<QString>& serials)
{
    if (link.list)
        return link.list(serials);
    if (_transacter)
        return _transacter->List(vid, pid, serials);
    // With neither source the caller's old entries go too, so the list agrees with the returned
    // count.
    serials.clear();
    return 0;
}

// The subscription is made for the address selected at this moment, so selecting another device
// calls for another subscription. Without a selected device nothing is subscribed and the caller
// is not told.
void CoreMobile::SubscribeChar()
{
    const auto device = SelectedAddress();
    if (!device) {
        qCWarning(lcMobile) << "::: ERROR! CANT SUB! THE DEVICE IS NULL";
        return;
    }
    std::weak_ptr<int> token = alive;
    central.SubscribeCharacteristic(
        *device, BleUuids::Service(), BleUuids::NotifyCharacteristic(), [](const QString&) {},
        [this, token](const QString&, const QByteArray& bytes) {
            // The token is tested first because isTransacting is a member and must not be read
            // after the engine is destroyed.
            if (token.expired() || !isTransacting)
                return; // not awaited: a late or unsolicited notification
            // Clearing the flag is the signal that Check polls for. Nothing is parsed inside the
            // BLE callback; the bytes wait in transactBuffer.
            isTransacting = false;
            if (ReportTrace::Active())
                TraceReport(false, bytes);
            transactBuffer = bytes;
        });
}

// --- Builders ----------------------------------------------------------------------------

void CoreMobile::BeginRequest(COMMAND command, int length)
{
    // Builders set only the bytes they need and rely on the rest being zero. StopBT, for example,
    // sends four bytes but writes just the first two.
    _abWrite.fill(0);
    _abWrite[0] = static_cast<std::uint8_t>(command);
    _cntWrite = length;
}

void CoreMobile::GetDeviceInfoBT(const SAddress& adr)
{
    // Has to be read before BeginRequest overwrites byte 0. It serves only the log line for a
    // mismatched answer.
    _oldCommand = _abWrite[0];
    // Emptied up front, so a failed request hands the handler a blank record rather than the
    // previous device's data.
    _di = {};
    BeginRequest(COMMAND::GET_DEVICE_INFO, 1);
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::GetDeviceStatusBT(const SAddress& adr)
{
    _oldCommand = _abWrite[0];
    _deviceStatus = {};
    BeginRequest(COMMAND::GET_DEVICE_STATUS, 1);
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::GetEnumerateBT(const SAddress& adr)
{
    BeginRequest(COMMAND::ENUMERATE, 1);
    Transact(kTypeOther, adr.nAddress);
}

// Payload: command, sub-command 1, row, then from and cnt as little-endian 16-bit values at bytes
// 3 and 5. With from = 300 (0x012C), byte 3 is 0x2C and byte 4 is 0x01.
void CoreMobile::GetPointsBT(const SAddress& adr, int from, int row, int cnt)
{
    BeginRequest(COMMAND::GET_PD_DATA, 7);
    _abWrite[1] = 1;
    _abWrite[2] = static_cast<std::uint8_t>(row);
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(from));
    WriteLE<std::uint16_t>(_abWrite, 5, Low16(cnt));
    Transact(kTypeStopOrPoints, adr.nAddress);
}

// Same command and length as GetPointsBT, but with sub-command 2 and cnt at byte 3; bytes 5 and 6
// stay zero. The answer is decoded as points in the same way.
void CoreMobile::GetPointsRemainsBT(const SAddress& adr, int row, int cnt)
{
    BeginRequest(COMMAND::GET_PD_DATA, 7);
    _abWrite[1] = 2;
    _abWrite[2] = static_cast<std::uint8_t>(row);
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(cnt));
    Transact(kTypeStopOrPoints, adr.nAddress);
}

void CoreMobile::SetPointCounterBG(const SAddress& adr, int row, int counter)
{
    BeginRequest(COMMAND::GET_PD_DATA, 7);
    _abWrite[1] = 3;
    _abWrite[2] = static_cast<std::uint8_t>(row);
    WriteLE<std::uint16_t>(_abWrite, 3, Low16(counter));
    // This type keeps the completion from decoding the answer as points, although the command is
    // the same as for reading them.
    Transact(kTypePointCounter, adr.nAddress);
}

void CoreMobile::InitTestBT(const SAddress& adr, int secTime, int temperature)
{
    qCInfo(lcMobile) << "Start: secTime" << secTime << "temperature" << temperature;
    BeginRequest(COMMAND::SET_TEST_STATE, 4);
    _abWrite[1] = 1;
    WriteLE<std::uint16_t>(_abWrite, 2, Low16(secTime));
    Transact(kTypeStart, adr.nAddress);
}

void CoreMobile::StopBT(const SAddress& adr)
{
    BeginRequest(COMMAND::SET_TEST_STATE, 4);
    _abWrite[1] = 2;
    // Start and stop share one command, so on success only the request type, 1 or 2, tells the
    // handler which was answered.
    Transact(kTypeStopOrPoints, adr.nAddress);
}

void CoreMobile::SetAssayStatusBT(const SAddress& adr, AssayStatus stat)
{
    _oldCommand = _abWrite[0];
    BeginRequest(COMMAND::SET_ASSAY_STATUS, 2);
    _abWrite[1] = static_cast<std::uint8_t>(stat);
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::ResetErrorsBT(const SAddress& adr)
{
    BeginRequest(COMMAND::ERROR_RESET, 1);
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::ConfirmBT(const SAddress& adr, ConfirmType ct)
{
    // Kept because the completion has to give the handler the confirmation type that was asked
    // for, and does not take it from the answer.
    _confReason = ct;
    BeginRequest(COMMAND::CONFIRM, 2);
    _abWrite[1] = static_cast<std::uint8_t>(ct);
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::ReadDeviceDataBT(const SAddress& adr)
{
    _nvmInfo = SNvmInfo{};
    BeginRequest(COMMAND::GET_NVM_DATA, 6);
    _abWrite[1] = static_cast<std::uint8_t>(NvmType::Raw);
    // Bytes 2-3 are the start offset, here 0, and bytes 4-5 the number of bytes wanted: the whole
    // record in one request.
    WriteLE<std::uint16_t>(_abWrite, 2, 0);
    WriteLE<std::uint16_t>(_abWrite, 4, Low16(SNvmInfo::kSize));
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::WriteDeviceDataIphoneBT(const SAddress& adr, int from,
                                         const std::vector<std::uint8_t>& bytes)
{
    constexpr int kHeader = 6;
    const int cnt = static_cast<int>(bytes.size());
    // Runs before the length check so that byte 0 already holds the command with which a refusal
    // is completed. The limit is 57 - 6 = 51 data bytes: 51 give a request of 57, while 52 are
    // refused.
    BeginRequest(COMMAND::SET_NVM_DATA, kHeader + std::min(cnt, kReportPayload - kHeader));
    // Only one report reaches the device: a longer chunk would be cut and the memory
    // written with a wrong tail, so it is refused as a failed request.
    if (cnt > kReportPayload - kHeader) {
        qCWarning(lcMobile) << "::ERROR SET_NVM_DATA chunk too long:" << cnt;
        CompletedTransact(Result::TransactError, _abWrite[0], adr.nAddress, kTypeOther);
        return;
    }
    _abWrite[1] = static_cast<std::uint8_t>(NvmType::Raw);
    WriteLE<std::uint16_t>(_abWrite, 2, Low16(from));
    WriteLE<std::uint16_t>(_abWrite, 4, Low16(cnt));
    std::copy(bytes.begin(), bytes.end(), _abWrite.begin() + kHeader);
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::SetDisplayedDataBT(const SAddress& adr, DisplayType dt, std::uint8_t nPingTime,
                                    std::uint16_t nLineNumber, std::uint8_t nVolume,
                                    std::uint8_t nDuration)
{
    BeginRequest(COMMAND::SET_DISPLAYED_DATA, 4);
    _abWrite[1] = static_cast<std::uint8_t>(dt);
    // Always four bytes long; what a display type does not use stays zero. A line number fills
    // bytes 2 and 3, a sound takes one byte each for volume and duration.
    switch (dt) {
    case DisplayType::PingTimeSec:
        _abWrite[2] = nPingTime;
        break;
    case DisplayType::LineNumber:
        WriteLE<std::uint16_t>(_abWrite, 2, nLineNumber);
        break;
    case DisplayType::Sound:
        _abWrite[2] = nVolume;
        _abWrite[3] = nDuration;
        break;
    }
    Transact(kTypeOther, adr.nAddress);
}

void CoreMobile::TransactRawBT(const SAddress& adr, const std::vector<std::uint8_t>& payload,
                               RawDone done)
{
    if (payload.empty() || payload.size() > static_cast<std::size_t>(kReportPayload)) {
        qCWarning(lcMobile) << "::ERROR raw request of" << payload.size() << "bytes";
        // The refusal completes within this call: the caller gets a default answer first, then the
        // queue is checked, just as after a real transaction.
        isFree = true;
        if (done)
            done({});
        if (handlers)
            handlers->CheckQueue();
        return;
    }
    BeginRequest(static_cast<COMMAND>(payload.front()), static_cast<int>(payload.size()));
    std::copy(payload.begin(), payload.end(), _abWrite.begin());
    // Transact fails a raw request still pending, so this one is installed after it starts.
    Transact(kTypeOther, adr.nAddress, std::move(done));
}

// --- The transaction routine -------------------------------------------------------------

void CoreMobile::Transact(int requestType, std::uint8_t address, RawDone rawDone)
{
    // A routine still pending (the queue forced the engine free) is superseded; a console's
    // request among them learns that it failed.
    scheduler.Cancel(kTask);
    CompletedRaw(Result::TransactError);
    if (rawDone) {
        // Held on the heap so that the capture keeps its address when CompletedRaw moves the
        // pointer out; the scope and the trace refer to it.
        raw = std::make_unique<Raw>();
        raw->done = std::move(rawDone);
        raw->slot = &raw->capture;
        raw->scope = std::make_unique<CaptureScope>(raw->slot, raw->capture);
    }
    const std::uint8_t command = _abWrite[0];
    if (handlers)
        handlers->ShowDebugLine(QStringLiteral("::Start command = ") + QString::number(command));
    std::fill(_abRead.begin(), _abRead.end(), 0);
    // A request that fails before an answer arrives must not hand its raw caller the notification
    // of an earlier one.
    packet.clear();
    isFree = false;

    const auto device = SelectedAddress();
    if (!device) {
        qCWarning(lcMobile) << "::: ERROR! CANT TRANSACT! THE DEVICE IS NULL";
        // Without a device the request completes inside the builder's own call, so handlers can
        // run before the builder returns.
        CompletedTransact(Result::TransactError, command, address, requestType);
        return;
    }
    current = Transaction{command, requestType, address, *device, false, 0, 0};
    isTransacting = false;
    // One zero byte means that nothing has arrived; Parse would read it as an answer made of
    // zeros.
    transactBuffer = QByteArray(1, '\0');
    WriteChunk();
}

void CoreMobile::WriteChunk()
{
    // Requests from the builders are at most 57 bytes, so one chunk carries them whole. A 7-byte
    // points request gets offset 0, total 7 and chunk length 7 in its header, and its command
    // lands in packet byte 7.
    const int chunk = std::min(kPacketDataSize, _cntWrite - current.offset);
    // Frame byte 0 is not sent; bytes 1..244 are the packet.
    std::array<std::uint8_t, kPacketSize + 1> frame{};
    std::span<std::uint8_t> header(frame.data() + 1, kPacketHeaderSize);
    WriteLE<std::uint16_t>(header, 0, Low16(current.offset));
    WriteLE<std::uint16_t>(header, 2, Low16(_cntWrite));
    header[4] = static_cast<std::uint8_t>(chunk);
    header[5] = 1;
    header[6] = current.address;
    // The request buffer holds 65 bytes; nothing beyond it is payload.
    const int copied = std::clamp(std::min(chunk, kWriteBufferSize - current.offset), 0, chunk);
    std::copy_n(_abWrite.begin() + current.offset, copied, frame.begin() + 1 + kPacketHeaderSize);

    QByteArray buffer(kWriteBufferSize, '\0');
    std::copy_n(frame.begin() + 1, kWriteBufferSize - 1, buffer.begin());
    // Set before the write, because the notification callback drops whatever arrives while the
    // flag is clear.
    isTransacting = true;
    if (ReportTrace::Active())
        TraceReport(true, buffer);
    central.WriteCharacteristic(current.device, BleUuids::Service(),
                                BleUuids::WriteCharacteristic(), buffer, kWriteLengthArgument, true,
                                [](const QString&) {});
    // The first check runs at once and counts, so with the default settings the ninth comes 8 x
    // 0.04 = 0.32 s after the write.
    Check();
}

void CoreMobile::TraceReport(bool out, const QByteArray& bytes) const
{
    const QByteArray device = current.device.toUtf8();
    ReportTrace::Global().Record(
        std::string_view(device.constData(), static_cast<std::size_t>(device.size())),
        current.address, out, current.command,
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                  static_cast<std::size_t>(bytes.size())),
        raw ? &raw->capture : nullptr);
}

void CoreMobile::Check()
{
    if (isTransacting) {
        // With repeatCounter 8 the ninth check gives up. Clearing the flag makes later
        // notifications be ignored, and the failure itself is reported on the next run, about 0.36
        // s after the write.
        if (++current.checks > repeatCounter) {
            isTransacting = false;
            current.error = true;
        }
        scheduler.RunOnce(kTask, repeatTime, [this] { Check(); });
        return;
    }
    if (current.error) {
        ++counterWrite;
        qCWarning(lcMobile).noquote() << "::ERROR WRITE = " + QString::number(counterWrite);
        CompletedTransact(Result::TransactError, current.command, current.address,
                          current.requestType);
        return;
    }
    // Moves on by a full chunk, so a request of up to 237 bytes is finished after the first
    // answer.
    current.offset += kPacketDataSize;
    if (current.offset < _cntWrite) {
        current.checks = 0;
        WriteChunk();
        return;
    }
    // Copied so that Parse works on a fixed answer even if transactBuffer changes during the wait
    // before it.
    packet = transactBuffer;
    std::fill(_abRead.begin(), _abRead.end(), 0);
    _cntRead = 0;
    scheduler.RunOnce(kTask, repeatTime, [this] { Parse(); });
}

void CoreMobile::Parse()
{
    // A short notification reads as zeros past its end rather than beyond the buffer.
    auto at = [this](int i) -> std::uint8_t {
        // The cast keeps bytes of 0x80 and above positive when they are combined into lengths.
        return i < packet.size() ? static_cast<std::uint8_t>(packet[i]) : 0;
    };
    const std::uint8_t answered = at(7);
    const std::uint8_t from = at(6);
    if (at(5) & kErrorBit) {
        if (answered == static_cast<std::uint8_t>(ERROR::CLUSTER_CHANGED)) {
            // The code travels in the details argument, in place of the request type, so that the
            // receiver can recognise this case.
            CompletedTransact(Result::TransactError, current.command, from,
                              static_cast<int>(ERROR::CLUSTER_CHANGED));
            return;
        }
        const QString line =
            QStringLiteral("::ERROR Default error. abReadRaw[7] = ") + QString::number(answered);
        qCWarning(lcMobile).noquote() << line;
        if (handlers)
            handlers->ShowDebugLine(line);
        CompletedTransact(Result::TransactError, current.command, from, at(9));
        return;
    }
    if (answered == _abWrite[0]) {
        // Total payload length, low byte first: 0x2C and 0x01 give 300. It can exceed what this
        // one notification holds.
        _cntRead = at(2) | (at(3) << 8);
        const int arrived = static_cast<int>(packet.size()) - kPacketHeaderSize;
        // The announced chunk length is cut to what arrived. In a 20-byte notification announcing
        // 40 bytes, 20 - 7 = 13 are copied. A packet shorter than its header gives 0.
        const int chunk = std::min<int>(at(4), std::max(0, arrived));
        std::copy_n(packet.begin() + kPacketHeaderSize, chunk, _abRead.begin());
        iReaded = chunk;
        CompletedTransact(Result::Success, current.command, from, current.requestType);
        return;
    }
    qCWarning(lcMobile).noquote() << kAsterisks;
    qCWarning(lcMobile).noquote() << "::ERROR  ReceivedCommand =" + QString::number(answered)
                                         + " AskedCommand = " + QString::number(_abWrite[0])
                                         + ", previous command =" + QString::number(_oldCommand);
    qCWarning(lcMobile).noquote() << kAsterisks;
    CompletedTransact(Result::TransactError, current.command, from, current.requestType);
}

std::span<const std::uint8_t> CoreMobile::Received() const
{
    // Bytes past the announced total are left out: with 13 copied and a total of 10, the span is
    // 10 long.
    const int length = std::clamp(std::min(iReaded, _cntRead), 0, static_cast<int>(_abRead.size()));
    return {_abRead.data(), static_cast<std::size_t>(length)};
}

// --- Completion --------------------------------------------------------------------------

bool CoreMobile::CompletedRaw(Result r)
{
    if (!raw)
        return false;
    // Taken out of the member before the callback runs, so a callback that starts another raw
    // request finds the slot empty.
    const std::unique_ptr<Raw> done = std::move(raw);
    // The scope refers to the capture, so recording ends before the reports are moved out of it.
    done->scope.reset();
    RawAnswer answer;
    answer.result = r;
    // Whatever arrived, error answers included: the caller reads the device's own code.
    answer.notification = packet;
    answer.reports = std::move(done->capture.reports);
    if (done->done)
        done->done(std::move(answer));
    return true;
}

void CoreMobile::CompletedTransact(Result r, std::uint8_t command, int addr, int details)
{
    (void)addr; // the handlers take no address on this link
    // Set before any handler runs, since a handler may start the next request and Transact then
    // clears it again.
    isFree = true;
    if (CompletedRaw(r)) {
        if (handlers)
            handlers->CheckQueue();
        return;
    }
    const bool ok = r == Result::Success;
    const std::span<const std::uint8_t> answer = ok ? Received() : std::span<const std::uint8_t>();
    // Handlers get copies: one may start the next request, which resets these records.
    switch (static_cast<COMMAND>(command)) {
    case COMMAND::GET_DEVICE_INFO: {
        // Byte 0 is the echoed command, so the record starts at byte 1. The cleared read buffer is
        // used directly, so a short answer decodes with zeros at its end.
        if (ok)
            _di = QuenrixMobile::DecodeDeviceInfo(
                std::span<const std::uint8_t, 33>(_abRead.data() + 1, 33));
        else
            qCWarning(lcMobile) << "::ERROR GET_DEVICE_INFO failed";
        const SDeviceInfo di = _di;
        if (handlers)
            handlers->ResultDeviceInfoBT(r, di);
        break;
    }
    case COMMAND::GET_DEVICE_STATUS: {
        if (ok) {
            // The link carries the status up to the error count only.
            _deviceStatus = QuenrixMobile::DecodeDeviceStatus(
                std::span<const std::uint8_t, 21>(_abRead.data() + 1, 21));
            _deviceStatus.uPretreatmentStep = 0;
            _deviceStatus.uNpressPoint = 0;
        } else {
            qCWarning(lcMobile) << "::ERROR GET_DEVICE_STATUS failed";
        }
        const SDeviceStatus ds = _deviceStatus;
        if (handlers)
            handlers->ResultDeviceStatusBT(r, ds);
        break;
    }
    case COMMAND::GET_PD_DATA: {
        // A point-counter request has type 3 and no result handler; only the queue check follows.
        if (details != kTypeStopOrPoints)
            break;
        if (ok) {
            const PointGrid grid = QuenrixMobile::DecodePoints(answer);
            _points.assign(grid.rows, RawPointRow{});
            for (int i = 0; i < grid.rows; ++i)
                for (int c = 0; c < 4; ++c)
                    _points[i][c] = grid.At(i, c);
            _cntPoints = grid.rows;
        } else {
            qCWarning(lcMobile) << "::ERROR GET_POINTS failed";
        }
        // On failure the points and their count are still those of the last successful read, so a
        // handler has to look at the result first.
        const RawPoints points = _points;
        if (handlers)
            handlers->ResultPointsBT(r, points, _cntPoints);
        break;
    }
    case COMMAND::SET_TEST_STATE:
        if (!ok)
            qCWarning(lcMobile) << "::ERROR SET_TEST_STATE failed";
        if (handlers)
            handlers->ResultDeviceStartOrStopBT(r, details);
        break;
    case COMMAND::ENUMERATE: {
        if (ok) {
            _records = QuenrixMobile::DecodeEnumeration(answer);
        } else {
            qCWarning(lcMobile) << "::ERROR ENUMERATE failed";
            _records.clear();
        }
        _cntDevices = static_cast<int>(_records.size());
        const std::vector<SDevice> records = _records;
        if (handlers)
            handlers->ResultEnumerateBT(r, _cntDevices, records);
        break;
    }
    case COMMAND::SET_ASSAY_STATUS:
        if (!ok)
            qCWarning(lcMobile) << "::ERROR SET_ASSAY_STATUS failed";
        if (handlers)
            handlers->ResultSetAssayStatusBT(r);
        break;
    case COMMAND::GET_NVM_DATA: {
        // Whatever the result: a failed read left the buffer cleared, so the record stays
        // empty. Only bytes that arrived are taken.
        const int declared = answer.size() >= 3 ? ReadLE<std::uint16_t>(answer, 1) : 0;
        const int count = std::min(declared, std::max(0, static_cast<int>(answer.size()) - 3));
        if (count > 0)
            _nvmInfo.Deserialize(answer.subspan(3, count));
        const SNvmInfo nvm = _nvmInfo;
        if (handlers)
            handlers->ResultReadFromDeviceBT(r, nvm);
        break;
    }
    case COMMAND::SET_NVM_DATA:
        if (handlers)
            handlers->ResultWriteToDevice(r);
        break;
    case COMMAND::CONFIRM: {
        // Bytes 2-3, signed; 0 is passed on failure, so the result tells a real zero from a
        // missing one.
        const std::int16_t reason =
            ok ? ReadLE<std::int16_t>(std::span<const std::uint8_t>(_abRead), 2) : 0;
        if (handlers)
            handlers->ResultConfirmBT(r, reason, _confReason);
        break;
    }
    case COMMAND::ERROR_RESET:
        if (handlers)
            handlers->ResultResetErrorsBT(r);
        if (!ok)
            qCWarning(lcMobile) << "::ERROR ERROR_RESET failed";
        break;
    // SET_DISPLAYED_DATA ends here: its outcome is not passed on, and the queue simply goes on.
    default:
        break;
    }
    if (handlers)
        handlers->CheckQueue();
}

} // namespace Quenrix
