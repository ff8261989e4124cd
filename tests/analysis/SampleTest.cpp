// The shared point grid of a sample: copies read one grid, a change gives the changed copy
// its own.
#include "analysis/Sample.h"

#include <gtest/gtest.h>

namespace Quenrix {
namespace {

TEST(SharedPointRows, CopiesShareUntilOneIsEdited)
{
    Sample live;
    live.Points = PointRows(2, PointRow{Point{0, 1, 2}, {}, {}, {}});
    const Sample archived = live;
    EXPECT_TRUE(archived.Points.SharesWith(live.Points));

    live.Points.Edit()[0][0].RawY = 7;
    EXPECT_FALSE(archived.Points.SharesWith(live.Points));
    EXPECT_EQ((*archived.Points)[0][0].RawY, 2);
    EXPECT_EQ((*live.Points)[0][0].RawY, 7);
    EXPECT_NE(archived, live);
}

TEST(SharedPointRows, NullEmptyAndEquality)
{
    SharedPointRows none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none, SharedPointRows(std::nullopt));
    SharedPointRows empty = PointRows{};
    EXPECT_TRUE(empty.has_value());
    EXPECT_NE(none, empty);
    EXPECT_TRUE(none.Edit().empty()); // editing a null grid starts an empty one
    EXPECT_EQ(none, empty);
    // Equal rows in two grids are equal; a null grid never shares.
    EXPECT_EQ(SharedPointRows(PointRows(3)), SharedPointRows(PointRows(3)));
    EXPECT_FALSE(SharedPointRows().SharesWith(SharedPointRows()));
}

} // namespace
} // namespace Quenrix
