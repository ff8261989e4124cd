/*
 * Turns a finished test into files: the sample is prepared, the paths are built from it, and the
 * sample file is written before anything else. Only that file decides whether a save succeeds;
 * problems with the LIS record or the JSON are logged and the save still returns true. The writers
 * share lastError, which each clears on entry, and the sample file goes through a Samples
 * workspace that is emptied around each use. SaveFinishedTest is the entry that works on a clone,
 * while SaveTest changes the test it is given.
 */
#include "records/exports/TestSaver.h"

#include "records/QuenrixUtils.h"
#include "records/RunOutcome.h"
#include "records/audit/AuditTrail.h"
#include "records/exports/JSONTestSample.h"
#include "records/exports/LisSerializerCSV.h"
#include "records/exports/SafeFileName.h"
#include "records/exports/TestCloner.h"
#include "records/samples/Samples.h"

#include <QDir>
#include <QFileInfo>

namespace Quenrix {

namespace {

constexpr int kLodrixHardware = 1;

// No settings: an empty save path, which saving refuses.
const BasicParamsData& NoSettings()
{
    // Static, so the returned reference stays valid after the call.
    static const BasicParamsData settings;
    return settings;
}

} // namespace

TestSaver::TestSaver(Context ctx) : context(std::move(ctx))
{
}

void TestSaver::Log(const QString& message) const
{
    if (context.log)
        context.log(message);
}

Samples& TestSaver::Workspace() const
{
    return context.samples ? *context.samples : Samples::Instance();
}

bool TestSaver::MakeFolderFor(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so repeated saves pass here.
    const QString folder = QFileInfo(path).absolutePath();
    if (QDir().mkpath(folder))
        return true;
    lastError = QStringLiteral("%1: cannot create the folder").arg(folder);
    return false;
}

// Has to run before PathsFor, which builds the names from the Id, Barcode and DateTimeStart set
// here. The values overwrite what the clone copied from the source sample.
void TestSaver::PrepareSample(CompletedTests& test) const
{
    Sample& sample = *test.sample;
    sample.Status = SampleStatusOf(test);
    sample.DateTimeStart = QuenrixUtils::UnixToLocal(test.timeDateUnix);
    // Without the callback the device id itself serves as the identifier.
    const QString manufacturer =
        context.manufacturerName ? context.manufacturerName(test.deviceID) : test.deviceID;
    sample.Id = manufacturer.toStdString();
    sample.Barcode = QuenrixUtils::WithoutNuls(test.cartridgeID).toStdString();
    sample.Threshold = test.treshhold;
    sample.User = (context.currentUserName ? context.currentUserName() : QString()).toStdString();
    // This hardware gets a fixed channel list; type1 to type4 of the test are not looked at.
    if (context.hardwareType && context.hardwareType(test.deviceID) == kLodrixHardware) {
        sample.Channels = {ChannelType::IPC, ChannelType::Covid19, ChannelType::none,
                           ChannelType::none};
    } else {
        sample.Channels = {QuenrixUtils::AnalizTypeToSampleParam(test.type1),
                           QuenrixUtils::AnalizTypeToSampleParam(test.type2),
                           QuenrixUtils::AnalizTypeToSampleParam(test.type3),
                           QuenrixUtils::AnalizTypeToSampleParam(test.type4)};
    }
}

// With code "ABC", an identifier "D1" that needs no change and a date text D, the stem is
// "ABC_D1_D" and the sample file is "IPCResult_ABC_D1_D.csv". Without a usable code it is
// "IPCResult_D1_D.csv".
TestSaver::FilePaths TestSaver::PathsFor(const CompletedTests& test) const
{
    const Sample& sample = *test.sample;
    FilePaths paths;
    const QString code = QuenrixUtils::FromUtf8Exact(sample.Barcode);
    QString barcodePart;
    // An unusable code is dropped whole and reported through cartridgeUsable, whereas the
    // identifier below is rewritten into a usable form, so the name keeps an identifier part.
    if (!IsSafeFileNamePart(code))
        paths.cartridgeUsable = false;
    else if (!code.isEmpty())
        barcodePart = code + u'_';
    const QString id = MakeSafeFileNamePart(QuenrixUtils::FromUtf8Exact(sample.Id));
    const QString date =
        sample.DateTimeStart ? QuenrixUtils::FileNameDateTime(*sample.DateTimeStart) : QString();
    const QString stem = barcodePart + id + u'_' + date;
    const bool lodrix =
        context.hardwareType && context.hardwareType(test.deviceID) == kLodrixHardware;
    const QString folder = (context.settings ? *context.settings : NoSettings()).savePath;
    // Only the sample file's prefix depends on the hardware; the LIS and JSON names start with
    // IPCResult_ for both kinds.
    paths.sample = folder + u'/'
                   + (lodrix ? QStringLiteral("Lodrix_") : QStringLiteral("IPCResult_")) + stem
                   + QStringLiteral(".csv");
    paths.lis = folder + QStringLiteral("/LIMS/IPCResult_") + stem + LisSerializerCSV::Extension();
    paths.json = folder + QStringLiteral("/JSON/IPCResult_") + stem + QStringLiteral(".json");
    return paths;
}

bool TestSaver::WriteSampleFile(const Sample& sample, const QString& path)
{
    lastError.clear();
    if (!MakeFolderFor(path))
        return false;
    Samples& workspace = Workspace();
    // The workspace may be the shared instance, so earlier samples are removed first; otherwise
    // they would be written into this file too.
    workspace.Clear();
    workspace.Add(sample);
    workspace.FilePath = path;
    const bool written = workspace.Serialize();
    // The error is taken over before the workspace is cleared again.
    if (!written)
        lastError = workspace.LastError();
    workspace.Clear();
    return written;
}

bool TestSaver::WriteLisFile(const CompletedTests& test, const QString& path)
{
    lastError.clear();
    LisSerializerCSV* lis = context.lisSerializer ? context.lisSerializer() : nullptr;
    if (!lis) {
        lastError = QStringLiteral("%1: no LIS serializer").arg(path);
        return false;
    }
    if (!MakeFolderFor(path))
        return false;
    lis->test = &test;
    const bool written = lis->Serialize(path);
    if (!written)
        lastError = lis->LastError();
    // The serializer only borrows the test. Resetting the pointer keeps it from pointing at a
    // clone that is gone after the save.
    lis->test = nullptr;
    return written;
}

bool TestSaver::SaveJSON(const CompletedTests* test, const QString& path)
{
    lastError.clear();
    if (!test || !test->sample)
        return false;
    if (!MakeFolderFor(path))
        return false;
    JSONTestSample json({context.productWord, context.manufacturerName, context.locale});
    if (json.SaveJSON(test, path))
        return true;
    lastError = json.LastError();
    return false;
}

bool TestSaver::SaveTest(bool needLisSave, bool showLabel, CompletedTests& test)
{
    lastError.clear();
    // The label is shown only when the caller wants it and a callback is set.
    const bool label = showLabel && context.savedLabel;
    if (!test.sample) {
        Log(QStringLiteral("Can't save file! no sample data"));
        if (label)
            context.savedLabel(QStringLiteral("Error"), Workspace().FilePath);
        lastError = QStringLiteral("the test has no sample data");
        return false;
    }
    const BasicParamsData& settings = context.settings ? *context.settings : NoSettings();

    PrepareSample(test);
    // Building the paths writes nothing, so the empty folder can still be refused below.
    const FilePaths paths = PathsFor(test);
    if (!paths.cartridgeUsable)
        Log(QStringLiteral(":: Error! Cant use cartridge id in filename"));
    // An empty folder would put the files into the working directory of the process.
    if (settings.savePath.isEmpty()) {
        lastError = QStringLiteral("no results folder is set (the save path is empty)");
        return false;
    }
    if (!WriteSampleFile(*test.sample, paths.sample))
        return false;
    // Recorded only once the file exists, so the audit trail names no file that failed to be
    // written.
    AuditTrail::Record(AuditAction::kResultSaved, AuditTrail::TestObject(test), {},
                       {{QStringLiteral("file"), paths.sample}});
    if (label)
        context.savedLabel(QStringLiteral("Saved"), paths.sample);

    // The phone setting ends the save here, before the automatic exports as well as the LIS files.
    if (context.isBle && context.isBle())
        return true;
    // Comes before the exportToLis test because these exports do not depend on that setting.
    if (needLisSave && context.autoExport)
        context.autoExport(test);
    if (!settings.exportToLis)
        return true;
    if (!needLisSave) {
        Log(QStringLiteral("::No need to save to lis - already saved!"));
        return true;
    }
    // The results are ignored because WriteLisFile and SaveJSON create their folder again and
    // report a failure.
    QDir().mkpath(settings.savePath + QStringLiteral("/LIMS"));
    QDir().mkpath(settings.savePath + QStringLiteral("/JSON"));
    if (context.lisSerializer && context.lisSerializer()) {
        // A failure is logged and the JSON is still attempted.
        if (!WriteLisFile(test, paths.lis))
            Log(QStringLiteral("::ERROR cant serialize LIS"));
    } else {
        Log(QStringLiteral(":::ERROR! Cant save to LIMS - singleton not inited"));
    }
    if (!SaveJSON(&test, paths.json))
        Log(QStringLiteral("::ERROR cant save LIMS JSON: ") + lastError);
    // The sample file is saved; the LIS side reports through the log only.
    lastError.clear();
    return true;
}

bool TestSaver::SaveFinishedTest(CompletedTests& storedTest, bool showLabel)
{
    // Read before the flag is set. The first call for a test sees false and exports; a second call
    // sees true, writes the sample file again and skips the automatic exports and the LIS files.
    const bool needLisSave = !storedTest.isLisSaved;
    storedTest.isLisSaved = true;
    const QString user = context.currentUserName ? context.currentUserName() : QString();
    // Cloned after the flag is set, so the clone carries isLisSaved as true.
    CompletedTests clone = TestCloner::CloneTest(storedTest, user, context.clock, context.log);
    if (SaveTest(needLisSave, showLabel, clone))
        return true;
    Log(QStringLiteral("Error! Unable to save results to file! Sorry."));
    return false;
}

} // namespace Quenrix
