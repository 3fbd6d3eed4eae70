#include "capture/WebView.h"

#include <QUrl>
#include <QWebEngineView>

namespace WebView {

QWidget *create(QWidget *parent, const QString &name, bool real)
{
    QWidget *w = real ? new QWebEngineView(parent) : new QWidget(parent);
    w->setObjectName(name);
    return w;
}

void navigate(QWidget *view, const QString &url)
{
    if (auto *web = qobject_cast<QWebEngineView *>(view))
        web->setUrl(QUrl(url));
}

} // namespace WebView
