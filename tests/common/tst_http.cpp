// The HTTP client against the vendor stand-in server on 127.0.0.1.
#include "VendorServer.h"
#include "common/Http.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

class TstHttp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void getFromContentAndFixed();
    void downloadKeptOnlyWhenComplete();
    void downloadCutShortLeavesNoFile();
    void timeout();
    void serverRefusesEscapes();

private:
    QTemporaryDir m_content;
    QTemporaryDir m_out;
    std::unique_ptr<VendorServer> m_server;
};

void TstHttp::initTestCase()
{
    QDir(m_content.path()).mkpath(QStringLiteral("vqpo/code"));
    QFile f(m_content.filePath(QStringLiteral("vqpo/code/a.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("script\r\n");
    f.close();
    m_server = std::make_unique<VendorServer>(m_content.path());
    QVERIFY(m_server->listen() != 0);
}

void TstHttp::getFromContentAndFixed()
{
    Http http;
    Http::Reply r = http.get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/code/a.dat"))));
    QVERIFY(r.ok);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, QByteArray("script\r\n"));

    m_server->setFixedReply(QStringLiteral("/vqpo/check.asp"), QStringLiteral("[YE]好").toUtf8());
    r = http.get(QUrl(m_server->baseUrl().toString() + QStringLiteral("/vqpo/check.asp?v=1&u=%E4%B8%AD")));
    QCOMPARE(r.text(), QStringLiteral("[YE]好"));
    QCOMPARE(m_server->requests().last(), QStringLiteral("/vqpo/check.asp?v=1&u=%E4%B8%AD"));

    r = http.get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/none.dat"))));
    QVERIFY(r.ok);  // an answer came, though not the file
    QCOMPARE(r.status, 404);
}

void TstHttp::downloadKeptOnlyWhenComplete()
{
    Http http;
    const QString target = m_out.filePath(QStringLiteral("a.dat"));
    QVERIFY(http.download(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/code/a.dat"))), target));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("script\r\n"));
    f.close();

    // A 404 neither creates a file nor replaces the one there.
    QString error;
    QVERIFY(!http.download(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/none.dat"))), target, 5000, &error));
    QVERIFY(error.contains(QStringLiteral("404")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("script\r\n"));
    const QString missing = m_out.filePath(QStringLiteral("b.dat"));
    QVERIFY(!http.download(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/none.dat"))), missing));
    QVERIFY(!QFile::exists(missing));
}

void TstHttp::downloadCutShortLeavesNoFile()
{
    // A server that promises 100 bytes, sends 10 and hangs up.
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost));
    connect(&raw, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = raw.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [s] {
            s->readAll();
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n0123456789");
            s->flush();
            s->disconnectFromHost();
        });
    });
    Http http;
    const QString target = m_out.filePath(QStringLiteral("cut.dat"));
    QVERIFY(!http.download(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(raw.serverPort())), target, 5000));
    QVERIFY(!QFile::exists(target));
}

void TstHttp::timeout()
{
    // A server that accepts and never answers.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    Http http;
    const Http::Reply r = http.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())), 300);
    QVERIFY(!r.ok);
    QVERIFY(r.timedOut);
}

void TstHttp::serverRefusesEscapes()
{
    QCOMPARE(m_server->answer(QStringLiteral("/vqpo/../secret"), {}).status, 404);
    QCOMPARE(m_server->answer(QStringLiteral("/other/code/a.dat"), {}).status, 404);
}

QTEST_GUILESS_MAIN(TstHttp)
#include "tst_http.moc"
