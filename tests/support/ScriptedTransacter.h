#pragma once

#include "protocol/ITransacter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <vector>

namespace Quenrix::Testing {

// A device's answer cut into reports the way a device sends them: full 57-byte chunks,
// total length in bytes 2-3, chunk length in byte 4.
inline std::vector<Report> AnswerReports(const std::vector<std::uint8_t>& payload,
                                         std::uint8_t address = 0)
{
    std::vector<Report> reports;
    const std::size_t total = payload.size();
    std::size_t offset = 0;
    do {
        Report r{};
        const std::size_t chunk = std::min<std::size_t>(57, total - offset);
        r[0] = static_cast<std::uint8_t>(offset);
        r[1] = static_cast<std::uint8_t>(offset >> 8);
        r[2] = static_cast<std::uint8_t>(total);
        r[3] = static_cast<std::uint8_t>(total >> 8);
        r[4] = static_cast<std::uint8_t>(chunk);
        r[6] = address;
        if (chunk > 0)
            std::memcpy(r.data() + 7, payload.data() + offset, chunk);
        reports.push_back(r);
        offset += chunk;
    } while (offset < total);
    return reports;
}

// An error answer: bit 7 of byte 5, the error class at byte 7, the code at byte 9.
inline Report ErrorReport(std::uint8_t errorClass, std::uint8_t code)
{
    Report r{};
    r[2] = 3;
    r[4] = 3;
    r[5] = 0x80;
    r[7] = errorClass;
    r[9] = code;
    return r;
}

// A transport that records what is written and plays back scripted reports. Opens, writes
// and reads can be made to fail at a chosen call.
class ScriptedTransacter : public ITransacter {
public:
    std::vector<std::vector<std::uint8_t>> written; // every Write, in its 65-byte form
    std::deque<Report> replies;                     // served by Read in order
    std::vector<std::string> listed;
    std::vector<std::string> openedSerials;
    std::vector<std::uint32_t> readTimeouts;
    int opens = 0;
    int closes = 0;
    int inits = 0;
    int exits = 0;
    bool failOpen = false;
    std::optional<int> failWriteAt; // index of the Write that fails
    bool isOpen = false;

    void Answer(const std::vector<std::uint8_t>& payload)
    {
        for (const Report& r : AnswerReports(payload))
            replies.push_back(r);
    }

    int Init() override
    {
        ++inits;
        return 0;
    }
    void Exit() override { ++exits; }
    int List(std::uint16_t, std::uint16_t, std::vector<std::string>& serials) override
    {
        serials = listed;
        return static_cast<int>(listed.size());
    }
    int Open(std::uint16_t, std::uint16_t, const std::string& serial) override
    {
        ++opens;
        openedSerials.push_back(serial);
        if (failOpen)
            return 1;
        isOpen = true;
        return 0;
    }
    void Close() override
    {
        ++closes;
        isOpen = false;
    }
    int Write(std::span<const std::uint8_t> bytes) override
    {
        if (!isOpen)
            return -1;
        if (failWriteAt && *failWriteAt == static_cast<int>(written.size())) {
            written.emplace_back(bytes.begin(), bytes.end());
            return -1;
        }
        written.emplace_back(bytes.begin(), bytes.end());
        return 0;
    }
    int Read(Report& bytes, std::uint32_t nTimeout) override
    {
        readTimeouts.push_back(nTimeout);
        bytes.fill(0);
        if (!isOpen || replies.empty())
            return -1;
        bytes = replies.front();
        replies.pop_front();
        return 0;
    }
};

} // namespace Quenrix::Testing
