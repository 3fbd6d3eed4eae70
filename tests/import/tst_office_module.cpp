// The office module is loaded by the first use of the office, not before: a program that never
// imports never maps it or the office's libraries, and one that does reads its workbook as
// before, failures included.
#include "common/VbError.h"
#include "import/CalcOffice.h"
#include "import/CalcWorkbook.h"
#include "support/ProcessMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool officeMapped()
{
    return ProcessMemory::mapped(QStringLiteral("libvqpo_import_office")) ||
           ProcessMemory::mapped(QStringLiteral("libuno_cppu")) || ProcessMemory::mapped(QStringLiteral("libuno_sal"));
}

} // namespace

class TestOfficeModule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void nothingLoadedUntilTheOfficeIsNeeded();
    void firstWorkbookLoadsItAndReads();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_profile;
};

void TestOfficeModule::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_profile.isValid());
    CalcOffice::setProfileFolder(m_profile.path());
}

void TestOfficeModule::cleanupTestCase()
{
    CalcOffice::instance().shutdown();
}

void TestOfficeModule::nothingLoadedUntilTheOfficeIsNeeded()
{
    QVERIFY(!officeMapped());
    // What the program asks of the office when it ends, and a file that is not there, need no
    // office.
    QVERIFY(!CalcOffice::instance().isConnected());
    CalcOffice::instance().markBroken();
    CalcOffice::instance().setWaitHook([] {});
    CalcOffice::instance().shutdown();
    CalcWorkbook::Opened result = CalcWorkbook::Opened::Yes;
    QVERIFY(!CalcWorkbook::open(m_dir.filePath(QStringLiteral("missing.csv")), &result));
    QCOMPARE(result, CalcWorkbook::Opened::Missing);
    QVERIFY(!CalcOffice::moduleLoaded());
    QVERIFY(!officeMapped());
}

void TestOfficeModule::firstWorkbookLoadsItAndReads()
{
    const QString path = m_dir.filePath(QStringLiteral("订单.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("收件人,电话\r\n张三,013800138000\r\n").toUtf8());
    f.close();

    CalcWorkbook::Opened result = CalcWorkbook::Opened::Failed;
    QString reason;
    std::unique_ptr<CalcWorkbook> book = CalcWorkbook::open(path, &result, &reason);
    QVERIFY2(book, qPrintable(QStringLiteral("opened as %1: %2").arg(int(result)).arg(reason)));
    QCOMPARE(result, CalcWorkbook::Opened::Yes);
    QVERIFY(CalcOffice::moduleLoaded());
    QVERIFY(ProcessMemory::mapped(QStringLiteral("libvqpo_import_office")));
    QVERIFY(ProcessMemory::mapped(QStringLiteral("libuno_cppu")));
    QVERIFY(CalcOffice::instance().isConnected());

    const QString sheet = book->sheetNames().value(0);
    QCOMPARE(book->used(sheet).rows, 2);
    QCOMPARE(book->readRows(sheet, 1, 2, 2),
             (QVector<QStringList>{{QStringLiteral("收件人"), QStringLiteral("电话")},
                                   {QStringLiteral("张三"), QStringLiteral("013800138000")}}));
    // The office's failure reaches the caller as the program's own error.
    try {
        book->cellText(QStringLiteral("no such sheet"), 1, 1);
        QFAIL("a missing sheet was read");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), CalcWorkbook::AutomationError);
    }
    book->close(false);
    QVERIFY(!book->isOpen());
}

QTEST_GUILESS_MAIN(TestOfficeModule)
#include "tst_office_module.moc"
