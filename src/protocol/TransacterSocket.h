#pragma once

#include "protocol/ITransacter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quenrix {

// ITransacter as a client of a report bridge: a device server (the simulator, or a machine
// with the units attached) reached over one TCP connection per instance, `tcp://HOST:PORT`.
// Requests go out one at a time and each waits for its reply.
//
// Connection: made lazily by the first operation that needs it (Init() included) and again by
// the first operation after any failure; a failed Init() does not stop later attempts. Any
// socket error, end of stream, missing reply within its deadline or malformed reply closes the
// connection. The instance owns its socket; Exit() and the destructor close it. An instance
// that adopted a socket closes it the same way and never reconnects. The units opened over a
// connection end with it (the server keeps them per connection).
//
// Deadlines: a Read() waits at most its time-out plus kReadMargin for the reply; every other
// request kReplyTimeout, which also bounds connecting (name resolution excepted).
//
// Results (nothing throws): Init() 0 when connected, else -1. List() the number of serials,
// each with one NUL appended (as the HID transport lists them); 0 and no serials on failure.
// Open() 0 when the server opened the unit, else 1. Write() 0 when the server accepted the
// report, else -1 (also, without sending anything, when the span is not 65 bytes). Read() 0
// with the report, else -1 with a zeroed report. Close() reports nothing.
//
// Threads: one instance serves one thread at a time; instances share nothing.
class TransacterSocket final : public ITransacter {
public:
    struct Endpoint {
        std::string host; // a name, an IPv4 address or an IPv6 address without brackets
        std::uint16_t port = 0;
        bool operator==(const Endpoint&) const = default;
    };

    static constexpr std::chrono::milliseconds kReplyTimeout{5000};
    static constexpr std::chrono::milliseconds kReadMargin{2000};
    // A List() reply whose serials add up past this many bytes is refused.
    static constexpr std::size_t kMaxListBytes = std::size_t{1} << 20;

    // `tcp://HOST:PORT` with HOST a name, a dotted IPv4 address or a bracketed IPv6 address and
    // PORT in 1..65535; nullopt for anything else (other schemes, paths, missing parts).
    static std::optional<Endpoint> ParseUri(std::string_view uri);

    // Connects to `host`:`port` when first needed.
    TransacterSocket(std::string host, std::uint16_t port);
    // Adopts `connectedFd`, a connected stream socket: the instance owns it from here on and
    // makes it non-blocking. With a negative fd every operation fails.
    explicit TransacterSocket(int connectedFd);
    ~TransacterSocket() override;

    TransacterSocket(const TransacterSocket&) = delete;
    TransacterSocket& operator=(const TransacterSocket&) = delete;

    int Init() override;
    void Exit() override;
    int List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials) override;
    // A trailing NUL of `serial` (the listed form) is not sent.
    int Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial = {}) override;
    // Does not connect: a new connection has nothing open.
    void Close() override;
    int Write(std::span<const std::uint8_t> bytes) override;
    int Read(Report& bytes, std::uint32_t nTimeout) override;

    // Whether a connection is open now (it may still turn out to be broken on the next call).
    bool IsConnected() const noexcept { return _fd >= 0; }

private:
    using Clock = std::chrono::steady_clock;

    bool Connect();
    void Disconnect() noexcept;
    bool Send(std::span<const std::uint8_t> request, Clock::time_point deadline);
    bool Receive(std::span<std::uint8_t> reply, Clock::time_point deadline);
    // A one-byte status reply of 0 or 1; anything else is malformed and disconnects.
    std::optional<std::uint8_t> ReceiveStatus(Clock::time_point deadline);

    std::string _host; // empty for an adopted socket: nothing to reconnect to
    std::uint16_t _port = 0;
    int _fd = -1;
};

} // namespace Quenrix
