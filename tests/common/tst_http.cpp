// The HTTP client against the vendor stand-in server on 127.0.0.1.
#include "VendorServer.h"
#include "common/Http.h"
#include "support/EndlessServer.h"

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
    void ceilingStopsReading_data();
    void ceilingStopsReading();
    void bodyUpToTheCeilingIsKept();
    void discardedReplyReadsNothing();
    void redirects_data();
    void redirects();
    void serverRefusesEscapes();

private:
    // Root served by every VendorServer in these tests; redirects() starts a second server on the
    // same root, so both can serve a.dat.
    QTemporaryDir m_content;
    // Shared by both download tests, which use distinct names (a.dat, b.dat, cut.dat) so their
    // checks don't see each other's files.
    QTemporaryDir m_out;
    // Created once in initTestCase; later tests send a known-good request through it after a
    // failure case.
    std::unique_ptr<VendorServer> m_server;
};

void TstHttp::initTestCase()
{
    // The file sits at vqpo/code/a.dat under the root to match the "/vqpo/code/a.dat" path the
    // tests request. Its 8 bytes "script\r\n" are the body compared throughout.
    QDir(m_content.path()).mkpath(QStringLiteral("vqpo/code"));
    QFile f(m_content.filePath(QStringLiteral("vqpo/code/a.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("script\r\n");
    f.close();
    m_server = std::make_unique<VendorServer>(m_content.path());
    // A zero return from listen() is taken as failure to bind; every later test reads baseUrl()
    // from this server.
    QVERIFY(m_server->listen() != 0);
}

void TstHttp::getFromContentAndFixed()
{
    Http http;
    // resolved() with an absolute path swaps only the path, keeping the server's scheme, host and
    // port.
    Http::Reply r = http.get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/code/a.dat"))), Http::Body::Script);
    QVERIFY(r.ok);
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, QByteArray("script\r\n"));

    // The fixed reply replaces file content for this path even though the request below also
    // carries a query string.
    m_server->setFixedReply(QStringLiteral("/vqpo/check.asp"), QStringLiteral("[YE]好").toUtf8());
    // The request is built by concatenation so the query reaches the server exactly as written;
    // the requests() check expects it still percent-encoded.
    r = http.get(QUrl(m_server->baseUrl().toString() + QStringLiteral("/vqpo/check.asp?v=1&u=%E4%B8%AD")), Http::Body::TextPage);
    // text() must turn the UTF-8 bytes back into the same string, including the non-ASCII
    // character.
    QCOMPARE(r.text(), QStringLiteral("[YE]好"));
    QCOMPARE(m_server->requests().last(), QStringLiteral("/vqpo/check.asp?v=1&u=%E4%B8%AD"));

    r = http.get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/none.dat"))), Http::Body::TextPage);
    QVERIFY(r.ok);  // an answer came, though not the file
    // ok and status are separate: ok only says an answer arrived, and the 404 is carried in
    // status.
    QCOMPARE(r.status, 404);
}

void TstHttp::downloadKeptOnlyWhenComplete()
{
    Http http;
    const QString target = m_out.filePath(QStringLiteral("a.dat"));
    // On success the target holds exactly the served bytes.
    QVERIFY(http.download(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/code/a.dat"))), target, Http::Body::Script));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("script\r\n"));
    f.close();

    // A 404 neither creates a file nor replaces the one there.
    QString error;
    // The last argument receives the failure text, which must name the status code.
    QVERIFY(!http.download(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/none.dat"))), target, Http::Body::Script, 5000, &error));
    QVERIFY(error.contains(QStringLiteral("404")));
    // The earlier file is reopened and still holds its old bytes, so a failed download neither
    // truncates nor replaces it.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("script\r\n"));
    const QString missing = m_out.filePath(QStringLiteral("b.dat"));
    QVERIFY(!http.download(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/none.dat"))), missing, Http::Body::Script));
    // With no earlier file, a failed download leaves nothing at the path.
    QVERIFY(!QFile::exists(missing));
}

void TstHttp::downloadCutShortLeavesNoFile()
{
    // A server that promises 100 bytes, sends 10 and hangs up.
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost));
    // On the first readyRead, the request is read and answered with a header promising 100 bytes
    // but only 10 body bytes, then the socket closes.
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
    // The body ends 90 bytes short of Content-Length, so download must report failure and the
    // target must not exist afterwards.
    QVERIFY(!http.download(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(raw.serverPort())), target, Http::Body::Script, 5000));
    QVERIFY(!QFile::exists(target));
}

void TstHttp::timeout()
{
    // A server that accepts and never answers.
    QTcpServer silent;
    // No newConnection handler is connected, so nothing ever reads or answers the request.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    Http http;
    // The third argument is the wait limit; the reply must fail with timedOut set rather than some
    // other error.
    const Http::Reply r = http.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())), Http::Body::TextPage, 300);
    QVERIFY(!r.ok);
    QVERIFY(r.timedOut);
}

void TstHttp::ceilingStopsReading_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<bool>("announced");
    // Each body kind runs twice: once with the size announced and once with the body ending only
    // at the close, as EndlessServer's flag selects.
    for (Http::Body b : {Http::Body::TextPage, Http::Body::Script, Http::Body::Picture}) {
        // Row names carry the enum's integer value.
        const QByteArray kind = QByteArray::number(int(b));
        QTest::newRow("4 GB announced, body " + kind) << int(b) << true;
        QTest::newRow("4 GB until the close, body " + kind) << int(b) << false;
    }
}

// A 4 GB reply (a server gone wrong): reading stops past the request's ceiling, the reply
// fails and says why, and the program's memory stays near the ceiling.
void TstHttp::ceilingStopsReading()
{
    QFETCH(int, body);
    QFETCH(bool, announced);
    const Http::Body kind = Http::Body(body);
    EndlessServer endless(announced);
    const QUrl base = endless.start();
    const qint64 before = peakMemoryBytes();
    Http http;
    // The wait limit is long, so the ceiling and not the timer must end the read; timedOut is
    // asserted false below.
    const Http::Reply r = http.get(base.resolved(QUrl(QStringLiteral("/vqpo/code/code_down.asp"))), kind, 60000);
    QVERIFY(!r.ok);
    QVERIFY(r.tooLarge);
    QVERIFY(!r.timedOut);
    QVERIFY(r.body.isEmpty());
    // The error must name this kind's ceiling, so each Body kind is checked against its own
    // maxBytes value.
    QVERIFY2(r.error.contains(QString::number(Http::maxBytes(kind))), qPrintable(r.error));
    const qint64 grown = peakMemoryBytes() - before;
    // The slack is 64 << 20 = 67,108,864 bytes above the ceiling.
    QVERIFY2(grown < Http::maxBytes(kind) + (64 << 20), qPrintable(QString::number(grown)));
    // The server must have sent under 256 MiB, so the client stops reading instead of draining the
    // 4 GB.
    QVERIFY2(endless.sent() < (qint64(256) << 20), qPrintable(QString::number(endless.sent())));
    // And the next request is served.
    const Http::Reply next = http.get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/code/a.dat"))), kind);
    QCOMPARE(next.body, QByteArray("script\r\n"));
}

void TstHttp::bodyUpToTheCeilingIsKept()
{
    const qint64 max = Http::maxBytes(Http::Body::TextPage);
    // A body of exactly maxBytes is kept whole, while one byte more fails with an empty body, so
    // the ceiling is inclusive.
    for (qint64 size : {max, max + 1}) {
        EndlessServer exact(true, size);
        const QUrl base = exact.start();
        Http http;
        const Http::Reply r = http.get(base, Http::Body::TextPage);
        QCOMPARE(r.ok, size == max);
        QCOMPARE(r.body.size(), size == max ? max : 0);
    }
}

// A reply that is thrown away (the start-up notice): its answer counts, its body is never read.
void TstHttp::discardedReplyReadsNothing()
{
    EndlessServer endless(false);
    const QUrl base = endless.start();
    const qint64 before = peakMemoryBytes();
    Http http;
    // With Body::Discarded only the status counts; the endless body must not be read.
    const Http::Reply r = http.get(base.resolved(QUrl(QStringLiteral("/vqpo/tj/tj.asp?ver=4.18"))), Http::Body::Discarded);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.isEmpty());
    QVERIFY(peakMemoryBytes() - before < (64 << 20));
    // The server must have sent under 64 MiB, so the client stops the transfer early instead of
    // reading the body.
    QVERIFY(endless.sent() < (qint64(64) << 20));
    // Discarded replies still report the status, here a 404 from the regular server.
    QCOMPARE(http.get(m_server->baseUrl().resolved(QUrl(QStringLiteral("/vqpo/none.dat"))), Http::Body::Discarded).status, 404);
}

void TstHttp::redirects_data()
{
    QTest::addColumn<QString>("location"); // %1: the port of another server on 127.0.0.1
    QTest::addColumn<bool>("followed");
    // A path-only Location resolves against the redirecting server itself, which answers
    // non-code_down paths with a.dat.
    QTest::newRow("a path of the same server") << "/vqpo/code/a.dat" << true;
    // Same address on another port is followed, so only the host is compared, not the port.
    QTest::newRow("the same host by its address") << "http://127.0.0.1:%1/vqpo/code/a.dat" << true;
    // "localhost" reaches the same machine but is refused, so the host is matched as written.
    QTest::newRow("another host name") << "http://localhost:%1/vqpo/code/a.dat" << false;
    QTest::newRow("another address") << "http://127.0.0.2:%1/vqpo/code/a.dat" << false;
}

// Redirects of the vendor's paths stay on the vendor's host.
void TstHttp::redirects()
{
    QFETCH(QString, location);
    QFETCH(bool, followed);
    VendorServer other(m_content.path());
    QVERIFY(other.listen() != 0);
    // Only rows holding %1 get the second server's port substituted.
    const QString target = location.contains(QStringLiteral("%1")) ? location.arg(other.port()) : location;
    QTcpServer redirecting;
    QVERIFY(redirecting.listen(QHostAddress::LocalHost));
    connect(&redirecting, &QTcpServer::newConnection, &redirecting, [&] {
        QTcpSocket *s = redirecting.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [s, target] {
            // Only the first request (the one naming code_down) is redirected, so a followed
            // path-only redirect gets the 8-byte body here.
            if (s->readAll().contains("code_down"))
                s->write("HTTP/1.1 302 Found\r\nLocation: " + target.toUtf8() + "\r\nContent-Length: 0\r\n\r\n");
            else
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nscript\r\n");
        });
    });
    Http http;
    const Http::Reply r = http.get(QUrl(QStringLiteral("http://127.0.0.1:%1/vqpo/code/code_down.asp").arg(redirecting.serverPort())),
                                   Http::Body::Script);
    QCOMPARE(r.ok, followed);
    QCOMPARE(r.redirectRefused, !followed);
    if (followed) {
        QCOMPARE(r.body, QByteArray("script\r\n"));
    } else {
        QVERIFY2(r.error.contains(QStringLiteral("redirect")), qPrintable(r.error));
        // The second server must have logged no request, so a refused redirect is never connected
        // to.
        QVERIFY(other.requests().isEmpty());
    }
}

void TstHttp::serverRefusesEscapes()
{
    // answer() is called directly with no network: a ".." climb out of /vqpo and a path outside
    // /vqpo both get 404.
    QCOMPARE(m_server->answer(QStringLiteral("/vqpo/../secret"), {}).status, 404);
    QCOMPARE(m_server->answer(QStringLiteral("/other/code/a.dat"), {}).status, 404);
}

QTEST_GUILESS_MAIN(TstHttp)
#include "tst_http.moc"
