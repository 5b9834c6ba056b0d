#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

// A web server on 127.0.0.1 that counts who reaches it: every connection, and the first line of every
// request read on one. It answers each request with a small page, so that a page that reached it
// would have something to show.
class CountingServer : public QObject {
    Q_OBJECT
public:
    CountingServer();

    // http://127.0.0.1:<port> without a closing slash.
    QByteArray origin() const;
    QByteArray secureOrigin() const;
    int connections() const { return connectionCount; }
    // The request lines read, such as "GET /style.css HTTP/1.1".
    QList<QByteArray> requests() const { return requestLines; }

private:
    void accept();

    QTcpServer server;
    int connectionCount = 0;
    QList<QByteArray> requestLines;
};
