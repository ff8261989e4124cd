// quenrix-cli audit: the data folder's audit trail. "list" prints its entries as JSON lines,
// "verify" checks the chain of hashes and the head kept beside it.
#include "Commands.h"
#include "Common.h"

#include "records/audit/AuditLog.h"

#include <QDateTime>
#include <QJsonDocument>

#include <cstdio>
#include <string>

namespace Quenrix::Cli {

namespace {

const char* const kUsage =
    "Usage: quenrix-cli audit list [--since ISO] [--test KEY/UNIXTIME] [--data-dir DIR]\n"
    "       quenrix-cli audit verify [--data-dir DIR]\n"
    "\n"
    "list    prints one JSON line per entry of the audit trail, oldest first: time (with the\n"
    "        workstation's offset), operator, workstation, action, object, before, after\n"
    "verify  exits 0 when the chain of entries is intact; otherwise 1 with one line naming\n"
    "        the first entry that breaks it (edited, removed, moved, or the log cut short)\n"
    "\n"
    "  --since ISO            only entries at or after this time (ISO 8601; local time when\n"
    "                         it carries no offset)\n"
    "  --test KEY/UNIXTIME    only the entries of this test (device key and start time)\n"
    "  --data-dir DIR         the data folder (default: the platform's application data folder)\n"
    "  --config FILE          the site settings file (default: the platform's config folder)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli audit: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Prints the entries that pass both filters; a filter that is not set lets each entry through. The
// trail is read in full first, so a read error is reported before a line is printed.
int List(const QString& dataFolder, const std::optional<QDateTime>& since,
         const std::optional<QString>& test)
{
    std::vector<AuditEntry> entries;
    QString error;
    if (!AuditLog::ReadEntries(dataFolder, &entries, &error))
        return Fail("audit", error);
    // Entries about a test carry "test:" before the key and time, so --test D1/1700 selects
    // exactly the object "test:D1/1700".
    const QString object = test ? QStringLiteral("test:") + *test : QString();
    for (const AuditEntry& e : entries) {
        // Both sides are milliseconds since the epoch in UTC, so a --since of 12:00+02:00 is
        // compared as 10:00 UTC. An entry at that very moment is kept.
        if (since && e.utcMs < since->toMSecsSinceEpoch())
            continue;
        if (test && e.object != object)
            continue;
        // Compact JSON has no line breaks, which keeps each entry on one line.
        const QByteArray line = QJsonDocument(e.ToListJson()).toJson(QJsonDocument::Compact);
        std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
        std::fputc('\n', stdout);
    }
    // Output is buffered, so a full disk or closed pipe may show only at the flush; it then gives
    // exit code 1.
    return std::fflush(stdout) == 0 ? kExitOk : Fail("audit", QStringLiteral("cannot write"));
}

int Verify(const QString& dataFolder)
{
    const AuditVerdict v = AuditLog::Verify(dataFolder);
    if (!v.intact)
        return Fail("audit", dataFolder + QLatin1String(AuditLog::kLogFile) + QStringLiteral(": ")
                                 + v.problem);
    std::printf("the audit chain is intact (%lld entries)\n", static_cast<long long>(v.entries));
    return kExitOk;
}

} // namespace

// Command words and option values are checked before the store is located, so a usage error
// returns 2 without the settings file being read.
int RunAudit(const std::vector<std::string_view>& args)
{
    std::string error;
    const std::optional<CommandLine> line =
        ParseCommandLine(args, {"--data-dir", "--config", "--since", "--test"}, &error);
    if (!line)
        return Usage(error);
    if (line->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    const std::vector<std::string_view>& words = line->words;
    if (words.empty())
        return Usage("list or verify?");
    if (words[0] != "list" && words[0] != "verify")
        return Usage("'" + std::string(words[0]) + "' is not list or verify");
    if (words.size() > 1)
        return Usage("unexpected '" + std::string(words[1]) + "'");
    const bool list = words[0] == "list";
    std::optional<QDateTime> since;
    std::optional<QString> test;
    if (const std::optional<QString> text = line->Text("--since")) {
        // Refused for verify, which has no use for a filter and would otherwise ignore it
        // silently; --test is treated likewise.
        if (!list)
            return Usage("--since is an option of list");
        // The form with milliseconds is tried first and the plain ISO form second; only when both
        // fail is the text refused. Qt takes a time without an offset as local time.
        since = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (!since->isValid())
            since = QDateTime::fromString(*text, Qt::ISODate);
        if (!since->isValid())
            return Usage("--since: not an ISO 8601 time: " + text->toStdString());
    }
    if (const std::optional<QString> text = line->Text("--test")) {
        if (!list)
            return Usage("--test is an option of list");
        // The key must not be empty and all that follows the first slash must be a number.
        // "D1/1700" passes; "/1700", "D1" and "D1/x" leave `number` false, and so does "a/b/17",
        // where "b/17" is not a number.
        const qsizetype slash = text->indexOf(QLatin1Char('/'));
        bool number = false;
        if (slash > 0)
            text->mid(slash + 1).toLongLong(&number);
        if (!number)
            return Usage("--test: not KEY/UNIXTIME: " + text->toStdString());
        test = *text;
    }
    const std::optional<StoreLocation> store = LocateStore(*line, "audit");
    // LocateStore has already printed the reason, so only the exit code is left to return.
    if (!store)
        return kExitFailed;
    return list ? List(store->dataFolder, since, test) : Verify(store->dataFolder);
}

} // namespace Quenrix::Cli
