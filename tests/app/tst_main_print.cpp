// Print runs on the real main window, a real database and the private CUPS scheduler's queues.
#include "app/Form_Main.h"
#include "app/MainImportHost.h"
#include "app/MainMenu.h"
#include "app/PrintWindow.h"
#include "app/SettingsMenu.h"
#include "app/TitleButtons.h"
#include "printing/widgets/Form_PrintSet.h"
#include "ui/widgets/ClickLabel.h"
#include "printing/PdfText.h"
#include "printing/widgets/PrintItemPanel.h"
#include "ui/widgets/StripButton.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "common/WholeFile.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "orders/widgets/OrderRowPanel.h"
#include "printing/OffsetsFile.h"
#include "printing/widgets/PrintRun.h"
#include "printing/SentJobs.h"
#include "printing/SpoolerThread.h"
#include "printing/StandInSocket.h"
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
#include "support/RealInput.h"
#include "support/SmallDisk.h"
#include "support/TestUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <functional>
#include <optional>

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

namespace {

// Ticks of a timer of the window's thread (every 10 ms), counted while a condition holds: a
// window held by a call of the print service counts none while that call waits.
class TicksWhile
{
public:
    explicit TicksWhile(std::function<bool()> condition)
        : m_condition(std::move(condition))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (m_condition())
                ++count;
        });
        m_timer.start(10);
    }
    // No more ticks (the condition may name what goes next).
    void stop() { m_timer.stop(); }

    int count = 0;

private:
    std::function<bool()> m_condition;
    QTimer m_timer;
};

// The titles of the jobs of this user on a queue that ended completed, oldest first (of the
// scheduler the program's calls go to).
QStringList completedTitles(const QString &queue)
{
    QList<Cups::Job> jobs;
    if (!Cups::jobsOf(queue, &jobs))
        return {QStringLiteral("(the queue cannot be read)")};
    QStringList titles;
    for (const Cups::Job &job : jobs) {
        if (job.state == Cups::JobState::Completed)
            titles << job.title;
    }
    return titles;
}

QString booked(const char *mark = "kd_sign")
{
    return Database::scalar(QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM order_data WHERE %1 = 1 "
                                           "ORDER BY id)")
                                .arg(QLatin1String(mark)))
        .toString();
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
    void progressNamesAnOrderWithoutAMark_data();
    void progressNamesAnOrderWithoutAMark();
    void waitingSaysWhy_data();
    void waitingSaysWhy();
    void refusedDocumentStopsTheRun();
    void failedJobSaysWhy_data();
    void failedJobSaysWhy();
    void hungServerLeavesTheWindowAnswering();
    void stoppedServerAtTheCheck();
    void unreachableServiceAtTheCheck_data();
    void unreachableServiceAtTheCheck();
    void stoppedServerDuringASendAndAClose();
    void endedServerIsNamedAsSuch();
    void stoppedServerLeavesThePrinterDialogAnswering();
    void customTextsPrintWhereThePreviewDrawsThem();
    void copiesFromOne_data();
    void copiesFromOne();
    void lateAnsweredSendIsBookedOnce();
    void stopContinueLoopPrintsEveryOrderOnce();
    void closeWhileAJobPrints_data();
    void closeWhileAJobPrints();
    void stoppedRunUnticksWhatItBooked_data();
    void stoppedRunUnticksWhatItBooked();
    void secondStartIsRefused_data();
    void secondStartIsRefused();
    void reasonLeftByAFailedJobIsNoWait();
    void longWaitLineFitsThePanel();
    void refusalIsToldInTheProgramsWords();
    void sendThatCannotBeNotedDoesNotGo_data();
    void sendThatCannotBeNotedDoesNotGo();
    void droppedSendWithoutANumberTakesNoOtherJob();
    void crashedServerNamesTheOrderAndTheCause();
    void noteLeftoverLeavesTheWaybillRunWhole();
    void partSentNoteIsCancelledAndSaysWhatWent();
    void bookedSendLeavesTheFileAtOnce();
    void printerDialogAsksAgainAtEachOpening();

private:
    std::unique_ptr<Form_Main> start(int orders);
    // The main window shown at 1280 x 1024, ready for clicks.
    std::unique_ptr<Form_Main> showWindow(int orders);
    // The window with two orders of two couriers, whose waybills go to `queue`.
    std::unique_ptr<Form_Main> twoCouriersOn(const QString &queue);
    // Every box answered 确定; at the run's paper change (after the first order) the scheduler stops.
    void stopAtPaperChange(TestQueues::OwnScheduler &own, bool &stopped);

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
    if (!QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling))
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
    QTest::newRow("copies 0")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=") + TestQueues::Pdf, u'@' + TestQueues::Pdf + QStringLiteral("=0|0"), QStringLiteral("copies=0")}
        << "Velto打单|48|快递单的打印份数只能填数字！\r\n请改正后再打单！";
    QTest::newRow("copies -1")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=") + TestQueues::Pdf, u'@' + TestQueues::Pdf + QStringLiteral("=0|0"), QStringLiteral("copies=-1")}
        << "Velto打单|48|快递单的打印份数只能填数字！\r\n请改正后再打单！";
    QTest::newRow("copies 1.5")
        << 2 << "" << QStringList{QStringLiteral("Print_kd_default.dat=") + TestQueues::Pdf, u'@' + TestQueues::Pdf + QStringLiteral("=0|0"), QStringLiteral("copies=1.5")}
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
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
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
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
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
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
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
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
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

void TestMainPrint::progressNamesAnOrderWithoutAMark_data()
{
    QTest::addColumn<int>("kind"); // 2 waybills, 8 delivery notes
    QTest::addColumn<QString>("job");
    QTest::newRow("waybill") << 2 << QStringLiteral("快递单-");
    QTest::newRow("delivery note") << 8 << QStringLiteral("发货单-1-");
}

// An order without an order mark (its job's title names nothing) is named on the progress line as
// the run's messages name it: by its buyer, first phone and address.
void TestMainPrint::progressNamesAnOrderWithoutAMark()
{
    QFETCH(int, kind);
    QFETCH(QString, job);
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    writeSetting(QStringLiteral("Print_fh_default.dat"), TestQueues::Pdf);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|1"));
    auto f = showWindow(1);
    QVERIFY(f);
    Database::execute(QStringLiteral("UPDATE order_data SET order_sign = '', buy_phone1 = '13800000001', "
                                     "buy_address_sheng = '浙江省', buy_address_shi = '杭州市', "
                                     "buy_address_xian = '西湖区', buy_address = '文三路100号'"));
    PrintRun *run = f->printRun();
    QLabel *state = f->printProgress()->Label_print_state;
    QStringList lines;
    connect(run, &PrintRun::documentSent, this, [&] { lines << state->text(); });
    QSignalSpy ended(run, &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[kind == 2 ? 2 : 8]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    // (The courier follows.)
    const QString named =
        QStringLiteral("当前:1/1  ") + job + QStringLiteral("买家1，13800000001，浙江省杭州市西湖区文三路100号 - ");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(named), qPrintable(lines.first()));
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
    // (Named with the program's tag: the other test programs do not count its jobs as theirs.)
    QTest::newRow("filter failed") << QStringLiteral("VqpoFilter-") + TestQueues::programTag() << "" << "任务[快递单-淘宝:2]已停止：Filter failed"
                                   << "cancel";
}

void TestMainPrint::waitingSaysWhy()
{
    QFETCH(QString, queue);
    QFETCH(QString, hold);
    QFETCH(QString, reason);
    QFETCH(QString, move);
    const bool filter = queue.startsWith(u"VqpoFilter-");
    if (filter) {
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
            if (queue.startsWith(u"VqpoFilter-"))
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
    QTRY_COMPARE_WITH_TIMEOUT(run->sentJobs().size(), 1, TestWait::Ceiling);
    const int job = run->sentJobs().at(0);
    if (hold == u"hold") {
        QVERIFY(TestQueues::hold(job));
        QVERIFY(TestQueues::start(queue));
    }

    // The queue's words, on a line of their own under the progress, shown whole.
    QTRY_COMPARE_WITH_TIMEOUT(wait->text(), QStringLiteral("等待中：") + reason, TestWait::Ceiling);
    QVERIFY(!wait->isHidden());
    QVERIFY(PrintWindowCase::showsWhole(wait));
    QVERIFY(PrintWindowCase::showsWhole(f->printProgress()->Label_print_state));
    QVERIFY(f->printProgress()->Label_print_state->text().startsWith(QStringLiteral("当前:1/2  快递单-淘宝:2")));
    QCOMPARE(run->Print_pos, 1);
    QVERIFY(run->isRunning());

    if (move == u"cancel") {
        QVERIFY(Cups::cancelJob(queue, job));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
        QCOMPARE(m_case.fx->shown.size(), 1);
        QVERIFY(m_case.fx->shown.at(0).contains(QStringLiteral("已被取消")));
    } else {
        QVERIFY(move == u"start" ? TestQueues::start(queue) : TestQueues::resume(job));
        QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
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
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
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

    // The window's timer ticks while the run's read of the queue waits, on the spooler's thread,
    // for the stopped scheduler; the window then says that the queue cannot be read.
    QVERIFY(own.stop());
    TicksWhile answering([&] { return run->spooler().callUnderWay() && own.isStopped(); });
    QTRY_COMPARE_WITH_TIMEOUT(wait->text(), PrintRun::noAnswerWaitText(), TestWait::Ceiling);
    QVERIFY2(own.isStopped(), "the window answered only once the scheduler went on");
    QVERIFY2(answering.count > 0, "the window did not answer while the read waited");
    QVERIFY(!wait->isHidden());
    QVERIFY(PrintWindowCase::showsWhole(wait));
    // On one line of the panel, not wrapped.
    QVERIFY2(wait->fontMetrics().horizontalAdvance(wait->text()) <= wait->width(), qPrintable(wait->text()));
    QCOMPARE(run->Print_pos, 1);
    QVERIFY(run->isRunning());

    // The scheduler goes on and the queue moves: the run goes on as ever.
    QVERIFY(own.resume());
    QVERIFY(TestQueues::start(queue));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1")).toInt(), 2);
    QVERIFY(wait->isHidden());
    QCOMPARE(f->printProgress()->Label_print_state->text(), PrintRun::finishedText(2));
}


void TestMainPrint::stopAtPaperChange(TestQueues::OwnScheduler &own, bool &stopped)
{
    m_case.fx->answerWith = [&own, &stopped](const ShownMessage &m) {
        if (m.prompt.startsWith(QStringLiteral("请将快递单打印纸更换成")))
            stopped = own.stop();
        return int(MsgBoxAnswer::OK);
    };
}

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
    if (!QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling))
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
    PrintRun *run = f->printRun();
    QVERIFY(own.stop());
    // The window's timer ticks while the check's call waits, on the spooler's thread, for the
    // stopped scheduler.
    TicksWhile answering([&] { return run->isChecking() && run->spooler().callUnderWay() && own.isStopped(); });
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    // The window goes on, then says that the print service does not answer.
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), kTitle + QStringLiteral("|48|") + PrintRun::noServiceMessage());
    QVERIFY2(own.isStopped(), "the check answered only once the scheduler went on");
    QVERIFY2(answering.count > 0, "the window did not answer while the check waited");
    QVERIFY(!run->isRunning());
}

void TestMainPrint::unreachableServiceAtTheCheck_data()
{
    QTest::addColumn<bool>("refused"); // a port that refuses connections; else a service that closes them
    QTest::addColumn<bool>("chosen");  // a waybill printer chosen; else the default printer's
    QTest::newRow("a refused port, a chosen printer") << true << true;
    QTest::newRow("a refused port, the default printer") << true << false;
    QTest::newRow("a closed connection, a chosen printer") << false << true;
    QTest::newRow("a closed connection, the default printer") << false << false;
}

// The print service refuses the connection, or takes each request and closes the connection
// without an answer: the check says that the print service does not answer, and blames no printer.
void TestMainPrint::unreachableServiceAtTheCheck()
{
    QFETCH(bool, refused);
    QFETCH(bool, chosen);
    StandIn::RefusingPort port;
    StandIn::Closing closing;
    QVERIFY(port.isUp() && closing.isUp());
    // The window's spooler thread takes the print server named when it starts.
    struct Restore
    {
        QByteArray server = qgetenv("CUPS_SERVER");
        ~Restore() { qputenv("CUPS_SERVER", server); }
    } restore;
    qputenv("CUPS_SERVER", (refused ? port.server() : closing.server()).toUtf8());
    if (chosen) {
        writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
        QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    }
    auto f = showWindow(1);
    QVERIFY(f);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), kTitle + QStringLiteral("|48|") + PrintRun::noServiceMessage());
    QVERIFY(refused || closing.closed() > 0);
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
    bool stopped = false;
    stopAtPaperChange(own, stopped);
    // The window's timer ticks while the send of the second order waits, on the spooler's thread,
    // for the stopped scheduler.
    TicksWhile answering([&] {
        return stopped && run->Print_pos == 2 && run->sentJobs().isEmpty() && run->spooler().callUnderWay() &&
               own.isStopped();
    });
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY2_WITH_TIMEOUT(stopped, qPrintable(m_case.fx->shown.join(u'\n')), TestWait::Ceiling);
    QCOMPARE(sent.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(answering.count > 0, TestWait::Ceiling);
    QVERIFY(run->isRunning());

    // A click on the close button closes the window at once, the scheduler still stopped.
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->titleButtons()->Picture_close_min[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), TestWait::Ceiling);
    QVERIFY2(own.isStopped(), "the window closed only once the scheduler went on");
    QCOMPARE(sent.size(), 1);
    answering.stop();
    // The program ends: the order whose job completed is booked; the other one's send is kept
    // for the next start to ask the queue about.
    f.reset();
    QCOMPARE(booked(), QStringLiteral("2"));
    const QList<SentDocument> kept = SentJobs::read();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().orderId, 1);
    QCOMPARE(kept.first().job, QStringLiteral("快递单-淘宝:1"));

    // The scheduler goes on. Whether it still takes the request of a connection that went is its
    // own matter: the next start asks the queue, and the next run's check takes a send the queue
    // never received as unsent. Each order prints once and is booked once, without a word.
    QVERIFY(own.resume());
    m_case.fx->answerWith = {};
    m_case.fx->shown.clear();
    auto again = m_case.fx->start();
    QVERIFY(again);
    again->SoftSet_flags[5] = QStringLiteral("1");
    QSignalSpy ended(again->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(again->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    const QStringList both{QStringLiteral("快递单-淘宝:2"), QStringLiteral("快递单-淘宝:1")};
    QCOMPARE(completedTitles(TestQueues::OwnScheduler::Pdf), both);
    QList<Cups::Job> all;
    QVERIFY(Cups::jobsOf(TestQueues::OwnScheduler::Pdf, &all));
    QCOMPARE(all.size(), 2);
    QCOMPARE(booked(), QStringLiteral("1,2"));
    QVERIFY(SentJobs::read().isEmpty());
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

    // Another start is refused while the run waits on it.
    m_case.fx->shown.clear();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), kTitle + QStringLiteral("|48|") + PrintRun::busyMessage());
}

void TestMainPrint::stoppedServerLeavesThePrinterDialogAnswering()
{
    // No waybill printer chosen: the dialog's save takes the default printer, which the print
    // service is asked for.
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    auto f = showWindow(1);
    QVERIFY(f);
    QVERIFY(own.stop());
    // 设置 → 设置打印机, clicked where they show.
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[6]));
    SettingsMenu *settings = f->settingsMenu();
    QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[0]->isVisible(), TestWait::Ceiling);
    QVERIFY(PrintWindowCase::clickAtItsPlace(settings->Label_set[0]));
    Form_PrintSet *d = f->printSet();
    QTRY_VERIFY_WITH_TIMEOUT(d->isVisible(), TestWait::Ceiling);
    // The dialog's timer-driven life goes on while its call waits, on its spooler's thread, for
    // the stopped scheduler; then it says that the print service does not answer (not that no
    // printer is installed).
    TicksWhile answering([&] { return d->spooler().callUnderWay() && own.isStopped(); });
    const QString noAnswer = QStringLiteral("Velto打单|16|打印服务没有回应！\r\n请检查打印服务后再来设置！");
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown, QStringList{noAnswer}, TestWait::Ceiling);
    QVERIFY2(own.isStopped(), "the dialog answered only once the scheduler went on");
    QVERIFY(d->isVisible());
    QVERIFY(!d->printersRead());
    QCOMPARE(d->List_print_kd->count(), 0);
    // Its save says the same.
    QTest::mouseClick(d->Print_set_save_Command, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown, QStringList({noAnswer, noAnswer}), TestWait::Ceiling);
    QVERIFY2(own.isStopped(), "the save answered only once the scheduler went on");
    QVERIFY2(answering.count > 0, "the window did not answer while the dialog's calls waited");
    QVERIFY(d->isVisible());

    // Going on, the print service names its printers, and the lists show them without 【刷新】.
    QVERIFY(own.resume());
    QTRY_VERIFY_WITH_TIMEOUT(d->printersRead(), TestWait::Ceiling);
    QVERIFY(!d->List_print_kd->findItems(TestQueues::OwnScheduler::Pdf, Qt::MatchExactly).isEmpty());
    QVERIFY(d->List_print_fh->findText(TestQueues::OwnScheduler::Pdf) >= 0);
    QCOMPARE(m_case.fx->shown.size(), 2);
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
    QVERIFY(QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling));

    const int first = TestQueues::lastJobId();
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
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

void TestMainPrint::copiesFromOne_data()
{
    QTest::addColumn<int>("menu");         // the main menu's item that starts the run
    QTest::addColumn<QString>("typed");    // typed into the waybill menu's copies box ("" nothing)
    QTest::addColumn<QString>("paper");    // the delivery-note paper string ("" none)
    QTest::addColumn<QString>("message");

    const QString waybills = QStringLiteral("Velto打单|48|快递单的打印份数只能填数字！\r\n请改正后再打单！");
    const QString notes = QStringLiteral("Velto打单|48|您还没选择发货单的默认纸张！\r\n请设置后再打单！");
    QTest::newRow("waybills, 0") << 2 << "0" << "" << waybills;
    QTest::newRow("waybills, -1") << 2 << "-1" << "" << waybills;
    QTest::newRow("waybills, 1.5") << 2 << "1.5" << "" << waybills;
    QTest::newRow("waybills, not a number") << 2 << "2x" << "" << waybills;
    QTest::newRow("notes, 0") << 8 << "" << "A5|148|210|8391|11906|0|0|0" << notes;
    QTest::newRow("notes, -1") << 8 << "" << "A5|148|210|8391|11906|0|0|-1" << notes;
    QTest::newRow("notes, not a number") << 8 << "" << "A5|148|210|8391|11906|0|0|两份" << notes;
}

// Copies typed as 0 (or a paper whose copies are 0) are refused before anything is printed, in
// the words a copies count that is not a number gets; no order is booked.
void TestMainPrint::copiesFromOne()
{
    QFETCH(int, menu);
    QFETCH(QString, typed);
    QFETCH(QString, paper);
    QFETCH(QString, message);
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    writeSetting(QStringLiteral("Print_fh_default.dat"), TestQueues::Pdf);
    if (!paper.isEmpty())
        writeSetting(QStringLiteral("Print_set_fh_default.dat"), paper);
    auto f = showWindow(1);
    QVERIFY(f);
    if (!typed.isEmpty()) {
        // The waybill's menu (a right click on its form) and its copies box.
        QWidget *form = f->orders()->display().row(0)->Print_Picture;
        QTest::mouseClick(form, Qt::RightButton, {}, form->rect().center());
        PictureMenu *waybillMenu = f->previewMenus()->menu(1);
        QVERIFY(waybillMenu->isVisible());
        QLineEdit *copies = f->previewMenus()->Text_print_fs;
        QTest::mouseClick(copies, Qt::LeftButton);
        QTest::keyClick(copies, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(copies, typed);
        QTest::keyClick(copies, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!waybillMenu->isVisible(), TestWait::Ceiling);
    }
    const int first = TestQueues::lastJobId();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[menu]));
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), message);
    QVERIFY(!f->printRun()->isRunning());
    QVERIFY(TestQueues::jobsSince(first).isEmpty());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign <> 0 OR fh_sign <> 0"))
                 .toInt(),
             0);
}

// The scheduler stops while an order's waybill is sent and goes on after the send's time-out:
// the request it took late is a job as any other, printed and booked once.
void TestMainPrint::lateAnsweredSendIsBookedOnce()
{
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    auto f = twoCouriersOn(TestQueues::OwnScheduler::Pdf);
    QVERIFY(f);
    PrintRun *run = f->printRun();
    QLabel *wait = f->printProgress()->Label_print_wait;
    bool stopped = false;
    stopAtPaperChange(own, stopped);
    QSignalSpy ended(run, &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY2_WITH_TIMEOUT(stopped, qPrintable(m_case.fx->shown.join(u'\n')), TestWait::Ceiling);
    // The send of order 1 waits past a call's time-out, and the waiting line says why.
    QTRY_COMPARE_WITH_TIMEOUT(wait->text(), PrintRun::noAnswerWaitText(), TestWait::Ceiling);
    QVERIFY2(own.isStopped(), "the line came only once the scheduler went on");
    QVERIFY(PrintWindowCase::showsWhole(wait));
    QCOMPARE(run->Print_pos, 2);
    QVERIFY(run->sentJobs().isEmpty());
    QVERIFY(run->isRunning());
    QCOMPARE(m_case.fx->shown.size(), 1);

    QVERIFY(own.resume());
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    // No word but the change of courier; each order printed once and booked.
    QCOMPARE(m_case.fx->shown.size(), 1);
    QCOMPARE(completedTitles(TestQueues::OwnScheduler::Pdf),
             QStringList({QStringLiteral("快递单-淘宝:2"), QStringLiteral("快递单-淘宝:1")}));
    QCOMPARE(booked(), QStringLiteral("1,2"));
    QCOMPARE(f->printProgress()->Label_print_state->text(), PrintRun::finishedText(2));
    QVERIFY(wait->isHidden());
    QVERIFY(SentJobs::read().isEmpty());
}

// A scheduler that stops for 3 s and goes on for 30 to 300 ms, again and again, through a whole
// run: every order is printed once and booked once, without a word.
void TestMainPrint::stopContinueLoopPrintsEveryOrderOnce()
{
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    const QString queue = TestQueues::OwnScheduler::Pdf;
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(5);
    QVERIFY(f);
    PrintRun *run = f->printRun();
    QSignalSpy ended(run, &PrintRun::runEnded);
    // The loop starts as the first waybill goes to the queue.
    bool looping = false;
    connect(run, &PrintRun::documentSent, this, [&](int position) {
        if (position == 1)
            looping = own.loop(3000, 30, 300);
    });
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(looping, TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 4 * TestWait::Ceiling);
    QVERIFY(own.unloop());
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QStringList expected;
    for (int order = 5; order >= 1; --order)
        expected << QStringLiteral("快递单-淘宝:%1").arg(order);
    QCOMPARE(completedTitles(queue), expected);
    QList<Cups::Job> all;
    QVERIFY(Cups::jobsOf(queue, &all));
    QCOMPARE(all.size(), 5);
    QCOMPARE(booked(), QStringLiteral("1,2,3,4,5"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT print_zs FROM VqpoTj WHERE Type = 0 AND Type_Name = '淘宝'")).toInt(), 5);
    QCOMPARE(f->printProgress()->Label_print_state->text(), PrintRun::finishedText(5));
    QVERIFY(SentJobs::read().isEmpty());
}

void TestMainPrint::closeWhileAJobPrints_data()
{
    QTest::addColumn<QString>("then"); // what becomes of the job after the close
    QTest::newRow("it prints") << "prints";
    QTest::newRow("it prints, its send's answer lost") << "lost";
    QTest::newRow("it is cancelled") << "cancelled";
    QTest::newRow("the print service forgets it") << "forgotten";
    QTest::newRow("it still waits at the next run") << "waits";
}

// The window is closed while a waybill waits in the queue: it closes at once, and the next start
// (or the next run's check) books what the queue says printed, tells what it cannot read, and
// prints nothing twice.
void TestMainPrint::closeWhileAJobPrints()
{
    QFETCH(QString, then);
    // A queue of this test's own (the service forgets its jobs when it goes).
    const QString queue = QStringLiteral("VqpoKeep-") + TestQueues::programTag();
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"),
                                                       QStringLiteral("-v"), QStringLiteral("file:/dev/null")}));
    struct Removal
    {
        QString queue;
        ~Removal() { TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
    } removal{queue};
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    QVERIFY(TestQueues::stop(queue));
    auto f = showWindow(2);
    QVERIFY(f);
    PrintRun *run = f->printRun();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_COMPARE_WITH_TIMEOUT(run->sentJobs().size(), 1, TestWait::Ceiling);
    const int job = run->sentJobs().at(0);
    // The run has seen its job waiting: the note in the program folder names it.
    QTRY_COMPARE_WITH_TIMEOUT(SentJobs::read().value(0).jobs, QList<int>{job}, TestWait::Ceiling);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->titleButtons()->Picture_close_min[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), TestWait::Ceiling);
    f.reset();
    QCOMPARE(booked(), QString());
    QList<SentDocument> kept = SentJobs::read();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().orderId, 2);
    QCOMPARE(kept.first().jobs, QList<int>{job});
    if (then == u"lost") {
        // As a close before the service's answer leaves it: the job the queue took is unknown to
        // the note, and is looked for by the send's mark, which it carries.
        kept.first().jobs.clear();
        QVERIFY(SentJobs::write(kept));
    }

    if (then == u"prints" || then == u"lost") {
        QVERIFY(TestQueues::start(queue));
        QCOMPARE(TestQueues::waitForEnd(job), Cups::JobState::Completed);
    } else if (then == u"cancelled") {
        QVERIFY(Cups::cancelJob(queue, job));
        QCOMPARE(TestQueues::waitForEnd(job), Cups::JobState::Cancelled);
        QVERIFY(TestQueues::start(queue));
    } else if (then == u"forgotten") {
        QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
        Cups::Job gone;
        QVERIFY(!Cups::jobById(job, &gone));
    }
    m_case.fx->shown.clear();
    auto again = m_case.fx->start();
    QVERIFY(again);
    again->SoftSet_flags[5] = QStringLiteral("1");
    if (then == u"prints" || then == u"lost") {
        QTRY_COMPARE_WITH_TIMEOUT(booked(), QStringLiteral("2"), TestWait::Ceiling);
        QTRY_VERIFY_WITH_TIMEOUT(SentJobs::read().isEmpty(), TestWait::Ceiling);
        QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    } else if (then == u"cancelled") {
        QTRY_VERIFY_WITH_TIMEOUT(SentJobs::read().isEmpty(), TestWait::Ceiling);
        QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
        QCOMPARE(booked(), QString());
    } else if (then == u"forgotten") {
        QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
        QCOMPARE(m_case.fx->shown.at(0),
                 kTitle + QStringLiteral("|48|") +
                     PrintRun::unreadableMessage(QStringLiteral("快递单-淘宝:2"), QStringLiteral("淘宝:2")));
        QTRY_VERIFY_WITH_TIMEOUT(SentJobs::read().isEmpty(), TestWait::Ceiling);
        QCOMPARE(booked(), QString());
        return;
    } else {
        // The seller ticks both orders; the next run's check finds the job still waiting: the run
        // does not start.
        OrderList *list = again->orders();
        for (int i = 0; i < 2; ++i)
            TestUi::clickAtPlace(list->display().row(i)->Check_select);
        QCOMPARE(list->state().Select_ids, QStringLiteral("|2|1"));
        QVERIFY(PrintWindowCase::clickAtItsPlace(again->mainMenu()->Picture_menu[2]));
        QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 1, TestWait::Ceiling);
        QCOMPARE(m_case.fx->shown.at(0),
                 kTitle + QStringLiteral("|48|") +
                     PrintRun::stillPrintingMessage(QStringLiteral("快递单-淘宝:2"), QStringLiteral("淘宝:2")));
        QVERIFY(!again->printRun()->isRunning());
        QCOMPARE(SentJobs::read().size(), 1);
        QVERIFY(TestQueues::start(queue));
        QCOMPARE(TestQueues::waitForEnd(job), Cups::JobState::Completed);
        m_case.fx->shown.clear();
    }
    // The next run prints the orders not printed, each once.
    const int first = TestQueues::lastJobId();
    QSignalSpy ended(again->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(again->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QStringList titles;
    for (const Cups::Job &j : TestQueues::jobsSince(first))
        titles << j.title;
    if (then == u"cancelled")
        QCOMPARE(titles, QStringList({QStringLiteral("快递单-淘宝:2"), QStringLiteral("快递单-淘宝:1")}));
    else
        QCOMPARE(titles, QStringList{QStringLiteral("快递单-淘宝:1")});
    QCOMPARE(booked(), QStringLiteral("1,2"));
    QVERIFY(SentJobs::read().isEmpty());
    // The ticks shown are the ticks the next run uses (a waybill run that ends clears them).
    QCOMPARE(again->orders()->state().Select_ids, QString());
    QVERIFY(ticksShowTheChosen(again->orders()));
}

void TestMainPrint::stoppedRunUnticksWhatItBooked_data()
{
    QTest::addColumn<QString>("stop"); // what stops the run at the second order
    QTest::newRow("its send is refused") << "refused";
    QTest::newRow("its job fails") << "failed";
}

// Three ticked orders; the run books the first and stops at the second. The booked order leaves
// the chosen orders and its tick goes; the ticks shown are the ticks the next run prints.
void TestMainPrint::stoppedRunUnticksWhatItBooked()
{
    QFETCH(QString, stop);
    QString queue = TestQueues::Pdf;
    const QString failing = QStringLiteral("VqpoFail-") + TestQueues::programTag();
    struct Removal
    {
        QString failing;
        ~Removal()
        {
            TestQueues::accept(TestQueues::Pdf);
            TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), failing});
        }
    } removal{failing};
    if (stop == u"failed") {
        // A printer that fails the job of order 2 only.
        QVERIFY(TestQueues::makeFailing(failing, QString(), QStringLiteral("paper jam"),
                                        qEnvironmentVariable("VQPO_CUPS_DIR"), TestQueues::Fails::Titled,
                                        QStringLiteral("淘宝:2")));
        queue = failing;
    }
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(3);
    QVERIFY(f);
    OrderList *list = f->orders();
    for (int i = 0; i < 3; ++i)
        TestUi::clickAtPlace(list->display().row(i)->Check_select);
    QCOMPARE(list->state().Select_ids, QStringLiteral("|3|2|1"));
    PrintRun *run = f->printRun();
    QSignalSpy ended(run, &PrintRun::runEnded);
    // The queue refuses jobs once the first waybill is in it (in the first run only).
    bool rejected = false;
    if (stop == u"refused") {
        connect(run, &PrintRun::documentSent, this, [&](int position) {
            if (position == 1 && !rejected)
                rejected = TestQueues::reject(TestQueues::Pdf, QStringLiteral("纸张用完，暂停接单"));
        });
    }
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.size(), 1);
    QVERIFY2(m_case.fx->shown.at(0).contains(QStringLiteral("订单[淘宝:2]没有标记为已打印")),
             qPrintable(m_case.fx->shown.at(0)));
    QCOMPARE(booked(), QStringLiteral("3"));
    QCOMPARE(list->state().Select_ids, QStringLiteral("|2|1"));
    QVERIFY(ticksShowTheChosen(list));

    // Mended, the next run prints the two ticked orders, once each.
    TestQueues::accept(TestQueues::Pdf);
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    m_case.fx->shown.clear();
    ended.clear();
    const int first = TestQueues::lastJobId();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QStringList titles;
    for (const Cups::Job &j : TestQueues::jobsSince(first))
        titles << j.title;
    QCOMPARE(titles, QStringList({QStringLiteral("快递单-淘宝:2"), QStringLiteral("快递单-淘宝:1")}));
    QCOMPARE(booked(), QStringLiteral("1,2,3"));
    QCOMPARE(list->state().Select_ids, QString());
    QVERIFY(ticksShowTheChosen(list));
}

void TestMainPrint::secondStartIsRefused_data()
{
    QTest::addColumn<QString>("when"); // what the run waits on when it is started again
    QTest::addColumn<int>("again");    // the main menu's item of the second start
    QTest::newRow("打快递单 while a waybill waits in the queue") << "queue" << 2;
    QTest::newRow("打发货单 while a waybill waits in the queue") << "queue" << 8;
    QTest::newRow("打快递单 while a waybill is sent") << "send" << 2;
    QTest::newRow("打快递单 while the check waits") << "check" << 2;
}

// Another start of a run while a run runs, or while its check waits, is refused with a word;
// the running run's orders are printed and booked, each once.
void TestMainPrint::secondStartIsRefused()
{
    QFETCH(QString, when);
    QFETCH(int, again);
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    const QString queue = when == u"queue" ? TestQueues::OwnScheduler::Hold : TestQueues::OwnScheduler::Pdf;
    writeSetting(QStringLiteral("Print_fh_default.dat"), TestQueues::OwnScheduler::Pdf);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|1"));
    // A check that failed leaves the list narrowed to the courier on view (the filter shows it):
    // that row's orders are of one courier.
    std::unique_ptr<Form_Main> f;
    if (when == u"check") {
        writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
        QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
        f = showWindow(2);
    } else {
        f = twoCouriersOn(queue);
    }
    QVERIFY(f);
    PrintRun *run = f->printRun();
    QSignalSpy ended(run, &PrintRun::runEnded);
    const QString busy = kTitle + QStringLiteral("|48|") + PrintRun::busyMessage();
    bool stopped = false;
    m_case.fx->answerWith = [&](const ShownMessage &m) {
        if (when == u"send" && m.prompt.startsWith(QStringLiteral("请将快递单打印纸更换成")))
            stopped = own.stop();
        return int(MsgBoxAnswer::OK);
    };
    if (when == u"check") {
        // The second start comes while the check's call waits, on the spooler's thread, for the
        // stopped scheduler (the check then says that the print service does not answer).
        QVERIFY(own.stop());
        bool clicked = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, this, [&] {
            if (!clicked && run->isChecking() && run->spooler().callUnderWay() && own.isStopped()) {
                clicked = true;
                QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[again]));
            }
        });
        probe.start(10);
        QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
        QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 2, TestWait::Ceiling);
        QVERIFY(clicked);
        QCOMPARE(m_case.fx->shown,
                 QStringList({busy, kTitle + QStringLiteral("|48|") + PrintRun::noServiceMessage()}));
        QVERIFY(!run->isRunning());
        // Once the service answers again, the next start runs.
        QVERIFY(own.resume());
        m_case.fx->shown.clear();
        QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    } else {
        if (when == u"queue")
            QVERIFY(TestQueues::stop(queue));
        QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
        if (when == u"queue") {
            QTRY_COMPARE_WITH_TIMEOUT(run->sentJobs().size(), 1, TestWait::Ceiling);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(stopped, TestWait::Ceiling);
            QTRY_VERIFY_WITH_TIMEOUT(run->spooler().callStalled(), TestWait::Ceiling);
        }
        const qsizetype told = m_case.fx->shown.size();
        QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[again]));
        QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), told + 1, TestWait::Ceiling);
        QCOMPARE(m_case.fx->shown.last(), busy);
        // The running run keeps its view and its list.
        QCOMPARE(f->currentView(), 1);
        QVERIFY(run->isRunning());
        QVERIFY(when == u"queue" ? TestQueues::start(queue) : own.resume());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QCOMPARE(completedTitles(queue), QStringList({QStringLiteral("快递单-淘宝:2"), QStringLiteral("快递单-淘宝:1")}));
    QCOMPARE(booked(), QStringLiteral("1,2"));
    QCOMPARE(booked("fh_sign"), QString());
    QCOMPARE(f->printProgress()->Label_print_state->text(), PrintRun::finishedText(2));
    // Besides the refusal, only the change of courier was said.
    QCOMPARE(m_case.fx->shown.count(busy), when == u"check" ? 0 : 1);
    QCOMPARE(m_case.fx->shown.size(), when == u"check" ? 0 : 2);
}

// A printer that failed a job keeps its reason (media-jam-error) while it prints the next ones:
// the next run prints them without a waiting line.
void TestMainPrint::reasonLeftByAFailedJobIsNoWait()
{
    const QString queue = QStringLiteral("VqpoFail-") + TestQueues::programTag();
    // It prints a job in a second: the run sees each waiting in the queue.
    QVERIFY(TestQueues::makeFailing(queue, QStringLiteral("media-jam-error"), QStringLiteral("paper jam"),
                                    qEnvironmentVariable("VQPO_CUPS_DIR"), TestQueues::Fails::Titled,
                                    QStringLiteral("淘宝:3"), 1));
    struct Removal
    {
        QString queue;
        ~Removal() { TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
    } removal{queue};
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(3);
    QVERIFY(f);
    PrintRun *run = f->printRun();
    QSignalSpy ended(run, &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown, QStringList{kTitle + QStringLiteral("|48|") +
                                           PrintRun::jobFailedMessage(QStringLiteral("快递单-淘宝:3"), QStringLiteral("淘宝:3"),
                                                                      QStringLiteral("打印失败：paper jam（media-jam-error）"))});
    Cups::Printer printer;
    QVERIFY(Cups::readPrinter(queue, &printer));
    QVERIFY2(printer.reasons.contains(QStringLiteral("media-jam-error")), qPrintable(printer.reasons.join(u',')));
    // The jammed waybill is put right by hand: the next run prints the two others.
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1 WHERE id = 3"));

    // The next run: every waiting line it shows is recorded.
    QStringList waits;
    connect(f->printProgress(), &PrintProgress::waitTextChanged, this, [&](const QString &text) {
        if (!text.isEmpty())
            waits << text;
    });
    m_case.fx->shown.clear();
    ended.clear();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QCOMPARE(booked(), QStringLiteral("1,2,3"));
    QVERIFY2(waits.isEmpty(), qPrintable(waits.join(u'\n')));
    QVERIFY(Cups::readPrinter(queue, &printer));
    QVERIFY2(printer.reasons.contains(QStringLiteral("media-jam-error")), qPrintable(printer.reasons.join(u',')));
}

// A printer named with one long word (as a driver names it: HP_LaserJet_Pro_MFP_M227fdw) and
// stopped with a long message of its own: the waiting line breaks the name where it must and the panel holds it whole.
void TestMainPrint::longWaitLineFitsThePanel()
{
    // (One word, tagged as every queue of this program.)
    const QString queue = QStringLiteral("VqpoLaserJetProMFPM227fdwUSBOffice2FSecondFloor-") + TestQueues::programTag();
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"),
                                                       QStringLiteral("-v"), QStringLiteral("file:/dev/null")}));
    struct Removal
    {
        QString queue;
        ~Removal() { TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
    } removal{queue};
    QVERIFY(TestQueues::run(QStringLiteral("cupsdisable"),
                            {QStringLiteral("-r"), QStringLiteral("纸张用完了，请在纸盒里放好A4纸，再按打印机面板上的继续键"), queue}));
    writeSetting(QStringLiteral("Print_kd_default.dat"), queue);
    QVERIFY(OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0")));
    auto f = showWindow(2);
    QVERIFY(f);
    // Order marks as long as a marketplace gives them.
    for (int i = 1; i <= 2; ++i)
        Database::execute(QStringLiteral("UPDATE order_data SET order_sign = ? WHERE id = ?"),
                          {QStringLiteral("淘宝:20260301000212345%1").arg(i), i});
    PrintRun *run = f->printRun();
    QLabel *wait = f->printProgress()->Label_print_wait;
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    const QString expected = QStringLiteral("等待中：打印机[") + queue +
                             QStringLiteral("]已停止：纸张用完了，请在纸盒里放好A4纸，再按打印机面板上的继续键（paused）");
    QTRY_COMPARE_WITH_TIMEOUT(wait->text(), expected, TestWait::Ceiling);
    QVERIFY(PrintWindowCase::showsWhole(wait));
    QVERIFY(PrintWindowCase::showsWhole(f->printProgress()->Label_print_state));
    // The panel stays inside the window.
    QVERIFY(f->rect().contains(f->printProgress()->geometry()));
    QVERIFY(run->isRunning());
    // The run ends with its waybill cancelled.
    QSignalSpy ended(run, &PrintRun::runEnded);
    TestQueues::clear(queue);
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
}

// The queue is gone when an order's waybill is sent: the seller reads that the print service did
// not take it, in the program's words; the service's own words go to ERR.TXT.
void TestMainPrint::refusalIsToldInTheProgramsWords()
{
    const QString queue = QStringLiteral("VqpoGone-") + TestQueues::programTag();
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"),
                                                       QStringLiteral("-v"), QStringLiteral("file:/dev/null")}));
    struct Removal
    {
        QString queue;
        ~Removal() { TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
    } removal{queue};
    auto f = twoCouriersOn(queue);
    QVERIFY(f);
    // The queue goes while the change of courier is asked for, before order 1 is sent.
    m_case.fx->answerWith = [&](const ShownMessage &m) {
        if (m.prompt.startsWith(QStringLiteral("请将快递单打印纸更换成")))
            TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        return int(MsgBoxAnswer::OK);
    };
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.size(), 2);
    QCOMPARE(m_case.fx->shown.at(1),
             kTitle + QStringLiteral("|48|") +
                 PrintRun::jobFailedMessage(QStringLiteral("快递单-淘宝:1"), QStringLiteral("淘宝:1"),
                                            PrintRun::sendFailedText(PrintRun::refusedText())));
    QCOMPARE(booked(), QStringLiteral("2"));
    const QString log = TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT")));
    // The scheduler's answer (IPP client-error-not-found) with its words.
    const qsizetype at = log.indexOf(QStringLiteral("|170pp|1030|打印任务发送失败："));
    QVERIFY2(at >= 0, qPrintable(log));
    QVERIFY2(!log.mid(at).section(u'：', 1).section(u'\r', 0, 0).trimmed().isEmpty(), qPrintable(log));
    QVERIFY(SentJobs::read().isEmpty());
}

void TestMainPrint::sendThatCannotBeNotedDoesNotGo_data()
{
    QTest::addColumn<bool>("fullDisk"); // a full disk; else a folder stands in the file's place
    QTest::newRow("a full disk") << true;
    QTest::newRow("a folder in the file's place") << false;
}

// The file of the sends not booked cannot be written when the first waybill is to go: nothing
// is sent, the run stops naming the file, and once it can be written the next run prints each
// order once.
void TestMainPrint::sendThatCannotBeNotedDoesNotGo()
{
    QFETCH(bool, fullDisk);
    if (fullDisk && !ownMounts())
        QSKIP(noOwnMounts());
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    PrintWindowCase::addOrders(2);
    // The data folder on a small disk of its own, with what it holds.
    SmallDisk disk;
    const QString data = ProgramFolder::file(QStringLiteral("data"));
    QTemporaryDir aside;
    if (fullDisk) {
        QVERIFY(aside.isValid());
        QDirIterator files(data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        QStringList relative;
        while (files.hasNext())
            relative << QDir(data).relativeFilePath(files.next());
        for (const QString &r : relative) {
            QVERIFY(QDir().mkpath(QFileInfo(aside.filePath(r)).path()));
            QVERIFY(QFile::copy(data + u'/' + r, aside.filePath(r)));
        }
        QVERIFY(disk.mount(data));
        for (const QString &r : relative) {
            QVERIFY(QDir().mkpath(QFileInfo(data + u'/' + r).path()));
            QVERIFY(QFile::copy(aside.filePath(r), data + u'/' + r));
        }
    }
    auto f = m_case.fx->start();
    QVERIFY(f);
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling));
    if (fullDisk)
        disk.fill();
    else
        QVERIFY(QDir().mkpath(SentJobs::path()));
    const int first = TestQueues::lastJobId();
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    const QString file = QStringLiteral("data/print_sent.dat");
    const QString words = fullDisk ? WriteFailure::diskFullMessage(SentJobs::path())
                                   : QStringLiteral("文件写不进去：") + file;
    QCOMPARE(m_case.fx->shown,
             QStringList{kTitle + QStringLiteral("|48|") +
                         PrintRun::jobFailedMessage(QStringLiteral("快递单-淘宝:2"), QStringLiteral("淘宝:2"),
                                                    QStringLiteral("没有送出")) +
                         QStringLiteral("\r\n") + words});
    QVERIFY(words.contains(file));
    QVERIFY(!f->printRun()->isRunning());
    QVERIFY(TestQueues::jobsSince(first).isEmpty());
    QCOMPARE(booked(), QString());

    // Room again (the folder gone): the next run prints each order once.
    if (fullDisk)
        disk.free();
    else
        QVERIFY(QDir(SentJobs::path()).removeRecursively());
    m_case.fx->shown.clear();
    ended.clear();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QStringList titles;
    for (const Cups::Job &j : TestQueues::jobsSince(first))
        titles << j.title;
    QCOMPARE(titles, QStringList({QStringLiteral("快递单-淘宝:2"), QStringLiteral("快递单-淘宝:1")}));
    QCOMPARE(booked(), QStringLiteral("1,2"));
    QVERIFY(SentJobs::read().isEmpty());
    f.reset();
}

// Two orders without a number (both waybills named "快递单-"): the second one's send is dropped
// when the print service goes down during it and comes back without its job; another program
// folder prints an order without a number on the same queue. The next start takes that job for
// no send of its own: the order is still unprinted, and the next run prints it once.
void TestMainPrint::droppedSendWithoutANumberTakesNoOtherJob()
{
    auto own = std::make_unique<TestQueues::OwnScheduler>();
    QVERIFY2(own->isUp(), "the test's own scheduler did not start");
    auto f = twoCouriersOn(TestQueues::OwnScheduler::Pdf);
    QVERIFY(f);
    // (The run's check lists the orders again, as they are now.)
    Database::execute(QStringLiteral("UPDATE order_data SET order_sign = ''"));
    PrintRun *run = f->printRun();
    bool stopped = false;
    m_case.fx->answerWith = [&](const ShownMessage &m) {
        if (m.prompt.startsWith(QStringLiteral("请将快递单打印纸更换成")))
            stopped = own->stop();
        return int(MsgBoxAnswer::OK);
    };
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY2_WITH_TIMEOUT(stopped, qPrintable(m_case.fx->shown.join(u'\n')), TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(run->spooler().callStalled(), TestWait::Ceiling);
    QCOMPARE(booked(), QStringLiteral("2"));
    // The window closes during the send, and the service goes down: the request is lost.
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->titleButtons()->Picture_close_min[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), TestWait::Ceiling);
    f.reset();
    QVERIFY(::kill(own->pid(), SIGKILL) == 0);
    QVERIFY(own->resume());
    own.reset();
    QCOMPARE(SentJobs::read().size(), 1);
    QCOMPARE(SentJobs::read().first().orderId, 1);

    // The service again, without the lost job; another program folder's order without a number
    // prints on the same queue, after the send, as this user.
    own = std::make_unique<TestQueues::OwnScheduler>();
    QVERIFY2(own->isUp(), "the test's own scheduler did not start again");
    const QString queue = TestQueues::OwnScheduler::Pdf;
    const int other = Cups::sendPdf(queue, QStringLiteral("快递单-"), "%PDF-1.4\n", {});
    QVERIFY(other > 0);
    QCOMPARE(TestQueues::waitForEnd(other), Cups::JobState::Completed);

    m_case.fx->answerWith = {};
    m_case.fx->shown.clear();
    auto again = m_case.fx->start();
    QVERIFY(again);
    again->SoftSet_flags[5] = QStringLiteral("1");
    QSignalSpy ended(again->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(again->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    // The other folder's job, and order 1's own.
    QList<Cups::Job> all;
    QVERIFY(Cups::jobsOf(queue, &all));
    QCOMPARE(all.size(), 2);
    QCOMPARE(completedTitles(queue), QStringList({QStringLiteral("快递单-"), QStringLiteral("快递单-")}));
    QCOMPARE(booked(), QStringLiteral("1,2"));
    QVERIFY(SentJobs::read().isEmpty());
}

// The print service crashes during the send of an order without 订单号 and the system starts it
// again, without the job: the run stops with a box that names the order as the list shows it (its
// buyer, phone and address), and the log says what the service or its connection answered, never
// the words of a success.
void TestMainPrint::crashedServerNamesTheOrderAndTheCause()
{
    VQPO_NEED_TOOLS("xdotool");
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    auto f = twoCouriersOn(TestQueues::OwnScheduler::Pdf);
    QVERIFY(f);
    // (The run's check lists the orders again, as they are now.)
    Database::execute(QStringLiteral("UPDATE order_data SET order_sign = '', buy_phone1 = '13800000001', "
                                     "buy_address_sheng = '浙江省', buy_address_shi = '杭州市', "
                                     "buy_address_xian = '西湖区', buy_address = '文三路100号' WHERE id = 1"));
    PrintRun *run = f->printRun();
    bool stopped = false;
    stopAtPaperChange(own, stopped);
    QSignalSpy ended(run, &PrintRun::runEnded);
    QWidget *print = f->mainMenu()->Picture_menu[2];
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::widgetAt(print->mapToGlobal(print->rect().center())) == print,
                             TestWait::Ceiling);
    QVERIFY(RealInput::click(print->mapToGlobal(print->rect().center())));
    QTRY_VERIFY2_WITH_TIMEOUT(stopped, qPrintable(m_case.fx->shown.join(u'\n')), TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(run->spooler().callStalled(), TestWait::Ceiling);
    QVERIFY(own.again());
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);

    const QString order = QStringLiteral("买家1，13800000001，浙江省杭州市西湖区文三路100号");
    QCOMPARE(m_case.fx->shown.size(), 2);
    QCOMPARE(m_case.fx->shown.at(1),
             kTitle + QStringLiteral("|48|") +
                 PrintRun::jobFailedMessage(QStringLiteral("快递单-") + order, order,
                                            PrintRun::sendFailedText(PrintRun::noAnswerText())));
    QCOMPARE(booked(), QStringLiteral("2"));
    const QStringList log =
        TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT"))).split(QStringLiteral("\r\n"));
    QStringList sends;
    for (const QString &line : log) {
        if (line.contains(QStringLiteral("|170pp|")))
            sends << line;
    }
    QVERIFY2(sends.size() == 1, qPrintable(log.join(u'\n')));
    const QString words = sends.first().section(QStringLiteral("打印任务发送失败："), 1);
    QVERIFY2(!words.trimmed().isEmpty() && !words.contains(QStringLiteral("Success")), qPrintable(sends.first()));
}

// A note run is closed while the note of order 3 waits; at the next start the seller ticks the
// three orders and prints their waybills once that note has printed: the check books the note,
// and the waybill run prints all three.
void TestMainPrint::noteLeftoverLeavesTheWaybillRunWhole()
{
    const QString notes = TestQueues::Hold;
    struct Start
    {
        ~Start()
        {
            TestQueues::clear(TestQueues::Hold);
            TestQueues::start(TestQueues::Hold);
        }
    } start;
    writeSetting(QStringLiteral("Print_fh_default.dat"), notes);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|1"));
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    QVERIFY(TestQueues::stop(notes));
    auto f = showWindow(3);
    QVERIFY(f);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[8]));
    QTRY_COMPARE_WITH_TIMEOUT(f->printRun()->sentJobs().size(), 1, TestWait::Ceiling);
    const int note = f->printRun()->sentJobs().at(0);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->titleButtons()->Picture_close_min[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!f->isVisible(), TestWait::Ceiling);
    f.reset();
    QCOMPARE(SentJobs::read().size(), 1);
    QCOMPARE(SentJobs::read().first().kind, PrintKind::DeliveryNote);

    auto again = m_case.fx->start();
    QVERIFY(again);
    again->SoftSet_flags[5] = QStringLiteral("1");
    OrderList *list = again->orders();
    for (int i = 0; i < 3; ++i)
        TestUi::clickAtPlace(list->display().row(i)->Check_select);
    QCOMPARE(list->state().Select_ids, QStringLiteral("|3|2|1"));
    // The note prints meanwhile.
    QVERIFY(TestQueues::start(notes));
    QCOMPARE(TestQueues::waitForEnd(note), Cups::JobState::Completed);
    const int first = TestQueues::lastJobId();
    QSignalSpy ended(again->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(again->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QStringList titles;
    for (const Cups::Job &j : TestQueues::jobsSince(first))
        titles << j.title;
    QCOMPARE(titles, QStringList({QStringLiteral("快递单-淘宝:3"), QStringLiteral("快递单-淘宝:2"),
                                  QStringLiteral("快递单-淘宝:1")}));
    QCOMPARE(booked(), QStringLiteral("1,2,3"));
    QCOMPARE(booked("fh_sign"), QStringLiteral("3"));
    QVERIFY(SentJobs::read().isEmpty());
}

// A note of two copies: the queue takes the first and refuses the second (the user's quota on it
// is used up). The copy that went is cancelled, the message says so, and nothing is booked; the
// next run prints the note whole, once.
void TestMainPrint::partSentNoteIsCancelledAndSaysWhatWent()
{
    const QString queue = QStringLiteral("VqpoQuota-") + TestQueues::programTag();
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"),
                            {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
                             QStringLiteral("file:/dev/null"), QStringLiteral("-o"),
                             QStringLiteral("job-quota-period=604800"), QStringLiteral("-o"),
                             QStringLiteral("job-k-limit=1")}));
    struct Removal
    {
        QString queue;
        ~Removal() { TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}); }
    } removal{queue};
    // Stopped: the first copy waits in the queue.
    QVERIFY(TestQueues::stop(queue));
    writeSetting(QStringLiteral("Print_fh_default.dat"), queue);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|2"));
    auto f = showWindow(1);
    QVERIFY(f);
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[8]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown,
             QStringList{kTitle + QStringLiteral("|48|") +
                         PrintRun::jobFailedMessage(QStringLiteral("发货单-1-淘宝:1"), QStringLiteral("淘宝:1"),
                                                    PrintRun::sendFailedText(PrintRun::refusedText())) +
                         QStringLiteral("\r\n") + PrintRun::wentCancelledText(1, 2)});
    QList<Cups::Job> jobs;
    QVERIFY(Cups::jobsOf(queue, &jobs));
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs.first().state, Cups::JobState::Cancelled);
    QCOMPARE(booked("fh_sign"), QString());
    QVERIFY(SentJobs::read().isEmpty());

    // No quota any more: the next run prints both copies, and books the order once.
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"),
                            {QStringLiteral("-p"), queue, QStringLiteral("-o"), QStringLiteral("job-k-limit=0")}));
    QVERIFY(TestQueues::start(queue));
    m_case.fx->shown.clear();
    ended.clear();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[8]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QVERIFY(Cups::jobsOf(queue, &jobs));
    QCOMPARE(jobs.size(), 3);
    QCOMPARE(jobs.at(1).state, Cups::JobState::Completed);
    QCOMPARE(jobs.at(2).state, Cups::JobState::Completed);
    QCOMPARE(booked("fh_sign"), QStringLiteral("1"));
    QVERIFY(SentJobs::read().isEmpty());
}

// The first order of a run is booked; the run then asks for the other courier's forms. A program
// killed at that moment leaves the file as it is then: it holds no send of the booked order, so
// that the next start books nothing again.
void TestMainPrint::bookedSendLeavesTheFileAtOnce()
{
    auto f = twoCouriersOn(TestQueues::Pdf);
    QVERIFY(f);
    std::optional<QList<SentDocument>> atThePrompt;
    m_case.fx->answerWith = [&](const ShownMessage &m) {
        if (m.prompt.startsWith(QStringLiteral("请将快递单打印纸更换成")) && !atThePrompt)
            atThePrompt = SentJobs::read();
        return int(MsgBoxAnswer::OK);
    };
    QSignalSpy ended(f->printRun(), &PrintRun::runEnded);
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[2]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), TestWait::Ceiling);
    QVERIFY(atThePrompt);
    QStringList left;
    for (const SentDocument &d : *atThePrompt)
        left << QString::number(d.orderId);
    QCOMPARE(left, QStringList());
    QCOMPARE(booked(), QStringLiteral("1,2"));
    QVERIFY(SentJobs::read().isEmpty());
}

// The printer dialog opened while the print service is stopped: the service goes on while its box
// says so, and the lists fill before the box is closed. Saved (the dialog hides) and opened again
// while the service is stopped again, it says so again.
void TestMainPrint::printerDialogAsksAgainAtEachOpening()
{
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    auto f = showWindow(1);
    QVERIFY(f);
    QVERIFY(own.stop());
    const QString noAnswer = QStringLiteral("Velto打单|16|打印服务没有回应！\r\n请检查打印服务后再来设置！");
    Form_PrintSet *d = nullptr;
    std::optional<bool> filledWhileTold;
    m_case.fx->answerWith = [&](const ShownMessage &m) {
        if (m.prompt.startsWith(QStringLiteral("打印服务没有回应")) && !filledWhileTold && d) {
            // The box stays open while the service goes on.
            own.resume();
            filledWhileTold = QTest::qWaitFor([&] { return d->List_print_kd->count() > 0; }, TestWait::Ceiling);
        }
        return int(MsgBoxAnswer::OK);
    };
    auto openDialog = [&] {
        QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[6]));
        SettingsMenu *settings = f->settingsMenu();
        QTRY_VERIFY_WITH_TIMEOUT(settings->Label_set[0]->isVisible(), TestWait::Ceiling);
        d = f->printSet();
        QVERIFY(PrintWindowCase::clickAtItsPlace(settings->Label_set[0]));
        QTRY_VERIFY_WITH_TIMEOUT(d->isVisible(), TestWait::Ceiling);
    };
    openDialog();
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown, QStringList{noAnswer}, TestWait::Ceiling);
    QVERIFY(filledWhileTold);
    QVERIFY(*filledWhileTold);
    QVERIFY(d->printersRead());

    // The seller picks the printer and saves: the dialog hides.
    const QList<QListWidgetItem *> items = d->List_print_kd->findItems(TestQueues::OwnScheduler::Pdf, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    const QRect at = d->List_print_kd->visualItemRect(items.first());
    QTest::mouseClick(d->List_print_kd->viewport(), Qt::LeftButton, {}, at.center());
    QVERIFY(PrintWindowCase::clickAtItsPlace(d->Print_set_save_Command));
    QTRY_VERIFY_WITH_TIMEOUT(!d->isVisible(), TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 2, TestWait::Ceiling);
    QVERIFY2(m_case.fx->shown.at(1).contains(QStringLiteral("打印机设置成功")), qPrintable(m_case.fx->shown.at(1)));

    // The printer picked is made the default on the spooler's thread: that call ends (the calls run
    // in turn, so a call handed over now ends after it) before the service is stopped.
    bool madeDefault = false;
    d->spooler().call(f.get(), [] { return true; }, [&madeDefault](bool) { madeDefault = true; });
    QTRY_VERIFY_WITH_TIMEOUT(madeDefault, TestWait::Ceiling);

    // Opened again in the same run, the service stopped.
    QVERIFY(own.stop());
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling));
    openDialog();
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 3, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(2), noAnswer);
    QVERIFY(own.isStopped());
    QCOMPARE(d->List_print_kd->count(), 0);
    QVERIFY(own.resume());
    d->close();
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    TestMainPrint test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main_print.moc"
