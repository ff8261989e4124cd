// quenrix-cli report pdf: the certificate of an archived test, drawn as the details screen
// draws it (the report page of the stored test, the store's current user as the person).
#include "Commands.h"
#include "Common.h"

#include "app/screens/details/ReportPage.h"
#include "app/services/Localization.h"
#include "records/QuenrixUtils.h"
#include "records/store/MainDataStorage.h"
#include "reports/PDFCreator.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

namespace Quenrix::Cli {

namespace {

// The default file name below is plain text, while WritePdf builds the real one with
// PDFCreator::FileName, so a change to either has to be made in both.
const char* const kUsage =
    "Usage: quenrix-cli report pdf --test INDEX [--out FILE] [--data-dir DIR] [--config FILE]\n"
    "\n"
    "Writes the PDF test certificate of archived test INDEX (0-based, in the store's order) as\n"
    "the application draws it, with the store's current user as the tested person, and prints\n"
    "its path.\n"
    "\n"
    "  --test INDEX     the archived test\n"
    "  --out FILE       the file to write (default: IPCResult_result_<unix time>.pdf in the\n"
    "                   temporary folder)\n"
    "  --data-dir DIR   the data folder (default: the platform's application data folder)\n"
    "  --config FILE    the site settings file (default: the platform's config folder);\n"
    "                   certificate/explanationPage=true adds the page of the result's reasons\n";

// Writes to stderr so that stdout stays free for the path, and returns the exit code so that a
// caller can end with it directly.
int Usage(const std::string& message)
{
    std::fprintf(stderr, "quenrix-cli report: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// Qt's own notices (no XDG_RUNTIME_DIR, font fallbacks) and the writer's log would break the
// one-line error contract: the outcome is printed instead. Critical messages still show.
void QuietHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

// Installs the quiet handler while it is constructed and puts the previous one back when it goes
// out of scope. It cannot be copied, since each copy would restore the handler once more.
struct QuietLog {
    QtMessageHandler previous = qInstallMessageHandler(QuietHandler);
    ~QuietLog() { qInstallMessageHandler(previous); }
    QuietLog() = default;
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

int WritePdf(std::size_t index, const std::optional<QString>& out, const QString& dataFolder,
             bool explanationPage)
{
    MainDataStorage store({dataFolder, QString(), true, {}});
    // One problem is enough for the one-line error; front() relies on a failed Init having
    // recorded at least one.
    if (!store.Init()) {
        const MainDataStorage::Problem& problem = store.Problems().front();
        return Fail("report", store.FilePath(problem.file) + QStringLiteral(": ") + problem.reason);
    }
    const std::vector<TestPtr>& tests = store.progress.completedTests;
    // The index counts from 0: with 3 archived tests 0 to 2 pass and 3 is refused, and an empty
    // store refuses every index.
    if (index >= tests.size()) {
        return Fail(
            "report",
            QStringLiteral("no archived test %1; the store holds %2").arg(index).arg(tests.size()));
    }
    if (!tests[index])
        return Fail("report", QStringLiteral("archived test %1 is empty").arg(index));

    // Declared before the application object and so destroyed after it: messages from Qt's
    // teardown are filtered too.
    const QuietLog quiet;
    // Fonts and the PDF writer need a GUI application; no display is needed for them.
    std::unique_ptr<QGuiApplication> app;
    // Qt allows one application object per process, so an existing one is used as it is.
    if (!QCoreApplication::instance()) {
        // A platform chosen in the environment wins. The variable has to be set before the
        // constructor below, which loads the platform plugin.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps referring to argc and argv for as long as the application object lives, hence
        // static storage; argv also needs writable characters, which a string literal would not
        // give.
        static int argc = 1;
        static char name[] = "quenrix-cli";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    Localization localization;
    const QString language =
        Localization::CodeOfLanguageName(store.basicParamsData.param_selectedLang);
    if (!language.isEmpty())
        localization.SetLanguage(language);
    const auto translate = localization.TranslateFunction();

    const CompletedTests& test = *tests[index];
    const UserData* user = store.progress.currentUser.get();
    // Read once, so that the page, the default file name and the PDF's texts carry the same
    // second.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    ReportPage page = BuildReportPage(test, store.basicParamsData, user, translate, false, now);
    // As the details screen names the device.
    page.deviceName = QuenrixUtils::ManufacturerDisplayName(
        store.progress.uidToManufact, test.deviceID, translate(QStringLiteral("Not set")));
    if (explanationPage)
        AddExplanationPage(
            page, ExplainTestLines(test, store.basicParamsData.isThreeCovidNew, kRunSmoother),
            SampleNameOf(test), translate);
    const PDFCreator creator(translate);
    // A path given with --out is used as it stands, so a relative one counts from the working
    // directory.
    const QString path = out.value_or(QDir(QDir::tempPath()).filePath(PDFCreator::FileName(now)));
    QString error;
    if (!PDFCreator::Write(path, creator.Texts(page, user, test.timeDateUnix, now), &error))
        return Fail("report", error);
    return PrintWrittenPath("report", path);
}

} // namespace

// Checks the whole command line before it locates the store, so a mistyped command ends with the
// usage text and the usage exit code without the store being opened.
int RunReport(const std::vector<std::string_view>& args)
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
    if (line->words.empty())
        return Usage("which report? only pdf is known");
    if (line->words[0] != "pdf")
        return Usage("'" + std::string(line->words[0]) + "' is not pdf");
    if (line->words.size() > 1)
        return Usage("unexpected '" + std::string(line->words[1]) + "'");
    const std::optional<std::string_view> test = line->Value("--test");
    if (!test)
        return Usage("which test? give --test INDEX");
    // This settles just whether the text is an index; whether such a test exists is known once
    // WritePdf has opened the store.
    const std::optional<std::size_t> index = ParseIndex(*test);
    if (!index)
        return Usage("'" + std::string(*test) + "' is not a test index");
    const std::optional<QString> out = line->Text("--out");
    // An empty --out is still a value, so value_or in WritePdf would not fall back to the default
    // name; it is refused here instead.
    if (out && out->isEmpty())
        return Usage("--out needs a file");
    const std::optional<StoreLocation> store = LocateStore(*line, "report");
    if (!store)
        return kExitFailed;
    return WritePdf(*index, out, store->dataFolder, store->settings.CertificateExplanationPage());
}

} // namespace Quenrix::Cli
