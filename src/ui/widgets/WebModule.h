#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QObject;
class QWidget;

// The web engine's side of the program's web views: a module of its own, the one part of the
// program that links the web engine, loaded once the window is up (WebView::loadEngine), so that
// a start does not wait for the engine's libraries. Its views are the web engine's; the program
// holds them in frames of its own (WebFrame) and speaks to them only through this.
class WebModule
{
public:
    enum class Kind {
        Plain,   // a page of the program's server (service tab, notices, advert, help)
        Silent,  // its pages' script dialogs are answered "no" unseen
        Browser, // the browser's tabs: the browser's profile, pop-ups where the program says
    };

    // What every page asks of the program.
    struct Hooks
    {
        // Whether a page may go to the address (isMainFrame: the page itself, not a frame of it).
        std::function<bool(const QUrl &url, bool isMainFrame)> allowed;
        // Told of an address a page was kept from.
        std::function<void(const QUrl &url)> refused;
        // The languages the pages ask for (Accept-Language).
        QByteArray acceptLanguage;
    };

    // What a view tells; each given in `context`'s thread while `context` lives.
    struct Events
    {
        std::function<void()> started;                                  // a load started
        std::function<void(bool ok)> finished;                          // a load finished
        std::function<void(const QString &title)> titleChanged;
        std::function<void(const QString &url, bool arrivedWhole)> ended; // the page's load ended:
        // arrivedWhole when it brought the page itself (no error page, no HTTP status but 200)
    };

    virtual ~WebModule() = default;

    virtual void setHooks(const Hooks &hooks) = 0;
    // A view; a Browser view's page lives in the profile `profile` gives when the page is made.
    virtual QWidget *createView(Kind kind, std::function<QObject *()> profile, QWidget *parent) = 0;
    // A profile kept in `storage` (cookies, logins) with its cache in `cache`; once it is gone,
    // nothing of it is left elsewhere.
    virtual QObject *createProfile(const QString &name, const QString &storage, const QString &cache,
                                   QObject *owner) = 0;

    // Whether the view has its page yet (a view makes its page, and with the first page the
    // engine, when first sent somewhere).
    virtual bool hasPage(const QWidget *view) = 0;
    virtual void ensurePage(QWidget *view) = 0;
    virtual void setUrl(QWidget *view, const QUrl &url) = 0;
    virtual void reload(QWidget *view) = 0;
    virtual QUrl url(const QWidget *view) = 0;
    virtual QString title(const QWidget *view) = 0;
    // Runs a script in the page, apart from the page's own scripts; `done` (if any) gets its value.
    virtual void runScript(QWidget *view, const QString &script, std::function<void(const QVariant &)> done) = 0;
    virtual void watch(QWidget *view, QObject *context, const Events &events) = 0;
    // Where a pop-up of a Browser view loads: the view `target` gives (null keeps it from opening).
    virtual void setPopupTarget(QWidget *view, std::function<QWidget *()> target) = 0;
};

// The module's one exported function.
using WebModuleEntry = WebModule *(*)();
inline constexpr const char *WebModuleEntryName = "vqpo_web_module";
