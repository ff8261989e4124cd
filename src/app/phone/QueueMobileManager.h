#pragma once

#include "app/supervision/SendingQueueData.h"

#include <vector>

// The phone's command queue manager: hands the oldest queued request (the core's queueList)
// to the BLE engine when the engine is free, so at most one BLE transaction is in flight. It
// keeps no queue and no timer of its own: the queue drains one record per completed
// transaction, the engine asking for the next check after each. UI thread.
namespace Quenrix {

class CoreMobile;
class GadgetElement;

// What the queue manager takes from the queue's owner (the core): the queue, whether a device
// is connected, the count of checks that found the engine busy, and the element a read of
// the non-volatile record answers to.
class IQueueHost {
public:
    virtual ~IQueueHost() = default;
    virtual bool IsQueueConnected() const = 0;
    virtual std::vector<SendingQueueData>& QueueList() = 0;
    virtual int& IsFreeCounter() = 0;
    virtual void SetCurrentElemToRead(GadgetElement* el) = 0;
};

class QueueMobileManager {
public:
    void Init(IQueueHost& host, CoreMobile& engine);
    // After every append and after every completed transaction.
    void CheckQueue();
    // Empties the queue and declares the engine free (disconnect, new connection).
    void ClearQueue();

private:
    void GetCommandInQueue();

    IQueueHost* cd = nullptr;
    CoreMobile* qxad = nullptr;
};

} // namespace Quenrix
