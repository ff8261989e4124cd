#pragma once

#include "app/supervision/SendingQueueData.h"
#include "app/supervision/UpdaterInterfaces.h"

#include <vector>

namespace Quenrix {

class IQuenrix;
class WarningReasonCollector;

// Device commands the UI queues between cycles; the cluster updater executes them through
// the access layer after each cycle, on the UI thread while its worker is idle.
class PrioritizedSender final : public IPrioritizedSender {
public:
    // `started` may be null: starts then change nothing on the element and write no memory.
    explicit PrioritizedSender(IQuenrix& layer, IStartedTestHandler* handler = nullptr)
        : access(layer), started(handler)
    {
    }
    ~PrioritizedSender() override;

    static PrioritizedSender* Self() { return self; }

    // Needed for command 13; the collector queues through this sender in turn.
    void SetWarningReasonCollector(WarningReasonCollector* collector) { warnings = collector; }
    void SetStartedTestHandler(IStartedTestHandler* handler) { started = handler; }

    void Init() override;
    void Add(SendingQueueData data) override;
    // Takes every queued record in order and empties the queue.
    std::vector<SendingQueueData> GetData();
    void HandlePrioritizedData() override;
    std::size_t Pending() const { return queueList.size(); }

private:
    void Execute(const SendingQueueData& data);
    // The device memory record of the element's test, when the test has a preset.
    void WriteTestToDevice(const SendingQueueData& data);

    IQuenrix& access;
    IStartedTestHandler* started;
    WarningReasonCollector* warnings = nullptr;
    std::vector<SendingQueueData> queueList;

    static inline PrioritizedSender* self = nullptr;
};

} // namespace Quenrix
