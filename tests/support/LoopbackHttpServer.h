#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>
#include <stdexcept>
#include <utility>

namespace Quenrix::Testing {

// A one-answer HTTP server on 127.0.0.1 (ephemeral port) in the test's own thread: every
// request gets the same canned response, then the connection is closed. Runs on the Qt event
// loop, so the test must spin that loop while a client talks to it. Throws
// std::runtime_error when it cannot listen.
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
                socket->write(response);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer server;
    QByteArray response;
    int requests = 0;
    QByteArray lastRequest;
};

} // namespace Quenrix::Testing
