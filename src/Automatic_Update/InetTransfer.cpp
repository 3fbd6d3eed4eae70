/*
 * Runs one HTTP GET at a time through its own QNetworkAccessManager and turns the reply's signals
 * into the numbered transfer states. Execute drops any earlier reply and clears the stored
 * response before it starts a new one. Every handler checks m_last, so the states emitted only
 * ever rise and a repeated signal adds nothing. onFinished ends the transfer with 11 or 12 and, on
 * 12, keeps the headers and the body; GetChunk then hands out that body in order from m_taken.
 */
#include "Automatic_Update/InetTransfer.h"

#include <QNetworkReply>
#include <QNetworkRequest>

InetTransfer::InetTransfer(QObject *parent)
    : QObject(parent)
{
}

InetTransfer::~InetTransfer()
{
    // Aborts a reply still running, so its finished signal never reaches a destroyed object.
    Cancel();
}

void InetTransfer::state(int s)
{
    m_last = s;
    emit StateChanged(s);
}

void InetTransfer::Execute(const QUrl &url)
{
    // Cancel disconnects the old reply before aborting it, so that reply's finished signal cannot
    // end the new transfer.
    Cancel();
    m_headers.clear();
    m_body.clear();
    m_taken = 0;
    m_status = 0;
    m_last = 0;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The body as the server sends it, so that its length is the announced one.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(TimeoutMs);
    QNetworkReply *reply = m_nam.get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
        // metaDataChanged and downloadProgress fire many times; this guard keeps each state to a
        // single emission, in rising order.
        if (m_last < 2) {
            state(2);
            state(3);
        }
    });
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        if (m_last < 4) {
            state(4);
            state(5);
            state(6);
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        if (m_last < 7)
            state(7);
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (m_last < 8)
            state(8);
        // The aborted reply finishes with OperationCanceledError, which lies outside both HTTP
        // status ranges, so onFinished reports 11.
        if (received > MaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &InetTransfer::onFinished);
    // State 1 is emitted before Execute returns, after every handler is connected.
    state(1);
}

void InetTransfer::Cancel()
{
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void InetTransfer::onFinished()
{
    QNetworkReply *reply = m_reply;
    // Null after Cancel, or once the QPointer sees the reply deleted.
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    // 0 when no HTTP status line arrived.
    m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto err = reply->error();
    // An HTTP error status still is a complete response; a transport failure (a body cut short
    // included) is not.
    const bool httpStatusError =
        (err >= QNetworkReply::ContentAccessDenied && err <= QNetworkReply::UnknownContentError)
        || (err >= QNetworkReply::InternalServerError && err <= QNetworkReply::UnknownServerError);
    // For example, a 404 comes with ContentNotFoundError and status 404, so it goes on to 12; a
    // refused connection has status 0, so it ends in 11.
    if (err != QNetworkReply::NoError && !(httpStatusError && m_status > 0)) {
        state(11);
        return;
    }
    m_headers = reply->rawHeaderPairs();
    m_body = reply->readAll();
    // A body that arrived without any progress signal still passes through 8 before 12; an empty
    // body skips 8.
    if (m_last < 8 && !m_body.isEmpty())
        state(8);
    state(12);
}

QByteArray InetTransfer::GetHeader(const QByteArray &name) const
{
    for (const auto &h : m_headers) {
        // The first header with a matching name wins.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

QByteArray InetTransfer::GetChunk(int size)
{
    // Once m_taken reaches the end, mid returns nothing and m_taken stops growing.
    const QByteArray chunk = m_body.mid(m_taken, size);
    m_taken += chunk.size();
    return chunk;
}
