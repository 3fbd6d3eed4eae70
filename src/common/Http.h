#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

// Requests to the vendor's server that the caller waits for: each runs a local event loop with
// a time-out (window events go on meanwhile).
//
// Every request keeps at most what it fetches can need (Body): a reply whose body is larger is
// not read on once past that, counts as failed, and says so in its error for the caller's log
// line. A redirect is followed only to the same host (from http to https at most): the
// vendor's paths never hand the program to another server.
class Http : public QObject
{
    Q_OBJECT
public:
    // What a request fetches, and so the most of its body that is kept.
    enum class Body {
        Discarded, // only the answer matters (a start-up notice): nothing of the body is read
        TextPage,  // a short page of text (an answer, an address, a list)
        Script,    // a decoding file or a template's item file
        Picture,   // a template's form picture
    };
    static qint64 maxBytes(Body body);

    struct Reply
    {
        bool ok = false;         // the transfer completed (any HTTP status)
        bool timedOut = false;
        bool tooLarge = false;   // the body passed its ceiling: reading stopped
        bool redirectRefused = false; // the server sent the request to another host
        int status = 0;          // HTTP status, 0 when none came
        QByteArray body;
        QString error;           // what went wrong, for the log

        // The body as text (UTF-8 when valid, else GB18030), line ends kept.
        QString text() const;
    };

    explicit Http(QObject *parent = nullptr);

    static constexpr int DefaultTimeoutMs = 30000;
    static constexpr int MaxRedirects = 5;

    Reply get(const QUrl &url, Body body, int timeoutMs = DefaultTimeoutMs);

    // Downloads to a file through WholeFile; the file is written (replacing an older one) only
    // when the transfer completed with status 200. Returns whether it was.
    bool download(const QUrl &url, const QString &path, Body body, int timeoutMs = DefaultTimeoutMs,
                  QString *error = nullptr);

    // The same request for a caller that does not wait: `done` gets the reply when it ends
    // (not when `context` has gone first).
    static void getLater(QNetworkAccessManager *nam, const QUrl &url, Body body, int timeoutMs, QObject *context,
                         std::function<void(const Reply &)> done);

private:
    QNetworkAccessManager *m_nam;
};
