#pragma once

#include "records/store/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Which code each exported target carries: a LOINC code and display for the targets a
// laboratory code exists for, the local code system for the rest. Read from a JSON table
// (the built-in one shipped with the application, or the site's own); a target the table does
// not name gets a local code and a note, never a guessed LOINC code. Used by the HL7, FHIR and
// RDML writers.
namespace Quenrix {

struct TargetCode {
    enum class System { Loinc, Local };
    System system = System::Local;
    QString code;
    QString display;
    // Why the local code system is used, for a target the table does not name; empty otherwise.
    QString note;
};

class TargetCodes {
public:
    // The table shipped with the application.
    static TargetCodes BuiltIn();
    // A table in the form of the built-in one:
    //   {"targets": [{"target": "covid", "assay": "0011", "system": "LOINC"|"local",
    //                 "code": "...", "display": "..."}, ...]}
    // "assay" (a test code) is optional: an entry with it wins for that assay. Nullopt with the
    // reason in *error for anything else (unknown target names, a missing code or display).
    static std::optional<TargetCodes> Parse(const QByteArray& json, QString* error);
    // The site's table (site key exports/targetCodes names a file) or the built-in one.
    static std::optional<TargetCodes> Load(const std::optional<QString>& sitePath, QString* error);

    // The code of `target` measured in `assay` (the test code, may be empty). `none` has no
    // code: callers export no channel without a target.
    TargetCode CodeOf(AnalizType target, const QString& assay = QString()) const;

    // The local code of a target (system Local): "QX-" and the target's analysis type name.
    static TargetCode LocalCode(AnalizType target);

private:
    struct Entry {
        AnalizType target = AnalizType::none;
        QString assay; // empty: every assay
        TargetCode code;
    };
    std::vector<Entry> entries;
};

} // namespace Quenrix
