/*
 * Shows the audit trail to administrators as filtered text rows and exports those rows as CSV.
 * Refresh reads the entries from the data folder, verifies the chain and collects operator names;
 * Apply then derives the visible rows from the loaded entries, so changing the filter does not
 * read the files again. The static helpers need no view: one gathers the entries that belong to a
 * single test, another turns rows into CSV text.
 */
#include "app/screens/audit/AuditDesktop.h"

#include "app/services/Localization.h"
#include "records/FileBytes.h"
#include "records/audit/AuditTrail.h"
#include "records/store/StoreRecords.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <set>

namespace Quenrix {

namespace {

// QJsonObject iterates in key order, so equal objects give equal text: b set to 2 and a set to
// null become "a=-; b=2".
QString Values(const QJsonObject& values)
{
    QStringList parts;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QJsonValue v = it.value();
        QString text;
        if (v.isString())
            text = v.toString();
        else if (v.isNull() || v.isUndefined())
            text = QStringLiteral("-");
        else if (v.isObject() || v.isArray())
            text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
        else
            text = v.toVariant().toString();
        parts << it.key() + QLatin1Char('=') + text;
    }
    return parts.join(QStringLiteral("; "));
}

// The device key an object names: "device:KEY" or "test:KEY/UNIXTIME".
QString DeviceOf(const QString& object)
{
    if (object.startsWith(QLatin1String("device:")))
        return object.mid(7);
    // For example, "test:Q7/1700000000" gives "Q7". Other kinds of object give an empty key, which
    // matches no device filter that is set.
    if (object.startsWith(QLatin1String("test:")))
        return object.mid(5).section(QLatin1Char('/'), 0, 0);
    return {};
}

QByteArray CsvField(const QString& text)
{
    QString s = text;
    // A field a spreadsheet would run as a formula starts with a quote mark instead.
    if (!s.isEmpty() && QStringLiteral("=+-@\t\r").contains(s[0]))
        s.prepend(QLatin1Char('\''));
    // Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b". Since each
    // field is quoted, commas and line breaks inside it need no further care.
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return '"' + s.toUtf8() + '"';
}

} // namespace

AuditDesktop::AuditDesktop(QString dataFolder, std::function<bool()> admin)
    : folder(std::move(dataFolder)), isAdmin(std::move(admin))
{
}

void AuditDesktop::Show()
{
    view.shown = true;
    Refresh();
}

void AuditDesktop::Hide()
{
    view.shown = false;
    // The loaded entries go as well as the rows, while the filter stays and applies again at the
    // next Show.
    entries.clear();
    view.rows.clear();
    Changed();
}

void AuditDesktop::Refresh()
{
    // Asked again at each refresh, and an unset callback counts as not an administrator.
    view.allowed = isAdmin && isAdmin();
    entries.clear();
    view.readError.clear();
    view.operators.clear();
    if (view.allowed && !folder.isEmpty()) {
        // A failed read may have filled part of the list, so it is emptied; the error text stays
        // in the view. The chain is verified in either case.
        if (!AuditLog::ReadEntries(folder, &entries, &view.readError))
            entries.clear();
        const AuditVerdict v = AuditLog::Verify(folder);
        view.intact = v.intact;
        view.brokenAt = v.brokenAt;
        view.chainProblem = v.problem;
        view.chainKey = v.intact ? TrKey("audit chain intact") : TrKey("audit chain broken");
        // The set removes duplicates and gives the names in sorted order.
        std::set<QString> names;
        for (const AuditEntry& e : entries)
            if (!e.operatorName.isEmpty())
                names.insert(e.operatorName);
        for (const QString& n : names)
            view.operators << n;
    } else {
        view.intact = true;
        view.brokenAt = 0;
        view.chainProblem.clear();
        view.chainKey = view.allowed ? TrKey("audit no trail") : TrKey("audit administrators only");
    }
    // Counts the entries before filtering, so it can exceed the number of rows.
    view.total = static_cast<int>(entries.size());
    Apply();
}

void AuditDesktop::SetFilter(const AuditFilter& f)
{
    filter = f;
    Apply();
}

void AuditDesktop::Apply()
{
    view.rows.clear();
    for (const AuditEntry& e : entries)
        if (Matches(e, filter))
            view.rows.push_back(RowOf(e));
    Changed();
}

// Empty filter fields are ignored and the set ones must all match. Both time bounds are inclusive,
// and the device comparison ignores case while operator and test must match exactly.
bool AuditDesktop::Matches(const AuditEntry& e, const AuditFilter& f)
{
    if (f.from && e.utcMs < f.from->toMSecsSinceEpoch())
        return false;
    if (f.to && e.utcMs > f.to->toMSecsSinceEpoch())
        return false;
    if (!f.operatorName.isEmpty() && e.operatorName != f.operatorName)
        return false;
    if (!f.device.isEmpty() && DeviceOf(e.object).compare(f.device, Qt::CaseInsensitive) != 0)
        return false;
    if (!f.test.isEmpty() && e.object != QStringLiteral("test:") + f.test)
        return false;
    return true;
}

AuditRow AuditDesktop::RowOf(const AuditEntry& e)
{
    return {e.LocalTime(), e.operatorName,   e.workstation,  e.action,
            e.object,      Values(e.before), Values(e.after)};
}

// Besides entries naming exactly this test, it takes preparation and start entries logged for the
// same id up to an hour earlier, as their objects carry their own time. The result keeps the order
// in which the entries were read, and is empty when there is no folder or the read fails.
std::vector<AuditEntry> AuditDesktop::EntriesOfTest(const QString& dataFolder,
                                                    const CompletedTests& test)
{
    std::vector<AuditEntry> all, out;
    QString error;
    if (dataFolder.isEmpty() || !AuditLog::ReadEntries(dataFolder, &all, &error))
        return out;
    const QString object = AuditTrail::TestObject(test);
    // The closing slash keeps id Q7 from also matching Q70.
    const QString prefix = QStringLiteral("test:") + test.id + QLatin1Char('/');
    for (AuditEntry& e : all) {
        bool mine = e.object == object;
        if (!mine && e.object.startsWith(prefix)
            && (e.action == QLatin1String(AuditAction::kTestPrepared)
                || e.action == QLatin1String(AuditAction::kTestStarted))) {
            bool ok = false;
            const qint64 prepared = e.object.mid(prefix.size()).toLongLong(&ok);
            // With a test time of 10000, a prepared time from 6400 to 10000 is accepted; 6399 is
            // too old and 10001 lies after the test.
            mine = ok && prepared <= test.timeDateUnix && test.timeDateUnix - prepared <= 3600;
        }
        if (mine)
            out.push_back(std::move(e));
    }
    return out;
}

QByteArray AuditDesktop::Csv(const std::vector<AuditRow>& rows)
{
    QByteArray out = "time,operator,workstation,action,object,before,after\r\n";
    for (const AuditRow& r : rows) {
        // The order must follow the header line above, and the loop below counts on exactly seven
        // fields.
        const QString fields[] = {r.time,   r.operatorName, r.workstation, r.action,
                                  r.object, r.before,       r.after};
        for (int i = 0; i < 7; ++i) {
            if (i)
                out += ',';
            out += CsvField(fields[i]);
        }
        out += "\r\n";
    }
    return out;
}

bool AuditDesktop::ExportCsv(const QString& path, QString* error) const
{
    // Writes the rows as currently filtered, not the whole trail.
    return WriteFileAtomically(path, Csv(view.rows), error);
}

void AuditDesktop::Changed()
{
    if (viewChanged)
        viewChanged();
}

} // namespace Quenrix
