#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QObject;
class QWidget;

// What the online services do with web pages: open an address in the desktop's browser, learn
// of the loads of a view that succeeded, and read a loaded page's HTML.
namespace WebPages {

// Opens a web address in the user's default browser. Only http and https addresses are handed
// to the desktop; anything else opens nothing. True when the address was handed over.
bool openInBrowser(const QString &address);

// Calls `loaded` with the page's address after every load of `view` that succeeded (an error
// page, an HTTP error status or a stopped load never does). A stand-in view never loads.
void onLoaded(QWidget *view, QObject *context, std::function<void(const QString &url)> loaded);

// The HTML text of the view's top document body, markup included, with CR LF line breaks; a
// plain-text page gives its text between "<PRE>" and "</PRE>", a page without a body "". Given
// to `done` once the page answered; a stand-in answers "" at once. `context` ending drops it.
void bodyHtml(QWidget *view, QObject *context, std::function<void(const QString &html)> done);

} // namespace WebPages
