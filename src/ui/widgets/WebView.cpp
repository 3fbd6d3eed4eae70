#include "ui/widgets/WebView.h"

#include "common/ErrLog.h"
#include "common/ModulePlaces.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "ui/UiLanguage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <dlfcn.h>
#include <future>
#include <thread>

// ---- the module ----------------------------------------------------------------------------

namespace {

QStringList webPlaces()
{
    return modulePlaces(QStringLiteral(VQPO_WEB_MODULE_NAME), QStringLiteral(VQPO_WEB_MODULE));
}

// Where the module was loaded from, or an empty place and why not.
struct Found
{
    QString place;
    QString failure;
};

// Loads the module's libraries (the web engine's among them): the long part, which may run on
// a thread of its own since it touches nothing of Qt's objects.
Found loadLibraries(const QStringList &places)
{
    QStringList failures;
    for (const QString &place : places) {
        if (!QFileInfo::exists(place))
            continue;
        // Every symbol bound now, here, rather than one at a time by the window's thread later.
        // Kept for the life of the process, as the engine is.
        if (dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL))
            return {place, {}};
        failures << QString::fromLocal8Bit(dlerror());
    }
    return {{}, failures.isEmpty() ? QStringLiteral("web module not found: ") + places.join(u' ')
                                   : failures.join(u'\n')};
}

struct Loader
{
    bool resolved = false;
    WebModule *module = nullptr;
    std::thread thread;
    std::future<Found> found; // valid while the thread's load is not taken
    QObject *notifier = nullptr;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

    ~Loader()
    {
        // A start that ends before the load did waits for it, not the loader's memory.
        if (thread.joinable())
            thread.join();
    }
};

Loader &loader()
{
    static Loader l;
    return l;
}

void tellWaiting()
{
    auto waiting = std::exchange(loader().waiting, {});
    for (auto &[context, loaded] : waiting)
        if (context)
            loaded();
}

// The web engine draws its views in a context shared with the windows'
// (Qt::AA_ShareOpenGLContexts), which must be set before the application object exists, as
// linking the engine did: the engine itself comes later, with the module.
void shareContexts()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
Q_CONSTRUCTOR_FUNCTION(shareContexts)

} // namespace

namespace WebView {

WebModule *module()
{
    Loader &l = loader();
    if (l.resolved)
        return l.module;
    l.resolved = true;
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
        // Loaded into an application made without it, the engine would fail at its start.
        Err_Log(QStringLiteral("WebView"), 0,
                QStringLiteral("The web pages cannot be shown: the application was made without shared contexts"));
        return nullptr;
    }
    Found found;
    if (l.found.valid()) {
        found = l.found.get();
        l.thread.join();
    } else {
        found = loadLibraries(webPlaces());
    }
    if (!found.place.isEmpty()) {
        QLibrary library(found.place); // loaded already: this only finds the entry
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (const auto entry = reinterpret_cast<WebModuleEntry>(library.resolve(WebModuleEntryName)))
            l.module = entry();
        else
            found.failure = library.errorString();
    }
    if (!l.module) {
        Err_Log(QStringLiteral("WebView"), 0, QStringLiteral("The web pages cannot be shown: ") + found.failure);
        return nullptr;
    }
    WebModule::Hooks hooks;
    hooks.allowed = goesAnywhere;
    hooks.refused = [](const QUrl &url) {
        Err_Log(QStringLiteral("WebView"), 0,
                QStringLiteral("A link that is not a web address was refused: ") +
                    url.toString(QUrl::RemoveUserInfo).left(300));
    };
    hooks.acceptLanguage = UiLanguage::acceptLanguage();
    l.module->setHooks(hooks);
    return l.module;
}

void loadEngine(QObject *context, std::function<void()> loaded)
{
    Loader &l = loader();
    if (l.resolved) {
        QTimer::singleShot(0, context, std::move(loaded));
        return;
    }
    l.waiting.append({QPointer<QObject>(context), std::move(loaded)});
    if (l.found.valid())
        return; // on its way
    // Kept for the life of the process (not the application's child): a load that ends after
    // the application object went tells nobody.
    if (!l.notifier)
        l.notifier = new QObject;
    std::promise<Found> promise;
    l.found = promise.get_future();
    l.thread = std::thread([places = webPlaces(), promise = std::move(promise), target = l.notifier]() mutable {
        promise.set_value(loadLibraries(places));
        // The window's thread takes the module and tells those waiting.
        QMetaObject::invokeMethod(target, [] {
            module();
            tellWaiting();
        }, Qt::QueuedConnection);
    });
}

} // namespace WebView

// ---- the frames ----------------------------------------------------------------------------

WebFrame::WebFrame(WebModule::Kind kind, std::function<QObject *()> profile, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_profile(std::move(profile))
{}

QWidget *WebFrame::ensureView()
{
    if (m_view)
        return m_view;
    WebModule *m = WebView::module();
    if (!m)
        return nullptr;
    m_view = m->createView(m_kind, m_profile, this);
    m_view->setGeometry(rect());
    setFocusProxy(m_view);
    WebModule::Events events;
    events.started = [this] { emit loadStarted(); };
    events.finished = [this](bool ok) { emit loadFinished(ok); };
    events.titleChanged = [this](const QString &t) { emit titleChanged(t); };
    events.ended = [this](const QString &url, bool whole) { emit loadEnded(url, whole); };
    m->watch(m_view, this, events);
    if (m_popupTarget)
        setPopupTarget(m_popupTarget);
    m_view->show();
    return m_view;
}

void WebFrame::setPopupTarget(std::function<QWidget *()> target)
{
    m_popupTarget = std::move(target);
    if (!m_view)
        return;
    WebView::module()->setPopupTarget(m_view, [target = m_popupTarget]() -> QWidget * {
        auto *frame = qobject_cast<WebFrame *>(target ? target() : nullptr);
        return frame ? frame->ensureView() : nullptr;
    });
}

void WebFrame::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_view)
        m_view->setGeometry(rect());
}

// ---- the views -----------------------------------------------------------------------------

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

// A stand-in or a frame without a page keeps the address it was sent to here.
const char *kUrl = "url";

QWidget *make(QWidget *parent, const QString &name, bool real, WebModule::Kind kind,
              std::function<QObject *()> profile)
{
    QWidget *w = real ? new WebFrame(kind, std::move(profile), parent) : new QWidget(parent);
    w->setObjectName(name);
    return w;
}

WebFrame *frameOf(const QWidget *view)
{
    return qobject_cast<WebFrame *>(const_cast<QWidget *>(view));
}

// The engine's view of a frame whose view has its page (none is made here).
QWidget *withPage(const QWidget *view)
{
    WebFrame *f = frameOf(view);
    QWidget *v = f ? f->view() : nullptr;
    return v && WebView::module()->hasPage(v) ? v : nullptr;
}

} // namespace

QWidget *create(QWidget *parent, const QString &name, bool real, std::function<QObject *()> profile)
{
    const WebModule::Kind kind = profile ? WebModule::Kind::Browser : WebModule::Kind::Plain;
    return make(parent, name, real, kind, std::move(profile));
}

QWidget *createSilent(QWidget *parent, const QString &name, bool real)
{
    return make(parent, name, real, WebModule::Kind::Silent, {});
}

void navigate(QWidget *view, const QString &url)
{
    const QUrl target = QUrl::fromUserInput(url);
    WebFrame *frame = frameOf(view);
    // A view without a page shows a blank page already: sent to one, it stays without.
    if (frame && (withPage(view) || target.toString() != QLatin1String("about:blank"))) {
        if (QWidget *v = frame->ensureView()) {
            module()->setUrl(v, target);
            return;
        }
    }
    if (view)
        view->setProperty(kUrl, target.toString(QUrl::FullyEncoded));
}

void preparePage(QWidget *view)
{
    if (WebFrame *frame = frameOf(view))
        if (QWidget *v = frame->ensureView())
            module()->ensurePage(v);
}

bool hasPage(const QWidget *view)
{
    return withPage(view) != nullptr;
}

void reload(QWidget *view)
{
    if (QWidget *v = withPage(view))
        module()->reload(v);
}

QString locationUrl(const QWidget *view)
{
    if (QWidget *v = withPage(view))
        return module()->url(v).toString(QUrl::FullyEncoded);
    return view ? view->property(kUrl).toString() : QString();
}

QString title(const QWidget *view)
{
    if (QWidget *v = withPage(view))
        return module()->title(v);
    return {};
}

void evaluate(QWidget *view, const QString &script, QObject *context, std::function<void(const QVariant &)> done)
{
    QWidget *v = withPage(view);
    if (!v) {
        done(QVariant());
        return;
    }
    QPointer<QObject> alive(context);
    module()->runScript(v, script, [alive, done](const QVariant &value) {
        if (alive)
            done(value);
    });
}

void pageText(QWidget *view, QObject *context, std::function<void(const QString &)> done)
{
    evaluate(view, QStringLiteral("document.body ? document.body.innerText : ''"), context,
             [done](const QVariant &v) { done(TextFile::toCrLf(v.toString())); });
}

void runScript(QWidget *view, const QString &script)
{
    if (QWidget *v = withPage(view))
        module()->runScript(v, script, {});
}

QObject *browserProfile(QObject *owner)
{
    WebModule *m = module();
    if (!m)
        return nullptr;
    const QString folder = ProgramFolder::file(QStringLiteral("data/browser"));
    return m->createProfile(QStringLiteral("vqpo"), folder, folder + QStringLiteral("/cache"), owner);
}

QWidget *engineView(const QWidget *view)
{
    WebFrame *f = frameOf(view);
    return f ? f->view() : nullptr;
}

} // namespace WebView

// The frame's meta-object code here, not with the library's other classes: a program that
// shows no web view takes in nothing of this file.
#include "moc_WebView.cpp"
