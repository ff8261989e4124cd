/*
 * Replays a journal file into a map of entries and writes every later state change that must
 * survive a restart back to it. Open has to come first, since it fills the marks and entries and
 * leaves the descriptor that Append writes to; Reconcile then adds what the archive implies and
 * renders the messages. From there a worker loops over NextOf and Record, while Add, Retry and
 * Hold change entries alongside it under the same mutex. Private helpers such as Ensure, Append
 * and Compact take no lock themselves and rely on Open or their caller holding it.
 */
#include "app/delivery/Outbox.h"

#include "records/FileBytes.h"
#include "records/exports/ExportModel.h"
#include "records/store/StoreJournal.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <unistd.h>

namespace Quenrix {

namespace {

constexpr char kMagic[] = "QXOUTB1\n";
// Leaves out the literal's terminating zero, so the file starts with exactly 8 bytes.
constexpr qsizetype kMagicSize = sizeof(kMagic) - 1;
constexpr char kMarkKind = 'M';
constexpr char kStatesKind = 'S';
// Rewritten at start-up once it holds this many records more than entries.
constexpr std::int64_t kCompactAbove = 2000;

// Reads errno at the moment of the call, so it belongs directly after the failing system call,
// before anything else can overwrite it.
QString Errno()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Builds a record's payload byte by byte, with integers in little-endian order whatever the
// machine: U32(258) appends 02 01 00 00. Reader mirrors each method, so a change to one needs the
// same change in the other.
class Writer {
public:
    void U8(int v) { bytes.append(static_cast<char>(v)); }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void I64(std::int64_t v)
    {
        const auto u = static_cast<std::uint64_t>(v);
        U32(static_cast<std::uint32_t>(u));
        U32(static_cast<std::uint32_t>(u >> 32));
    }
    void F64(double v)
    {
        // The bit pattern is stored rather than a decimal text, so a time comes back exactly as it
        // was written.
        std::uint64_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        I64(static_cast<std::int64_t>(u));
    }
    void Text(const QString& s)
    {
        const QByteArray utf8 = s.toUtf8();
        // The length counts UTF-8 bytes, not characters: a single é is written as length 2
        // followed by C3 A9.
        U32(static_cast<std::uint32_t>(utf8.size()));
        bytes.append(utf8);
    }
    QByteArray bytes;
};

// Takes values off the front of a payload; each call returns false, instead of reading past the
// end, when too few bytes are left. It keeps a reference to the bytes, so they must outlive it.
class Reader {
public:
    explicit Reader(const QByteArray& b) : bytes(b) {}
    bool U8(int& v)
    {
        if (!Has(1))
            return false;
        // Through unsigned char, as a plain char of 0x80 or more could turn negative.
        v = static_cast<unsigned char>(bytes[at++]);
        return true;
    }
    bool U32(std::uint32_t& v)
    {
        if (!Has(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at++])) << (8 * i);
        return true;
    }
    bool I64(std::int64_t& v)
    {
        std::uint32_t lo = 0, hi = 0;
        if (!U32(lo) || !U32(hi))
            return false;
        v = static_cast<std::int64_t>(lo | (static_cast<std::uint64_t>(hi) << 32));
        return true;
    }
    bool F64(double& v)
    {
        std::int64_t i = 0;
        if (!I64(i))
            return false;
        std::memcpy(&v, &i, sizeof v);
        return true;
    }
    bool Text(QString& s)
    {
        std::uint32_t n = 0;
        if (!U32(n) || !Has(n))
            return false;
        s = QString::fromUtf8(bytes.constData() + at, static_cast<qsizetype>(n));
        at += static_cast<qsizetype>(n);
        return true;
    }
    bool AtEnd() const { return at == bytes.size(); }

private:
    // Compared in 64 bits without adding to the position, so a damaged length near 4 GiB cannot
    // wrap round and pass.
    bool Has(std::uint64_t n) const { return n <= static_cast<std::uint64_t>(bytes.size() - at); }
    const QByteArray& bytes;
    qsizetype at = 0;
};

QByteArray MarkRecord(OutboxDestination destination, double since)
{
    Writer w;
    w.U8(kMarkKind);
    w.U8(static_cast<int>(destination));
    w.F64(since);
    return w.bytes;
}

// One payload for a whole batch: kind, count, then the fields of each entry. Open reads them back
// in exactly this order, so a field added or moved here changes the file format.
QByteArray StatesRecord(const std::vector<OutboxEntry>& states)
{
    Writer w;
    w.U8(kStatesKind);
    w.U32(static_cast<std::uint32_t>(states.size()));
    for (const OutboxEntry& e : states) {
        w.Text(e.id);
        w.U8(static_cast<int>(e.destination));
        w.Text(e.test);
        w.I64(e.testTime);
        w.U8(static_cast<int>(e.state));
        w.U32(static_cast<std::uint32_t>(e.attempts));
        w.U32(static_cast<std::uint32_t>(e.failures));
        w.F64(e.nextAttempt);
        w.Text(e.lastError);
    }
    return w.bytes;
}

// Relies on Fhir being the last enumerator. The numbers are stored in the journal, so a new
// destination has to go at the end, with this bound moved along; reordering would change the
// meaning of records already written.
bool ValidDestination(int v)
{
    return v >= 0 && v <= static_cast<int>(OutboxDestination::Fhir);
}

// The same holds here for Held as the last state.
bool ValidState(int v)
{
    return v >= 0 && v <= static_cast<int>(OutboxState::Held);
}

// Orders by destination, then start time, then test key. The key settles ties between tests
// started in the same second, so the order does not vary from run to run.
bool InOrder(const OutboxEntry& a, const OutboxEntry& b)
{
    if (a.destination != b.destination)
        return a.destination < b.destination;
    if (a.testTime != b.testTime)
        return a.testTime < b.testTime;
    return a.test < b.test;
}

} // namespace

// The name is also the prefix of each entry id, so changing one would cut recorded states off from
// their tests.
QString DestinationName(OutboxDestination destination)
{
    switch (destination) {
    case OutboxDestination::Hl7:
        return QStringLiteral("hl7");
    case OutboxDestination::Astm:
        return QStringLiteral("astm");
    case OutboxDestination::Fhir:
        break;
    }
    return QStringLiteral("fhir");
}

QString StateName(OutboxState state)
{
    switch (state) {
    case OutboxState::Pending:
        return QStringLiteral("pending");
    case OutboxState::Delivered:
        return QStringLiteral("delivered");
    case OutboxState::Refused:
        return QStringLiteral("refused");
    case OutboxState::Held:
        break;
    }
    return QStringLiteral("held");
}

// Depends only on the destination and the test key, which is how a state read from the journal
// finds its archived test again after a restart. Of the 40 hex digits of the SHA-1 the first 16
// are kept, that is 64 bits.
QString OutboxEntryId(OutboxDestination destination, const QString& testKey)
{
    const QByteArray digest =
        QCryptographicHash::hash(testKey.toUtf8(), QCryptographicHash::Sha1).toHex();
    return DestinationName(destination) + u'-' + QString::fromLatin1(digest.left(16));
}

Outbox::Outbox(Options o) : options(std::move(o))
{
    if (!options.unixNow)
        options.unixNow = [] {
            return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        };
    if (!options.random01) {
        // Shared because a std::function may be copied: all copies then advance one engine instead
        // of each repeating the same draws.
        auto engine = std::make_shared<std::mt19937>(std::random_device{}());
        options.random01 = [engine] {
            return std::uniform_real_distribution<double>(0.0, 1.0)(*engine);
        };
    }
}

Outbox::~Outbox()
{
    if (journalFd >= 0)
        ::close(journalFd);
    // Closing the descriptor gives up the flock, so another process can start delivering.
    if (lockFd >= 0)
        ::close(lockFd);
}

double Outbox::Now() const
{
    return options.unixNow();
}

bool Outbox::Open(QString* error)
{
    const std::lock_guard lock(mutex);
    const QString path = options.dataFolder + kJournalFile;
    // A read-only outbox takes no lock and can therefore list the entries while another process
    // delivers.
    if (!options.readOnly) {
        QDir().mkpath(options.dataFolder);
        const QString lockPath = options.dataFolder + kLockFile;
        // The lock does not wait: a second process fails at once with EWOULDBLOCK. O_CLOEXEC keeps
        // a program started from this one from inheriting the descriptor and holding the lock on.
        lockFd =
            ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
            *error = lockPath + QStringLiteral(": ")
                     + (errno == EWOULDBLOCK ? QStringLiteral("another process is delivering")
                                             : Errno());
            if (lockFd >= 0)
                ::close(lockFd);
            lockFd = -1;
            return false;
        }
    }
    QString readError;
    std::optional<QByteArray> bytes = ReadFileBytes(path, &readError);
    // A missing file is simply an empty outbox; one that exists but cannot be read stops here,
    // before anything could overwrite it.
    if (!bytes && QFile::exists(path)) {
        *error = readError;
        return false;
    }
    QByteArray content = bytes.value_or(QByteArray());
    // The offset up to which the journal has proved sound. It stays 0 for an empty file or a
    // partly written header, and the header is then written afresh further down.
    qsizetype good = 0;
    if (!content.isEmpty()) {
        // A crash during the very first write can leave just the start of the header, such as the
        // 3 bytes QXO. That is taken as a new journal, while any other content is refused rather
        // than overwritten.
        if (content.size() < kMagicSize && QByteArray(kMagic).startsWith(content)) {
            notes.push_back(path + QStringLiteral(": its first record was cut short"));
        } else if (!content.startsWith(kMagic)) {
            *error = path + QStringLiteral(": not an outbox journal");
            return false;
        } else {
            good = kMagicSize;
        }
    }
    // Records until the first that is cut short or damaged.
    while (good > 0 && good < content.size()) {
        std::uint32_t length = 0;
        if (CheckFrame(content.constData(), static_cast<std::size_t>(content.size()),
                       static_cast<std::size_t>(good), &length)
            != FrameCheck::Ok)
            break;
        const QByteArray payload =
            content.mid(good + static_cast<qsizetype>(kFrameHeadBytes), length);
        Reader r(payload);
        int kind = 0;
        bool ok = r.U8(kind);
        if (ok && kind == kMarkKind) {
            int destination = 0;
            double since = 0;
            ok = r.U8(destination) && ValidDestination(destination) && r.F64(since);
            // emplace keeps the mark already there, so the earliest one in the journal stands.
            if (ok)
                marks.emplace(static_cast<OutboxDestination>(destination), since);
        } else if (ok && kind == kStatesKind) {
            std::uint32_t count = 0;
            ok = r.U32(count);
            for (std::uint32_t i = 0; ok && i < count; ++i) {
                OutboxEntry e;
                int destination = 0, state = 0;
                std::uint32_t attempts = 0, failures = 0;
                ok = r.Text(e.id) && r.U8(destination) && ValidDestination(destination)
                     && r.Text(e.test) && r.I64(e.testTime) && r.U8(state) && ValidState(state)
                     && r.U32(attempts) && r.U32(failures) && r.F64(e.nextAttempt)
                     && r.Text(e.lastError);
                if (!ok)
                    break;
                e.destination = static_cast<OutboxDestination>(destination);
                e.state = static_cast<OutboxState>(state);
                e.attempts = static_cast<int>(attempts);
                e.failures = static_cast<int>(failures);
                // Records are replayed in the order they were written, so a later state of the
                // same id replaces the earlier one.
                Item& item = items[e.id];
                item.entry = std::move(e);
                item.recorded = true;
            }
        } else {
            ok = false;
        }
        // Bytes left over after the last field count as damage too, as does an unknown kind.
        if (!ok || !r.AtEnd())
            break;
        // Moves on only after the whole record has been understood, so the offset always lies on a
        // record boundary.
        good += static_cast<qsizetype>(kFrameHeadBytes + length);
        ++journalRecords;
    }
    if (good > 0 && good < content.size())
        notes.push_back(
            path
            + QStringLiteral(": %1 bytes after a damaged or cut-short record were dropped")
                  .arg(content.size() - good));
    // A destination without a mark gets the present time in memory only, so listing does not show
    // older tests as pending for it.
    if (options.readOnly) {
        for (const OutboxDestination d : options.configured)
            marks.emplace(d, Now());
        return true;
    }

    // With 500 entries this happens from 2501 records on. Compact writes the file anew from
    // memory, which also leaves a damaged tail behind, and opens the descriptor itself.
    if (journalRecords > kCompactAbove + static_cast<std::int64_t>(items.size()))
        return Compact(error);
    journalFd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    bool ok = journalFd >= 0;
    // The file may have just been created, so the folder is synced as well as the file.
    if (ok && good == 0) {
        ok = ::ftruncate(journalFd, 0) == 0 && WriteAll(journalFd, kMagic)
             && ::fdatasync(journalFd) == 0 && SyncFolder(options.dataFolder, error);
    } else if (ok) {
        // Cuts the tail off so that the next record follows the last good one. With 940 good bytes
        // of 1000, the file shrinks to 940 and writing goes on there; behind a damaged record, new
        // ones would never be reached by a replay.
        ok = ::ftruncate(journalFd, good) == 0 && ::lseek(journalFd, good, SEEK_SET) == good
             && ::fdatasync(journalFd) == 0;
    }
    if (!ok) {
        // SyncFolder may have given its own reason, which is kept. This expects the caller to pass
        // in an empty string.
        if (error->isEmpty())
            *error = path + QStringLiteral(": ") + Errno();
        return false;
    }
    for (const OutboxDestination d : options.configured) {
        if (marks.count(d))
            continue;
        // Flushed to the disk before it enters the map. A mark known only in memory would be
        // replaced by a later one at the next start, and tests between the two would lose their
        // claim to an entry.
        const double since = Now();
        if (!WriteAll(journalFd, FrameRecord(MarkRecord(d, since)))
            || ::fdatasync(journalFd) != 0) {
            *error = path + QStringLiteral(": ") + Errno();
            return false;
        }
        ++journalRecords;
        marks.emplace(d, since);
    }
    return true;
}

// Replaces the journal with one record per mark and a single record holding the latest state of
// every recorded entry.
bool Outbox::Compact(QString* error)
{
    const QString path = options.dataFolder + kJournalFile;
    for (const OutboxDestination d : options.configured)
        marks.emplace(d, Now());
    QByteArray bytes(kMagic);
    for (const auto& [destination, since] : marks)
        bytes += FrameRecord(MarkRecord(destination, since));
    std::vector<OutboxEntry> states;
    for (const auto& [id, item] : items)
        if (item.recorded)
            states.push_back(item.entry);
    if (!states.empty())
        bytes += FrameRecord(StatesRecord(states));
    if (!WriteFileAtomically(path, bytes, error))
        return false;
    // Opened only after the replacement, so that it refers to the new file. The position is left
    // at the start, which does no harm because Append seeks to the end itself.
    journalFd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (journalFd < 0) {
        *error = path + QStringLiteral(": ") + Errno();
        return false;
    }
    // Counts records, not entries: 2 marks and 700 states make 3.
    journalRecords = static_cast<std::int64_t>(marks.size()) + (states.empty() ? 0 : 1);
    return true;
}

// Writes the whole batch as one framed record, so after a crash a replay finds either all of its
// states or none.
bool Outbox::Append(const std::vector<OutboxEntry>& states, QString* error)
{
    // Having nothing to write counts as success, so on a read-only outbox Retry and Hold change
    // the entry in memory alone.
    if (states.empty() || options.readOnly)
        return true;
    if (journalFd < 0) {
        if (error)
            *error = options.dataFolder + kJournalFile + QStringLiteral(": not open");
        return false;
    }
    // Appended at the end, which a failed append is cut back to.
    const off_t before = ::lseek(journalFd, 0, SEEK_END);
    if (!WriteAll(journalFd, FrameRecord(StatesRecord(states))) || ::fdatasync(journalFd) != 0) {
        // The reason is taken before the file is cut back, as those calls may set errno again.
        if (error)
            *error = options.dataFolder + kJournalFile + QStringLiteral(": ") + Errno();
        // A later record must not follow a torn one.
        if (before >= 0 && ::ftruncate(journalFd, before) == 0)
            ::lseek(journalFd, before, SEEK_SET);
        return false;
    }
    ++journalRecords;
    return true;
}

// Creates the test's missing entries and renders the messages still lacking. With `always` the
// marks are ignored and new entries are handed back for the journal; without it they are not,
// since the archive and the marks yield them again at the next start.
void Outbox::Ensure(const CompletedTests& test, const Renderer& render, bool always,
                    std::vector<OutboxEntry>& added)
{
    const QString key = TestKey(test);
    for (const OutboxDestination d : options.configured) {
        const QString id = OutboxEntryId(d, key);
        auto found = items.find(id);
        if (found == items.end()) {
            const auto mark = marks.find(d);
            // A test at the mark itself still counts: with a mark of 1000, a start at 999 is
            // skipped and one at 1000 becomes pending.
            if (!always && (mark == marks.end() || test.timeDateUnix < mark->second))
                continue;
            Item item;
            item.entry.id = id;
            item.entry.destination = d;
            item.entry.test = key;
            item.entry.testTime = test.timeDateUnix;
            found = items.emplace(id, std::move(item)).first;
            if (always)
                added.push_back(found->second.entry);
        }
        Item& item = found->second;
        // Refused and held entries get a message as well, so that one put back by Retry has
        // something to send.
        if (!render || item.entry.state == OutboxState::Delivered || !item.message.isEmpty())
            continue;
        QString why;
        // A message that cannot be made holds a pending entry only; a refused or held one keeps
        // its earlier reason. Nothing is journaled here, so a hold made during Reconcile is tried
        // afresh after a restart, whereas Add records the one it causes.
        if (std::optional<QByteArray> message = render(d, test, id, &why); message)
            item.message = *message;
        else if (item.entry.state == OutboxState::Pending) {
            item.entry.state = OutboxState::Held;
            item.entry.lastError = why;
        }
    }
}

void Outbox::Reconcile(const std::vector<TestPtr>& archive, const Renderer& render)
{
    const std::lock_guard lock(mutex);
    std::vector<OutboxEntry> added;
    std::map<QString, bool> present;
    for (const TestPtr& test : archive) {
        if (!test)
            continue;
        Ensure(*test, render, false, added);
        present[TestKey(*test)] = true;
    }
    // Without a renderer no entry has a message, so an empty one says nothing about the archive.
    if (!render)
        return;
    // Catches pending entries known from the journal alone. An entry that already has its message
    // stays pending even if its test has since left the archive. The hold is in memory only.
    for (auto& [id, item] : items)
        if (item.entry.state == OutboxState::Pending && item.message.isEmpty()
            && !present.count(item.entry.test)) {
            item.entry.state = OutboxState::Held;
            item.entry.lastError = QStringLiteral("the test is not in the archive");
        }
}

bool Outbox::Add(const CompletedTests& test, const Renderer& render, QString* error)
{
    const std::lock_guard lock(mutex);
    std::vector<OutboxEntry> added;
    Ensure(test, render, true, added);
    for (OutboxEntry& e : added)
        e = items[e.id].entry; // with a hold for a message that could not be made
    // If this fails the entries stay queued and unrecorded, and can still be delivered in this
    // run.
    const bool ok = Append(added, error);
    for (const OutboxEntry& e : added)
        items[e.id].recorded = items[e.id].recorded || ok;
    return ok;
}

std::vector<OutboxEntry> Outbox::Entries() const
{
    const std::lock_guard lock(mutex);
    std::vector<OutboxEntry> list;
    list.reserve(items.size());
    for (const auto& [id, item] : items)
        list.push_back(item.entry);
    // The map is sorted by id, which is mostly a hash, so delivery order has to be made here.
    std::sort(list.begin(), list.end(), InOrder);
    return list;
}

std::optional<OutboxEntry> Outbox::Entry(const QString& id) const
{
    const std::lock_guard lock(mutex);
    const auto found = items.find(id);
    if (found == items.end())
        return std::nullopt;
    return found->second.entry;
}

bool Outbox::Retry(const QString& id, QString* error)
{
    const std::lock_guard lock(mutex);
    const auto found = items.find(id);
    if (found == items.end()) {
        *error = QStringLiteral("no outbox entry ") + id;
        return false;
    }
    // Works on a copy and journals it first, so a failed write leaves the entry as it was. The
    // count of attempts and the last error are kept; the run of failures starts again from 0.
    OutboxEntry e = found->second.entry;
    if (e.state != OutboxState::Refused && e.state != OutboxState::Held) {
        *error = QStringLiteral("entry %1 is %2, not refused or held").arg(id, StateName(e.state));
        return false;
    }
    e.state = OutboxState::Pending;
    e.failures = 0;
    e.nextAttempt = 0;
    if (!Append({e}, error))
        return false;
    found->second.entry = e;
    found->second.recorded = true;
    return true;
}

bool Outbox::Hold(const QString& id, QString* error)
{
    const std::lock_guard lock(mutex);
    const auto found = items.find(id);
    if (found == items.end()) {
        *error = QStringLiteral("no outbox entry ") + id;
        return false;
    }
    // Journaled before it takes effect, as in Retry. The last error is left alone, so a held entry
    // may still show the reason of an earlier failed attempt.
    OutboxEntry e = found->second.entry;
    if (e.state != OutboxState::Pending) {
        *error = QStringLiteral("entry %1 is %2, not pending").arg(id, StateName(e.state));
        return false;
    }
    e.state = OutboxState::Held;
    if (!Append({e}, error))
        return false;
    found->second.entry = e;
    found->second.recorded = true;
    return true;
}

Outbox::Counts Outbox::CountsOf() const
{
    const std::lock_guard lock(mutex);
    Counts counts;
    for (const auto& [id, item] : items) {
        switch (item.entry.state) {
        case OutboxState::Delivered:
            ++counts.delivered;
            break;
        case OutboxState::Pending:
            ++counts.waiting;
            break;
        case OutboxState::Refused:
        case OutboxState::Held:
            ++counts.refused;
            break;
        }
    }
    return counts;
}

// Scans all entries for the earliest pending one. It is returned even while its backoff is
// running, with the time it is due, so a later test cannot overtake it. The result is a copy and
// stays valid after the mutex is released.
std::optional<Outbox::Next> Outbox::NextOf(OutboxDestination destination) const
{
    const std::lock_guard lock(mutex);
    const Item* head = nullptr;
    for (const auto& [id, item] : items)
        if (item.entry.destination == destination && item.entry.state == OutboxState::Pending
            && (!head || InOrder(item.entry, head->entry)))
            head = &item;
    if (!head)
        return std::nullopt;
    return Next{head->entry, head->message, head->entry.nextAttempt};
}

// Changes memory only, and leaves the run of failures, so another failed attempt backs off from
// where it had got to.
void Outbox::DueNow()
{
    const std::lock_guard lock(mutex);
    for (auto& [id, item] : items)
        if (item.entry.state == OutboxState::Pending)
            item.entry.nextAttempt = 0;
}

void Outbox::Record(const QString& id, const DeliveryResult& result)
{
    const std::lock_guard lock(mutex);
    const auto found = items.find(id);
    if (found == items.end())
        return;
    OutboxEntry e = found->second.entry;
    ++e.attempts;
    switch (result.outcome) {
    case DeliveryOutcome::Delivered:
        e.state = OutboxState::Delivered;
        e.failures = 0;
        e.nextAttempt = 0;
        e.lastError.clear();
        break;
    case DeliveryOutcome::Refused:
        e.state = OutboxState::Refused;
        e.lastError = result.reason;
        break;
    case DeliveryOutcome::Retry:
        // The state is not touched, so an entry put on hold while its message was travelling stays
        // held. The failures counted include this one: after two in a row, the delay is worked out
        // for 3.
        ++e.failures;
        e.lastError = result.reason;
        e.nextAttempt = Now()
                        + NextAttemptDelay(options.backoff, e.failures, options.random01(),
                                           result.retryAfterSeconds);
        break;
    }
    // The state stands in memory even when the disk refuses it: the worker goes on, and a
    // restart repeats at most this attempt (the receiver de-duplicates by the message's id).
    QString error;
    const bool ok = Append({e}, &error);
    found->second.entry = e;
    found->second.recorded = found->second.recorded || ok;
    // A delivered message is not sent again, so its bytes are freed; after any other outcome it is
    // kept for a further attempt.
    if (e.state == OutboxState::Delivered)
        found->second.message.clear();
    // Queued whether or not the journal took the state. The list grows until TakeOutcomes empties
    // it.
    outcomes.push_back({e, result});
}

std::vector<OutboxOutcome> Outbox::TakeOutcomes()
{
    const std::lock_guard lock(mutex);
    std::vector<OutboxOutcome> taken;
    // The swap hands over the list and leaves an empty one under the same lock, so each outcome is
    // returned exactly once.
    taken.swap(outcomes);
    return taken;
}

} // namespace Quenrix
