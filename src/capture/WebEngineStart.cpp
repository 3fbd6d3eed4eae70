/*
 * Works out the environment variables the web engine reads at start and sets them in this process:
 * missing ones get software drawing, and --no-zygote is added to the engine flags when the sandbox
 * is off.
 */
#include "capture/WebEngineStart.h"

#include <QByteArrayList>

namespace WebEngineStart {

namespace {

QByteArrayList flagsOf(const QProcessEnvironment &env)
{
    // simplified collapses runs of spaces, so split yields the flags without empty entries.
    return env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).toLocal8Bit().simplified().split(' ');
}

} // namespace

QList<QPair<QByteArray, QByteArray>> settings(const QProcessEnvironment &env)
{
    QList<QPair<QByteArray, QByteArray>> out;
    if (!env.contains(QStringLiteral("QT_QUICK_BACKEND")))
        out.append(qMakePair(QByteArray("QT_QUICK_BACKEND"), QByteArray("software")));
    if (!env.contains(QStringLiteral("QT_XCB_GL_INTEGRATION")))
        out.append(qMakePair(QByteArray("QT_XCB_GL_INTEGRATION"), QByteArray("none")));

    const QByteArray flags = env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")).toLocal8Bit();
    const QByteArrayList given = flagsOf(env);
    const bool noSandbox =
        env.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")) || given.contains("--no-sandbox");
    if (noSandbox && !given.contains("--no-zygote")) {
        // The user's flags stay as given apart from their outer spaces. Example: " --foo
        // --no-sandbox " becomes "--foo --no-sandbox --no-zygote".
        const QByteArray kept = flags.trimmed();
        out.append(qMakePair(QByteArray("QTWEBENGINE_CHROMIUM_FLAGS"),
                             kept.isEmpty() ? QByteArray("--no-zygote") : kept + " --no-zygote"));
    }
    return out;
}

void apply()
{
    // qputenv takes effect only for code that reads the environment afterwards, hence the call
    // before the application object.
    for (const auto &[name, value] : settings(QProcessEnvironment::systemEnvironment()))
        qputenv(name.constData(), value);
}

} // namespace WebEngineStart
