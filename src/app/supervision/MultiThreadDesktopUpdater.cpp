#include "app/supervision/MultiThreadDesktopUpdater.h"

#include "protocol/IQuenrix.h"

namespace Quenrix {

void MultiThreadDesktopUpdater::Shutdown()
{
    if (cd.access)
        cd.access->Clear();
}

} // namespace Quenrix
