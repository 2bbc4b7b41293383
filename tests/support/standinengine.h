// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in search engine for the web search tests and benchmarks: a small HTTP server on
// 127.0.0.1 that answers "/search?q=WORD" with a result page in the engine's old layout
// for the words it knows, a page of its own for the words it is given one, a page without
// results for the others, an HTTP error status (with a page) for the words it is told to
// fail, a redirect for the words it is told to send elsewhere, a connection closed without
// an answer for the words it is told to drop, and no answer at all for the words it is told
// to hold; other paths it is given a page for it answers with that page (an engine's own
// refusal pages), the rest with 404. It counts the requests per word.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

class StandInEngine {
public:
    StandInEngine() {
        server_.listen(QHostAddress::LocalHost);
        port_ = server_.serverPort();
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { Serve(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

    // Stops taking connections, so that they are refused, or takes them again on the same
    // port.
    bool Listen(bool on) {
        if (!on) {
            server_.close();
            return true;
        }
        return server_.listen(QHostAddress::LocalHost, port_);
    }

    // The count text as the page writes it, e.g. "1,230"; exact: "из" instead of
    // "из примерно".
    void Knows(const QString& word, const QString& countText, bool exact = false) {
        pages_[word] = ResultPage(word, countText, exact);
    }
    // The result page for word, with extra mark-up at the end of its body.
    static QString ResultPage(const QString& word, const QString& countText, bool exact = false,
                              const QString& extra = QString()) {
        return QStringLiteral("<html><head><title>%1</title></head><body><table><tr><td>"
                              "<font size=-1>Результаты <b>1</b> - <b>10</b> из %2<b>%3</b>"
                              " для <b>%1</b></font></td></tr></table>%4</body></html>")
            .arg(word, exact ? QString() : QStringLiteral("примерно "), countText, extra);
    }
    void Serves(const QString& word, const QString& page) { pages_[word] = page; }
    // Answers word with an HTTP status such as "503 Service Unavailable", or "" to answer
    // as usual again.
    void Fails(const QString& word, const QByteArray& status) { failed_[word] = status; }
    // Answers word with a redirect (302) to location, or "" to answer as usual again.
    void Redirects(const QString& word, const QString& location) { redirected_[word] = location; }
    // Answers requests for path (without the query) with page.
    void ServesAt(const QString& path, const QString& page) { paths_[path] = page; }
    // Reads the request for word and closes the connection without an answer.
    void Drops(const QString& word, bool on = true) { dropped_[word] = on; }
    // Reads the request for word and never answers it.
    void Holds(const QString& word) { held_[word] = true; }

    int Requests(const QString& word) const { return requests_.value(word); }
    int AllRequests() const {
        int all = 0;
        for (int n : requests_) {
            all += n;
        }
        return all;
    }

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& request = buffers_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        const QList<QByteArray> first = request.left(request.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        const QUrl url(QString::fromLatin1(first.value(1)));
        QByteArray status = "200 OK";
        QByteArray headers;
        QString body;
        if (url.path() == QStringLiteral("/search")) {
            const QString word =
                QUrlQuery(url).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
            ++requests_[word];
            if (held_.value(word)) {
                return;
            }
            if (dropped_.value(word)) {
                socket->abort();
                return;
            }
            if (!redirected_.value(word).isEmpty()) {
                status = "302 Found";
                headers = "Location: " + redirected_.value(word).toUtf8() + "\r\n";
            } else if (!failed_.value(word).isEmpty()) {
                status = failed_.value(word);
                // An error page that looks like a result page: only the status tells.
                body = ResultPage(word, QStringLiteral("99"));
            } else {
                body = pages_.value(word, QStringLiteral("<html><body><p>По запросу <b>%1</b> "
                                                         "ничего не найдено.</p></body></html>")
                                              .arg(word));
            }
        } else if (paths_.contains(url.path())) {
            body = paths_.value(url.path());
        } else {
            status = "404 Not Found";
        }
        const QByteArray bytes = body.toUtf8();
        socket->write("HTTP/1.1 " + status + "\r\n" + headers +
                      "Content-Type: text/html; charset=utf-8\r\n" + "Content-Length: " +
                      QByteArray::number(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    quint16 port_ = 0;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QMap<QString, QString> pages_;
    QMap<QString, QByteArray> failed_;
    QMap<QString, QString> redirected_;
    QMap<QString, QString> paths_;
    QMap<QString, bool> dropped_;
    QMap<QString, bool> held_;
    QMap<QString, int> requests_;
};
