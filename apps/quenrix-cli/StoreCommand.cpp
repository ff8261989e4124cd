// quenrix-cli store: the data store as JSON. "export" loads it as the application's start-up
// does, without writing anything; "import" writes the three store files from such JSON.
#include "Commands.h"
#include "Common.h"

#include "records/FileBytes.h"
#include "records/store/MainDataStorage.h"
#include "records/store/StoreCodec.h"
#include "records/store/StoreJson.h"

#include <QDir>

#include <cstdio>
#include <string>

namespace Quenrix::Cli {

namespace {

// Prints the data store as JSON on stdout, or replaces its files from such JSON. RunStore settles
// help, the word count and the data folder first, then passes control to Export or Import. Export
// loads the files through MainDataStorage and serializes what it holds; Import goes the other way
// and accepts the whole document before it touches the folder. Wrong usage returns kExitUsage,
// while a failure on the way is reported through Fail.
const char* const kUsage =
    "Usage: quenrix-cli store export [--data-dir DIR] [--config FILE]\n"
    "       quenrix-cli store import FILE [--data-dir DIR] [--config FILE]\n"
    "\n"
    "export  prints the data store (dv.dat, gp.dat, cf.dat of the data folder) as JSON, as the\n"
    "        application loads it at start-up; writes nothing\n"
    "import  writes the three store files from such JSON, which must hold every section and\n"
    "        member export prints; all three files are replaced as one step\n"
    "\n"
    "  --data-dir DIR   the data folder (default: the platform's application data folder)\n"
    "  --config FILE    the site settings file (default: the platform's config folder)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli store: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

int Export(const QString& dataFolder, const SiteSettings& settings)
{
    const std::optional<QString> digest = settings.DefaultAdminPasswordMd5();
    // A missing digest is only a warning, on stderr so that the JSON on stdout stays parsable; the
    // export goes on.
    if (!digest)
        std::fputs("quenrix-cli store: no default administrator password digest is configured "
                   "([build] defaultAdminPasswordMd5 in the site settings)\n",
                   stderr);
    MainDataStorage store({dataFolder, digest.value_or(QString()), true, {}});
    if (!store.Init()) {
        // front() needs at least one entry, so this relies on a failed Init having recorded a
        // problem.
        const MainDataStorage::Problem& problem = store.Problems().front();
        return Fail("store", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
    }
    const QByteArray json =
        StoreJson::Export(StoreContent{store.basicParamsData, store.progress, store.basicCodes});
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    // Flushing now brings out a late write error, such as a full disk, while the exit code can
    // still report it.
    return std::fflush(stdout) == 0 ? kExitOk : Fail("store", QStringLiteral("cannot write"));
}

// The steps run from harmless to lasting: read, parse, check the version, create the folder,
// replace the files. A rejected document therefore leaves the disk as it was.
int Import(const QString& file, const QString& dataFolder)
{
    QString error;
    const std::optional<QByteArray> json = ReadFileBytes(file, &error);
    if (!json)
        return Fail("store", error);
    // Every section and member: a partial document must not replace an archive with defaults.
    std::optional<StoreContent> store =
        StoreJson::Import(*json, &error, StoreJson::Completeness::AllRequired);
    if (!store)
        return Fail("store", file + QStringLiteral(": ") + error);
    bool versionOk = false;
    // Only the success flag matters and the number is dropped: " 12 " passes after trimming, while
    // "1.2" and an empty text are refused.
    store->basicCodes.version.trimmed().toLongLong(&versionOk);
    if (!versionOk)
        return Fail("store", file + QStringLiteral(": basicCodes.version: must be a whole number"));
    if (!QDir().mkpath(dataFolder))
        return Fail("store", dataFolder + QStringLiteral(": cannot create the folder"));
    if (!MainDataStorage::ReplaceFiles(dataFolder, *store, &error))
        return Fail("store", error);
    return kExitOk;
}

} // namespace

int RunStore(const std::vector<std::string_view>& args)
{
    std::string error;
    const std::optional<CommandLine> line =
        ParseCommandLine(args, {"--data-dir", "--config"}, &error);
    if (!line)
        return Usage(error);
    // Help is answered before the words are checked, so --help works without export or import.
    if (line->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    const std::vector<std::string_view>& words = line->words;
    if (words.empty())
        return Usage("export or import?");
    if (words[0] != "export" && words[0] != "import")
        return Usage("'" + std::string(words[0]) + "' is not export or import");
    const bool import = words[0] == "import";
    if (import && words.size() < 2)
        return Usage("import needs the JSON FILE");
    // Import takes two words and export one; the message names the last surplus word, so "export a
    // b" complains about 'b'.
    if (words.size() > (import ? 2u : 1u))
        return Usage("unexpected '" + std::string(words.back()) + "'");
    const std::optional<StoreLocation> store = LocateStore(*line, "store");
    if (!store)
        return kExitFailed;
    return import ? Import(ToQString(words[1]), store->dataFolder)
                  : Export(store->dataFolder, store->settings);
}

} // namespace Quenrix::Cli
