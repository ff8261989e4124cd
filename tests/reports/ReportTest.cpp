// The report pictures and the certificate, checked with the tools a reader of the files uses:
// pdffonts (fonts embedded), pdftotext -bbox (each text at its place and size) and pdftoppm
// (the page renders).
#include "reports/ChartPainter.h"
#include "reports/ExportPage.h"
#include "reports/PDFCreator.h"
#include "reports/ReportRenderer.h"

#include "support/LogCapture.h"
#include "support/TimeZoneGuard.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace Quenrix;
using Quenrix::Testing::LogCapture;

namespace {

// Under the JST-9 zone of the certificate tests this instant prints as 05.03.2024 18:07:02, and
// kNow as 24.12.2024 09:26:40. kNow is also the number in the names of the written files.
constexpr std::int64_t kTestStart = 1709629622; // 2024-03-05 09:07:02 UTC
constexpr std::int64_t kNow = 1735000000;       // 2024-12-24 00:26:40 UTC

// Keys come back marked, so a test sees which key a text came from.
QString Translate(const QString& key)
{
    return QStringLiteral("<") + key + QStringLiteral(">");
}

UserData Person()
{
    UserData user;
    user.fullName = QStringLiteral("Taro Yamada");
    user.gender = QStringLiteral("M");
    user.passport = QStringLiteral("TK1234567");
    user.date_of_birth = QStringLiteral("01.02.1990");
    user.clinic_name = QStringLiteral("Minato Clinic");
    user.clinic_address = QStringLiteral("1-2-3 Shiba");
    user.doctors_name = QStringLiteral("Dr. Sato");
    return user;
}

// The output of a poppler tool, or nullopt when it is not installed.
std::optional<QByteArray> RunTool(const QString& tool, const QStringList& args)
{
    // The two kinds of failure stay apart: a tool that is not installed gives nullopt, on which
    // callers skip, while a tool that ran badly or took over 30 seconds records a failure and
    // gives an empty array, so the test goes on to its own checks and does not pass silently.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

// The box of one word in points, as pdftotext -bbox prints it. The origin is the top left corner
// of the page and y grows downwards, so yMin is the top of the word.
struct Word {
    double xMin, yMin, xMax, yMax;
    QString text;
};

std::vector<Word> Words(const QByteArray& bboxHtml)
{
    // Captures 1 to 4 are the box and capture 5 is the text, matched lazily so that it ends at the
    // nearest closing tag. A word element written any other way is passed over without an error.
    static const QRegularExpression re(QString::fromUtf8(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*?)</word>)re"));
    std::vector<Word> words;
    for (auto it = re.globalMatch(QString::fromUtf8(bboxHtml)); it.hasNext();) {
        const auto m = it.next();
        QString text = m.captured(5);
        // The ampersand has to be decoded last. A word printed as "&amp;lt;" stands for the
        // literal text "&lt;"; decoding the ampersand first would turn it into "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble(), text});
    }
    return words;
}

// The ideographic space U+3000 is listed separately because \s matches only ASCII white space
// unless Unicode properties are switched on. The text is taken by value, so the caller's string
// keeps its spaces.
QString WithoutSpaces(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\s\u3000]")));
    return text;
}

class ReportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The platform has to be chosen before the application is constructed. QGuiApplication
        // keeps references to argc and argv, which is why they are static and outlive this
        // function.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_reports_pdf";
        static char* argv[] = {name, nullptr};
        app = new QGuiApplication(argc, argv);
    }
    // Before exit: a QGuiApplication destroyed by the exit handlers crashes removing its fonts.
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }
    static inline QGuiApplication* app = nullptr;

    // A fatal assertion here keeps the test body from running without a folder to write to.
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    // The result goes through Translate and becomes "<positive>" or "<negative>", the form that
    // PDFCreator::ResultWord matches. The page carries no curves, as the certificate tests look
    // only at texts and the table.
    static ReportPage Page(bool positive)
    {
        ReportPage page;
        page.corp_result =
            Translate(positive ? QStringLiteral("positive") : QStringLiteral("negative"));
        page.sampleName = QStringLiteral("AB12");
        page.deviceName = QStringLiteral("QX607535");
        return page;
    }

    // A page with points: red rises, yellow is flat, blue and green are not in use.
    static ReportPage CurvesPage(PointRows& grid)
    {
        // The grid belongs to the caller because the input holds only a pointer to it. Red is the
        // square of the row number: it ends at 39 * 39 = 1521, the value in maxLabel, and passes
        // the threshold of 600 between row 24 (576) and row 25 (625).
        grid.resize(40);
        for (std::size_t r = 0; r < grid.size(); ++r) {
            const double x = static_cast<double>(r);
            grid[r][0] = Point{x, x * x, 0};
            grid[r][1] = Point{x, 200, 0};
            grid[r][2] = Point{x, 0, 0};
            grid[r][3] = Point{x, 0, 0};
        }
        CurveSetInput in;
        in.points = &grid;
        in.shown = {true, true, false, false};
        in.channelNone = {false, false, true, true};
        in.threshold = 600;
        ReportPage page;
        page.curves = BuildCurveSet(in);
        page.rows = 40;
        page.maxLabel = QStringLiteral("1521.0");
        page.timeLabel = QStringLiteral("05.03.2024 18:07:02");
        page.cartridgeName = QStringLiteral("Sample name:\nAB12");
        page.channels[0] = {QStringLiteral("SARS-CoV-2"), QStringLiteral("Positive - 31"), true};
        page.channels[1] = {QStringLiteral("IPC"), QStringLiteral("Positive"), true};
        page.channels[2] = {QStringLiteral("none"), QString(), false};
        page.channels[3] = {QStringLiteral("none"), QString(), false};
        page.finalResult = QStringLiteral("Result:\nSARS-CoV-2 detected\nPositive");
        return page;
    }

    // Writes a certificate into the test's own folder and returns its path for the tools to read.
    // The name has to carry kNow, the moment of creation, and not the start of the test. The
    // checks are not fatal, so the path comes back even when one fails. The user may be null.
    QString Certificate(const ReportPage& page, const UserData* user)
    {
        ReportRenderer renderer(Translate);
        const QString path = renderer.CreatePDF(page, user, kTestStart, kNow, folder.path());
        EXPECT_EQ(path, folder.filePath(QStringLiteral("IPCResult_result_1735000000.pdf")));
        EXPECT_TRUE(QFile::exists(path));
        return path;
    }

    // Counts the pixels whose red, green and blue differences from a channel colour add up to less
    // than 30. That is narrow enough to drop most antialiased edge pixels, so the result is a
    // measure for "clearly there" or "not there" and not an exact area. The right and bottom edges
    // of the area are left out.
    static int ChannelPixels(const QImage& image, const QRectF& area)
    {
        int n = 0;
        for (int y = static_cast<int>(area.top()); y < static_cast<int>(area.bottom()); ++y)
            for (int x = static_cast<int>(area.left()); x < static_cast<int>(area.right()); ++x)
                for (const QColor& c : ChartPainter::ChannelColours()) {
                    const QColor p = image.pixelColor(x, y);
                    if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green())
                            + std::abs(p.blue() - c.blue())
                        < 30)
                        ++n;
                }
        return n;
    }

    // Each test gets a new fixture and so a new folder, which is removed with its content at the
    // end. That lets tests write files of the same name without meeting each other's.
    QTemporaryDir folder;
};

// Every text of the certificate where a reader finds it, at its size, with the test's start
// as the test date and time and the moment of creation as the issue date (Tokyo time).
TEST_F(ReportTest, CertificateTextsSitAtTheirPlaces)
{
    // POSIX zone strings count the offset westwards, so "JST-9" is nine hours ahead of UTC. The
    // guard has to be in place before the certificate is written, since the dates are turned into
    // text then.
    TimeZoneGuard zone("JST-9");
    const UserData user = Person();
    const QString path = Certificate(Page(true), &user);
    const std::optional<QByteArray> html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!html)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::vector<Word> words = Words(*html);

    // The expected font size and the left and top edge of the text in points, followed by the text
    // the line has to start with.
    struct Row {
        int size;
        double x, y;
        const char* text;
    };
    const Row rows[] = {
        {16, 200, 35, "COVID-19に関する検査証明"},
        {16, 180, 55, "Certificate of Testing for COVID - 19"},
        {13, 450, 90, "交付年月日"},
        {13, 450, 105, "Date of issue"},
        {13, 450, 120, "24.12.2024 09:26:40"},
        {13, 40, 90, "国籍 Name: Taro Yamada"},
        {13, 40, 105, "性別 Sex: M"},
        {13, 40, 120, "パスポート番号  Passport No.: TK1234567"},
        {13, 40, 135, "生年月日 Date of Birth: 01.02.1990"},
        {13, 70, 230, "上記の者のCOVID - 19に関する検査を行った結果、その結果は下記のとおりである"},
        {13, 70, 250, "よって、この証明を交付する。"},
        {13, 70, 270,
         "This is to certify the following results which have been confirmed by testing for"},
        {13, 70, 290,
         "COVID - 19 conducted with the sample taken from the above-mentioned person."},
        {12, 60, 340, "採取検体"},
        {12, 60, 355, "Sample"},
        {12, 160, 340, "検査法"},
        {12, 160, 355, "Testing for COVID - 19"},
        {12, 330, 330, "①決定年月日"},
        {12, 330, 342, "Result Date"},
        {12, 330, 354, "②検体採取日時"},
        {12, 330, 366, "Sampling Date"},
        {12, 330, 378, "and Time"},
        {12, 423, 340, "結果"},
        {12, 423, 355, "Result"},
        {12, 520, 340, "備考"},
        {12, 520, 355, "Remarks"},
        {12, 60, 420, "唾液"},
        {12, 60, 440, "Saliva Swab"},
        {12, 160, 420, "核酸増幅検査"},
        {12, 160, 435, "(real time RT-PCR法）"},
        {12, 160, 450, "nucleic acid amplification"},
        {12, 160, 465, "(real time RT - PCR)"},
        {12, 330, 420, "05.03.2024"},
        {12, 330, 445, "18:07:02"},
        {12, 423, 420, "Positive"},
        {13, 40, 505, "検体番号 Sample No.: AB12"},
        {13, 40, 520, "装置番号 Device No.: QX607535"},
        {13, 40, 560, "医療機関名 Medical institution: Minato Clinic"},
        {13, 40, 575, "住所　Address of the institution: 1-2-3 Shiba"},
        {13, 40, 590, "医師名　Signature by doctor: Dr. Sato"},
    };
    // Neighbouring table columns can still fall into the same line: "Sample" at y 355 also
    // collects the date column's text at y 354. This does no harm, because those words lie further
    // right and only the start of the joined line is compared.
    constexpr double kTolerance = 1.5;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The line from the first word at (x, y) on: pdftotext splits at spaces and may split
        // mixed scripts, so the words are joined and compared without spaces.
        std::vector<const Word*> line;
        for (const Word& w : words)
            if (std::abs(w.yMin - row.y) < kTolerance && w.xMin > row.x - kTolerance)
                line.push_back(&w);
        // The order in which pdftotext lists words need not run from left to right, and both the
        // position check on the first word and the joined text depend on that order.
        std::sort(line.begin(), line.end(),
                  [](const Word* a, const Word* b) { return a->xMin < b->xMin; });
        // Fatal, because the checks below call front(), which is undefined on an empty vector.
        ASSERT_FALSE(line.empty());
        EXPECT_NEAR(line.front()->xMin, row.x, kTolerance);
        // The height of a word's box stands in for the font size, which -bbox does not print.
        EXPECT_NEAR(line.front()->yMax - line.front()->yMin, row.size, 1.0);
        QString joined;
        for (const Word* w : line)
            joined += w->text;
        EXPECT_TRUE(WithoutSpaces(joined).startsWith(WithoutSpaces(QString::fromUtf8(row.text))))
            << joined.toStdString();
    }
}

// Printing draws the same page: on a device of 600 dpi every text lands where the certificate
// file has it, at its size.
TEST_F(ReportTest, PrintedCertificateIsTheSamePageAtThePrintersResolution)
{
    TimeZoneGuard zone("JST-9");
    const UserData user = Person();
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    {
        // The inner block ends the writer's life, and with it the writing of the file, before
        // pdftotext reads it.
        QPdfWriter printer(path);
        // At 600 dpi a point is 600 / 72, about 8.33 device units, so the result cell at (423,
        // 420) has to be drawn at (3525, 3500). pdftotext reports points whatever the resolution,
        // so the expected numbers are those of the certificate file.
        printer.setResolution(600);
        ReportRenderer renderer(Translate);
        QString error;
        ASSERT_TRUE(renderer.PrintCertificate(Page(true), &user, kTestStart, kNow, printer, &error))
            << error.toStdString();
    }
    const std::optional<QByteArray> html =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!html)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::vector<Word> words = Words(*html);
    struct Row {
        int size;
        double x, y;
        const char* first;
    };
    // A sample from the headings, the table and the lines below it. Only the first word of each
    // text is given, because a single word is looked up here and pdftotext splits at spaces.
    const Row rows[] = {{16, 180, 55, "Certificate"},
                        {12, 423, 420, "Positive"},
                        {13, 40, 505, "検体番号"},
                        {12, 330, 445, "18:07:02"},
                        {13, 40, 590, "医師名"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        const auto word = std::find_if(words.begin(), words.end(), [&](const Word& w) {
            return std::abs(w.xMin - row.x) < 1.5 && std::abs(w.yMin - row.y) < 1.5;
        });
        ASSERT_NE(word, words.end());
        EXPECT_TRUE(word->text.startsWith(QString::fromUtf8(row.first)))
            << word->text.toStdString();
        EXPECT_NEAR(word->yMax - word->yMin, row.size, 1.0);
    }
    // The device number follows its caption, so its x depends on the caption's width; it is looked
    // for anywhere on the page.
    EXPECT_TRUE(std::any_of(words.begin(), words.end(),
                            [](const Word& w) { return w.text == QStringLiteral("QX607535"); }));
}

TEST_F(ReportTest, CertificateEmbedsItsFontsAndRenders)
{
    const UserData user = Person();
    const QString path = Certificate(Page(false), &user);
    const std::optional<QByteArray> fonts = RunTool(QStringLiteral("pdffonts"), {path});
    if (!fonts)
        GTEST_SKIP() << "pdffonts (poppler-utils) is not installed";
    // The table under the two header lines: name, type, encoding, emb, sub, uni, object ID.
    const QStringList lines =
        QString::fromUtf8(*fonts).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // More than the two header lines means at least one font is listed; without this the loop
    // below could pass by checking nothing.
    ASSERT_GT(lines.size(), 2) << fonts->toStdString();
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 7) << line.toStdString();
        // Counted from the end because a font type such as "CID TrueType" contains a space and
        // shifts the columns counted from the front. The object ID takes two columns, so from the
        // end come generation, number, uni, sub and then emb, the fifth.
        EXPECT_EQ(columns[columns.size() - 5], QStringLiteral("yes")) << line.toStdString();
    }

    // At 72 dpi one pixel is one point, so an A4 page gives 595 by 842 pixels and the layout's
    // coordinates can be used as pixel positions. With -singlefile the output is named page.png,
    // without a page number.
    const std::optional<QByteArray> rendered =
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("72"),
                 QStringLiteral("-singlefile"), path, folder.filePath(QStringLiteral("page"))});
    if (!rendered)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    const QImage page(folder.filePath(QStringLiteral("page.png")));
    ASSERT_EQ(page.size(), QSize(595, 842));
    // The table frame's left edge and the white page beside it.
    EXPECT_LT(page.pixelColor(30, 450).lightness(), 128);
    EXPECT_GT(page.pixelColor(20, 450).lightness(), 240);
}

// The result cell: the report page's corp_result in words, matched against the translations.
TEST_F(ReportTest, ResultWordFollowsTheTranslatedResult)
{
    // ResultWord compares with the translated keys, so the match depends on the same translation
    // having produced corp_result. An unknown or empty result gives an empty word.
    const PDFCreator creator(Translate);
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("<positive>"), QStringLiteral("Positive")},
        {QStringLiteral("<negative>"), QStringLiteral("Negative")},
        {QStringLiteral("<Invalid>"), QStringLiteral("Invalid")},
        {QStringLiteral("positive"), QString()}, // untranslated: no match
        {QString(), QString()},
    };
    for (const auto& [corpResult, word] : cases)
        EXPECT_EQ(creator.ResultWord(corpResult), word) << corpResult.toStdString();

    ReportPage page;
    page.corp_result = QStringLiteral("<negative>");
    // Texts gives the layout without writing a file, so the cell is found by its exact
    // coordinates, the same (423, 420) the certificate tests look for in the PDF.
    const std::vector<PDFCreator::Text> texts = creator.Texts(page, nullptr, kTestStart, kNow);
    const auto cell = std::find_if(texts.begin(), texts.end(), [](const PDFCreator::Text& t) {
        return t.x == 423 && t.y == 420;
    });
    ASSERT_NE(cell, texts.end());
    EXPECT_EQ(cell->text, QStringLiteral("Negative"));
    // Without a user the person's lines keep their captions only.
    EXPECT_EQ(texts[5].text, QString::fromUtf8("国籍 Name: "));
    // The gaps after 住所 and 医師名 are ideographic spaces.
    EXPECT_EQ(texts.back().text, QString::fromUtf8("医師名\u3000Signature by doctor: "));
}

// The reasons of the result go on a second page only when the page carries them; the first
// page stays as it is.
TEST_F(ReportTest, ExplanationIsASecondPageOnlyWhenAsked)
{
    const UserData user = Person();
    const PDFCreator creator(Translate);
    ReportPage page = Page(true);
    // The texts without an explanation serve as the reference: all lie on page 0, and the longer
    // list below has to begin with exactly these.
    const std::vector<PDFCreator::Text> plain = creator.Texts(page, &user, kTestStart, kNow);
    EXPECT_TRUE(std::all_of(plain.begin(), plain.end(),
                            [](const PDFCreator::Text& t) { return t.page == 0; }));
    AddExplanationPage(page, {{QStringLiteral("why.verdict.negative"), {}, -1}},
                       QStringLiteral("AB12"), Translate);
    const std::vector<PDFCreator::Text> texts = creator.Texts(page, &user, kTestStart, kNow);
    // The explanation adds three texts: the title comes first and the reason last. The assertion
    // is fatal because std::equal below reads as many entries from texts as plain has.
    ASSERT_EQ(texts.size(), plain.size() + 3);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), texts.begin(),
                           [](const PDFCreator::Text& a, const PDFCreator::Text& b) {
                               return a.text == b.text && a.x == b.x && a.y == b.y;
                           }));
    EXPECT_EQ(texts.back().page, 1);
    EXPECT_EQ(texts.back().text, QStringLiteral("<why.verdict.negative>"));
    EXPECT_EQ(texts[plain.size()].text, QStringLiteral("<why.page.title>"));

    // One file comes through the renderer and the other is written straight from the list of
    // texts, so the page count of the second follows from the page numbers in that list.
    const QString single = Certificate(Page(true), &user);
    const QString twoPages = folder.filePath(QStringLiteral("explained.pdf"));
    ASSERT_TRUE(PDFCreator::Write(twoPages, texts));
    for (const auto& [path, pages] : {std::pair{single, QStringLiteral("Pages: 1")},
                                      std::pair{twoPages, QStringLiteral("Pages: 2")}}) {
        const std::optional<QByteArray> info = RunTool(QStringLiteral("pdfinfo"), {path});
        if (!info)
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        // pdfinfo pads its values into a column, as in "Pages:" followed by a run of spaces and
        // "2"; simplified() shrinks the run to one space so the text can be compared.
        EXPECT_TRUE(QString::fromUtf8(*info).simplified().contains(pages.simplified()))
            << info->toStdString();
    }
}

// The returned path does not tell success from failure: CreatePDF gives the name it tried even
// when nothing was written, and only the log shows the problem. PrepareImage differs and returns
// an empty string on failure.
TEST_F(ReportTest, CertificateWriteFailureIsLoggedAndThePathReturned)
{
    LogCapture log;
    ReportRenderer renderer(Translate);
    // The folder is never created, so opening the file in it has to fail; CreatePDF does not
    // create missing folders.
    const QString missing = folder.filePath(QStringLiteral("no/such/folder"));
    const QString path = renderer.CreatePDF(Page(true), nullptr, kTestStart, kNow, missing);
    EXPECT_EQ(path, QDir(missing).filePath(QStringLiteral("IPCResult_result_1735000000.pdf")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(log.Has(QStringLiteral("Cant create file ") + path
                        + QStringLiteral(" while creatubg pdf")));
}

TEST_F(ReportTest, CapturesAreWrittenAsNamedPngs)
{
    PointRows grid;
    ReportPage page = CurvesPage(grid);
    ReportRenderer renderer(Translate);
    for (const bool first : {true, false}) {
        // The flag selects the name's prefix, graphs for the first screen and blank for the other,
        // so both captures of one moment can lie in the same folder.
        page.firstScreen = first;
        const QString path = renderer.PrepareImage(page, folder.path(), kNow);
        EXPECT_EQ(path, folder.filePath(first ? QStringLiteral("graphs_1735000000.png")
                                              : QStringLiteral("blank_1735000000.png")));
        const QImage image(path, "PNG");
        // An image that could not be read has the size 0 by 0, so this also proves that the file
        // holds a decodable PNG.
        EXPECT_EQ(image.size(), ExportPage::kSize);
    }

    // The capture starts only after the two successful calls, so the message it finds comes from
    // the failing one.
    LogCapture log;
    EXPECT_EQ(renderer.PrepareImage(page, folder.filePath(QStringLiteral("missing")), kNow),
              QString());
    EXPECT_TRUE(log.Has(QStringLiteral("Cant create PrepareImage")));
}

// The curves land in the chart in the colours of the channels in use; a test without points
// leaves the chart empty and says so.
TEST_F(ReportTest, NoPointsNoteAndEmptyCurves)
{
    PointRows grid;
    const ExportPage pages(Translate);
    const QRectF chart = ExportPage::ChartArea();
    // Red and yellow are in use here and should leave far more than 100 pixels; the limit only has
    // to tell drawn curves from stray matches.
    EXPECT_GT(ChannelPixels(pages.Render(CurvesPage(grid)), chart), 100);

    ReportPage empty = CurvesPage(grid);
    // A default input has no points and so gives a set without curves to draw. The rows and the
    // top label are cleared as well, so that the page agrees with it.
    empty.curves = BuildCurveSet(CurveSetInput{});
    empty.rows = 0;
    empty.maxLabel.clear();
    empty.noPoints = true;
    const QImage withNote = pages.Render(empty);
    // The note must not be drawn in a channel colour, or it would count as a curve here.
    EXPECT_EQ(ChannelPixels(withNote, chart), 0);
    empty.noPoints = false;
    const QImage withoutNote = pages.Render(empty);
    // The two renderings differ only in the noPoints flag, and only the chart is compared, so a
    // difference proves that the note appears inside the chart.
    EXPECT_NE(withNote.copy(chart.toRect()), withoutNote.copy(chart.toRect()));
}

} // namespace

// A chart on paper names its axes with their units, ticks them at round values and labels the
// threshold line with its value, all as text a reader (and pdftotext) finds.
TEST_F(ReportTest, ChartOnPaperNamesItsAxesAndThreshold)
{
    // Row r of channel c holds 3 * r * (c + 1), so at row 40 the channels end at 120, 240, 360 and
    // 480. The threshold of 150 lies within that range.
    PointRows grid(41);
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (int c = 0; c < kChannels; ++c)
            grid[r][static_cast<std::size_t>(c)] =
                Point{static_cast<double>(r), 3.0 * static_cast<double>(r) * (c + 1), 0};
    CurveSetInput in;
    in.points = &grid;
    in.threshold = 150;
    const CurveSet set = BuildCurveSet(in);
    const QString path = folder.filePath(QStringLiteral("chart.pdf"));
    {
        // The painter is declared after the writer and so destroyed first, which ends the painting
        // while its device still exists. The block closes the file before pdftotext reads it.
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // With 72 dpi a painter unit is a point, so the target rectangle below is in points on the
        // A4 page.
        pdf.setResolution(72);
        QPainter painter(&pdf);
        ChartPainter::Style style;
        // The titles come from Translate, so they appear in angle brackets. The -raw output is
        // plain text and not HTML, so the brackets need no decoding here.
        ChartPainter::SetTitles(style, Translate);
        ChartPainter::Paint(painter, QRectF(40, 40, 500, 300), set, style);
    }
    const std::optional<QByteArray> text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // The rotated value title comes out split over lines.
    const QString all = QString::fromUtf8(*text).simplified();
    // The brackets of "<Threshold 150>" enclose the number too, so the value stands inside the
    // translated text and is not appended after it.
    for (const char* expected : {"<Time, min>", "<Fluorescence, a.u.>", "<Threshold 150>", "100",
                                 "200", "300", "400", "5", "10", "15", "20"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << all.toStdString();
    // The scale rises to 480 (the fourth channel's top): ticks every 100, none at 480.
    EXPECT_FALSE(all.contains(QStringLiteral("480")));
}
