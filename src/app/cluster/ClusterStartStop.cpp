/*
 * Runs the buttons that start and stop tests on the devices bound to the cluster view. Stopping
 * takes two steps: the first click only opens a confirm button and arms a timer, the confirm click
 * sends the stops, and the timer closes the button if no click comes. Until Init has stored the
 * view, each handler returns at once.
 */
#include "app/cluster/ClusterStartStop.h"

#include "app/cluster/ClusterDesktop.h"
#include "app/services/Scheduler.h"

#include <QLoggingCategory>

namespace Quenrix {

Q_LOGGING_CATEGORY(lcStartStop, "quenrix.cluster.startstop")

ClusterStartStop::~ClusterStartStop() = default;

void ClusterStartStop::Init(ClusterDesktop& cd_)
{
    qCInfo(lcStartStop) << "Initing start-stop class";
    cd = &cd_;
}

void ClusterStartStop::ClickedStartAll()
{
    if (!cd)
        return;
    cd->view.startAllVisible = false;
    cd->Changed();
    // Walks a copy, so the loop stays valid even if StartTest leads to devices being bound anew.
    const auto bound = cd->currentGadgets;
    for (const auto& [key, el] : bound) {
        const TestPtr& test = el->CurTest();
        if (!el->isOnline || !test)
            continue;
        if (test->deviceStatus.status == DeviceStatus::Ready && !test->cartridgeID.isEmpty())
            cd->host.StartTest(*el, test->ampTime * 60);
    }
}

void ClusterStartStop::ClickedStopAll()
{
    if (!cd)
        return;
    cd->view.confirmStopVisible = true;
    ++cd->view.confirmStopWidenPlays;
    cd->Changed();
    Scheduler& timers = cd->host.Timers();
    // A repeated click drops the pending close first, so the full kConfirmSeconds count from the
    // latest click.
    timers.Cancel(kCloseTask);
    timers.RunOnce(kCloseTask, kConfirmSeconds, [this] { CloseConfirmButton(); });
}

void ClusterStartStop::ClickedConfirmStop()
{
    if (!cd)
        return;
    cd->view.stopAllWidth = ClusterDesktop::kButtonWidth;
    cd->view.confirmStopWidth = ClusterDesktop::kButtonWidth;
    // Left pending, the timer would still run CloseConfirmButton after the stop and count up
    // stopAllWidenPlays.
    cd->host.Timers().Cancel(kCloseTask);
    cd->view.stopAllVisible = false;
    cd->view.confirmStopVisible = false;
    cd->Changed();
    const auto bound = cd->currentGadgets;
    for (const auto& [key, el] : bound) {
        const TestPtr& test = el->CurTest();
        if (!el->isOnline || !test || el->deviceStatus.status != DeviceStatus::InProgress)
            continue;
        qCInfo(lcStartStop).noquote() << "!stopping " << key;
        cd->host.StopTestDirect(*el);
    }
}

void ClusterStartStop::CloseConfirmButton()
{
    if (!cd)
        return;
    cd->view.confirmStopWidth = ClusterDesktop::kButtonWidth;
    cd->view.confirmStopVisible = false;
    ++cd->view.stopAllWidenPlays;
    cd->Changed();
}

} // namespace Quenrix
