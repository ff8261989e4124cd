/*
 * Builds, parses and appends to a journal made of a fixed start mark, one framed header and framed
 * records, and supplies the checksums, file stamps and test order that go with it. Read() takes in
 * the whole file, stops at the first frame it cannot use and reports how many bytes before it are
 * good. That count is what Open() needs to cut the file and go on from there, while Begin() merely
 * remembers a header and leaves creating the file to the first Append(). The descriptor, the
 * pending header and the size move together: Append() either advances them after the disk has the
 * record or puts the file back to the old size.
 */
#include "records/store/StoreJournal.h"

#include "records/FileBytes.h"
#include "records/store/StoreRecords.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Quenrix {

namespace {

constexpr char kMagic[] = "QXJRNL1\n";
// The literal's closing NUL is not part of the mark: 9 bytes of array give 8 bytes in the file.
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;
// First byte of a payload. Read() compares it with the frame's position, so a record cannot pass
// for the header or the reverse.
constexpr char kHeaderKind = 'H';
constexpr char kRecordKind = 'R';
// Tags stored in the file, one before each section of a record. Changing a value makes
// DecodeRecord() refuse or misread journals already written.
enum Section : char { Settings = 'D', Codes = 'C', Test = 'T', Layout = 'L' };

// Collects a payload in memory. What it writes must be read back by Reader in the same order,
// since the fields carry no names or types.
class Writer {
public:
    void U8(char v) { bytes.append(v); }
    void U32(std::uint32_t v)
    {
        // Lowest byte first on whatever machine: 0x01020304 is stored as 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Blob(const QByteArray& b)
    {
        U32(static_cast<std::uint32_t>(b.size()));
        bytes.append(b);
    }
    void Text(const QString& s)
    {
        // A null string is told from an empty one by a length that no real text uses;
        // Reader::Text() tests for the same value.
        if (s.isNull()) {
            U32(0xFFFFFFFFu);
            return;
        }
        // The length counts UTF-16 units, not bytes: "ab" is stored as 2 followed by 4 bytes.
        U32(static_cast<std::uint32_t>(s.size()));
        bytes.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    }
    QByteArray bytes;
};

// A cursor over bytes it does not own. A read that asks for more than is left returns false, and
// the caller then gives up the whole payload, as the cursor may already stand in the middle of a
// field.
class Reader {
public:
    Reader(const char* d, std::size_t n) : data(d), left(n) {}
    // The comma expression yields true whatever the byte is, so a zero byte still counts as read.
    bool U8(char& v) { return Take(1) && (v = last[0], true); }
    bool U32(std::uint32_t& v)
    {
        if (!Take(4))
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(last[i])) << (8 * i);
        return true;
    }
    bool U64(std::uint64_t& v)
    {
        std::uint32_t lo = 0;
        std::uint32_t hi = 0;
        if (!U32(lo) || !U32(hi))
            return false;
        v = lo | (static_cast<std::uint64_t>(hi) << 32);
        return true;
    }
    bool Blob(QByteArray& b)
    {
        std::uint32_t n = 0;
        if (!U32(n) || !Take(n))
            return false;
        // Copies the bytes, so the blob outlives the file buffer that Read() parses from.
        b = QByteArray(last, static_cast<qsizetype>(n));
        return true;
    }
    bool Text(QString& s)
    {
        std::uint32_t n = 0;
        if (!U32(n))
            return false;
        if (n == 0xFFFFFFFFu) {
            s = QString();
            return true;
        }
        // Dividing what is left, instead of doubling n first, keeps a huge length from
        // overflowing. With 9 bytes left at most 4 units are accepted.
        if (n > left / 2 || !Take(std::size_t{n} * 2))
            return false;
        s = QString(reinterpret_cast<const QChar*>(last), static_cast<qsizetype>(n));
        // Keeps an empty text non-null, the difference that Writer::Text() stores.
        if (n == 0)
            s = QStringLiteral("");
        return true;
    }
    bool AtEnd() const { return left == 0; }

private:
    // The single place where the cursor moves. `last` points at the bytes just taken and holds
    // until the next call; on failure nothing changes.
    bool Take(std::size_t n)
    {
        if (n > left)
            return false;
        last = data;
        data += n;
        left -= n;
        return true;
    }
    const char* data;
    std::size_t left;
    const char* last = nullptr;
};

// Expects the kind byte to be taken already. Bytes left over after the three stamps make the
// header invalid, just as missing ones do.
bool DecodeHeader(Reader& r, StoreJournal::Header& header)
{
    for (FileStamp& stamp : header.base) {
        std::uint64_t size = 0;
        std::uint64_t mtime = 0;
        if (!r.U64(stamp.inode) || !r.U64(size) || !r.U64(mtime))
            return false;
        // The sign survives the trip through unsigned: the -1 of an absent file is stored as all
        // one bits and comes back as -1.
        stamp.size = static_cast<std::int64_t>(size);
        stamp.mtimeNs = static_cast<std::int64_t>(mtime);
    }
    return r.AtEnd();
}

// Reads sections until the payload ends, in whatever order they come. Tests add up, while a second
// settings, code or layout section replaces the earlier one. On false the record is half filled
// and has to be dropped.
bool DecodeRecord(Reader& r, JournalRecord& record)
{
    while (!r.AtEnd()) {
        char tag = 0;
        if (!r.U8(tag))
            return false;
        switch (tag) {
        case Settings:
            if (!r.Blob(record.settings.emplace()))
                return false;
            break;
        case Codes:
            if (!r.Blob(record.codes.emplace()))
                return false;
            break;
        case Test: {
            std::uint32_t id = 0;
            QByteArray body;
            if (!r.U32(id) || !r.Blob(body))
                return false;
            record.tests.emplace_back(id, std::move(body));
            break;
        }
        case Layout: {
            JournalLayout& layout = record.layout.emplace();
            std::uint32_t count = 0;
            std::uint32_t current = 0;
            if (!r.Blob(layout.people) || !r.U32(count))
                return false;
            // The count comes from the file, so the memory set aside up front is capped at 1048576
            // entries. A longer list still loads, growing as its ids are read.
            layout.completedTests.reserve(std::min<std::uint32_t>(count, 1u << 20));
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t id = 0;
                if (!r.U32(id))
                    return false;
                layout.completedTests.push_back(static_cast<std::int32_t>(id));
            }
            // From here `count` is the number of dictionary entries, no longer that of the
            // completed tests.
            if (!r.U32(current) || !r.U32(count))
                return false;
            layout.currentTest = static_cast<std::int32_t>(current);
            for (std::uint32_t i = 0; i < count; ++i) {
                QString key;
                std::uint32_t id = 0;
                if (!r.Text(key) || !r.U32(id))
                    return false;
                layout.gadgetDict.emplace_back(std::move(key), static_cast<std::int32_t>(id));
            }
            break;
        }
        default:
            // A section of unknown kind has no known length, so it cannot be skipped and the
            // record fails as a whole.
            return false;
        }
    }
    return true;
}

// Has to be called right after the failing system call, before another one overwrites errno.
QString Errno()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// The common reflected CRC-32 with the register inverted before and after: "123456789" gives
// 0xCBF43926, and no bytes at all give 0.
std::uint32_t Crc32(const char* data, std::size_t size)
{
    // Built once, on the first call; entry i is the effect of shifting the byte i through the
    // register bit by bit.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The stored length leaves out the 8 bytes of the head, so a payload of 5 bytes makes a frame of
// 13.
QByteArray FrameRecord(const QByteArray& payload)
{
    Writer w;
    w.U32(static_cast<std::uint32_t>(payload.size()));
    w.U32(Crc32(payload.constData(), static_cast<std::size_t>(payload.size())));
    w.bytes.append(payload);
    return w.bytes;
}

// `*length` is left alone when not even the head fits; otherwise it holds the claimed length,
// whatever the verdict. A damaged length that reaches past the end is reported as CutShort, not
// Damaged.
FrameCheck CheckFrame(const char* data, std::size_t size, std::size_t at, std::uint32_t* length)
{
    if (at > size || size - at < kFrameHeadBytes)
        return FrameCheck::CutShort;
    Reader head(data + at, kFrameHeadBytes);
    std::uint32_t crc = 0;
    // The results need no test: the check above ensures that the 8 bytes of both fields are there.
    head.U32(*length);
    head.U32(crc);
    // Subtracting on the right cannot wrap after the first check, while adding a claimed length to
    // `at` could. With size 20 and at 8, a length of 4 fits and 5 does not.
    if (*length > size - at - kFrameHeadBytes)
        return FrameCheck::CutShort;
    return Crc32(data + at + kFrameHeadBytes, *length) == crc ? FrameCheck::Ok
                                                              : FrameCheck::Damaged;
}

// A failed stat for whatever reason, not just a missing file, gives the default stamp with size
// -1.
FileStamp FileStamp::Of(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return FileStamp{};
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return FileStamp{
        static_cast<std::uint64_t>(info.st_ino), static_cast<std::int64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Tests are the same when they are the same object; two separate objects with equal contents are
// both listed. A change of the order here would shift the numbers that existing journals refer to.
std::vector<TestPtr> TestsOf(const GameProgressData& progress)
{
    // Candidates in order; a repeat is found by sorting (no node per test to allocate).
    std::vector<const TestPtr*> all;
    all.reserve(progress.completedTests.size() + progress.gadgetDict.Size() + 1);
    for (const TestPtr& test : progress.completedTests)
        if (test)
            all.push_back(&test);
    if (progress.currentTest)
        all.push_back(&progress.currentTest);
    for (const auto& [key, test] : progress.gadgetDict)
        if (test)
            all.push_back(&test);
    std::vector<std::pair<const CompletedTests*, std::size_t>> byAddress(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        byAddress[i] = {all[i]->get(), i};
    // Pairs sort by address, then by position, so the earliest listing of an object comes first
    // and stays unmarked. An object listed at 1 and 4 loses the entry at 4.
    std::sort(byAddress.begin(), byAddress.end());
    std::vector<bool> repeat(all.size(), false);
    for (std::size_t i = 1; i < byAddress.size(); ++i)
        if (byAddress[i].first == byAddress[i - 1].first)
            repeat[byAddress[i].second] = true; // the pair's second is the later listing
    std::vector<TestPtr> tests;
    tests.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!repeat[i])
            tests.push_back(*all[i]);
    return tests;
}

// The mark stands outside the frame and its checksum. The whole start is 89 bytes: 8 of mark, 8 of
// frame head, 1 of kind and 3 times 24 of stamps.
QByteArray StoreJournal::EncodeHeader(const Header& header)
{
    Writer w;
    w.U8(kHeaderKind);
    for (const FileStamp& stamp : header.base) {
        w.U64(stamp.inode);
        w.U64(static_cast<std::uint64_t>(stamp.size));
        w.U64(static_cast<std::uint64_t>(stamp.mtimeNs));
    }
    return QByteArray(kMagic, kMagicSize) + FrameRecord(w.bytes);
}

// A record with nothing set is still valid: its payload is the kind byte alone and decodes to an
// empty record.
QByteArray StoreJournal::EncodeRecord(const JournalRecord& record)
{
    Writer w;
    w.U8(kRecordKind);
    if (record.settings) {
        w.U8(Settings);
        w.Blob(*record.settings);
    }
    if (record.codes) {
        w.U8(Codes);
        w.Blob(*record.codes);
    }
    for (const auto& [id, body] : record.tests) {
        w.U8(Test);
        w.U32(id);
        w.Blob(body);
    }
    if (record.layout) {
        const JournalLayout& layout = *record.layout;
        w.U8(Layout);
        w.Blob(layout.people);
        w.U32(static_cast<std::uint32_t>(layout.completedTests.size()));
        // An id of -1 is stored as 0xFFFFFFFF and cast back when decoded.
        for (const std::int32_t id : layout.completedTests)
            w.U32(static_cast<std::uint32_t>(id));
        w.U32(static_cast<std::uint32_t>(layout.currentTest));
        w.U32(static_cast<std::uint32_t>(layout.gadgetDict.size()));
        for (const auto& [key, id] : layout.gadgetDict) {
            w.Text(key);
            w.U32(static_cast<std::uint32_t>(id));
        }
    }
    return FrameRecord(w.bytes);
}

std::optional<StoreJournal::Contents> StoreJournal::Read(const QString& path, QString* error)
{
    error->clear();
    if (FileStamp::Of(path).size < 0)
        return std::nullopt;
    const std::optional<QByteArray> bytes = ReadFileBytes(path, error);
    if (!bytes)
        return std::nullopt;
    Contents contents;
    const char* data = bytes->constData();
    const auto total = static_cast<std::size_t>(bytes->size());
    if (total < kMagicSize || std::memcmp(data, kMagic, kMagicSize) != 0) {
        // A file that ends within the mark, an empty one included, is taken as a creation that was
        // interrupted: it yields damage with no good bytes instead of an error.
        if (total < kMagicSize && std::memcmp(data, kMagic, total) == 0) {
            contents.damage = QStringLiteral("the journal's start was cut short");
            return contents;
        }
        *error = path + QStringLiteral(": not a store journal");
        return std::nullopt;
    }
    std::size_t at = kMagicSize;
    bool headerRead = false;
    // `at` and goodBytes advance only past a frame that was checked and decoded, so on every break
    // goodBytes is still the end of the last usable one.
    while (at < total) {
        std::uint32_t length = 0;
        const FrameCheck check = CheckFrame(data, total, at, &length);
        if (check == FrameCheck::CutShort) {
            contents.damage = QStringLiteral("a record at byte %1 was cut short").arg(at);
            break;
        }
        if (check == FrameCheck::Damaged) {
            contents.damage = QStringLiteral("a record at byte %1 fails its check").arg(at);
            break;
        }
        const char* payload = data + at + kFrameHeadBytes;
        Reader r(payload, length);
        char kind = 0;
        // Eight zero bytes pass CheckFrame() as an empty payload, because the CRC of nothing is 0.
        // The missing kind byte is what stops them here.
        bool ok = r.U8(kind);
        if (!headerRead) {
            ok = ok && kind == kHeaderKind && DecodeHeader(r, contents.header);
            headerRead = ok;
        } else {
            JournalRecord record;
            ok = ok && kind == kRecordKind && DecodeRecord(r, record);
            if (ok)
                contents.records.push_back(std::move(record));
        }
        if (!ok) {
            contents.damage = QStringLiteral("a record at byte %1 cannot be read").arg(at);
            break;
        }
        at += kFrameHeadBytes + length;
        contents.goodBytes = static_cast<std::int64_t>(at);
    }
    // Without a header it is unknown which files the records belong to, so nothing counts as good.
    // The header in the result may be half filled then. A file holding just the mark also ends
    // here, with `damage` empty.
    if (!headerRead) {
        contents.records.clear();
        contents.goodBytes = 0;
    }
    return contents;
}

StoreJournal::~StoreJournal()
{
    Close();
}

// May be called repeatedly. It also forgets a header that Begin() left pending, so an Append()
// after it fails until Open() or Begin() is called again.
void StoreJournal::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    pendingHeader.reset();
    records = 0;
    size = 0;
}

bool StoreJournal::Open(const QString& journalPath, std::int64_t goodBytes, QString* error)
{
    Close();
    path = journalPath;
    // Without O_CREAT a missing journal is an error. The cut is flushed before new records follow
    // it, and the seek is needed because the descriptor starts at offset 0.
    fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, goodBytes) != 0 || ::fdatasync(fd) != 0
        || ::lseek(fd, goodBytes, SEEK_SET) < 0) {
        *error = path + QStringLiteral(": ") + Errno();
        // Comes after the message is built, as closing could change errno.
        Close();
        return false;
    }
    size = goodBytes;
    records = 1; // Open is only used on a journal that holds records
    return true;
}

// Does not touch the disk: a file already at this path stays until the first Append() truncates
// it.
void StoreJournal::Begin(const QString& journalPath, const Header& header)
{
    Close();
    path = journalPath;
    pendingHeader = header;
}

bool StoreJournal::Append(const JournalRecord& record, QString* error)
{
    error->clear();
    QByteArray bytes = EncodeRecord(record);
    bool created = false;
    if (fd < 0) {
        if (!pendingHeader) {
            *error = path + QStringLiteral(": the journal is not open");
            return false;
        }
        // Reached on the first append after Begin(); O_TRUNC empties whatever older journal lies
        // at the path.
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                    0666);
        if (fd < 0) {
            *error = path + QStringLiteral(": ") + Errno();
            return false;
        }
        // Header and first record go out in one buffer, so a journal is not deliberately left with
        // a header alone.
        bytes.prepend(EncodeHeader(*pendingHeader));
        created = true;
    }
    bool ok = WriteAll(fd, bytes) && ::fdatasync(fd) == 0;
    // A new file also needs its directory entry on the disk, or a crash could lose the file
    // although its data was flushed.
    if (ok && created)
        ok = SyncFolder(path.left(path.lastIndexOf(QLatin1Char('/'))), error);
    if (!ok) {
        if (error->isEmpty())
            *error = path + QStringLiteral(": ") + Errno();
        // Leave the journal as it was: a later append must not follow a torn record.
        if (created) {
            ::close(fd);
            // The pending header is still set, so the next Append() tries to create the file
            // again.
            fd = -1;
            ::unlink(QFile::encodeName(path).constData());
        } else if (::ftruncate(fd, size) != 0 || ::lseek(fd, size, SEEK_SET) < 0) {
            // When the torn bytes cannot be removed, closing makes later appends fail instead of
            // landing behind them.
            Close();
        }
        return false;
    }
    if (created) {
        pendingHeader.reset();
        size = 0;
    }
    // `bytes` includes the header on the first append, so `size` stays the file's full length, the
    // point to which a failed append cuts back.
    size += bytes.size();
    ++records;
    return true;
}

} // namespace Quenrix
