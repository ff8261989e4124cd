#pragma once

#include "protocol/ITransacter.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Quenrix::Testing {

// What a scripted unit answers to one written report: the reports queued for the following
// reads on that connection (none, one or several). Called on the bridge's connection threads,
// possibly on several at once, so it must be safe to call concurrently.
using UnitScript = std::function<std::vector<Report>(const Report& written)>;

// A small report bridge server for tests, speaking the bridge protocol on 127.0.0.1 with an
// ephemeral port. Serves scripted units by serial; every connection has its own thread, its own
// open unit and its own queue of replies. Stands in for the simulator's bridge server until
// that exists.
//
// A Read waits up to its time-out for a queued reply (only a Write on the same connection
// queues one, so in practice it waits out the time-out unless Stop() or DropConnections()
// cuts it short) and then answers status 1 with 64 zero bytes; without an open unit it answers
// so at once.
//
// The constructor throws std::runtime_error when it cannot listen. All functions may be called
// from any thread.
class LoopbackBridge {
public:
    LoopbackBridge();
    // Stop().
    ~LoopbackBridge();

    LoopbackBridge(const LoopbackBridge&) = delete;
    LoopbackBridge& operator=(const LoopbackBridge&) = delete;

    // Adds a unit; List answers the units in the order they were added.
    void AddUnit(std::string serial, UnitScript script);

    std::uint16_t Port() const { return _port; }
    // Connections accepted so far.
    std::size_t Accepted() const;
    // Blocks until `count` connections wait inside a Read, or `limit` passes; false then.
    bool WaitForWaitingReads(std::size_t count, std::chrono::milliseconds limit);
    // Cuts every current connection, as a server that went away would, and keeps listening.
    void DropConnections();
    // Stops listening, cuts every connection and joins all threads; idempotent.
    void Stop();

private:
    struct Connection {
        int fd = -1;
        bool dropped = false; // guarded by _lock
        std::thread thread;
    };

    void AcceptLoop();
    void Serve(Connection& connection);
    static void Cut(std::vector<std::unique_ptr<Connection>>& connections);

    int _listenFd = -1;
    std::uint16_t _port = 0;
    std::thread _acceptThread;

    mutable std::mutex _lock;         // guards the fields below and Connection::dropped
    std::condition_variable _changed; // stop, drops and the count of waiting reads
    bool _stopping = false;
    std::vector<std::pair<std::string, UnitScript>> _units;
    std::vector<std::unique_ptr<Connection>> _connections;
    std::size_t _accepted = 0;
    std::size_t _waitingReads = 0;
};

} // namespace Quenrix::Testing
