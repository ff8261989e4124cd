#pragma once

#include "records/store/StoreRecords.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>

namespace Quenrix {

class LisSerializerCSV;
class Samples;

// Saves a finished test as files in the results folder (savePath): the sample file
// (".csv"), and when exporting to the LIS is on, the LIS record (LIMS/".astm") and the LIMS
// JSON (JSON/".json"). The names are built from the sample's start, cartridge code and device
// identifier; parts that come from outside are checked so that a file never lands outside
// its folder. Everything outside the files comes through the Context, so the saver holds no
// screen and reads no clock itself.
class TestSaver {
public:
    struct Context {
        const BasicParamsData* settings = nullptr;               // savePath, exportToLis
        std::function<bool()> isBle;                             // the phone setting: only the .csv
        QString productWord;                                     // build/productWord
        std::function<QString()> currentUserName;                // login name of the current user
        std::function<QString(const QString&)> manufacturerName; // device id -> identifier
        std::function<int(const QString&)> hardwareType;         // 1: the Lodrix variant
        std::function<std::int64_t()> clock;                     // Unix seconds now
        std::function<void(const QString&)> log;
        // Shows the saved label: a localization key ("Saved" or "Error") and a path.
        std::function<void(const QString&, const QString&)> savedLabel;
        // The LIS serializer, or nullptr when there is none.
        std::function<LisSerializerCSV*()> lisSerializer;
        // The site's automatic exports in the laboratory formats: told once per test, as the
        // LIS export is, whether or not the LIS export is on; empty: none.
        std::function<void(const CompletedTests&)> autoExport;
        Samples* samples = nullptr; // nullptr: Samples::Instance()
        QLocale locale;             // for the LIMS JSON date
    };

    // Full paths of the three files of a prepared test.
    struct FilePaths {
        QString sample;
        QString lis;
        QString json;
        bool cartridgeUsable = true; // false: the cartridge code was left out of the names
    };

    explicit TestSaver(Context context);

    // Saves `test` (callers pass a clone, see TestCloner): prepares its sample, writes the
    // .csv, then the LIS and LIMS files when needLisSave and the settings ask for them.
    // False with LastError() when there is no sample or the .csv cannot be written.
    bool SaveTest(bool needLisSave, bool showLabel, CompletedTests& test);
    // The save after a run: exports the stored test to the LIS at most once (marks it as
    // saved first) and saves a clone of it; a failure is logged.
    bool SaveFinishedTest(CompletedTests& storedTest, bool showLabel = true);

    // The sample as the files show it: status, start, identifier, code, threshold, user and
    // channels from the test. The test must have a sample.
    void PrepareSample(CompletedTests& test) const;
    // The file paths under the results folder for a prepared test.
    FilePaths PathsFor(const CompletedTests& test) const;
    // Each creates the file's folder when missing; false with LastError().
    bool WriteSampleFile(const Sample& sample, const QString& path);
    bool WriteLisFile(const CompletedTests& test, const QString& path);
    bool SaveJSON(const CompletedTests* test, const QString& path);

    QString LastError() const { return lastError; }

private:
    void Log(const QString& message) const;
    Samples& Workspace() const;
    bool MakeFolderFor(const QString& path);

    Context context;
    QString lastError;
};

} // namespace Quenrix
