// quenrix-cli outbox: the results waiting for the laboratory's systems ([hl7], [astm], [fhir]
// of the site settings). "list" shows every entry, "send" delivers headless, "retry" puts a
// refused or held entry back in line. The archive is only read; the outbox is written by one
// process at a time (a running application refuses send and retry meanwhile).
#include "Commands.h"
#include "Common.h"

#include "app/delivery/Outbox.h"
#include "app/delivery/OutboxSite.h"
#include "app/delivery/OutboxWorker.h"
#include "records/QuenrixUtils.h"
#include "records/exports/StandardExport.h"
#include "records/store/MainDataStorage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace Quenrix::Cli {

namespace {

// The options named here are parsed in RunOutbox, in part by hand, so a change on either side has
// to be made on the other too.
const char* const kUsage =
    "Usage: quenrix-cli outbox list [--data-dir DIR] [--config FILE]\n"
    "       quenrix-cli outbox send [--until-empty] [--timeout SECONDS] [--data-dir DIR]\n"
    "                               [--config FILE]\n"
    "       quenrix-cli outbox retry ID [--data-dir DIR] [--config FILE]\n"
    "\n"
    "The archived tests waiting for, delivered to or refused by the laboratory's systems\n"
    "configured in the site settings ([hl7], [astm], [fhir]):\n"
    "list   prints one JSON line per entry: id, destination, test, state (pending, delivered,\n"
    "       refused, held), attempts, lastError\n"
    "send   delivers what is pending now, one JSON line per attempt; exits 0 when nothing is\n"
    "       left pending (refused and held entries do not count), 1 otherwise\n"
    "retry  puts the refused or held entry ID back to pending\n"
    "\n"
    "  --until-empty     send: keep trying, through each destination's backoff, until nothing\n"
    "                    is pending or the time-out comes\n"
    "  --timeout SECONDS send: give up after this long (default 300)\n"
    "  --data-dir DIR    the data folder (default: the platform's application data folder)\n"
    "  --config FILE     the site settings file (default: the platform's config folder)\n";

int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli outbox: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Writes one entry per line: the compact form has no line breaks of its own, so the added one ends
// the record. QJsonObject keeps its keys sorted, so they appear in alphabetical order and not in
// the order set here.
void PrintEntry(const OutboxEntry& e)
{
    QJsonObject o;
    o[QStringLiteral("id")] = e.id;
    o[QStringLiteral("destination")] = DestinationName(e.destination);
    o[QStringLiteral("test")] = e.test;
    o[QStringLiteral("state")] = StateName(e.state);
    o[QStringLiteral("attempts")] = e.attempts;
    o[QStringLiteral("lastError")] = e.lastError;
    const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    // Flushed per entry, so that a program reading the pipe sees each delivery as it happens
    // during a long send.
    std::fflush(stdout);
}

// Seconds since the epoch with a fraction: 1500 ms gives 1.5. The outbox, the worker and the loop
// in Send are all given this one clock, so due times and the deadline can be compared directly.
double UnixNow()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// What the three verbs share. The store and the outbox are held by pointer, so their addresses
// stay the same when the session is moved out of OpenSession.
struct Session {
    std::unique_ptr<MainDataStorage> store;
    OutboxSite site;
    std::unique_ptr<Outbox> outbox;
};

// The archive (read only), the destinations and the outbox; nullopt after printing why.
std::optional<Session> OpenSession(const StoreLocation& location, bool write)
{
    Session s;
    s.store = std::make_unique<MainDataStorage>(
        MainDataStorage::Options{location.dataFolder, QString(), true, {}});
    if (!s.store->Init()) {
        const MainDataStorage::Problem& problem = s.store->Problems().front();
        Fail("outbox", s.store->FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
        return std::nullopt;
    }
    s.site = OutboxSiteOf(location.settings, UnixNow);
    // Problems in the settings are printed but do not stop the command, so one badly configured
    // destination does not keep the others from being listed or served.
    for (const QString& problem : s.site.problems)
        std::fprintf(stderr, "quenrix-cli outbox: %s\n", qPrintable(problem));
    Outbox::Options options;
    options.dataFolder = location.dataFolder;
    options.configured = s.site.configured;
    options.unixNow = UnixNow;
    // list opens with write false and changes nothing on disk; send and retry open with write
    // true. This is what lets list run beside the application.
    options.readOnly = !write;
    s.outbox = std::make_unique<Outbox>(options);
    QString error;
    // Fail prints the reason, and its exit code is dropped here: the callers see nullopt and
    // return kExitFailed on their own.
    if (!s.outbox->Open(&error)) {
        Fail("outbox", error);
        return std::nullopt;
    }
    for (const QString& note : s.outbox->Notes())
        std::fprintf(stderr, "quenrix-cli outbox: %s\n", qPrintable(note));
    return s;
}

std::optional<ExportContext> ContextOf(const SiteSettings& settings, const MainDataStorage& store)
{
    QString error;
    std::optional<ExportContext> context = ExportContextFromSite(settings, &error);
    if (!context) {
        Fail("outbox", error);
        return std::nullopt;
    }
    // Copied, and copied again into the lambda, so the returned context does not depend on the
    // store staying alive.
    const StringDictionary<QString> manufacturers = store.progress.uidToManufact;
    context->softwareName = QStringLiteral("quenrix-cli");
    context->softwareVersion = QStringLiteral(QX_VERSION);
    context->threeCovidRule = store.basicParamsData.isThreeCovidNew;
    context->manufacturerName = [manufacturers](const QString& uid) {
        return QuenrixUtils::ManufacturerDisplayName(manufacturers, uid, QStringLiteral("Not set"));
    };
    context->clock = [] { return QDateTime::currentSecsSinceEpoch(); };
    return context;
}

int List(const StoreLocation& location)
{
    std::optional<Session> s = OpenSession(location, false);
    if (!s)
        return kExitFailed;
    // Matches the outbox with the archive before it is shown, so the list reflects the archived
    // tests as they are now. No renderer is passed, as nothing is delivered here; Send passes one.
    s->outbox->Reconcile(s->store->progress.completedTests, {});
    for (const OutboxEntry& e : s->outbox->Entries())
        PrintEntry(e);
    return kExitOk;
}

int Retry(const StoreLocation& location, const QString& id)
{
    std::optional<Session> s = OpenSession(location, true);
    if (!s)
        return kExitFailed;
    // Done before the lookup, so the id is searched for among entries that are up to date with the
    // archive.
    s->outbox->Reconcile(s->store->progress.completedTests, {});
    QString error;
    if (!s->outbox->Retry(id, &error))
        return Fail("outbox", error);
    // Entry(id) is dereferenced without a test because Retry has just succeeded for the same id.
    // The line printed shows the new state.
    PrintEntry(*s->outbox->Entry(id));
    return kExitOk;
}

int Send(const StoreLocation& location, bool untilEmpty, double timeoutSeconds)
{
    // Sockets and TLS want an application object for their lifetime.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv for its whole life, so they are
        // static and not temporaries of this block. app is declared before the session and the
        // worker and is thus destroyed after them.
        static int argc = 1;
        static char name[] = "quenrix-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    std::optional<Session> s = OpenSession(location, true);
    if (!s)
        return kExitFailed;
    // Needed only for sending, since the renderer builds the messages from it, so faulty export
    // settings do not stop list or retry.
    const std::optional<ExportContext> context = ContextOf(location.settings, *s->store);
    if (!context)
        return kExitFailed;
    s->outbox->Reconcile(s->store->progress.completedTests, OutboxRenderer(*context));
    // Has to come before the worker starts and before the loop compares due times with the clock,
    // since without --until-empty the loop ends as soon as nothing is due.
    s->outbox->DueNow();
    OutboxWorker worker(*s->outbox, s->site.transports, {UnixNow, true});
    worker.Start();
    // With --timeout 0 the loop still makes one pass and then leaves, so entries can remain
    // pending and the exit code says so.
    const double deadline = UnixNow() + timeoutSeconds;
    for (;;) {
        // The worker delivers in the background and leaves its outcomes in the outbox; this thread
        // collects and prints them, so output comes from one place only.
        for (const OutboxOutcome& outcome : s->outbox->TakeOutcomes())
            PrintEntry(outcome.entry);
        if (s->outbox->Pending() == 0)
            break;
        const double now = UnixNow();
        if (now >= deadline)
            break;
        // Without --until-empty, done once every destination's next entry waits for later.
        bool due = false;
        // Looks at the next entry of each configured destination. With now 100 and next entries
        // due at 95 and 160, due is true and the loop goes on; once both lie after 100 it ends,
        // unless --until-empty asks to wait them out.
        for (const OutboxDestination d : s->site.configured)
            if (const std::optional<Outbox::Next> next = s->outbox->NextOf(d); next)
                due = due || next->due <= now;
        if (!untilEmpty && !due)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Stopped before the final collection, so an outcome that arrived after the loop's last look
    // is still printed, and the count below is taken when the worker no longer changes it.
    worker.Stop();
    for (const OutboxOutcome& outcome : s->outbox->TakeOutcomes())
        PrintEntry(outcome.entry);
    const int pending = s->outbox->Pending();
    if (pending == 0)
        return kExitOk;
    std::fprintf(stderr, "quenrix-cli outbox: %d entr%s still pending\n", pending,
                 pending == 1 ? "y" : "ies");
    return kExitFailed;
}

} // namespace

int RunOutbox(const std::vector<std::string_view>& args)
{
    std::vector<std::string_view> rest;
    bool untilEmpty = false;
    // --until-empty takes no value, unlike the options given to ParseCommandLine, so it is picked
    // out first; it may stand before or after the verb.
    for (const std::string_view arg : args) {
        if (arg == "--until-empty")
            untilEmpty = true;
        else
            rest.push_back(arg);
    }
    std::string error;
    const std::optional<CommandLine> line =
        ParseCommandLine(rest, {"--timeout", "--data-dir", "--config"}, &error);
    if (!line)
        return Usage(error);
    if (line->help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (line->words.empty())
        return Usage("list, send or retry?");
    const std::string_view verb = line->words[0];
    if (verb != "list" && verb != "send" && verb != "retry")
        return Usage("'" + std::string(verb) + "' is not list, send or retry");
    // words includes the verb itself, so retry with its id makes two. The next check holds the
    // other verbs to one.
    if (verb == "retry" && line->words.size() != 2)
        return Usage("retry takes one entry id");
    if (verb != "retry" && line->words.size() > 1)
        return Usage("unexpected '" + std::string(line->words[1]) + "'");
    // Refused, not ignored, so that a user who adds --timeout to list or retry does not believe it
    // has an effect.
    if (verb != "send" && (untilEmpty || line->Value("--timeout")))
        return Usage("--until-empty and --timeout are for send");
    double timeout = 300;
    if (const std::optional<QString> text = line->Text("--timeout")) {
        bool ok = false;
        timeout = text->toDouble(&ok);
        // Written as a negated comparison so that NaN is refused too: NaN >= 0 is false, whereas a
        // test for timeout < 0 would let it through and the deadline would never be reached.
        if (!ok || !(timeout >= 0))
            return Usage("--timeout needs a number of seconds");
    }
    const std::optional<StoreLocation> location = LocateStore(*line, "outbox");
    if (!location)
        return kExitFailed;
    if (verb == "list")
        return List(*location);
    if (verb == "retry")
        return Retry(*location, ToQString(line->words[1]));
    // Only send is left at this point, because the verb was checked against the three names above.
    return Send(*location, untilEmpty, timeout);
}

} // namespace Quenrix::Cli
