// The report bridge client against a hostile server: the input (after its first byte) is
// everything the server ever answers, followed by end of stream. The first byte picks which
// request of the cycle goes first, so every reply decoder gets to see the input's first bytes.

#include "protocol/TransacterSocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Quenrix::kHidReportSize;
using Quenrix::Report;
using Quenrix::TransacterSocket;

// The replies are written before the client runs, so they must fit in the socket buffer.
constexpr std::size_t kMaxInput = 64 * 1024;

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Reads away the client's requests so that its sends never wait for buffer space.
void Drain(int fd)
{
    std::uint8_t sink[4096];
    while (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
    }
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// One request of the cycle List, Open, Write, Read, Close, with the invariants of its result.
void Step(TransacterSocket& client, int op, std::vector<std::string>& serials)
{
    switch (op) {
    case 0: {
        const int count = client.List(0x1209, 0xB151, serials);
        Check(count == static_cast<int>(serials.size()));
        for (const auto& serial : serials)
            Check(!serial.empty() && serial.back() == '\0');
        break;
    }
    case 1: {
        const int result =
            client.Open(0x1209, 0xB151, serials.empty() ? std::string("A3\0", 3) : serials.front());
        Check(result == 0 || result == 1);
        break;
    }
    case 2: {
        std::array<std::uint8_t, kHidReportSize> hid{};
        for (std::size_t i = 1; i < hid.size(); ++i)
            hid[i] = static_cast<std::uint8_t>(i);
        const int result = client.Write(hid);
        Check(result == 0 || result == -1);
        break;
    }
    case 3: {
        Report report;
        report.fill(0xAA);
        const int result = client.Read(report, 0);
        Check(result == 0 || result == -1);
        if (result != 0)
            Check(std::all_of(report.begin(), report.end(), [](std::uint8_t b) { return b == 0; }));
        break;
    }
    default:
        client.Close();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > kMaxInput)
        return 0;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    // End of stream after the replies ends every wait of the client at once.
    if (WriteAll(fds[1], data + 1, size - 1) && ::shutdown(fds[1], SHUT_WR) == 0) {
        TransacterSocket client(fds[0]);
        std::vector<std::string> serials;
        // Every step that succeeds consumes at least one reply byte and a failure is final
        // (an adopted socket is never replaced), so the client is done within size steps.
        for (std::size_t step = 0; step <= size && client.IsConnected(); ++step) {
            Step(client, static_cast<int>((data[0] + step) % 5), serials);
            Drain(fds[1]);
        }
        Check(!client.IsConnected());
    } else {
        ::close(fds[0]);
    }
    ::close(fds[1]);
    return 0;
}
