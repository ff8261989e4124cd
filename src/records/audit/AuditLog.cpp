/*
 * Keeps an append-only log whose lines are chained by SHA-256, and a small head file that records
 * how far the chain reaches. EncodeLine and Parse are the two sides of one line format, as Encode
 * and Decode are for the head. Append takes the lock, reads the head, settles what lies past it,
 * writes and flushes the new line and replaces the head last; that order lets Check accept one
 * extra entry. Verify and ReadEntries load the files without the lock, and Verify leaves the
 * judgement to Check, which touches no file.
 */
#include "records/audit/AuditLog.h"

#include "records/FileBytes.h"
#include "records/store/StoreJournal.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonValue>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quenrix {

namespace {

constexpr char kHeadMagic[] = "QXAUDH1\n";
// Leaves out the literal's terminating null, which is not written to the file.
constexpr int kHeadMagicSize = sizeof(kHeadMagic) - 1;
constexpr int kHashBytes = 32;
// `{"hash":"` + 64 hex digits + `",`: what precedes the hashed part of a line.
constexpr int kHashPrefix = 9 + 2 * kHashBytes + 2;

QByteArray Sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The hash the first entry gives as its predecessor: 32 zero bytes. Encode, EncodeLine, Check and
// Append turn an empty hash into this before they write or compare it.
const QByteArray& Genesis()
{
    static const QByteArray zero(kHashBytes, '\0');
    return zero;
}

// Least significant byte first whatever the machine's own order: 258 is stored as 02 01 and six
// zero bytes. GetU64 must read the same order.
void PutU64(QByteArray& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

std::uint64_t GetU64(const char* p)
{
    std::uint64_t v = 0;
    // The step through unsigned char matters where char is signed: a byte of 0x80 or above would
    // otherwise widen to a negative number and set the higher bits too.
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// Reads errno, so it must run before another system call can overwrite it.
QString Errno(const QString& path)
{
    return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

// The log's bytes from `from` on (at most the log's limit).
std::optional<QByteArray> ReadFrom(int fd, std::int64_t from, std::int64_t to)
{
    // Tested before the allocation, so an oversized range costs no memory.
    if (to - from > AuditLog::kMaxLogBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(to - from), '\0');
    std::int64_t done = 0;
    while (done < to - from) {
        // pread takes its own offset and leaves the descriptor's position alone. It may deliver
        // fewer bytes than asked for, hence the loop.
        const ssize_t n = ::pread(fd, bytes.data() + done,
                                  static_cast<std::size_t>(to - from - done), from + done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before `to`. The part already read is not handed out, as a
        // caller would take it for the whole range.
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    return bytes;
}

QString Position(std::int64_t position, const AuditEntry* entry)
{
    QString text = QStringLiteral("entry %1").arg(position);
    // One arg call with three values fills the places in a single pass, so a "%1" inside an action
    // or object is not substituted again.
    if (entry)
        text +=
            QStringLiteral(" (%1 %2 at %3)").arg(entry->action, entry->object, entry->LocalTime());
    return text;
}

} // namespace

// Uses the offset stored in the entry, not the reading machine's zone: 2027-01-03T23:23:01.250 UTC
// with 60 minutes gives 2027-01-04T00:23:01.250+01:00 on any machine.
QString AuditEntry::LocalTime() const
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::OffsetFromUTC, offsetMinutes * 60)
        .toString(Qt::ISODateWithMs);
}

QJsonObject AuditEntry::ToListJson() const
{
    return QJsonObject{
        {QStringLiteral("time"), LocalTime()},
        {QStringLiteral("operator"), operatorName},
        {QStringLiteral("workstation"), workstation},
        {QStringLiteral("action"), action},
        {QStringLiteral("object"), object},
        {QStringLiteral("before"), before.isEmpty() ? QJsonValue() : QJsonValue(before)},
        {QStringLiteral("after"), after.isEmpty() ? QJsonValue() : QJsonValue(after)},
    };
}

// Lays out 64 bytes: 8 of magic, a 48-byte body (entries, bytes, hash) and the body's CRC-32
// widened to 8. An empty hash is written as Genesis to keep the size fixed, which Decode depends
// on.
QByteArray AuditHead::Encode() const
{
    QByteArray body;
    PutU64(body, static_cast<std::uint64_t>(entries));
    PutU64(body, static_cast<std::uint64_t>(bytes));
    body.append(lastHash.isEmpty() ? Genesis() : lastHash);
    const std::uint32_t crc = Crc32(body.constData(), static_cast<std::size_t>(body.size()));
    QByteArray out(kHeadMagic, kHeadMagicSize);
    out.append(body);
    PutU64(out, crc);
    return out;
}

// Gives nullopt for a wrong size, magic or checksum. Callers tell that apart from an absent head
// by testing for the file themselves.
std::optional<AuditHead> AuditHead::Decode(const QByteArray& bytes)
{
    constexpr int kBody = 16 + kHashBytes;
    if (bytes.size() != kHeadMagicSize + kBody + 8
        || !bytes.startsWith(QByteArray(kHeadMagic, kHeadMagicSize)))
        return std::nullopt;
    const char* body = bytes.constData() + kHeadMagicSize;
    if (GetU64(body + kBody) != Crc32(body, kBody))
        return std::nullopt;
    AuditHead head;
    head.entries = static_cast<std::int64_t>(GetU64(body));
    head.bytes = static_cast<std::int64_t>(GetU64(body + 8));
    head.lastHash = QByteArray(body + 16, kHashBytes);
    // A stored value with its top bit set turns negative in the cast. Check uses the count as an
    // index and Append the length as a file offset, so neither may be negative.
    if (head.entries < 0 || head.bytes < 0)
        return std::nullopt;
    // Brings back the empty form that Encode had replaced with Genesis.
    if (head.entries == 0)
        head.lastHash.clear();
    return head;
}

// Serializes the entry without its hash, hashes those bytes, then puts the hash member in front.
// mid(1) drops the body's opening brace, which the new prefix supplies and Parse puts back before
// it hashes. The prefix must stay kHashPrefix bytes long, or existing lines no longer verify.
QByteArray AuditLog::EncodeLine(const AuditEntry& e, const QByteArray& prev, QByteArray* hash)
{
    QJsonObject o{
        {QStringLiteral("seq"), static_cast<double>(e.seq)},
        {QStringLiteral("time"),
         QDateTime::fromMSecsSinceEpoch(e.utcMs, Qt::UTC).toString(Qt::ISODateWithMs)},
        {QStringLiteral("offset"), e.offsetMinutes},
        {QStringLiteral("operator"), e.operatorName},
        {QStringLiteral("workstation"), e.workstation},
        {QStringLiteral("action"), e.action},
        {QStringLiteral("object"), e.object},
        {QStringLiteral("prev"), QString::fromLatin1((prev.isEmpty() ? Genesis() : prev).toHex())},
    };
    // Left out when empty; Parse reads an absent member back as an empty object.
    if (!e.before.isEmpty())
        o.insert(QStringLiteral("before"), e.before);
    if (!e.after.isEmpty())
        o.insert(QStringLiteral("after"), e.after);
    const QByteArray body = QJsonDocument(o).toJson(QJsonDocument::Compact);
    *hash = Sha256(body);
    return QByteArrayLiteral("{\"hash\":\"") + hash->toHex() + QByteArrayLiteral("\",")
           + body.mid(1) + '\n';
}

// Splits at newlines and stops at the first complete line that is not a well-formed entry. A line
// whose hash does not match is still well formed: it is kept with hashOk false so that Check can
// name it. Whether prev and seq continue from the line before is left to the callers.
AuditParse AuditLog::Parse(const QByteArray& bytes)
{
    AuditParse parse;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', at);
        if (newline < 0) {
            parse.tornBytes = bytes.size() - at;
            break;
        }
        const QByteArray line = bytes.mid(at, newline - at);
        AuditParse::Line l;
        // The hash member is checked by its position in the bytes, not by its name in the parsed
        // object, because the hashed part is cut out at kHashPrefix further down.
        bool ok = line.size() > kHashPrefix && line.size() <= kMaxLineBytes
                  && line.startsWith("{\"hash\":\"") && line.mid(kHashPrefix - 2, 2) == "\",";
        QJsonObject o;
        if (ok) {
            l.hash = QByteArray::fromHex(line.mid(9, 2 * kHashBytes));
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
            ok = l.hash.size() == kHashBytes && error.error == QJsonParseError::NoError
                 && doc.isObject();
            o = doc.object();
        }
        const QJsonValue seq = o.value(QStringLiteral("seq"));
        const QDateTime time =
            QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
        // Both defaults lie outside the accepted ranges, so a missing or non-numeric member fails
        // the test below: -1 is under 1, and 1e9 is over 1440.
        const double number = seq.toDouble(-1);
        const double offset = o.value(QStringLiteral("offset")).toDouble(1e9);
        // JSON numbers arrive as doubles, which hold every whole number only up to 2 to the 53rd,
        // the bound used here. The floor comparison turns away a seq such as 2.5.
        ok = ok && number >= 1 && number <= 9007199254740992.0 && number == std::floor(number)
             && time.isValid() && offset >= -24 * 60 && offset <= 24 * 60
             && o.value(QStringLiteral("action")).isString()
             && o.value(QStringLiteral("prev")).isString();
        if (!ok) {
            parse.unreadableAt = at;
            break;
        }
        l.prev = QByteArray::fromHex(o.value(QStringLiteral("prev")).toString().toLatin1());
        // Rebuilds the bytes EncodeLine hashed: the opening brace and all that follows the hash
        // member. Hashing a re-serialized object instead would make the result depend on how the
        // JSON writer formats it.
        l.hashOk = Sha256(QByteArray(1, '{') + line.mid(kHashPrefix)) == l.hash;
        AuditEntry& e = l.entry;
        e.seq = static_cast<std::int64_t>(number);
        e.utcMs = time.toMSecsSinceEpoch();
        e.offsetMinutes = static_cast<int>(offset);
        e.operatorName = o.value(QStringLiteral("operator")).toString();
        e.workstation = o.value(QStringLiteral("workstation")).toString();
        e.action = o.value(QStringLiteral("action")).toString();
        e.object = o.value(QStringLiteral("object")).toString();
        e.before = o.value(QStringLiteral("before")).toObject();
        e.after = o.value(QStringLiteral("after")).toObject();
        // Counted from the start of `bytes`, not of the file; Append adds the head's offset when
        // it parses only the tail.
        l.end = newline + 1;
        parse.lines.push_back(std::move(l));
        at = newline + 1;
    }
    return parse;
}

// Walks the chain first and turns to the head afterwards, so a damaged entry is named itself even
// if the head disagrees as well. The first problem found ends the check. tornBytes plays no part
// in the verdict.
AuditVerdict AuditLog::Check(const AuditParse& parse, const std::optional<AuditHead>& head,
                             bool headPresent)
{
    AuditVerdict v;
    v.entries = static_cast<std::int64_t>(parse.lines.size());
    const auto broken = [&v](std::int64_t at, QString problem) {
        v.intact = false;
        v.brokenAt = at;
        v.problem = std::move(problem);
        return v;
    };
    QByteArray prev = Genesis();
    for (std::size_t i = 0; i < parse.lines.size(); ++i) {
        const AuditParse::Line& l = parse.lines[i];
        const auto position = static_cast<std::int64_t>(i) + 1;
        // An entry edited together with its hash passes this test, but the next entry's prev then
        // no longer matches, so the break shows one position later.
        if (!l.hashOk)
            return broken(position, Position(position, &l.entry)
                                        + QStringLiteral(" was altered: its hash does not match"));
        if (l.prev != prev)
            return broken(position,
                          Position(position, &l.entry)
                              + QStringLiteral(" does not follow the entry before it (an entry "
                                               "was removed or moved)"));
        if (l.entry.seq != position)
            return broken(position, Position(position, &l.entry)
                                        + QStringLiteral(" carries number %1").arg(l.entry.seq));
        prev = l.hash;
    }
    // The unreadable line follows the readable ones: after 4 good lines it is entry 5 that is
    // named.
    if (parse.unreadableAt >= 0)
        return broken(v.entries + 1,
                      Position(v.entries + 1, nullptr)
                          + QStringLiteral(" at byte %1 cannot be read").arg(parse.unreadableAt));
    // No entries and no head is how a folder looks before its first append. With entries but no
    // head, nothing shows whether the end is missing.
    if (!headPresent) {
        if (parse.lines.empty())
            return v.intact = true, v;
        return broken(1, QStringLiteral("the chain's head (audit.head) is missing"));
    }
    if (!head)
        return broken(1, QStringLiteral("the chain's head (audit.head) is damaged"));
    const std::int64_t n = v.entries;
    // With a head of 5 entries, 4 lines are a truncation reported at 5, while 5 or 6 lines go on
    // to the hash comparison and 7 or more break at 7.
    if (n < head->entries)
        return broken(n + 1, QStringLiteral("the log was truncated: it ends after entry %1, the "
                                            "chain's head records %2")
                                 .arg(n)
                                 .arg(head->entries));
    // One entry past the head: a crash came between the two flushes.
    if (n > head->entries + 1)
        return broken(head->entries + 2,
                      Position(head->entries + 2, &parse.lines[head->entries + 1].entry)
                          + QStringLiteral(" lies past the chain's head"));
    const QByteArray headHash = head->lastHash.isEmpty() ? Genesis() : head->lastHash;
    // The index is in range because n is at least head->entries here. A chain that is whole in
    // itself but differs from the one the head was written for is caught by this comparison.
    const QByteArray atHead = head->entries == 0
                                  ? Genesis()
                                  : parse.lines[static_cast<std::size_t>(head->entries - 1)].hash;
    if (atHead != headHash)
        return broken(head->entries,
                      Position(head->entries, nullptr)
                          + QStringLiteral(" is not the one the chain's head records"));
    v.intact = true;
    return v;
}

AuditLog::AuditLog(QString dataFolder) : folder(std::move(dataFolder))
{
}

// A missing log counts as an empty one and gives true. Entries up to the first unreadable line are
// returned, also with true, and hashes are not looked at; Verify is the call that judges the log.
bool AuditLog::ReadEntries(const QString& dataFolder, std::vector<AuditEntry>* entries,
                           QString* error)
{
    const QString path = dataFolder + QLatin1String(kLogFile);
    entries->clear();
    if (!QFile::exists(path))
        return true;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, error, kMaxLogBytes);
    if (!bytes)
        return false;
    for (AuditParse::Line& l : Parse(*bytes).lines)
        entries->push_back(std::move(l.entry));
    return true;
}

// A missing log is checked as an empty one, so a head that records entries then reports a
// truncation. A log that exists but cannot be read returns at once, with brokenAt 0 and the read
// error as the problem.
AuditVerdict AuditLog::Verify(const QString& dataFolder)
{
    const QString logPath = dataFolder + QLatin1String(kLogFile);
    const QString headPath = dataFolder + QLatin1String(kHeadFile);
    QString error;
    AuditParse parse;
    if (QFile::exists(logPath)) {
        const std::optional<QByteArray> bytes = ReadFileBytes(logPath, &error, kMaxLogBytes);
        if (!bytes) {
            AuditVerdict v;
            v.problem = error;
            return v;
        }
        parse = Parse(*bytes);
    }
    const bool headPresent = QFile::exists(headPath);
    std::optional<AuditHead> head;
    // If the file exists but cannot be read or decoded, `head` stays empty, and Check calls it
    // damaged rather than missing.
    if (headPresent)
        if (const std::optional<QByteArray> bytes = ReadFileBytes(headPath, &error, 4096))
            head = AuditHead::Decode(*bytes);
    return Check(parse, head, headPresent);
}

bool AuditLog::Append(AuditEntry entry, QString* error)
{
    error->clear();
    const QString logPath = LogPath();
    const QByteArray encoded = QFile::encodeName(logPath);
    // Asked before open, which creates the file; the answer decides whether the folder must be
    // synced later.
    const bool existed = QFile::exists(logPath);
    const int fd = ::open(encoded.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = Errno(logPath);
        return false;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); } // also drops the flock
    } closer{fd};
    // The size and the head are read only once the lock is held. Otherwise two processes could
    // chain their entries to the same predecessor.
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) {
            *error = Errno(logPath);
            return false;
        }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *error = Errno(logPath);
        return false;
    }
    const std::int64_t size = info.st_size;
    const bool headPresent = QFile::exists(HeadPath());
    std::optional<AuditHead> head;
    if (headPresent) {
        QString ignored;
        if (const std::optional<QByteArray> bytes = ReadFileBytes(HeadPath(), &ignored, 4096))
            head = AuditHead::Decode(*bytes);
    }
    // `base` is the chain state the new entry continues from, and `end` the length the log is cut
    // back to if the write fails.
    AuditHead base;
    std::int64_t end = size;
    bool headLost = false;
    if (head) {
        base = *head;
        if (size > head->bytes) {
            // Bytes past the head are adopted only if they hold exactly one complete line that
            // hashes correctly, links to the head's hash and carries the next number.
            const std::optional<QByteArray> tail = ReadFrom(fd, head->bytes, size);
            const AuditParse parse = tail ? Parse(*tail) : AuditParse{};
            const QByteArray headHash = head->lastHash.isEmpty() ? Genesis() : head->lastHash;
            if (parse.lines.size() == 1 && parse.lines[0].hashOk && parse.lines[0].prev == headHash
                && parse.lines[0].entry.seq == head->entries + 1) {
                // The entry of an append whose head a crash did not let us write.
                base.entries += 1;
                // `end` of a line counts from the start of the tail: a head at 1000 and a line of
                // 300 bytes give 1300.
                base.bytes += parse.lines[0].end;
                base.lastHash = parse.lines[0].hash;
                end = base.bytes + parse.tornBytes;
            }
            // A line cut short by a crash (nothing complete after the head) is dropped; any
            // complete line there stays for a verification to show.
            if (tail && parse.lines.size() <= 1 && parse.unreadableAt < 0 && parse.tornBytes > 0) {
                // With the head at 1000, an adopted line of 300 bytes and 40 torn bytes, the log
                // is cut from 1340 to 1300; with torn bytes alone it is cut to 1000. Left in
                // place, the torn bytes would run into the next entry's line.
                end = (parse.lines.empty() ? head->bytes : base.bytes);
                if (::ftruncate(fd, end) != 0) {
                    *error = Errno(logPath);
                    return false;
                }
            }
        }
    } else if (size > 0) {
        // No head to chain from: follow the log's last readable entry, and say so in the log.
        const std::optional<QByteArray> bytes = ReadFrom(fd, 0, size);
        const AuditParse parse = bytes ? Parse(*bytes) : AuditParse{};
        if (!parse.lines.empty()) {
            // The count comes from the entry's own number. base.bytes stays 0, as the new head
            // takes its length from the file after the write.
            base.entries = parse.lines.back().entry.seq;
            base.lastHash = parse.lines.back().hash;
        }
        // Set even if no line was readable; numbering then starts at 1 with the note.
        headLost = true;
    }
    QByteArray out;
    std::int64_t entries = base.entries;
    QByteArray last = base.lastHash;
    if (headLost) {
        // The note copies time, operator and workstation from the entry being appended and goes in
        // front of it. If the last readable entry is 7, the note becomes 8 and the entry 9,
        // chained to the note.
        AuditEntry note = entry;
        note.seq = ++entries;
        note.action = QStringLiteral("audit_head_lost");
        note.object = QStringLiteral("audit");
        note.before =
            QJsonObject{{QStringLiteral("head"),
                         headPresent ? QStringLiteral("damaged") : QStringLiteral("missing")}};
        note.after = {};
        QByteArray hash;
        out += EncodeLine(note, last, &hash);
        last = hash;
    }
    entry.seq = ++entries;
    QByteArray hash;
    out += EncodeLine(entry, last, &hash);
    // The file is not opened in append mode, so the position is moved to the end here, under the
    // lock. The flush must finish before the head is written, or a crash could leave a head that
    // records a line the disk never got.
    if (::lseek(fd, 0, SEEK_END) < 0 || !WriteAll(fd, out) || ::fdatasync(fd) != 0) {
        *error = Errno(logPath);
        // The error text is taken first because ftruncate may change errno. Cutting back to `end`
        // removes whatever part of the line was written.
        if (::ftruncate(fd, end) != 0)
            qWarning("audit log: a failed append could not be cut back");
        return false;
    }
    // A new file's name lives in its folder, so flushing the file alone does not make it durable.
    if (!existed && !SyncFolder(folder, error))
        return false;
    struct stat after {};
    if (::fstat(fd, &after) != 0) {
        *error = Errno(logPath);
        return false;
    }
    AuditHead next;
    next.entries = entries;
    // Measured rather than added up, so the head matches the file's real length.
    next.bytes = after.st_size;
    next.lastHash = hash;
    // A failure here returns false although the entry is already flushed to the log, and it is not
    // cut back.
    return WriteFileAtomically(HeadPath(), next.Encode(), error);
}

} // namespace Quenrix
