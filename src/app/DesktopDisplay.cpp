#include "app/DesktopDisplay.h"

#include <QByteArray>
#include <dlfcn.h>

struct xcb_connection_t;

QString DesktopDisplay::missing()
{
    // Another window system chosen by the user (offscreen, a Wayland plugin) is left to Qt.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return {};
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {};
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    // The X server is asked as Qt's plugin will ask it, through the library the plugin loads.
    void *xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xcb)
        return {};
    using Connect = xcb_connection_t *(*)(const char *, int *);
    using HasError = int (*)(xcb_connection_t *);
    using Disconnect = void (*)(xcb_connection_t *);
    const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
    if (!connect || !hasError || !disconnect)
        return {};
    xcb_connection_t *c = connect(display.constData(), nullptr);
    const bool failed = hasError(c) != 0;
    disconnect(c);
    if (failed)
        return QStringLiteral("the display %1 does not answer").arg(QString::fromLocal8Bit(display));
    return {};
}
