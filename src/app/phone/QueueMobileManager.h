#pragma once

// The phone's command queue manager: hands the oldest queued request (the core's queueList)
// to the BLE engine when the engine is free, so at most one BLE transaction is in flight. It
// keeps no queue and no timer of its own: the queue drains one record per completed
// transaction, the engine asking for the next check after each. UI thread.
namespace Quenrix {

class CoreDesktop;
class CoreMobile;

class QueueMobileManager {
public:
    void Init(CoreDesktop& core, CoreMobile& engine);
    // After every append and after every completed transaction.
    void CheckQueue();
    // Empties the queue and declares the engine free (disconnect, new connection).
    void ClearQueue();

private:
    void GetCommandInQueue();

    CoreDesktop* cd = nullptr;
    CoreMobile* qxad = nullptr;
};

} // namespace Quenrix
