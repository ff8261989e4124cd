#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The store's journal ("/store.journal"): an append-only file of the changes made since the
// store files were last rewritten, so that a save costs one short append whatever the size of
// the archive. The file starts with the identity (inode, size, modification time) of the three
// store files it was begun on; a journal is only replayed over those very files. Each record is
// its length, a CRC-32 of its bytes and the bytes; a record cut short by a crash fails its
// check and is dropped with everything after it.
//
// A record is one save: the settings or the code table as whole MS-NRBF streams, the tests
// that are new or changed since the journal began (each as the stream of a progress holding
// just that test) under a number, and the layout of the progress (users, assignments and
// which numbered test stands where). Tests are numbered from the base file on: its tests in
// the order TestsOf() lists them get 0, 1, 2..., later ones the next free numbers.
namespace Quenrix {

struct GameProgressData;
struct CompletedTests;

// Which file is there: a replaced file differs, a renamed one does not.
struct FileStamp {
    std::uint64_t inode = 0;
    std::int64_t size = -1; // -1: no file
    std::int64_t mtimeNs = 0;

    static FileStamp Of(const QString& path);
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct JournalLayout {
    // A progress without tests: users, current user, assignments, manufacturer map.
    QByteArray people;
    std::vector<std::int32_t> completedTests; // -1: an empty entry
    std::int32_t currentTest = -1;
    std::vector<std::pair<QString, std::int32_t>> gadgetDict;
};

struct JournalRecord {
    std::optional<QByteArray> settings;
    std::optional<QByteArray> codes;
    std::vector<std::pair<std::uint32_t, QByteArray>> tests;
    std::optional<JournalLayout> layout;
};

// The journal's files, in the order of StoreJournal::Header::base.
inline constexpr std::array<const char*, 3> kJournaledFiles = {"/dv.dat", "/gp.dat", "/cf.dat"};

class StoreJournal {
public:
    struct Header {
        std::array<FileStamp, 3> base;
    };
    struct Contents {
        Header header;
        std::vector<JournalRecord> records;
        std::int64_t goodBytes = 0; // length of the intact part
        QString damage;             // why the rest was dropped; empty when nothing was
    };

    // Nullopt with an empty error when there is no journal; with the error when it is not one.
    static std::optional<Contents> Read(const QString& path, QString* error);

    static QByteArray EncodeHeader(const Header& header);
    static QByteArray EncodeRecord(const JournalRecord& record);

    StoreJournal() = default;
    ~StoreJournal();
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    // Appends to an existing journal from `goodBytes` on (a torn tail is cut off first).
    bool Open(const QString& path, std::int64_t goodBytes, QString* error);
    // Starts a journal on these base files; the file is only made with the first record.
    void Begin(const QString& path, const Header& header);
    // Appends one record and flushes it to the disk; on failure the journal is as before.
    bool Append(const JournalRecord& record, QString* error);
    void Close();
    bool HasRecords() const { return records > 0; }
    std::int64_t Bytes() const { return size; }

private:
    QString path;
    std::optional<Header> pendingHeader; // written with the first record
    int fd = -1;
    std::int64_t size = 0;
    int records = 0;
};

// The tests a progress holds, each once, in the journal's numbering order: the archive, then
// the current test, then the devices' current tests.
std::vector<std::shared_ptr<CompletedTests>> TestsOf(const GameProgressData& progress);

std::uint32_t Crc32(const char* data, std::size_t size);

// The framing of an append-only journal's records (the store's, the outbox's): each record is
// its length and the CRC-32 of its bytes (both 32-bit little-endian), then the bytes.
QByteArray FrameRecord(const QByteArray& payload);
enum class FrameCheck { Ok, CutShort, Damaged };
// The record framed at `at` of `size` bytes: its bytes start at `at + kFrameHeadBytes` and are
// `*length` long when Ok.
inline constexpr std::size_t kFrameHeadBytes = 8;
FrameCheck CheckFrame(const char* data, std::size_t size, std::size_t at, std::uint32_t* length);

} // namespace Quenrix
