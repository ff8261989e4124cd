#pragma once

#include "protocol/Enums.h"
#include "protocol/ITransacter.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Quenrix::Sim {

// One answer of the firmware before it is cut into reports. A normal answer's payload starts
// with the echoed command code; an error answer's payload is the error class, the command and
// the command-specific code (payload bytes 0, 1 and 2).
struct Answer {
    std::vector<std::uint8_t> payload;
    bool error = false;

    static Answer Refusal(std::uint8_t command, std::uint8_t code);
    static Answer Failure(ERROR errorClass, std::uint8_t command, std::uint8_t code = 0);
};

inline constexpr std::size_t kChunkSize = 57;
inline constexpr std::size_t kMaxAnswerSize = 65535;
inline constexpr std::uint8_t kErrorBit = 0x80;

// The reports of `answer` from the device at `address`: 57-byte chunks, each with its offset,
// the total length, its own length and the error bit. Payloads beyond 65535 bytes are cut.
std::vector<Report> Frame(const Answer& answer, std::uint8_t address);

// Collects the chunks of one request as they arrive. A plain value owned by one client port
// and used by that port's thread only.
class RequestAssembler {
public:
    struct Request {
        std::uint8_t address = 0;
        std::vector<std::uint8_t> payload;
    };
    struct Outcome {
        bool complete = false;
        std::optional<ERROR> broken; // set when the chunk does not fit the request in progress
        Request request;             // valid when complete (or broken: its address)
    };

    // Longest request the firmware accepts; the host's request buffer holds 65 bytes.
    static constexpr std::size_t kMaxRequestSize = 1024;

    Outcome Feed(const Report& report);
    void Reset();

private:
    bool _active = false;
    std::size_t _expectedOffset = 0;
    std::size_t _total = 0;
    Request _request;
};

} // namespace Quenrix::Sim
