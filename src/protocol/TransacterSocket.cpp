/*
 * Forwards the transport calls to a server over one TCP connection. Each request is an opcode byte
 * with its fields, integers little-endian, and its reply is read in full before the next request
 * goes out. Init, List, Open, Write and Read connect on demand, while Close uses only a connection
 * that already exists. The stream has no markers to find a message start again, so a failed or
 * timed-out exchange drops the connection; otherwise a late reply would be taken for the answer to
 * the next request.
 */
#include "protocol/TransacterSocket.h"

#include "base/ByteOrder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <exception>
#include <utility>

namespace Quenrix {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kList = 'L';
constexpr std::uint8_t kOpen = 'O';
constexpr std::uint8_t kClose = 'C';
constexpr std::uint8_t kWrite = 'W';
constexpr std::uint8_t kRead = 'R';

// Waits until `fd` is ready for `events` or the deadline passes; false on time-out or error.
// Readiness includes hang-up and error; the next send or recv reports those.
bool WaitReady(int fd, short events, Clock::time_point deadline)
{
    // The remaining time is worked out anew on each pass, so signals that interrupt poll() cannot
    // extend the wait.
    for (;;) {
        // Rounds up: with 0.4 ms left, truncating would give a time-out of 0 and give up before
        // the deadline.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Past the deadline poll() still runs once with 0, so a socket that is already ready
        // counts as ready.
        const int timeout = left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, timeout);
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

bool IsHostChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
           || c == '.' || c == '_';
}

std::optional<std::uint16_t> ParsePort(std::string_view text)
{
    // Five digits at most keep the value at or below 99999, so the sum cannot overflow before the
    // range check.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

} // namespace

std::optional<TransacterSocket::Endpoint> TransacterSocket::ParseUri(std::string_view uri)
{
    constexpr std::string_view kScheme = "tcp://";
    if (!uri.starts_with(kScheme))
        return std::nullopt;
    uri.remove_prefix(kScheme.size());

    std::string_view host;
    std::string_view rest;
    // Brackets are needed because an IPv6 address contains colons itself; the port starts only
    // after the closing bracket.
    if (uri.starts_with('[')) {
        const std::size_t close = uri.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        host = uri.substr(1, close - 1);
        rest = uri.substr(close + 1);
        // Only the validity of the address matters here; the parsed form is discarded and
        // Connect() resolves the text again.
        in6_addr address{};
        if (host.empty() || host.size() >= INET6_ADDRSTRLEN
            || ::inet_pton(AF_INET6, std::string(host).c_str(), &address) != 1)
            return std::nullopt;
    } else {
        const std::size_t colon = uri.find(':');
        if (colon == std::string_view::npos)
            return std::nullopt;
        host = uri.substr(0, colon);
        rest = uri.substr(colon);
        // 253 is the longest DNS name; unbracketed IPv6 fails here on its second ':'.
        if (host.empty() || host.size() > 253 || !std::all_of(host.begin(), host.end(), IsHostChar))
            return std::nullopt;
    }
    if (!rest.starts_with(':'))
        return std::nullopt;
    const auto port = ParsePort(rest.substr(1));
    if (!port)
        return std::nullopt;
    return Endpoint{std::string(host), *port};
}

TransacterSocket::TransacterSocket(std::string host, std::uint16_t port)
    : _host(std::move(host)), _port(port)
{
}

TransacterSocket::TransacterSocket(int connectedFd) : _fd(connectedFd)
{
    // Takes over the descriptor and closes it later. It must be non-blocking, since Send() and
    // Receive() rely on EAGAIN to reach the wait that enforces the deadline; if that cannot be
    // set, the socket is dropped.
    if (_fd >= 0) {
        const int flags = ::fcntl(_fd, F_GETFL);
        if (flags < 0 || ::fcntl(_fd, F_SETFL, flags | O_NONBLOCK) < 0)
            Disconnect();
    }
}

TransacterSocket::~TransacterSocket()
{
    Disconnect();
}

bool TransacterSocket::Connect()
{
    if (_fd >= 0)
        return true;
    // Without a host there is nothing to dial, so an instance built on a ready descriptor stays
    // disconnected once it loses it.
    if (_host.empty())
        return false;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(_port);
    if (::getaddrinfo(_host.c_str(), port.c_str(), &hints, &found) != 0)
        return false;

    // One deadline covers all addresses together, so a silent first address can use up the time of
    // the later ones. It starts after getaddrinfo(), whose own duration is not limited here.
    const auto deadline = Clock::now() + kReplyTimeout;
    for (const addrinfo* ai = found; ai != nullptr && _fd < 0; ai = ai->ai_next) {
        const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                ai->ai_protocol);
        if (fd < 0)
            continue;
        bool connected = ::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0;
        // A non-blocking connect normally reports EINPROGRESS. The socket turns writable on
        // failure as well as on success, so SO_ERROR decides which it was.
        if (!connected && errno == EINPROGRESS && WaitReady(fd, POLLOUT, deadline)) {
            int error = 0;
            socklen_t length = sizeof error;
            connected = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
        if (!connected) {
            ::close(fd);
            continue;
        }
        // Requests are small and each waits for its reply: do not let Nagle hold them back.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        _fd = fd;
    }
    ::freeaddrinfo(found);
    return _fd >= 0;
}

// May be called repeatedly. Setting _fd to -1 is what lets the next Connect() dial again.
void TransacterSocket::Disconnect() noexcept
{
    if (_fd >= 0) {
        ::close(_fd);
        _fd = -1;
    }
    // An adopted socket has no address to come back to.
}

bool TransacterSocket::Send(std::span<const std::uint8_t> request, Clock::time_point deadline)
{
    while (!request.empty()) {
        // MSG_NOSIGNAL turns a broken connection into an EPIPE error; without it SIGPIPE would by
        // default end the process. send() may take only part of the data, and the loop continues
        // with the rest.
        const ssize_t sent = ::send(_fd, request.data(), request.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            request = request.subspan(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)
                   && WaitReady(_fd, POLLOUT, deadline)) {
            continue;
        } else {
            Disconnect();
            return false;
        }
    }
    return true;
}

// Fills the whole span or disconnects. An empty span succeeds without touching the socket, which
// List() needs for a serial of length 0.
bool TransacterSocket::Receive(std::span<std::uint8_t> reply, Clock::time_point deadline)
{
    while (!reply.empty()) {
        const ssize_t got = ::recv(_fd, reply.data(), reply.size(), 0);
        if (got > 0) {
            reply = reply.subspan(static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)
                   && WaitReady(_fd, POLLIN, deadline)) {
            continue;
        } else {
            // Also reached when recv() returns 0, meaning that the peer closed the connection
            // before the reply was complete.
            Disconnect();
            return false;
        }
    }
    return true;
}

// The status byte is 0 or 1; another value shows that the two sides are out of step. On nullopt
// the connection is already gone.
std::optional<std::uint8_t> TransacterSocket::ReceiveStatus(Clock::time_point deadline)
{
    std::array<std::uint8_t, 1> status{};
    if (!Receive(status, deadline))
        return std::nullopt;
    if (status[0] > 1) {
        Disconnect();
        return std::nullopt;
    }
    return status[0];
}

int TransacterSocket::Init()
{
    return Connect() ? 0 : -1;
}

void TransacterSocket::Exit()
{
    Disconnect();
}

// The reply is a 16-bit count, then for each serial a 16-bit length and its bytes. The vid and pid
// are not sent. Failure returns 0 with an empty list, never a partial one, because the serials are
// gathered in a local vector first.
int TransacterSocket::List(std::uint16_t, std::uint16_t, std::vector<std::string>& serials)
{
    serials.clear();
    if (!Connect())
        return 0;
    const auto deadline = Clock::now() + kReplyTimeout;
    const std::array<std::uint8_t, 1> request{kList};
    std::array<std::uint8_t, 2> field{};
    if (!Send(request, deadline) || !Receive(field, deadline))
        return 0;
    const auto count = ReadLE<std::uint16_t>(field, 0);

    try {
        std::vector<std::string> found;
        std::size_t total = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!Receive(field, deadline))
                return 0;
            const auto length = ReadLE<std::uint16_t>(field, 0);
            // The running total is checked before the text is allocated or read, so a reply cannot
            // grow the list's text beyond kMaxListBytes.
            total += length;
            if (total > kMaxListBytes) {
                Disconnect();
                return 0;
            }
            std::string serial(length, '\0');
            if (!Receive(std::span(reinterpret_cast<std::uint8_t*>(serial.data()), length),
                         deadline))
                return 0;
            // Adds the NUL that listed serials carry: bytes 04 00 "AB12" become "AB12\0". Open()
            // strips it again.
            serial.push_back('\0');
            found.push_back(std::move(serial));
        }
        serials = std::move(found);
    } catch (const std::exception&) {
        // An exception such as a failed allocation can leave part of the reply unread, so the
        // connection cannot be reused.
        Disconnect();
        return 0;
    }
    return static_cast<int>(serials.size());
}

int TransacterSocket::Open(std::uint16_t, std::uint16_t, const std::string& serial)
{
    std::string_view text = serial;
    if (text.ends_with('\0'))
        text.remove_suffix(1);
    // The length travels in 16 bits; a longer text would be cut to a wrong length and its
    // remainder read as further requests.
    if (text.size() > UINT16_MAX)
        return 1;
    if (!Connect())
        return 1;
    const auto deadline = Clock::now() + kReplyTimeout;
    // For "AB12" the head is 'O', 4, 0. An empty serial sends just 'O', 0, 0, as the second Send()
    // then has nothing to do.
    std::array<std::uint8_t, 3> head{kOpen};
    WriteLE(std::span(head), 1, static_cast<std::uint16_t>(text.size()));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!Send(head, deadline) || !Send(std::span(bytes, text.size()), deadline))
        return 1;
    const auto status = ReceiveStatus(deadline);
    // An empty optional never equals 0, so a lost connection also gives 1.
    return status == std::uint8_t{0} ? 0 : 1;
}

void TransacterSocket::Close()
{
    // No connection is made just to close a unit. After a successful exchange the connection stays
    // up for the next call.
    if (_fd < 0)
        return;
    const auto deadline = Clock::now() + kReplyTimeout;
    const std::array<std::uint8_t, 1> request{kClose};
    if (!Send(request, deadline))
        return;
    // The server's only answer is 0; anything else means we no longer understand each other.
    if (const auto status = ReceiveStatus(deadline); status && *status != 0)
        Disconnect();
}

int TransacterSocket::Write(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kHidReportSize || !Connect())
        return -1;
    const auto deadline = Clock::now() + kReplyTimeout;
    std::array<std::uint8_t, 1 + kReportSize> request{kWrite};
    // The leading report number is not sent: of the 65 bytes given, the last 64 follow the opcode.
    std::copy(bytes.begin() + 1, bytes.end(), request.begin() + 1);
    if (!Send(request, deadline))
        return -1;
    return ReceiveStatus(deadline) == std::uint8_t{0} ? 0 : -1;
}

int TransacterSocket::Read(Report& bytes, std::uint32_t nTimeout)
{
    bytes.fill(0);
    if (!Connect())
        return -1;
    // The time-out also travels in the request, so the wait here is longer by kReadMargin to let a
    // reply sent at the last moment still arrive.
    const auto deadline = Clock::now() + std::chrono::milliseconds(nTimeout) + kReadMargin;
    std::array<std::uint8_t, 5> request{kRead};
    // A time-out of 500 goes out as F4 01 00 00 after the opcode.
    WriteLE(std::span(request), 1, nTimeout);
    std::array<std::uint8_t, 1 + kReportSize> reply{};
    // The reply has its full 65 bytes even when the status is 1. Testing the status first would
    // leave 64 bytes in the stream for the next call to misread.
    if (!Send(request, deadline) || !Receive(reply, deadline))
        return -1;
    if (reply[0] > 1) {
        Disconnect();
        return -1;
    }
    if (reply[0] != 0)
        return -1;
    std::copy(reply.begin() + 1, reply.end(), bytes.begin());
    return 0;
}

} // namespace Quenrix
