#include "ui/web/EngineViews.h"

#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <QStandardPaths>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {

// A page that goes only where the program allows (web addresses). A link of another scheme
// (mailto:, a chat program's, a network share, one made up) would be handed to the desktop,
// which starts whatever program claims it: refused, and the program told.
class WebOnlyPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        const WebModule::Hooks &hooks = EngineSide::instance().hooks();
        if (!hooks.allowed || hooks.allowed(url, isMainFrame))
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        if (hooks.refused)
            hooks.refused(url);
        return false;
    }
};

// A page of a silent view: its script dialogs are answered without being shown; it goes only
// where every page goes.
class SilentPage : public WebOnlyPage
{
public:
    using WebOnlyPage::WebOnlyPage;

protected:
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
};

// Whether a finished load brought the page itself: no error page, no HTTP status but 200.
bool arrivedWhole(const QWebEngineLoadingInfo &info)
{
    if (info.status() != QWebEngineLoadingInfo::LoadSucceededStatus || info.isErrorPage())
        return false;
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        return info.errorCode() == 200;
    return info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain;
}

EngineView *engine(const QWidget *view)
{
    return qobject_cast<EngineView *>(const_cast<QWidget *>(view));
}

// The view's page when it has one (none is made here).
QWebEnginePage *pageOf(const QWidget *view)
{
    EngineView *e = engine(view);
    return e && e->hasPage() ? e->page() : nullptr;
}

} // namespace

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
    // The service tab, help and advert pages ask for the program's languages, as the browser's
    // tabs do.
    static const bool languages = [] {
        QWebEngineProfile::defaultProfile()->setHttpAcceptLanguage(
            QString::fromLatin1(EngineSide::instance().hooks().acceptLanguage));
        return true;
    }();
    Q_UNUSED(languages);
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

SilentView::SilentView(QWidget *parent)
    : EngineView(parent)
{}

QWebEnginePage *SilentView::makePage()
{
    return new SilentPage(this);
}

BrowserView::BrowserView(std::function<QObject *()> profile, QWidget *parent)
    : EngineView(parent)
    , m_profile(std::move(profile))
{}

QWebEnginePage *BrowserView::makePage()
{
    return new WebOnlyPage(qobject_cast<QWebEngineProfile *>(m_profile()), this);
}

QWebEngineView *BrowserView::createWindow(QWebEnginePage::WebWindowType)
{
    return popupTarget ? qobject_cast<QWebEngineView *>(popupTarget()) : nullptr;
}

// ---- the module ---------------------------------------------------------------------------

EngineSide &EngineSide::instance()
{
    static EngineSide side;
    return side;
}

void EngineSide::setHooks(const Hooks &hooks)
{
    m_hooks = hooks;
}

QWidget *EngineSide::createView(Kind kind, std::function<QObject *()> profile, QWidget *parent)
{
    switch (kind) {
    case Kind::Silent:
        return new SilentView(parent);
    case Kind::Browser:
        if (profile)
            return new BrowserView(std::move(profile), parent);
        break;
    case Kind::Plain:
        break;
    }
    return new EngineView(parent);
}

QObject *EngineSide::createProfile(const QString &name, const QString &storage, const QString &cache, QObject *owner)
{
    // A named profile is made in the engine's own place for it (the user's data folder for the
    // application), and writes its first settings there when it is moved to `storage`: what it
    // made there only for that is removed with the profile.
    const QString standard = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QStringList made; // the folders of that place missing now, deepest first
    if (!standard.isEmpty() && !name.isEmpty()) {
        for (QString folder = standard + QStringLiteral("/QtWebEngine/") + name;
             folder.size() > 1 && !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
            made << folder;
    }
    auto *profile = new QWebEngineProfile(name, owner);
    if (!made.isEmpty() && QFileInfo(made.first()).absoluteFilePath() != QFileInfo(storage).absoluteFilePath()) {
        QObject::connect(profile, &QObject::destroyed, [made] {
            QDir(made.first()).removeRecursively();
            for (const QString &folder : made)
                QDir().rmdir(folder); // only when nothing else was put there meanwhile
        });
    }
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(cache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    profile->setHttpAcceptLanguage(QString::fromLatin1(m_hooks.acceptLanguage));
    return profile;
}

bool EngineSide::hasPage(const QWidget *view)
{
    return pageOf(view) != nullptr;
}

void EngineSide::ensurePage(QWidget *view)
{
    if (EngineView *e = engine(view))
        e->ensurePage();
}

void EngineSide::setUrl(QWidget *view, const QUrl &url)
{
    if (EngineView *e = engine(view)) {
        e->ensurePage();
        e->setUrl(url);
    }
}

void EngineSide::reload(QWidget *view)
{
    if (pageOf(view))
        engine(view)->reload();
}

QUrl EngineSide::url(const QWidget *view)
{
    return pageOf(view) ? engine(view)->url() : QUrl();
}

QString EngineSide::title(const QWidget *view)
{
    return pageOf(view) ? engine(view)->title() : QString();
}

void EngineSide::runScript(QWidget *view, const QString &script, std::function<void(const QVariant &)> done)
{
    QWebEnginePage *page = pageOf(view);
    if (!page)
        return;
    if (done)
        page->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
    else
        page->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void EngineSide::watch(QWidget *view, QObject *context, const Events &events)
{
    EngineView *e = engine(view);
    if (!e)
        return;
    if (events.finished)
        QObject::connect(e, &QWebEngineView::loadFinished, context, events.finished);
    if (events.titleChanged)
        QObject::connect(e, &QWebEngineView::titleChanged, context, events.titleChanged);
    if (!events.started && !events.ended)
        return;
    // The view makes its page on first use: the page's loads are watched from its first start.
    auto watched = std::make_shared<QPointer<QWebEnginePage>>();
    const auto started = events.started;
    const auto ended = events.ended;
    QObject::connect(e, &QWebEngineView::loadStarted, context, [e, context, watched, started, ended] {
        QWebEnginePage *page = e->page();
        if (ended && *watched != page) {
            *watched = page;
            QObject::connect(page, &QWebEnginePage::loadingChanged, context, [ended](const QWebEngineLoadingInfo &info) {
                if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                    ended(info.url().toString(QUrl::FullyEncoded), arrivedWhole(info));
            });
        }
        if (started)
            started();
    });
}

void EngineSide::setPopupTarget(QWidget *view, std::function<QWidget *()> target)
{
    if (auto *b = qobject_cast<BrowserView *>(view))
        b->popupTarget = std::move(target);
}

extern "C" Q_DECL_EXPORT WebModule *vqpo_web_module()
{
    return &EngineSide::instance();
}
