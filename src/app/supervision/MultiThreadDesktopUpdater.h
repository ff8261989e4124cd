#pragma once

#include "app/supervision/UpdaterInterfaces.h"

namespace Quenrix {

// The placeholder of the family: the access layer's own threads do the polling, this member
// polls nothing, shows nothing and only clears the layer at application end.
class MultiThreadDesktopUpdater final : public IDesktopUpdater {
public:
    void Init(const UpdaterCore& core) override { cd = core; }
    void UpdateDevice() override {}
    void StartAutoUpdate() override {}
    void Shutdown() override;

private:
    UpdaterCore cd;
};

} // namespace Quenrix
