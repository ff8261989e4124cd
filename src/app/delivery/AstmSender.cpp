/*
 * Delivers records to a receiver over a socket with the ASTM low-level protocol: ENQ to open the
 * session, numbered and checksummed frames that are each acknowledged, then EOT. AstmFrames builds
 * all frames before a connection is opened, and Line hands the receiver's answers to Send byte by
 * byte. Transport trouble, silence and a busy receiver end in Retry, while unsendable records or a
 * frame turned down too often end in Refused.
 */
#include "app/delivery/AstmSender.h"

#include "app/delivery/SocketLink.h"

#include <QDeadlineTimer>

#include <optional>

namespace Quenrix {
namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr char kEot = 0x04;
constexpr char kEnq = 0x05;
constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr char kEtb = 0x17;

using std::chrono::milliseconds;

// Trailing zeros are dropped: 15000 ms reads "15" and 1500 ms reads "1.5".
QString Seconds(milliseconds span)
{
    return QString::number(static_cast<double>(span.count()) / 1000.0);
}

// The receiver's answers, one byte at a time, over one link.
class Line {
public:
    Line(SocketLink& link_, const DeliveryStop* stop_) : link(link_), stop(stop_) {}

    enum class Got { Byte, TimedOut, Closed, Stopped };
    // The next byte within `timeout`.
    Got Next(char* byte, milliseconds timeout)
    {
        const QDeadlineTimer deadline(timeout);
        // Bytes left from an earlier read are served first, without touching the link. One read
        // may bring several answers, and the rest wait in `pending` for the next call.
        while (pending.isEmpty()) {
            // The time left is worked out anew for each read, so several reads together stay
            // within one timeout.
            const milliseconds left(std::max<qint64>(0, deadline.remainingTime()));
            switch (link.ReadSome(&pending, left, stop)) {
            case SocketLink::Read::Data:
                break;
            case SocketLink::Read::TimedOut:
                return Got::TimedOut;
            case SocketLink::Read::Closed:
                return Got::Closed;
            case SocketLink::Read::Stopped:
                return Got::Stopped;
            }
        }
        *byte = pending.at(0);
        pending.remove(0, 1);
        return Got::Byte;
    }
    // Lets `span` pass, dropping what arrives; TimedOut once it has, else why it ended early.
    Got Idle(milliseconds span)
    {
        const QDeadlineTimer deadline(span);
        for (;;) {
            // This also drops bytes buffered before the pause, so a late answer to the previous
            // ENQ is not taken for the answer to the next one.
            pending.clear();
            const milliseconds left(std::max<qint64>(0, deadline.remainingTime()));
            if (left.count() == 0)
                return Got::TimedOut;
            // Data and TimedOut both lead back to the top, where the deadline alone decides
            // whether the pause is over.
            const SocketLink::Read read = link.ReadSome(&pending, left, stop);
            if (read == SocketLink::Read::Closed)
                return Got::Closed;
            if (read == SocketLink::Read::Stopped)
                return Got::Stopped;
        }
    }
    bool Send(const QByteArray& bytes, QString* error)
    {
        return link.Write(bytes, milliseconds(10'000), error);
    }

private:
    SocketLink& link;
    const DeliveryStop* stop;
    QByteArray pending;
};

// Meant for Closed and Stopped only: any value other than Stopped is reported as a closed
// connection. Callers handle TimedOut themselves.
DeliveryResult Ended(Line::Got got, const QString& waitingFor)
{
    if (got == Line::Got::Stopped)
        return DeliveryResult::Retry(QStringLiteral("delivery stopped"));
    return DeliveryResult::Retry(QStringLiteral("the connection closed while waiting for ")
                                 + waitingFor);
}

} // namespace

QByteArray AstmChecksum(const QByteArray& numberTextAndEnd)
{
    unsigned sum = 0;
    // The cast keeps bytes from 0x80 up positive where char is signed.
    for (const char c : numberTextAndEnd)
        sum += static_cast<unsigned char>(c);
    // Always two upper-case hex digits: "1A", CR and ETX add up to 49 + 65 + 13 + 3 = 130, giving
    // "82"; a sum of 266 leaves 10, giving "0A".
    return QByteArray::number(sum % 256, 16).toUpper().rightJustified(2, '0');
}

std::vector<QByteArray> AstmFrames(const std::vector<QByteArray>& records, QString* error)
{
    std::vector<QByteArray> frames;
    // Numbering starts at 1 and runs on across records, going from 7 to 0, so it must not be reset
    // for each record.
    int number = 1;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const QByteArray& record = records[r];
        for (const char c : record) {
            const auto byte = static_cast<unsigned char>(c);
            // Control characters inside a record could be read as framing bytes, so one such byte
            // rejects the whole batch. The closing CR is added only after this check.
            if (byte < 0x20 || byte == 0x7f) {
                *error = QStringLiteral("record %1 holds the control character 0x%2")
                             .arg(r + 1)
                             .arg(byte, 2, 16, QLatin1Char('0'));
                return {};
            }
        }
        const QByteArray text = record + '\r';
        // The CR counts towards the limit, and it gives even an empty record one frame. If the
        // limit were 240, a 499-byte record would make a text of 500 and frames of 240, 240 and
        // 20; the first two end in ETB, the last in ETX.
        for (qsizetype at = 0; at < text.size(); at += kAstmMaxFrameText) {
            const bool last = at + kAstmMaxFrameText >= text.size();
            const QByteArray body =
                QByteArray::number(number) + text.mid(at, kAstmMaxFrameText) + (last ? kEtx : kEtb);
            // The checksum covers the frame number, the text and ETX or ETB, but not the leading
            // STX.
            frames.push_back(kStx + body + AstmChecksum(body) + "\r\n");
            number = (number + 1) % 8;
        }
    }
    return frames;
}

AstmSender::AstmSender(Options senderOptions) : options(std::move(senderOptions))
{
}

DeliveryResult AstmSender::Send(const std::vector<QByteArray>& records,
                                const DeliveryStop* stop) const
{
    QString error;
    const std::vector<QByteArray> frames = AstmFrames(records, &error);
    // No frames means either a rejected record, with its reason in `error`, or an empty list. Both
    // are settled before a connection is opened.
    if (frames.empty())
        return DeliveryResult::Refused(error.isEmpty() ? QStringLiteral("no records to send")
                                                       : error);

    SocketLink link;
    if (std::optional<DeliveryResult> failed =
            link.Open({options.host, options.port, false, {}}, options.connectTimeout, stop))
        return *failed;
    Line line(link, stop);
    // Frees the line with EOT before closing. A failure to send it is ignored, because the result
    // passed in already says why the session ended.
    const auto terminate = [&](DeliveryResult result) {
        QString ignored;
        line.Send(QByteArray(1, kEot), &ignored);
        link.Close();
        return result;
    };

    // Establishment: anything but ACK, NAK or ENQ in answer is not an answer.
    bool established = false;
    QString lastRefusal;
    for (int attempt = 0; attempt < options.establishAttempts && !established; ++attempt) {
        if (!line.Send(QByteArray(1, kEnq), &error))
            return DeliveryResult::Retry(error);
        // One deadline covers the whole wait for this ENQ, so stray bytes that are skipped cannot
        // prolong it.
        const QDeadlineTimer deadline(options.replyTimeout);
        char answer = 0;
        for (;;) {
            const Line::Got got =
                line.Next(&answer, milliseconds(std::max<qint64>(0, deadline.remainingTime())));
            if (got == Line::Got::TimedOut)
                return terminate(
                    DeliveryResult::Retry(QStringLiteral("no answer to ENQ within %1 s")
                                              .arg(Seconds(options.replyTimeout))));
            if (got != Line::Got::Byte)
                return Ended(got, QStringLiteral("the answer to ENQ"));
            if (answer == kAck || answer == kNak || answer == kEnq)
                break;
        }
        if (answer == kAck) {
            established = true;
            break;
        }
        // Busy, or both sides want the line: the receiver yields in contention, so the wait
        // here is short; a busy receiver is asked again only after the longer pause.
        lastRefusal = answer == kNak ? QStringLiteral("the receiver is busy (NAK to ENQ)")
                                     : QStringLiteral("the receiver wants to send (ENQ to ENQ)");
        const Line::Got idle =
            line.Idle(answer == kNak ? options.busyDelay : options.contentionDelay);
        // For a pause TimedOut is the normal end; only a closed link or a stop breaks off the
        // attempts.
        if (idle != Line::Got::TimedOut)
            return Ended(idle, QStringLiteral("the line to be free"));
    }
    // No session was opened, so the link is closed without EOT. "no session" is left for the case
    // where no attempt was allowed at all.
    if (!established) {
        link.Close();
        return DeliveryResult::Retry(lastRefusal.isEmpty() ? QStringLiteral("no session")
                                                           : lastRefusal);
    }

    for (std::size_t f = 0; f < frames.size(); ++f) {
        const QString which = QStringLiteral("frame %1 of %2").arg(f + 1).arg(frames.size());
        // The loop has no bound of its own: it ends with an accepted frame, a failure or the
        // attempt limit. Resending uses the same bytes, so the frame keeps its number and the
        // receiver can recognise a repeat.
        for (int attempt = 1;; ++attempt) {
            if (!line.Send(frames[f], &error))
                return DeliveryResult::Retry(error);
            char answer = 0;
            const Line::Got got = line.Next(&answer, options.replyTimeout);
            // Silence is not answered by resending; it ends the session, and the whole delivery is
            // left for a later try.
            if (got == Line::Got::TimedOut)
                return terminate(
                    DeliveryResult::Retry(QStringLiteral("no answer to %1 within %2 s")
                                              .arg(which, Seconds(options.replyTimeout))));
            if (got != Line::Got::Byte)
                return Ended(got, QStringLiteral("the answer to ") + which);
            // EOT asks the sender to stop soon; the frame itself was taken, and the session
            // is short enough to finish.
            if (answer == kAck || answer == kEot)
                break;
            // Any byte other than ACK or EOT counts as a refusal, not just NAK. With a limit of 6,
            // the frame is sent six times before giving up.
            if (attempt >= options.frameAttempts)
                return terminate(DeliveryResult::Refused(
                    QStringLiteral("the receiver refused %1 %2 times").arg(which).arg(attempt)));
        }
    }
    QString sent;
    // The closing EOT is part of the delivery: if it cannot be written the result is Retry, even
    // though each frame was accepted.
    if (!line.Send(QByteArray(1, kEot), &sent))
        return DeliveryResult::Retry(sent);
    link.Close();
    return DeliveryResult::Delivered(
        QStringLiteral("%1 records in %2 frames").arg(records.size()).arg(frames.size()));
}

} // namespace Quenrix
