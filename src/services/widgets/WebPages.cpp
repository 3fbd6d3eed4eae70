#include "services/widgets/WebPages.h"

#include "ui/widgets/WebView.h"
#include "common/TextFile.h"

#include <QDesktopServices>

namespace WebPages {

bool openInBrowser(const QString &address)
{
    const QUrl url(address);
    // Any other scheme, or an address that does not parse, is refused before QDesktopServices sees
    // it.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

void onLoaded(QWidget *view, QObject *context, std::function<void(const QString &url)> loaded)
{
    auto *web = qobject_cast<WebFrame *>(view);
    if (!web)
        return;
    // With `context` as the receiver, the connection ends when the context is destroyed. A failed
    // load (ok false) is ignored.
    QObject::connect(web, &WebFrame::loadFinished, context, [web, loaded](bool ok) {
        if (ok)
            loaded(WebView::locationUrl(web));
    });
}

void bodyHtml(QWidget *view, QObject *context, std::function<void(const QString &html)> done)
{
    // A plain-text page is shown inside a <pre> of the browser's own: its text is the page.
    static const QString script = QStringLiteral(
        "(function(){var b=document.body;if(!b)return '';"
        "return document.contentType==='text/plain'?'<PRE>'+b.textContent+'</PRE>':b.innerHTML;})()");
    // The script's answer is turned into a string and its line breaks into CR LF before `done`
    // sees it. A page with no body gives the script's empty string.
    WebView::evaluate(view, script, context, [done](const QVariant &v) { done(TextFile::toCrLf(v.toString())); });
}

} // namespace WebPages
