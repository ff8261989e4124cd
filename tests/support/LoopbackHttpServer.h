#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <stdexcept>
#include <utility>

namespace Quenrix::Testing {

// A one-answer HTTP server on 127.0.0.1 (ephemeral port) in the test's own thread: every
// request gets the same canned response, then the connection is closed. Trickle() makes it a
// slow server that sends the body one byte at a time. Runs on the Qt event loop, so the test
// must spin that loop while a client talks to it. Throws std::runtime_error when it cannot
// listen.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(QByteArray response_) : response(std::move(response_))
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen on 127.0.0.1: "
                                     + server.errorString().toStdString());
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] { Accept(); });
    }

    // A complete HTTP/1.1 response with Content-Length and "Connection: close".
    static QByteArray Response(int status, const QByteArray& reason, const QByteArray& body,
                               const QByteArray& contentType = "application/json")
    {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: "
               + contentType + "\r\nContent-Length: " + QByteArray::number(body.size())
               + "\r\nConnection: close\r\n\r\n" + body;
    }

    quint16 Port() const { return server.serverPort(); }
    QUrl Url(const QString& path = QStringLiteral("/assets/files/codes.json")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path));
    }
    // Request heads received so far, and the last one.
    int Requests() const { return requests; }
    const QByteArray& LastRequest() const { return lastRequest; }

    // From now on the head goes out at once and the body one byte every `intervalMs`.
    void Trickle(int intervalMs) { trickleMs = intervalMs; }
    // Body bytes sent so far while trickling.
    int TrickledBytes() const { return trickled; }

    // A redirect to `location`.
    static QByteArray Redirect(const QByteArray& location)
    {
        return "HTTP/1.1 302 Found\r\nLocation: " + location
               + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

    // A port nothing listens on (it was free a moment ago).
    static quint16 ClosedPort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            throw std::runtime_error("cannot listen on 127.0.0.1");
        return probe.serverPort();
    }

private:
    void Accept()
    {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                *received += socket->readAll();
                const qsizetype end = received->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                ++requests;
                lastRequest = received->left(end);
                received->clear();
                if (trickleMs > 0)
                    return StartTrickle(socket);
                socket->write(response);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void StartTrickle(QTcpSocket* socket)
    {
        const qsizetype head = response.indexOf("\r\n\r\n") + 4;
        socket->write(response.left(head));
        auto* timer = new QTimer(socket);
        auto next = std::make_shared<qsizetype>(head);
        QObject::connect(timer, &QTimer::timeout, socket, [this, socket, timer, next] {
            if (*next >= response.size()) {
                timer->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(response.mid((*next)++, 1));
            ++trickled;
        });
        timer->start(trickleMs);
    }

    QTcpServer server;
    QByteArray response;
    int trickleMs = 0;
    int trickled = 0;
    int requests = 0;
    QByteArray lastRequest;
};

} // namespace Quenrix::Testing
