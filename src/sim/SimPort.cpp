// Simulator::Port: one client's view of the fleet, assembling its requests and holding the
// answers until their device time.
#include "sim/Simulator.h"

#include "base/ByteOrder.h"
#include "sim/Fleet.h"

#include <deque>

namespace Quenrix::Sim {

// A port's own state; only the port's thread touches it, the fleet's lock guards the rest.
struct Simulator::Port::State {
    std::shared_ptr<Fleet> fleet;
    std::shared_ptr<Master> master;
    RequestAssembler assembler;
    std::deque<Pending> queue;

    void Drop()
    {
        assembler.Reset();
        queue.clear();
    }
};

Simulator::Port::Port(std::shared_ptr<Fleet> fleet) : _state(std::make_unique<State>())
{
    _state->fleet = std::move(fleet);
}

Simulator::Port::~Port() = default;

std::unique_ptr<Simulator::Port> Simulator::OpenPort()
{
    return std::unique_ptr<Port>(new Port(_fleet));
}

bool Simulator::Port::Open(std::string_view serial)
{
    _state->Drop();
    _state->master = _state->fleet->Open(serial);
    return _state->master != nullptr;
}

void Simulator::Port::Close()
{
    _state->Drop();
    _state->master.reset();
}

bool Simulator::Port::Write(const Report& report)
{
    State& s = *_state;
    if (!s.master || !s.fleet->Plugged(*s.master)) {
        s.Drop();
        return false;
    }
    // The unit answers the latest request only: what the host left unread is discarded.
    if (ReadLE<std::uint16_t>(report, 0) == 0)
        s.queue.clear();
    auto outcome = s.assembler.Feed(report);
    if (outcome.broken)
        s.fleet->QueueBroken(*s.master, outcome.request.address, *outcome.broken, s.queue);
    else if (outcome.complete)
        s.fleet->Transact(*s.master, outcome.request, s.queue);
    return true;
}

bool Simulator::Port::Read(Report& report)
{
    State& s = *_state;
    if (!s.master || !s.fleet->Plugged(*s.master)) {
        s.Drop();
        return false;
    }
    if (s.queue.empty() || s.queue.front().dueMs > s.fleet->Now())
        return false;
    report = s.queue.front().report;
    s.queue.pop_front();
    return true;
}

std::optional<std::int64_t> Simulator::Port::NextReplyDueMs() const
{
    if (_state->queue.empty())
        return std::nullopt;
    return _state->queue.front().dueMs;
}

} // namespace Quenrix::Sim
