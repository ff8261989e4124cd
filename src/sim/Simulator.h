#pragma once

#include "protocol/ITransacter.h"
#include "protocol/Records.h"
#include "sim/CurveModel.h"
#include "sim/Faults.h"
#include "sim/SimClock.h"
#include "sim/SimConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quenrix::Sim {

class Fleet; // the masters and their devices behind one lock (sim/Fleet.h)

// A fleet of virtual masters, each with devices behind it, answering the device protocol
// report by report. Thread-safe: every transport, bridge connection and control call may
// use it from its own thread. The constructor builds the default fleet of `config`; the
// owner loads `config.scenarioFile` (if any) with LoadScenario, which reports its errors.
// All device time comes from the clock, which the simulator shares with its owner.
class Simulator {
public:
    Simulator(SimConfig config, std::shared_ptr<SimClock> clock);
    ~Simulator();

    const SimConfig& Config() const;
    SimClock& Clock() const;

    // Serials of the attached masters (without a trailing NUL), in the order they were
    // created.
    std::vector<std::string> ListSerials() const;

    // One client's view of the fleet: the unit it opened and the answers waiting for it.
    // Every transport instance and every bridge connection owns one. Not thread-safe itself
    // (one per thread), but many ports may work at once.
    class Port {
    public:
        ~Port();
        // false when no attached master has this serial (a trailing NUL is ignored).
        bool Open(std::string_view serial);
        void Close();
        // One request report (64 bytes, without the report number). false when nothing is
        // open or the master is unplugged.
        bool Write(const Report& report);
        // The next answer report, if any is due; false when none is waiting (the caller
        // decides how long to wait, see NextReplyDueMs).
        bool Read(Report& report);
        // Device time at which the next queued answer becomes readable (injected delays and
        // stalls); nullopt when nothing is queued.
        std::optional<std::int64_t> NextReplyDueMs() const;

    private:
        friend class Simulator;
        explicit Port(std::shared_ptr<Fleet> fleet);
        struct State;
        std::unique_ptr<State> _state;
    };
    std::unique_ptr<Port> OpenPort();

    // Control, as the scenario file, the control channel and tests use it. Each returns
    // false (and a reason) for an unknown master or address.
    bool InsertCartridge(std::string_view serial, int address, AssayStatus status,
                         std::string* error = nullptr);
    bool RemoveCartridge(std::string_view serial, int address, std::string* error = nullptr);
    bool RaiseWarning(std::string_view serial, int address, std::int16_t reason,
                      std::string* error = nullptr);
    bool RaiseError(std::string_view serial, int address, std::uint16_t code,
                    std::string* error = nullptr);
    bool SetStatus(std::string_view serial, int address, DeviceStatus status,
                   std::string* error = nullptr);
    bool Unplug(std::string_view serial, std::string* error = nullptr);
    bool Replug(std::string_view serial, std::string* error = nullptr);
    // Adds a device behind the master (next free address) and sets the cluster-changed flag.
    bool AddDevice(std::string_view serial, std::string* error = nullptr);
    bool RemoveDevice(std::string_view serial, int address, std::string* error = nullptr);
    // Adds a master with `devices` devices (at least 1: the master itself), or, `standalone`,
    // a master that is one device of the standalone type; returns its serial.
    std::string AddMaster(int devices, bool standalone = false);
    // The curve model of the device's coming points (points already measured stay).
    bool SetCurve(std::string_view serial, int address, const CurveModel& curve,
                  std::string* error = nullptr);
    std::optional<CurveModel> CurveOf(std::string_view serial, int address) const;
    // Battery charge in percent (clamped to 0..100).
    bool SetBattery(std::string_view serial, int address, double percent,
                    std::string* error = nullptr);
    // Injected transport faults: `probability` per answer report, of one of `kinds` (empty:
    // all kinds), for every master from now on.
    void SetFaults(double probability, std::vector<FaultKind> kinds = {});

    // One JSON control line (`{"op": "insert", "serial": "...", "address": 1}` ...); returns
    // an empty string on success, else the reason. The vocabulary is in sim/ControlLines.h.
    std::string ApplyControl(std::string_view jsonLine);
    // Loads a JSON scenario file (the fleet and timed events, see sim/Scenario.h); false and a
    // reason on error.
    bool LoadScenario(const std::string& path, std::string* error = nullptr);

    // A snapshot of one device as the firmware sees it (for tests and the demo).
    std::optional<SDeviceStatus> StatusOf(std::string_view serial, int address) const;
    std::optional<SDeviceInfo> InfoOf(std::string_view serial, int address) const;

private:
    std::shared_ptr<Fleet> _fleet;
};

// The in-process transport of `--transport sim:N`: an ITransacter over one Simulator::Port.
// Latency model: each report written or read costs `reportLatency` of real time (default
// 1 ms each way, a full-speed USB HID interrupt endpoint); zero in tests. A read waits (in
// real time, at most its time-out) for an answer due later in device time; with nothing queued,
// or under a clock that moves only when told (ManualClock), it fails at once. One instance per
// thread, like every transport. List returns the attached masters' serials with one NUL
// appended, as the HID transport lists them.
class SimTransacter final : public ITransacter {
public:
    explicit SimTransacter(std::shared_ptr<Simulator> simulator,
                           std::chrono::microseconds reportLatency = std::chrono::milliseconds(1));
    ~SimTransacter() override;

    int Init() override;
    void Exit() override;
    int List(std::uint16_t vid, std::uint16_t pid, std::vector<std::string>& serials) override;
    int Open(std::uint16_t vid, std::uint16_t pid, const std::string& serial = {}) override;
    void Close() override;
    int Write(std::span<const std::uint8_t> bytes) override;
    int Read(Report& bytes, std::uint32_t nTimeout) override;

private:
    std::shared_ptr<Simulator> _simulator;
    std::unique_ptr<Simulator::Port> _port;
    std::chrono::microseconds _latency;
};

} // namespace Quenrix::Sim
