// The office layer against a real headless office: workbooks made by the office itself, read
// back as the import reads them, written back, and refused when they cannot be read.
#include "LinkedWorkbooks.h"
#include "WorkbookMaker.h"
#include "import/CalcOffice.h"
#include "import/CalcWorkbook.h"
#include "import/OfficeProfile.h"
#include "import/WorkbookLock.h"
#include "support/Ceiling.h"
#include "support/EndlessServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

using Opened = CalcWorkbook::Opened;
// Lets Opened serve as a QTest data column and be read back with QFETCH in
// refusesWhatItCannotRead; without it addColumn<Opened> would not compile.
Q_DECLARE_METATYPE(CalcWorkbook::Opened)

namespace {

// The office started on the profile (its command line names the profile), or 0.
pid_t officeOf(const QString &profileUrl)
{
    // The profile option must equal one whole NUL-separated field of the command line, so a longer
    // option that merely starts with this text does not match.
    const QByteArray wanted = "-env:UserInstallation=" + profileUrl.toUtf8();
    // Every directory in /proc is visited; names that are not numbers fail toInt, and the && stops
    // before the cmdline file is opened. The first matching process wins.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (number && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(wanted))
            return pid;
    }
    // 0 means no process carries the profile; the caller treats only a positive pid as found.
    return 0;
}

// Whether a process runs (one ended and not yet reaped counts as ended).
bool runs(pid_t pid)
{
    // A process that has been reaped has no stat file, so failing to open it reads as not running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The state letter follows the closing parenthesis of the command name and one space, and
    // lastIndexOf is used because the name may itself contain ')'. For example, "1234
    // (soffice.bin) S ..." yields 'S' and counts as running, while a 'Z' (zombie) counts as ended.
    return !text.mid(text.lastIndexOf(')') + 2, 1).startsWith('Z');
}

// The pipes an office of the profile makes in /tmp that are still there: the one that keeps a
// second office of the profile from starting (the hexadecimal digits of the MD5 of the profile
// address's UTF-16 text, each byte without leading zero) and the one the program connects to.
QStringList pipesOf(const QString &profileUrl)
{
    // The address is turned into UTF-16 little-endian bytes, low byte first. For example, 'f'
    // (0x66) becomes 0x66 then 0x00.
    QByteArray text;
    for (const QChar c : profileUrl) {
        text.append(char(c.unicode() & 0xFF));
        text.append(char(c.unicode() >> 8));
    }
    QString hash;
    // QString::number with base 16 drops leading zeros, so byte 0x0a adds "a" and 0x00 adds "0".
    // The hash text therefore has no fixed length.
    for (const char b : QCryptographicHash::hash(text, QCryptographicHash::Md5))
        hash += QString::number(uchar(b), 16);
    // Pipe names are per user, so the prefix carries the current uid.
    const QString prefix = QStringLiteral("/tmp/OSL_PIPE_%1_").arg(::getuid());
    QStringList out;
    // Only paths that exist are returned, so an empty list means neither pipe is left in /tmp.
    for (const QString &name : {QStringLiteral("SingleOfficeIPC_") + hash, OfficeProfile::pipeName(profileUrl)}) {
        if (QFile::exists(prefix + name))
            out << prefix + name;
    }
    return out;
}

} // namespace

// The slots run in declaration order against one office, which initTestCase starts on a temporary
// profile. endedOfficeStartsAgain and killedOfficeLeavesNothing end that office, and they rely on
// open or ensureRunning starting it again. Each test writes its workbooks into m_dir.
class TestCalcWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void readsSheetsAndValues_data();
    void readsSheetsAndValues();
    void csvTextAndEncoding_data();
    void csvTextAndEncoding();
    void writesBack_data();
    void writesBack();
    void refusesWhatItCannotRead_data();
    void refusesWhatItCannotRead();
    void linkedContentIsNeverFetched_data();
    void linkedContentIsNeverFetched();
    void ownLockDoesNotCount();
    void endedOfficeStartsAgain();
    void killedOfficeLeavesNothing();

private:
    // Data rows of one test reuse a file name, so each row overwrites the previous row's workbook.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QTemporaryDir m_profile;
};

void TestCalcWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_profile.isValid());
    // The profile must be set before the first ensureRunning. officeOf and pipesOf later find this
    // office and its pipes by this profile's address.
    CalcOffice::setProfileFolder(m_profile.path());
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
}

void TestCalcWorkbook::cleanupTestCase()
{
    // Shutting the office down here leaves no office running after the tests.
    CalcOffice::instance().shutdown();
}

void TestCalcWorkbook::readsSheetsAndValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("values.xlsx");
    QTest::newRow("ods") << QStringLiteral("values.ods");
    QTest::newRow("xls") << QStringLiteral("values.xls");
}

void TestCalcWorkbook::readsSheetsAndValues()
{
    QFETCH(QString, name);
    QVariantList titles;
    // Twenty-eight titles make the last column AB: A to Z cover 26 columns, then AA is 27 and AB
    // is 28.
    for (int c = 1; c <= 28; ++c)
        titles << QStringLiteral("列%1").arg(c);
    QVariantList values{QStringLiteral("张三"),
                        13800138000.0,
                        1.5,
                        QDate(2024, 1, 5),
                        QDateTime(QDate(2024, 1, 5), QTime(10, 30)),
                        true,
                        QVariant(),
                        QStringLiteral("0571"),
                        -2.0,
                        123456789012345678.0};
    // Empty cells pad the row to 27 entries, so "AB列" lands in column 28.
    while (values.size() < 27)
        values << QVariant();
    values << QStringLiteral("AB列");
    QString why;
    QVERIFY2(WorkbookMaker::make(
                 path(name),
                 {{QStringLiteral("订单"), {titles, values}}, {QStringLiteral("Sheet2"), {{QStringLiteral("x")}}}}, {},
                 &why),
             qPrintable(why));

    Opened opened{};
    auto book = CalcWorkbook::open(path(name), &opened, &why);
    QVERIFY2(book, qPrintable(why));
    // A successful open reports Yes through the out parameter as well as returning a workbook.
    QCOMPARE(opened, Opened::Yes);
    QCOMPARE(book->sheetNames(), (QStringList{QStringLiteral("订单"), QStringLiteral("Sheet2")}));
    QVERIFY(book->hasSheet(QStringLiteral("Sheet2")));
    QVERIFY(!book->hasSheet(QStringLiteral("Sheet3")));
    const CalcWorkbook::Used used = book->used(QStringLiteral("订单"));
    QCOMPARE(used.columns, 28);
    QCOMPARE(used.rows, 2);
    // The row arguments are the first and last row counted from 1, and the returned lists index
    // columns from 0. That is why index 26 holds the title "列27".
    const QVector<QStringList> rows = book->readRows(QStringLiteral("订单"), 1, 2, used.columns);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].value(26), QStringLiteral("列27"));
    const QStringList &r = rows[1];
    QCOMPARE(r.size(), 28);
    QCOMPARE(r[0], QStringLiteral("张三"));
    // An eleven-digit whole number reads back with no decimal point and no exponent.
    QCOMPARE(r[1], QStringLiteral("13800138000"));
    QCOMPARE(r[2], QStringLiteral("1.5"));
    QCOMPARE(r[3], QStringLiteral("2024/1/5"));
    QCOMPARE(r[4], QStringLiteral("2024/1/5 10:30:00"));
    QCOMPARE(r[5], QStringLiteral("1")); // a truth value reads as its number
    QCOMPARE(r[6], QString());
    QCOMPARE(r[7], QStringLiteral("0571"));
    QCOMPARE(r[8], QStringLiteral("-2"));
    // An eighteen-digit number reads in exponent form with 15 significant digits:
    // 123456789012345678 rounds to 1.23456789012346E+17.
    QCOMPARE(r[9], QStringLiteral("1.23456789012346E+17"));
    QCOMPARE(r[27], QStringLiteral("AB列"));
    // cellText takes the column before the row, here column 28, row 2.
    QCOMPARE(book->cellText(QStringLiteral("订单"), 28, 2), QStringLiteral("AB列"));

    // An empty sheet's used area is its first cell.
    const CalcWorkbook::Used none = book->used(QStringLiteral("Sheet2"));
    QCOMPARE(none.columns, 1);
    QCOMPARE(none.rows, 1);
    // close(false) closes the workbook without saving it.
    book->close(false);
    QVERIFY(!book->isOpen());
}

void TestCalcWorkbook::csvTextAndEncoding_data()
{
    QTest::addColumn<QByteArray>("encoding");
    QTest::newRow("utf-8") << QByteArray("UTF-8");
    QTest::newRow("gb18030") << QByteArray("GB18030");
}

void TestCalcWorkbook::csvTextAndEncoding()
{
    QFETCH(QByteArray, encoding);
    // The quoted third field contains a comma but must still read as one cell. Lines end in CRLF.
    const QString text = QStringLiteral("姓名,电话,地址\r\n李四,057188886666,\"浙江省杭州市西湖区, 文三路\"\r\n");
    // The same text is written once as UTF-8 and once as GB18030, and open is given no encoding,
    // so both must read back identically.
    QStringEncoder encoder(encoding.constData());
    QFile f(path(QStringLiteral("orders.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(encoder.encode(text));
    f.close();
    QString why;
    auto book = CalcWorkbook::open(f.fileName(), nullptr, &why);
    QVERIFY2(book, qPrintable(why));
    // The test does not fix the sheet name of a CSV, so it takes the first name.
    const QString sheet = book->sheetNames().value(0);
    const QVector<QStringList> rows = book->readRows(sheet, 1, 2, 3);
    QCOMPARE(rows[0], (QStringList{QStringLiteral("姓名"), QStringLiteral("电话"), QStringLiteral("地址")}));
    // Every column reads as text: the leading zero of a telephone number stays.
    QCOMPARE(rows[1], (QStringList{QStringLiteral("李四"), QStringLiteral("057188886666"),
                                   QStringLiteral("浙江省杭州市西湖区, 文三路")}));
}

void TestCalcWorkbook::writesBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("back.xlsx");
    QTest::newRow("ods") << QStringLiteral("back.ods");
}

void TestCalcWorkbook::writesBack()
{
    QFETCH(QString, name);
    QString why;
    QVERIFY2(WorkbookMaker::make(
                 path(name), {{QStringLiteral("S"), {{QStringLiteral("收货人")}, {QStringLiteral("王五")}}}}, {}, &why),
             qPrintable(why));
    {
        auto book = CalcWorkbook::open(path(name), nullptr, &why);
        QVERIFY2(book, qPrintable(why));
        // Before the write, column 2 is not in text format ("@"), so the later check shows the
        // format was really changed.
        QVERIFY(book->columnFormat(QStringLiteral("S"), 2) != QStringLiteral("@"));
        book->setColumnWidth(QStringLiteral("S"), 2, 12);
        book->setColumnTextFormat(QStringLiteral("S"), 2);
        book->setCellText(QStringLiteral("S"), 2, 1, QStringLiteral("快递公司"));
        // close(true) saves, so the reopen below reads what was written to the file.
        book->close(true);
    }
    auto book = CalcWorkbook::open(path(name), nullptr, &why);
    QVERIFY2(book, qPrintable(why));
    // The header written at column 2, row 1 widens the used area to two columns.
    QCOMPARE(book->used(QStringLiteral("S")).columns, 2);
    QCOMPARE(book->cellText(QStringLiteral("S"), 2, 1), QStringLiteral("快递公司"));
    QCOMPARE(book->columnFormat(QStringLiteral("S"), 2), QStringLiteral("@"));
    // Writing column 2 must leave the existing cell at column 1, row 2 untouched.
    QCOMPARE(book->cellText(QStringLiteral("S"), 1, 2), QStringLiteral("王五"));
}

void TestCalcWorkbook::linkedContentIsNeverFetched_data()
{
    using LinkedWorkbooks::Link;
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx: picture from an address") << int(Link::XlsxPicture) << QStringLiteral("picture.xlsx");
    QTest::newRow("xlsx: a cell of another workbook") << int(Link::XlsxOtherFile) << QStringLiteral("other.xlsx");
    QTest::newRow("xlsx: web query refreshed on opening") << int(Link::XlsxExternalData) << QStringLiteral("query.xlsx");
    QTest::newRow("ods: picture from an address") << int(Link::OdsPicture) << QStringLiteral("picture.ods");
    QTest::newRow("ods: another workbook's cell and sheet") << int(Link::OdsOtherFile) << QStringLiteral("other.ods");
    QTest::newRow("ods: a web page's table") << int(Link::OdsExternalData) << QStringLiteral("area.ods");
    QTest::newRow("ods: web service formula") << int(Link::OdsWebService) << QStringLiteral("service.ods");
}

// A workbook that links to a server is opened, read, written back and saved as an import does,
// and the server sees not a single request.
void TestCalcWorkbook::linkedContentIsNeverFetched()
{
    QFETCH(int, link);
    QFETCH(QString, name);
    EndlessServer server(true, 16, "/never");
    const QString base = server.start().toString();
    // Every link in the workbook points at this server's address, so any fetch would show up in
    // its request count.
    QVERIFY(LinkedWorkbooks::write(path(name), LinkedWorkbooks::Link(link), base));
    QString why;
    {
        Opened opened = Opened::Failed;
        auto book = CalcWorkbook::open(path(name), &opened, &why);
        QVERIFY2(book, qPrintable(why));
        QCOMPARE(book->sheetNames().first(), QStringLiteral("Sheet1"));
        QCOMPARE(book->readRows(QStringLiteral("Sheet1"), 1, 2, 1), (QVector<QStringList>{{"name"}, {"x"}}));
        // Column 4 lies outside the used area, so this write together with the save forces the
        // workbook to be rewritten with its links intact.
        book->setColumnTextFormat(QStringLiteral("Sheet1"), 4);
        book->setCellText(QStringLiteral("Sheet1"), 4, 2, QStringLiteral("快递公司"));
        book->close(true);
    }
    auto again = CalcWorkbook::open(path(name), nullptr, &why);
    QVERIFY2(again, qPrintable(why));
    QCOMPARE(again->cellText(QStringLiteral("Sheet1"), 4, 2), QStringLiteral("快递公司"));
    again->close(false);
    // The count covers opening, reading, writing, saving and the second open.
    QCOMPARE(server.requests(), 0);
}

void TestCalcWorkbook::refusesWhatItCannotRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: made by the office with a password
    QTest::addColumn<Opened>("expected");
    QTest::newRow("missing") << QStringLiteral("none.xlsx") << QByteArray() << Opened::Missing;
    QTest::newRow("random bytes") << QStringLiteral("bad.xlsx") << QByteArray(3000, '\x93') << Opened::NotSpreadsheet;
    QTest::newRow("broken zip") << QStringLiteral("broken.xlsx") << QByteArray("PK\x03\x04garbage")
                                << Opened::NotSpreadsheet;
    QTest::newRow("text as xls") << QStringLiteral("text.xls") << QByteArray("just some words\n")
                                 << Opened::NotSpreadsheet;
    QTest::newRow("ods with password") << QStringLiteral("secret.ods") << QByteArray() << Opened::Password;
    QTest::newRow("xls with password") << QStringLiteral("secret.xls") << QByteArray() << Opened::Password;
}

void TestCalcWorkbook::refusesWhatItCannotRead()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(Opened, expected);
    // Password rows have the office make an encrypted workbook, other rows with bytes write those
    // raw bytes, and "missing" writes nothing at all.
    if (expected == Opened::Password) {
        QString why;
        QVERIFY2(WorkbookMaker::make(path(name), {{QStringLiteral("S"), {{QStringLiteral("a")}}}},
                                     QStringLiteral("secret"), &why),
                 qPrintable(why));
    } else if (!bytes.isEmpty()) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Starting from Yes shows that a failed open actually overwrote the value.
    Opened opened = Opened::Yes;
    auto book = CalcWorkbook::open(path(name), &opened);
    QVERIFY(!book);
    QCOMPARE(opened, expected);
    // The office is still there for the next workbook.
    QVERIFY(CalcOffice::instance().ensureRunning());
}

void TestCalcWorkbook::ownLockDoesNotCount()
{
    QString why;
    const QString book = path(QStringLiteral("held.ods"));
    QVERIFY2(WorkbookMaker::make(book, {{QStringLiteral("S"), {{QStringLiteral("a")}}}}, {}, &why), qPrintable(why));
    auto open = CalcWorkbook::open(book, nullptr, &why);
    QVERIFY2(open, qPrintable(why));
    // While the program's own office holds it, the lock file names that office's profile.
    QVERIFY(QFile::exists(WorkbookLock::lockFile(book)));
    // The lock counts as held elsewhere only when it names a profile other than the one passed in.
    QVERIFY(!WorkbookLock::heldElsewhere(book, CalcOffice::profileUrl()));
    QVERIFY(WorkbookLock::heldElsewhere(book, QStringLiteral("file:///elsewhere")));
    open->close(false);
    // Closing releases the lock, and its file is removed.
    QVERIFY(!QFile::exists(WorkbookLock::lockFile(book)));
}

void TestCalcWorkbook::endedOfficeStartsAgain()
{
    QString why;
    QVERIFY2(WorkbookMaker::make(path(QStringLiteral("again.ods")), {{QStringLiteral("S"), {{QStringLiteral("a")}}}},
                                 {}, &why),
             qPrintable(why));
    CalcOffice::instance().shutdown();
    // After shutdown nothing is connected, so the open below has to start an office by itself.
    QVERIFY(!CalcOffice::instance().isConnected());
    auto book = CalcWorkbook::open(path(QStringLiteral("again.ods")), nullptr, &why);
    QVERIFY2(book, qPrintable(why));
    QCOMPARE(book->cellText(QStringLiteral("S"), 1, 1), QStringLiteral("a"));
}

// An office killed under the program (its whole group, as a crash or the watchdog ends it):
// a write that meets its closed pipe fails as a write and the program goes on, and the clean-up
// leaves none of the pipes the office made in /tmp.
void TestCalcWorkbook::killedOfficeLeavesNothing()
{
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
    // The pid is found before the kill, since the running check below needs it.
    const pid_t office = officeOf(CalcOffice::profileUrl());
    QVERIFY(office > 0);
    // The pipes must exist first, or the empty list at the end would prove nothing.
    QVERIFY(!pipesOf(CalcOffice::profileUrl()).isEmpty());
    // A negative pid sends the signal to the whole process group whose id is the office's pid.
    QCOMPARE(::kill(-office, SIGKILL), 0);
    // Waits until the office has ended or become a zombie, up to the shared ceiling.
    QTRY_VERIFY_WITH_TIMEOUT(!runs(office), TestWait::Ceiling);
    // What the bridge's writer meets: a pipe whose reader has gone.
    int pair[2];
    // Closing one end of a socket pair makes a write on the other end fail with EPIPE. Reaching
    // these comparisons also shows the test process outlived that write.
    QCOMPARE(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::close(pair[1]);
    QCOMPARE(::write(pair[0], "x", 1), ssize_t(-1));
    QCOMPARE(errno, EPIPE);
    ::close(pair[0]);
    // Shutdown after the kill must remove the pipes the dead office left behind.
    CalcOffice::instance().shutdown();
    QCOMPARE(pipesOf(CalcOffice::profileUrl()), QStringList());
    // The next workbook starts an office again.
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
}

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestCalcWorkbook)
#include "tst_calcworkbook.moc"
