#include "capture/WebView.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace WebView {

namespace {
const char *kUrl = "url";
} // namespace

QWidget *create(QWidget *parent, const QString &name, bool real, QWebEngineProfile *profile)
{
    QWidget *w = nullptr;
    if (!real)
        w = new QWidget(parent);
    else if (profile)
        w = new BrowserView(profile, parent);
    else
        w = new QWebEngineView(parent);
    w->setObjectName(name);
    return w;
}

void navigate(QWidget *view, const QString &url)
{
    const QUrl target = QUrl::fromUserInput(url);
    if (auto *web = qobject_cast<QWebEngineView *>(view))
        web->setUrl(target);
    else if (view)
        view->setProperty(kUrl, target.toString(QUrl::FullyEncoded));
}

void reload(QWidget *view)
{
    if (auto *web = qobject_cast<QWebEngineView *>(view))
        web->reload();
}

QString locationUrl(const QWidget *view)
{
    if (auto *web = qobject_cast<const QWebEngineView *>(view))
        return web->url().toString(QUrl::FullyEncoded);
    return view ? view->property(kUrl).toString() : QString();
}

QString title(const QWidget *view)
{
    if (auto *web = qobject_cast<const QWebEngineView *>(view))
        return web->title();
    return {};
}

void pageText(QWidget *view, QObject *context, std::function<void(const QString &)> done)
{
    auto *web = qobject_cast<QWebEngineView *>(view);
    if (!web) {
        done(QString());
        return;
    }
    // The answer arrives later; if `context` has gone by then, QPointer reads null and `done` is
    // not called.
    QPointer<QObject> alive(context);
    web->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                               QWebEngineScript::ApplicationWorld, [alive, done](const QVariant &v) {
                                   if (alive)
                                       done(TextFile::toCrLf(v.toString()));
                               });
}

void runScript(QWidget *view, const QString &script)
{
    if (auto *web = qobject_cast<QWebEngineView *>(view))
        web->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

QWebEngineProfile *browserProfile(QObject *owner)
{
    // A named profile keeps its storage on disk; the storage path must be set before the profile
    // serves pages.
    auto *profile = new QWebEngineProfile(QStringLiteral("vqpo"), owner);
    const QString folder = ProgramFolder::file(QStringLiteral("data/browser"));
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    return profile;
}

} // namespace WebView

BrowserView::BrowserView(QWebEngineProfile *profile, QWidget *parent)
    : QWebEngineView(parent)
{
    setPage(new QWebEnginePage(profile, this));
}

QWebEngineView *BrowserView::createWindow(QWebEnginePage::WebWindowType)
{
    // Without a target, returning null keeps the pop-up from opening.
    return popupTarget ? popupTarget() : nullptr;
}
