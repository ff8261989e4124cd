// The window's summary counts: a run the operator stopped is stopped, not completed.
#include "app/cluster/ClusterSummary.h"
#include "app/cluster/GadgetElement.h"
#include "support/NullGadgetHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace Quenrix {
namespace {

// Checks how ClusterSummary::Of turns a list of device elements into counts. A table pairs a
// device status, the optional status of the element's test and that test's flags with the one
// counter that must rise, given as a pointer to member, and each row is run against a freshly
// built element. A second test puts an offline element and a null pointer into the list and
// expects both to be passed over.
struct Case {
    const char* name;
    DeviceStatus device;
    std::optional<TestStatus> test; // none: the element holds no test
    // Goes into the test's stored deviceStatus, not the element's own, so the UserInterrupted row
    // shows that the operator's stop is read from the record.
    Flag testFlags = Flag::None;
    int ClusterSummary::*counted;
};

TEST(ClusterSummaryTest, EachOnlineDeviceCountsOnceByHowItsRunEnded)
{
    const Case cases[] = {
        {"available", DeviceStatus::Available, std::nullopt, Flag::None,
         &ClusterSummary::available},
        {"ready with its test", DeviceStatus::Ready, TestStatus::ready, Flag::None,
         &ClusterSummary::available},
        {"running", DeviceStatus::InProgress, TestStatus::in_progress, Flag::None,
         &ClusterSummary::inProgress},
        {"finished run", DeviceStatus::Finished, TestStatus::completed, Flag::None,
         &ClusterSummary::completed},
        {"finished, no test known", DeviceStatus::Finished, std::nullopt, Flag::None,
         &ClusterSummary::completed},
        {"stopped by the operator", DeviceStatus::Finished, TestStatus::user_aborted, Flag::None,
         &ClusterSummary::stopped},
        {"stopped (stop all)", DeviceStatus::Finished, TestStatus::stopped, Flag::None,
         &ClusterSummary::stopped},
        {"finished after a device error", DeviceStatus::Finished, TestStatus::error, Flag::None,
         &ClusterSummary::error},
        {"error after the operator's stop", DeviceStatus::Error, TestStatus::error,
         Flag::UserInterrupted, &ClusterSummary::stopped},
        {"device error", DeviceStatus::Error, TestStatus::error, Flag::None,
         &ClusterSummary::error},
        {"warning", DeviceStatus::Warning, TestStatus::in_progress, Flag::None,
         &ClusterSummary::warning},
    };
    NullGadgetHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GadgetElement el(host, false);
        el.isOnline = true;
        el.deviceStatus.status = c.device;
        if (c.test) {
            auto test = std::make_shared<CompletedTests>();
            test->status = *c.test;
            test->deviceStatus.Flags = c.testFlags;
            el.SetCurTest(test);
        }
        ClusterSummary expected;
        expected.masters = 2;
        expected.online = 1;
        // Only the row's counter is raised on top of masters 2 and online 1, and the whole struct
        // is compared, so a device counted under a second heading fails too.
        ++(expected.*c.counted);
        EXPECT_EQ(ClusterSummary::Of({&el}, 2), expected);
    }
}

TEST(ClusterSummaryTest, OfflineAndMissingElementsAreNotCounted)
{
    NullGadgetHost host;
    GadgetElement offline(host, false);
    // Finished would count as completed if the offline check were skipped; online and completed
    // would then be 2 instead of 1.
    offline.deviceStatus.status = DeviceStatus::Finished;
    GadgetElement online(host, false);
    online.isOnline = true;
    online.deviceStatus.status = DeviceStatus::Finished;
    const ClusterSummary s = ClusterSummary::Of({&offline, nullptr, &online}, 1);
    EXPECT_EQ(s.online, 1);
    EXPECT_EQ(s.completed, 1);
}

} // namespace
} // namespace Quenrix
