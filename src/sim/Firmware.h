#pragma once

#include "protocol/Records.h"
#include "sim/CurveModel.h"
#include "sim/Framing.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quenrix::Sim {

// What a device is, fixed at manufacture.
struct DeviceIdentity {
    std::uint64_t serial = 0;
    std::uint16_t hardwareVersion = 0;
    std::uint16_t firmwareVersion = 0;
    std::uint32_t revision = 0;
    std::uint8_t productionMonth = 1;
    std::uint8_t productionYear = 24;
    std::array<char, 8> mfgSerial{};
};

// The virtual firmware of one device: its state machine, its run with the measured points,
// its memories and sensors, and the answers to every device command.
//
// A run measures point 0 at its start and one more every 30 s of run time, so a run of T
// seconds ends with T / 30 + 1 points (3600 s: 121). uSecFromStart counts run seconds,
// uPercentComplete tenths of a percent (0..1000), uTemp tenths of a degree (950 for 10 s and
// 600 for 20 s of every 30 s cycle, 251 idle). The battery loses 5 % per hour of run. A run
// lasts 1 s to 4 h; a points answer holds at most 8191 points (65535 bytes).
//
// State is advanced lazily: every entry point takes the current device time and first brings
// the device up to it, so a jump of the clock completes whatever would have happened in
// between. Time never runs backwards here (an earlier time is taken as "no time passed").
// Not thread-safe: the simulator owns every device and calls it under its one lock.
class Device {
public:
    static constexpr std::int64_t kPointIntervalMs = 30'000;
    static constexpr int kMaxRunSeconds = 4 * 3600;
    static constexpr std::size_t kNvmSize = 256;
    static constexpr std::size_t kAssaySize = 52;
    // Bytes 0..25 of the assay block are the cartridge maker's; the device writes only after.
    static constexpr std::size_t kAssayWritableFrom = 26;
    static constexpr std::size_t kMaxPointsPerAnswer = 8191; // 7 + 8 * 8191 = 65535 bytes
    static constexpr std::size_t kMaxErrorLog = 256;
    static constexpr int kHeaterChannels = 2;
    static constexpr std::int64_t kInitializationMs = 2000;
    static constexpr double kBatteryDrainPerHour = 5.0; // percent of charge per hour of run

    Device(DeviceIdentity identity, CurveModel curve, std::uint64_t seed);

    const DeviceIdentity& Identity() const { return _identity; }

    // Every answer of this device to `request` (command code first). `clusterChanged` is the
    // master's flag, carried in the status.
    Answer Handle(std::span<const std::uint8_t> request, std::int64_t nowMs, bool clusterChanged);

    // The 21 status bytes of GET_DEVICE_STATUS (after the command code).
    std::array<std::uint8_t, 21> StatusBytes(std::int64_t nowMs, bool clusterChanged);
    SDeviceStatus Status(std::int64_t nowMs, bool clusterChanged);
    SDeviceInfo Info() const;

    // Control. Each returns an empty string or the reason it cannot be done.
    std::string InsertCartridge(AssayStatus status, std::int64_t nowMs);
    std::string RemoveCartridge(std::int64_t nowMs);
    std::string RaiseWarning(std::int16_t reason, std::int64_t nowMs);
    std::string RaiseError(std::uint16_t code, std::int64_t nowMs);
    std::string SetStatus(DeviceStatus status, std::int64_t nowMs);
    void SetCurve(const CurveModel& curve) { _curve = curve; }
    const CurveModel& Curve() const { return _curve; }
    void SetBattery(double percent, std::int64_t nowMs);
    // Power comes (back): the device reports Initialization for a moment, then its state.
    void PowerUp(std::int64_t nowMs);

    // Brings the state up to `nowMs`: runs end, points appear, the battery drains.
    void AdvanceTo(std::int64_t nowMs);

private:
    struct HeaterControl {
        ChannelControl control = ChannelControl::Off;
        std::int16_t temp = 0;
        std::uint16_t pwm = 0;
    };

    DeviceStatus ReportedStatus(std::int64_t nowMs) const;
    std::size_t PointsDue() const;
    void GrowPoints();
    void EndRun(Flag why);
    void Settle(); // Available or Ready from the cartridge, after a hold ends
    std::uint16_t Temperature() const;
    std::array<std::uint16_t, 4> PointAt(int index) const;
    void ResetAssayBlock();

    Answer Points(std::span<const std::uint8_t> request);
    Answer TestState(std::span<const std::uint8_t> request, std::int64_t nowMs);
    Answer AssayStatusChange(std::span<const std::uint8_t> request, std::int64_t nowMs);
    Answer ReadAssay(std::span<const std::uint8_t> request) const;
    Answer WriteAssay(std::span<const std::uint8_t> request);
    Answer ReadNvm(std::span<const std::uint8_t> request) const;
    Answer WriteNvm(std::span<const std::uint8_t> request);
    Answer Confirm(std::span<const std::uint8_t> request);
    Answer Errors(std::span<const std::uint8_t> request);
    Answer ResetError();
    Answer Heater(std::span<const std::uint8_t> request);

    DeviceIdentity _identity;
    CurveModel _curve;
    std::uint64_t _seed;

    std::int64_t _lastUpdateMs = 0;
    std::int64_t _initUntilMs = 0;
    std::int64_t _poweredUpUntilMs = 0;

    DeviceStatus _status = DeviceStatus::Available;
    DeviceStatus _statusBeforeWarning = DeviceStatus::Available;
    bool _cartridge = true;
    AssayStatus _assay = AssayStatus::Injected;
    std::uint8_t _flags = 0;

    bool _running = false; // a run is under way (also while held by a warning)
    std::int64_t _runDurationMs = 0;
    std::int64_t _runElapsedMs = 0;
    bool _runEverStarted = false;
    std::vector<std::array<std::uint16_t, 4>> _points;
    std::size_t _pointCounter = 0;

    double _battery = 100.0;
    std::uint16_t _lastError = 0;
    std::uint16_t _cntErrors = 0;
    std::vector<SError> _errorLog;
    std::int16_t _warningReason = 0;

    std::array<std::uint8_t, kNvmSize> _nvm{};
    std::array<std::uint8_t, kAssaySize> _assayBlock{};
    std::array<SHeaterChannelParam, kHeaterChannels> _heaterParams{};
    std::array<HeaterControl, kHeaterChannels> _heaterControl{};
    std::array<bool, 4> _leds{true, true, true, true};
    std::uint8_t _pingTime = 0;
    std::uint16_t _lineNumber = 0;
    std::uint8_t _volume = 0;
    std::uint8_t _soundDuration = 0;
};

// The firmware of one master and the devices behind it (address 0 is the master itself).
// Answers the cluster-wide commands (ENUMERATE, GET_DEVICE_STATUS_BUFFERED), routes the
// others to the addressed device and keeps the cluster-changed flag. Not thread-safe: owned
// by the simulator and used under its lock.
class Cluster {
public:
    explicit Cluster(std::string serial) : _serial(std::move(serial)) {}

    const std::string& Serial() const { return _serial; }
    bool plugged = true;
    // Detached clusters (replaced by a scenario's fleet) never come back.
    bool detached = false;
    bool clusterChanged = false;
    std::vector<std::unique_ptr<Device>> devices;

    Answer Handle(std::uint8_t address, std::span<const std::uint8_t> request, std::int64_t nowMs);
    Device* At(int address) const;

private:
    std::string _serial;
};

} // namespace Quenrix::Sim
