/*
 * Sends one HL7 message in an MLLP block and waits for the acknowledgement that belongs to it.
 * Send checks the message, opens a SocketLink for this call alone, writes the frame, then
 * alternates between reading bytes and trying MllpDeframe on all that has arrived. A complete
 * block goes to ParseMllpAck, and its control id must equal the one Hl7ControlId found in the
 * message before its code decides the outcome. Trouble with the link or an unusable answer ends as
 * Retry; a negative code or an unsendable message ends as Refused.
 */
#include "app/delivery/MllpClient.h"

#include "app/delivery/SocketLink.h"

#include <QDeadlineTimer>
#include <QList>

namespace Quenrix {
namespace {

// The MLLP framing bytes: a block is kStart, the content, kEnd, then kCr.
constexpr char kStart = 0x0b;
constexpr char kEnd = 0x1c;
constexpr char kCr = 0x0d;

// HL7 ends segments with CR. Line feeds are accepted as well, and the empty piece that a CR LF
// pair leaves behind is dropped, so the first segment is the first one with text.
QList<QByteArray> Segments(const QByteArray& content)
{
    QByteArray normalised = content;
    normalised.replace('\n', '\r');
    QList<QByteArray> segments;
    for (const QByteArray& segment : normalised.split('\r'))
        if (!segment.isEmpty())
            segments << segment;
    return segments;
}

// The fields of the MSH segment, index n holding MSH-n (MSH-1 is the separator itself), or an
// empty list when the segment is not an MSH.
QList<QByteArray> HeaderFields(const QByteArray& segment)
{
    // Four bytes are the least that hold "MSH" and the separator read below.
    if (segment.size() < 4 || !segment.startsWith("MSH"))
        return {};
    const char separator = segment.at(3);
    if (separator == kCr || separator == '\n' || QChar::fromLatin1(separator).isLetterOrNumber())
        return {};
    QList<QByteArray> fields = segment.split(separator);
    // Splitting "MSH|^~\&|LAB" puts "^~\&" at index 1, though it is MSH-2. Inserting the separator
    // moves it to 2 and "LAB" to 3, so indexes equal HL7 field numbers.
    fields.insert(1, QByteArray(1, separator));
    return fields;
}

} // namespace

QByteArray MllpFrame(const QByteArray& message)
{
    return kStart + message + kEnd + kCr;
}

// Looks for one block in everything received so far and keeps nothing between calls. A block
// returned with its state untouched means "not complete yet, read more"; bytes before the start
// byte are ignored.
MllpBlock MllpDeframe(const QByteArray& received)
{
    MllpBlock block;
    const qsizetype start = received.indexOf(kStart);
    if (start < 0) {
        if (received.size() > kMaxMllpBlock) {
            block.state = MllpBlock::State::Invalid;
            block.error = QStringLiteral("no start block in %1 bytes").arg(received.size());
        }
        return block;
    }
    const qsizetype end = received.indexOf(kEnd, start + 1);
    if (end < 0) {
        // The limit keeps a receiver that never ends its block from growing the buffer until the
        // time runs out.
        if (received.size() - start > kMaxMllpBlock) {
            block.state = MllpBlock::State::Invalid;
            block.error =
                QStringLiteral("the acknowledgement is longer than %1 bytes").arg(kMaxMllpBlock);
        }
        return block;
    }
    // The end byte may arrive in one read and its carriage return in the next, so this is
    // incomplete rather than invalid.
    if (end + 1 >= received.size())
        return block;
    if (received.at(end + 1) != kCr) {
        block.state = MllpBlock::State::Invalid;
        block.error = QStringLiteral("the end block is not followed by a carriage return");
        return block;
    }
    block.state = MllpBlock::State::Block;
    // For 0b 'O' 'K' 1c 0d, start is 0 and end is 3, so two bytes are taken from index 1: "OK".
    block.content = received.mid(start + 1, end - start - 1);
    return block;
}

// `error` is written without a test, so it must not be null. The first MSA segment decides; the
// separators come from the answer's own MSH, which may differ from those of the message sent.
std::optional<MllpAck> ParseMllpAck(const QByteArray& content, QString* error)
{
    const QList<QByteArray> segments = Segments(content);
    const QList<QByteArray> header =
        segments.isEmpty() ? QList<QByteArray>() : HeaderFields(segments.first());
    if (header.isEmpty()) {
        *error = QStringLiteral("the answer does not begin with an MSH segment");
        return std::nullopt;
    }
    const char separator = header.at(1).at(0);
    const char component = header.size() > 2 && !header.at(2).isEmpty() ? header.at(2).at(0) : '^';
    for (const QByteArray& segment : segments) {
        if (!segment.startsWith(QByteArray("MSA") + separator))
            continue;
        const QList<QByteArray> fields = segment.split(separator);
        MllpAck ack;
        // value() gives an empty array for a field that is not there, so a short MSA ends at the
        // unknown-code error instead of reading out of range.
        ack.code = fields.value(1).split(component).value(0).trimmed().toUpper();
        ack.controlId = fields.value(2).trimmed();
        ack.text = CleanReason(QString::fromUtf8(fields.value(3)));
        static const QList<QByteArray> codes{"AA", "AE", "AR", "CA", "CE", "CR"};
        if (!codes.contains(ack.code)) {
            *error = CleanReason(QStringLiteral("unknown acknowledgement code \"%1\"")
                                     .arg(QString::fromUtf8(ack.code)));
            return std::nullopt;
        }
        return ack;
    }
    *error = QStringLiteral("the answer has no MSA segment");
    return std::nullopt;
}

// A message that does not begin with an MSH has an empty field list, so it gives nullopt just like
// an empty MSH-10.
std::optional<QByteArray> Hl7ControlId(const QByteArray& message)
{
    const QList<QByteArray> segments = Segments(message);
    if (segments.isEmpty())
        return std::nullopt;
    const QList<QByteArray> header = HeaderFields(segments.first());
    const QByteArray id = header.value(10).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

MllpClient::MllpClient(Options clientOptions) : options(std::move(clientOptions))
{
}

DeliveryResult MllpClient::Send(const QByteArray& message, const DeliveryStop* stop) const
{
    // Without an id no acknowledgement could be matched to this message, so it is refused before
    // connecting; another attempt would not change it.
    const std::optional<QByteArray> controlId = Hl7ControlId(message);
    if (!controlId)
        return DeliveryResult::Refused(QStringLiteral("the message has no control id (MSH-10)"));
    // Framing bytes inside would end the block early and hand the receiver half a message.
    if (message.contains(kStart) || message.contains(kEnd))
        return DeliveryResult::Refused(QStringLiteral("the message holds MLLP framing bytes"));

    SocketLink link;
    if (std::optional<DeliveryResult> failed =
            link.Open({options.host, options.port, options.tls, options.caFile},
                      options.connectTimeout, stop))
        return *failed;
    QString error;
    if (!link.Write(MllpFrame(message), options.ackTimeout, &error))
        return DeliveryResult::Retry(error);

    // Set once for the whole wait, so an answer arriving in small pieces cannot extend it: after 4
    // s of a 10 s timeout the next read gets at most 6 s.
    const QDeadlineTimer deadline(options.ackTimeout);
    QByteArray received;
    for (;;) {
        // The first pass sees an empty buffer, which counts as incomplete, and goes on to read.
        const MllpBlock block = MllpDeframe(received);
        if (block.state == MllpBlock::State::Invalid)
            return DeliveryResult::Retry(QStringLiteral("not an acknowledgement: ") + block.error);
        if (block.state == MllpBlock::State::Block) {
            link.Close();
            QString parseError;
            const std::optional<MllpAck> ack = ParseMllpAck(block.content, &parseError);
            if (!ack)
                return DeliveryResult::Retry(QStringLiteral("not an acknowledgement: ")
                                             + parseError);
            // An acknowledgement of another message says nothing about this one, whatever its
            // code, so the id is compared before the code is looked at.
            if (ack->controlId != *controlId)
                return DeliveryResult::Retry(CleanReason(
                    QStringLiteral("the acknowledgement names message %1, not %2")
                        .arg(QString::fromUtf8(ack->controlId), QString::fromUtf8(*controlId))));
            const QString code = QString::fromLatin1(ack->code);
            const QString said =
                ack->text.isEmpty() ? code : code + QStringLiteral(": ") + ack->text;
            // AA and CA are the accepting codes. ParseMllpAck lets through only six, so what
            // remains below is AE, AR, CE or CR.
            if (ack->code == "AA" || ack->code == "CA")
                return DeliveryResult::Delivered(said);
            return DeliveryResult::Refused(said);
        }
        const auto left = std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
        // Only Data goes round the loop again; the other results return, and the link goes out of
        // scope with them.
        switch (link.ReadSome(&received, left, stop)) {
        case SocketLink::Read::Data:
            break;
        case SocketLink::Read::TimedOut:
            return DeliveryResult::Retry(
                QStringLiteral("no acknowledgement within %1 s")
                    .arg(static_cast<double>(options.ackTimeout.count()) / 1000.0));
        case SocketLink::Read::Closed:
            return DeliveryResult::Retry(
                QStringLiteral("the connection closed before the acknowledgement came"));
        case SocketLink::Read::Stopped:
            return DeliveryResult::Retry(QStringLiteral("delivery stopped"));
        }
    }
}

} // namespace Quenrix
