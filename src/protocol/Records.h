#pragma once

#include "protocol/Enums.h"

#include <cstdint>
#include <string>
#include <vector>

// Value records filled or consumed by the device commands. They are plain values, copied
// wherever they are passed. Field names, order and widths follow the wire protocol and,
// for SDeviceStatus, the stored completed-test record: do not reorder them.
namespace Quenrix {

// Where a device is reached: the cluster (its master's serial as the transport lists it,
// trailing NUL included; empty on the BLE link) and the address behind the master
// (0 is the master itself).
struct SAddress {
    std::string sSerial;
    std::uint8_t nAddress = 0;

    friend bool operator==(const SAddress&, const SAddress&) = default;
};

// One entry of an enumeration.
struct SDevice {
    std::uint8_t nAddress = 0;
    std::uint64_t nSerial = 0;

    friend bool operator==(const SDevice&, const SDevice&) = default;
};

struct SDeviceInfo {
    std::uint16_t nProtocolVersion = 0;
    std::uint16_t nHardwareVersion = 0;
    std::uint16_t nFirmwareVersion = 0;
    std::uint8_t nProductionMonth = 0;
    std::uint8_t nProductionYear = 0;
    std::uint64_t nSerial = 0;
    std::uint32_t nRevision = 0;
    std::uint16_t nCommandMaxSize = 0;
    std::uint8_t nCntDetChannels = 0;
    std::uint8_t nCntHeatChannels = 0;
    std::uint8_t nFirmwareRevisionFlag = 0;
    // The 8 bytes the device sends, each one character (Latin-1), then one NUL: always 9
    // characters after a successful read; empty when the read failed.
    std::string szMfgSerial;

    friend bool operator==(const SDeviceInfo&, const SDeviceInfo&) = default;
};

struct SDeviceStatus {
    DeviceStatus status = DeviceStatus::Initialization;
    AssayStatus assayStatus = AssayStatus::Rejected;
    std::uint16_t uSecFromStart = 0;
    std::uint16_t uPercentComplete = 0;
    std::uint16_t uTemp = 0; // tenths of a degree
    std::uint16_t uCntPoints = 0;
    Flag Flags = Flag::None;
    std::uint8_t uPercentBatteryCharge = 0;
    std::uint16_t uLastError = 0;
    std::uint16_t uCntErrors = 0;
    std::uint16_t uPretreatmentStep = 0;
    std::uint16_t uNpressPoint = 0;

    friend bool operator==(const SDeviceStatus&, const SDeviceStatus&) = default;
};

struct SInclination {
    std::int16_t Alpha = 0;
    std::int16_t Beta = 0;
    std::int32_t AccelX = 0;
    std::int32_t AccelY = 0;
    std::int32_t AccelZ = 0;

    friend bool operator==(const SInclination&, const SInclination&) = default;
};

struct SError {
    std::uint32_t uTime = 0;
    std::uint16_t uErrorCode = 0;
    std::uint16_t uParams = 0;

    friend bool operator==(const SError&, const SError&) = default;
};

struct SPowerInfo {
    std::uint8_t Status = 0;
    std::uint16_t Voltage = 0;
    std::int16_t Current = 0;
    std::int16_t Temp = 0;
    std::uint16_t CurrentMah = 0;
    std::uint16_t TotalMah = 0;
    std::uint16_t IRes = 0;
    std::uint8_t Health = 0;

    friend bool operator==(const SPowerInfo&, const SPowerInfo&) = default;
};

struct SHeaterChannelData {
    std::int16_t iTempCurrent = 0;
    std::int16_t iTempSet = 0;
    std::uint16_t nPWM = 0;
    std::uint16_t nRawAdc = 0;
    ChannelControl tempControl = ChannelControl::Off;

    friend bool operator==(const SHeaterChannelData&, const SHeaterChannelData&) = default;
};

// One heater channel's regulator. nILimit and nMaxPWM travel as 16-bit values.
struct SHeaterChannelParam {
    std::int32_t iP = 0;
    std::int32_t iI = 0;
    std::int32_t iD = 0;
    std::int32_t iIWindow = 0;
    std::uint32_t nILimit = 0;
    std::uint32_t nMaxPWM = 0;
    std::int32_t iTempOffset = 0;
    std::int32_t iTemp = 0;

    friend bool operator==(const SHeaterChannelParam&, const SHeaterChannelParam&) = default;
};

// Transport settings; declared for completeness, nothing reads or writes it.
struct SSett {
    std::uint16_t nReadTimeout = 0;
};

// A plain holder of one device's address, information and status.
struct CQuenrix {
    SAddress Address;
    SDeviceInfo DeviceInfo;
    SDeviceStatus DeviceStatus;
};

// Measured points as an n x 4 grid of raw detector readings: row i is point i, column c
// the optical channel c (0..3). A failed read gives a 0 x 0 grid; an empty answer 0 x 4.
struct PointGrid {
    int rows = 0;
    int columns = 0;
    std::vector<std::uint16_t> values; // row-major, rows * columns

    std::uint16_t At(int row, int column) const { return values[row * columns + column]; }

    friend bool operator==(const PointGrid&, const PointGrid&) = default;
};

} // namespace Quenrix
