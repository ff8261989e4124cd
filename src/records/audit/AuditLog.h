#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The audit trail's file ("/audit.log" in the data folder): one line per entry, appended and
// flushed to the disk before Append returns, never rewritten. Each line is a JSON object that
// begins with its own SHA-256 ({"hash":"<64 hex>",...}); the hash covers the rest of the line's
// bytes exactly as written, and those hold the hash of the entry before ("prev"), so an entry
// edited, removed or moved breaks the chain at that very entry.
//
// The chain's head (entry count, log length, last hash) is kept beside the log in
// "/audit.head", written atomically after every append and framed with a CRC-32 of its own.
// It lets a verification tell a cut-off log from an intact one: a chain that is whole but
// shorter than the head says was truncated. A crash between the log's flush and the head's
// leaves one chained entry past the head; verification accepts exactly that one, and the next
// append brings the head up to it. A line cut short by a crash (no newline at its end) was
// never reported done and is dropped.
//
// Several processes may append to one folder: every append holds an exclusive flock on the
// log for its read of the head, its write and the head's update.
namespace Quenrix {

struct AuditEntry {
    std::int64_t seq = 0;      // 1, 2, ... in the order appended
    std::int64_t utcMs = 0;    // Unix time in milliseconds
    int offsetMinutes = 0;     // the workstation's local offset from UTC at that moment
    QString operatorName;      // the logged-in account, "" when none
    QString workstation;       // host name
    QString action;            // AuditAction
    QString object;            // "test:KEY/UNIXTIME", "device:KEY", "settings", "account:NAME"...
    QJsonObject before, after; // changed values; empty when none

    // ISO 8601 with the local offset ("2027-01-04T00:23:01.250+01:00").
    QString LocalTime() const;
    // `time`, `operator`, `workstation`, `action`, `object`, `before`, `after` (null when empty).
    QJsonObject ToListJson() const;
};

struct AuditHead {
    std::int64_t entries = 0;
    std::int64_t bytes = 0;
    QByteArray lastHash; // 32 bytes; empty before the first entry

    QByteArray Encode() const;
    static std::optional<AuditHead> Decode(const QByteArray& bytes);
};

// The log's bytes taken apart. Entries are listed up to the first one that cannot be read.
struct AuditParse {
    struct Line {
        AuditEntry entry;
        QByteArray hash;     // as the line states it
        QByteArray prev;     // as the line states it
        bool hashOk = false; // the stated hash is the content's
        std::int64_t end = 0;
    };
    std::vector<Line> lines;
    std::int64_t unreadableAt = -1; // byte offset of a line that is not an entry, -1: none
    std::int64_t tornBytes = 0;     // a last line without its newline
};

struct AuditVerdict {
    bool intact = false;
    std::int64_t entries = 0;  // entries read
    std::int64_t brokenAt = 0; // the position (1-based) of the first entry that breaks it
    QString problem;           // one line: which entry and how; empty when intact
};

class AuditLog {
public:
    static constexpr const char* kLogFile = "/audit.log";
    static constexpr const char* kHeadFile = "/audit.head";
    // The largest log read back (a line each of a lifetime's actions stays far below it).
    static constexpr std::int64_t kMaxLogBytes = std::int64_t{1} << 30;
    static constexpr int kMaxLineBytes = 1 << 20;

    explicit AuditLog(QString dataFolder);

    // Appends the entry (its seq is assigned here) and flushes log and head to the disk;
    // false with the error when it could not be made durable.
    bool Append(AuditEntry entry, QString* error);

    QString LogPath() const { return folder + QLatin1String(kLogFile); }
    QString HeadPath() const { return folder + QLatin1String(kHeadFile); }

    // The entries of a folder's log; false with the error when it cannot be read.
    static bool ReadEntries(const QString& dataFolder, std::vector<AuditEntry>* entries,
                            QString* error);
    static AuditVerdict Verify(const QString& dataFolder);

    // The pure parts, for the reader's tests and its fuzz target.
    static AuditParse Parse(const QByteArray& bytes);
    static AuditVerdict Check(const AuditParse& parse, const std::optional<AuditHead>& head,
                              bool headPresent);
    static QByteArray EncodeLine(const AuditEntry& entry, const QByteArray& prev, QByteArray* hash);

private:
    QString folder;
};

} // namespace Quenrix
