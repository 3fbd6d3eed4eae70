// The re-fetch of a missing template from the stand-in vendor server: the request, the reply
// page, the pair of files kept only whole with its Delivery_list row, the failures reported by
// name, one request per name at a time.
#include "VendorServer.h"
#include "common/Recordset.h"
#include "support/Ceiling.h"
#include "support/FakeShell.h"
#include "support/TestFolder.h"
#include "waybill/TemplateFiles.h"
#include "waybill/TemplatePair.h"
#include "waybill/TemplateRefetch.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The expected messages are compared as whole strings, including the part after the first bar.
const QString Mumian = QStringLiteral("木棉速递");
const QString Stored = QStringLiteral("快递模版：木棉速递已经成功下载，点[确定]后，继续刚才的工作！|48|Velto打单");
const QString Failed =
    QStringLiteral("刚才尝试下载快递模版：木棉速递未能成功，请在[设置][下载快递模版]下载！|48|Velto打单");

// The folder the VendorServer serves its files from.
QString content()
{
    return QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content");
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Reads the Delivery_list row for the name with a bound parameter. It returns its eight columns in
// a fixed order, or an empty list when there is no row.
QStringList deliveryRow(const QString &name)
{
    Recordset rs;
    rs.Open(QStringLiteral("select * from Delivery_list where Delivery_Name = ?"), {name});
    if (rs.isEOF())
        return {};
    QStringList row;
    for (const char *c : {"Delivery_Name", "Delivery_StartCode", "Delivery_Taobao_code", "Delivery_Taobao_id",
                          "Delivery_Taobao_name", "Delivery_Paipai_code", "Delivery_Paipai_id", "Delivery_Paipai_name"})
        row << rs.text(QString::fromLatin1(c));
    return row;
}

// Counts the logged requests that contain the given text. It is used to count server hits by path.
int count(const QStringList &requests, const QString &part)
{
    int n = 0;
    for (const QString &r : requests)
        n += r.contains(part) ? 1 : 0;
    return n;
}

} // namespace

class TstTemplateRefetch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void requestUrl();
    void parseReply_data();
    void parseReply();
    void serverAnswersByName();
    void refetchStoresThePair();
    void oneRequestPerName();
    void failuresWriteNothing_data();
    void failuresWriteNothing();
    void serverIdStaysOneName();
    void downloadFile();

private:
    void refetch(const QString &name);
    // The home folder, server, shell and refetcher are rebuilt by init() for every test.
    std::unique_ptr<TestFolder> m_home;
    std::unique_ptr<VendorServer> m_server;
    std::unique_ptr<FakeShell> m_shell;
    std::unique_ptr<TemplateRefetch> m_refetch;
};

void TstTemplateRefetch::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_server = std::make_unique<VendorServer>(content());
    QVERIFY(m_server->listen() != 0);
    m_shell = std::make_unique<FakeShell>();
    // The base URL is read through a lambda each time the refetcher asks for it, so it follows the
    // port the server actually got.
    m_refetch = std::make_unique<TemplateRefetch>(*m_shell, [this] { return m_server->baseUrl().toString(); });
}

void TstTemplateRefetch::cleanup()
{
    // Teardown runs in reverse order of creation. The refetcher holds the shell by reference, so
    // it must go before the shell.
    m_refetch.reset();
    m_shell.reset();
    m_server.reset();
    m_home.reset();
}

// The spy is made before the call so finished cannot be missed. isRunning() being true right after
// the call shows the work continues in the event loop.
void TstTemplateRefetch::refetch(const QString &name)
{
    QSignalSpy done(m_refetch.get(), &TemplateRefetch::finished);
    m_refetch->Template_refetch(name);
    QVERIFY(m_refetch->isRunning(name));
    QVERIFY(done.wait(TestWait::Ceiling));
    QVERIFY(!m_refetch->isRunning(name));
}

void TstTemplateRefetch::requestUrl()
{
    // The name is encoded as one query value, so "&t=1" inside it stays part of nm. t is written
    // with two decimals: 45296.5 becomes "45296.50".
    const QUrl url =
        TemplateRefetch::requestUrl(QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("木棉 速递&t=1"), 45296.5);
    QCOMPARE(
        url.toString(QUrl::FullyEncoded),
        QStringLiteral("http://127.0.0.1:8080/vqpo/board/qu_id.asp?nm=%E6%9C%A8%E6%A3%89%20%E9%80%9F%E9%80%92%26t%3D1"
                       "&t=45296.50"));
    QCOMPARE(TemplatePair::itemFileUrl(QStringLiteral("http://h"), QStringLiteral("101")).toString(),
             QStringLiteral("http://h/vqpo/board/101.vqg.txt"));
    // The id is encoded as a single path segment, so "../a b" becomes "..%2Fa%20b" and cannot
    // climb the path.
    QCOMPARE(TemplatePair::pictureFileUrl(QStringLiteral("http://h/base"), QStringLiteral("../a b"))
                 .toString(QUrl::FullyEncoded),
             QStringLiteral("http://h/base/vqpo/board/..%2Fa%20b.vqm.txt"));
}

// The text inside body, or the whole text when there is none, splits at its first two "/". The
// third field keeps any later slashes and is "" when missing. Entities are decoded, and no slash
// gives no result.
void TstTemplateRefetch::parseReply_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("listing"); // empty: no "/"
    QTest::newRow("page") << "<html><head></head><BODY class=x>\r\n木棉速递/101/xMUMIAN^9101^木棉速递\r\n</body></html>"
                          << QStringList{"木棉速递", "101", "xMUMIAN^9101^木棉速递"};
    QTest::newRow("bare text") << "a/b/c/d" << QStringList{"a", "b", "c/d"};
    QTest::newRow("no alt") << "a/b" << QStringList{"a", "b", ""};
    QTest::newRow("entities") << "<body>A&amp;B/1/x</body>" << QStringList{"A&B", "1", "x"};
    QTest::newRow("no slash") << "<body>没有找到这个模版</body>" << QStringList{};
}

void TstTemplateRefetch::parseReply()
{
    QFETCH(QString, page);
    QFETCH(QStringList, listing);
    const auto t = TemplateRefetch::parseReply(page);
    QCOMPARE(t.has_value(), !listing.isEmpty());
    if (t)
        QCOMPARE((QStringList{t->name, t->id, t->alt}), listing);
}

void TstTemplateRefetch::serverAnswersByName()
{
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("nm"), QStringLiteral("青禾快运"));
    // The server's answer is called directly, with no network, to check the reply page for a known
    // name and for an unknown one.
    const QString page = QString::fromUtf8(m_server->answer(QStringLiteral("/vqpo/board/qu_id.asp"), q).body);
    QVERIFY(page.contains(QStringLiteral("<body>青禾快运/102/yQINGHE^9102^青禾快运^标准件</body>")));
    q.clear();
    q.addQueryItem(QStringLiteral("nm"), QStringLiteral("没有的"));
    QVERIFY(!TemplateRefetch::parseReply(
        QString::fromUtf8(m_server->answer(QStringLiteral("/vqpo/board/qu_id.asp"), q).body)));
}

// One fetch writes both files byte for byte as served, emits templateStored once and shows the
// success message. It also adds a row filled from the alt text: "xMUMIAN^9101^…" gives the code
// "MUMIAN", without its first character, and the id "9101".
void TstTemplateRefetch::refetchStoresThePair()
{
    QSignalSpy stored(m_refetch.get(), &TemplateRefetch::templateStored);
    refetch(Mumian);
    QCOMPARE(stored.count(), 1);
    QCOMPARE(m_shell->messages, QStringList{Stored});
    QCOMPARE(bytesOf(TemplateFiles::itemFile(Mumian)), bytesOf(content() + QStringLiteral("/vqpo/board/101.vqg.txt")));
    QCOMPARE(bytesOf(TemplateFiles::pictureFile(Mumian)),
             bytesOf(content() + QStringLiteral("/vqpo/board/101.vqm.txt")));
    QVERIFY(TemplateFiles::isPresent(Mumian));
    QCOMPARE(deliveryRow(Mumian), (QStringList{Mumian, "", "MUMIAN", "9101", Mumian, "", "", ""}));
    // The alt text's rest after the second "^" is the name, "^" included; a second fetch finds
    // the row by name.
    refetch(QStringLiteral("青禾快运"));
    // The three columns are the code, the id and the name, in that order.
    QCOMPARE(deliveryRow(QStringLiteral("青禾快运")).mid(2, 3), (QStringList{"QINGHE", "9102", "青禾快运^标准件"}));
    // Fetching the first name again updates its row: two rows for three reply requests.
    refetch(Mumian);
    QCOMPARE(Database::scalar(QStringLiteral("select count(*) from Delivery_list")).toInt(), 2);
    QCOMPARE(count(m_server->requests(), QStringLiteral("qu_id.asp")), 3);
}

// Three calls in a row for the same name give one request, one finished signal and one message.
void TstTemplateRefetch::oneRequestPerName()
{
    QSignalSpy done(m_refetch.get(), &TemplateRefetch::finished);
    m_refetch->Template_refetch(Mumian);
    m_refetch->Template_refetch(Mumian);
    m_refetch->Template_refetch(Mumian);
    QVERIFY(done.wait(TestWait::Ceiling));
    // The two later calls were turned away at once: nothing runs any more.
    QVERIFY(!m_refetch->isRunning(Mumian));
    QCOMPARE(done.count(), 1);
    QCOMPARE(count(m_server->requests(), QStringLiteral("qu_id.asp")), 1);
    QCOMPARE(m_shell->messages.size(), 1);
}

// Each row replaces one served path with a fixed body and status. The reply can be missing, name
// another template or fail, or either file can be missing or not decode.
void TstTemplateRefetch::failuresWriteNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("no such template") << "/vqpo/board/qu_id.asp" << QByteArray("<body>没有</body>") << 200;
    QTest::newRow("reply names another template")
        << "/vqpo/board/qu_id.asp" << QString("<body>青禾快运/102/yQINGHE^9102^青禾快运</body>").toUtf8() << 200;
    QTest::newRow("reply page fails") << "/vqpo/board/qu_id.asp" << QByteArray("error") << 500;
    QTest::newRow("picture missing") << "/vqpo/board/101.vqm.txt" << QByteArray("not found") << 404;
    QTest::newRow("picture is no picture") << "/vqpo/board/101.vqm.txt" << QByteArray("GIF89a broken") << 200;
    QTest::newRow("item file missing") << "/vqpo/board/101.vqg.txt" << QByteArray() << 404;
    QTest::newRow("item file does not decode") << "/vqpo/board/101.vqg.txt" << QByteArray("zzzzzzzz\r\n") << 200;
}

// A failed re-fetch leaves the old files and the table as they were, and says so by name.
void TstTemplateRefetch::failuresWriteNothing()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    // An existing item file is stored first, to show that a failed fetch leaves it as it was.
    QVERIFY(TemplateFiles::writeItemText(Mumian, QStringLiteral("旧的"), QStringLiteral("t")));
    const QByteArray oldItems = bytesOf(TemplateFiles::itemFile(Mumian));
    m_server->setFixedReply(path, body, status);
    refetch(Mumian);
    QCOMPARE(m_shell->messages, QStringList{Failed});
    QCOMPARE(bytesOf(TemplateFiles::itemFile(Mumian)), oldItems);
    // No picture file is kept, even in the rows where the picture was served correctly before the
    // item file failed.
    QVERIFY(!QFile::exists(TemplateFiles::pictureFile(Mumian)));
    QVERIFY(!QFile::exists(TemplateFiles::pictureFile(QStringLiteral("青禾快运"))));
    QCOMPARE(Database::scalar(QStringLiteral("select count(*) from Delivery_list")).toInt(), 0);
    const QStringList left = QDir(TemplateFiles::folderPath()).entryList(QDir::Files);
    // Only the old item file remains, with no partial or temporary download beside it.
    QCOMPARE(left, QStringList{Mumian + QStringLiteral(".vqg")});
}

// The server's id and a name from the reply are never paths: a reply "名/../101/x" asks for
// one file name, and a reply naming "../x" writes nothing.
void TstTemplateRefetch::serverIdStaysOneName()
{
    m_server->setFixedReply(QStringLiteral("/vqpo/board/qu_id.asp"), QByteArray("<body>../x/101/x</body>"));
    // The reply names "../x", which is not a valid name, so no item file is requested at all.
    refetch(QStringLiteral("../x"));
    QCOMPARE(m_shell->messages.size(), 1);
    QVERIFY(m_shell->messages.first().contains(QStringLiteral("未能成功")));
    QCOMPARE(count(m_server->requests(), QStringLiteral(".vqg.txt")), 0);

    // This reply splits into the name "木棉速递", the id ".." and the alt "101/x", so the id is a
    // single dotted segment.
    m_server->setFixedReply(QStringLiteral("/vqpo/board/qu_id.asp"),
                            QStringLiteral("<body>木棉速递/../101/x</body>").toUtf8());
    refetch(Mumian);
    // The id is used as one file name: ".." plus ".vqg.txt" is requested once. That fetch fails,
    // so no item file is written.
    QCOMPARE(count(m_server->requests(), QStringLiteral("/vqpo/board/...vqg.txt")), 1);
    QVERIFY(!QFile::exists(TemplateFiles::itemFile(Mumian)));
    QVERIFY(m_server->requests().filter(QStringLiteral("qu_id.asp?nm=%E6%9C%A8")).size() == 1);
}

// A good download copies the served bytes to the target. A failed one, for an id the server does
// not serve, returns false and leaves the earlier target bytes untouched.
void TstTemplateRefetch::downloadFile()
{
    const QString target = m_home->file(QStringLiteral("data/delivery/x.vqm"));
    QVERIFY(TemplatePair::DownloadFile(
        TemplatePair::pictureFileUrl(m_server->baseUrl().toString(), QStringLiteral("102")), target));
    QCOMPARE(bytesOf(target), bytesOf(content() + QStringLiteral("/vqpo/board/102.vqm.txt")));
    QVERIFY(!TemplatePair::DownloadFile(
        TemplatePair::pictureFileUrl(m_server->baseUrl().toString(), QStringLiteral("999")), target));
    QCOMPARE(bytesOf(target), bytesOf(content() + QStringLiteral("/vqpo/board/102.vqm.txt")));
}

QTEST_MAIN(TstTemplateRefetch)
#include "tst_template_refetch.moc"
