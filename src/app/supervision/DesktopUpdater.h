#pragma once

#include "app/supervision/ClusterPass.h"
#include "app/supervision/UpdaterInterfaces.h"

#include <optional>

namespace Quenrix {

// The one-step cluster updater: the whole cycle runs in the tick, on the UI thread. Each
// status goes to the view as soon as it is read. It never executes the prioritized commands
// (a warning reason it is asked for stays requested).
class DesktopUpdater final : public IDesktopUpdater {
public:
    static constexpr double kAutoUpdateSeconds = 0.3;

    DesktopUpdater() = default;
    ~DesktopUpdater() override;
    DesktopUpdater(const DesktopUpdater&) = delete; // its pass refers to its own core
    DesktopUpdater& operator=(const DesktopUpdater&) = delete;

    void Init(const UpdaterCore& core) override;
    void UpdateDevice() override;
    void StartAutoUpdate() override;
    void Shutdown() override;

    bool IsEnumerating() const { return isEnumerating; }
    bool IsReadyToUpdate() const { return isReadyToUpdate; }

private:
    void Cycle();

    UpdaterCore cd;
    std::optional<ClusterPass> pass;
    bool isReadyToUpdate = true;
    bool isEnumerating = false;
};

} // namespace Quenrix
