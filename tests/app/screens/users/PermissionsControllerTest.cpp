// The phone's permission screen against a scripted host plugin on a virtual clock: which
// permission is asked for first, one request per 3 s, and the end of the poll.
#include "app/screens/users/PermissionsController.h"
#include "app/core/HostPlugins.h"
#include "app/services/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quenrix {
namespace {

using P = PermissionsController;

struct Model {
    const char* name;
    bool newer;
    std::vector<std::string> missing; // in the order they must be asked for
};

class Permissions : public ::testing::TestWithParam<Model> {};

TEST_P(Permissions, AsksForTheFirstMissingOneEveryThreeSecondsUntilAllAreGranted)
{
    const Model& m = GetParam();
    ManualScheduler timers;
    ScriptedHostPlugin plugin;
    plugin.needToAskPermissions = m.newer;
    plugin.denied.insert(m.missing.begin(), m.missing.end());
    P screen(timers, plugin);
    int completed = 0;
    screen.completedPermissions = [&completed] { ++completed; };

    ASSERT_TRUE(screen.IsNeedToShow());
    EXPECT_TRUE(screen.GetView().panel);
    EXPECT_TRUE(screen.GetView().firstPage);
    EXPECT_TRUE(plugin.permissionRequests.empty()); // nothing is asked before Next

    screen.ClickedNext();
    EXPECT_TRUE(screen.GetView().secondPage);
    ASSERT_EQ(plugin.permissionRequests, std::vector<std::string>{m.missing.front()});
    // Refused: the same one again 3 s later, never sooner.
    timers.Advance(2.9);
    EXPECT_EQ(plugin.permissionRequests.size(), 1u);
    timers.Advance(0.1);
    ASSERT_EQ(plugin.permissionRequests.size(), 2u);
    EXPECT_EQ(plugin.permissionRequests.back(), m.missing.front());

    // Granted one by one: the next missing one at each turn, then the end.
    plugin.grantOnRequest = true;
    plugin.permissionRequests.clear();
    timers.Advance(P::kPollSeconds * static_cast<double>(m.missing.size()));
    EXPECT_EQ(plugin.permissionRequests, m.missing);
    EXPECT_EQ(completed, 0);
    timers.Advance(P::kPollSeconds);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(screen.Polling());
    EXPECT_FALSE(screen.GetView().panel);
    timers.Advance(10 * P::kPollSeconds);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(screen.IsNeedToShow());
}

INSTANTIATE_TEST_SUITE_P(
    Models, Permissions,
    ::testing::Values(
        Model{"NewerScanBeforeConnect", true, {P::permission_Scan, P::permission_Connect}},
        Model{"NewerConnectOnly", true, {P::permission_Connect}},
        Model{"OlderAllFour",
              false,
              {P::permission_BLUETOOTH, P::permission_BLUETOOTH_ADMIN,
               P::permission_ACCESS_COARSE_LOCATION, P::permission_ACCESS_FINE_LOCATION}},
        Model{"OlderFineLocationOnly", false, {P::permission_ACCESS_FINE_LOCATION}}),
    [](const ::testing::TestParamInfo<Model>& p) { return std::string(p.param.name); });

TEST(PermissionsGranted, NothingToShowAndNoPollWhenEverythingIsGranted)
{
    ManualScheduler timers;
    ScriptedHostPlugin plugin;
    P screen(timers, plugin);
    EXPECT_FALSE(screen.IsNeedToShow());
    EXPECT_FALSE(screen.GetView().panel);
    EXPECT_FALSE(screen.Polling());
}

} // namespace
} // namespace Quenrix
