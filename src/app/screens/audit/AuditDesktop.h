#pragma once

#include "records/audit/AuditLog.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The administrator's audit view: the data folder's audit trail filtered by time, operator,
// device and test, with the state of its chain (intact, or the first entry that breaks it),
// and its rows as CSV. Opened from the options' accounts section (administrators only); the
// details screen asks EntriesOfTest for the lines of the test it shows.
namespace Quenrix {

struct CompletedTests;

struct AuditFilter {
    std::optional<QDateTime> from, to; // inclusive
    QString operatorName;              // "" any
    QString device;                    // device key; "" any
    QString test;                      // KEY/UNIXTIME; "" any
};

struct AuditRow {
    QString time; // local time with its offset
    QString operatorName;
    QString workstation;
    QString action;
    QString object;
    QString before; // "member=value; ..." or ""
    QString after;
};

class AuditDesktop {
public:
    struct View {
        bool shown = false;
        bool allowed = false; // an administrator is logged in
        std::vector<AuditRow> rows;
        int total = 0; // entries in the log
        bool intact = true;
        std::int64_t brokenAt = 0;
        QString chainKey;     // localization key of the chain's line
        QString chainProblem; // the verifier's words (not translated: they name entries)
        QString readError;
        QStringList operators; // every operator named in the log, for the filter
    };

    // `dataFolder`: where the log is; `isAdmin`: whether the logged-in operator may see it.
    AuditDesktop(QString dataFolder, std::function<bool()> isAdmin);

    void Show();
    void Hide();
    // Reads the log again and verifies its chain.
    void Refresh();
    void SetFilter(const AuditFilter& filter);
    const AuditFilter& Filter() const { return filter; }
    const View& GetView() const { return view; }

    bool ExportCsv(const QString& path, QString* error) const;
    static QByteArray Csv(const std::vector<AuditRow>& rows);

    static bool Matches(const AuditEntry& entry, const AuditFilter& filter);
    static AuditRow RowOf(const AuditEntry& entry);
    // The entries that concern `test`: those naming it, and the preparation and start of the
    // same device in the hour before its start (they name the record the wizard made, whose
    // time the device's own start replaces).
    static std::vector<AuditEntry> EntriesOfTest(const QString& dataFolder,
                                                 const CompletedTests& test);

    std::function<void()> viewChanged;

private:
    void Apply();
    void Changed();

    QString folder;
    std::function<bool()> isAdmin;
    std::vector<AuditEntry> entries;
    AuditFilter filter;
    View view;
};

} // namespace Quenrix
