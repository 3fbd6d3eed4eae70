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

// A view; the browser's views share `profile` (null: the default one).
QWidget *create(QWidget *parent, const QString &name, bool real, QWebEngineProfile *profile = nullptr);
// Opens an address as typed (QUrl::fromUserInput).
void navigate(QWidget *view, const QString &url);
void reload(QWidget *view);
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

// A browser view whose pop-ups land where the program says (a browser tab of its own).
class BrowserView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit BrowserView(QWebEngineProfile *profile, QWidget *parent = nullptr);

    // Gives the view a pop-up of this view loads in; null keeps the pop-up from opening.
    std::function<QWebEngineView *()> popupTarget;

protected:
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;
};
