// The web views: their module is loaded on a thread of its own, the program itself does not
// link the web engine; and they speak Chinese: a page that cannot be reached shows the web
// engine's own error page in Chinese, in the browser's tabs and in the program's own panes
// alike, and the servers are asked for Chinese pages.
#include "ui/widgets/WebView.h"
#include "capture/WebEngineStart.h"
#include "support/Ceiling.h"
#include "support/ProcessMemory.h"
#include "support/TestFolder.h"
#include "ui/UiLanguage.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

class TestWebLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void moduleLoadedOnItsOwn();
    void unreachablePageInChinese_data();
    void unreachablePageInChinese();
    void serversAskedForChinese();

private:
    std::unique_ptr<TestFolder> m_home;
};

void TestWebLanguage::initTestCase()
{
    m_home = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
    UiLanguage::install();
}

void TestWebLanguage::moduleLoadedOnItsOwn()
{
    // This program, like the program itself, has no web engine until the module is loaded.
    QVERIFY(!ProcessMemory::mapped(QStringLiteral("libQt6WebEngineCore")));
    QWidget window;
    QWidget *frame = WebView::create(&window, QStringLiteral("web"), true);
    QVERIFY(qobject_cast<WebFrame *>(frame));
    window.show();
    // A frame sent to a blank page, asked its address or title, starts nothing.
    WebView::navigate(frame, QStringLiteral("about:blank"));
    QCOMPARE(WebView::locationUrl(frame), QStringLiteral("about:blank"));
    QVERIFY(WebView::title(frame).isEmpty());
    QVERIFY(!WebView::hasPage(frame));
    QVERIFY(!WebView::engineView(frame));

    QObject context;
    int told = 0;
    int toldGone = 0;
    {
        QObject gone; // a wait whose object went before the module came is not told
        WebView::loadEngine(&gone, [&] { ++toldGone; });
    }
    WebView::loadEngine(&context, [&] { ++told; });
    WebView::loadEngine(&context, [&] { ++told; }); // a second wait while it is on its way
    QVERIFY(!WebView::engineView(frame));
    QTRY_COMPARE_WITH_TIMEOUT(told, 2, TestWait::Ceiling);
    QVERIFY(WebView::module());
    QVERIFY(ProcessMemory::mapped(QStringLiteral("libQt6WebEngineCore")));
    // Once it is there, a wait is told at the next turn.
    WebView::loadEngine(&context, [&] { ++told; });
    QCOMPARE(told, 2);
    QTRY_COMPARE_WITH_TIMEOUT(told, 3, TestWait::Ceiling);
    QCOMPARE(toldGone, 0);
    frame->resize(300, 200);
    WebView::preparePage(frame);
    QWidget *view = WebView::engineView(frame);
    QVERIFY(view);
    QVERIFY(view->inherits("QWebEngineView"));
    QVERIFY(WebView::hasPage(frame));
    // The engine's view fills its frame.
    QCOMPARE(view->geometry(), QRect(0, 0, 300, 200));
    frame->resize(420, 310);
    QCOMPARE(view->geometry(), QRect(0, 0, 420, 310));
}

void TestWebLanguage::unreachablePageInChinese_data()
{
    QTest::addColumn<bool>("browser");
    QTest::newRow("a browser tab") << true;
    QTest::newRow("a pane of the program") << false;
}

void TestWebLanguage::unreachablePageInChinese()
{
    QFETCH(bool, browser);
    // A port nobody listens on: taken, then given back.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();

    QObject owner;
    QWidget window;
    window.resize(800, 600);
    std::function<QObject *()> profile;
    QObject *browserProfile = nullptr;
    if (browser)
        profile = [&owner, &browserProfile] { return browserProfile = WebView::browserProfile(&owner); };
    auto *view = qobject_cast<WebFrame *>(WebView::create(&window, QStringLiteral("web"), true, profile));
    QVERIFY(view);
    view->resize(800, 600);
    window.show();
    bool ended = false;
    WebView::navigate(view, QStringLiteral("http://127.0.0.1:%1/vqpo/help/help.html").arg(port));
    connect(view, &WebFrame::loadFinished, this, [&](bool) { ended = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ended, TestWait::Ceiling);
    // A browser tab's page lives in the browser's profile (its logins kept), made with it.
    QCOMPARE(browserProfile != nullptr, browser);
    QString text;
    bool answered = false;
    // The error page's text, once its words are in.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            answered = false;
            WebView::pageText(view, this, [&](const QString &t) {
                text = t;
                answered = true;
            });
            (void)QTest::qWaitFor([&] { return answered; }, 5000);
            return !text.trimmed().isEmpty();
        }(),
        TestWait::Ceiling);
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    QVERIFY2(text.contains(han), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("reached")), qPrintable(text));
    delete view;
}

// The request carries Chinese as its language.
void TestWebLanguage::serversAskedForChinese()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    connect(&server, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *s = server.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [&request, s] {
            request += s->readAll();
            if (request.contains("\r\n\r\n")) {
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 2\r\n"
                         "Connection: close\r\n\r\nok");
                s->disconnectFromHost();
            }
        });
    });
    QWidget window;
    QWidget *view = WebView::create(&window, QStringLiteral("web"), true);
    QVERIFY(qobject_cast<WebFrame *>(view));
    window.show();
    WebView::navigate(view, QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(request.contains("\r\n\r\n"), TestWait::Ceiling);
    QVERIFY2(request.toLower().contains("accept-language: zh-cn"), request.constData());
    delete view;
}

int main(int argc, char *argv[])
{
    WebEngineStart::apply();
    QApplication app(argc, argv);
    TestWebLanguage t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_web_language.moc"
