/*
 * Puts a Simulator on a TCP socket so that other processes can use its devices. Listen binds the
 * socket and starts one accepting thread, which gives each client a thread running Serve, a loop
 * of one-byte requests and their replies on a private SimTransacter. Connection threads don't
 * close their sockets: they mark themselves done, and ReapFinished or Stop joins them and closes
 * the descriptors. The connection list is guarded by _lockConnections, and _stopping tells the
 * threads to finish.
 */
#include "sim/BridgeServer.h"

#include "base/ByteOrder.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Quenrix::Sim {

namespace {

// Reads exactly `size` bytes; false on end of stream or error.
bool ReadAll(int fd, void* data, std::size_t size)
{
    auto* out = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::recv(fd, out, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns a vanished peer into an
// error return instead of a SIGPIPE, which by default would end the process.
bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* in = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, in, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        in += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

BridgeServer::BridgeServer(std::shared_ptr<Simulator> simulator) : _simulator(std::move(simulator))
{
}

BridgeServer::~BridgeServer()
{
    Stop();
}

bool BridgeServer::Listen(const std::string& host, std::uint16_t port, std::string* error)
{
    auto fail = [&](std::string reason) {
        if (error)
            *error = std::move(reason);
        if (_listenFd >= 0)
            ::close(_listenFd);
        _listenFd = -1;
        return false;
    };
    if (_listenFd >= 0)
        return fail("already listening");

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0)
        return fail("cannot resolve " + host + ": " + ::gai_strerror(rc));
    std::string reason = "no address";
    // The first address that both binds and listens is used and later ones aren't tried. If none
    // works, the reason of the last attempt goes into the message.
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            reason = std::strerror(errno);
            continue;
        }
        const int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 && ::listen(fd, 16) == 0) {
            _listenFd = fd;
            break;
        }
        reason = std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (_listenFd < 0)
        return fail("cannot listen on " + host + ":" + service + ": " + reason);

    // Asks the socket for its real port, since a requested port 0 lets the system choose one.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&bound), &length);
    _port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                        : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
    _stopping = false;
    _acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

// The accepting thread is ended first, so it can't add a connection after the list is taken below.
// A second call, or one without a Listen before it, returns at once.
void BridgeServer::Stop()
{
    if (_listenFd < 0 && !_acceptThread.joinable())
        return;
    _stopping = true;
    if (_listenFd >= 0)
        ::shutdown(_listenFd, SHUT_RDWR); // wakes accept()
    if (_acceptThread.joinable())
        _acceptThread.join();
    if (_listenFd >= 0)
        ::close(_listenFd);
    _listenFd = -1;

    // Splicing moves the list nodes but not the Connection objects, so the references held by the
    // Serve threads stay valid, and the joins run without the lock.
    std::list<Connection> connections;
    {
        std::lock_guard lock(_lockConnections);
        for (Connection& c : _connections)
            ::shutdown(c.fd, SHUT_RDWR); // wakes recv()
        connections.splice(connections.end(), _connections);
    }
    for (Connection& c : connections) {
        if (c.thread.joinable())
            c.thread.join();
        ::close(c.fd);
    }
}

// Called when a client is accepted, so a finished connection keeps its thread and descriptor until
// the next client arrives or Stop runs.
void BridgeServer::ReapFinished()
{
    std::list<Connection> finished;
    {
        std::lock_guard lock(_lockConnections);
        for (auto it = _connections.begin(); it != _connections.end();) {
            auto next = std::next(it);
            if (it->done)
                finished.splice(finished.end(), _connections, it);
            it = next;
        }
    }
    for (Connection& c : finished) {
        c.thread.join();
        ::close(c.fd);
    }
}

void BridgeServer::AcceptLoop()
{
    while (!_stopping) {
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // shut down, or the socket is unusable
        }
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        ReapFinished();
        std::lock_guard lock(_lockConnections);
        if (_stopping) {
            ::close(fd);
            return;
        }
        // The list keeps the element's address stable while others come and go; the new thread
        // works on this reference.
        Connection& c = _connections.emplace_back();
        c.fd = fd;
        c.thread = std::thread([this, &c] { Serve(c); });
    }
}

void BridgeServer::Serve(Connection& connection)
{
    const int fd = connection.fd;
    // The in-process transport without latency: the network is this link's latency.
    SimTransacter unit(_simulator, std::chrono::microseconds(0));
    unit.Init();
    std::uint8_t request = 0;
    while (!_stopping && ReadAll(fd, &request, 1)) {
        bool ok = true;
        switch (request) {
        // The reply is a 16-bit little-endian count, then for each serial its 16-bit length and
        // its bytes: for AB and C that makes 2 + 4 + 3 = 9 bytes.
        case 'L': {
            std::vector<std::string> serials = _simulator->ListSerials();
            std::vector<std::uint8_t> reply(2);
            WriteLE<std::uint16_t>(reply, 0, static_cast<std::uint16_t>(serials.size()));
            for (const std::string& s : serials) {
                const std::size_t at = reply.size();
                reply.resize(at + 2 + s.size());
                WriteLE<std::uint16_t>(reply, at, static_cast<std::uint16_t>(s.size()));
                std::memcpy(reply.data() + at + 2, s.data(), s.size());
            }
            ok = WriteAll(fd, reply.data(), reply.size());
            break;
        }
        case 'O': {
            std::uint8_t lengthBytes[2];
            ok = ReadAll(fd, lengthBytes, 2);
            if (!ok)
                break;
            std::string serial(ReadLE<std::uint16_t>(lengthBytes, 0), '\0');
            ok = ReadAll(fd, serial.data(), serial.size());
            if (!ok)
                break;
            // A device that can't be opened is answered with status 1 and the client stays
            // connected, free to try another serial.
            const std::uint8_t status = unit.Open(0x1209, 0xB151, serial) == 0 ? 0 : 1;
            ok = WriteAll(fd, &status, 1);
            break;
        }
        case 'C': {
            unit.Close();
            const std::uint8_t status = 0;
            ok = WriteAll(fd, &status, 1);
            break;
        }
        case 'W': {
            // The wire carries the report without its leading byte, which stays 0.
            std::array<std::uint8_t, kHidReportSize> report{};
            ok = ReadAll(fd, report.data() + 1, kReportSize);
            if (!ok)
                break;
            const std::uint8_t status = unit.Write(report) == 0 ? 0 : 1;
            ok = WriteAll(fd, &status, 1);
            break;
        }
        case 'R': {
            std::uint8_t timeoutBytes[4];
            ok = ReadAll(fd, timeoutBytes, 4);
            if (!ok)
                break;
            // The cap limits how long a client can hold this thread in Read. Shutting down the
            // socket doesn't wake that wait, so Stop may have to sit it out.
            const std::uint32_t timeout =
                std::min(ReadLE<std::uint32_t>(timeoutBytes, 0), kMaxReadTimeoutMs);
            // The reply has the same length on failure, with zeros after the status 1, so the
            // client can read a fixed number of bytes.
            std::array<std::uint8_t, 1 + kReportSize> reply{};
            Report report;
            reply[0] = unit.Read(report, timeout) == 0 ? 0 : 1;
            if (reply[0] == 0)
                std::memcpy(reply.data() + 1, report.data(), kReportSize);
            ok = WriteAll(fd, reply.data(), reply.size());
            break;
        }
        default:
            ok = false; // not a request of the protocol: drop the client
            break;
        }
        if (!ok)
            break;
    }
    unit.Close();
    // The peer learns at once that we are done; the descriptor is closed when reaped.
    ::shutdown(fd, SHUT_RDWR);
    // Set at the end because ReapFinished joins whatever is marked; marking earlier would make the
    // accepting thread wait for this one.
    connection.done = true;
}

} // namespace Quenrix::Sim
