#pragma once

#include "ui/widgets/WebModule.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

// A web view of the program (browser tabs, service tab, advert and notice panes): a frame that
// holds the web engine's view, or a plain stand-in widget when web views are off (tests,
// benchmarks). The engine's view is put in the frame once the web module is loaded and the view
// is first needed; until then the frame shows nothing and keeps the address it was sent to.
class WebFrame : public QWidget
{
    Q_OBJECT
public:
    WebFrame(WebModule::Kind kind, std::function<QObject *()> profile, QWidget *parent);

    // The engine's view, null until it is made.
    QWidget *view() const { return m_view; }
    // Makes the engine's view (the module is loaded first, or waited for when on its way); null
    // when the module cannot be loaded.
    QWidget *ensureView();
    // Where a pop-up of a browser view loads: the frame `target` gives.
    void setPopupTarget(std::function<QWidget *()> target);

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void titleChanged(const QString &title);
    // A load of the page ended; arrivedWhole when it brought the page itself.
    void loadEnded(const QString &url, bool arrivedWhole);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    WebModule::Kind m_kind;
    std::function<QObject *()> m_profile;
    std::function<QWidget *()> m_popupTarget;
    QPointer<QWidget> m_view;
};

namespace WebView {

// A view; the browser's views share the profile `profile` gives (none: the default one).
QWidget *create(QWidget *parent, const QString &name, bool real, std::function<QObject *()> profile = {});
// Whether a page of the program may go to the address: web addresses (http, https) and the blank
// page; in a frame of a page also its own inner documents (about:, data:, blob:). Anything
// else is refused (and logged) by every view's page.
bool goesAnywhere(const QUrl &url, bool isMainFrame);

// A silent view: its pages open no dialog of their own (alert, confirm, prompt).
QWidget *createSilent(QWidget *parent, const QString &name, bool real);
// Opens an address as typed (QUrl::fromUserInput).
void navigate(QWidget *view, const QString &url);
void reload(QWidget *view);
// Makes the view's page, and with the first page the web engine, without loading anything yet.
void preparePage(QWidget *view);
// Whether the view has its page (and the engine its start) yet.
bool hasPage(const QWidget *view);
// The address of the page (fully encoded, so the page key of a page stays the same).
QString locationUrl(const QWidget *view);
QString title(const QWidget *view);
// The text of the page body with CR LF line breaks, given to `done` once the page answered
// ("" for an empty body, a view without a page or a stand-in, at once). `context` ending drops
// the answer.
void pageText(QWidget *view, QObject *context, std::function<void(const QString &)> done);
// Runs a script in the page, apart from the page's own scripts.
void runScript(QWidget *view, const QString &script);
// Runs a script in the page and gives its value to `done` (an empty value at once for a view
// without a page or a stand-in). `context` ending drops the answer.
void evaluate(QWidget *view, const QString &script, QObject *context, std::function<void(const QVariant &)> done);

// The browser's profile: kept under the program folder (data/browser), so marketplace logins
// survive a restart. Owned by `owner`; its views must go before it. Loads the web module.
QObject *browserProfile(QObject *owner);

// The engine's view a frame holds (null for a stand-in or a frame without one yet).
QWidget *engineView(const QWidget *view);

// Starts loading the web module on a thread of its own, so that the window goes on meanwhile;
// `loaded` is called in `context`'s thread once it is there (or could not be loaded). A call
// once it is loaded calls `loaded` at the next turn.
void loadEngine(QObject *context, std::function<void()> loaded);
// The web module, loaded here if it is not yet (waited for when on its way); null when it
// cannot be loaded (the reason logged once).
WebModule *module();

} // namespace WebView
