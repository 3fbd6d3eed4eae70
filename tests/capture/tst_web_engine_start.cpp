/*
 * Checks how WebEngineStart decides the environment for the web engine. settings reads a given
 * QProcessEnvironment and returns the name and value pairs to set, in order. It returns the
 * software Quick backend and no XCB GL integration, each only when the user has not set it, even
 * to empty. When the sandbox is off, by variable or by an exact --no-sandbox flag, it also returns
 * the Chromium flags with --no-zygote added. apply is checked against the real process
 * environment, called twice.
 */
#include "capture/WebEngineStart.h"

#include <QTest>

class TestWebEngineStart : public QObject
{
    Q_OBJECT
private slots:
    void settings_data();
    void settings();
    void applySetsTheEnvironment();
};

using Env = QList<QPair<QString, QString>>;
using Set = QList<QPair<QByteArray, QByteArray>>;

void TestWebEngineStart::settings_data()
{
    QTest::addColumn<Env>("env");
    QTest::addColumn<Set>("expected");
    // QCOMPARE checks the list in order, so settings must return the two display variables before
    // any Chromium flags.
    const Set software{{"QT_QUICK_BACKEND", "software"}, {"QT_XCB_GL_INTEGRATION", "none"}};

    QTest::newRow("nothing set") << Env{} << software;
    QTest::newRow("the user's choices hold")
        << Env{{"QT_QUICK_BACKEND", "rhi"}, {"QT_XCB_GL_INTEGRATION", "xcb_egl"}} << Set{};
    QTest::newRow("set but empty holds too") << Env{{"QT_QUICK_BACKEND", ""}, {"QT_XCB_GL_INTEGRATION", ""}} << Set{};
    QTest::newRow("sandbox off: no zygote")
        << Env{{"QTWEBENGINE_DISABLE_SANDBOX", "1"}} << software + Set{{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-zygote"}};
    // The user's flags lose their outer spaces but keep inner ones, and --no-zygote follows after
    // one space: " --disable-gpu  --lang=zh-CN " becomes "--disable-gpu  --lang=zh-CN
    // --no-zygote".
    QTest::newRow("sandbox off, the user's flags kept in order")
        << Env{{"QTWEBENGINE_DISABLE_SANDBOX", "1"}, {"QTWEBENGINE_CHROMIUM_FLAGS", " --disable-gpu  --lang=zh-CN "}}
        << software + Set{{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu  --lang=zh-CN --no-zygote"}};
    QTest::newRow("--no-sandbox among the flags")
        << Env{{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox"}}
        << software + Set{{"QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox --no-zygote"}};
    // With --no-zygote already present, the flags variable is left out of the result altogether
    // rather than returned unchanged.
    QTest::newRow("no zygote already") << Env{{"QTWEBENGINE_DISABLE_SANDBOX", "1"},
                                              {"QTWEBENGINE_CHROMIUM_FLAGS", "--no-zygote"}}
                                       << software;
    // A flag that only starts like one does not count.
    QTest::newRow("sandbox on") << Env{{"QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandboxing --disable-gpu"}} << software;
}

void TestWebEngineStart::settings()
{
    QFETCH(Env, env);
    QFETCH(Set, expected);
    QProcessEnvironment e;
    for (const auto &[name, value] : env)
        e.insert(name, value);
    QCOMPARE(WebEngineStart::settings(e), expected);
}

void TestWebEngineStart::applySetsTheEnvironment()
{
    qunsetenv("QT_QUICK_BACKEND");
    // Only QT_QUICK_BACKEND is unset here, so apply sets that one while the user's glx value
    // stays.
    qputenv("QT_XCB_GL_INTEGRATION", "glx");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    WebEngineStart::apply();
    QCOMPARE(qgetenv("QT_QUICK_BACKEND"), QByteArray("software"));
    QCOMPARE(qgetenv("QT_XCB_GL_INTEGRATION"), QByteArray("glx"));
    QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--disable-gpu --no-zygote"));
    // Applied twice (a second window in one process), nothing doubles.
    WebEngineStart::apply();
    QCOMPARE(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"), QByteArray("--disable-gpu --no-zygote"));
}


QTEST_GUILESS_MAIN(TestWebEngineStart)
#include "tst_web_engine_start.moc"
