#include "common/Http.h"

#include "common/Cp936.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

QString Http::Reply::text() const
{
    return Cp936::decodeFile(body);
}

Http::Http(QObject *parent) : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
}

Http::Reply Http::get(const QUrl &url, int timeoutMs)
{
    Reply r;
    QNetworkRequest req(url);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_nam->get(req);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, [&] {
        r.timedOut = true;
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto err = reply->error();
    // An HTTP error status (content and server errors) still is a completed transfer; a
    // transport failure, such as a body cut short, is not.
    const bool httpStatusError = (err >= QNetworkReply::ContentAccessDenied && err <= QNetworkReply::UnknownContentError)
                                 || (err >= QNetworkReply::InternalServerError && err <= QNetworkReply::UnknownServerError);
    r.ok = !r.timedOut && (err == QNetworkReply::NoError || (httpStatusError && r.status > 0));
    if (r.ok)
        r.body = reply->readAll();
    if (err != QNetworkReply::NoError)
        r.error = r.timedOut ? QStringLiteral("time-out") : reply->errorString();
    reply->deleteLater();
    return r;
}

bool Http::download(const QUrl &url, const QString &path, int timeoutMs, QString *error)
{
    const Reply r = get(url, timeoutMs);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!r.ok)
        return fail(r.error);
    if (r.status != 200)
        return fail(QStringLiteral("HTTP %1").arg(r.status));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(f.errorString());
    if (f.write(r.body) != r.body.size()) {
        f.cancelWriting();
        return fail(f.errorString());
    }
    if (!f.commit())
        return fail(f.errorString());
    return true;
}
