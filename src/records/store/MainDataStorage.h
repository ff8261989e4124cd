#pragma once

#include "records/store/StoreRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Everything the application remembers between runs: settings ("/dv.dat"), users, tests and
// device assignments ("/gp.dat") and the test code table ("/cf.dat"), each one MS-NRBF file
// in the data folder. Saves replace a file only once the new one is complete. A file that
// cannot be read is never overwritten in place: it is moved aside under a new name and the
// start-up is told (Problems()), so an archive is never lost to a damaged byte. UI thread
// only.
namespace Quenrix {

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

    // How many times "/gp.dat" was written by this object: each write of a large archive costs.
    int GameProgressWrites() const { return gameProgressWrites; }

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
    bool WriteStoreFile(const QString& file, const std::optional<QByteArray>& bytes,
                        const QString& encodeError);
    GameProgressData DefaultProgress() const;

    int gameProgressWrites = 0;
    // Writes the default progress unless the administrator would have no password digest.
    bool SaveDefaultProgress();

    Options options;
    std::vector<Problem> problems;
    // Files that could not be read nor moved aside: never written over.
    std::vector<QString> blocked;
    QString lastError;

    static inline MainDataStorage* self = nullptr;
};

} // namespace Quenrix
