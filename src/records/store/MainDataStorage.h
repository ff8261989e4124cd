#pragma once

#include "records/store/StoreRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

// Everything the application remembers between runs: settings ("/dv.dat"), users, tests and
// device assignments ("/gp.dat") and the test code table ("/cf.dat"), each one MS-NRBF file
// in the data folder. A file that cannot be read is never overwritten in place: it is moved
// aside under a new name and the start-up is told (Problems()), so an archive is never lost
// to a damaged byte.
//
// A save costs milliseconds whatever the archive's size: it appends what changed to the
// journal (StoreJournal) and flushes it to the disk before it returns. The files themselves
// are rewritten whole (a checkpoint) on a worker thread from a private copy of what was
// saved, at most one at a time; saves made meanwhile are gathered into the next one. A
// checkpoint replaces the files and cuts the journal back as one step (the "/store.commit"
// list of renames), so after a crash the files are all of the old state or all of the new,
// and the journal replayed at start-up brings them up to the last save. A writable store is
// the folder's only writer (StoreLock): a second one is refused at Init. Used from one thread
// at a time (StoreLoader runs Load on a thread of its own; Adopt hands the result over).
namespace Quenrix {

class StoreLock;

class MainDataStorage {
public:
    // Why a store file was not used as it stood at start-up.
    struct Problem {
        QString file;   // "/gp.dat"
        QString reason; // what was wrong, with the byte offset or member
        QString keptAs; // full path the unreadable file was moved to; empty when not moved
    };

    struct Options {
        QString dataFolder;
        // The digest the default administrator gets ([build] defaultAdminPasswordMd5).
        QString defaultAdminPasswordMd5;
        // Read only: nothing is written, renamed or deleted (store export).
        bool readOnly = false;
        // Unix seconds now, for the names of files moved aside; the system clock if empty.
        std::function<std::int64_t()> now;
    };

    static constexpr int ACTUAL_FIRMWARE = 5136;
    static constexpr int ACTUAL_FIRMWARE_NEW = 351;
    static constexpr int ACTUAL_FIRMWARE_LODRIXS = 19;
    static constexpr int ANTIALIASING = 4;

    explicit MainDataStorage(Options options);
    ~MainDataStorage();
    MainDataStorage(const MainDataStorage&) = delete;
    MainDataStorage& operator=(const MainDataStorage&) = delete;

    // The instance Init registered; nullptr before and after its lifetime.
    static MainDataStorage* Self() { return self; }

    // The start-up load. Returns false when a file could not be read or written; Problems()
    // says which and why, and the store then holds what a first start would hold for that
    // file.
    bool Init();
    // Init's work without registering the instance: for a loader thread (StoreLoader), after
    // which the store that the application uses takes the result over with Adopt.
    bool Load();
    // On the thread that uses this store: takes over what `loaded` holds once its Load has
    // finished (its files, journal, checkpoint in flight and folder lock), registers this
    // instance as Self() and tells onSmoothAlgorithm and onLanguage. `loaded` is left empty.
    void Adopt(MainDataStorage& loaded);
    // While set, every save is refused (a loader is filling another instance).
    void SetLoading(bool value) { loading = value; }
    const Options& GetOptions() const { return options; }
    void CheckCodesFile();
    void LoadDataVersion(bool& needToEraseSavedata);
    void LoadGameProgress();
    // Each returns false with LastError() when the file could not be written; the old file
    // is then still in place.
    bool SaveGameProgress();
    bool SaveDataVersion();
    bool SaveCodes();
    // Deletes "/gp.dat" and starts over with the default administrator only.
    bool DeleteGameProgress();
    // No default administrator password digest is configured: a fresh user list is then kept
    // in memory only (see SaveDefaultProgress), and the start-up should say so.
    bool AdminPasswordUnset() const { return options.defaultAdminPasswordMd5.isEmpty(); }

    // Told the stored algorithm and language during Init (the smoothers and the translations
    // live above this layer).
    std::function<void(int)> onSmoothAlgorithm;
    std::function<void(const QString&)> onLanguage;
    // Told how far Load has come, 0 to 100, on the thread that loads.
    std::function<void(int)> onProgress;

    // How many saves of the progress this object made.
    int GameProgressWrites() const { return gameProgressWrites; }

    // Waits for the checkpoint in flight, if any, and puts its files in place; logs when that
    // takes longer than a moment. For quitting.
    void WaitForCheckpoint();
    // Rewrites the files up to the last save and ends the journal; false with LastError()
    // when a file could not be written.
    bool Flush();
    // Writes the three files of a data folder from `content` as one step (all old or all new
    // after a crash) and ends any journal there. No store may be open on the folder.
    static bool ReplaceFiles(const QString& dataFolder, const StoreContent& content,
                             QString* error);
    // Checkpoints whose files are in place.
    int Checkpoints() const;
    // What the start-up found in the journal worth telling (a record cut short by a crash, a
    // journal that belongs to other files), one line each.
    const std::vector<QString>& JournalNotes() const { return journalNotes; }

    const std::vector<Problem>& Problems() const { return problems; }
    const QString& LastError() const { return lastError; }
    QString FilePath(const QString& file) const { return options.dataFolder + file; }
    const QString& DataFolder() const { return options.dataFolder; }

    GameProgressData progress;
    BasicParamsData basicParamsData;
    JsonWizardCoder basicCodes;
    const QString dataVersionFile = QStringLiteral("/dv.dat");
    const QString gameProgressFile = QStringLiteral("/gp.dat");
    const QString codesFile = QStringLiteral("/cf.dat");
    // Device identifier -> firmware generation (the hardware version in upper-case hex).
    std::map<QString, QString> uidToFirmwareGeneration;

private:
    // The file's bytes, or nullopt when it does not exist. A file that exists but cannot be
    // read is reported and set aside (see Problem) and also gives nullopt.
    std::optional<QByteArray> ReadStoreFile(const QString& file);
    void Unusable(const QString& file, const QString& reason);
    // Renames the file to its path + suffix + a UTC time stamp; the new path, or empty.
    QString MoveAside(const QString& file, const QString& suffix);
    bool IsBlocked(const QString& file) const;
    void SaveOrReport(const QString& file, bool saved);
    // Whether a save of the file may go to the journal; LastError() says why not.
    bool Journalable(const QString& file, const std::optional<QByteArray>& bytes,
                     const QString& encodeError);
    bool WriteStoreFile(const QString& file, const std::optional<QByteArray>& bytes,
                        const QString& encodeError);
    GameProgressData DefaultProgress() const;

    int gameProgressWrites = 0;
    // Writes the default progress unless the administrator would have no password digest.
    bool SaveDefaultProgress();
    // The bytes of a store file as the start-up sees it: the journal's last version, else the
    // file's.
    std::optional<QByteArray> EffectiveBytes(const QString& file);
    void FinishInit();

    // Refuses a change while loading or when another writer holds the folder; LastError()
    // says so.
    bool Refused();
    void Progress(int percent) const;
    bool loading = false;

    struct Journaled;
    std::unique_ptr<Journaled> journaled;
    std::unique_ptr<StoreLock> folderLock;
    QString refusal; // why this store may not write: another writer holds the folder
    std::vector<QString> journalNotes;

    Options options;
    std::vector<Problem> problems;
    // Files that could not be read nor moved aside: never written over.
    std::vector<QString> blocked;
    QString lastError;

    static inline MainDataStorage* self = nullptr;
};

} // namespace Quenrix
