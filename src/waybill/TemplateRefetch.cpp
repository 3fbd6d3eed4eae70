/*
 * Asks the vendor's server for one template by name without blocking and, once the reply page
 * arrives, downloads and stores that template's files and row. Template_refetch marks the name in
 * m_running and queues a GET on the object's own network manager through Http::getLater. The
 * callback logs a failed request and always passes on to answer. answer parses the page, calls
 * TemplatePair::download only when the reply names the same template, clears the mark, tells the
 * user the outcome in a message box, and emits the signals. m_running is the state these steps
 * share.
 */
#include "waybill/TemplateRefetch.h"

#include "common/Cp936.h"
#include "common/ErrLog.h"
#include "common/Http.h"
#include "common/Vb.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>

namespace {

const QString RefetchTitle = QStringLiteral("Velto打单");
// The request's time limit in milliseconds, passed to getLater.
constexpr int TimeoutMs = 30000;
const QString LogTag = QStringLiteral("Template_refetch");

// "&amp;" is replaced last so that "&amp;lt;" becomes the text "&lt;" rather than "<"; replacing
// it first would decode twice.
QString unescapeHtml(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// The html of the page's body, as the browser's body element gives it.
QString bodyOf(const QString &page)
{
    // The greedy capture runs from the first body start tag to the last "</body>". Without a body
    // element the whole page is used, and the result is trimmed either way.
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(page);
    return (m.hasMatch() ? m.captured(1) : page).trimmed();
}

} // namespace

TemplateRefetch::TemplateRefetch(MainShell &shell, BaseUrl baseUrl, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_baseUrl(std::move(baseUrl))
    , m_nam(new QNetworkAccessManager(this))
{}

TemplateRefetch::~TemplateRefetch() = default;

QUrl TemplateRefetch::requestUrl(const QString &base, const QString &name, double secondsSinceMidnight)
{
    QUrl url(base);
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/vqpo/board/qu_id.asp"), QUrl::StrictMode);
    url.setQuery(QStringLiteral("nm=") + QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral("&t=") +
                     QString::number(secondsSinceMidnight, 'f', 2),
                 QUrl::StrictMode);
    return url;
}

// The body is split only at its first two slashes: "EMS/77/x1^2" gives name "EMS", id "77" and alt
// "x1^2"; "EMS/77" gives an empty alt, and any later slashes stay in the alt. Each part is
// HTML-unescaped.
std::optional<TemplateListing> TemplateRefetch::parseReply(const QString &page)
{
    const QString body = bodyOf(page);
    const qsizetype first = body.indexOf(u'/');
    if (first < 0)
        return std::nullopt;
    const qsizetype second = body.indexOf(u'/', first + 1);
    TemplateListing t;
    t.name = unescapeHtml(body.left(first));
    t.id = unescapeHtml(second < 0 ? body.mid(first + 1) : body.mid(first + 1, second - first - 1));
    t.alt = second < 0 ? QString() : unescapeHtml(body.mid(second + 1));
    return t;
}

void TemplateRefetch::Template_refetch(const QString &name)
{
    // A repeated call for a name already in flight returns silently, with no request and no
    // message.
    if (m_running.contains(name))
        return;
    m_running.insert(name);
    // Milliseconds since midnight turned into seconds, sent as the "t" value.
    const double seconds = QTime(0, 0).msecsTo(QTime::currentTime()) / 1000.0;
    Http::getLater(m_nam, requestUrl(m_baseUrl(), name, seconds), Http::Body::TextPage, TimeoutMs, this,
                   [this, name](const Http::Reply &r) {
                       // A failed or non-200 reply is logged but still goes to answer, so the
                       // running mark is cleared and the user is shown the failure message.
                       const bool arrived = r.ok && r.status == 200;
                       if (!arrived)
                           Err_Log(LogTag, 0, name + QStringLiteral(": qu_id: ") +
                                                  (r.ok ? QStringLiteral("HTTP %1").arg(r.status) : r.error));
                       answer(name, r.body, arrived);
                   });
}

void TemplateRefetch::answer(const QString &name, const QByteArray &page, bool arrived)
{
    // A template the full disk kept out is told after the message that it did not arrive.
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    bool stored = false;
    // The page is decoded from CP936 before parsing; a reply that did not arrive skips parsing and
    // counts as not stored.
    const std::optional<TemplateListing> t = arrived ? parseReply(Cp936::decodeFile(page)) : std::nullopt;
    // A reply that names another template writes nothing.
    if (t && t->name == name) {
        Http http;
        const QString why = TemplatePair::download(http, m_baseUrl(), *t);
        stored = why.isEmpty();
        if (!stored)
            Err_Log(LogTag, 0, name + QStringLiteral(": ") + why);
    }
    // The mark is cleared before the signals are emitted, so isRunning already reports false to
    // their listeners.
    m_running.remove(name);
    if (stored) {
        // templateStored fires before the message box, and finished fires only after it.
        emit templateStored(name);
        m_shell.msgBox(QStringLiteral("快递模版：") + name +
                           QStringLiteral("已经成功下载，点[确定]后，继续刚才的工作！"),
                       MsgBoxStyle::Exclamation, RefetchTitle);
    } else {
        m_shell.msgBox(QStringLiteral("刚才尝试下载快递模版：") + name +
                           QStringLiteral("未能成功，请在[设置][下载快递模版]下载！"),
                       MsgBoxStyle::Exclamation, RefetchTitle);
    }
    emit finished(name, stored);
}
