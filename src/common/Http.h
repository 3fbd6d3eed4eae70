#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// Requests to the vendor's server that the caller waits for: each runs a local event loop with
// a time-out (window events go on meanwhile).
class Http : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        bool ok = false;         // the transfer completed (any HTTP status)
        bool timedOut = false;
        int status = 0;          // HTTP status, 0 when none came
        QByteArray body;
        QString error;           // what went wrong, for the log

        // The body as text (UTF-8 when valid, else GB18030), line ends kept.
        QString text() const;
    };

    explicit Http(QObject *parent = nullptr);

    static constexpr int DefaultTimeoutMs = 30000;

    Reply get(const QUrl &url, int timeoutMs = DefaultTimeoutMs);

    // Downloads to a file through QSaveFile; the file is written (replacing an older one) only
    // when the transfer completed with status 200. Returns whether it was.
    bool download(const QUrl &url, const QString &path, int timeoutMs = DefaultTimeoutMs,
                  QString *error = nullptr);

private:
    QNetworkAccessManager *m_nam;
};
