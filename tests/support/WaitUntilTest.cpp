// The shared wait of the tests: how often it checks and steps, and when it gives up.
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Quenrix::Testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct StepCase {
    int holdsAfter; // steps before the condition holds
    std::chrono::milliseconds limit;
    bool held;
    int steps;
};

class WaitUntilCases : public ::testing::TestWithParam<StepCase> {};

TEST_P(WaitUntilCases, ChecksBeforeTheFirstStepAndAfterEach)
{
    const StepCase c = GetParam();
    int checks = 0;
    int steps = 0;
    const bool held = WaitUntil(
        [&] {
            ++checks;
            return steps >= c.holdsAfter;
        },
        [&] { ++steps; }, c.limit);
    EXPECT_EQ(held, c.held);
    EXPECT_EQ(steps, c.steps);
    // Holds for success and for giving up alike: with holdsAfter 3 the condition sees steps at 0,
    // 1, 2 and 3, so four checks go with three steps.
    EXPECT_EQ(checks, steps + 1);
}

// The 0 ms rows show that the condition is asked before the clock: one that already holds succeeds
// with no time at all, while one needing a step gives up before that step is run.
INSTANTIATE_TEST_SUITE_P(Steps, WaitUntilCases,
                         ::testing::Values(StepCase{0, 5s, true, 0}, StepCase{3, 5s, true, 3},
                                           StepCase{0, 0ms, true, 0}, StepCase{1, 0ms, false, 0}));

TEST(WaitUntilTest, GivesUpOnceTheLimitHasPassedWithoutCheckingAgain)
{
    int checks = 0;
    int steps = 0;
    const auto begin = Clock::now();
    EXPECT_FALSE(WaitUntil(
        [&] {
            ++checks;
            return false;
        },
        [&] {
            ++steps;
            std::this_thread::sleep_for(1ms);
        },
        30ms));
    // Only a lower bound is checked, since a busy machine may oversleep. The start is taken before
    // the deadline is computed, so the difference cannot fall short.
    EXPECT_GE(Clock::now() - begin, 30ms);
    EXPECT_GT(steps, 0);
    EXPECT_EQ(checks, steps + 1);
}

TEST(WaitUntilTest, PollUntilSeesWhatAnotherThreadDoes)
{
    // Atomic because it is written by the other thread while this one polls it.
    std::atomic<bool> done{false};
    std::thread other([&] {
        std::this_thread::sleep_for(20ms);
        done = true;
    });
    EXPECT_TRUE(PollUntil([&] { return done.load(); }, 1ms, 5s));
    other.join();
    EXPECT_FALSE(PollUntil([] { return false; }, 1ms, 10ms));
}

} // namespace
} // namespace Quenrix::Testing
