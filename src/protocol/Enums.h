#pragma once

#include <cstdint>

// State enumerations, status flags, per-command result codes and the wire codes of the
// device protocol. Every enumeration is one byte on the wire; values outside the named
// ones can arrive from a device and are carried unchanged.
namespace Quenrix {

enum class DeviceStatus : std::uint8_t {
    Initialization = 0,
    Available = 1,
    Ready = 2,
    InProgress = 3,
    Finished = 4,
    Error = 5,
    Maintenance = 6,
    FirmwareUpdate = 7,
    Warning = 8,
};

enum class AssayStatus : std::uint8_t {
    Rejected = 0,
    Injected = 1,
    Ready = 2,
    Used = 3,
    Expired = 4,
    Error = 5,
    UnsupportedFirmware = 6,
    UnsupportedSoftware = 7,
};

// Bit flags of SDeviceStatus::Flags.
enum class Flag : std::uint8_t {
    None = 0,
    PoweredUpRecently = 1,
    UserInterrupted = 2,
    ErrorInterrupted = 4,
    Pretreatment = 8,
    ErrorReset = 16,
    ClusterChanged = 32,
    WarningTripped = 64,
};

constexpr Flag operator|(Flag a, Flag b)
{
    return static_cast<Flag>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr Flag operator&(Flag a, Flag b)
{
    return static_cast<Flag>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr bool HasFlag(Flag flags, Flag bit)
{
    return (flags & bit) != Flag::None;
}

enum class DisplayType : std::uint8_t { PingTimeSec = 0, LineNumber = 1, Sound = 2 };

enum class ChannelControl : std::uint8_t { Off = 0, PID = 1, PWM = 2 };

enum class NvmType : std::uint8_t { Raw = 0 };

enum class ConfirmType : std::uint8_t { Refuse = 0, Proceed = 1, GetReason = 255 };

// How the multi-device layer polls status: one request per device or one per cluster.
enum class StatusMode : std::int32_t { Single = 0, Array = 1 };

// Result enumerations. They share 0 Success, 11 ClusterChanged, 253 DeviceError,
// 254 TransactError (BLE engine failures) and 255 Disconnect, and differ in the
// command-specific codes 1 to 6. A transport failure is always 1.
enum class Result : std::uint8_t {
    Success = 0,
    ErrorIO = 1,
    Error = 2,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class S_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    NotReady = 2,
    TestAlreadyInProgress = 3,
    TestNotRunning = 4,
    WrongTimeLimit = 5,
    DeviceImproperPosition = 6,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class GP_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    InvalidMask = 2,
    InvalidRType = 3,
    OutOfBounds = 4,
    MaxResponseSizeExceded = 5,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class GAI_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    InvalidOffset = 2,
    InvalidLength = 3,
    MaxResponseSizeExceded = 4,
    Busy = 5,
    NotAllowedRegion = 6,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class WA_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    InvalidOffset = 2,
    InvalidLength = 3,
    Busy = 5,
    NotAllowedRegion = 6,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class SAS_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    WrongStatus = 2,
    CartridgeNotInstalled = 3,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class E_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    NoErrors = 2,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class SDD_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    InsufficientData = 2,
    InvalidRType = 3,
    InvalidData = 4,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class H_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    InvalidChannel = 2,
    InsufficientData = 3,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

enum class DC_Result : std::uint8_t {
    Success = 0,
    UnknownCommand = 1,
    InvalidRType = 2,
    InsufficientData = 3,
    ClusterChanged = 11,
    DeviceError = 253,
    TransactError = 254,
    Disconnect = 255,
};

// Command codes: the first byte of every request and of every normal response.
enum class COMMAND : std::uint8_t {
    GET_DEVICE_INFO = 2,
    GET_DEVICE_STATUS = 3,
    GET_PD_DATA = 4,
    SET_TEST_STATE = 5,
    GET_HEATER_DATA = 7,
    GET_HEATER_PARAM = 8,
    SET_HEATER_PARAM = 9,
    HEAT_CONTROL = 16,
    GET_RAW_DETECTOR_DATA = 34,
    DETECTOR_CONTROL = 52,
    ENUMERATE = 53,
    GET_ASSAY_INFO = 55,
    WRITE_ASSAY = 56,
    SET_ASSAY_STATUS = 57,
    GET_INCLINATION = 58,
    GET_NVM_DATA = 64,
    SET_NVM_DATA = 65,
    CONFIRM = 66,
    GET_ERRORS = 69,
    SET_DISPLAYED_DATA = 70,
    GET_POWER_INFO = 73,
    GET_DEVICE_STATUS_BUFFERED = 83,
    ERROR_RESET = 120,
};

// Error classes a device puts in the first payload byte of an error response. Only
// CLUSTER_CHANGED is acted on; the others are kept for diagnostics.
enum class ERROR : std::uint8_t {
    UNKNOWN_COMMAND = 5,
    WRONG_ADDRESS = 10,
    CLUSTER_CHANGED = 11,
    COMMAND_SPECIFIC = 160,
    INVALID_HEADER = 192,
    INVALID_PACKET_SEQUENCE = 193,
    CRYPT_CRC = 208,
    WRONG_CRYPT_SIZE = 209,
};

} // namespace Quenrix
