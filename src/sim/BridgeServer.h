#pragma once

#include "sim/Simulator.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Quenrix::Sim {

// Serves a Simulator over the TCP report bridge protocol, so that `--transport tcp://...`
// reaches the virtual fleet from another process or machine. Every connection gets its own
// simulator port (its own open unit) and its own thread; requests are answered in order.
//
// Listen() and Stop() are called by the owner's thread; the accept and connection threads
// are the server's own. Stop() (and the destructor) closes every socket and joins every
// thread promptly, also while connections wait in a Read.
class BridgeServer {
public:
    explicit BridgeServer(std::shared_ptr<Simulator> simulator);
    ~BridgeServer();
    BridgeServer(const BridgeServer&) = delete;
    BridgeServer& operator=(const BridgeServer&) = delete;

    // Binds and starts accepting. `host` is an IPv4 or IPv6 address or a name; port 0 picks
    // a free one. false with a one-line reason when the address cannot be bound.
    bool Listen(const std::string& host, std::uint16_t port, std::string* error = nullptr);
    std::uint16_t Port() const { return _port; }
    void Stop();

    // Upper bound of a Read's time-out, so a client cannot park a connection thread forever.
    static constexpr std::uint32_t kMaxReadTimeoutMs = 60'000;

private:
    struct Connection {
        int fd = -1;
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    void ReapFinished();

    std::shared_ptr<Simulator> _simulator;
    int _listenFd = -1;
    std::uint16_t _port = 0;
    std::atomic<bool> _stopping{false};
    std::thread _acceptThread;
    std::mutex _lockConnections; // guards _connections
    std::list<Connection> _connections;
};

} // namespace Quenrix::Sim
