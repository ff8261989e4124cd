#pragma once

#include "records/exports/ExportModel.h"

#include <QByteArray>
#include <QString>

#include <vector>

// RDML 1.3 files (a ZIP archive holding rdml_data.xml) for qPCR analysis software: one
// experiment per file, one run per test, one react per device test with its sample, and per
// channel with a target one data element with the target (its dye by channel colour), the Cq
// in measurements and the raw amplification points. How minutes map onto RDML's cycles is
// written down in docs/exports.md.
namespace Quenrix {

class RdmlWriter {
public:
    explicit RdmlWriter(ExportContext context);

    // The rdml_data.xml document of the tests (UTF-8).
    QByteArray Document(const std::vector<ExportTest>& tests) const;
    // The .rdml file: Document() deflated into a ZIP archive as rdml_data.xml. Empty with
    // *error when the archive cannot be made.
    QByteArray Archive(const std::vector<ExportTest>& tests, QString* error) const;

    // The Cq in RDML cycles of a crossing `seconds` after the start: measurement r (from 0) is
    // cycle r + 1, and a crossing at r measurement periods is cycle r + 1.
    static double CqCycles(double seconds);

private:
    ExportContext context;
};

} // namespace Quenrix
