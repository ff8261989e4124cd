#pragma once

#include "app/delivery/DeliveryResult.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QSslSocket;

// One blocking TCP connection, optionally over TLS, for the socket transports. Made, used and
// destroyed in one thread (the delivery worker's; it needs no event loop). TLS checks the
// server's certificate and host name against the platform's CA store plus an optional site CA
// file. Waits for data in short slices so that a DeliveryStop from another thread ends them
// promptly; connecting and the TLS handshake are bounded by the connect time-out alone.
namespace Quenrix {

class SocketLink {
public:
    struct Target {
        QString host;
        int port = 0;
        bool tls = false;
        QString caFile;
    };
    enum class Read { Data, TimedOut, Closed, Stopped };

    SocketLink();
    ~SocketLink();
    SocketLink(const SocketLink&) = delete;
    SocketLink& operator=(const SocketLink&) = delete;

    // nullopt once connected (and encrypted); otherwise the attempt's Retry with the reason.
    std::optional<DeliveryResult> Open(const Target& target, std::chrono::milliseconds timeout,
                                       const DeliveryStop* stop);
    // Writes everything, waiting at most `timeout`; false with the reason.
    bool Write(const QByteArray& bytes, std::chrono::milliseconds timeout, QString* error);
    // Appends what arrives to *into; waits until something does, the time-out passes, the
    // peer closes or a stop is requested.
    Read ReadSome(QByteArray* into, std::chrono::milliseconds timeout, const DeliveryStop* stop);
    // Sends what is queued (bounded) and closes.
    void Close();

    QString ErrorText() const;

private:
    std::unique_ptr<QSslSocket> socket;
};

} // namespace Quenrix
