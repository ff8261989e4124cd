#pragma once

#include "app/supervision/ClusterPass.h"
#include "app/supervision/UpdaterInterfaces.h"
#include "protocol/Records.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Quenrix {

// The one-step cluster updater that enumerates every cycle and re-reads the fleet's
// information and memory records whenever the set of masters or of devices behind any of
// them differs from the previous cycle. Warning reasons are collected every cycle; the
// prioritized commands run at its end. UI thread.
class ArtDesktopUpdater final : public IDesktopUpdater {
public:
    static constexpr double kAutoUpdateSeconds = 0.3;

    ArtDesktopUpdater() = default;
    ~ArtDesktopUpdater() override;
    ArtDesktopUpdater(const ArtDesktopUpdater&) = delete; // its pass refers to its own core
    ArtDesktopUpdater& operator=(const ArtDesktopUpdater&) = delete;

    void Init(const UpdaterCore& core) override;
    void UpdateDevice() override;
    void StartAutoUpdate() override;
    void Shutdown() override;

    bool IsReadyToUpdate() const { return isReadyToUpdate; }

private:
    void Cycle();
    void ReadChangedFleet();

    UpdaterCore cd;
    std::optional<ClusterPass> pass;
    bool isReadyToUpdate = true;
    std::set<QString> _stSerials;
    std::map<QString, std::vector<SDevice>> _dDevices;
};

} // namespace Quenrix
