// The web views speak Chinese: a page that cannot be reached shows the web engine's own error
// page in Chinese, in the browser's tabs and in the program's own panes alike, and the servers
// are asked for Chinese pages.
#include "capture/widgets/WebView.h"
#include "support/Ceiling.h"
#include "support/TestFolder.h"
#include "ui/UiLanguage.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineProfile>
#include <QtTest>
#include <memory>

class TestWebLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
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
    std::function<QWebEngineProfile *()> profile;
    if (browser)
        profile = [&owner] { return WebView::browserProfile(&owner); };
    auto *view = qobject_cast<QWebEngineView *>(WebView::create(&window, QStringLiteral("web"), true, profile));
    QVERIFY(view);
    view->resize(800, 600);
    window.show();
    bool ended = false;
    WebView::navigate(view, QStringLiteral("http://127.0.0.1:%1/vqpo/help/help.html").arg(port));
    connect(view, &QWebEngineView::loadFinished, this, [&](bool) { ended = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ended, TestWait::Ceiling);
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
            QTest::qWaitFor([&] { return answered; }, 5000);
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
    auto *view = qobject_cast<QWebEngineView *>(WebView::create(&window, QStringLiteral("web"), true));
    QVERIFY(view);
    window.show();
    WebView::navigate(view, QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
    QTRY_VERIFY_WITH_TIMEOUT(request.contains("\r\n\r\n"), TestWait::Ceiling);
    QVERIFY2(request.toLower().contains("accept-language: zh-cn"), request.constData());
    delete view;
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebLanguage t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_web_language.moc"
