/*
 * Writes tests as HL7 v2 result messages by plain string building. Message() takes the outcome
 * from OutcomeOf and appends segments in a fixed order: MSH, PID where there is a patient id, OBR
 * with its notes, then per channel the coded OBX, its notes and a Cq OBX, and last SPM.
 * Components() and Segment() only join and never escape, so outside text must go through Escape()
 * exactly once before it reaches them. A field's meaning comes from its position alone: an empty
 * QString in a field list holds a place and must not be removed.
 */
#include "records/exports/Hl7Writer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QStringList>

namespace Quenrix {

namespace {

// Code systems of HL7 table 0396: LOINC, SNOMED CT, and a local one of ours.
const QString kLoinc = QStringLiteral("LN");
const QString kSnomed = QStringLiteral("SCT");
const QString kLocal = QStringLiteral("99QX");

// A field of components, each already escaped.
QString Components(std::initializer_list<QString> parts)
{
    // Only trailing empty parts are dropped; one in the middle keeps its separator, since position
    // gives the meaning. ("A", "", "C") gives A^^C, while ("A", "", "") gives A.
    QStringList list(parts);
    while (!list.isEmpty() && list.back().isEmpty())
        list.removeLast();
    return list.join(u'^');
}

// The fixed "+0000" is right only because the time is formatted in UTC. Unix second 0 gives
// 19700101000000+0000.
QString Time(std::int64_t unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC)
               .toString(QStringLiteral("yyyyMMddHHmmss"))
           + QStringLiteral("+0000");
}

// Field 1 is the first list element. Trailing empty fields are cut, and the CR is added here, so
// callers must not add their own. With all fields empty the bare name remains.
QString Segment(const QString& name, const QStringList& fields)
{
    QStringList list = fields;
    while (!list.isEmpty() && list.back().isEmpty())
        list.removeLast();
    return (list.isEmpty() ? name : name + u'|' + list.join(u'|')) + u'\r';
}

// Code, display and code system. An empty display leaves its place open, as in CODE^^LN, so the
// system stays the third component.
QString CodeField(const TargetCode& code)
{
    return Components({Hl7Writer::Escape(code.code), Hl7Writer::Escape(code.display),
                       code.system == TargetCode::System::Loinc ? kLoinc : kLocal});
}

// NotDone gives an empty field: the OBX is still sent, without a value.
QString ResultField(ChannelResult result)
{
    switch (result) {
    case ChannelResult::Detected:
        return Components({QStringLiteral("260373001"), QStringLiteral("Detected"), kSnomed});
    case ChannelResult::NotDetected:
        return Components({QStringLiteral("260415000"), QStringLiteral("Not detected"), kSnomed});
    case ChannelResult::Invalid:
        return Components(
            {QStringLiteral("455371000124106"), QStringLiteral("Invalid result"), kSnomed});
    case ChannelResult::NotDone:
        break;
    }
    return QString();
}

// HL7 table 0078 abnormal flags: a detected target is abnormal, a detected internal control
// normal; an invalid or missing result has no flag.
QString AbnormalFlag(const ChannelOutcome& channel)
{
    const bool control = channel.target == AnalizType::IPC;
    switch (channel.result) {
    case ChannelResult::Detected:
        return control ? QStringLiteral("N") : QStringLiteral("A");
    case ChannelResult::NotDetected:
        // The flags swap for the internal control: its failure to appear is the abnormal case.
        return control ? QStringLiteral("A") : QStringLiteral("N");
    default:
        return QString();
    }
}

} // namespace

Hl7Writer::Hl7Writer(ExportContext ctx) : context(std::move(ctx))
{
}

// Works in one pass over the input, so the backslashes it writes are not escaped again: A|B
// becomes A\F\B and a CR becomes \X0D\. Calling it on its own output would escape those
// backslashes and corrupt the text.
QString Hl7Writer::Escape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'|':
            out += QStringLiteral("\\F\\");
            break;
        case u'^':
            out += QStringLiteral("\\S\\");
            break;
        case u'~':
            out += QStringLiteral("\\R\\");
            break;
        case u'&':
            out += QStringLiteral("\\T\\");
            break;
        case u'\\':
            out += QStringLiteral("\\E\\");
            break;
        default:
            // Control characters (CR and LF above all) would end a segment: hex escapes.
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
                out +=
                    QStringLiteral("\\X%1\\").arg(ch.unicode(), 2, 16, QLatin1Char('0')).toUpper();
            else
                out += ch;
        }
    }
    return out;
}

// The id depends on the test key alone, not on the time or the context, so a receiver can
// recognise a repeated message. The 18 digits are the first 9 bytes of the SHA-256 digest.
QString Hl7Writer::ControlId(const CompletedTests& test)
{
    const QByteArray digest =
        QCryptographicHash::hash(TestKey(test).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("QX") + QString::fromLatin1(digest.toHex().left(18)).toUpper();
}

QByteArray Hl7Writer::Message(const ExportTest& input) const
{
    const CompletedTests& test = *input.test;
    const TestOutcome outcome = OutcomeOf(test, context);
    // Read once per message, so MSH-7, OBR-22 and OBX-19 carry the same time. Without a clock it
    // is 0.
    const std::int64_t now = context.clock ? context.clock() : 0;
    const bool done = outcome.verdict.has_value();
    // Sample and key are escaped here, once; the segments below use them as they are.
    const QString sample = Escape(SampleName(test));
    const QString key = Escape(TestKey(test));

    // MSH is built without Segment() because its first field is the separator itself and its
    // second declares the encoding characters, which must stay unescaped. The list that follows
    // therefore starts at MSH-3.
    QString text = QStringLiteral("MSH|^~\\&|");
    text += QStringList{Escape(context.sendingApplication),
                        Escape(context.sendingFacility),
                        Escape(context.receivingApplication),
                        Escape(context.receivingFacility),
                        Time(now),
                        QString(),
                        QStringLiteral("ORU^R01^ORU_R01"),
                        ControlId(test),
                        QStringLiteral("P"),
                        QStringLiteral("2.5.1"),
                        QString(),
                        QString(),
                        QStringLiteral("AL"),
                        QStringLiteral("NE"),
                        QString(),
                        QStringLiteral("UNICODE UTF-8")}
                .join(u'|');
    text += u'\r';
    if (!input.patientId.isEmpty())
        text += Segment(QStringLiteral("PID"),
                        {QStringLiteral("1"), QString(), Escape(input.patientId)});

    const QString serial = Escape(DeviceSerial(test, context));
    const QString assay = Escape(AssayCode(test));
    // OBR-25: F final results, X no results (the run was stopped or failed).
    text += Segment(QStringLiteral("OBR"),
                    {QStringLiteral("1"),
                     QString(),
                     Components({key, Escape(context.sendingApplication)}),
                     Components({assay.isEmpty() ? QStringLiteral("QX-TEST") : assay,
                                 QStringLiteral("Amplification test"), kLocal}),
                     QString(),
                     QString(),
                     Time(test.timeDateUnix),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     Time(now),
                     QString(),
                     QString(),
                     done ? QStringLiteral("F") : QStringLiteral("X")});
    // The verdict is note 1 and the explanations continue from 2. They have to stand right after
    // the OBR, since an NTE belongs to the segment before it.
    text += Segment(QStringLiteral("NTE"),
                    {QStringLiteral("1"), QStringLiteral("L"), Escape(outcome.verdictText)});
    int testNote = 1;
    for (const QString& why : outcome.explanation) {
        text += Segment(QStringLiteral("NTE"),
                        {QString::number(++testNote), QStringLiteral("L"), Escape(why)});
    }

    // Numbers the OBX segments across all channels. If the first of two channels has a Cq, its
    // segments are 1 and 2 and the next channel starts at 3.
    int set = 0;
    for (const ChannelOutcome& channel : outcome.channels) {
        // The channel number, counted from 1, goes into OBX-4 of both the coded result and the Cq,
        // which ties the two together.
        const QString subId = QString::number(channel.channel + 1);
        const QString status = done ? QStringLiteral("F") : QStringLiteral("X");
        text += Segment(QStringLiteral("OBX"),
                        {QString::number(++set), QStringLiteral("CWE"), CodeField(channel.code),
                         subId, ResultField(channel.result), QString(), QString(),
                         AbnormalFlag(channel), QString(), QString(), status, QString(), QString(),
                         Time(test.timeDateUnix), QString(), QString(), QString(),
                         Components({serial, Escape(context.productWord)}), Time(now)});
        // Note numbers start again at 1 for each channel. The notes come before the Cq OBX,
        // because after it they would belong to the Cq instead of the coded result.
        int note = 0;
        const QString where =
            QStringLiteral("Channel %1 (%2)").arg(subId, ChannelColour(channel.channel));
        text +=
            Segment(QStringLiteral("NTE"), {QString::number(++note), QStringLiteral("L"), where});
        if (!channel.code.note.isEmpty()) {
            text += Segment(QStringLiteral("NTE"), {QString::number(++note), QStringLiteral("L"),
                                                    Escape(channel.code.note)});
        }
        for (const QString& why : channel.explanation) {
            text += Segment(QStringLiteral("NTE"),
                            {QString::number(++note), QStringLiteral("L"), Escape(why)});
        }
        if (channel.cqMinutes) {
            // A numeric OBX with the unit in OBX-6. The code includes the target's name, so Cq
            // values of different targets have different codes.
            text +=
                Segment(QStringLiteral("OBX"),
                        {QString::number(++set), QStringLiteral("NM"),
                         Components({QStringLiteral("QX-CQ-") + Escape(TargetName(channel.target)),
                                     QStringLiteral("Cq of ") + Escape(TargetName(channel.target)),
                                     kLocal}),
                         subId, QString::number(*channel.cqMinutes),
                         Components({QStringLiteral("min"), QStringLiteral("minute"),
                                     QStringLiteral("UCUM")}),
                         QString(), QString(), QString(), QString(), QStringLiteral("F"), QString(),
                         QString(), Time(test.timeDateUnix), QString(), QString(), QString(),
                         Components({serial, Escape(context.productWord)}), Time(now)});
        }
    }
    // SPM-2 the sample's identifier as the operator entered it, SPM-4 its kind (not known to
    // the device: the local "sample" code).
    text +=
        Segment(QStringLiteral("SPM"),
                {QStringLiteral("1"), Components({sample.isEmpty() ? key : sample, key}), QString(),
                 Components({QStringLiteral("QX-SAMPLE"), QStringLiteral("Sample"), kLocal})});
    // The encoding has to match the character set declared in MSH-18.
    return text.toUtf8();
}

// Messages follow each other without a separator: each one ends in CR, so the next MSH starts a
// new segment. Repeated tests are not dropped here, and an empty list gives empty bytes.
QByteArray Hl7Writer::Messages(const std::vector<ExportTest>& tests) const
{
    QByteArray all;
    for (const ExportTest& test : tests)
        all += Message(test);
    return all;
}

} // namespace Quenrix
