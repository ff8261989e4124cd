// The sample files byte for byte, their readers on malformed input, and the workspace that
// picks a serializer by extension.
#include "records/samples/SampleFileBytes.h"
#include "records/samples/SampleSerializerCSV.h"
#include "records/samples/SampleSerializerQXD.h"
#include "records/samples/Samples.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace Quenrix {
namespace {

using Enc = SampleSerializerCSV::Encoding;

// The length is passed explicitly, so the copy takes the whole view and does not stop at a NUL
// byte or rely on a terminator.
QByteArray Bytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// WriteBom puts the bytes FF FE in front of each result. That suits a comparison with a whole
// file; a test that looks for a fragment inside a file has to drop them with mid(2).
QByteArray Utf16LE(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// Threshold times count from the start of year 1, so Minutes(12) is 0001-01-01T00:12:00+00:00, as
// the JSON test below spells out. ThresholdTimeAfter takes seconds, hence the factor 60.
DateTimeOffset Minutes(double minutes)
{
    return ThresholdTimeAfter(minutes * 60);
}

// A sample as test saving hands it over: smoothed, status set.
Sample SavedSample(int rows)
{
    Sample s;
    s.User = "operator";
    s.DateTimeStart = DateTime::FromParts(2024, 7, 3, 14, 5, 9);
    s.Id = "M-77";
    s.Barcode = "AB12";
    s.Threshold = 120;
    // The four channels take different paths through the CSV writer: an ordinary one, the IPC, an
    // unused one and one without a threshold time. kSavedHeader has one line for each, so a change
    // here or in the two assignments below needs the same change there.
    s.Channels = {ChannelType::Covid19, ChannelType::IPC, ChannelType::none, ChannelType::MG};
    s.States = {SampleState::Positive, SampleState::Positive, SampleState::Negative,
                SampleState::Negative};
    // 12.5 minutes is written as 12. For the IPC, 0.5 has the minute component 0, which the report
    // shows as N\A. and NEGATIVE although its state is Positive. The unused channel shows N\A. in
    // spite of its 7 minutes, and the missing time of the last channel leaves its line bare after
    // the first tab.
    s.ThresholdTimes = {Minutes(12.5), Minutes(0.5), Minutes(7), std::nullopt};
    s.Status = SampleStatus::Finished;
    // With rows == 0 the grid is present but empty, which is not the same as a sample without
    // points; a test that needs the latter resets Points itself.
    PointRows& grid = s.Points.Edit();
    grid.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < kChannels; ++c) {
            Point& p = grid[static_cast<std::size_t>(r)][c];
            p.X = r;
            // Every cell gets its own value within a row, so swapped channels show up: row 1,
            // channel 2 holds 1012. Y is half of that, 506, so a writer that took Y in place of
            // RawY would be caught.
            p.RawY = 1000 + 10 * r + c;
            p.Y = p.RawY / 2;
        }
    }
    return s;
}

const char* const kSavedHeader = "USER: operator\r\n"
                                 "DATE: 07/03/24  14:05:09\r\n"
                                 "Device ID:  M-77\r\n"
                                 "SAMPLE BARCODE: AB12\r\n"
                                 "Threshold: 120\r\n"
                                 "COVID\t\t   Cq: 12 min.\tPOSITIVE\r\n"
                                 "IPC\t\t   Cq: N\\A.\tNEGATIVE\r\n"
                                 "None\t\t   Cq: N\\A.\tNEGATIVE\r\n"
                                 "MG\t\r\n"
                                 "STATUS: FINISHED\t\n";

TEST(SampleCsv, WritesTheReportByteForByte)
{
    // The rows carry RawY, four values separated by tabs, with X and Y left out. The two rows
    // follow from 1000 + 10 * r + c.
    const QByteArray expected = Utf16LE(QString::fromLatin1(kSavedHeader)
                                        + "1000\t1001\t1002\t1003\r\n1010\t1011\t1012\t1013\r\n");
    const QByteArray written = SampleSerializerCSV::WriteTo(SavedSample(2));
    // The mark is checked on its own first, so a wrong encoding is reported as such and not just
    // as one long mismatch.
    EXPECT_EQ(written.left(2), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(written, expected);
}

TEST(SampleCsv, WritesStateWordsAndStatusNames)
{
    // One state of channel 0 with one run status, and the two lines of the report they lead to.
    // Both are needed together because the status can override the state: Valid in an Error run is
    // written as UNKNOWN without a Cq.
    struct Case {
        SampleState state;
        SampleStatus status;
        const char* channelLine;
        const char* statusLine;
    };
    const Case cases[] = {
        {SampleState::Negative, SampleStatus::Progress, "COVID\t\t   Cq: 5 min.\tNEGATIVE\r\n",
         "STATUS: PROGRESS\t\n"},
        // A failed or stopped run's partial curves give no Cq and no result.
        {SampleState::Valid, SampleStatus::Error, "COVID\t\t   Cq: N\\A.\tUNKNOWN\r\n",
         "STATUS: ERROR\t\n"},
        {SampleState::Invalid, SampleStatus::Unknown, "COVID\t\t   Cq: 5 min.\tINVALID TEST\r\n",
         "STATUS: UNKNOWN\t\n"},
        {SampleState::Positive, SampleStatus::Cancelled, "COVID\t\t   Cq: N\\A.\tUNKNOWN\r\n",
         "STATUS: CANCELLED\t\n"},
        {SampleState::None, SampleStatus::Finished, "COVID\t\t   Cq: 5 min.\t\r\n",
         "STATUS: FINISHED\t\n"},
        {SampleState::IPC_Valid, SampleStatus::Finished, "COVID\t\t   Cq: 5 min.\tVALID TEST\r\n",
         "STATUS: FINISHED\t\n"},
        {SampleState::IPC_Invalid, SampleStatus::Finished,
         "COVID\t\t   Cq: 5 min.\tINVALID TEST\r\n", "STATUS: FINISHED\t\n"},
        {SampleState::IPC_Unknown, SampleStatus::Finished, "COVID\t\t   Cq: 5 min.\tUNKNOWN\r\n",
         "STATUS: FINISHED\t\n"},
    };
    for (const Case& c : cases) {
        // Without rows the status line is the last thing in the file, which is what lets endsWith
        // find it below.
        Sample s = SavedSample(0);
        s.States[0] = c.state;
        // 65.9 minutes is 1 h 5 min 54 s, so the hour and the seconds are dropped.
        s.ThresholdTimes[0] = Minutes(65.9); // only the minute component (5) is written
        s.Status = c.status;
        const QByteArray written = SampleSerializerCSV::WriteTo(s);
        // The expected fragment sits in the middle of the file, where no byte-order mark stands,
        // so the two bytes that Utf16LE adds are cut off.
        EXPECT_TRUE(written.contains(Utf16LE(c.channelLine).mid(2))) << c.channelLine;
        EXPECT_TRUE(written.endsWith(Utf16LE(c.statusLine).mid(2))) << c.statusLine;
    }
}

TEST(SampleCsv, IpcWithoutCrossingIsNegativeWhateverItsState)
{
    for (SampleState state : {SampleState::Positive, SampleState::Invalid}) {
        Sample s = SavedSample(0);
        s.Channels[0] = ChannelType::IPC;
        s.States[0] = state;
        s.ThresholdTimes[0] = Minutes(0);
        EXPECT_TRUE(SampleSerializerCSV::WriteTo(s).contains(
            Utf16LE("\r\nIPC\t\t   Cq: N\\A.\tNEGATIVE\r\n").mid(2)));
    }
}

TEST(SampleCsv, WritesUnsetFieldsAsNothingAndNoStatusLine)
{
    Sample s;
    // One row of four points, with nothing else in the sample set. The status line is left out
    // completely when there is no status, so the row follows the channel lines directly.
    s.Points = PointRows(1);
    PointRows& rows = s.Points.Edit();
    rows[0][0].RawY = 2.5;
    rows[0][1].RawY = 65535;
    // Very large and very small values switch to an exponent with a capital E, a sign and at least
    // two digits: 1E+20 and 1E-05. Ordinary values keep the plain form, as 2.5 and 65535 do.
    rows[0][2].RawY = 1e20;
    rows[0][3].RawY = 0.00001;
    const QByteArray expected = Utf16LE("USER: \r\nDATE: \r\nDevice ID:  \r\nSAMPLE BARCODE: \r\n"
                                        "Threshold: \r\nNone\t\r\nNone\t\r\nNone\t\r\nNone\t\r\n"
                                        "2.5\t65535\t1E+20\t1E-05\r\n");
    EXPECT_EQ(SampleSerializerCSV::WriteTo(s), expected);
}

TEST(SampleCsv, RoundTripKeepsWhatTheFileCarries)
{
    // The CSV format loses part of a sample, so the result is compared member by member and not as
    // a whole, which is how the QXD round trip does it.
    const Sample saved = SavedSample(80);
    QString error;
    const auto read = SampleSerializerCSV::ReadFrom(SampleSerializerCSV::WriteTo(saved), &error);
    ASSERT_TRUE(read) << error.toStdString();
    // The user is written to the first line but not taken back from it.
    EXPECT_FALSE(read->User);
    // The year has two digits in the file. 24 comes back as 2024 here, while 99 is read as 1999 in
    // the test of channel and status words.
    EXPECT_EQ(read->DateTimeStart, saved.DateTimeStart);
    EXPECT_EQ(read->Id, saved.Id);
    EXPECT_EQ(read->Barcode, saved.Barcode);
    EXPECT_EQ(read->Threshold, 120);
    EXPECT_EQ(read->Channels, saved.Channels);
    EXPECT_EQ(read->Status, SampleStatus::Finished);
    // The file says POSITIVE for channel 0, yet all four states come back as Negative: the result
    // words in the file do not reach the sample.
    EXPECT_EQ(read->States,
              (std::array<SampleState, 4>{SampleState::Negative, SampleState::Negative,
                                          SampleState::Negative, SampleState::Negative}));
    // Cq as written (whole minutes); "N\A." and an empty Cq field give no time.
    EXPECT_EQ(read->ThresholdTimes[0], Minutes(12));
    // Channel 1 was saved with half a minute, which was written as N\A. and so is lost.
    EXPECT_FALSE(read->ThresholdTimes[1]);
    EXPECT_FALSE(read->ThresholdTimes[2]);
    EXPECT_FALSE(read->ThresholdTimes[3]);
    ASSERT_TRUE(read->Points);
    ASSERT_EQ(read->Points->size(), 80u);
    for (std::size_t r = 0; r < 80; ++r) {
        for (int c = 0; c < kChannels; ++c) {
            const Point& p = (*read->Points)[r][c];
            EXPECT_EQ(p.X, static_cast<double>(r));
            EXPECT_EQ(p.RawY, (*saved.Points)[r][c].RawY);
            // The file holds raw values alone, so the reader uses each for both Y and RawY. The
            // saved Y, half of RawY, is not recovered.
            EXPECT_EQ(p.Y, p.RawY);
        }
    }
}

TEST(SampleCsv, TextsStartingWithAByteOrderMarkCharacterKeepIt)
{
    Sample saved = SavedSample(2);
    saved.Id = "\xEF\xBB\xBFM-77"; // U+FEFF first: data, not an encoding mark
    // The literal is split because a hex escape takes in all hex digits that follow; joined up,
    // \xBF would swallow the 0011 behind it.
    saved.Barcode = "\xEF\xBB\xBF"
                    "0011";
    QString error;
    const auto read = SampleSerializerCSV::ReadFrom(SampleSerializerCSV::WriteTo(saved), &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->Id, saved.Id);
    EXPECT_EQ(read->Barcode, saved.Barcode);
}

TEST(SampleCsv, DetectsTheEncodingFromTheFirstBytes)
{
    // Heads with a zero byte give their length explicitly, since the constructor without one stops
    // at the first zero. FF FE is the ambiguous start: followed by two zero bytes it means
    // UTF-32LE, while 00 01 after it still means UTF-16LE. A head with no known mark, or an empty
    // one, is taken as UTF-8.
    const struct {
        QByteArray head;
        Enc encoding;
    } cases[] = {
        {QByteArray("\x00\x00\xFE\xFF", 4), Enc::Utf32BE},
        {QByteArray("+/v8"), Enc::Utf7},
        {QByteArray("\xFE\xFF\x00U", 4), Enc::Utf16BE},
        {QByteArray("\xFF\xFEU\x00", 4), Enc::Utf16LE},
        {QByteArray("\xFF\xFE\x00\x01", 4), Enc::Utf16LE},
        {QByteArray("\xFF\xFE\x00\x00", 4), Enc::Utf32LE},
        {QByteArray("\xFF\xFE", 2), Enc::Utf32LE}, // missing bytes count as 0
        {QByteArray("\xEF\xBB\xBFU"), Enc::Utf8},
        {QByteArray("USER"), Enc::Utf8},
        {QByteArray(), Enc::Utf8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleSerializerCSV::GetEncoding(c.head), c.encoding) << c.head.toHex().data();
}

TEST(SampleCsv, ReadsTheSameSampleInEveryEncoding)
{
    // The accented letter makes the encodings differ in more than their marks. It stands in the
    // user line, whose content is not read back, so it must not make the reader refuse the file
    // but is not compared afterwards.
    const QString text =
        QString::fromLatin1(kSavedHeader).replace("operator", "op\u00e9rateur") + "1\t2\t3\t4\r\n";
    // The flag chooses between a marked and an unmarked form of the same text. Only UTF-8 is tried
    // without a mark, as it is what detection falls back to.
    const auto encode = [&](QStringConverter::Encoding e, bool bom) {
        QStringEncoder encoder(e, bom ? QStringConverter::Flag::WriteBom
                                      : QStringConverter::Flag::Default);
        return QByteArray(encoder.encode(text));
    };
    // "+/v8-" is the byte-order mark in UTF-7; '+' opens base64 runs, "+-" is a plain '+'.
    QByteArray utf7 = "+/v8-" + text.toLatin1();
    utf7.replace("SAMPLE BARCODE: AB12", "SAMPLE BARCODE: A+AEI-12+-");
    const QByteArray inputs[] = {
        encode(QStringConverter::Utf8, false),
        encode(QStringConverter::Utf8, true),
        encode(QStringConverter::Utf16LE, true),
        encode(QStringConverter::Utf16BE, true),
        encode(QStringConverter::Utf32LE, true),
        encode(QStringConverter::Utf32BE, true),
        utf7,
    };
    // Taken by reference, because the barcode check below recognises the UTF-7 input by its
    // address. A copy would never match.
    for (const QByteArray& input : inputs) {
        QString error;
        const auto read = SampleSerializerCSV::ReadFrom(input, &error);
        ASSERT_TRUE(read) << input.left(8).toHex().data() << ' ' << error.toStdString();
        EXPECT_EQ(read->Id, "M-77");
        EXPECT_EQ(read->Barcode, &input == &inputs[6] ? "AB12+" : "AB12");
        EXPECT_EQ(read->Threshold, 120);
        // An ASSERT, since the next line indexes the row and must not run when there is none.
        ASSERT_EQ(read->Points->size(), 1u);
        EXPECT_EQ((*read->Points)[0][3].RawY, 4);
    }
}

TEST(SampleCsv, ReadsALastRowWithoutLineEnd)
{
    // The two rows differ in their ending: the first has \r\n, the second stops at the end of the
    // input.
    const QByteArray input = Bytes(kSavedHeader) + "1\t2\t3\t4\r\n5\t6\t7\t8";
    // The error pointer may be null when the caller does not want the reason.
    const auto read = SampleSerializerCSV::ReadFrom(input, nullptr);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Points->size(), 2u);
    EXPECT_EQ((*read->Points)[1][3].RawY, 8);
    // Only the status line and no line end: no rows, still a sample.
    const auto headerOnly = SampleSerializerCSV::ReadFrom(Bytes(kSavedHeader).chopped(1), nullptr);
    // chopped(1) took the \n off the status line, so the input ends right after its tab.
    ASSERT_TRUE(headerOnly);
    EXPECT_TRUE(headerOnly->Points->empty());
}

TEST(SampleCsv, SkipsRowsWithoutFourFieldsButKeepsTheirPlace)
{
    // Three lines after the header: three fields, an empty line, and a full row.
    const QByteArray input = Bytes(kSavedHeader) + "1\t2\t3\r\n\r\n9\t9\t9\t9\r\n";
    const auto read = SampleSerializerCSV::ReadFrom(input, nullptr);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Points->size(), 3u);
    // Point lists X, Y and RawY in that order. A skipped line still takes up a row with its own X
    // and zero values, so the full row keeps index 2 and X = 2. Dropping skipped lines would shift
    // the later points in time.
    EXPECT_EQ((*read->Points)[0][0], (Point{0, 0, 0}));
    EXPECT_EQ((*read->Points)[1][2], (Point{1, 0, 0}));
    EXPECT_EQ((*read->Points)[2][1], (Point{2, 9, 9}));
}

TEST(SampleCsv, ReadsWordsOfChannelsAndStatus)
{
    // The first field of a channel line has to match a known word exactly: covid in small letters
    // and COVID with a trailing \r both give none. For the status, text of at least eight
    // characters before the first tab gives a value, Unknown if the rest is no known word.
    // XXXXXXXX shows that the label itself is not compared. Shorter text gives no status at all.
    const struct {
        const char* channel;
        ChannelType type;
        const char* status;
        std::optional<SampleStatus> expected;
    } cases[] = {
        {"COVID", ChannelType::Covid19, "STATUS: FINISHED", SampleStatus::Finished},
        {"FLUA", ChannelType::FluA, "STATUS: PROGRESS", SampleStatus::Progress},
        {"FLUB", ChannelType::FluB, "STATUS: CANCELLED", SampleStatus::Cancelled},
        {"IPC", ChannelType::IPC, "STATUS: ERROR", SampleStatus::Error},
        {"GBS", ChannelType::GBS, "STATUS: UNKNOWN", SampleStatus::Unknown},
        {"CT", ChannelType::CT, "STATUS: finished", SampleStatus::Unknown},
        {"NG", ChannelType::NG, "STATUS: FINISHED\r", SampleStatus::Unknown},
        {"MTB", ChannelType::MTB, "XXXXXXXX", SampleStatus::Unknown},
        {"MG", ChannelType::MG, "STATUS:", std::nullopt},
        {"None", ChannelType::none, "", std::nullopt},
        {"covid", ChannelType::none, "1\t2\t3\t4\r", std::nullopt},
        {"COVID\r", ChannelType::none, "STATUS: FINISHED", SampleStatus::Finished},
    };
    for (const auto& c : cases) {
        // The smallest header that is accepted: the user line is empty, without even its label,
        // and the ID and barcode have labels but no value. The threshold has spaces around it,
        // which are ignored.
        const QByteArray input = "\r\nDATE: 12/31/99  23:59:59\r\nDevice ID:  \r\n"
                                 "SAMPLE BARCODE: \r\nThreshold:  -7 \r\n"
                                 + QByteArray(c.channel) + "\t\r\nCT\t\r\nCT\t\r\nCT\t\r\n"
                                 + c.status + "\t\n";
        QString error;
        const auto read = SampleSerializerCSV::ReadFrom(input, &error);
        ASSERT_TRUE(read) << c.channel << ' ' << error.toStdString();
        EXPECT_EQ(read->Channels[0], c.type) << c.channel;
        EXPECT_EQ(read->Status, c.expected) << c.status;
        EXPECT_EQ(read->Threshold, -7);
        EXPECT_EQ(read->DateTimeStart, DateTime::FromParts(1999, 12, 31, 23, 59, 59));
    }
}

TEST(SampleCsv, MapsStateWords)
{
    // The IPC has its own set of states for VALID TEST, INVALID TEST and UNKNOWN, while NEGATIVE
    // is shared. Matching is case-sensitive, and a word that is not known gives the plain Unknown
    // even for the IPC, as the empty word shows.
    const struct {
        const char* word;
        bool isIPC;
        SampleState state;
    } cases[] = {
        {"POSITIVE", false, SampleState::Positive},
        {"NEGATIVE", true, SampleState::Negative},
        {"VALID TEST", false, SampleState::Valid},
        {"VALID TEST", true, SampleState::IPC_Valid},
        {"INVALID TEST", false, SampleState::Invalid},
        {"INVALID TEST", true, SampleState::IPC_Invalid},
        {"UNKNOWN", true, SampleState::IPC_Unknown},
        {"UNKNOWN", false, SampleState::Unknown},
        {"positive", false, SampleState::Unknown},
        {"", true, SampleState::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SampleSerializerCSV::ToSampleState(QString::fromLatin1(c.word), c.isIPC), c.state)
            << c.word;
    }
}

TEST(SampleCsv, RefusesMalformedFilesNamingTheLine)
{
    const std::string good = std::string(kSavedHeader) + "1\t2\t3\t4\r\n";
    // Changes the first occurrence in a valid file, so that each case has a single defect. The
    // text to replace has to be present: if find returned npos, replace would throw.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return Bytes(text);
    };
    QByteArray tooMany = Bytes(kSavedHeader);
    for (int r = 0; r <= SampleSerializerCSV::kMaxRows; ++r)
        tooMany += "\n";
    // Each case gives the start of the expected message. Dates are month first with two digits
    // each, must exist in the calendar, and need the \r at the end of their line. 2147483648 is
    // one more than a 32-bit int holds. An empty fourth field is refused, whereas a row with just
    // three fields is skipped, as the test above shows.
    const struct {
        QByteArray input;
        const char* error;
    } cases[] = {
        {QByteArray(), "line 1: missing"},
        {Bytes(good.substr(0, good.find("STATUS"))), "line 10: missing"},
        {replaced("07/03/24", "13/03/24"), "line 2: not a date line"},
        {replaced("07/03/24", "02/30/24"), "line 2: not a date line"},
        {replaced("14:05:09\r", "14:05:09"), "line 2: not a date line"},
        {replaced("07/03/24", "7/03/24 "), "line 2: not a date line"},
        {replaced("Device ID:  M-77", "Device"), "line 3: shorter than its label"},
        {replaced("SAMPLE BARCODE: AB12", "SAMPLE"), "line 4: shorter than its label"},
        {replaced("Threshold: 120", "Threshold"), "line 5: shorter than its label"},
        {replaced("Threshold: 120", "Threshold: "), "line 5: the threshold \"\" is not"},
        {replaced("Threshold: 120", "Threshold: 12a"), "line 5: the threshold \"12a\""},
        {replaced("Threshold: 120", "Threshold: 2147483648"), "line 5: the threshold"},
        {replaced("Cq: 12 min", "Cq: x min"), "line 6: the Cq \" x \" is not a number"},
        {replaced("Cq: 12 min", "Cq: -1 min"), "line 6: the Cq \" -1 \" is not a number"},
        {replaced("Cq: 12 min", "Cq: 1e300 min"), "line 6: the Cq \" 1e300 \""},
        {replaced("   Cq: 12 min", "minimal"), "line 6: the Cq field has no"},
        {replaced("1\t2\t3\t4", "1\t2\tx\t4"), "line 11: value 3 \"x\" is not a whole number"},
        {replaced("1\t2\t3\t4", "1\t2\t3\t"), "line 11: value 4 \"\" is not a whole number"},
        {tooMany, "line 100011: more than 100000 measurement rows"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(SampleSerializerCSV::ReadFrom(c.input, &error)) << c.error;
        // Only the beginning is compared, so the rest of a message can be reworded without
        // touching the table.
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error)))
            << "want " << c.error << "\n got " << error.toStdString();
    }
}

TEST(SampleCsv, RefusesFilesBeyondItsLimits)
{
    // Rows first, then bytes. Small limits keep the inputs short and leave the default ones out of
    // this test.
    const SampleSerializerCSV::Limits limits{3, 400};
    const QByteArray header = Bytes(kSavedHeader);
    // One filled row and two empty ones, which reach the row limit exactly.
    const QByteArray three = header + "1\t2\t3\t4\r\n\n\r\n";
    // Makes sure that the input with one more character stays below the byte limit, so its refusal
    // can come from the row count alone.
    ASSERT_LT(three.size() + 1, limits.bytes);
    QString error;
    EXPECT_TRUE(SampleSerializerCSV::ReadFrom(three, &error, limits)) << error.toStdString();
    // The last row may lack its line end and still counts.
    EXPECT_TRUE(SampleSerializerCSV::ReadFrom(header + "1\t2\t3\t4\r\n\n5", &error, limits));
    const std::pair<QByteArray, const char*> cases[] = {
        {three + "5", "line 14: more than 3 measurement rows"},
        {three + QByteArray(limits.bytes - three.size() + 1, '\n'), "larger than 400 bytes"},
    };
    for (const auto& [input, want] : cases) {
        EXPECT_FALSE(SampleSerializerCSV::ReadFrom(input, &error, limits)) << want;
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(want)))
            << "want " << want << "\n got " << error.toStdString();
    }
}

TEST(SampleCsv, FilesThroughThePathApi)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The serializer works on this list and not on a copy of its own: what is read from the file
    // is added here.
    std::vector<Sample> list{SavedSample(3)};
    SampleSerializerCSV csv(list);
    const QString path = dir.filePath("IPCResult_AB12_M-77_3-07-2024_14-05-09.csv");
    ASSERT_TRUE(csv.Serialize(path)) << csv.LastError().toStdString();
    ASSERT_TRUE(csv.Deserialize(path)) << csv.LastError().toStdString();
    ASSERT_EQ(list.size(), 2u); // appended to the list it works on
    EXPECT_EQ(list[1].Barcode, "AB12");

    // An empty list is not an error when writing. It gives a file of zero bytes, which replaces
    // the earlier one and cannot be read back, because its first header line is missing.
    std::vector<Sample> none;
    SampleSerializerCSV empty(none);
    ASSERT_TRUE(empty.Serialize(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(csv.Deserialize(path));
    EXPECT_TRUE(csv.LastError().contains("line 1: missing"));
    EXPECT_FALSE(csv.Deserialize(dir.filePath("absent.csv")));
    EXPECT_FALSE(csv.LastError().isEmpty());
    EXPECT_FALSE(csv.Serialize(dir.filePath("no/such/folder/x.csv")));
    // Neither failed read added anything to the list.
    EXPECT_EQ(list.size(), 2u);
}

TEST(SampleQxd, WritesIndentedJsonInMemberOrder)
{
    Sample s;
    s.User = "op\u00e9";
    // The 250 ms appear as .25 in the JSON: trailing zeros of the fraction are dropped, and a time
    // with whole seconds has no fraction.
    s.DateTimeStart = DateTime::FromParts(2024, 7, 3, 14, 5, 9, 250);
    // The ticks are those of the local clock, and 120 is the offset in minutes. The text therefore
    // shows 16:05:09 with +02:00, without any conversion.
    s.Time =
        DateTimeOffset::FromClockTicks(DateTime::FromParts(2024, 7, 3, 16, 5, 9)->Ticks(), 120);
    s.Threshold = 120;
    s.ThresholdTimes[1] = Minutes(12);
    s.Status = SampleStatus::Finished;
    s.Points = PointRows(1);
    // Y and RawY differ here so that a mix-up of the two would show in the output.
    s.Points.Edit()[0][1] = Point{0, 2.5, 3};
    // Escapes are not processed in a raw literal, so the two UTF-8 bytes of the accented letter
    // stand in an ordinary literal between two raw ones. The numbers are enum values: 3 and 8 are
    // the defaults Invalid and none, and 1 is Finished. Coordinates keep their decimal point even
    // when whole.
    const char* const expected = R"([
  {
    "User": "op)"
                                 "\xC3\xA9"
                                 R"(",
    "DateTimeStart": "2024-07-03T14:05:09.25",
    "Time": "2024-07-03T16:05:09+02:00",
    "Id": null,
    "Barcode": null,
    "Threshold": 120,
    "States": [
      3,
      3,
      3,
      3
    ],
    "Channels": [
      8,
      8,
      8,
      8
    ],
    "ThresholdTimes": [
      null,
      "0001-01-01T00:12:00+00:00",
      null,
      null
    ],
    "Status": 1,
    "Points": [
      [
        {
          "X": 0.0,
          "Y": 0.0,
          "RawY": 0.0
        },
        {
          "X": 0.0,
          "Y": 2.5,
          "RawY": 3.0
        },
        {
          "X": 0.0,
          "Y": 0.0,
          "RawY": 0.0
        },
        {
          "X": 0.0,
          "Y": 0.0,
          "RawY": 0.0
        }
      ]
    ]
  }
])";
    EXPECT_EQ(SampleSerializerQXD::WriteTo({s}).toStdString(), expected);
    // An empty list gives an empty array on one line, not an empty file.
    EXPECT_EQ(SampleSerializerQXD::WriteTo({}).toStdString(), "[]");
    Sample noPoints;
    // The newline directly after null also shows that Points is the last member, with no comma
    // behind it.
    EXPECT_TRUE(SampleSerializerQXD::WriteTo({noPoints}).contains("\"Points\": null\n"));
}

TEST(SampleQxd, RoundTripGivesTheSameSamples)
{
    Sample second;
    second.Id = "X";
    second.Channels[2] = ChannelType::MG;
    // A full sample, one with just a few members set and one with defaults alone, so that both
    // values and nulls make the trip.
    const std::vector<Sample> samples{SavedSample(5), second, Sample{}};
    QString error;
    const auto read = SampleSerializerQXD::ReadFrom(SampleSerializerQXD::WriteTo(samples), &error);
    ASSERT_TRUE(read) << error.toStdString();
    // Whole samples are equal here, including the user, the states, Y and the half minutes that
    // the CSV format drops.
    EXPECT_EQ(*read, samples);
    // A byte-order mark is honoured.
    EXPECT_TRUE(SampleSerializerQXD::ReadFrom("\xEF\xBB\xBF[]", nullptr));
}

TEST(SampleQxd, RefusesMalformedFilesNamingTheMember)
{
    const struct {
        const char* input;
        const char* error;
    } cases[] = {
        {"", "line 1: not valid JSON (byte 1)"},
        {"[", "line 1: not valid JSON (byte 2)"},
        {"[\n  {},\n  {\"User\": nul}\n]", "line 3: not valid JSON (byte 23)"},
        {"[1e400]", "not valid JSON: [json.exception.out_of_range.406]"},
        {"{}", "the top level must be an array"},
        {"[1]", "sample 1: must be an object"},
        {R"([{}, {"User": 5}])", "sample 2.User: must be a string"},
        {R"([{"DateTimeStart": "2024-07-03 14:05"}])", "sample 1.DateTimeStart: must be"},
        {R"([{"Time": "2024-07-03T14:05:00"}])", "sample 1.Time: must be"},
        {R"([{"Threshold": 1.5}])", "sample 1.Threshold: must be a whole number"},
        {R"([{"Threshold": 4294967296}])", "sample 1.Threshold: must be a whole number"},
        {R"([{"States": [1, 2, 3]}])", "sample 1.States: must be an array of 4"},
        {R"([{"Channels": [1, 2, 3, "x"]}])", "sample 1.Channels[3]: must be a whole"},
        {R"([{"ThresholdTimes": [null, null, null, 7]}])", "sample 1.ThresholdTimes[3]: must"},
        {R"([{"Status": true}])", "sample 1.Status: must be a whole number"},
        {R"([{"Points": {}}])", "sample 1.Points: must be an array of rows"},
        {R"([{"Points": [null]}])", "sample 1.Points[0]: must be an array of 4 points"},
        {R"([{"Points": [[{}, {}, {}, 1]]}])", "sample 1.Points[0][3]: must be an object"},
        {R"([{"Points": [[{}, {}, {"Y": "1"}, {}]]}])", "sample 1.Points[0][2].Y: must be"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(SampleSerializerQXD::ReadFrom(c.input, &error)) << c.input;
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error)))
            << "want " << c.error << "\n got " << error.toStdString();
    }
    // One row more than allowed, all of them null. A null row is an error of its own, as the
    // Points[0] case above shows, but here the row limit is what gets reported.
    std::string many = R"([{"Points": [)";
    for (std::size_t r = 0; r <= SampleSerializerQXD::kMaxRows; ++r)
        many += r == 0 ? "null" : ",null";
    QString error;
    EXPECT_FALSE(SampleSerializerQXD::ReadFrom(Bytes(many + "]}]"), &error));
    EXPECT_TRUE(error.contains("more than 100000 rows")) << error.toStdString();
}

// Samples, the rows of one, the points of all and the size are bounded; a limit counts what
// the file holds, whatever else is wrong after it.
TEST(SampleQxd, RefusesFilesBeyondItsLimits)
{
    // In order: 2 rows per sample, 3 samples, 12 points in the file and 120 bytes.
    const SampleSerializerQXD::Limits limits{2, 3, 12, 120};
    const std::string row = "[{}, {}, {}, {}]";
    // Two rows hold 8 points. Together with a single row that makes 12, which is still allowed;
    // with another two it makes 16.
    const std::string twoRows = R"({"Points": [)" + row + ", " + row + "]}";
    const std::string accepted[] = {
        "[{}, {}, {}]",                                    // 3 samples
        "[" + twoRows + R"(, {"Points": [)" + row + "]}]", // 12 points
        "[" + std::string(116, ' ') + "{}]",               // 120 bytes
    };
    QString error;
    for (const std::string& input : accepted)
        EXPECT_TRUE(SampleSerializerQXD::ReadFrom(Bytes(input), &error, limits))
            << input << ": " << error.toStdString();
    // The fourth sample counts even when it is a plain number, and the rows null and 1 count
    // towards the points although they hold none. The x after them would be invalid JSON, but the
    // limit is reported first. An error that stands before the excess, such as the bad Threshold,
    // takes precedence. The last input is 1 + 117 + 2 + 1 = 121 bytes long.
    const std::pair<std::string, const char*> refused[] = {
        {"[{}, {}, {}, {}]", "more than 3 samples"},
        {"[{}, {}, {}, 5]", "more than 3 samples"},
        {R"([{"Points": [null, null, null]}])", "sample 1.Points: has more than 2 rows"},
        {R"([{"Threshold": "x", "Points": [null, null, null]}])", "sample 1.Threshold: must"},
        {"[" + twoRows + ", " + twoRows + "]", "more than 12 points in the file"},
        {"[" + twoRows + R"(, {"Points": [null, 1]}, x])", "more than 12 points in the file"},
        {"[" + std::string(117, ' ') + "{}]", "larger than 120 bytes"},
    };
    for (const auto& [input, want] : refused) {
        EXPECT_FALSE(SampleSerializerQXD::ReadFrom(Bytes(input), &error, limits)) << want;
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(want)))
            << "want " << want << "\n got " << error.toStdString();
    }
}

// Only what a valid member needs is kept while reading, and the messages are those of the
// whole value: a long or deep value in a member, unknown members, repeated members.
TEST(SampleQxd, ReadsLongAndRepeatedValuesAsAWhole)
{
    // Seven elements, the first of them nested. Used for States it has the wrong length, and that
    // is what the message names; the case with four elements is reported for its element 0
    // instead.
    const std::string deep = "[[[[[[1]]]]], 2, 3, 4, 5, 6, 7]";
    const std::pair<std::string, const char*> cases[] = {
        {R"([{"States": )" + deep + "}]", "sample 1.States: must be an array of 4"},
        {R"([{"States": [[[1]], 2, 3, 4]}])", "sample 1.States[0]: must be a whole number"},
        {R"([{"User": {"a": 1, "b": [1, [2]], "c": 3, "d": 4, "e": 5, "f": 6}}])",
         "sample 1.User: must be a string"},
        {R"([{"Points": [[{}, {}, {}, {}, {}, {}]]}])",
         "sample 1.Points[0]: must be an array of 4"},
        {R"([{"Points": [[{}, {"RawY": [[1]]}, {}, {}]]}])", "sample 1.Points[0][1].RawY: must be"},
        {R"([{"Points": [[{}, {}, {}, {}]], "Id": 7}])", "sample 1.Id: must be a string"},
    };
    QString error;
    for (const auto& [input, want] : cases) {
        EXPECT_FALSE(SampleSerializerQXD::ReadFrom(Bytes(input), &error)) << want;
        EXPECT_TRUE(error.startsWith(QString::fromLatin1(want)))
            << "want " << want << "\n got " << error.toStdString();
    }
    // For a repeated member the last value counts, and an earlier one of the wrong type does no
    // harm: Id is 1 and then "b", Points is 5 and then an array, X is 1 and then 2. Unknown
    // members are passed over at each level, whatever they hold.
    const auto read = SampleSerializerQXD::ReadFrom(
        Bytes(R"([{"Extra": )" + deep + R"(, "Id": 1, "Id": "b", "Points": 5, "Points": [[{"X": 1,
            "Q": [], "X": 2, "Y": 3, "RawY": 4}, {}, {}, {"RawY": null}]], "Tail": {"x": [1]}}])"),
        &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front().Id, "b");
    ASSERT_TRUE(read->front().Points);
    ASSERT_EQ(read->front().Points->size(), 1u);
    EXPECT_EQ((*read->front().Points)[0][0], (Point{2, 3, 4}));
    // A null coordinate is read as NaN, while a missing one is 0. NaN is not equal to itself, so
    // this needs isnan and not a comparison.
    EXPECT_TRUE(std::isnan((*read->front().Points)[0][3].RawY));
}

TEST(SampleFileBytes, ReadsAtMostTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("ten.qxd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0123456789");
    // Closing flushes the buffered bytes to the disk; before that, the reader might find a shorter
    // file.
    file.close();
    QString error;
    // The file has exactly ten bytes. A limit of 10 accepts it and a limit of 9 refuses it without
    // returning a part.
    EXPECT_EQ(ReadSampleFile(path, 10, &error), QByteArray("0123456789"));
    EXPECT_FALSE(ReadSampleFile(path, 9, &error));
    EXPECT_EQ(error, path + QStringLiteral(": larger than 9 bytes, more than a sample file holds"));
    EXPECT_FALSE(ReadSampleFile(dir.filePath("none.qxd"), 10, &error));
    EXPECT_TRUE(error.startsWith(dir.filePath("none.qxd") + QStringLiteral(": ")));
}

TEST(SampleQxd, DeserializeReplacesItsOwnListOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Returns the path so that the call can stand inside Deserialize. The file is closed when the
    // lambda returns, before the reader opens it. EXPECT is used since the ASSERT macros need a
    // function that returns void.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // One default sample, so that any clearing or appending in the caller's list would change its
    // size.
    std::vector<Sample> workspace{Sample{}};
    SampleSerializerQXD qxd(workspace);
    EXPECT_FALSE(qxd.Deserialize(write("empty.qxd", {})));
    EXPECT_TRUE(qxd.LastError().contains("empty"));
    // After a failed first read the serializer still refers to the caller's list.
    EXPECT_EQ(&qxd.Samples(), &workspace);

    // A successful read makes the serializer switch to a list of its own, empty in this case. The
    // CSV serializer differs: it adds to the list it was given.
    EXPECT_TRUE(qxd.Deserialize(write("none.qxd", "[]")));
    EXPECT_TRUE(qxd.Samples().empty());
    EXPECT_EQ(workspace.size(), 1u); // the caller's list is left alone

    std::vector<Sample> two{SavedSample(2), Sample{}};
    SampleSerializerQXD writer(two);
    ASSERT_TRUE(writer.Serialize(dir.filePath("two.qxd")));
    ASSERT_TRUE(qxd.Deserialize(dir.filePath("two.qxd")));
    EXPECT_EQ(qxd.Samples(), two);
    EXPECT_FALSE(qxd.Deserialize(write("bad.qxd", "[1]")));
    // A failed read keeps the samples of the last successful one.
    EXPECT_EQ(qxd.Samples(), two);
}

TEST(SampleWorkspace, FreshSampleDefaults)
{
    const Sample s;
    for (int c = 0; c < kChannels; ++c) {
        // These defaults are visible in files as well: a fresh sample is written to QXD with the
        // numbers 3 and 8 expected above.
        EXPECT_EQ(s.States[c], SampleState::Invalid);
        EXPECT_EQ(s.Channels[c], ChannelType::none);
        EXPECT_FALSE(s.ThresholdTimes[c]);
    }
}

TEST(SampleWorkspace, PicksTheSerializerByExactExtension)
{
    Samples samples;
    // The extension runs from the last dot of the file name, keeps its case and is empty without a
    // dot there. A dot in a folder name does not count. The lookup is case-sensitive, so .CSV is
    // extracted but finds no serializer.
    const struct {
        const char* path;
        const char* extension;
        bool found;
    } cases[] = {
        {"/r/x.csv", ".csv", true},  {"/r/x.qxd", ".qxd", true},      {"/r/x.CSV", ".CSV", false},
        {"/r/x.Qxd", ".Qxd", false}, {"/r/x.csv.bak", ".bak", false}, {"/r/x", "", false},
        {"/r.csv/x", "", false},     {"x.tar.csv", ".csv", true},
    };
    for (const auto& c : cases) {
        const QString extension = Samples::ExtensionOf(c.path);
        EXPECT_EQ(extension, c.extension) << c.path;
        EXPECT_EQ(samples.Serializer(extension) != nullptr, c.found) << c.path;
    }
    EXPECT_EQ(samples.Serializer(".csv")->Extension(), ".csv");
    // Both serializers are bound to the workspace's own list, so what the CSV reader appends lands
    // directly in Instances.
    EXPECT_EQ(&samples.Serializer(".csv")->Samples(), &samples.Instances);
    EXPECT_EQ(&samples.Serializer(".qxd")->Samples(), &samples.Instances);
    // The shared workspace is the same object at each call. The tests here create their own, so no
    // samples pass from one to another.
    EXPECT_EQ(&Samples::Instance(), &Samples::Instance());
}

TEST(SampleWorkspace, SerializesAndDeserializesThroughFilePath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Samples samples;
    samples.Clear();
    EXPECT_TRUE(samples.Add(SavedSample(4)));

    samples.FilePath = dir.filePath("missing.csv");
    // A file that cannot be opened leaves the sample added above in place.
    EXPECT_FALSE(samples.Deserialize());
    EXPECT_EQ(samples.Instances.size(), 1u);

    samples.FilePath = dir.filePath("x.CSV");
    EXPECT_FALSE(samples.Serialize());
    EXPECT_TRUE(samples.LastError().contains("no sample format"));

    samples.FilePath = dir.filePath("x.csv");
    ASSERT_TRUE(samples.Serialize()) << samples.LastError().toStdString();
    // The copy makes sure that x.CSV exists, so the refusal further down is due to its extension
    // and not to a missing file.
    ASSERT_TRUE(QFile::copy(samples.FilePath, dir.filePath("x.CSV")));
    ASSERT_TRUE(samples.Deserialize()) << samples.LastError().toStdString();
    // Still one sample, although the CSV serializer appends: the workspace's Deserialize replaces
    // what was there before.
    ASSERT_EQ(samples.Instances.size(), 1u);
    EXPECT_EQ(samples.Instances[0].Barcode, "AB12");

    samples.FilePath = dir.filePath("x.CSV");
    EXPECT_FALSE(samples.Deserialize());
    EXPECT_TRUE(samples.LastError().contains("no sample format"));

    // A malformed file: false, and the reason reaches the caller.
    QFile bad(dir.filePath("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("USER: \r\nDATE: 1\r\n");
    bad.close();
    samples.FilePath = bad.fileName();
    EXPECT_FALSE(samples.Deserialize());
    EXPECT_TRUE(samples.LastError().contains("line 3: missing"))
        << samples.LastError().toStdString();
}

TEST(SampleWorkspace, SmoothReplacesProcessedValuesOnly)
{
    Samples samples;
    // An empty workspace has no sample 0, so there is nothing to smooth.
    EXPECT_FALSE(samples.Smooth(0));

    Sample noPoints = SavedSample(0);
    // Removes the grid itself, not just its rows. Smooth then reports failure and leaves the
    // sample as it was.
    noPoints.Points.reset();
    samples.Add(noPoints);
    EXPECT_FALSE(samples.Smooth(0));
    EXPECT_EQ(samples.Instances[0], noPoints);

    samples.Clear();
    Sample rising = SavedSample(20);
    rising.Threshold = 120;
    samples.Add(rising);
    // The argument is an index into Instances. With one sample in the list, 3 and -1 are both out
    // of range and change nothing.
    EXPECT_FALSE(samples.Smooth(3));
    EXPECT_FALSE(samples.Smooth(-1));
    EXPECT_EQ(samples.Instances[0], rising);
    ASSERT_TRUE(samples.Smooth(0));
    const Sample& smoothed = samples.Instances[0];
    for (std::size_t r = 0; r < 20; ++r) {
        for (int c = 0; c < kChannels; ++c) {
            EXPECT_EQ((*smoothed.Points)[r][c].X, (*rising.Points)[r][c].X);
            EXPECT_EQ((*smoothed.Points)[r][c].RawY, (*rising.Points)[r][c].RawY);
            // The starting level is taken off each channel: the raw value 1000 + 10 * r + c
            // becomes 10 * r, so row 5 of channel 2 goes from 1052 to 50. X and RawY stay as they
            // were.
            EXPECT_EQ((*smoothed.Points)[r][c].Y, 10.0 * static_cast<double>(r));
        }
    }
    // +10 per step crosses 120 at row 13: 6 min 30 s.
    EXPECT_EQ(smoothed.States[3], SampleState::Positive);
    // Row 12 lies exactly at 120 and does not count yet; row 13, at 130, is the first above it.
    // Rows are 30 seconds apart, which gives 390 seconds. Channel 3 started as Negative without a
    // time, so both values come from Smooth.
    EXPECT_EQ(smoothed.ThresholdTimes[3], ThresholdTimeAfter(13 * 30));
}

} // namespace
} // namespace Quenrix
