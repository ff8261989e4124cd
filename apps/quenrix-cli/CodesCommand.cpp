// quenrix-cli codes update: the application's code-table download, run once on demand against
// the data folder's store, adopting and saving a newer valid table.
#include "Commands.h"
#include "Common.h"

#include "app/services/JsonDownloader.h"
#include "app/services/LogFile.h"
#include "app/services/Scheduler.h"
#include "records/store/MainDataStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace Quenrix::Cli {

namespace {

const char* const kUsage =
    "Usage: quenrix-cli codes update [--url URL] [--timeout SECONDS] [--data-dir DIR]\n"
    "                                [--config FILE]\n"
    "\n"
    "update  downloads the test code table once and adopts it when it is newer than the data\n"
    "        folder's and valid (cf.dat is then rewritten); prints one JSON line\n"
    "        {\"status\": N, \"version\": \"V\"}: the download status (2 received, not newer or\n"
    "        not usable; 3 failed; 4 newer table adopted and saved) and the version of the\n"
    "        table in use afterwards. Always downloads: the setting that suspends the\n"
    "        automatic update (isAutoloadSuspended) applies only to the application's start.\n"
    "        Exit 1 when the download failed.\n"
    "\n"
    "  --url URL        the table's address (default: [codes] url of the site settings);\n"
    "                   https, or plain http to this computer only; a password in it is\n"
    "                   shown as ***\n"
    "  --timeout S      the whole download must end within S seconds (default 60); it\n"
    "                   also fails after 30 s without data\n"
    "  --data-dir DIR   the data folder (default: the platform's application data folder)\n"
    "  --config FILE    the site settings file (default: the platform's config folder)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli codes: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Does one download from start to end: folder, log, store, event loop, then the JSON line. It
// returns failure without that line when the folder or the store cannot be prepared.
int Update(const QUrl& address, double timeout, const QString& dataFolder,
           const SiteSettings& settings)
{
    // Comes first because the log and the store both work in this folder. mkpath also succeeds
    // when the folder is already there.
    if (!QDir().mkpath(dataFolder))
        return Fail("codes", dataFolder + QStringLiteral(": cannot create the folder"));
    // The download's log, kept off the console below, goes to logs/quenrix.log.
    LogFile logFile(dataFolder);
    logFile.Install();
    MainDataStorage store(
        {dataFolder, settings.DefaultAdminPasswordMd5().value_or(QString()), false, {}});
    // front() relies on a failed Init() having recorded at least one problem; further ones are not
    // printed.
    if (!store.Init()) {
        const MainDataStorage::Problem& problem = store.Problems().front();
        return Fail("codes", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
    }

    // The download runs on an event loop; keep an application object for its lifetime.
    std::unique_ptr<QCoreApplication> app;
    // Qt allows one application object per process, so an existing one is reused. It keeps
    // references to argc and argv, hence the statics. `app` is declared before the loop, scheduler
    // and downloader and is therefore destroyed after them.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "quenrix-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Its own log would break the one-line error contract; the outcome is printed instead.
    QLoggingCategory::setFilterRules(QStringLiteral("quenrix.services.codes=false"));
    QEventLoop loop;
    QtScheduler scheduler;
    JsonDownloader downloader(scheduler, store, nullptr, address);
    // The time limit and the callback must be in place before StartDownload(), which may already
    // be over when it returns.
    downloader.deadlineSeconds = timeout;
    downloader.finished = [&loop] { loop.quit(); };
    downloader.StartDownload();
    // If the download ended inside StartDownload(), quit() was called before the loop ran and had
    // no effect; exec() would then wait for a second call that never comes.
    if (downloader.IsDownloading())
        loop.exec();

    const int status = JsonDownloader::TransactStatus();
    // dump() supplies the quotes and escapes, so the format string below has none around %s.
    const std::string version = nlohmann::json(store.basicCodes.version.toStdString()).dump();
    // Printed for a failed download too: status 3 and the version still in use go to stdout before
    // the error goes to stderr.
    std::printf("{\"status\": %d, \"version\": %s}\n", status, version.c_str());
    if (std::fflush(stdout) != 0)
        return Fail("codes", QStringLiteral("cannot write"));
    // An adopted table with a problem text counts as a failure as well, so the line above can show
    // status 4 while the exit code is 1. Status 2 exits 0.
    if (status == JsonDownloader::Failed
        || (status == JsonDownloader::Adopted && !downloader.Problem().isEmpty()))
        return Fail("codes", downloader.Problem());
    return kExitOk;
}

} // namespace

// Checks the words and the timeout, picks the address and hands over to Update. Usage errors
// return before the settings file is read.
int RunCodes(const std::vector<std::string_view>& args)
{
    std::string error;
    const std::optional<CommandLine> line =
        ParseCommandLine(args, {"--url", "--timeout", "--data-dir", "--config"}, &error);
    if (!line)
        return Usage(error);
    if (line->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (line->words.empty())
        return Usage("update?");
    if (line->words[0] != "update")
        return Usage("'" + std::string(line->words[0]) + "' is not update");
    if (line->words.size() > 1)
        return Usage("unexpected '" + std::string(line->words[1]) + "'");
    double timeout = JsonDownloader::kDeadlineSeconds;
    if (const auto text = line->Value("--timeout")) {
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), timeout);
        // Written as !(timeout > 0) because from_chars also reads "nan", for which timeout <= 0
        // would be false. "2.5" passes; "0", "-5" and "30s" are refused.
        if (ec != std::errc() || end != text->data() + text->size() || !(timeout > 0))
            return Usage("--timeout takes a number of seconds");
    }
    const std::optional<StoreLocation> store = LocateStore(*line, "codes");
    if (!store)
        return kExitFailed;
    // --url wins over the site settings. With neither, the address is empty and is passed on as
    // such.
    const QString address = line->Text("--url").value_or(
        store->settings.Value(QStringLiteral("codes/url")).value_or(QString()));
    // Spaces around the address are removed first, since StrictMode does not repair a malformed
    // address as Qt's default mode does but yields an invalid QUrl.
    return Update(QUrl(address.trimmed(), QUrl::StrictMode), timeout, store->dataFolder,
                  store->settings);
}

} // namespace Quenrix::Cli
