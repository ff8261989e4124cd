/*
 * Runs tasks after a delay or at a period, either on QTimers or on a clock that moves only in
 * Advance(). Both schedulers keep pending tasks in a map by name, so a name in use loses its
 * earlier task, while an empty name gets a numbered key of its own. QtScheduler builds its timers
 * in Start(); ManualScheduler only files entries, and Advance() picks them by due time. A one-off
 * task leaves the map before it runs, so it can schedule its own name again.
 */
#include "app/services/Scheduler.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quenrix {

namespace {

int Milliseconds(double seconds)
{
    // Rounding up keeps a timer from being set shorter than asked: 0.0004 s gives 1 ms, not 0.
    // Negative delays become 0, and the cap keeps the cast within int.
    const double ms = std::ceil(std::max(0.0, seconds) * 1000.0);
    return static_cast<int>(std::min(ms, static_cast<double>(std::numeric_limits<int>::max())));
}

const QElapsedTimer& Monotonic()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}

} // namespace

QtScheduler::QtScheduler(QObject* parent) : QObject(parent)
{
}

QtScheduler::~QtScheduler() = default;

void QtScheduler::Start(const QString& name, double delaySeconds, double periodSeconds, Task task)
{
    const QString key = name.isEmpty() ? QStringLiteral("\x01%1").arg(++anonymous) : name;
    auto timer = std::make_unique<QTimer>();
    // With a period above 0 the timer repeats and delaySeconds is not used, so the first run comes
    // after one full period.
    timer->setSingleShot(periodSeconds <= 0);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(Milliseconds(periodSeconds > 0 ? periodSeconds : delaySeconds));
    QTimer* raw = timer.get();
    QObject::connect(raw, &QTimer::timeout, this, [this, key, raw, task = std::move(task)] {
        const Task run = task; // the task may replace or cancel its own timer
        if (raw->isSingleShot()) {
            const auto it = timers.find(key);
            if (it != timers.end() && it->second.get() == raw) {
                // This timer is still emitting its timeout signal, so the map gives it up and the
                // event loop deletes it later.
                it->second.release()->deleteLater();
                timers.erase(it);
            }
        }
        run();
    });
    timers[key] = std::move(timer);
    raw->start();
}

void QtScheduler::RunOnce(const QString& name, double delaySeconds, Task task)
{
    Start(name, delaySeconds, 0, std::move(task));
}

void QtScheduler::RunEvery(const QString& name, double periodSeconds, Task task)
{
    Start(name, periodSeconds, std::max(periodSeconds, 0.001), std::move(task));
}

void QtScheduler::Cancel(const QString& name)
{
    const auto it = timers.find(name);
    if (it == timers.end())
        return;
    it->second->stop();
    it->second.release()->deleteLater();
    timers.erase(it);
}

bool QtScheduler::IsScheduled(const QString& name) const
{
    return timers.contains(name);
}

double QtScheduler::Now() const
{
    return static_cast<double>(Monotonic().nsecsElapsed()) / 1e9;
}

double QtScheduler::UnixNow() const
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QString ManualScheduler::Key(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("\x01%1").arg(++anonymous) : name;
}

void ManualScheduler::RunOnce(const QString& name, double delaySeconds, Task task)
{
    tasks[Key(name)] = Entry{now + std::max(0.0, delaySeconds), 0, nextOrder++, std::move(task)};
}

void ManualScheduler::RunEvery(const QString& name, double periodSeconds, Task task)
{
    // With a period of 0 the entry would stay due and the loop in Advance() would not end.
    const double period = std::max(periodSeconds, 1e-6);
    tasks[Key(name)] = Entry{now + period, period, nextOrder++, std::move(task)};
}

void ManualScheduler::Cancel(const QString& name)
{
    tasks.erase(name);
}

bool ManualScheduler::IsScheduled(const QString& name) const
{
    return tasks.contains(name);
}

void ManualScheduler::Advance(double seconds)
{
    const double until = now + std::max(0.0, seconds);
    // The map is searched anew on each turn because a task may add, replace or cancel entries.
    // With a period of 2, Advance(5) from 0 runs the task at 2 and 4, then leaves the clock at 5
    // and the next run due at 6.
    for (;;) {
        auto next = tasks.end();
        for (auto it = tasks.begin(); it != tasks.end(); ++it)
            if (it->second.due <= until
                && (next == tasks.end() || it->second.due < next->second.due
                    || (it->second.due == next->second.due
                        && it->second.order < next->second.order)))
                next = it;
        if (next == tasks.end())
            break;
        now = std::max(now, next->second.due);
        const QString key = next->first;
        Task task = next->second.task;
        if (next->second.period > 0) {
            next->second.due += next->second.period;
            // A new order number puts the next run behind tasks already filed for the same due
            // time.
            next->second.order = nextOrder++;
        } else {
            tasks.erase(next);
        }
        task();
    }
    now = until;
}

} // namespace Quenrix
