/*
 * Exercises the TCP client side of the transacter against two kinds of server. The fixture runs a
 * LoopbackBridge with two echoing units and covers normal sessions, time-outs, lost connections
 * and a stopped server. CannedServer sends fixed bytes instead, for replies that are cut short,
 * oversized or carry an unknown status. Throughout, a refusal inside the protocol leaves the
 * connection up, while a broken or malformed reply closes it, so IsConnected() and the bridge's
 * count of accepted connections are checked beside the return values. A later call may connect
 * again, but a unit opened earlier must then be opened anew.
 */
#include "protocol/TransacterSocket.h"

#include "support/LoopbackBridge.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Quenrix {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using Testing::LoopbackBridge;

constexpr std::uint16_t kVid = 0x1209;
constexpr std::uint16_t kPid = 0xB151;

using HidReport = std::array<std::uint8_t, kHidReportSize>;

// Puts the 64 report bytes behind a leading zero byte, the 65-byte shape that Write takes.
HidReport HidForm(const Report& report)
{
    HidReport hid{};
    std::copy(report.begin(), report.end(), hid.begin() + 1);
    return hid;
}

// Fills a report with consecutive values that wrap at 256. Different starting values give
// different reports, so a reply left over from an earlier exchange cannot pass for the current
// one.
Report Numbered(std::uint8_t first)
{
    Report report;
    for (std::size_t i = 0; i < report.size(); ++i)
        report[i] = static_cast<std::uint8_t>(first + i);
    return report;
}

// A unit that answers every written report with that report, its last byte replaced by `tag`,
// so a reply shows both what the unit received and which unit answered.
Testing::UnitScript Echo(std::uint8_t tag)
{
    return [tag](const Report& written) {
        Report reply = written;
        reply.back() = tag;
        return std::vector<Report>{reply};
    };
}

// Builds the reply that Echo(tag) gives for a report. The last byte of the sent report is lost in
// the exchange, so tests compare with this and not with what they sent.
Report Tagged(Report report, std::uint8_t tag)
{
    report.back() = tag;
    return report;
}

class TransacterSocketBridge : public testing::Test {
protected:
    TransacterSocketBridge()
    {
        // B7 is added ahead of A3 on purpose for the order check in the list test; sorting would
        // reverse them.
        bridge.AddUnit("B7", Echo(0xB7));
        bridge.AddUnit("A3", Echo(0xA3));
    }

    LoopbackBridge bridge;
};

TEST_F(TransacterSocketBridge, ListAppendsNulAndKeepsServerOrder)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    std::vector<std::string> serials = {"stale"};
    // No Init() came before: the call makes its own connection.
    EXPECT_EQ(client.List(kVid, kPid, serials), 2);
    // The serials were added without a NUL, and the client's list carries one at the end of each.
    // Open is given this same form.
    EXPECT_EQ(serials, (std::vector<std::string>{"B7\0"s, "A3\0"s}));
}

TEST_F(TransacterSocketBridge, OpenWriteReadRoundTrip)
{
    TransacterSocket client("localhost", bridge.Port());
    ASSERT_EQ(client.Init(), 0);
    ASSERT_EQ(client.Open(kVid, kPid, "A3\0"s), 0);
    const Report sent = Numbered(1);
    ASSERT_EQ(client.Write(HidForm(sent)), 0);
    Report received{};
    ASSERT_EQ(client.Read(received, 1000), 0);
    EXPECT_EQ(received, Tagged(sent, 0xA3));
    // Init, Open, Write and Read shared one connection; a reconnect in between would have lost the
    // opened unit.
    EXPECT_EQ(bridge.Accepted(), 1u);
}

TEST_F(TransacterSocketBridge, ReadTimeOutFailsWithZerosAndKeepsSession)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    ASSERT_EQ(client.Open(kVid, kPid, "B7\0"s), 0);
    Report received;
    received.fill(0xAA);
    // Nothing was written, so the echoing unit has no reply and the 20 ms run out.
    EXPECT_EQ(client.Read(received, 20), -1);
    EXPECT_EQ(received, Report{});

    const Report sent = Numbered(9);
    // Works without another Open, because a time-out is an answer within the protocol and not a
    // broken connection.
    ASSERT_EQ(client.Write(HidForm(sent)), 0);
    ASSERT_EQ(client.Read(received, 1000), 0);
    EXPECT_EQ(received, Tagged(sent, 0xB7));
    EXPECT_EQ(bridge.Accepted(), 1u);
}

TEST_F(TransacterSocketBridge, UnknownUnitDoesNotOpen)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    EXPECT_EQ(client.Open(kVid, kPid, "C1\0"s), 1);
    EXPECT_EQ(client.Write(HidForm(Numbered(0))), -1); // nothing open on the server
    Report received;
    received.fill(0xAA);
    // The long timeout is the point: waiting it out would hold the test for a minute.
    EXPECT_EQ(client.Read(received, 60000), -1); // answered at once: nothing open
    EXPECT_EQ(received, Report{});
    EXPECT_TRUE(client.IsConnected());
}

TEST_F(TransacterSocketBridge, WrongSizeWriteSendsNothing)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    const HidReport hid{};
    EXPECT_EQ(client.Write(std::span(hid).first(kReportSize)), -1);
    // Not even a connection was made, so the size is checked before the client tries to reach the
    // server.
    EXPECT_EQ(bridge.Accepted(), 0u);
}

TEST_F(TransacterSocketBridge, ConnectionsToDifferentUnitsStaySeparate)
{
    // Runs one client through 50 exchanges with its own unit. The tag in the last byte exposes a
    // reply from the other unit, and the changing start value exposes a reply from another round.
    auto session = [this](std::string serial, std::uint8_t tag, int& failures) {
        TransacterSocket client("127.0.0.1", bridge.Port());
        if (client.Open(kVid, kPid, serial) != 0) {
            ++failures;
            return;
        }
        for (std::uint8_t i = 0; i < 50; ++i) {
            const Report sent = Numbered(i);
            Report received{};
            if (client.Write(HidForm(sent)) != 0 || client.Read(received, 1000) != 0
                || received != Tagged(sent, tag))
                ++failures;
        }
    };
    int failuresA = 0;
    int failuresB = 0;
    // std::thread copies its arguments, so std::ref is needed for the counts to reach the outer
    // variables. Each thread writes only its own counter, and both are read after the joins.
    std::thread a(session, "A3\0"s, std::uint8_t{0xA3}, std::ref(failuresA));
    std::thread b(session, "B7\0"s, std::uint8_t{0xB7}, std::ref(failuresB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA, 0);
    EXPECT_EQ(failuresB, 0);
    EXPECT_EQ(bridge.Accepted(), 2u);
}

TEST_F(TransacterSocketBridge, DroppedSessionFailsThenReconnects)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    ASSERT_EQ(client.Open(kVid, kPid, "A3\0"s), 0);
    // The client is not told; it finds out through its next call, which therefore fails.
    bridge.DropConnections();

    EXPECT_EQ(client.Write(HidForm(Numbered(0))), -1);
    EXPECT_FALSE(client.IsConnected());

    // The next call connects again; the new connection has nothing open yet.
    Report received;
    received.fill(0xAA);
    // The failure has another cause than the Write above: the connection is new and up, but the
    // server has no unit open on it. That is why IsConnected() is true here and was false there.
    EXPECT_EQ(client.Read(received, 0), -1);
    EXPECT_EQ(received, Report{});
    EXPECT_TRUE(client.IsConnected());
    ASSERT_EQ(client.Open(kVid, kPid, "A3\0"s), 0);
    ASSERT_EQ(client.Write(HidForm(Numbered(5))), 0);
    ASSERT_EQ(client.Read(received, 1000), 0);
    EXPECT_EQ(received, Tagged(Numbered(5), 0xA3));
    // The first connection and one replacement; the Open, Write and Read after the failed Read
    // reused the second.
    EXPECT_EQ(bridge.Accepted(), 2u);
}

TEST_F(TransacterSocketBridge, ExitClosesAndNextCallReconnects)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    ASSERT_EQ(client.Init(), 0);
    client.Exit();
    EXPECT_FALSE(client.IsConnected());
    std::vector<std::string> serials;
    EXPECT_EQ(client.List(kVid, kPid, serials), 2);
    // One connection from Init() and one from List() after Exit().
    EXPECT_EQ(bridge.Accepted(), 2u);
}

TEST_F(TransacterSocketBridge, StoppedServerGivesFailureValues)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    ASSERT_EQ(client.Open(kVid, kPid, "A3\0"s), 0);
    bridge.Stop();

    std::vector<std::string> serials = {"stale"};
    // List has no error value of its own: a lost server looks like one without units, and the old
    // entries are still cleared.
    EXPECT_EQ(client.List(kVid, kPid, serials), 0);
    EXPECT_TRUE(serials.empty());
    EXPECT_EQ(client.Init(), -1); // nothing listens on the port any more
    EXPECT_EQ(client.Open(kVid, kPid, "A3\0"s), 1);
    EXPECT_EQ(client.Write(HidForm(Numbered(0))), -1);
    Report received;
    received.fill(0xAA);
    EXPECT_EQ(client.Read(received, 1000), -1);
    EXPECT_EQ(received, Report{});
    // Must be harmless with no connection and no server left.
    client.Close();
    EXPECT_FALSE(client.IsConnected());
}

TEST_F(TransacterSocketBridge, StopEndsAWaitingReadPromptly)
{
    TransacterSocket client("127.0.0.1", bridge.Port());
    ASSERT_EQ(client.Open(kVid, kPid, "A3\0"s), 0);
    // Starts at the success value, so the -1 checked later can only come from Read.
    int result = 0;
    Report received;
    received.fill(0xAA);
    std::thread reader([&] { result = client.Read(received, 60000); });
    // Stop() must not run before the server holds the waiting Read; otherwise the test would cover
    // a refused request and not an interrupted wait.
    ASSERT_TRUE(bridge.WaitForWaitingReads(1, 5s));

    const auto start = std::chrono::steady_clock::now();
    bridge.Stop();
    reader.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // Reading result is free of a race only because the join comes first.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(received, Report{});
}

// Accepts one connection, answers it with fixed bytes whatever it asks, half-closes, and waits
// for the client to hang up. For replies that no well-behaved bridge would send.
class CannedServer {
public:
    // Port 0 lets the system pick a free port, and getsockname reads it back. The thread starts
    // last, once the socket listens and the port is known, so a client can connect as soon as the
    // constructor returns.
    explicit CannedServer(std::string reply) : _reply(std::move(reply))
    {
        _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (_listenFd < 0 || ::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(_listenFd, 1) != 0
            || ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("CannedServer: cannot listen");
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~CannedServer()
    {
        ::shutdown(_listenFd, SHUT_RDWR); // in case no client came
        // Join before closing: Serve may still be using the listening descriptor in accept.
        _thread.join();
        ::close(_listenFd);
    }
    std::uint16_t Port() const { return _port; }

private:
    void Serve()
    {
        const int fd = ::accept(_listenFd, nullptr, nullptr);
        if (fd < 0)
            return;
        // send may take only part of a large reply, so the loop goes on from the bytes already
        // accepted. MSG_NOSIGNAL turns a client that has hung up into an error return; the default
        // SIGPIPE would end the test program.
        for (std::size_t done = 0; done < _reply.size();) {
            const ssize_t sent =
                ::send(fd, _reply.data() + done, _reply.size() - done, MSG_NOSIGNAL);
            if (sent <= 0)
                break; // the client refused the rest
            done += static_cast<std::size_t>(sent);
        }
        ::shutdown(fd, SHUT_WR);
        // The request is read and thrown away until the client closes. Closing a TCP socket with
        // unread input can reset the connection and cost the client the reply.
        char sink[256];
        while (::recv(fd, sink, sizeof sink, 0) > 0) {
        }
        ::close(fd);
    }

    std::string _reply;
    int _listenFd = -1;
    std::uint16_t _port = 0;
    std::thread _thread;
};

// Encodes a count or length as two bytes, low byte first: 17 becomes 0x11 0x00.
std::string U16(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A complete reply of 17 serials of 65535 bytes: only the 1 MiB bound refuses it (at the 17th).
std::string OversizedList()
{
    // Sixteen serials hold 1,048,560 bytes, 16 short of 1 MiB; the seventeenth brings them to
    // 1,114,095. Counts and lengths are all truthful, so no other check can refuse the reply.
    std::string reply = U16(17);
    for (int i = 0; i < 17; ++i)
        reply += U16(65535) + std::string(65535, 'x');
    return reply;
}

TEST(TransacterSocketHostile, ListRepliesAreCheckedAndBounded)
{
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::string> listed;
        bool connected;
    };
    // A declared count or length that the stream does not fulfil costs the connection and the
    // whole list, including serials already received. A count of zero is a valid reply, and an
    // empty serial still gets its NUL.
    const Case cases[] = {
        {"no reply", "", {}, false},
        {"half a count", "\x02", {}, false},
        {"fewer serials than counted", U16(2) + U16(1) + "A", {}, false},
        {"serial shorter than declared", U16(1) + U16(65535) + "AB", {}, false},
        {"serials past 1 MiB", OversizedList(), {}, false},
        {"no units", U16(0), {}, true},
        {"an empty serial", U16(1) + U16(0), {"\0"s}, true},
    };
    for (const auto& c : cases) {
        CannedServer server(c.reply);
        TransacterSocket client("127.0.0.1", server.Port());
        std::vector<std::string> serials = {"stale"};
        EXPECT_EQ(client.List(kVid, kPid, serials), static_cast<int>(c.listed.size())) << c.what;
        EXPECT_EQ(serials, c.listed) << c.what;
        // Tells the refused replies from the true "no units" reply, since both give 0 and an empty
        // list.
        EXPECT_EQ(client.IsConnected(), c.connected) << c.what;
    }
}

TEST(TransacterSocketHostile, MalformedRepliesFailAndDisconnect)
{
    enum class Op { Open, Write, Read, Close };
    struct Case {
        const char* what;
        Op op;
        std::string reply;
        int result;
    };
    // Open signals failure with 1, Write and Read with -1. The "\x00"s form is needed where the
    // status is zero, because a plain literal would give an empty string.
    const Case cases[] = {
        {"open: no reply", Op::Open, "", 1},
        {"open: unknown status", Op::Open, "\x07", 1},
        {"write: unknown status", Op::Write, "\x02", -1},
        {"write: no reply", Op::Write, "", -1},
        {"read: short report", Op::Read, "\x00"s + std::string(10, 'r'), -1},
        {"read: unknown status", Op::Read, "\x05" + std::string(64, 'r'), -1},
        {"close: unknown status", Op::Close, "\x09", 0},
    };
    for (const auto& c : cases) {
        CannedServer server(c.reply);
        TransacterSocket client("127.0.0.1", server.Port());
        // Connecting first as a separate step shows that the failure below comes from the reply
        // and not from the connection.
        ASSERT_EQ(client.Init(), 0) << c.what;
        Report received;
        received.fill(0xAA);
        // Close returns nothing, so its case keeps this 0 and is judged by the lost connection
        // alone.
        int result = 0;
        switch (c.op) {
        case Op::Open:
            result = client.Open(kVid, kPid, "A3\0"s);
            break;
        case Op::Write:
            result = client.Write(HidForm(Numbered(0)));
            break;
        case Op::Read:
            result = client.Read(received, 100);
            break;
        case Op::Close:
            client.Close();
            break;
        }
        EXPECT_EQ(result, c.result) << c.what;
        if (c.op == Op::Read) {
            EXPECT_EQ(received, Report{}) << c.what;
        }
        EXPECT_FALSE(client.IsConnected()) << c.what;
    }
}

TEST(TransacterSocket, AdoptedSocketIsNeverReplaced)
{
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    // The reply is queued before the client asks, so the test needs no second thread.
    const std::string reply = "\x00"s; // Open succeeds, then the peer says no more
    ASSERT_EQ(::send(fds[1], reply.data(), reply.size(), 0), 1);
    ::shutdown(fds[1], SHUT_WR);

    // The client takes over fds[0]; the test closes just its own end.
    TransacterSocket client(fds[0]);
    EXPECT_EQ(client.Init(), 0);
    EXPECT_EQ(client.Open(kVid, kPid, "A3\0"s), 0);
    // The peer's end still accepts the request, but no status follows, only the end of the stream.
    EXPECT_EQ(client.Write(HidForm(Numbered(0))), -1);
    EXPECT_FALSE(client.IsConnected());
    // A client built from a descriptor has no address to connect to, so once that socket is lost
    // it stays lost.
    EXPECT_EQ(client.Init(), -1);
    EXPECT_EQ(TransacterSocket(-1).Init(), -1);
    ::close(fds[1]);
}

TEST(TransacterSocket, ParseUriAcceptsOnlyTcpHostPort)
{
    using Endpoint = TransacterSocket::Endpoint;
    // Ports run from 1 to 65535 in plain digits, where a leading zero is allowed: 08080 gives
    // 8080. An IPv6 address must stand in brackets, since its own colons would hide where the port
    // starts, and brackets accept nothing but IPv6. The brackets are not part of the parsed host.
    const std::vector<std::pair<std::string, std::optional<Endpoint>>> cases = {
        {"tcp://127.0.0.1:5000", Endpoint{"127.0.0.1", 5000}},
        {"tcp://localhost:1", Endpoint{"localhost", 1}},
        {"tcp://sim-host.lab_2.example:65535", Endpoint{"sim-host.lab_2.example", 65535}},
        {"tcp://[::1]:8080", Endpoint{"::1", 8080}},
        {"tcp://[fe80::2:3]:08080", Endpoint{"fe80::2:3", 8080}},
        {"", std::nullopt},
        {"tcp://", std::nullopt},
        {"tcp://host", std::nullopt},
        {"tcp://host:", std::nullopt},
        {"tcp://:80", std::nullopt},
        {"tcp://host:0", std::nullopt},
        {"tcp://host:65536", std::nullopt},
        {"tcp://host:123456", std::nullopt},
        {"tcp://host:+80", std::nullopt},
        {"tcp://host:8a", std::nullopt},
        {"tcp://host:80/", std::nullopt},
        {"tcp://ho st:80", std::nullopt},
        {"tcp://::1:80", std::nullopt},
        {"tcp://[::1]80", std::nullopt},
        {"tcp://[::1:80", std::nullopt},
        {"tcp://[]:80", std::nullopt},
        {"tcp://[no::pe::x]:80", std::nullopt},
        {"tcp://[127.0.0.1]:80", std::nullopt},
        {"udp://host:80", std::nullopt},
        {"host:80", std::nullopt},
    };
    for (const auto& [uri, endpoint] : cases) {
        const auto parsed = TransacterSocket::ParseUri(uri);
        EXPECT_EQ(parsed.has_value(), endpoint.has_value()) << uri;
        // Both must be present before they are dereferenced; a mismatch was already reported
        // above.
        if (parsed && endpoint) {
            EXPECT_EQ(*parsed, *endpoint) << uri;
        }
    }
}

} // namespace
} // namespace Quenrix
