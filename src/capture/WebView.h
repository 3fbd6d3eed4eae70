#pragma once

#include <QString>

class QWidget;

// The web views of the program (browser tabs, service tab, advert and notice panes): a
// QWebEngineView, or a plain stand-in widget when web views are off (tests, benchmarks).
namespace WebView {

QWidget *create(QWidget *parent, const QString &name, bool real);
// Opens an address in a web view; a stand-in ignores it.
void navigate(QWidget *view, const QString &url);

} // namespace WebView
