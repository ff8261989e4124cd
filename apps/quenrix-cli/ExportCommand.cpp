// quenrix-cli export: one file of an archived test, written as the application's test saving
// writes it (same name, same bytes, same folder layout) from a clone of the stored test.
#include "Commands.h"
#include "Common.h"

#include "records/QuenrixUtils.h"
#include "records/exports/JSONTestSample.h"
#include "records/exports/LisSerializerCSV.h"
#include "records/exports/TestCloner.h"
#include "records/exports/TestSaver.h"
#include "records/samples/Samples.h"
#include "records/store/MainDataStorage.h"

#include <QDateTime>
#include <QDir>

#include <charconv>
#include <cstdio>
#include <string>

namespace Quenrix::Cli {

namespace {

const char* const kUsage =
    "Usage: quenrix-cli export {csv|lis|lims} --test INDEX [--out DIR] [--data-dir DIR]\n"
    "                          [--config FILE]\n"
    "\n"
    "Writes one file of archived test INDEX (0-based, in the store's order) as the application\n"
    "saves it, and prints its path:\n"
    "  csv   the sample file, into DIR\n"
    "  lis   the LIS record file (.astm), into DIR/LIMS\n"
    "  lims  the LIMS JSON file, into DIR/JSON\n"
    "\n"
    "  --test INDEX     the archived test\n"
    "  --out DIR        the results folder (default: the store's save path)\n"
    "  --data-dir DIR   the data folder (default: the platform's application data folder)\n"
    "  --config FILE    the site settings file (default: the platform's config folder); lis\n"
    "                   and lims need its [build] productWord\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli export: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

struct Request {
    std::string_view kind;
    std::size_t index = 0;
    std::optional<QString> outFolder;
    QString dataFolder;
};

int Export(const Request& request, const SiteSettings& settings)
{
    const bool needsWord = request.kind != "csv";
    const std::optional<QString> productWord = settings.Value(QStringLiteral("build/productWord"));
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
    if (request.index >= tests.size()) {
        return Fail("export", QStringLiteral("no archived test %1; the store holds %2")
                                  .arg(request.index)
                                  .arg(tests.size()));
    }
    if (!tests[request.index])
        return Fail("export", QStringLiteral("archived test %1 is empty").arg(request.index));

    BasicParamsData params = store.basicParamsData;
    params.savePath = request.outFolder.value_or(params.savePath);
    if (params.savePath.isEmpty()) {
        return Fail("export",
                    QStringLiteral("the store has no save path; give the folder with --out DIR"));
    }

    const QString user =
        store.progress.currentUser ? store.progress.currentUser->username : QString();
    const StringDictionary<QString>& manufacturers = store.progress.uidToManufact;
    const auto manufacturerName = [&manufacturers](const QString& uid) {
        return QuenrixUtils::ManufacturerDisplayName(manufacturers, uid, QStringLiteral("Not set"));
    };
    const auto clock = [] { return QDateTime::currentSecsSinceEpoch(); };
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

    CompletedTests clone = TestCloner::CloneTest(*tests[request.index], user, clock);
    saver.PrepareSample(clone);
    const TestSaver::FilePaths paths = saver.PathsFor(clone);
    QString path;
    bool written = false;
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
    if (!written)
        return Fail("export", saver.LastError());
    return PrintWrittenPath("export", path);
}

} // namespace

int RunExport(const std::vector<std::string_view>& args)
{
    std::string error;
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
        return Usage("csv, lis or lims?");
    const std::string_view kind = line->words[0];
    if (kind != "csv" && kind != "lis" && kind != "lims")
        return Usage("'" + std::string(kind) + "' is not csv, lis or lims");
    if (line->words.size() > 1)
        return Usage("unexpected '" + std::string(line->words[1]) + "'");
    request.kind = kind;
    const std::optional<std::string_view> test = line->Value("--test");
    if (!test)
        return Usage("which test? give --test INDEX");
    const std::optional<std::size_t> index = ParseIndex(*test);
    if (!index)
        return Usage("'" + std::string(*test) + "' is not a test index");
    request.index = *index;
    request.outFolder = line->Text("--out");
    if (request.outFolder && request.outFolder->isEmpty())
        return Usage("--out needs a folder");
    const std::optional<StoreLocation> store = LocateStore(*line, "export");
    if (!store)
        return kExitFailed;
    request.dataFolder = store->dataFolder;
    return Export(request, store->settings);
}

} // namespace Quenrix::Cli
