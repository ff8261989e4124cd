// quenrix-cli export: one file of an archived test, written as the application's test saving
// writes it (same name, same bytes, same folder layout) from a clone of the stored test; or
// archived tests in a standard format (RDML, HL7 v2, FHIR) for other laboratory software.
#include "Commands.h"
#include "Common.h"

#include "records/FileBytes.h"
#include "records/QuenrixUtils.h"
#include "records/exports/FhirWriter.h"
#include "records/exports/Hl7Writer.h"
#include "records/exports/JSONTestSample.h"
#include "records/exports/LisSerializerCSV.h"
#include "records/exports/StandardExport.h"
#include "records/exports/TestCloner.h"
#include "records/exports/TestSaver.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace Quenrix::Cli {

namespace {

// RunExport and LocateStore act on these options; the text is not derived from them and has to be
// kept in step by hand.
const char* const kUsage =
    "Usage: quenrix-cli export {csv|lis|lims} --test INDEX [--out DIR] [--data-dir DIR]\n"
    "                          [--config FILE]\n"
    "       quenrix-cli export {rdml|hl7|fhir} --test INDEX[,INDEX...] [--out FILE]\n"
    "                          [--data-dir DIR] [--config FILE]\n"
    "\n"
    "Writes one file of archived test INDEX (0-based, in the store's order) as the application\n"
    "saves it, and prints its path:\n"
    "  csv   the sample file, into DIR\n"
    "  lis   the LIS record file (.astm), into DIR/LIMS\n"
    "  lims  the LIMS JSON file, into DIR/JSON\n"
    "or writes archived tests in a standard format into one file, and prints its path:\n"
    "  rdml  RDML 1.3 (.rdml: a ZIP holding rdml_data.xml), one run per test\n"
    "  hl7   HL7 v2.5.1 ORU^R01 messages (.hl7), one per test\n"
    "  fhir  one FHIR R4 transaction Bundle (.fhir.json)\n"
    "\n"
    "  --test INDEX     the archived test; rdml, hl7 and fhir take a comma-separated list\n"
    "  --out DIR        csv, lis, lims: the results folder (default: the store's save path)\n"
    "  --out FILE       rdml, hl7, fhir: the file (default: in the store's save path, named as\n"
    "                   the first test's sample file)\n"
    "  --data-dir DIR   the data folder (default: the platform's application data folder)\n"
    "  --config FILE    the site settings file (default: the platform's config folder); lis\n"
    "                   and lims need its [build] productWord; hl7 reads its [hl7] sending and\n"
    "                   receiving names, and every standard format the target code table its\n"
    "                   [exports] targetCodes names (default: the built-in one)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli export: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Carries the checked arguments from RunExport to Export or ExportStandard. Which index field is
// filled depends on kind: index for csv, lis and lims, indexes for the standard formats.
struct Request {
    // A view into the argument text, not a copy, so the arguments must outlive the request.
    std::string_view kind;
    std::size_t index = 0;
    std::vector<std::size_t> indexes; // rdml, hl7, fhir
    // Empty when --out was not given, and then the store's save path decides. RunExport refuses an
    // empty text, so a value that is present is not blank.
    std::optional<QString> outFolder; // the folder, or for the standard formats the file
    QString dataFolder;
};

bool IsStandardFormat(std::string_view kind)
{
    return StandardFormatNamed(kind).has_value();
}

// "0,2,5": every index once, in the order given; nullopt for anything else.
std::optional<std::vector<std::size_t>> ParseIndexList(std::string_view text)
{
    // Takes one index off the front per pass: "2,0,2" reads 2, then 0, then drops the second 2,
    // giving {2, 0}. The first pass either adds an index or gives up, so a returned list has at
    // least one entry, and ExportStandard relies on that when it calls indexes.front().
    std::vector<std::size_t> indexes;
    while (true) {
        // Without a comma find gives npos, and substr(0, npos) is then the whole rest, so the last
        // index needs no special case. After a trailing comma the rest is empty and still goes
        // through ParseIndex.
        const std::size_t comma = text.find(',');
        const std::optional<std::size_t> index = ParseIndex(text.substr(0, comma));
        if (!index)
            return std::nullopt;
        if (std::find(indexes.begin(), indexes.end(), *index) == indexes.end())
            indexes.push_back(*index);
        if (comma == std::string_view::npos)
            return indexes;
        text.remove_prefix(comma + 1);
    }
}

// Collects the tests, builds the export context, settles the path and writes one file. Each check
// comes before the write, so a bad index anywhere in the list fails the whole export and no file
// with only some of the tests is written.
int ExportStandard(const Request& request, const SiteSettings& settings)
{
    MainDataStorage store({request.dataFolder, QString(), true, {}});
    if (!store.Init()) {
        // front() needs at least one entry, so this relies on a failed Init having recorded a
        // problem. Only the first is reported.
        const MainDataStorage::Problem& problem = store.Problems().front();
        return Fail("export", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
    }
    const std::vector<TestPtr>& archive = store.progress.completedTests;
    std::vector<ExportTest> tests;
    for (std::size_t index : request.indexes) {
        // Indexes count from 0, so with 3 archived tests the last valid one is 2. This comes
        // before the test for an empty entry because that test already reads archive[index].
        if (index >= archive.size()) {
            return Fail("export", QStringLiteral("no archived test %1; the store holds %2")
                                      .arg(index)
                                      .arg(archive.size()));
        }
        if (!archive[index])
            return Fail("export", QStringLiteral("archived test %1 is empty").arg(index));
        // Only the bare pointer is handed over; the test still belongs to the store. The store
        // must therefore stay alive and its archive unchanged until the file is written.
        tests.push_back({archive[index].get(), QString(), {}});
    }

    QString siteError;
    std::optional<ExportContext> site = ExportContextFromSite(settings, &siteError);
    if (!site)
        return Fail("export", siteError);
    // Starts from what the site settings give and adds below what only this program and the opened
    // store know.
    ExportContext context = std::move(*site);
    const StringDictionary<QString>& manufacturers = store.progress.uidToManufact;
    context.softwareName = QStringLiteral("quenrix-cli");
    context.softwareVersion = QStringLiteral(QX_VERSION);
    context.threeCovidRule = store.basicParamsData.isThreeCovidNew;
    // Captures the store's table by reference, so context must not be used once the store is gone.
    // Both are locals here, with the store declared first and so destroyed last.
    context.manufacturerName = [&manufacturers](const QString& uid) {
        return QuenrixUtils::ManufacturerDisplayName(manufacturers, uid, QStringLiteral("Not set"));
    };
    context.clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    // Dereferenced without a test because RunExport calls this function only for a kind that
    // IsStandardFormat accepted. Another caller would have to check that first.
    const StandardFormat format = *StandardFormatNamed(request.kind);

    QString path;
    // A file given with --out is used as it stands and its folder is not created here. Only the
    // default path has its folder made below.
    if (request.outFolder) {
        path = *request.outFolder;
    } else {
        if (store.basicParamsData.savePath.isEmpty()) {
            return Fail("export", QStringLiteral(
                                      "the store has no save path; give the file with --out FILE"));
        }
        // Comes back empty when the first test has no sample to take a name from; the user then
        // has to name the file.
        path = SuggestedExportPath(format, tests, store.basicParamsData.savePath, context);
        if (path.isEmpty()) {
            return Fail("export", QStringLiteral("archived test %1 has no sample to name the file "
                                                 "after; give the file with --out FILE")
                                      .arg(request.indexes.front()));
        }
        const QString folder = store.basicParamsData.savePath;
        // mkpath creates missing parents too and also succeeds when the folder already exists, so
        // repeated exports pass here.
        if (!QDir().mkpath(folder))
            return Fail("export", folder + QStringLiteral(": cannot create the folder"));
    }

    QString error;
    if (!WriteStandardExport(format, tests, context, path, &error))
        return Fail("export", error);
    return PrintWrittenPath("export", path);
}

// Writes one test through TestSaver: open the store, clone the test, let the saver prepare the
// clone and work out the paths, then write the one file that kind asks for.
int Export(const Request& request, const SiteSettings& settings)
{
    const bool needsWord = request.kind != "csv";
    const std::optional<QString> productWord = settings.Value(QStringLiteral("build/productWord"));
    // Checked before the store is opened, as the setting alone decides it. csv goes on without the
    // word, which is why value_or supplies an empty text further down.
    if (needsWord && !productWord) {
        return Fail("export", QStringLiteral("no product word is configured ([build] productWord "
                                             "in the site settings); the %1 file needs it")
                                  .arg(ToQString(request.kind)));
    }

    MainDataStorage store({request.dataFolder, QString(), true, {}});
    if (!store.Init()) {
        const MainDataStorage::Problem& problem = store.Problems().front();
        return Fail("export", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
    }
    const std::vector<TestPtr>& tests = store.progress.completedTests;
    // Tested before the entry is read, since an index equal to the size is already past the end:
    // with 5 tests, 4 is the last one accepted.
    if (request.index >= tests.size()) {
        return Fail("export", QStringLiteral("no archived test %1; the store holds %2")
                                  .arg(request.index)
                                  .arg(tests.size()));
    }
    if (!tests[request.index])
        return Fail("export", QStringLiteral("archived test %1 is empty").arg(request.index));

    // A copy, so that --out changes the folder for this export only and the store's own parameters
    // keep their save path. The saver is given the copy.
    BasicParamsData params = store.basicParamsData;
    params.savePath = request.outFolder.value_or(params.savePath);
    if (params.savePath.isEmpty()) {
        return Fail("export",
                    QStringLiteral("the store has no save path; give the folder with --out DIR"));
    }

    // Empty when the store has no current user. The same text goes to the clone and, through the
    // context, to the saver.
    const QString user =
        store.progress.currentUser ? store.progress.currentUser->username : QString();
    const StringDictionary<QString>& manufacturers = store.progress.uidToManufact;
    const auto manufacturerName = [&manufacturers](const QString& uid) {
        return QuenrixUtils::ManufacturerDisplayName(manufacturers, uid, QStringLiteral("Not set"));
    };
    const auto clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    // The serializer, the samples, the user name and params are locals that the saver's context
    // reaches by pointer or reference. They are declared before saver and so destroyed after it;
    // moving one below it would break that.
    LisSerializerCSV lis({productWord.value_or(QString()), manufacturerName, clock});
    Samples samples;

    TestSaver::Context context;
    context.settings = &params;
    context.productWord = productWord.value_or(QString());
    context.currentUserName = [&user] { return user; };
    context.manufacturerName = manufacturerName;
    context.clock = clock;
    context.lisSerializer = [&lis] { return &lis; };
    context.samples = &samples;
    TestSaver saver(std::move(context));

    // The saver works on a clone, so what PrepareSample does to it does not touch the test held by
    // the store.
    CompletedTests clone = TestCloner::CloneTest(*tests[request.index], user, clock);
    // PrepareSample has to come before PathsFor and the writers, as these work from the prepared
    // clone; the csv branch also dereferences clone.sample without a test.
    saver.PrepareSample(clone);
    const TestSaver::FilePaths paths = saver.PathsFor(clone);
    QString path;
    bool written = false;
    // The three writers share one result flag, and the last branch needs no test: RunExport lets
    // only csv, lis and lims get here, so what remains is lims.
    if (request.kind == "csv") {
        path = paths.sample;
        written = saver.WriteSampleFile(*clone.sample, path);
    } else if (request.kind == "lis") {
        path = paths.lis;
        written = saver.WriteLisFile(clone, path);
    } else {
        path = paths.json;
        written = saver.SaveJSON(&clone, path);
    }
    // The writers report only success or failure; the reason is fetched from the saver afterwards.
    if (!written)
        return Fail("export", saver.LastError());
    return PrintWrittenPath("export", path);
}

} // namespace

int RunExport(const std::vector<std::string_view>& args)
{
    std::string error;
    // The listed names are the options that take a value; words such as the kind are returned
    // separately in words.
    const std::optional<CommandLine> line =
        ParseCommandLine(args, {"--test", "--out", "--data-dir", "--config"}, &error);
    if (!line)
        return Usage(error);
    if (line->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    Request request;
    if (line->words.empty())
        return Usage("csv, lis, lims, rdml, hl7 or fhir?");
    const std::string_view kind = line->words[0];
    // Decided once and used three times: it chooses between a list of indexes and a single one,
    // the wording of the --out error, and the function that does the export.
    const bool standard = IsStandardFormat(kind);
    if (kind != "csv" && kind != "lis" && kind != "lims" && !standard)
        return Usage("'" + std::string(kind) + "' is not csv, lis, lims, rdml, hl7 or fhir");
    if (line->words.size() > 1)
        return Usage("unexpected '" + std::string(line->words[1]) + "'");
    request.kind = kind;
    const std::optional<std::string_view> test = line->Value("--test");
    if (!test)
        return Usage("which test? give --test INDEX");
    if (standard) {
        const std::optional<std::vector<std::size_t>> indexes = ParseIndexList(*test);
        if (!indexes)
            return Usage("'" + std::string(*test) + "' is not a list of test indexes");
        request.indexes = *indexes;
    } else {
        // Only a single index is taken here, so "0,2" is meant for rdml, hl7 and fhir and not for
        // these kinds.
        const std::optional<std::size_t> index = ParseIndex(*test);
        if (!index)
            return Usage("'" + std::string(*test) + "' is not a test index");
        request.index = *index;
    }
    request.outFolder = line->Text("--out");
    // An empty --out is refused and not treated as absent; otherwise a script with an unset
    // variable would quietly write to the store's save path.
    if (request.outFolder && request.outFolder->isEmpty())
        return Usage(standard ? "--out needs a file" : "--out needs a folder");
    const std::optional<StoreLocation> store = LocateStore(*line, "export");
    if (!store)
        return kExitFailed;
    request.dataFolder = store->dataFolder;
    return standard ? ExportStandard(request, store->settings) : Export(request, store->settings);
}

} // namespace Quenrix::Cli
