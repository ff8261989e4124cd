#pragma once

#include "protocol/Enums.h"
#include "protocol/ITransacter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// A transport that passes everything to another one (the simulator's) and notes each request
// it writes, so tests can count what a layer or an updater sent.
namespace Quenrix::Testing {

// One request as the layer sent it: the cluster, the address and the payload of its first
// report (enough for every request the layer makes).
struct Request {
    std::string serial;
    std::uint8_t address = 0;
    std::vector<std::uint8_t> payload;

    COMMAND Command() const { return static_cast<COMMAND>(payload.at(0)); }
};

// Every request of every transport of one layer, in the order they were written.
class Wire {
public:
    void Add(Request r)
    {
        std::lock_guard lock(_lock);
        _requests.push_back(std::move(r));
    }
    std::size_t Size() const
    {
        std::lock_guard lock(_lock);
        return _requests.size();
    }
    int Count(COMMAND command) const { return static_cast<int>(Since(0, command).size()); }
    // The requests since `mark` (a Size()), optionally of one command only.
    std::vector<Request> Since(std::size_t mark, std::optional<COMMAND> only = {}) const
    {
        std::lock_guard lock(_lock);
        std::vector<Request> out;
        for (std::size_t i = mark; i < _requests.size(); ++i)
            if (!only || _requests[i].Command() == *only)
                out.push_back(_requests[i]);
        return out;
    }

private:
    mutable std::mutex _lock; // guards _requests
    std::vector<Request> _requests;
};

// Passes everything to the simulator's transport and notes each request on the wire.
class RecordingTransacter final : public ITransacter {
public:
    RecordingTransacter(std::shared_ptr<ITransacter> inner, std::shared_ptr<Wire> wire)
        : _inner(std::move(inner)), _wire(std::move(wire))
    {
    }
    int Init() override { return _inner->Init(); }
    void Exit() override { _inner->Exit(); }
    int List(std::uint16_t v, std::uint16_t p, std::vector<std::string>& serials) override
    {
        return _inner->List(v, p, serials);
    }
    int Open(std::uint16_t v, std::uint16_t p, const std::string& serial) override
    {
        _opened = serial;
        return _inner->Open(v, p, serial);
    }
    void Close() override { _inner->Close(); }
    int Write(std::span<const std::uint8_t> bytes) override
    {
        // 65-byte form: offset at 1-2, chunk length at 5, address at 7, payload from 8.
        if (bytes.size() == kHidReportSize && bytes[1] == 0 && bytes[2] == 0)
            _wire->Add(
                {_opened, bytes[7],
                 std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 8 + bytes[5])});
        return _inner->Write(bytes);
    }
    int Read(Report& bytes, std::uint32_t timeout) override { return _inner->Read(bytes, timeout); }

private:
    std::shared_ptr<ITransacter> _inner;
    std::shared_ptr<Wire> _wire;
    std::string _opened;
};

} // namespace Quenrix::Testing
