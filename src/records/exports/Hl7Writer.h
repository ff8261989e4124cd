#pragma once

#include "records/exports/ExportModel.h"

#include <QByteArray>
#include <QString>

#include <vector>

// HL7 v2.5.1 ORU^R01 result messages in ER7 (segments ended by CR, UTF-8), one per test, for a
// laboratory information system: MSH from the site's [hl7] names, OBR for the test with its
// times, one coded OBX per channel with a target (and a numeric OBX with its Cq where a target
// was detected), NTE segments for the verdict and for notes, SPM for the sample. Every text
// that comes from outside is escaped, so no sample name can end a field or a segment.
namespace Quenrix {

class Hl7Writer {
public:
    explicit Hl7Writer(ExportContext context);

    // One message for one test; the control id is the same on every export of the same test.
    QByteArray Message(const ExportTest& test) const;
    // The messages of several tests, one after another.
    QByteArray Messages(const std::vector<ExportTest>& tests) const;

    // The text as an ER7 field value: the separators |^~\& and line breaks as escapes.
    static QString Escape(const QString& text);
    // The message control id of a test: "QX" and 18 hex digits of its identifier's digest.
    static QString ControlId(const CompletedTests& test);

private:
    ExportContext context;
};

} // namespace Quenrix
