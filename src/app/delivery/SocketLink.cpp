/*
 * Wraps a blocking Qt socket: Open connects, Write and ReadSome move bytes, and Close ends the
 * connection in order. Write and ReadSome use the socket unchecked, so Open must have returned
 * nullopt first, and again after a Close. Each call turns its time-out into one deadline that all
 * its waits share. The stop flag is looked at when Open begins and between the waits of ReadSome,
 * not within Write.
 */
#include "app/delivery/SocketLink.h"

#include <QDeadlineTimer>
#include <QSslConfiguration>
#include <QSslSocket>

#include <algorithm>

namespace Quenrix {
namespace {

// How often a wait looks at the stop flag.
constexpr int kSliceMs = 50;

// Never negative, because Qt's wait functions take -1 as no time-out at all.
int Remaining(const QDeadlineTimer& deadline)
{
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

SocketLink::SocketLink() = default;
// Drops the connection at once, along with anything unsent; Close is the orderly way.
SocketLink::~SocketLink()
{
    if (socket)
        socket->abort();
}

std::optional<DeliveryResult>
SocketLink::Open(const Target& target, std::chrono::milliseconds timeout, const DeliveryStop* stop)
{
    const QString where = QStringLiteral("%1:%2").arg(target.host).arg(target.port);
    // Like every failure in Open this is a Retry: it says nothing about the message itself, so the
    // entry is not refused.
    if (stop && stop->Requested())
        return DeliveryResult::Retry(QStringLiteral("delivery stopped"));
    socket = std::make_unique<QSslSocket>();
    const QDeadlineTimer deadline(timeout);
    if (target.tls) {
        if (!QSslSocket::supportsSsl())
            return DeliveryResult::Retry(QStringLiteral("TLS is not available on this system"));
        QSslConfiguration config = socket->sslConfiguration();
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!target.caFile.isEmpty() && !config.addCaCertificates(target.caFile))
            return DeliveryResult::Retry(QStringLiteral("cannot read the CA file ")
                                         + target.caFile);
        socket->setSslConfiguration(config);
        socket->connectToHostEncrypted(target.host, static_cast<quint16>(target.port));
        // One wait covers both the connection and the handshake. The minimum of 1 ms gives even a
        // spent deadline one short try.
        if (!socket->waitForEncrypted(std::max(1, Remaining(deadline)))) {
            QString errors;
            for (const QSslError& error : socket->sslHandshakeErrors())
                errors += QStringLiteral("; ") + error.errorString();
            // The three texts go in with a single arg call, so a percent sign in an error text is
            // not taken for a place marker.
            return DeliveryResult::Retry(
                CleanReason(QStringLiteral("cannot connect over TLS to %1: %2%3")
                                .arg(where, socket->errorString(), errors)));
        }
    } else {
        socket->connectToHost(target.host, static_cast<quint16>(target.port));
        if (!socket->waitForConnected(std::max(1, Remaining(deadline))))
            return DeliveryResult::Retry(CleanReason(
                QStringLiteral("cannot connect to %1: %2").arg(where, socket->errorString())));
    }
    return std::nullopt;
}

bool SocketLink::Write(const QByteArray& bytes, std::chrono::milliseconds timeout, QString* error)
{
    const QDeadlineTimer deadline(timeout);
    // This only queues the bytes in the socket; the loop below waits for them to go out.
    if (socket->write(bytes) != bytes.size()) {
        *error = CleanReason(QStringLiteral("cannot send: ") + socket->errorString());
        return false;
    }
    while (socket->bytesToWrite() > 0) {
        if (deadline.hasExpired()
            || !socket->waitForBytesWritten(std::max(1, Remaining(deadline)))) {
            // The empty buffer decides, not the result of the wait: a failed or late wait with
            // nothing left to write is still a success.
            if (socket->bytesToWrite() == 0)
                break;
            *error = CleanReason(QStringLiteral("cannot send: ") + socket->errorString());
            return false;
        }
    }
    return true;
}

SocketLink::Read SocketLink::ReadSome(QByteArray* into, std::chrono::milliseconds timeout,
                                      const DeliveryStop* stop)
{
    const QDeadlineTimer deadline(timeout);
    for (;;) {
        // Checked before the connection state, so bytes that arrived just before the peer closed
        // are still returned; Closed is reported once they are read.
        if (socket->bytesAvailable() > 0) {
            into->append(socket->readAll());
            return Read::Data;
        }
        if (socket->state() != QAbstractSocket::ConnectedState)
            return Read::Closed;
        if (stop && stop->Requested())
            return Read::Stopped;
        if (deadline.hasExpired())
            return Read::TimedOut;
        // Waits one slice at a time: 120 ms are waited as about 50, 50 and 20, with the stop flag
        // checked between. A slice that times out only loops; another error with nothing to read
        // counts as closed.
        if (!socket->waitForReadyRead(std::clamp(Remaining(deadline), 1, kSliceMs))
            && socket->error() != QAbstractSocket::SocketTimeoutError
            && socket->bytesAvailable() == 0)
            return Read::Closed;
    }
}

void SocketLink::Close()
{
    if (!socket)
        return;
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->flush();
        socket->disconnectFromHost();
        // disconnectFromHost may already have finished when nothing was left to send; otherwise
        // the rest gets at most one second.
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(1000);
    }
    socket.reset();
}

QString SocketLink::ErrorText() const
{
    // Empty before Open and after Close, so the text must be fetched before closing.
    return socket ? CleanReason(socket->errorString()) : QString();
}

} // namespace Quenrix
