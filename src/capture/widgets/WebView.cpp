#include "capture/widgets/WebView.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "ui/UiLanguage.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QShowEvent>
#include <QHideEvent>

namespace {

// A page that goes only to web addresses. A link of another scheme (mailto:, a chat program's,
// a network share, one made up) would be handed to the desktop, which starts whatever program
// claims it: refused, with a log line. The page's own inner documents (blank, data and blob
// frames) stay allowed.
class WebOnlyPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (WebView::goesAnywhere(url, isMainFrame))
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        Err_Log(QStringLiteral("WebView"), 0,
                QStringLiteral("A link that is not a web address was refused: ") +
                    url.toString(QUrl::RemoveUserInfo).left(300));
        return false;
    }
};

} // namespace

namespace WebView {

bool goesAnywhere(const QUrl &url, bool isMainFrame)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return true;
    if (url.toString() == u"about:blank")
        return true;
    return !isMainFrame && (scheme == u"about" || scheme == u"data" || scheme == u"blob");
}

namespace {
const char *kUrl = "url";
// A web view's own "url" property would make its page: one without a page keeps its address here.
const char *kLazyUrl = "addressWithoutPage";
} // namespace

QWidget *create(QWidget *parent, const QString &name, bool real, std::function<QWebEngineProfile *()> profile)
{
    QWidget *w = nullptr;
    if (!real)
        w = new QWidget(parent);
    else if (profile)
        w = new BrowserView(std::move(profile), parent);
    else
        w = new EngineView(parent);
    w->setObjectName(name);
    return w;
}

QWidget *createSilent(QWidget *parent, const QString &name, bool real)
{
    QWidget *w = real ? static_cast<QWidget *>(new SilentView(parent)) : new QWidget(parent);
    w->setObjectName(name);
    return w;
}

namespace {

// The view's page when it has one (none is made here).
QWebEngineView *withPage(QWidget *view)
{
    auto *web = qobject_cast<QWebEngineView *>(view);
    if (auto *lazy = qobject_cast<EngineView *>(web); lazy && !lazy->hasPage())
        return nullptr;
    return web;
}

const QWebEngineView *withPage(const QWidget *view)
{
    return withPage(const_cast<QWidget *>(view));
}

} // namespace

void navigate(QWidget *view, const QString &url)
{
    const QUrl target = QUrl::fromUserInput(url);
    auto *web = qobject_cast<QWebEngineView *>(view);
    // A view without a page shows a blank page already: sent to one, it stays without.
    auto *lazy = qobject_cast<EngineView *>(web);
    if (lazy && !lazy->hasPage() && target.toString() == QLatin1String("about:blank"))
        web = nullptr;
    if (lazy && web)
        lazy->ensurePage();
    if (web)
        web->setUrl(target);
    else if (view)
        view->setProperty(lazy ? kLazyUrl : kUrl, target.toString(QUrl::FullyEncoded));
}

void preparePage(QWidget *view)
{
    if (auto *lazy = qobject_cast<EngineView *>(view))
        lazy->ensurePage();
}

void reload(QWidget *view)
{
    if (auto *web = withPage(view))
        web->reload();
}

QString locationUrl(const QWidget *view)
{
    if (auto *web = withPage(view))
        return web->url().toString(QUrl::FullyEncoded);
    if (qobject_cast<const EngineView *>(view))
        return view->property(kLazyUrl).toString();
    return view ? view->property(kUrl).toString() : QString();
}

QString title(const QWidget *view)
{
    if (auto *web = withPage(view))
        return web->title();
    return {};
}

void pageText(QWidget *view, QObject *context, std::function<void(const QString &)> done)
{
    auto *web = withPage(view);
    if (!web) {
        done(QString());
        return;
    }
    QPointer<QObject> alive(context);
    web->page()->runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                               QWebEngineScript::ApplicationWorld, [alive, done](const QVariant &v) {
                                   if (alive)
                                       done(TextFile::toCrLf(v.toString()));
                               });
}

void runScript(QWidget *view, const QString &script)
{
    if (auto *web = withPage(view))
        web->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

QWebEngineProfile *browserProfile(QObject *owner)
{
    auto *profile = new QWebEngineProfile(QStringLiteral("vqpo"), owner);
    const QString folder = ProgramFolder::file(QStringLiteral("data/browser"));
    profile->setPersistentStoragePath(folder);
    profile->setCachePath(folder + QStringLiteral("/cache"));
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    profile->setHttpAcceptLanguage(QString::fromLatin1(UiLanguage::acceptLanguage()));
    return profile;
}

} // namespace WebView

EngineView::EngineView(QWidget *parent)
    : QWebEngineView(parent)
{}

bool EngineView::hasPage() const
{
    // A page is the view's child, made here or by the web engine's view on a call for it.
    return findChild<QWebEnginePage *>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
}

void EngineView::ensurePage()
{
    if (hasPage())
        return;
    setPage(makePage());
    // A view that shows already tells its new page so.
    if (isVisible()) {
        QShowEvent shown;
        QWebEngineView::showEvent(&shown);
    }
}

QWebEnginePage *EngineView::makePage()
{
    // The service tab, help and advert pages ask for Chinese pages, as the browser's tabs do.
    static const bool chinese = [] {
        QWebEngineProfile::defaultProfile()->setHttpAcceptLanguage(QString::fromLatin1(UiLanguage::acceptLanguage()));
        return true;
    }();
    Q_UNUSED(chinese);
    return new WebOnlyPage(this);
}

void EngineView::showEvent(QShowEvent *e)
{
    // The web engine's view would make a page to tell it: a view without one waits for its use.
    if (hasPage())
        QWebEngineView::showEvent(e);
    else
        QWidget::showEvent(e);
}

void EngineView::hideEvent(QHideEvent *e)
{
    if (hasPage())
        QWebEngineView::hideEvent(e);
    else
        QWidget::hideEvent(e);
}

namespace {

// A page of a silent view: its script dialogs are answered without being shown; it goes only
// to web addresses as every page does.
class SilentPage : public WebOnlyPage
{
public:
    using WebOnlyPage::WebOnlyPage;

protected:
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
};

} // namespace

SilentView::SilentView(QWidget *parent)
    : EngineView(parent)
{}

QWebEnginePage *SilentView::makePage()
{
    return new SilentPage(this);
}

BrowserView::BrowserView(std::function<QWebEngineProfile *()> profile, QWidget *parent)
    : EngineView(parent)
    , m_profile(std::move(profile))
{}

QWebEnginePage *BrowserView::makePage()
{
    return new WebOnlyPage(m_profile(), this);
}

QWebEngineView *BrowserView::createWindow(QWebEnginePage::WebWindowType)
{
    return popupTarget ? popupTarget() : nullptr;
}
