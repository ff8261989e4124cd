#include "support/LoopbackBridge.h"

#include "base/ByteOrder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <deque>
#include <optional>
#include <stdexcept>

namespace Quenrix::Testing {

namespace {

// TCP may split a field: a 4-byte time-out arriving as 3 bytes and then 1 takes two rounds. False
// means the stream ended or recv() failed; size 0 succeeds without touching the socket.
bool ReceiveAll(int fd, void* data, std::size_t size)
{
    auto* p = static_cast<std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t got = ::recv(fd, p, size, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool SendAll(int fd, const std::vector<std::uint8_t>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // would by default end the whole test process.
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

} // namespace

LoopbackBridge::LoopbackBridge()
{
    _listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (_listenFd < 0)
        throw std::runtime_error("LoopbackBridge: socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname() reads back below.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(_listenFd, 16) != 0
        || ::getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(_listenFd);
        throw std::runtime_error("LoopbackBridge: cannot listen on 127.0.0.1");
    }
    _port = ntohs(address.sin_port);
    // Started in the body, not the initializer list: _acceptThread is declared before _lock and
    // _connections, which AcceptLoop() uses and which must be constructed first.
    _acceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackBridge::~LoopbackBridge()
{
    Stop();
}

void LoopbackBridge::AddUnit(std::string serial, UnitScript script)
{
    std::lock_guard lock(_lock);
    _units.emplace_back(std::move(serial), std::move(script));
}

std::size_t LoopbackBridge::Accepted() const
{
    std::lock_guard lock(_lock);
    return _accepted;
}

bool LoopbackBridge::WaitForWaitingReads(std::size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock lock(_lock);
    // The reader raises the count and enters its wait under the same lock, so a count seen here
    // means those threads are really waiting. A count of 0 returns true at once.
    return _changed.wait_for(lock, limit, [&] { return _waitingReads >= count; });
}

// Call without _lock held, since a thread being joined may still need it to finish its command.
// All sockets are shut down before the first join, so the threads wind down together.
void LoopbackBridge::Cut(std::vector<std::unique_ptr<Connection>>& connections)
{
    // shutdown() wakes a thread blocked in recv(); the fd stays valid until after the join.
    for (auto& connection : connections)
        ::shutdown(connection->fd, SHUT_RDWR);
    for (auto& connection : connections) {
        connection->thread.join();
        ::close(connection->fd);
    }
}

void LoopbackBridge::DropConnections()
{
    std::vector<std::unique_ptr<Connection>> dropped;
    {
        std::lock_guard lock(_lock);
        for (auto& connection : _connections)
            connection->dropped = true;
        dropped.swap(_connections);
    }
    _changed.notify_all();
    Cut(dropped);
}

void LoopbackBridge::Stop()
{
    {
        std::lock_guard lock(_lock);
        _stopping = true;
    }
    _changed.notify_all();
    if (_acceptThread.joinable()) {
        // Wakes accept() on Linux; the flag tells the loop it was no accident.
        ::shutdown(_listenFd, SHUT_RDWR);
        _acceptThread.join();
        ::close(_listenFd);
        _listenFd = -1;
    }
    // Collected after the accept thread has been joined, so no connection can be added behind this
    // swap.
    std::vector<std::unique_ptr<Connection>> remaining;
    {
        std::lock_guard lock(_lock);
        remaining.swap(_connections);
    }
    Cut(remaining);
}

void LoopbackBridge::AcceptLoop()
{
    for (;;) {
        const int fd = ::accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        // Taken only after accept4() returns, so the lock is free while the loop waits for a
        // client.
        std::lock_guard lock(_lock);
        if (_stopping) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ++_accepted;
        auto connection = std::make_unique<Connection>();
        connection->fd = fd;
        // The Connection is on the heap, so this reference survives growth of the vector and the
        // swap in DropConnections().
        Connection& served = *connection;
        _connections.push_back(std::move(connection));
        // Started under the lock, so Stop() and DropConnections() never see an unstarted thread.
        served.thread = std::thread([this, &served] { Serve(served); });
    }
}

void LoopbackBridge::Serve(Connection& connection)
{
    const int fd = connection.fd;
    std::optional<UnitScript> unit; // the open unit's script
    std::deque<Report> replies;

    for (;;) {
        std::uint8_t command = 0;
        if (!ReceiveAll(fd, &command, 1))
            return;
        std::vector<std::uint8_t> answer;
        switch (command) {
        case 'L': {
            std::lock_guard lock(_lock);
            answer.resize(2);
            WriteLE(std::span(answer), 0, static_cast<std::uint16_t>(_units.size()));
            for (const auto& [serial, script] : _units) {
                const std::size_t at = answer.size();
                answer.resize(at + 2);
                WriteLE(std::span(answer), at, static_cast<std::uint16_t>(serial.size()));
                answer.insert(answer.end(), serial.begin(), serial.end());
            }
            break;
        }
        case 'O': {
            std::array<std::uint8_t, 2> field{};
            if (!ReceiveAll(fd, field.data(), field.size()))
                return;
            std::string serial(ReadLE<std::uint16_t>(field, 0), '\0');
            if (!ReceiveAll(fd, serial.data(), serial.size()))
                return;
            unit.reset();
            replies.clear();
            std::lock_guard lock(_lock);
            for (const auto& [known, script] : _units) {
                if (known == serial) {
                    unit = script;
                    break;
                }
            }
            answer.push_back(unit ? 0 : 1);
            break;
        }
        case 'C':
            unit.reset();
            replies.clear();
            answer.push_back(0);
            break;
        case 'W': {
            Report written{};
            if (!ReceiveAll(fd, written.data(), written.size()))
                return;
            if (unit) {
                for (const Report& reply : (*unit)(written))
                    replies.push_back(reply);
            }
            answer.push_back(unit ? 0 : 1);
            break;
        }
        case 'R': {
            std::array<std::uint8_t, 4> field{};
            if (!ReceiveAll(fd, field.data(), field.size()))
                return;
            const std::chrono::milliseconds timeout(ReadLE<std::uint32_t>(field, 0));
            if (unit && replies.empty()) {
                std::unique_lock lock(_lock);
                ++_waitingReads;
                _changed.notify_all();
                _changed.wait_for(lock, timeout, [&] { return _stopping || connection.dropped; });
                --_waitingReads;
            }
            answer.assign(1 + kReportSize, 0);
            if (unit && !replies.empty()) {
                answer[0] = 0;
                std::copy(replies.front().begin(), replies.front().end(), answer.begin() + 1);
                replies.pop_front();
            } else {
                answer[0] = 1;
            }
            break;
        }
        default:
            return; // not the bridge protocol: hang up
        }
        if (!SendAll(fd, answer))
            return;
    }
}

} // namespace Quenrix::Testing
