// Print runs on the real main window, a real database and the private CUPS scheduler's queues.
#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "app/PrintWindow.h"
#include "printing/PdfText.h"
#include "printing/PrintItemPanel.h"
#include "ui/StripButton.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "orders/ListDisplay.h"
#include "orders/OrderList.h"
#include "printing/OffsetsFile.h"
#include "printing/PrintRun.h"
#include "printing/TestQueues.h"
#include "sellers/PreviewMenus.h"
#include "support/TestFolder.h"
#include "ui/MsgBox.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"
#include "support/Ceiling.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Velto打单");

void writeSetting(const QString &name, const QString &line)
{
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/") + name), line));
}

} // namespace

class TestMainPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusals_data();
    void refusals();
    void jobsAlreadyQueued();
    void menuItemsStartTheRuns();
    void deliveryNotesOnTheWindow();
    void waybillsOnTheWindow();

private:
    std::unique_ptr<Form_Main> start(int orders);

    PrintWindowCase m_case;
};

void TestMainPrint::initTestCase()
{
    m_case.initCase();
}

void TestMainPrint::init()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    m_case.begin();
}

void TestMainPrint::cleanup()
{
    m_case.end();
    qunsetenv("LPDEST");
}

std::unique_ptr<Form_Main> TestMainPrint::start(int orders)
{
    // The orders' courier has its template (the waybill view draws it).
    PrintWindowCase::addOrders(orders);
    return m_case.fx->start();
}

void TestMainPrint::refusals_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("defaultPrinter"); // "" none
    QTest::addColumn<QStringList>("files");      // name=line
    QTest::addColumn<QString>("message");

    QTest::newRow("no waybill printer and no default printer")
        << 2 << "" << QStringList{} << "Velto打单|48|您的打印机未能正常联机！\r\n请检查打印机或更改默认打印机后再打单！";
    QTest::newRow("waybill printer without offsets")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=VqpoPdf")}
        << "Velto打单|48|您还没进行快递单默认打印机的调整！\r\n请设置后再打单！";
    QTest::newRow("waybill printer not installed")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=NoSuchPrinter"), QStringLiteral("@NoSuchPrinter=0|0")}
        << "Velto打单|48|您设置的快递单打印机未能正常联机！\r\n请检查打印机后或更改默认打印机后再打单！";
    QTest::newRow("queue not readable")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=打印到快递文件"), QStringLiteral("@打印到快递文件=0|0")}
        << "提示|48|请检查您的打印机!\r\n请检查您的打印机后再打单！";
    QTest::newRow("no delivery-note printer")
        << 8 << "VqpoPdf" << QStringList{} << "Velto打单|48|您还没设置默认的发货单打印机！\r\n请设置后再打单！";
    QTest::newRow("no delivery-note paper")
        << 8 << "VqpoPdf" << QStringList{QStringLiteral("Print_fh_default.dat=VqpoPdf")}
        << "Velto打单|48|您还没选择发货单的默认纸张！\r\n请设置后再打单！";
    QTest::newRow("copies not a number")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=VqpoPdf"), QStringLiteral("@VqpoPdf=0|0"), QStringLiteral("copies=两份")}
        << "Velto打单|48|快递单的打印份数只能填数字！\r\n请改正后再打单！";
    QTest::newRow("scale not a number")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=VqpoPdf"), QStringLiteral("@VqpoPdf=0|0"), QStringLiteral("scale=一点零二")}
        << "Velto打单|48|快递单的打印高度比例只能填数字！\r\n请改正后再打单！";
}

void TestMainPrint::refusals()
{
    QFETCH(int, kind);
    QFETCH(QString, defaultPrinter);
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    // No default printer: the default named by the environment does not exist.
    qputenv("LPDEST", "NoSuchPrinter");
    if (!defaultPrinter.isEmpty()) {
        qunsetenv("LPDEST");
        QVERIFY(Cups::setDefaultPrinter(defaultPrinter));
    }
    QCOMPARE(Cups::defaultPrinter(), defaultPrinter);
    QString copies, scale;
    for (const QString &file : files) {
        const QString name = file.section(QLatin1Char('='), 0, 0);
        const QString line = file.section(QLatin1Char('='), 1);
        if (name == u"copies")
            copies = line;
        else if (name == u"scale")
            scale = line;
        else if (name.startsWith(u'@'))
            QVERIFY(OffsetsFile::write(name.mid(1), line.section(u'|', 0, 0), line.section(u'|', 1)));
        else
            writeSetting(name, line);
    }
    auto f = start(3);
    if (!copies.isEmpty())
        f->previewMenus()->Text_print_fs->setText(copies);
    if (!scale.isEmpty())
        f->printItems()->Text_print_height_bs->setText(scale);
    f->printRun()->Print_check(kind);
    QCOMPARE(m_case.fx->shown, QStringList{message});
    QVERIFY(!f->printRun()->isRunning());
    QCOMPARE(f->currentView(), kind == 2 ? 1 : 2);
    qunsetenv("LPDEST");
}

void TestMainPrint::jobsAlreadyQueued()
{
    TestQueues::clear(TestQueues::Hold);
    QVERIFY(TestQueues::stop(TestQueues::Hold));
    const int id = Cups::sendPdf(TestQueues::Hold, QStringLiteral("其他程序的文档"), "%PDF-1.4\n", {});
    QVERIFY(id > 0);
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Hold);
    QVERIFY(OffsetsFile::write(TestQueues::Hold, QStringLiteral("0"), QStringLiteral("0")));
    auto f = start(3);
    f->printRun()->Print_check(2);
    QCOMPARE(m_case.fx->shown,
             QStringList{QStringLiteral("Velto打单|48|打印机中有未完成的打印任务：\r\n\r\n任务:其他程序的文档  待打印!  \r\n\r\n"
                                        "请您先将上述任务完成！")});
    QVERIFY(!f->printRun()->isRunning());
    // The saved waybill printer became the default.
    QCOMPARE(Cups::defaultPrinter(), TestQueues::Hold);
    TestQueues::clear(TestQueues::Hold);
    QVERIFY(TestQueues::start(TestQueues::Hold));
}

void TestMainPrint::menuItemsStartTheRuns()
{
    qputenv("LPDEST", "NoSuchPrinter");
    auto f = start(2);
    f->show();
    QTest::mouseClick(f->mainMenu()->Picture_menu[2], Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QVERIFY(m_case.fx->shown.at(0).contains(QStringLiteral("您的打印机未能正常联机！")));
    QCOMPARE(f->currentView(), 1);
    QTest::mouseClick(f->mainMenu()->Picture_menu[8], Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 2, TestWait::Ceiling);
    QVERIFY(m_case.fx->shown.at(1).contains(QStringLiteral("您还没设置默认的发货单打印机！")));
    QCOMPARE(f->currentView(), 2);
    qunsetenv("LPDEST");
}

void TestMainPrint::deliveryNotesOnTheWindow()
{
    // Three orders laid out by the delivery-note view and printed from its slots.
    writeSetting(QStringLiteral("Print_fh_default.dat"), TestQueues::Pdf);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|1"));
    qunsetenv("LPDEST");
    QVERIFY(Cups::setDefaultPrinter(TestQueues::Pdf));
    auto f = start(3);
    const int first = TestQueues::lastJobId();
    f->printRun()->Print_check(8);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QVERIFY(f->printRun()->isRunning());
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(ended.wait(30000));
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QStringList titles;
    for (const Cups::Job &job : TestQueues::jobsSince(first))
        titles << job.title;
    QCOMPARE(titles, QStringList({QStringLiteral("发货单-3-淘宝:3"), QStringLiteral("发货单-2-淘宝:2"),
                                  QStringLiteral("发货单-1-淘宝:1")}));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT group_concat(id) FROM order_data WHERE fh_sign = 1 ORDER BY id"))
                 .toString(),
             QStringLiteral("1,2,3"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1")).toInt(), 0);
}

void TestMainPrint::waybillsOnTheWindow()
{
    // 25 orders of the sample courier, rendered by the waybill view and printed from its slots
    // with the printer's offsets (1 mm up, 2 mm to the right) and a 2 % vertical stretch.
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("57"), QStringLiteral("-113")));
    auto f = start(25);
    for (int i = 1; i <= 25; ++i)
        Database::execute(QStringLiteral("UPDATE order_data SET buy_phone1 = ?, buy_zipcode = ? WHERE id = ?"),
                          {QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')),
                           QStringLiteral("3100%1").arg(i, 2, 10, QLatin1Char('0')), i});
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->printItems()->Text_print_height_bs->setText(QStringLiteral("1.02"));
    const int first = TestQueues::lastJobId();
    f->printRun()->Print_check(2);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(ended.wait(120000));
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QCOMPARE(f->orders()->state().Page_now, 3);

    const QList<Cups::Job> jobs = TestQueues::jobsSince(first);
    QCOMPARE(jobs.size(), 25);
    for (int n = 1; n <= 25; ++n) {
        const int order = 26 - n;
        const Cups::Job &job = jobs.at(n - 1);
        QCOMPARE(job.title, QStringLiteral("快递单-淘宝:%1").arg(order));
        QCOMPARE(job.state, Cups::JobState::Completed);
        const QString pdf = TestQueues::pdfOf(job.id);
        QCOMPARE(PdfText::barcodes(pdf, 1, 300),
                 QStringList({QStringLiteral("1380000%1").arg(order, 4, 10, QLatin1Char('0')),
                              QStringLiteral("3100%1").arg(order, 2, 10, QLatin1Char('0'))}));
        const QVector<PdfText::Page> pages = PdfText::pages(pdf);
        QCOMPARE(pages.size(), 1);
        const PdfText::Word *name = pages.at(0).find(QStringLiteral("买家%1").arg(order));
        QVERIFY(name);
        // The last page's slots still show documents 21 to 25: their buyer names stand where
        // the slot put them, moved by the offsets and stretched from the scale's origin.
        if (n > 20) {
            const WaybillSlot &slot = f->orders()->display().slot(n - 21);
            QCOMPARE(slot.orderId, QString::number(order));
            QVERIFY(PrintWindowCase::printedWhereSlotSays(*name, slot, 57, -113, 1.02));
        }
    }
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1 AND kd_print = 1")).toInt(),
             25);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT print_zs FROM VqpoTj WHERE Type = 0 AND Type_Name = '淘宝'")).toInt(), 25);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT print_zs FROM VqpoTj WHERE Type = 1 AND Type_Name = '其他快递'")).toInt(),
             25);
}

QTEST_MAIN(TestMainPrint)
#include "tst_main_print.moc"
