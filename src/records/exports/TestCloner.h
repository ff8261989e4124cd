#pragma once

#include "records/store/StoreRecords.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace Quenrix {

// The copy of a test that saving and the exports work on, so that preparing its sample for
// the files never changes the stored record. Only the members the files and the result
// screens read are copied; the others keep their defaults (cntPoints 0, res1..res4 0, no
// amplification start), so files written from a clone carry no point rows of the test.
class TestCloner {
public:
    // A test without a sample gets a stand-in (logged): no threshold times, DateTimeStart =
    // clock() as UTC, Id "ERROR_UID", an empty grid, User = currentUserName. The clone's grid
    // has the source's rows with X = row index; a source without a grid gives one row of
    // zero points.
    static CompletedTests CloneTest(const CompletedTests& test, const QString& currentUserName,
                                    const std::function<std::int64_t()>& clock,
                                    const std::function<void(const QString&)>& log = {});
};

} // namespace Quenrix
