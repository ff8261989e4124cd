/*
 * Simulates the firmware of a cluster of devices: it decodes a request's bytes, acts on the
 * device's state and builds the answer's bytes. Cluster::Handle answers requests about the whole
 * chain itself and passes the others to the addressed Device, whose Handle picks the method for
 * the command. No timer runs; AdvanceTo brings a device up to the given time, moving the run,
 * battery and measured points, and must come before state is read or changed. Control calls such
 * as InsertCartridge and RaiseError work on the same fields as the requests, so a host sees their
 * effect in its next answer.
 */
#include "sim/Firmware.h"

#include "base/ByteOrder.h"
#include "protocol/QuenrixMobile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Quenrix::Sim {

namespace {

// Appends little-endian fields to an answer.
class Writer {
public:
    // The first byte of an answer built here echoes the command; the fields follow in the order of
    // the calls.
    explicit Writer(COMMAND command) { _bytes.push_back(static_cast<std::uint8_t>(command)); }

    Writer& U8(unsigned value)
    {
        _bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    // Low byte first, with higher bits dropped: 0x0503 becomes 03 05.
    Writer& U16(unsigned value)
    {
        U8(value & 0xFF);
        return U8((value >> 8) & 0xFF);
    }
    // The cast keeps the two's complement bits, so -10 is sent as F6 FF.
    Writer& I16(int value) { return U16(static_cast<std::uint16_t>(value)); }
    Writer& U32(std::uint32_t value)
    {
        U16(value & 0xFFFF);
        return U16(value >> 16);
    }
    Writer& I32(std::int32_t value) { return U32(static_cast<std::uint32_t>(value)); }
    // Highest byte first, unlike the other fields; device serials are sent this way.
    Writer& U64BE(std::uint64_t value)
    {
        for (int shift = 56; shift >= 0; shift -= 8)
            U8(static_cast<unsigned>((value >> shift) & 0xFF));
        return *this;
    }
    Writer& Bytes(std::span<const std::uint8_t> bytes)
    {
        _bytes.insert(_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // Moves the bytes out, so this has to be the last call on a Writer.
    Answer Done() { return Answer{std::move(_bytes), false}; }

private:
    std::vector<std::uint8_t> _bytes;
};

// Request fields; bytes past the request's end read as zero, as the host clears its buffer.
std::uint8_t U8At(std::span<const std::uint8_t> r, std::size_t at)
{
    return at < r.size() ? r[at] : 0;
}
std::uint16_t U16At(std::span<const std::uint8_t> r, std::size_t at)
{
    // Each byte is tested by itself, so a request that ends after the low byte still yields that
    // byte with a high byte of zero.
    return static_cast<std::uint16_t>(U8At(r, at) | (U8At(r, at + 1) << 8));
}
std::int32_t I32At(std::span<const std::uint8_t> r, std::size_t at)
{
    // The upper half is widened to unsigned before the shift; as a promoted int, a value with its
    // top bit set would be shifted into the sign.
    const std::uint32_t value = U16At(r, at) | (static_cast<std::uint32_t>(U16At(r, at + 2)) << 16);
    return static_cast<std::int32_t>(value);
}

constexpr std::uint8_t Code(COMMAND command)
{
    return static_cast<std::uint8_t>(command);
}
template <typename R>
constexpr std::uint8_t Code(R result)
{
    return static_cast<std::uint8_t>(result);
}

constexpr std::uint8_t Bit(Flag flag)
{
    return static_cast<std::uint8_t>(flag);
}

} // namespace

Device::Device(DeviceIdentity identity, CurveModel curve, std::uint64_t seed)
    : _identity(identity), _curve(curve), _seed(seed)
{
    // Every heater channel starts from the same parameters, which SET_HEATER_PARAM can replace one
    // channel at a time.
    for (std::size_t c = 0; c < _heaterParams.size(); ++c)
        _heaterParams[c] = SHeaterChannelParam{1200, 35, 400, 50, 2000, 1000, 0, 950};
    ResetAssayBlock();
}

void Device::ResetAssayBlock()
{
    // A fresh cartridge: the maker's fields filled in, the device's part blank.
    _assayBlock.fill(0);
    // The cartridge's texts come from the serial, the seed, the error count and the number of
    // points, so a fleet with the same seed and history produces the same cartridges.
    const std::uint64_t h = Mix(
        _identity.serial ^ Mix(_seed + static_cast<std::uint64_t>(_cntErrors + _points.size())));
    char text[32];
    // The remainder has at most eight digits and is padded to eight, so the text is exactly nine
    // characters. The copies below leave out the terminating NUL, because the fields lie end to
    // end at offsets 0, 9, 15, 22 and 24.
    std::snprintf(text, sizeof text, "C%08u", static_cast<unsigned>(h % 100000000));
    std::memcpy(_assayBlock.data(), text, 9);
    std::memcpy(_assayBlock.data() + 9, "311227", 6);
    std::snprintf(text, sizeof text, "L%06u", static_cast<unsigned>((h >> 32) % 1000000));
    std::memcpy(_assayBlock.data() + 15, text, 7);
    std::memcpy(_assayBlock.data() + 22, "01", 2);
    std::memcpy(_assayBlock.data() + 24, "CV", 2);
}

// --- Time ---------------------------------------------------------------------------------

void Device::AdvanceTo(std::int64_t nowMs)
{
    // Device time does not run backwards: an earlier or equal time changes nothing, so calling
    // this repeatedly for one request does no harm.
    if (nowMs <= _lastUpdateMs)
        return;
    const std::int64_t dt = nowMs - _lastUpdateMs;
    // Moved on even when no run is advancing. Otherwise the time spent idle or held by a warning
    // would be credited to the run in one jump as soon as it went on.
    _lastUpdateMs = nowMs;
    if (!_running || _status == DeviceStatus::Warning)
        return;
    // Cut to what is left of the run, so a late call cannot overshoot. At 2390 s of a 2400 s run,
    // a gap of 60 s adds 10 s and the run ends.
    const std::int64_t step = std::min(dt, _runDurationMs - _runElapsedMs);
    _runElapsedMs += step;
    // The rate is per hour and the step in milliseconds, hence 3.6e6. The battery drains here
    // only, by run time and not by idle time.
    _battery = std::max(0.0, _battery - kBatteryDrainPerHour * static_cast<double>(step) / 3.6e6);
    GrowPoints();
    if (_runElapsedMs >= _runDurationMs)
        EndRun(Flag::None);
}

// The extra one is point 0, measured at the start. At one point every 30 s, a 2400 s run has 81
// points, and 65 s into it 3 are due.
std::size_t Device::PointsDue() const
{
    const auto total = static_cast<std::size_t>(_runDurationMs / kPointIntervalMs) + 1;
    return std::min(total, static_cast<std::size_t>(_runElapsedMs / kPointIntervalMs) + 1);
}

void Device::GrowPoints()
{
    // Catches up on all points that came due since the last call, which may be many. Points are
    // appended and not recomputed, so a new curve leaves the measured ones as they are.
    const std::size_t due = PointsDue();
    while (_points.size() < due)
        _points.push_back(PointAt(static_cast<int>(_points.size())));
}

std::array<std::uint16_t, 4> Device::PointAt(int index) const
{
    std::array<std::uint16_t, 4> point{};
    for (int c = 0; c < 4; ++c)
        point[static_cast<std::size_t>(c)] = _curve.Reading(_seed, _identity.serial, index, c);
    return point;
}

// Ends a run for a reason other than a device error and spends the cartridge. The elapsed time and
// the points stay, so a host can still fetch the results of a Finished device.
void Device::EndRun(Flag why)
{
    _running = false;
    _flags |= Bit(why);
    _status = DeviceStatus::Finished;
    if (_cartridge)
        _assay = AssayStatus::Used;
    // A run can be ended while a warning holds it, so the pending reason goes too.
    _warningReason = 0;
}

// Derives the resting state from the cartridge alone and overwrites whatever was there. Callers
// therefore test first that the current state may be replaced.
void Device::Settle()
{
    _status =
        _cartridge && _assay == AssayStatus::Ready ? DeviceStatus::Ready : DeviceStatus::Available;
}

// Opens two time windows and leaves the stored status, the cartridge and a run alone. With 2 s of
// initialization, the powered-up flag shows for 20 s.
void Device::PowerUp(std::int64_t nowMs)
{
    AdvanceTo(nowMs);
    _initUntilMs = nowMs + kInitializationMs;
    _poweredUpUntilMs = nowMs + 10 * kInitializationMs;
}

// Initialization is laid over the stored status while the window is open, so the real status
// reappears without any further step. Checks that a host's request must pass use this value, not
// _status.
DeviceStatus Device::ReportedStatus(std::int64_t nowMs) const
{
    return nowMs < _initUntilMs ? DeviceStatus::Initialization : _status;
}

// In tenths of a degree: 950 is 95.0. A run comes first, then the heater control of channel 0,
// then a resting 25.1.
std::uint16_t Device::Temperature() const
{
    if (_running && _status != DeviceStatus::Warning) {
        // Cycling: 10 s of denaturation, 20 s of annealing and extension per 30 s.
        const std::int64_t second = _runElapsedMs / 1000;
        // Gives -3 to 3, the same for one device and one second of the run, so repeated reads
        // within that second agree.
        const int jitter =
            static_cast<int>(Mix(_identity.serial ^ static_cast<std::uint64_t>(second)) % 7) - 3;
        return static_cast<std::uint16_t>((second % 30 < 10 ? 950 : 600) + jitter);
    }
    // A warning holds the run, and the block then rests at the annealing temperature without
    // jitter.
    if (_running)
        return 600;
    const HeaterControl& h = _heaterControl[0];
    // Only a PID target above zero counts; a channel driven by PWM leaves the reading at its
    // resting value.
    if (h.control == ChannelControl::PID && h.temp > 0)
        return static_cast<std::uint16_t>(h.temp);
    return 251;
}

// --- Status and information ----------------------------------------------------------------

std::array<std::uint8_t, 21> Device::StatusBytes(std::int64_t nowMs, bool clusterChanged)
{
    AdvanceTo(nowMs);
    // Worked on as a copy: the two bits added below depend on the time and on the cluster, and
    // must not stick in _flags.
    std::uint8_t flags = _flags;
    if (nowMs < _poweredUpUntilMs)
        flags |= Bit(Flag::PoweredUpRecently);
    if (clusterChanged)
        flags |= Bit(Flag::ClusterChanged);
    // Fits 16 bits, because a run's limit arrives as a 16-bit number of seconds and the elapsed
    // time is cut to it.
    const std::uint16_t seconds = static_cast<std::uint16_t>(_runElapsedMs / 1000);
    // 600 s of a 2400 s run gives 250. Before the first run the duration is zero, and the test
    // avoids dividing by it.
    const auto permille =
        static_cast<std::uint16_t>(_runDurationMs > 0 ? _runElapsedMs * 1000 / _runDurationMs : 0);

    // Starts zeroed; byte 11 and bytes 17 to 20 are not written below and stay zero.
    std::array<std::uint8_t, 21> b{};
    std::span<std::uint8_t> s(b);
    b[0] = static_cast<std::uint8_t>(ReportedStatus(nowMs));
    // Without a cartridge the assay is reported as Rejected, whatever _assay holds.
    b[1] = static_cast<std::uint8_t>(_cartridge ? _assay : AssayStatus::Rejected);
    WriteLE<std::uint16_t>(s, 2, seconds);
    WriteLE<std::uint16_t>(s, 4, permille);
    WriteLE<std::uint16_t>(s, 6, Temperature());
    WriteLE<std::uint16_t>(s, 8, static_cast<std::uint16_t>(_points.size()));
    b[10] = flags;
    // Rounded down, so 99.9 reads as 99 and 100 appears for a full battery alone.
    b[12] = static_cast<std::uint8_t>(std::lround(std::floor(_battery)));
    WriteLE<std::uint16_t>(s, 13, _lastError);
    WriteLE<std::uint16_t>(s, 15, _cntErrors);
    return b;
}

SDeviceStatus Device::Status(std::int64_t nowMs, bool clusterChanged)
{
    // Decodes the very bytes a host would receive, so the simulator's own view cannot drift from
    // the protocol's.
    return QuenrixMobile::DecodeDeviceStatus(StatusBytes(nowMs, clusterChanged));
}

SDeviceInfo Device::Info() const
{
    SDeviceInfo di;
    di.nProtocolVersion = 2;
    di.nHardwareVersion = _identity.hardwareVersion;
    di.nFirmwareVersion = _identity.firmwareVersion;
    di.nProductionMonth = _identity.productionMonth;
    di.nProductionYear = _identity.productionYear;
    di.nSerial = _identity.serial;
    di.nRevision = _identity.revision;
    di.nCommandMaxSize = 64;
    di.nCntDetChannels = 4;
    di.nCntHeatChannels = kHeaterChannels;
    di.nFirmwareRevisionFlag = _identity.revision >= 5060 ? 1 : 0;
    di.szMfgSerial.assign(_identity.mfgSerial.data(), _identity.mfgSerial.size());
    // The text gets a terminating NUL here; the GET_DEVICE_INFO answer sends the serial's
    // characters without it.
    di.szMfgSerial.push_back('\0');
    return di;
}

// --- Control -------------------------------------------------------------------------------

std::string Device::InsertCartridge(AssayStatus status, std::int64_t nowMs)
{
    // A run whose time is up by now ends in this call, so it does not block the new cartridge.
    AdvanceTo(nowMs);
    if (_running)
        return "a run is in progress";
    // Whatever was inserted before, this is a cartridge of its own.
    _cartridge = true;
    _assay = status;
    ResetAssayBlock();
    // A device in another state, such as Error, Warning or Maintenance, keeps it; the cartridge is
    // in, but the status waits until something settles it.
    if (_status == DeviceStatus::Available || _status == DeviceStatus::Ready
        || _status == DeviceStatus::Finished)
        Settle();
    return {};
}

std::string Device::RemoveCartridge(std::int64_t nowMs)
{
    AdvanceTo(nowMs);
    if (!_cartridge)
        return "no cartridge is inserted";
    if (_running) {
        // Pulling the cartridge out of a running test is a device error of its own.
        RaiseError(0x503, nowMs);
    }
    // Cleared after RaiseError, which marks the assay as Used while the cartridge is still in; the
    // line below then replaces that with Rejected. The status is Error by then, so the test
    // further down leaves it alone.
    _cartridge = false;
    _assay = AssayStatus::Rejected;
    if (_status == DeviceStatus::Ready || _status == DeviceStatus::Finished)
        Settle();
    return {};
}

std::string Device::RaiseWarning(std::int16_t reason, std::int64_t nowMs)
{
    AdvanceTo(nowMs);
    if (_status == DeviceStatus::Error)
        return "the device is in Error";
    // A second warning keeps the state saved by the first. Saving again would store Warning
    // itself, and a confirmation would lead straight back into it.
    if (_status != DeviceStatus::Warning)
        _statusBeforeWarning = _status;
    _status = DeviceStatus::Warning; // also holds a run: its time stops until answered
    _warningReason = reason;
    // Stays set after the warning has been answered, until the next run starts.
    _flags |= Bit(Flag::WarningTripped);
    return {};
}

std::string Device::RaiseError(std::uint16_t code, std::int64_t nowMs)
{
    AdvanceTo(nowMs);
    // Zero in _lastError means that there is none, so it cannot be raised as a code.
    if (code == 0)
        return "error code 0 is not an error";
    // The run stops where it is, flagged as interrupted by an error, and its points remain
    // readable. EndRun is not used because it would leave the device Finished.
    if (_running) {
        _running = false;
        _flags |= Bit(Flag::ErrorInterrupted);
        if (_cartridge)
            _assay = AssayStatus::Used;
    }
    _warningReason = 0;
    _status = DeviceStatus::Error;
    _lastError = code;
    // Stops at 65535 instead of wrapping to zero.
    _cntErrors = static_cast<std::uint16_t>(std::min<int>(_cntErrors + 1, 0xFFFF));
    // Logged in whole seconds of device time. Beyond kMaxErrorLog the oldest entry goes, while the
    // counter keeps counting.
    _errorLog.push_back(SError{static_cast<std::uint32_t>(nowMs / 1000), code, 0});
    if (_errorLog.size() > kMaxErrorLog)
        _errorLog.erase(_errorLog.begin());
    return {};
}

std::string Device::SetStatus(DeviceStatus status, std::int64_t nowMs)
{
    AdvanceTo(nowMs);
    // Warning and Error take the same path as when they are raised, so that flags, log and counter
    // agree with the status.
    if (status == DeviceStatus::Warning)
        return RaiseWarning(_warningReason, nowMs);
    if (status == DeviceStatus::Error)
        return RaiseError(_lastError != 0 ? _lastError : 0x101, nowMs);
    // Any other state abandons a run, except InProgress itself.
    if (_running && status != DeviceStatus::InProgress)
        _running = false;
    // Stored as given: InProgress does not start a run. A run held by a warning does go on, since
    // AdvanceTo stops its time only while the status is Warning.
    _status = status;
    return {};
}

void Device::SetBattery(double percent, std::int64_t nowMs)
{
    // Charges the drain up to now against the old level, so the new one starts out exactly as set.
    AdvanceTo(nowMs);
    _battery = std::clamp(percent, 0.0, 100.0);
}

// --- Commands ------------------------------------------------------------------------------

Answer Device::Handle(std::span<const std::uint8_t> request, std::int64_t nowMs,
                      bool clusterChanged)
{
    // Everything below may rely on state that is current for `nowMs`, including a run that has
    // just ended.
    AdvanceTo(nowMs);
    const std::uint8_t command = U8At(request, 0);
    switch (static_cast<COMMAND>(command)) {
    case COMMAND::GET_DEVICE_INFO: {
        const SDeviceInfo di = Info();
        // Field order and widths are the wire format; the serial is big-endian and the other
        // numbers are little-endian.
        Writer w(COMMAND::GET_DEVICE_INFO);
        w.U16(di.nProtocolVersion).U16(di.nHardwareVersion).U16(di.nFirmwareVersion);
        w.U8(di.nProductionMonth).U8(di.nProductionYear).U64BE(di.nSerial).U32(di.nRevision);
        w.U16(di.nCommandMaxSize).U8(di.nCntDetChannels).U8(di.nCntHeatChannels);
        w.U8(di.nFirmwareRevisionFlag);
        for (char c : _identity.mfgSerial)
            w.U8(static_cast<unsigned char>(c));
        return w.Done();
    }
    case COMMAND::GET_DEVICE_STATUS:
        return Writer(COMMAND::GET_DEVICE_STATUS).Bytes(StatusBytes(nowMs, clusterChanged)).Done();
    case COMMAND::GET_PD_DATA:
        return Points(request);
    case COMMAND::SET_TEST_STATE:
        return TestState(request, nowMs);
    case COMMAND::GET_HEATER_DATA:
    case COMMAND::GET_HEATER_PARAM:
    case COMMAND::SET_HEATER_PARAM:
    case COMMAND::HEAT_CONTROL:
        return Heater(request);
    case COMMAND::GET_RAW_DETECTOR_DATA: {
        Writer w(COMMAND::GET_RAW_DETECTOR_DATA);
        w.U8(0);
        // Before the first run there is no point, and index 0 stands in for it.
        const int index = _points.empty() ? 0 : static_cast<int>(_points.size()) - 1;
        // Computed afresh from the current curve and not taken from _points, so a newly set curve
        // shows here at once.
        const auto point = PointAt(index);
        // A channel whose LED is off reads a small dark value, 40 to 43 depending on the channel.
        for (std::size_t c = 0; c < 4; ++c)
            w.I32(_leds[c] ? point[c] : static_cast<std::int32_t>(40 + c));
        return w.Done();
    }
    case COMMAND::DETECTOR_CONTROL: {
        if (request.size() < 3)
            return Answer::Refusal(command, Code(DC_Result::InsufficientData));
        const std::uint8_t type = request[1];
        if (type > 4)
            return Answer::Refusal(command, Code(DC_Result::InvalidRType));
        // Types 0..3 switch one channel's LED, 4 all of them.
        for (std::size_t c = 0; c < 4; ++c)
            if (type == 4 || type == c)
                _leds[c] = request[2] != 0;
        return Writer(COMMAND::DETECTOR_CONTROL).U8(type).Done();
    }
    case COMMAND::GET_ASSAY_INFO:
        return ReadAssay(request);
    case COMMAND::WRITE_ASSAY:
        return WriteAssay(request);
    case COMMAND::SET_ASSAY_STATUS:
        return AssayStatusChange(request, nowMs);
    case COMMAND::GET_INCLINATION: {
        // The angles depend on the serial alone, so a device seems to stand still. A remainder of
        // 21 less 10 gives -10 to 10, and one of 61 less 30 gives -30 to 30.
        const std::uint64_t h = Mix(_identity.serial);
        Writer w(COMMAND::GET_INCLINATION);
        w.I16(static_cast<int>(h % 21) - 10).I16(static_cast<int>((h >> 8) % 21) - 10);
        w.I32(static_cast<std::int32_t>((h >> 16) % 61) - 30);
        w.I32(static_cast<std::int32_t>((h >> 24) % 61) - 30);
        w.I32(16384);
        return w.Done();
    }
    case COMMAND::GET_NVM_DATA:
        return ReadNvm(request);
    case COMMAND::SET_NVM_DATA:
        return WriteNvm(request);
    case COMMAND::CONFIRM:
        return Confirm(request);
    case COMMAND::GET_ERRORS:
        return Errors(request);
    case COMMAND::SET_DISPLAYED_DATA: {
        if (request.size() < 4)
            return Answer::Refusal(command, Code(SDD_Result::InsufficientData));
        switch (static_cast<DisplayType>(request[1])) {
        case DisplayType::PingTimeSec:
            _pingTime = request[2];
            break;
        case DisplayType::LineNumber:
            _lineNumber = U16At(request, 2);
            break;
        case DisplayType::Sound:
            // Tested before either value is stored, so a refused request leaves both the volume
            // and the duration as they were.
            if (request[2] > 100)
                return Answer::Refusal(command, Code(SDD_Result::InvalidData));
            _volume = request[2];
            _soundDuration = request[3];
            break;
        default:
            return Answer::Refusal(command, Code(SDD_Result::InvalidRType));
        }
        return Writer(COMMAND::SET_DISPLAYED_DATA).U8(request[1]).Done();
    }
    case COMMAND::GET_POWER_INFO: {
        const bool discharging = _running && _status != DeviceStatus::Warning;
        constexpr unsigned kTotalMah = 2600;
        Writer w(COMMAND::GET_POWER_INFO);
        w.U8(0).U8(discharging ? 1 : 0);
        // Linear in the charge: 3300 mV when empty, 3750 at 50 percent and 4200 when full.
        w.U16(static_cast<unsigned>(3300 + 9 * _battery)); // mV
        w.I16(discharging ? -420 : -15);                   // mA
        w.I16(Temperature() > 600 ? 312 : 285);            // tenths of a degree
        // The charge left, then the full capacity: 50 percent gives 1300 of 2600.
        w.U16(static_cast<unsigned>(kTotalMah * _battery / 100)).U16(kTotalMah);
        w.U16(120).U8(96); // mOhm, health in percent
        return w.Done();
    }
    case COMMAND::ERROR_RESET:
        return ResetError();
    default:
        return Answer::Failure(ERROR::UNKNOWN_COMMAND, command, 1);
    }
}

// Op 1 reads from an index in the request, op 2 from the device's own counter, and op 3 sets that
// counter. Only points already measured are handed out.
Answer Device::Points(std::span<const std::uint8_t> request)
{
    constexpr std::uint8_t command = Code(COMMAND::GET_PD_DATA);
    const std::uint8_t op = U8At(request, 1);
    const std::uint8_t row = U8At(request, 2);
    if (op < 1 || op > 3)
        return Answer::Refusal(command, Code(GP_Result::InvalidRType));
    if (row != 0)
        return Answer::Refusal(command, Code(GP_Result::InvalidMask));
    const std::size_t count = _points.size();
    if (op == 3) {
        const std::size_t counter = U16At(request, 3);
        // A counter equal to the count is accepted; it makes the next op 2 read begin with the
        // point still to come.
        if (counter > count)
            return Answer::Refusal(command, Code(GP_Result::OutOfBounds));
        _pointCounter = counter;
        return Writer(COMMAND::GET_PD_DATA).U8(op).U8(row).Done();
    }
    std::size_t from = 0;
    std::size_t wanted = 0;
    if (op == 1) {
        from = U16At(request, 3);
        wanted = U16At(request, 5);
        if (from > count)
            return Answer::Refusal(command, Code(GP_Result::OutOfBounds));
    } else {
        // Kept within the count, because the unsigned subtraction below would wrap if `from` were
        // larger.
        from = std::min(_pointCounter, count);
        wanted = U16At(request, 3);
    }
    // With 81 points, a start at 70 and 20 wanted, 11 are left, and the answer's own limit may cut
    // that further. A start at the very end gives an empty answer, not a refusal.
    const std::size_t n = std::min({wanted, count - from, kMaxPointsPerAnswer});
    if (op == 2)
        _pointCounter = from + n; // the remains continue after what was handed out
    Writer w(COMMAND::GET_PD_DATA);
    // The number and start actually used go back, so a host can see that it got fewer than it
    // asked for and where to go on.
    w.U8(op).U8(row).U16(static_cast<unsigned>(n)).U16(static_cast<unsigned>(from));
    for (std::size_t i = from; i < from + n; ++i)
        for (std::uint16_t v : _points[i])
            w.U16(v);
    return w.Done();
}

// Op 1 starts a run and op 2 stops it. The running check comes ahead of the others, so a second
// start is told apart from a device that is not ready.
Answer Device::TestState(std::span<const std::uint8_t> request, std::int64_t nowMs)
{
    constexpr std::uint8_t command = Code(COMMAND::SET_TEST_STATE);
    const std::uint8_t op = U8At(request, 1);
    if (op == 1) {
        const int seconds = U16At(request, 2);
        if (_running)
            return Answer::Refusal(command, Code(S_Result::TestAlreadyInProgress));
        // The cartridge and assay are tested as well as the status, since SetStatus can make a
        // device Ready without them. The reported status also refuses a start during
        // initialization.
        if (ReportedStatus(nowMs) != DeviceStatus::Ready || !_cartridge
            || _assay != AssayStatus::Ready)
            return Answer::Refusal(command, Code(S_Result::NotReady));
        if (seconds <= 0 || seconds > kMaxRunSeconds)
            return Answer::Refusal(command, Code(S_Result::WrongTimeLimit));
        // From here on AdvanceTo counts time for the run. Handle has already advanced the device
        // to now, so no earlier time is charged to it.
        _running = true;
        _runEverStarted = true;
        _runDurationMs = std::int64_t{seconds} * 1000;
        _runElapsedMs = 0;
        // Must be emptied before GrowPoints, which continues from the current size: leftover
        // points would pass for those of the new run.
        _points.clear();
        _pointCounter = 0;
        // Drops the marks of the previous run; the error counter and the log are kept.
        _flags &=
            static_cast<std::uint8_t>(~(Bit(Flag::UserInterrupted) | Bit(Flag::ErrorInterrupted)
                                        | Bit(Flag::WarningTripped) | Bit(Flag::ErrorReset)));
        _status = DeviceStatus::InProgress;
        GrowPoints(); // point 0 is measured at the start
        return Writer(COMMAND::SET_TEST_STATE).U8(op).Done();
    }
    if (op == 2) {
        if (!_running)
            return Answer::Refusal(command, Code(S_Result::TestNotRunning));
        // Works for a held run too, because a warning leaves _running set.
        EndRun(Flag::UserInterrupted);
        return Writer(COMMAND::SET_TEST_STATE).U8(op).Done();
    }
    return Answer::Failure(ERROR::UNKNOWN_COMMAND, command, Code(S_Result::UnknownCommand));
}

Answer Device::AssayStatusChange(std::span<const std::uint8_t> request, std::int64_t nowMs)
{
    constexpr std::uint8_t command = Code(COMMAND::SET_ASSAY_STATUS);
    const auto wanted = static_cast<AssayStatus>(U8At(request, 1));
    if (!_cartridge)
        return Answer::Refusal(command, Code(SAS_Result::CartridgeNotInstalled));
    // Uses the reported status, so a device still initializing refuses, as does a Finished one.
    const DeviceStatus status = ReportedStatus(nowMs);
    const bool idle = status == DeviceStatus::Available || status == DeviceStatus::Ready;
    const bool fresh = _assay == AssayStatus::Injected || _assay == AssayStatus::Ready;
    // A fresh cartridge of an idle device may be made ready or taken back to Injected;
    // a used, expired or rejected one, or a busy device, refuses.
    if (!idle || !fresh || (wanted != AssayStatus::Ready && wanted != AssayStatus::Injected))
        return Answer::Refusal(command, Code(SAS_Result::WrongStatus));
    _assay = wanted;
    // Moves the device along with its cartridge: Ready becomes Ready, and Injected leads back to
    // Available.
    Settle();
    return Writer(COMMAND::SET_ASSAY_STATUS).U8(static_cast<unsigned>(wanted)).Done();
}

Answer Device::ReadAssay(std::span<const std::uint8_t> request) const
{
    constexpr std::uint8_t command = Code(COMMAND::GET_ASSAY_INFO);
    // The offset is in bytes 1 and 2 of the request, the length in bytes 3 and 4.
    const std::size_t from = U16At(request, 1);
    const std::size_t cnt = U16At(request, 3);
    if (!_cartridge)
        return Answer::Refusal(command, Code(GAI_Result::NotAllowedRegion));
    // An offset at the very end is refused as well, so at least one byte is left to give.
    if (from >= kAssaySize)
        return Answer::Refusal(command, Code(GAI_Result::InvalidOffset));
    if (cnt == 0)
        return Answer::Refusal(command, Code(GAI_Result::InvalidLength));
    // A read running past the block gives what there is.
    const std::size_t n = std::min(cnt, kAssaySize - from);
    return Writer(COMMAND::GET_ASSAY_INFO)
        .U16(static_cast<unsigned>(n))
        .Bytes(std::span<const std::uint8_t>(_assayBlock).subspan(from, n))
        .Done();
}

Answer Device::WriteAssay(std::span<const std::uint8_t> request)
{
    constexpr std::uint8_t command = Code(COMMAND::WRITE_ASSAY);
    const std::size_t from = U16At(request, 1);
    const std::size_t cnt = U16At(request, 3);
    if (!_cartridge)
        return Answer::Refusal(command, Code(WA_Result::NotAllowedRegion));
    if (from >= kAssaySize)
        return Answer::Refusal(command, Code(WA_Result::InvalidOffset));
    // Unlike a read, a write is not shortened: it must fit the block, and its data must all be
    // present behind the 5-byte header. Both terms come from 16-bit fields, so the sum cannot
    // overflow.
    if (cnt == 0 || from + cnt > kAssaySize || request.size() < 5 + cnt)
        return Answer::Refusal(command, Code(WA_Result::InvalidLength));
    // Testing the first byte is enough, since a write runs upwards from there. The maker's fields
    // below the limit stay read-only.
    if (from < kAssayWritableFrom)
        return Answer::Refusal(command, Code(WA_Result::NotAllowedRegion));
    std::copy_n(request.begin() + 5, cnt, _assayBlock.begin() + static_cast<std::ptrdiff_t>(from));
    return Writer(COMMAND::WRITE_ASSAY).U16(static_cast<unsigned>(cnt)).Done();
}

Answer Device::ReadNvm(std::span<const std::uint8_t> request) const
{
    constexpr std::uint8_t command = Code(COMMAND::GET_NVM_DATA);
    const std::size_t from = U16At(request, 2);
    const std::size_t cnt = U16At(request, 4);
    // An offset equal to the size passes here and yields an answer with zero bytes.
    if (U8At(request, 1) != static_cast<std::uint8_t>(NvmType::Raw) || from > kNvmSize)
        return Answer::Refusal(command, Code(Result::Error));
    const std::size_t n = std::min(cnt, kNvmSize - from);
    return Writer(COMMAND::GET_NVM_DATA)
        .U16(static_cast<unsigned>(n))
        .Bytes(std::span<const std::uint8_t>(_nvm).subspan(from, n))
        .Done();
}

Answer Device::WriteNvm(std::span<const std::uint8_t> request)
{
    constexpr std::uint8_t command = Code(COMMAND::SET_NVM_DATA);
    const std::size_t from = U16At(request, 2);
    const std::size_t cnt = U16At(request, 4);
    // The data follow a 6-byte header, one byte longer than for the assay because of the type. A
    // length of zero is acknowledged and writes nothing.
    if (U8At(request, 1) != static_cast<std::uint8_t>(NvmType::Raw) || from + cnt > kNvmSize
        || request.size() < 6 + cnt)
        return Answer::Refusal(command, Code(Result::Error));
    std::copy_n(request.begin() + 6, cnt, _nvm.begin() + static_cast<std::ptrdiff_t>(from));
    return Writer(COMMAND::SET_NVM_DATA).U16(static_cast<unsigned>(cnt)).Done();
}

Answer Device::Confirm(std::span<const std::uint8_t> request)
{
    constexpr std::uint8_t command = Code(COMMAND::CONFIRM);
    const auto type = static_cast<ConfirmType>(U8At(request, 1));
    if (type != ConfirmType::GetReason && type != ConfirmType::Proceed
        && type != ConfirmType::Refuse)
        return Answer::Refusal(command, Code(Result::Error));
    const bool warning = _status == DeviceStatus::Warning;
    // Taken before the branches clear it, so the answer names the warning that was just confirmed
    // or refused. Without a warning it is 0.
    const std::int16_t reason = warning ? _warningReason : 0;
    if (warning && type == ConfirmType::Proceed) {
        _warningReason = 0;
        // A held run goes on from where it stopped. Without a run the device returns to the state
        // it had before the warning.
        _status = _running ? DeviceStatus::InProgress : _statusBeforeWarning;
    } else if (warning && type == ConfirmType::Refuse) {
        _warningReason = 0;
        // Refusing the warning gives up the run as if the user had stopped it, and the device
        // becomes Finished.
        if (_running)
            EndRun(Flag::UserInterrupted);
        else
            _status = _statusBeforeWarning;
    }
    return Writer(COMMAND::CONFIRM).U8(static_cast<unsigned>(type)).I16(reason).Done();
}

// Op 0 reads the log and op 2 sets the error counter.
Answer Device::Errors(std::span<const std::uint8_t> request)
{
    constexpr std::uint8_t command = Code(COMMAND::GET_ERRORS);
    const std::uint8_t op = U8At(request, 1);
    const std::size_t value = U16At(request, 2);
    if (op == 2) {
        _cntErrors = static_cast<std::uint16_t>(value);
        // With 5 entries and a value of 2, the 3 oldest go; 0 empties the log. A value above the
        // log's size changes the counter alone.
        if (_errorLog.size() > value) // the counter is how many entries the log keeps
            _errorLog.erase(_errorLog.begin(),
                            _errorLog.end() - static_cast<std::ptrdiff_t>(value));
        return Writer(COMMAND::GET_ERRORS).U8(op).Done();
    }
    if (op != 0)
        return Answer::Refusal(command, Code(Result::Error));
    // The most recent entries, oldest first, 6 bytes apart.
    const std::size_t n = std::min(value, _errorLog.size());
    Writer w(COMMAND::GET_ERRORS);
    w.U16(static_cast<unsigned>(n));
    // Starts `n` entries before the end: with 5 in the log and 2 asked for, entries 3 and 4 are
    // sent.
    for (std::size_t i = _errorLog.size() - n; i < _errorLog.size(); ++i)
        w.U32(_errorLog[i].uTime).U16(_errorLog[i].uErrorCode);
    return w.Done();
}

Answer Device::ResetError()
{
    if (_status != DeviceStatus::Error)
        return Answer::Refusal(Code(COMMAND::ERROR_RESET), Code(E_Result::NoErrors));
    // Clears the current code only; the counter and the log keep the history.
    _lastError = 0;
    _flags |= Bit(Flag::ErrorReset);
    // A Ready cartridge brings the device back to Ready. After an interrupted run the cartridge is
    // Used, so the device becomes Available.
    Settle();
    return Writer(COMMAND::ERROR_RESET).Done();
}

// Checks what the heater commands have in common, then branches on the command. The two references
// below are bound after the channel check, so they stay within the arrays.
Answer Device::Heater(std::span<const std::uint8_t> request)
{
    const std::uint8_t command = U8At(request, 0);
    const std::uint8_t channel = U8At(request, 1);
    if (request.size() < 2)
        return Answer::Refusal(command, Code(H_Result::InsufficientData));
    if (channel >= kHeaterChannels)
        return Answer::Refusal(command, Code(H_Result::InvalidChannel));
    SHeaterChannelParam& p = _heaterParams[channel];
    HeaterControl& hc = _heaterControl[channel];
    switch (static_cast<COMMAND>(command)) {
    case COMMAND::GET_HEATER_DATA: {
        const bool cycling = _running && _status != DeviceStatus::Warning;
        const int current = Temperature();
        // During a run the target is inferred from the reading. The two phases lie near 950 and
        // 600 with a jitter of 3 at most, so 800 tells them apart.
        const int set = cycling ? (current > 800 ? 950 : 600) : hc.temp;
        Writer w(COMMAND::GET_HEATER_DATA);
        w.U8(channel).I16(current).I16(set);
        w.U16(cycling ? (current > 800 ? 780u : 310u) : hc.pwm);
        // Falls as the temperature rises: 3342 at 251 and 1245 at 950.
        w.U16(static_cast<unsigned>(4095 - current * 3));
        w.U8(static_cast<unsigned>(cycling ? ChannelControl::PID : hc.control));
        return w.Done();
    }
    case COMMAND::GET_HEATER_PARAM: {
        Writer w(COMMAND::GET_HEATER_PARAM);
        w.U8(channel).I32(p.iP).I32(p.iI).I32(p.iD).I32(p.iIWindow);
        w.U16(p.nILimit & 0xFFFF).U16(p.nMaxPWM & 0xFFFF).I32(p.iTempOffset).I32(p.iTemp);
        return w.Done();
    }
    case COMMAND::SET_HEATER_PARAM:
        // Two leading bytes, four 32-bit values, two 16-bit ones and two more 32-bit ones make 2 +
        // 16 + 4 + 8 = 30. The GET_HEATER_PARAM answer has the same layout.
        if (request.size() < 30)
            return Answer::Refusal(command, Code(H_Result::InsufficientData));
        p.iP = I32At(request, 2);
        p.iI = I32At(request, 6);
        p.iD = I32At(request, 10);
        p.iIWindow = I32At(request, 14);
        p.nILimit = U16At(request, 18);
        p.nMaxPWM = U16At(request, 20);
        p.iTempOffset = I32At(request, 22);
        p.iTemp = I32At(request, 26);
        return Writer(COMMAND::SET_HEATER_PARAM).U8(channel).Done();
    default: // HEAT_CONTROL
        if (request.size() < 7)
            return Answer::Refusal(command, Code(H_Result::InsufficientData));
        if (request[2] > static_cast<std::uint8_t>(ChannelControl::PWM))
            return Answer::Refusal(command, Code(H_Result::InsufficientData));
        // Stored for any channel, but only channel 0 affects Temperature(), and a run takes
        // precedence over it.
        hc.control = static_cast<ChannelControl>(request[2]);
        hc.temp = static_cast<std::int16_t>(U16At(request, 3));
        hc.pwm = U16At(request, 5);
        return Writer(COMMAND::HEAT_CONTROL).U8(channel).Done();
    }
}

// --- Cluster -------------------------------------------------------------------------------

Device* Cluster::At(int address) const
{
    // Gives null outside the chain. The pointer belongs to the cluster and ends with the device's
    // removal.
    if (address < 0 || static_cast<std::size_t>(address) >= devices.size())
        return nullptr;
    return devices[static_cast<std::size_t>(address)].get();
}

Answer Cluster::Handle(std::uint8_t address, std::span<const std::uint8_t> request,
                       std::int64_t nowMs)
{
    const std::uint8_t command = U8At(request, 0);
    // Tested first, so requests for the whole chain also need a valid address, although their
    // answer does not depend on which one.
    if (address >= devices.size())
        return Answer::Failure(ERROR::WRONG_ADDRESS, command);
    switch (static_cast<COMMAND>(command)) {
    case COMMAND::ENUMERATE: {
        // The host is about to receive the current list, so the change counts as seen.
        clusterChanged = false;
        Writer w(COMMAND::ENUMERATE);
        w.U8(static_cast<unsigned>(devices.size()));
        for (std::size_t a = 0; a < devices.size(); ++a)
            w.U8(static_cast<unsigned>(a)).U64BE(devices[a]->Identity().serial);
        return w.Done();
    }
    case COMMAND::GET_DEVICE_STATUS_BUFFERED: {
        Writer w(COMMAND::GET_DEVICE_STATUS_BUFFERED);
        for (std::size_t a = 0; a < devices.size(); ++a) {
            // Also brings each device up to `nowMs`, so the entries describe one moment.
            const auto status = devices[a]->StatusBytes(nowMs, clusterChanged);
            // The length counts the address and the 21 status bytes, 22 in all, but not itself.
            // Each device takes 23 bytes, and four of them make an answer of 93 with the command.
            w.U8(1 + status.size()).U8(static_cast<unsigned>(a)).Bytes(status);
        }
        return w.Done();
    }
    default:
        // Advances the addressed device alone; the others catch up when they are next asked.
        return devices[address]->Handle(request, nowMs, clusterChanged);
    }
}

} // namespace Quenrix::Sim
