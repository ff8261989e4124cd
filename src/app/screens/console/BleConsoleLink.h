#pragma once

#include "app/screens/console/ConsolePresenter.h"

#include <functional>
#include <memory>

namespace Quenrix {

class CoreMobile;
class IQueueHost;

// The phone's console link: the device linked over BLE. Each request of a command waits its
// turn at the end of the core's queue and goes out through the BLE engine's raw path, so the
// polls and the core's handlers go on undisturbed; the answers are decoded by a protocol
// instance that replays them, so the phone names every field as the desktop does. UI thread:
// `done` is called on it.
class BleConsoleLink final : public IConsoleLink {
public:
    // `checkQueue` is the core's queue check (it hands the engine the oldest request).
    BleConsoleLink(CoreMobile& engine, IQueueHost& queue, std::function<void()> checkQueue);
    ~BleConsoleLink() override;
    BleConsoleLink(const BleConsoleLink&) = delete;
    BleConsoleLink& operator=(const BleConsoleLink&) = delete;

    // The linked device (none while the link is down), named by its serial once the core has
    // read its information, by its BLE address before.
    std::vector<ConsoleDevice> Devices() override;
    bool Send(const ConsoleDevice& device, const Console::ConsoleCommand& cmd,
              const Console::Arguments& args, Done done) override;

private:
    struct Exchange;
    // Decodes what has arrived; queues the next request the command needs, or finishes.
    void Step(const std::shared_ptr<Exchange>& exchange, bool checkNow);

    CoreMobile& engine;
    IQueueHost& queue;
    std::function<void()> checkQueue;
    // Answers that arrive after the link is gone reach nobody.
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

} // namespace Quenrix
