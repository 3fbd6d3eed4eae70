/*
 * Runs GET requests and enforces the rules Http states for them. startGet sends each request, and
 * a Transfer watches the reply for its size ceiling, its redirects and its time-out, then hands
 * one Reply to a callback when the reply finishes. get waits for that callback in a local event
 * loop. getLater calls back only while its context object lives. download runs get and writes the
 * body through WholeFile.
 */
#include "common/Http.h"

#include "common/Cp936.h"
#include "common/WholeFile.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace {

// What Qt keeps of a reply beyond what has been read: the rest waits in the connection.
constexpr qint64 ReadBufferBytes = 256 * 1024;

bool sameServer(const QUrl &from, const QUrl &to)
{
    const bool upgrade = from.scheme() == u"http" && to.scheme() == u"https";
    return (to.scheme() == from.scheme() || upgrade) && to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
}

// One request under the rules of Http: its ceiling, its redirects, its time-out.
class Transfer : public QObject
{
public:
    // The Transfer is parented to the reply, so the reply's deleteLater in onFinished removes
    // both.
    Transfer(QNetworkReply *reply, const QUrl &url, Http::Body body, int timeoutMs,
             std::function<void(const Http::Reply &)> done)
        : QObject(reply) // goes with its reply, also when the network access manager ends it
        , m_reply(reply)
        , m_current(url)
        , m_max(Http::maxBytes(body))
        , m_discard(body == Http::Body::Discarded)
        , m_done(std::move(done))
    {
        // A small read buffer stops Qt from pulling a large body into memory ahead of the reads
        // that check the ceiling.
        reply->setReadBufferSize(ReadBufferBytes);
        connect(reply, &QNetworkReply::metaDataChanged, this, &Transfer::onMetaData);
        connect(reply, &QNetworkReply::readyRead, this, &Transfer::onReadyRead);
        connect(reply, &QNetworkReply::redirected, this, &Transfer::onRedirected);
        connect(reply, &QNetworkReply::finished, this, &Transfer::onFinished);
        m_timer.setSingleShot(true);
        // timedOut is set before the abort, so that onFinished reports "time-out" and not the
        // abort's error text.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_r.timedOut = true;
            m_reply->abort();
        });
        m_timer.start(timeoutMs);
    }

private:
    void stop(const QString &why)
    {
        m_r.error = why;
        m_reply->abort();
    }
    // From inside the reply's own report of its headers, which an abort must not interrupt.
    void stopSoon()
    {
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    void onMetaData()
    {
        if (m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
            return; // a redirect: onRedirected decides
        if (m_discard) {
            // The status is all that is wanted; the body is never read.
            m_r.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // Any status above zero counts as an answer. The abort that follows makes the reply
            // end with an error, so ok in discard mode rests on m_answered instead.
            m_answered = m_r.status > 0;
            stopSoon();
            return;
        }
        bool known = false;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // An unknown or missing length passes here, and onReadyRead then enforces the ceiling as
        // bytes arrive.
        if (known && announced > m_max) {
            m_r.tooLarge = true;
            m_r.error = QStringLiteral("the reply announces %1 bytes, more than the %2 kept for it").arg(announced).arg(m_max);
            stopSoon();
        }
    }

    void onReadyRead()
    {
        if (m_discard || m_r.tooLarge) {
            m_reply->skip(m_reply->bytesAvailable());
            return;
        }
        // At most one byte past the ceiling is read, which is enough to prove an overflow. For
        // example, with TextPage (1048576) and 1048000 bytes held, up to 577 bytes are read, and
        // 577 arriving makes 1048577, which is too large.
        m_r.body += m_reply->read(m_max + 1 - m_r.body.size());
        if (m_r.body.size() > m_max) {
            m_r.tooLarge = true;
            m_r.body.clear();
            stop(QStringLiteral("the reply is larger than the %1 bytes kept for it: reading stopped").arg(m_max));
        }
    }

    void onRedirected(const QUrl &to)
    {
        if (!sameServer(m_current, to)) {
            m_r.redirectRefused = true;
            stop(QStringLiteral("a redirect to another server was refused: ") + to.toString(QUrl::RemoveUserInfo));
            return;
        }
        m_current = to;
        // Under the user-verified policy, the redirect goes on only after this signal. m_current
        // moves on, so the next hop is compared with this host.
        emit m_reply->redirectAllowed();
    }

    void onFinished()
    {
        m_timer.stop();
        // The last bytes can arrive without a readyRead before finished, so they are read here
        // under the same ceiling.
        if (!m_r.tooLarge && !m_discard && m_reply->isOpen())
            onReadyRead(); // what is left
        const auto err = m_reply->error();
        if (!m_discard)
            m_r.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // An HTTP error status (content and server errors) still is a completed transfer; a
        // transport failure, such as a body cut short, is not.
        const bool httpStatusError =
            (err >= QNetworkReply::ContentAccessDenied && err <= QNetworkReply::UnknownContentError) ||
            (err >= QNetworkReply::InternalServerError && err <= QNetworkReply::UnknownServerError);
        // Any refusal fails the transfer, even when Qt saw no error.
        const bool refused = m_r.timedOut || m_r.tooLarge || m_r.redirectRefused;
        if (m_discard)
            m_r.ok = !refused && m_answered;
        else
            m_r.ok = !refused && (err == QNetworkReply::NoError || (httpStatusError && m_r.status > 0));
        if (!m_r.ok) {
            m_r.body.clear();
            if (m_r.timedOut)
                m_r.error = QStringLiteral("time-out");
            else if (m_r.error.isEmpty())
                m_r.error = m_reply->errorString();
        } else if (err != QNetworkReply::NoError && !m_discard) {
            m_r.error = m_reply->errorString();
        }
        m_reply->deleteLater();
        // deleteLater is deferred, so the reply still exists while the callback runs.
        m_done(m_r);
    }

    QNetworkReply *m_reply;
    QUrl m_current;
    qint64 m_max;
    bool m_discard;
    bool m_answered = false;
    std::function<void(const Http::Reply &)> m_done;
    QTimer m_timer;
    Http::Reply m_r;
};

QNetworkReply *startGet(QNetworkAccessManager *nam, const QUrl &url)
{
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(Http::MaxRedirects);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The body as the server sends it: the ceiling counts what arrives, and no small packed
    // reply unpacks into a huge one.
    req.setRawHeader("Accept-Encoding", "identity");
    return nam->get(req);
}

} // namespace

qint64 Http::maxBytes(Body body)
{
    // The ceilings are 1 MiB for a text page, 4 MiB for a script and 8 MiB for a picture.
    // Discarded keeps nothing.
    switch (body) {
    case Body::Discarded:
        return 0;
    case Body::TextPage:
        return 1 << 20;
    case Body::Script:
        return 4 << 20;
    case Body::Picture:
        return 8 << 20;
    }
    return 0;
}

QString Http::Reply::text() const
{
    return Cp936::decodeFile(body);
}

Http::Http(QObject *parent) : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
}

Http::Reply Http::get(const QUrl &url, Body body, int timeoutMs)
{
    Reply r;
    bool ended = false;
    QEventLoop loop;
    getLater(m_nam, url, body, timeoutMs, &loop, [&](const Reply &answer) {
        r = answer;
        ended = true;
        loop.quit();
    });
    // The check skips the loop if the callback has already ended it, since quit() before exec()
    // would not stop it.
    if (!ended)
        loop.exec();
    return r;
}

void Http::getLater(QNetworkAccessManager *nam, const QUrl &url, Body body, int timeoutMs, QObject *context,
                    std::function<void(const Reply &)> done)
{
    QPointer<QObject> alive(context);
    // The QPointer drops the reply when context is destroyed first. The Transfer still runs and
    // frees itself with its reply.
    new Transfer(startGet(nam, url), url, body, timeoutMs, [alive, done = std::move(done)](const Reply &r) {
        if (alive)
            done(r);
    });
}

bool Http::download(const QUrl &url, const QString &path, Body body, int timeoutMs, QString *error)
{
    const Reply r = get(url, body, timeoutMs);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!r.ok)
        return fail(r.error);
    // Only 200 is written. Another completed status, such as 404, fails with its number while the
    // older file stays.
    if (r.status != 200)
        return fail(QStringLiteral("HTTP %1").arg(r.status));
    WriteFailure why;
    if (!WholeFile::write(path, r.body, &why))
        return fail(why.error().description());
    return true;
}
