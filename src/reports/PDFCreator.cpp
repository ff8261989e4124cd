/*
 * Makes the certificate in two stages: the page is first composed as a flat list of positioned
 * texts, then painted together with the table frame. Texts composes the list from the report page,
 * the person and two timestamps and touches no device. Write and Print both look up the font
 * family first and then share Draw, the one at one unit per point into a file, the other at the
 * printer's resolution. CreatePDF chains the file name, Texts and Write.
 */
#include "reports/PDFCreator.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QSaveFile>
#include <QStringList>

#include <utility>

namespace Quenrix {

namespace {

Q_LOGGING_CATEGORY(lcPdf, "quenrix.reports.pdf")

// A TrueType font rather than the CJK OpenType collection: Qt's PDF engine embeds both, but
// loses the digits of the collection in the text layer, and the certificate's dates must be
// searchable and copyable.
const QStringList& FontCandidates()
{
    static const QStringList files{
        QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf"),
        QStringLiteral("/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"),
    };
    return files;
}

QString Date(std::int64_t unix)
{
    return QDateTime::fromSecsSinceEpoch(unix).toString(QStringLiteral("dd.MM.yyyy"));
}

// Zero margins put the origin at the corner of the paper, which is where the coordinates of the
// texts and of TableFrame are measured from. Wider margins would shift the whole certificate.
QPageLayout A4()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Point);
}

QString Time(std::int64_t unix)
{
    return QDateTime::fromSecsSinceEpoch(unix).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

PDFCreator::PDFCreator(Translate translateFn) : translate(std::move(translateFn))
{
}

QString PDFCreator::FileName(std::int64_t unixNow)
{
    return QStringLiteral("IPCResult_result_%1.pdf").arg(unixNow);
}

std::optional<QString> PDFCreator::FontFamily(QString* error)
{
    // Loaded once per application object: its destruction removes the application fonts.
    static QString loaded;
    // The cached name counts only while the font database still knows it; once it no longer does,
    // the loop below loads the file again.
    if (!loaded.isEmpty() && QFontDatabase::hasFamily(loaded))
        return loaded;
    for (const QString& file : FontCandidates()) {
        const int id = QFontDatabase::addApplicationFont(file);
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // Loading is not enough: the first family must also list Japanese among its writing
        // systems, otherwise the font is unregistered and the next file is tried.
        if (!families.isEmpty()
            && QFontDatabase::writingSystems(families.front()).contains(QFontDatabase::Japanese)) {
            loaded = families.front();
            return loaded;
        }
        QFontDatabase::removeApplicationFont(id);
    }
    if (error) {
        *error = QStringLiteral("no Japanese TrueType font installed (tried %1)")
                     .arg(FontCandidates().join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

// Works backwards from the translated text: each key is translated and compared exactly with
// corpResult. When two keys translate alike, the earlier one decides. An unmatched text gives an
// empty string, which leaves the result cell blank.
QString PDFCreator::ResultWord(const QString& corpResult) const
{
    // A run that was stopped or failed has no result: its status stands in the cell.
    const std::pair<const char*, const char*> words[] = {{"Invalid", "Invalid"},
                                                         {"negative", "Negative"},
                                                         {"positive", "Positive"},
                                                         {"error aborted", "Aborted"},
                                                         {"Simply error", "Error"}};
    for (const auto& [key, word] : words) {
        if (corpResult == translate(QString::fromUtf8(key)))
            return QString::fromUtf8(word);
    }
    return {};
}

std::vector<PDFCreator::Text> PDFCreator::Texts(const ReportPage& page, const UserData* user,
                                                std::int64_t timeTestStartUnix,
                                                std::int64_t unixNow) const
{
    // Takes the place of a missing user, so the lines below read the person's fields without a
    // null check.
    const UserData none;
    const UserData& person = user ? *user : none;
    const auto t = [](int size, double x, double y, const char* text) {
        return Text{size, x, y, QString::fromUtf8(text)};
    };
    const auto v = [](int size, double x, double y, QString text) {
        return Text{size, x, y, std::move(text)};
    };
    // Positions are tied to TableFrame and to the columns in PaintTableFrame: moving a caption
    // means moving its cell texts and the line beside it too. The Remarks column gets a caption
    // but no value.
    std::vector<Text> texts{
        t(16, 200, 35, "COVID-19に関する検査証明"),
        t(16, 180, 55, "Certificate of Testing for COVID - 19"),
        t(13, 450, 90, "交付年月日"),
        t(13, 450, 105, "Date of issue"),
        v(13, 450, 120, Date(unixNow) + QLatin1Char(' ') + Time(unixNow)),
        v(13, 40, 90, QString::fromUtf8("国籍 Name: ") + person.fullName),
        v(13, 40, 105, QString::fromUtf8("性別 Sex: ") + person.gender),
        v(13, 40, 120, QString::fromUtf8("パスポート番号  Passport No.: ") + person.passport),
        v(13, 40, 135, QString::fromUtf8("生年月日 Date of Birth: ") + person.date_of_birth),
        t(13, 70, 230,
          "上記の者のCOVID - 19に関する検査を行った結果、その結果は下記のとおりである"),
        t(13, 70, 250, "よって、この証明を交付する。"),
        t(13, 70, 270,
          "This is to certify the following results which have been confirmed by testing for"),
        t(13, 70, 290,
          "COVID - 19 conducted with the sample taken from the above-mentioned person."),
        t(12, 60, 340, "採取検体"),
        t(12, 60, 355, "Sample"),
        t(12, 160, 340, "検査法"),
        t(12, 160, 355, "Testing for COVID - 19"),
        t(12, 330, 330, "①決定年月日"),
        t(12, 330, 342, "Result Date"),
        t(12, 330, 354, "②検体採取日時"),
        t(12, 330, 366, "Sampling Date"),
        t(12, 330, 378, "and Time"),
        t(12, 423, 340, "結果"),
        t(12, 423, 355, "Result"),
        t(12, 520, 340, "備考"),
        t(12, 520, 355, "Remarks"),
        t(12, 60, 420, "唾液"),
        t(12, 60, 440, "Saliva Swab"),
        t(12, 160, 420, "核酸増幅検査"),
        t(12, 160, 435, "(real time RT-PCR法\uFF09"),
        t(12, 160, 450, "nucleic acid amplification "),
        t(12, 160, 465, "(real time RT - PCR)"),
        v(12, 330, 420, Date(timeTestStartUnix)),
        v(12, 330, 445, Time(timeTestStartUnix)),
        v(12, 423, 420, ResultWord(page.corp_result)),
        // Whose run it is: the laboratory files it by sample and device.
        v(13, 40, 505, QString::fromUtf8("検体番号 Sample No.: ") + page.sampleName),
        v(13, 40, 520, QString::fromUtf8("装置番号 Device No.: ") + page.deviceName),
        v(13, 40, 560, QString::fromUtf8("医療機関名 Medical institution: ") + person.clinic_name),
        v(13, 40, 575,
          QString::fromUtf8("住所\u3000Address of the institution: ") + person.clinic_address),
        v(13, 40, 590,
          QString::fromUtf8("医師名\u3000Signature by doctor: ") + person.doctors_name),
    };
    // These entries go last because Draw turns pages forward only; a certificate text placed after
    // them would land on the second page. With an empty explanation the document stays at one
    // page.
    if (!page.explanation.isEmpty()) {
        // The reasons on a page of their own, in the language of the screen that made it.
        texts.push_back(Text{16, 40, 35, page.explanationTitle, 0, 0, 1});
        // Which run: its start, as on the certificate, and the device.
        texts.push_back(Text{12, 40, 58,
                             Date(timeTestStartUnix) + QLatin1Char(' ') + Time(timeTestStartUnix)
                                 + QStringLiteral("   ") + page.deviceName,
                             0, 0, 1});
        // The wrapping box is 595 - 80 = 515 points wide and 842 - 130 = 712 high; starting at
        // (40, 90) it ends at 555 and 802, which leaves 40 points free at the right and at the
        // bottom.
        texts.push_back(Text{12, 40, 90, page.explanation, kPageWidth - 80, kPageHeight - 130, 1});
    }
    return texts;
}

// Lines are placed relative to the frame passed in, so a frame of another size gets a table of the
// same proportions. The painter's state is saved and restored, so the pen, brush and antialiasing
// set here don't reach the texts drawn later.
void PDFCreator::PaintTableFrame(QPainter& painter, const QRectF& frame)
{
    // Proportions of the 556 × 168 frame: the header row holds the five captions (the date
    // column's reach down to 390 pt), the columns start 10 pt left of their texts.
    const double sx = frame.width() / 556.0;
    const double sy = frame.height() / 168.0;
    const double headerBottom = frame.top() + 80 * sy;
    // Offsets from the frame's left edge, not page positions: 120 gives a line at 30 + 120 = 150,
    // left of the texts at 160. Four lines make five columns.
    const double columns[] = {120, 290, 390, 480};

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 80 * sy),
                     QColor(238, 238, 238));
    QPen pen(Qt::black, 0.8);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
    painter.drawLine(QPointF(frame.left(), headerBottom), QPointF(frame.right(), headerBottom));
    for (const double c : columns) {
        const double x = frame.left() + c * sx;
        painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    }
    painter.restore();
}

namespace {

// Logs why a certificate was not made and says it to the caller; false.
bool Failed(const QString& why, QString* error)
{
    qCWarning(lcPdf).noquote() << why;
    if (error)
        *error = why;
    return false;
}

} // namespace

bool PDFCreator::Write(const QString& path, const std::vector<Text>& texts, QString* error)
{
    const auto fail = [error](const QString& why) { return Failed(why, error); };
    QString fontError;
    const std::optional<QString> family = FontFamily(&fontError);
    if (!family) // without it the Japanese texts would come out as empty boxes
        return fail(QStringLiteral("cannot draw the certificate: ") + fontError);
    // The document reaches `path` only when complete: a failed run leaves the old file (or
    // none), never a truncated certificate.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(path + QStringLiteral(": ") + file.errorString());
    {
        // The inner block ends the writer's life before commit, so it can't write to the file any
        // more once the file is put in place.
        QPdfWriter writer(&file);
        writer.setPageLayout(A4());
        writer.setResolution(72); // one device unit = one point
        writer.setTitle(QStringLiteral("Certificate of Testing for COVID - 19"));
        if (!Draw(writer, 1.0, *family, texts)) {
            file.cancelWriting();
            return fail(path + QStringLiteral(": the PDF writer failed"));
        }
    }
    // Putting the finished file in place can fail by itself, so a successful Draw isn't yet a
    // written certificate.
    if (!file.commit())
        return fail(path + QStringLiteral(": ") + file.errorString());
    return true;
}

bool PDFCreator::Draw(QPagedPaintDevice& device, double scale, const QString& family,
                      const std::vector<Text>& texts)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.scale(scale, scale);
    // Painted before the loop, so the frame is on the first page only and its grey header lies
    // under the captions.
    PaintTableFrame(painter, TableFrame());
    painter.setPen(Qt::black);
    int onPage = 0;
    for (const Text& text : texts) {
        // Catches up to the page the text asks for: going from page 0 to a text with page 1 makes
        // one new page. There is no way back, so the texts must be sorted by page.
        while (onPage < text.page) {
            if (!device.newPage())
                return false;
            ++onPage;
        }
        // Sizes in page units, so that a printer's resolution scales them with the page.
        QFont font(family);
        font.setPixelSize(text.size);
        painter.setFont(font);
        // A width above 0 selects wrapping inside the box. A single line gets a box of 1190
        // points, twice the page, so a long name runs to the paper's edge instead of being cut
        // earlier.
        if (text.width > 0)
            painter.drawText(QRectF(text.x, text.y, text.width, text.height),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text.text);
        else
            painter.drawText(QRectF(text.x, text.y, kPageWidth * 2, text.size * 2.0),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.text);
    }
    return painter.end();
}

bool PDFCreator::Print(QPagedPaintDevice& device, const std::vector<Text>& texts, QString* error)
{
    const auto fail = [error](const QString& why) { return Failed(why, error); };
    QString fontError;
    const std::optional<QString> family = FontFamily(&fontError);
    if (!family)
        return fail(QStringLiteral("cannot draw the certificate: ") + fontError);
    // Not fatal: printing goes on with the device's own layout, where the certificate may sit
    // differently on the paper.
    if (!device.setPageLayout(A4()))
        qCInfo(lcPdf).noquote() << "the printer keeps its own page layout";
    // At 300 dpi the scale is 300 / 72, about 4.17, so x = 60 lands at 250 device units. The
    // horizontal value serves both axes. A device reporting 0 dpi is rejected by the check below.
    const double scale = device.logicalDpiX() / 72.0;
    if (scale <= 0 || !Draw(device, scale, *family, texts))
        return fail(QStringLiteral("the printer did not take the certificate"));
    return true;
}

// Write is called without an error pointer, so its reason goes to the log just before the warning
// here; the return value doesn't tell a caller the outcome.
QString PDFCreator::CreatePDF(const ReportPage& page, const UserData* user,
                              std::int64_t timeTestStartUnix, std::int64_t unixNow,
                              const QString& folder) const
{
    const QString path = QDir(folder).filePath(FileName(unixNow));
    if (!Write(path, Texts(page, user, timeTestStartUnix, unixNow)))
        qCWarning(lcPdf).noquote() << "Cant create file " + path + " while creatubg pdf";
    return path;
}

} // namespace Quenrix
