#include "services/widgets/WebPages.h"

#include "common/TextFile.h"

#include <QDesktopServices>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace WebPages {

bool openInBrowser(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

void onLoaded(QWidget *view, QObject *context, std::function<void(const QString &url)> loaded)
{
    auto *web = qobject_cast<QWebEngineView *>(view);
    if (!web)
        return;
    QObject::connect(web, &QWebEngineView::loadFinished, context, [web, loaded](bool ok) {
        if (ok)
            loaded(web->url().toString());
    });
}

void bodyHtml(QWidget *view, QObject *context, std::function<void(const QString &html)> done)
{
    auto *web = qobject_cast<QWebEngineView *>(view);
    if (!web) {
        done(QString());
        return;
    }
    // A plain-text page is shown inside a <pre> of the browser's own: its text is the page.
    static const QString script = QStringLiteral(
        "(function(){var b=document.body;if(!b)return '';"
        "return document.contentType==='text/plain'?'<PRE>'+b.textContent+'</PRE>':b.innerHTML;})()");
    QPointer<QObject> guard(context);
    web->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [guard, done](const QVariant &v) {
        if (guard)
            done(TextFile::toCrLf(v.toString()));
    });
}

} // namespace WebPages
