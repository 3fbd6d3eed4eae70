#pragma once

#include <QList>
#include <QPair>
#include <QProcessEnvironment>

// How the web engine is started: settings it reads from the environment, chosen before the
// application object exists.
namespace WebEngineStart {

// The variables to set, as name and value, for the environment `env`:
// - the web views draw in software, without OpenGL (QT_QUICK_BACKEND=software,
//   QT_XCB_GL_INTEGRATION=none): the program's pages are lists and forms, and a GL driver in the
//   process costs tens of megabytes and a slow first page (on a display without a graphics
//   processor, a GL of its own drawn on the processor);
// - with the sandbox off (QTWEBENGINE_DISABLE_SANDBOX set, or --no-sandbox among the flags),
//   the engine starts its helper processes without a zygote (--no-zygote added to
//   QTWEBENGINE_CHROMIUM_FLAGS): a zygote is there to sandbox them, and starting the engine
//   waits for it to boot, holding the window still.
// A value the user set already holds; flags the user gave stay, in their order.
QList<QPair<QByteArray, QByteArray>> settings(const QProcessEnvironment &env);

// Sets them in this process's environment (before the application object). The shared context
// the web views need is set by the library of the frames that show them (ui/widgets/WebView).
void apply();

} // namespace WebEngineStart
