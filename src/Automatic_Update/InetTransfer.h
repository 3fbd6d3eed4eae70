#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// One GET at a time whose progress arrives as the transfer states the installer shows:
//   1 looking up the host, 2 host found, 3 connecting, 4 connected, 5 sending the request,
//   6 request sent, 7 receiving the response, 8 response received (the body is coming),
//   11 error (no complete response: no connection, a body cut short, time-out),
//   12 response complete (whatever its HTTP status).
// After 12 the reply's headers, status and body (taken in chunks) can be read.
class InetTransfer : public QObject
{
    Q_OBJECT
public:
    explicit InetTransfer(QObject *parent = nullptr);
    ~InetTransfer() override;

    static constexpr int TimeoutMs = 60000; // without any data moving
    static constexpr qint64 MaxBytes = 0x7FFFFFFF;

    void Execute(const QUrl &url);
    void Cancel();

    int status() const { return m_status; }
    // A header of the completed response, "" when it has none.
    QByteArray GetHeader(const QByteArray &name) const;
    // The next part of the body, at most `size` bytes; empty once it is all taken.
    QByteArray GetChunk(int size);

signals:
    void StateChanged(int state);

private:
    void onFinished();
    void state(int s);

    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_body;
    qsizetype m_taken = 0;
    int m_status = 0;
    int m_last = 0;
};
