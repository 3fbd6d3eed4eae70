#pragma once

#include <QString>
#include <QWebEngineView>
#include <functional>

class QWebEngineProfile;
class QWidget;

// The web views of the program (browser tabs, service tab, advert and notice panes): a
// QWebEngineView, or a plain stand-in widget when web views are off (tests, benchmarks). A
// stand-in keeps the address it was sent to and has an empty page.
namespace WebView {

// A view; the browser's views share the profile `profile` gives (none: the default one).
QWidget *create(QWidget *parent, const QString &name, bool real,
                std::function<QWebEngineProfile *()> profile = {});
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
// The address of the page (fully encoded, so the page key of a page stays the same).
QString locationUrl(const QWidget *view);
QString title(const QWidget *view);
// The text of the page body with CR LF line breaks, given to `done` once the page answered
// ("" for an empty body or a stand-in, at once). `context` ending drops the answer.
void pageText(QWidget *view, QObject *context, std::function<void(const QString &)> done);
// Runs a script in the page, apart from the page's own scripts.
void runScript(QWidget *view, const QString &script);

// The browser's profile: kept under the program folder (data/browser), so marketplace logins
// survive a restart. Owned by `owner`; its views must go before it.
QWebEngineProfile *browserProfile(QObject *owner);

} // namespace WebView

// A web view that starts nothing of the web engine until it is used: its page (and with the
// first page the engine, its helper processes and its memory) is made when it is first sent
// somewhere other than a blank page, not when it is built or shown.
class EngineView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit EngineView(QWidget *parent = nullptr);

    // Whether the view has its page yet.
    bool hasPage() const;
    // Makes its page when it has none.
    void ensurePage();

protected:
    // The page to make (parented to the view).
    virtual QWebEnginePage *makePage();
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
};

// A view whose pages ask nothing of the user: script dialogs are answered "no" unseen.
class SilentView : public EngineView
{
    Q_OBJECT
public:
    explicit SilentView(QWidget *parent = nullptr);

protected:
    QWebEnginePage *makePage() override;
};

// A browser view whose pop-ups land where the program says (a browser tab of its own); its page
// lives in the browser's profile, which `profile` gives when the page is made.
class BrowserView : public EngineView
{
    Q_OBJECT
public:
    explicit BrowserView(std::function<QWebEngineProfile *()> profile, QWidget *parent = nullptr);

    // Gives the view a pop-up of this view loads in; null keeps the pop-up from opening.
    std::function<QWebEngineView *()> popupTarget;

protected:
    QWebEnginePage *makePage() override;
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    std::function<QWebEngineProfile *()> m_profile;
};
