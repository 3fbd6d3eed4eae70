// Print runs on the real main window, a real database and the private CUPS scheduler's queues.
#include "app/Form_Main.h"
#include "app/MainImportHost.h"
#include "app/MainMenu.h"
#include "app/PrintWindow.h"
#include "app/TitleButtons.h"
#include "printing/widgets/Form_PrintSet.h"
#include "ui/widgets/ClickLabel.h"
#include "printing/PdfText.h"
#include "printing/widgets/PrintItemPanel.h"
#include "ui/widgets/StripButton.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "printing/OffsetsFile.h"
#include "printing/widgets/PrintRun.h"
#include "printing/TestQueues.h"
#include "sellers/widgets/PreviewMenus.h"
#include "support/TestFolder.h"
#include "orders/OrderRecord.h"
#include "orders/OrderTotals.h"
#include "services/widgets/NoticeLine.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "printing/widgets/PrintProgress.h"
#include "ui/BgrColor.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PictureMenu.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "ui/TextMeasurer.h"
#include "ui/Twips.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"
#include "support/Ceiling.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Velto打单");

// A printer whose filter always fails, and whose error policy keeps the job to try again.
QByteArray failingPpd()
{
    return "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
           "*LanguageEncoding: ISOLatin1\n*PCFileName: \"VQPOFAIL.PPD\"\n*Manufacturer: \"Velto\"\n"
           "*Product: \"(Velto failing filter)\"\n*ModelName: \"Velto failing filter\"\n"
           "*ShortNickName: \"Velto failing filter\"\n*NickName: \"Velto failing filter\"\n"
           "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
           "*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
           "*cupsVersion: 2.4\n*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 /bin/false\"\n"
           "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: A4\n"
           "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
           "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"0 0 595 842\"\n*DefaultPaperDimension: A4\n"
           "*PaperDimension A4/A4: \"595 842\"\n";
}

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
    void typedCopiesAndScaleArePrinted();
    void eachKindToItsOwnPrinter();
    void waitingSaysWhy_data();
    void waitingSaysWhy();
    void refusedDocumentStopsTheRun();
    void failedJobSaysWhy_data();
    void failedJobSaysWhy();
    void hungServerLeavesTheWindowAnswering();
    void stoppedServerAtTheCheck();
    void stoppedServerDuringASendAndAClose();
    void endedServerIsNamedAsSuch();
    void stoppedServerLeavesThePrinterDialogAnswering();
    void customTextsPrintWhereThePreviewDrawsThem();

private:
    std::unique_ptr<Form_Main> start(int orders);
    // The main window shown at 1280 x 1024, ready for clicks.
    std::unique_ptr<Form_Main> showWindow(int orders);
    // The window with two orders of two couriers, whose waybills go to `queue`.
    std::unique_ptr<Form_Main> twoCouriersOn(const QString &queue);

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

std::unique_ptr<Form_Main> TestMainPrint::showWindow(int orders)
{
    auto f = start(orders);
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->show();
    f->activateWindow();
    if (!QTest::qWaitForWindowExposed(f.get()))
        return nullptr;
    return f;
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
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=") + TestQueues::Pdf}
        << "Velto打单|48|您还没进行快递单默认打印机的调整！\r\n请设置后再打单！";
    QTest::newRow("waybill printer not installed")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=NoSuchPrinter"), QStringLiteral("@NoSuchPrinter=0|0")}
        << "Velto打单|48|您设置的快递单打印机未能正常联机！\r\n请检查打印机后或更改默认打印机后再打单！";
    QTest::newRow("queue not readable")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=打印到快递文件"), QStringLiteral("@打印到快递文件=0|0")}
        << "提示|48|请检查您的打印机!\r\n请检查您的打印机后再打单！";
    QTest::newRow("no delivery-note printer")
        << 8 << TestQueues::Pdf << QStringList{} << "Velto打单|48|您还没设置默认的发货单打印机！\r\n请设置后再打单！";
    QTest::newRow("no delivery-note paper")
        << 8 << TestQueues::Pdf << QStringList{QStringLiteral("Print_fh_default.dat=") + TestQueues::Pdf}
        << "Velto打单|48|您还没选择发货单的默认纸张！\r\n请设置后再打单！";
    QTest::newRow("copies not a number")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=") + TestQueues::Pdf, u'@' + TestQueues::Pdf + QStringLiteral("=0|0"), QStringLiteral("copies=两份")}
        << "Velto打单|48|快递单的打印份数只能填数字！\r\n请改正后再打单！";
    QTest::newRow("scale not a number")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=") + TestQueues::Pdf, u'@' + TestQueues::Pdf + QStringLiteral("=0|0"), QStringLiteral("scale=一点零二")}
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
    QTRY_VERIFY_WITH_TIMEOUT(!f->printRun()->isChecking(), TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown, QStringList{message});
    QVERIFY(!f->printRun()->isRunning());
    QCOMPARE(f->currentView(), kind == 2 ? 1 : 2);
    qunsetenv("LPDEST");
}

void TestMainPrint::jobsAlreadyQueued()
{
    TestQueues::clear(TestQueues::Hold);
    QVERIFY(TestQueues::stop(TestQueues::Hold));
    QVERIFY(Cups::setDefaultPrinter(TestQueues::Pdf));
    const int id = Cups::sendPdf(TestQueues::Hold, QStringLiteral("其他程序的文档"), "%PDF-1.4\n", {});
    QVERIFY(id > 0);
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Hold);
    QVERIFY(OffsetsFile::write(TestQueues::Hold, QStringLiteral("0"), QStringLiteral("0")));
    auto f = start(3);
    f->printRun()->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!f->printRun()->isChecking(), TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown,
             QStringList{QStringLiteral("Velto打单|48|打印机中有未完成的打印任务：\r\n\r\n任务:其他程序的文档  待打印!  \r\n\r\n"
                                        "请您先将上述任务完成！")});
    QVERIFY(!f->printRun()->isRunning());
    // The check leaves the user's default printer as it was.
    QCOMPARE(Cups::defaultPrinter(), TestQueues::Pdf);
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
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    f->printRun()->Print_check(8);
    QTRY_VERIFY_WITH_TIMEOUT(!f->printRun()->isChecking(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QVERIFY(f->printRun()->isRunning() || !ended.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 30000);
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
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    f->printRun()->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!f->printRun()->isChecking(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 120000);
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

void TestMainPrint::typedCopiesAndScaleArePrinted()
{
    // The user types a vertical scale into the print-item panel and the copies into the waybill
    // menu's box, then prints from that menu: the run prints what he typed, and the copies box
    // reads 1 again after the waybill.
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(1);
    QVERIFY(f);
    auto retype = [](QLineEdit *box, const QString &text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };
    f->openPrintItemPanel();
    retype(f->printItems()->Text_print_height_bs, QStringLiteral("1.02"));
    f->printItems()->hide();

    const WaybillSlot &slot = f->orders()->display().slot(0);
    QWidget *form = f->orders()->display().row(0)->Print_Picture;
    QTest::mouseClick(form, Qt::RightButton, {}, form->rect().center());
    PictureMenu *menu = f->previewMenus()->menu(1);
    QVERIFY(menu->isVisible());
    QLineEdit *copies = f->previewMenus()->Text_print_fs;
    retype(copies, QStringLiteral("2"));
    QVERIFY(menu->isVisible());
    // The totals an import left in the notice line count the order the run prints.
    NoticeLine *totals = f->services()->panes().Label_tongzhi;
    MainImportHost(*f).setNoticeLine(OrderTotals::line());
    QCOMPARE(totals->text(), QStringLiteral("总计订单：1  已打印：0  未打印：1    "));
    const int first = TestQueues::lastJobId();
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    // The entry "print this courier" is the row of the copies box.
    const QPoint entry(Twips::toPx(1000), Twips::toPx(1600));
    QMouseEvent move(QEvent::MouseMove, QPointF(entry), menu->mapToGlobal(QPointF(entry)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &move);
    QTest::mouseClick(menu, Qt::LeftButton, {}, entry);
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));

    const QList<Cups::Job> jobs = TestQueues::jobsSince(first);
    QCOMPARE(jobs.size(), 2);
    for (const Cups::Job &job : jobs) {
        QCOMPARE(job.title, QStringLiteral("快递单-淘宝:1"));
        const QVector<PdfText::Page> pages = PdfText::pages(TestQueues::pdfOf(job.id));
        QCOMPARE(pages.size(), 1);
        const PdfText::Word *name = pages.at(0).find(QStringLiteral("买家1"));
        QVERIFY(name);
        QVERIFY(PrintWindowCase::printedWhereSlotSays(*name, slot, 0, 0, 1.02));
    }
    QCOMPARE(copies->text(), QStringLiteral("1"));
    QCOMPARE(f->printItems()->Text_print_height_bs->text(), QStringLiteral("1.02"));
    QCOMPARE(totals->text(), QStringLiteral("总计订单：1  已打印：1  未打印：0    "));
}

void TestMainPrint::eachKindToItsOwnPrinter()
{
    // The user's default printer is neither of the two the seller chose.
    QVERIFY(Cups::setDefaultPrinter(TestQueues::Hold));
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    writeSetting(QStringLiteral("Print_fh_default.dat"), TestQueues::Pdf2);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|1"));
    auto f = showWindow(3);
    QVERIFY(f);
    // Order marks as long as a marketplace gives them.
    for (int i = 1; i <= 3; ++i)
        Database::execute(QStringLiteral("UPDATE order_data SET order_sign = ? WHERE id = ?"),
                          {QStringLiteral("淘宝:20260301000212345%1").arg(i), i});
    PrintRun *run = f->printRun();
    QLabel *state = f->printProgress()->Label_print_state;
    // Each document's progress line, and whether it showed whole.
    QStringList lines;
    connect(run, &PrintRun::documentSent, this, [&] {
        lines << state->text() + (PrintWindowCase::showsWhole(state) ? QString() : QStringLiteral(" (cut)"));
    });

    const int first = TestQueues::lastJobId();
    QSignalSpy ended(run, &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QList<Cups::Job> jobs = TestQueues::jobsSince(first);
    QCOMPARE(jobs.size(), 3);
    for (const Cups::Job &job : jobs) {
        QVERIFY(job.title.startsWith(QStringLiteral("快递单-")));
        QCOMPARE(job.printer, TestQueues::Pdf);
    }
    QCOMPARE(Cups::defaultPrinter(), TestQueues::Hold);
    // The run is over: the line says so and the rows show the waybills printed.
    QCOMPARE(state->text(), PrintRun::finishedText(3));
    for (int row = 0; row < 3; ++row) {
        const QWidget *mark = f->orders()->display().row(row)->Shape_kd;
        QCOMPARE(mark->palette().color(QPalette::Window), colorFromBgr(OrderRecord::kdMarkColour(1)));
    }

    lines.clear();
    const int notesFirst = TestQueues::lastJobId();
    ended.clear();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[8]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    jobs = TestQueues::jobsSince(notesFirst);
    QCOMPARE(jobs.size(), 3);
    for (const Cups::Job &job : jobs) {
        QVERIFY(job.title.startsWith(QStringLiteral("发货单-")));
        QCOMPARE(job.printer, TestQueues::Pdf2);
    }
    QCOMPARE(Cups::defaultPrinter(), TestQueues::Hold);
    // Every note's job name stood whole in the progress panel.
    QCOMPARE(lines.size(), 3);
    for (int n = 1; n <= 3; ++n) {
        const int id = 4 - n;
        QCOMPARE(lines.at(n - 1), QStringLiteral("当前:%1/3  发货单-%2-淘宝:20260301000212345%2 - 木棉速递").arg(n).arg(id));
    }
    for (int row = 0; row < 3; ++row) {
        const QWidget *mark = f->orders()->display().row(row)->Shape_fh;
        QCOMPARE(mark->palette().color(QPalette::Window), colorFromBgr(OrderRecord::fhMarkColour(1)));
    }
}

void TestMainPrint::waitingSaysWhy_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("hold");   // how the document is kept waiting
    QTest::addColumn<QString>("reason"); // what the waiting line then says
    QTest::addColumn<QString>("move");   // how the queue moves again

    QTest::newRow("printer stopped") << TestQueues::Hold << "stop" << QStringLiteral("打印机[%1]已停止：Paused（paused）").arg(TestQueues::Hold)
                                     << "start";
    QTest::newRow("job held") << TestQueues::Hold << "hold"
                              << "任务[快递单-淘宝:2]被挂起（job-hold-until-specified）" << "resume";
    QTest::newRow("filter failed") << QStringLiteral("VqpoFail") << "" << "任务[快递单-淘宝:2]已停止：Filter failed"
                                   << "cancel";
}

void TestMainPrint::waitingSaysWhy()
{
    QFETCH(QString, queue);
    QFETCH(QString, hold);
    QFETCH(QString, reason);
    QFETCH(QString, move);
    if (queue == u"VqpoFail") {
        // A queue whose filter fails and whose jobs then wait to be tried again.
        QTemporaryDir dir;
        const QString ppd = dir.filePath(QStringLiteral("fail.ppd"));
        QVERIFY(PdfText::writeFile(ppd, failingPpd()));
        QVERIFY(TestQueues::run(QStringLiteral("lpadmin"),
                                {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                                 QStringLiteral("file:/dev/null"), QStringLiteral("-P"), ppd, QStringLiteral("-o"),
                                 QStringLiteral("printer-error-policy=retry-current-job")}));
    }
    struct Removal
    {
        QString queue;
        ~Removal()
        {
            if (queue == u"VqpoFail")
                TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
            else
                TestQueues::clear(queue);
            TestQueues::start(TestQueues::Hold);
        }
    } removal{queue};

    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(2);
    QVERIFY(f);
    if (!hold.isEmpty())
        QVERIFY(TestQueues::stop(queue));
    PrintRun *run = f->printRun();
    QLabel *wait = f->printProgress()->Label_print_wait;
    QSignalSpy ended(run, &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_COMPARE_WITH_TIMEOUT(run->sentJobs().size(), 1, 20000);
    const int job = run->sentJobs().at(0);
    if (hold == u"hold") {
        QVERIFY(TestQueues::hold(job));
        QVERIFY(TestQueues::start(queue));
    }

    // The queue's words, on a line of their own under the progress, shown whole.
    QTRY_COMPARE_WITH_TIMEOUT(wait->text(), QStringLiteral("等待中：") + reason, 20000);
    QVERIFY(!wait->isHidden());
    QVERIFY(PrintWindowCase::showsWhole(wait));
    QVERIFY(PrintWindowCase::showsWhole(f->printProgress()->Label_print_state));
    QVERIFY(f->printProgress()->Label_print_state->text().startsWith(QStringLiteral("当前:1/2  快递单-淘宝:2")));
    QCOMPARE(run->Print_pos, 1);
    QVERIFY(run->isRunning());

    if (move == u"cancel") {
        QVERIFY(Cups::cancelJob(queue, job));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 20000);
        QCOMPARE(m_case.fx->shown.size(), 1);
        QVERIFY(m_case.fx->shown.at(0).contains(QStringLiteral("已被取消")));
    } else {
        QVERIFY(move == u"start" ? TestQueues::start(queue) : TestQueues::resume(job));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 30000);
        QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
        QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1")).toInt(), 2);
    }
    // The queue moved: the line is gone.
    QVERIFY(wait->isHidden());
}

void TestMainPrint::refusedDocumentStopsTheRun()
{
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Hold);
    QVERIFY(OffsetsFile::write(TestQueues::Hold, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(3);
    QVERIFY(f);
    const int first = TestQueues::lastJobId();
    QVERIFY(TestQueues::reject(TestQueues::Hold, QStringLiteral("纸张用完，暂停接单")));
    struct Accept
    {
        ~Accept() { TestQueues::accept(TestQueues::Hold); }
    } accept;
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 20000);
    // The run stops at the first order, saying which and why; nothing is sent, nothing marked.
    QCOMPARE(m_case.fx->shown, QStringList{QStringLiteral("Velto打单|48|") +
                                  PrintRun::jobFailedMessage(QStringLiteral("快递单-淘宝:3"), QStringLiteral("淘宝:3"),
                                                             PrintRun::sendFailedText(QStringLiteral("纸张用完，暂停接单")))});
    QCOMPARE(f->printRun()->Print_pos, 1);
    QVERIFY(!f->printRun()->isRunning());
    QVERIFY(TestQueues::jobsSince(first).isEmpty());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign <> 0")).toInt(), 0);
}

void TestMainPrint::failedJobSaysWhy_data()
{
    QTest::addColumn<QString>("reason");  // the state reason the printer reports
    QTest::addColumn<QString>("message"); // and its words
    QTest::addColumn<QString>("why");     // what the run's message then says

    QTest::newRow("paper jam") << "media-jam-error" << "paper jam" << "打印失败：paper jam（media-jam-error）";
    QTest::newRow("words only") << "" << "Unable to reach the printer" << "打印失败：Unable to reach the printer";
    QTest::newRow("nothing said") << "" << "" << "打印失败";
}

void TestMainPrint::failedJobSaysWhy()
{
    QFETCH(QString, reason);
    QFETCH(QString, message);
    QFETCH(QString, why);
    // A printer that fails every job, saying why.
    const QString queue = QStringLiteral("VqpoFail-") + TestQueues::programTag();
    QVERIFY(TestQueues::makeFailing(queue, reason, message));
    struct Removal
    {
        QString queue;
        ~Removal() { TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
    } removal{queue};
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(2);
    QVERIFY(f);
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    // The run stops at the first order with the queue's reason; nothing is marked printed.
    QCOMPARE(m_case.fx->shown, QStringList{QStringLiteral("Velto打单|48|") +
                                           PrintRun::jobFailedMessage(QStringLiteral("快递单-淘宝:2"),
                                                                      QStringLiteral("淘宝:2"), why)});
    QCOMPARE(f->printRun()->Print_pos, 1);
    QVERIFY(!f->printRun()->isRunning());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign <> 0")).toInt(), 0);
}

void TestMainPrint::hungServerLeavesTheWindowAnswering()
{
    // A scheduler of this test's own, which it stops while the run waits on it.
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    const QString queue = TestQueues::OwnScheduler::Hold;
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(2);
    QVERIFY(f);
    // The first waybill waits in the stopped queue.
    QVERIFY(TestQueues::stop(queue));
    PrintRun *run = f->printRun();
    QLabel *wait = f->printProgress()->Label_print_wait;
    QSignalSpy ended(run, &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_COMPARE_WITH_TIMEOUT(run->sentJobs().size(), 1, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(wait->text().startsWith(QStringLiteral("等待中：")), TestWait::Ceiling);

    // The window's pulse: a tick every 10 ms, counted while the scheduler answers nothing.
    int ticks = 0;
    QTimer pulse;
    pulse.setTimerType(Qt::PreciseTimer);
    connect(&pulse, &QTimer::timeout, [&] { ++ticks; });
    QVERIFY(own.stop());
    pulse.start(10);
    // The window goes on answering and says that the queue cannot be read; the scheduler is still
    // stopped then (it goes on by itself only after a minute).
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 300 && wait->text() == PrintRun::noAnswerWaitText(),
                             TestWait::Ceiling);
    QVERIFY2(own.isStopped(), "the window answered only once the scheduler went on");
    QVERIFY(!wait->isHidden());
    QVERIFY(PrintWindowCase::showsWhole(wait));
    // On one line of the panel, not wrapped.
    QVERIFY2(wait->fontMetrics().horizontalAdvance(wait->text()) <= wait->width(), qPrintable(wait->text()));
    QCOMPARE(run->Print_pos, 1);
    QVERIFY(run->isRunning());
    pulse.stop();

    // The scheduler goes on and the queue moves: the run goes on as ever.
    QVERIFY(own.resume());
    QVERIFY(TestQueues::start(queue));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1")).toInt(), 2);
    QVERIFY(wait->isHidden());
    QCOMPARE(f->printProgress()->Label_print_state->text(), PrintRun::finishedText(2));
}

namespace {

// The window's pulse: a timer of 10 ms and the longest gap between its ticks since the last
// restart. A window held by a call of the print spooler shows a gap of seconds (the call's
// time-out); the margin leaves room for a loaded machine's drawing of a page of waybills.
class Pulse
{
public:
    static constexpr qint64 MarginMs = 1500;

    Pulse()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_since.restart());
            ++ticks;
        });
        restart();
        m_timer.start(10);
    }
    void restart()
    {
        m_since.start();
        m_longest = 0;
        ticks = 0;
    }
    // The longest gap so far, the one under way included.
    qint64 longest() const { return std::max(m_longest, m_since.elapsed()); }

    int ticks = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

} // namespace

std::unique_ptr<Form_Main> TestMainPrint::twoCouriersOn(const QString &queue)
{
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    if (!OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")))
        return nullptr;
    // Order 1 of 木棉速递 and order 2, printed first, of 青禾快运: the change of courier asks for
    // the other forms before order 1 is drawn and sent.
    PrintWindowCase::addOrders(1);
    PrintWindowCase::installSample(QStringLiteral("102"), QStringLiteral("青禾快运"));
    if (!Database::open())
        return nullptr;
    Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, delivery) "
                                     "values ('淘宝:小店', '淘宝:2', 2, '买家2', '青禾快运')"));
    Database::close();
    auto f = m_case.fx->start();
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->activateWindow();
    if (!QTest::qWaitForWindowExposed(f.get()))
        return nullptr;
    return f;
}

void TestMainPrint::stoppedServerAtTheCheck()
{
    // A scheduler of this test's own, stopped before the run is asked for.
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    auto f = twoCouriersOn(TestQueues::OwnScheduler::Pdf);
    QVERIFY(f);
    Pulse pulse;
    QVERIFY(own.stop());
    pulse.restart();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    // The window goes on, then says that the print service does not answer.
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), kTitle + QStringLiteral("|48|") + PrintRun::noServiceMessage());
    QVERIFY2(own.isStopped(), "the check answered only once the scheduler went on");
    QVERIFY2(pulse.longest() < Pulse::MarginMs, qPrintable(QString::number(pulse.longest())));
    QVERIFY(!f->printRun()->isRunning());
}

void TestMainPrint::stoppedServerDuringASendAndAClose()
{
    // A scheduler of this test's own, stopped while the second waybill is drawn and sent.
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    auto f = twoCouriersOn(TestQueues::OwnScheduler::Pdf);
    QVERIFY(f);
    PrintRun *run = f->printRun();
    QSignalSpy sent(run, &PrintRun::documentSent);
    Pulse pulse;
    bool stopped = false;
    m_case.fx->answerWith = [&](const ShownMessage &m) {
        if (m.prompt.startsWith(QStringLiteral("请将快递单打印纸更换成"))) {
            stopped = own.stop();
            pulse.restart();
        }
        return int(MsgBoxAnswer::OK);
    };
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY2_WITH_TIMEOUT(stopped, qPrintable(m_case.fx->shown.join(u'\n')), TestWait::Ceiling);
    QCOMPARE(sent.size(), 1);
    // The window goes on while the send waits on the stopped scheduler.
    QTRY_VERIFY_WITH_TIMEOUT(pulse.ticks >= 50, TestWait::Ceiling);
    QVERIFY(run->isRunning());
    QCOMPARE(run->Print_pos, 2);
    QVERIFY(run->sentJobs().isEmpty());

    // A click on the close button closes the window at once.
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->titleButtons()->Picture_close_min[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), TestWait::Ceiling);
    QVERIFY2(own.isStopped(), "the window closed only once the scheduler went on");
    QVERIFY2(pulse.longest() < Pulse::MarginMs, qPrintable(QString::number(pulse.longest())));
    QCOMPARE(sent.size(), 1);
    // The program ends; only the order whose job completed is booked.
    f.reset();
    QCOMPARE(Database::scalar(QStringLiteral("SELECT group_concat(id) FROM order_data WHERE kd_sign = 1")).toString(),
             QStringLiteral("2"));
}

void TestMainPrint::endedServerIsNamedAsSuch()
{
    // The first waybill waits in a stopped queue of the test's own scheduler, which then dies.
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    const QString queue = TestQueues::OwnScheduler::Hold;
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(2);
    QVERIFY(f);
    QVERIFY(TestQueues::stop(queue));
    PrintRun *run = f->printRun();
    QLabel *wait = f->printProgress()->Label_print_wait;
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(wait->text().startsWith(QStringLiteral("等待中：")), TestWait::Ceiling);
    QVERIFY(own.end());
    // The seller reads that the print service does not answer, in the panel's one line.
    QTRY_COMPARE_WITH_TIMEOUT(wait->text(), PrintRun::noAnswerWaitText(), TestWait::Ceiling);
    QVERIFY(wait->fontMetrics().horizontalAdvance(wait->text()) <= wait->width());
    QVERIFY(run->isRunning());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1")).toInt(), 0);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));

    // A new run says the same instead of blaming the printer.
    m_case.fx->shown.clear();
    run->Print_check(2);
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), kTitle + QStringLiteral("|48|") + PrintRun::noServiceMessage());
}

void TestMainPrint::stoppedServerLeavesThePrinterDialogAnswering()
{
    // No waybill printer chosen: the dialog's save takes the default printer, which the print
    // service is asked for.
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    auto f = showWindow(1);
    QVERIFY(f);
    Pulse pulse;
    QVERIFY(own.stop());
    pulse.restart();
    // Opened afresh: what it knew of the printers is read again.
    f->printSet()->close();
    f->openPrinterSettings();
    Form_PrintSet *d = f->printSet();
    QVERIFY(d->isVisible());
    QTest::mouseClick(d->Print_set_save_Command, Qt::LeftButton);
    // The window goes on, then says that the print service does not answer (not that no printer
    // is installed).
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), QStringLiteral("Velto打单|16|打印服务没有回应！\r\n请检查打印服务后再来设置！"));
    QVERIFY2(own.isStopped(), "the dialog answered only once the scheduler went on");
    QVERIFY2(pulse.longest() < Pulse::MarginMs, qPrintable(QString::number(pulse.longest())));
    QVERIFY(d->isVisible());
    QVERIFY(!d->printersRead());

    // Going on, the print service names its printers at the next 【刷新】.
    QVERIFY(own.resume());
    QTest::mouseClick(d->Print_Sx[0], Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(d->printersRead(), TestWait::Ceiling);
    QVERIFY(!d->List_print_kd->findItems(TestQueues::OwnScheduler::Pdf, Qt::MatchExactly).isEmpty());
    d->close();
}

void TestMainPrint::customTextsPrintWhereThePreviewDrawsThem()
{
    // The sample 青禾快运 with its centred custom text 已验视, and a right-aligned one added.
    const QString courier = QStringLiteral("青禾快运");
    PrintWindowCase::installSample(QStringLiteral("102"), courier);
    {
        QString items = TextFile::read(TemplateFiles::customFile(courier));
        QStringList records = items.split(QStringLiteral("[ZDYF]"));
        QVERIFY(records.size() == 10 && records.at(3).contains(QStringLiteral("已验视")));
        records[4] = QStringLiteral("ZDYDYX`易碎轻放`0`黑体`12`1`False`False`False`7000`6500`3000`330");
        QVERIFY(TextFile::write(TemplateFiles::customFile(courier), records.join(QStringLiteral("[ZDYF]"))));
    }
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    QVERIFY(Database::open());
    Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, delivery) "
                                     "values ('淘宝:小店', '淘宝:1', 1, '买家1', ?)"),
                      {courier});
    Database::close();
    auto f = m_case.fx->start();
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));

    const int first = TestQueues::lastJobId();
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 30000);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    const QList<Cups::Job> jobs = TestQueues::jobsSince(first);
    QCOMPARE(jobs.size(), 1);
    const QVector<PdfText::Page> pages = PdfText::pages(TestQueues::pdfOf(jobs.at(0).id));
    QCOMPARE(pages.size(), 1);

    // Each custom text stands where the preview draws it: aligned within its box.
    const WaybillSlot &slot = f->orders()->display().slot(0);
    for (int k : {3, 4}) {
        const SlotLabel &z = slot.Label_zdy[std::size_t(k)];
        QVERIFY(z.Visible && z.BackStyle == 0);
        const PdfText::Word *word = pages.at(0).find(z.Caption);
        QVERIFY2(word, qPrintable(z.Caption));
        const double w = TextMeasurer::of(z.font()).width(z.Caption);
        const double left = z.Alignment == 2 ? z.Left + (z.Width - w) / 2 : z.Left + z.Width - w;
        QVERIFY2(std::abs(word->xMin - left / 20) < 1.0,
                 qPrintable(QStringLiteral("%1 at %2 pt, the preview at %3 pt").arg(z.Caption).arg(word->xMin).arg(left / 20)));
        QVERIFY2(std::abs(word->yMin - z.Top / 20.0) < 1.5, qPrintable(QString::number(word->yMin)));
    }
}

QTEST_MAIN(TestMainPrint)
#include "tst_main_print.moc"
