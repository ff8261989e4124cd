#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QTimer;

// Every deferred or repeated step of the UI thread goes through a Scheduler, so that timed
// behaviour runs on Qt's event loop in the application and on a virtual clock in tests.
// Tasks are named: scheduling a name again replaces its pending task, and Cancel(name)
// stops it. All calls from the UI thread only.
namespace Quenrix {

class Scheduler {
public:
    using Task = std::function<void()>;

    virtual ~Scheduler() = default;

    // Runs the task once, `delaySeconds` from now (0: at the next turn of the loop).
    virtual void RunOnce(const QString& name, double delaySeconds, Task task) = 0;
    // Runs the task every `periodSeconds`, the first time one period from now.
    virtual void RunEvery(const QString& name, double periodSeconds, Task task) = 0;
    virtual void Cancel(const QString& name) = 0;
    virtual bool IsScheduled(const QString& name) const = 0;

    // Seconds on a monotonic clock (for durations and time-outs).
    virtual double Now() const = 0;
    // Wall-clock time, Unix seconds with the fraction (for stamps, dates and local time).
    virtual double UnixNow() const = 0;
};

// The application's scheduler: one single-shot QTimer per pending task.
class QtScheduler final : public QObject, public Scheduler {
public:
    explicit QtScheduler(QObject* parent = nullptr);
    ~QtScheduler() override;

    void RunOnce(const QString& name, double delaySeconds, Task task) override;
    void RunEvery(const QString& name, double periodSeconds, Task task) override;
    void Cancel(const QString& name) override;
    bool IsScheduled(const QString& name) const override;
    double Now() const override;
    double UnixNow() const override;

private:
    void Start(const QString& name, double delaySeconds, double periodSeconds, Task task);

    std::map<QString, std::unique_ptr<QTimer>> timers;
    int anonymous = 0;
};

// Virtual time for tests: nothing runs until Advance() moves the clock; tasks then run in
// the order of their due times (ties in the order they were scheduled), each seeing Now()
// at its own due time.
class ManualScheduler final : public Scheduler {
public:
    explicit ManualScheduler(double unixStart = 1'700'000'000.0) : unixAtZero(unixStart) {}

    void RunOnce(const QString& name, double delaySeconds, Task task) override;
    void RunEvery(const QString& name, double periodSeconds, Task task) override;
    void Cancel(const QString& name) override;
    bool IsScheduled(const QString& name) const override;
    double Now() const override { return now; }
    double UnixNow() const override { return unixAtZero + now; }

    // Moves the clock forward, running every task that falls due on the way.
    void Advance(double seconds);
    // Runs what is due now (delay 0 tasks).
    void RunDue() { Advance(0); }
    void SetUnixNow(double unixSeconds) { unixAtZero = unixSeconds - now; }
    std::size_t Pending() const { return tasks.size(); }

private:
    struct Entry {
        double due;
        double period; // 0: once
        std::uint64_t order;
        Task task;
    };
    QString Key(const QString& name);

    std::map<QString, Entry> tasks;
    double now = 0;
    double unixAtZero;
    std::uint64_t nextOrder = 0;
    int anonymous = 0;
};

} // namespace Quenrix
