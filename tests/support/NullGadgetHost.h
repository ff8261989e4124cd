#pragma once

#include "app/cluster/GadgetElement.h"
#include "app/services/Scheduler.h"

// An element host that does nothing: for tests that need elements only as data.
class NullGadgetHost : public Quenrix::IGadgetHost {
public:
    bool IsBluetooth() const override { return false; }
    bool SeveralDevices() const override { return false; }
    Quenrix::Scheduler& Timers() override { return scheduler; }
    double UnixNow() const override { return scheduler.UnixNow(); }
    Quenrix::MainDataStorage& Store() override { return *store; }
    Quenrix::Samples& SharedSamples() override;
    QString GetManuf(const QString& uid) const override { return uid; }
    QString LoggedInUserName() const override { return {}; }
    QString Translate(const QString& key) const override { return key; }
    bool IsLodrix(const QString&) const override { return false; }
    void DebugPublish(const QString&, bool) override {}
    void TestStartedSaveResults(Quenrix::GadgetElement&) override {}
    void ResendNVM(Quenrix::GadgetElement&) override {}
    void ReadFromDeviceBT(Quenrix::GadgetElement&) override {}
    int GetPointsBT(Quenrix::GadgetElement&) override { return 0; }
    void EnlightDevice(Quenrix::GadgetElement&, int) override {}
    Quenrix::RawPoints GetGadgetPoints(const QString&) override { return {}; }
    std::optional<Quenrix::SNvmInfo> GetNvm(const QString&) override { return std::nullopt; }
    void ClusterClickedGadget(Quenrix::GadgetElement&) override {}
    bool AnyElementSelected() const override { return false; }
    void DistribClickedGadget(Quenrix::GadgetElement&) override {}
    void DistribPositionChanged(Quenrix::GadgetElement&) override {}
    bool ArchivesDesktopRuns() const override { return false; }
    void SaveTestFiles(Quenrix::CompletedTests&, bool) override {}
    void SendErrorReport(const Quenrix::SDeviceStatus&, const Quenrix::CompletedTests&,
                         const QString&) override
    {
    }
    void PhoneShowElement(Quenrix::GadgetElement&, bool) override {}
    void PhoneArchived(const Quenrix::CompletedTests&) override {}

    Quenrix::ManualScheduler scheduler;
    // Not owned: the host never deletes it, so the test keeps the object alive while the host is
    // in use.
    Quenrix::MainDataStorage* store = nullptr;
};

#include "records/samples/Samples.h"

// A host holds no samples of its own, so a change made through one host is not confined to it.
inline Quenrix::Samples& NullGadgetHost::SharedSamples()
{
    return Quenrix::Samples::Instance();
}
