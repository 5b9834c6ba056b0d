/*
 * Listens on a port the system picks, records connections and request lines, and answers each
 * request with the same small page. It works through signals, so the thread's event loop must be
 * running.
 */
#include "tests/support/CountingServer.h"

#include <QTcpSocket>

CountingServer::CountingServer() {
    server.listen(QHostAddress::LocalHost);
    connect(&server, &QTcpServer::newConnection, this, &CountingServer::accept);
}

QByteArray CountingServer::origin() const {
    return "http://127.0.0.1:" + QByteArray::number(server.serverPort());
}

QByteArray CountingServer::secureOrigin() const {
    return "https://127.0.0.1:" + QByteArray::number(server.serverPort());
}

void CountingServer::accept() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        ++connectionCount;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Works on whole lines; a partial one waits for more data.
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine().trimmed();
                if (line.contains(" HTTP/")) {
                    requestLines << line;
                } else if (line.isEmpty()) {
                    // The empty line ends the request's headers, so the reply goes out now.
                    const QByteArray body = "<html><body><p>Страница из сети</p></body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                  "Content-Length: " +
                                  QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                    return;
                }
            }
        });
    }
}
