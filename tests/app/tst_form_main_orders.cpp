// The order list and the command entry on the real main window: paging, the view switch and
// commands handed over through the command socket.
#include "app/Form_Main.h"
#include "app/ViewTabs.h"
#include "command/CommandClient.h"
#include "command/CommandEntry.h"
#include "delivery_note/widgets/NotePages.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "ui/widgets/ClickLabel.h"
#include "orders/widgets/FilterBar.h"
#include "command/CommandServer.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/PrintProgress.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/Scrambler.h"
#include "support/Ceiling.h"

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <future>

namespace {

// Row panel i of the list.
QWidget *row(Form_Main &f, int i)
{
    // Looks up the i-th instance of the "Picture_edit" element on the window through
    // TestUi::element, so row(f, 0) is the top row panel of the current page.
    return TestUi::element(&f, "Picture_edit", i);
}

} // namespace

// Each slot gets a fresh MainWindowFixture from init() and builds its window with start(), so no
// test sees another test's orders, files or shown messages.
class TestFormMainOrders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagingOnTheWindow();
    void viewTabsNarrowTheList();
    void scrollBarMovesTheRows();
    void waybillFileThroughTheSocket();
    void pageAddressThroughTheSocket();
    void hugeNoteIsCutToItsSheet();
    void windowGoesOnWhileAFileIsRead();
    void databaseWaybillsAfterAFile();
    void deliveryNoteFileShowsItsNotes();

private:
    // Seeds the given number of orders into the fixture's database and then opens the main window
    // on them; the caller owns the returned window.
    std::unique_ptr<Form_Main> start(int orders);
    // Finds a QLabel by object name anywhere under the window; returns null if no such label
    // exists, which the callers do not check.
    QLabel *label(Form_Main &f, const QString &name) { return f.findChild<QLabel *>(name); }

    // Recreated in init() and destroyed in cleanup(), so it is null outside a running test slot.
    std::unique_ptr<MainWindowFixture> m_fx;
};



void TestFormMainOrders::init()
{
    // Built anew for every test so its recorded messages and home folder start empty.
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitlePrompt, MainWindowFixture::Areas::Missing);
}

void TestFormMainOrders::cleanup()
{
    // Releasing the fixture here, rather than when the test object is destroyed, ends each test's
    // environment before the next init() runs.
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestFormMainOrders::start(int orders)
{
    // The seed step must come before start(), so the window's first load of the list already finds
    // these rows.
    m_fx->seed([orders] {
        for (int i = 1; i <= orders; ++i) {
            // Order i gets NumSign i, a buyer name holding a single quote so names with quotes
            // must survive the query and display, and fh_sign alternating 1, 0, 1, … by i % 2.
            Database::execute(QStringLiteral("insert into order_data (order_sign, NumSign, buy_name, fh_sign) "
                                             "values (?, ?, ?, ?)"),
                              {QStringLiteral("淘宝:%1").arg(i), i, QStringLiteral("买家'%1'").arg(i), i % 2});
        }
    });
    return m_fx->start();
}

void TestFormMainOrders::pagingOnTheWindow()
{
    auto f = start(25);
    // 25 orders at 10 rows a page give 3 pages, so the status line reports 25 in all on page 1 of
    // 3.
    QCOMPARE(label(*f, QStringLiteral("Lblinfo"))->text(),
             QStringLiteral("所有的快递单未打印的订单  总计25条 共3页 第1页"));
    // The top row shows buyer 25, the highest-numbered order, so the list runs from the last
    // inserted order down.
    QCOMPARE(label(*f, QStringLiteral("Text_buy_name(0)"))->text(), QStringLiteral("买家'25'"));
    for (int i = 0; i < 10; ++i)
        QVERIFY(row(*f, i)->isVisible());
    // Two next-page clicks move from page 1 to page 3.
    QTest::mouseClick(f->orders()->display().frame().Lab_nextpage, Qt::LeftButton);
    QTest::mouseClick(f->orders()->display().frame().Lab_nextpage, Qt::LeftButton);
    QCOMPARE(f->orders()->state().Page_now, 3);
    QVERIFY(f->orders()->display().frame().Lblinfo->text().endsWith(QStringLiteral("总计25条 共3页 第3页")));
    // Page 3 holds orders 5 down to 1, so rows 0 to 4 show and row 5 is hidden.
    QVERIFY(row(*f, 4)->isVisible());
    QVERIFY(!row(*f, 5)->isVisible());
    // A hidden row's check box carries no tag, so an empty slot cannot be mistaken for an order.
    QCOMPARE(TestUi::element<QCheckBox>(f.get(), "Check_select", 5)->property("Tag").toString(), QString());
    // The page-turn bar sits right of the status line.
    QCOMPARE(Twips::left(f->orders()->display().frame().Picture_turnpage), Twips::left(f->orders()->display().frame().Lblinfo) + Twips::width(f->orders()->display().frame().Lblinfo) + 120);
    QTest::mouseClick(f->orders()->display().frame().Lab_nextpage, Qt::LeftButton);
    // A click past the last page only shows the last-page message through the fixture and leaves
    // the page unchanged.
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("Velto打单|已经是最后一页了！")});
    QCOMPARE(f->orders()->state().Page_now, 3);
    QTest::mouseClick(f->orders()->display().frame().Lab_prepage, Qt::LeftButton);
    // The previous-page click steps from 3 back to 2.
    QCOMPARE(f->orders()->state().Page_now, 2);
}

void TestFormMainOrders::viewTabsNarrowTheList()
{
    auto f = start(4);
    QCOMPARE(f->orders()->state().File_count, 4);
    // Marks orders 2 and 3 as selected, in the "|"-separated form the view switch reads.
    f->orders()->state().Select_ids = QStringLiteral("|2|3");
    QTest::mouseClick(f->viewTabs()->Label_mode[2], Qt::LeftButton);
    QCOMPARE(f->currentView(), 2);
    QCOMPARE(f->orders()->state().List_caption, QStringLiteral("您选择订单的发货单"));
    // The third tab lists only the selected orders, so two records remain of the four.
    QCOMPARE(f->orders()->List_rs().RecordCount(), 2);
    // The print-progress panel appears with this view and is checked below to disappear on the
    // data view.
    QVERIFY(f->printProgress()->isVisible());
    // Back to the data view: the list is filtered again from the bar.
    f->orders()->state().Select_ids.clear();
    QTest::mouseClick(f->viewTabs()->Label_mode[0], Qt::LeftButton);
    QCOMPARE(f->currentView(), 0);
    QVERIFY(!f->printProgress()->isVisible());
    // Switching back resets the list to page 1 and the scroll step box to "0".
    QCOMPARE(f->orders()->state().Page_now, 1);
    QCOMPARE(f->orders()->display().frame().Text_scroll->text(), QStringLiteral("0"));
}

// The scroll bar (the list's handler) and the step box (the window's handler) meet: a part step
// moves the rows one whole step and snaps the bar; a page turn starts from the top again.
void TestFormMainOrders::scrollBarMovesTheRows()
{
    auto f = start(13);
    QScrollBar *bar = f->orders()->display().frame().VScroll;
    const int min = bar->minimum();
    // 13 orders on 10 row panels leave room to scroll, so the bar has a range.
    QVERIFY(bar->maximum() > min);
    const int top3 = Twips::top(row(*f, 3));
    // A part step of 10 is rounded up to one whole step: the step box reads "-1" and the bar snaps
    // to min + 150.
    bar->setValue(min + 10);
    QCOMPARE(f->orders()->display().frame().Text_scroll->text(), QStringLiteral("-1"));
    QCOMPARE(bar->value(), min + 150);
    // One step moves every row up by 1500 twips, so row 0 goes from its top of 150 to 150 - 1500,
    // and row 3 shifts by the same amount.
    QCOMPARE(Twips::top(row(*f, 0)), 150 - 1500);
    QCOMPARE(Twips::top(row(*f, 3)), top3 - 1500);
    bar->setValue(min);
    // Returning the bar to its minimum puts the rows back where they started.
    QCOMPARE(Twips::top(row(*f, 3)), top3);
    bar->setValue(min + 300);
    // Leaves the bar scrolled at min + 300 before the page turn, so the reset that follows is
    // visible.
    QTest::mouseClick(f->orders()->display().frame().Lab_nextpage, Qt::LeftButton);
    QCOMPARE(f->orders()->display().frame().Text_scroll->text(), QStringLiteral("0"));
    QCOMPARE(bar->value(), bar->minimum());
    // After a page turn the step box, the bar and row 0 are all back at the top.
    QCOMPARE(Twips::top(row(*f, 0)), 150);
}

void TestFormMainOrders::waybillFileThroughTheSocket()
{
    auto f = start(3);
    // The window must already be listening, or the sends below would find no server.
    QVERIFY(f->commandServer() && f->commandServer()->isListening());
    QStringList records;
    for (int i = 0; i < 21; ++i)
        records << Str_Encode(QStringLiteral("圆通[Item]宋体{|}9{|}0{|}150{|}300{|}收件人%1").arg(i));
    const QString path = m_fx->home().file(QStringLiteral("单据.VQK"));
    // Records are joined with "[P]" and a line break between them.
    QVERIFY(TextFile::write(path, records.join(QStringLiteral("[P]\r\n"))));
    // send blocks until the window answers, so it runs on another thread while qWaitFor spins the
    // main event loop, where the command server replies.
    auto reply = std::async(std::launch::async, [path] {
        // The "?x=1" suffix is sent along with the path; the status line expected below shows the
        // plain path without it.
        return CommandClient::send(path + QStringLiteral("?x=1"), CommandServer::socketPath());
    });
    QVERIFY(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            MainWindowFixture::SettleMs));
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(f->orders()->state().Open_mode, QStringLiteral("KDFILE"), TestWait::Ceiling);
    // 21 records at 10 a page give 3 pages, counted as the file's and shown under the file's path.
    QTRY_COMPARE_WITH_TIMEOUT(f->orders()->display().frame().Lblinfo->text(), path + QStringLiteral("  总计21条 共3页 第1页"), TestWait::Ceiling);
    // A waybill file switches the window to view 1.
    QCOMPARE(f->currentView(), 1);
    QCOMPARE(f->orders()->display().printLabel(0)->Caption, QStringLiteral("收件人0"));
    QTest::mouseClick(f->orders()->display().frame().Lab_nextpage, Qt::LeftButton);
    QTest::mouseClick(f->orders()->display().frame().Lab_nextpage, Qt::LeftButton);
    // Page 3 starts with the last record, number 20.
    QCOMPARE(f->orders()->display().printLabel(0)->Caption, QStringLiteral("收件人20"));
    // A tab returns to the database list.
    QTest::mouseClick(f->viewTabs()->Label_mode[0], Qt::LeftButton);
    // Leaving the file clears the open mode, and the count comes back to the three database
    // orders.
    QCOMPARE(f->orders()->state().Open_mode, QString());
    QCOMPARE(f->orders()->state().File_count, 3);
}

void TestFormMainOrders::deliveryNoteFileShowsItsNotes()
{
    auto f = start(3);
    QStringList notes;
    for (int i = 1; i <= 12; ++i)
        notes << QStringLiteral("发货单%1\r\n收件人：买家%1\r\n商品：T恤 x%1").arg(i);
    const QString path = m_fx->home().file(QStringLiteral("发货.vqf"));
    // The extra blank lines after the last note must not add a thirteenth note.
    QVERIFY(TextFile::write(path, notes.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n\r\n\r\n")));
    auto reply = std::async(std::launch::async, [path] { return CommandClient::send(path, CommandServer::socketPath()); });
    QVERIFY(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            MainWindowFixture::SettleMs));
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(f->orders()->state().Open_mode, QStringLiteral("FHFILE"), TestWait::Ceiling);
    // The file's notes show under its name, counted and paged as the file's.
    QLabel *status = f->orders()->display().frame().Lblinfo;
    QTRY_COMPARE_WITH_TIMEOUT(status->text(), path + QStringLiteral("  总计12条 共2页 第1页"), TestWait::Ceiling);
    // Each note's full text lands as the first caption of its slot, slot i holding note i.
    QCOMPARE(f->notes()->slot(0).labels[0].caption, notes.at(0));
    QCOMPARE(f->notes()->slot(9).labels[0].caption, notes.at(9));
    QVERIFY(f->notes()->pages()->Picture_fahuo[9]->isVisible());
    // The screenshot is saved only when VQPO_SHOT_DIR is set and not empty.
    if (const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR"); !dir.isEmpty())
        f->grab().save(dir + QStringLiteral("/delivery_note_file.png"));
    QTest::mouseClick(f->notes()->pages()->Label_fh_next, Qt::LeftButton);
    // The next-page click on the notes' own bar updates the shared status line to page 2.
    QCOMPARE(status->text(), path + QStringLiteral("  总计12条 共2页 第2页"));
    QCOMPARE(f->notes()->slot(0).labels[0].caption, notes.at(10));
    QVERIFY(f->notes()->pages()->Picture_fahuo[1]->isVisible());
    // Page 2 holds notes 11 and 12, so slots 0 and 1 show and slot 2 is hidden.
    QVERIFY(!f->notes()->pages()->Picture_fahuo[2]->isVisible());
}

// A delivery-note file of one huge line (and a note of many lines): each note shows what its
// sheet can hold, and only that is measured and drawn.
void TestFormMainOrders::hugeNoteIsCutToItsSheet()
{
    // No database orders, so everything in the list comes from the file.
    auto f = start(0);
    const QString line(300000, u'发');
    const QString many = QStringList(5000, QStringLiteral("一行")).join(QStringLiteral("\r\n"));
    const QString path = m_fx->home().file(QStringLiteral("大.vqf"));
    // The file holds two notes: one 300000-character line, then 5000 short lines.
    QVERIFY(TextFile::write(path, line + QStringLiteral("\r\n\r\n") + many));
    auto reply = std::async(std::launch::async, [path] { return CommandClient::send(path, CommandServer::socketPath()); });
    QVERIFY(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            MainWindowFixture::SettleMs));
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(f->orders()->display().frame().Lblinfo->text(), path + QStringLiteral("  总计2条 共1页 第1页"),
                              TestWait::Ceiling);
    const NoteSlot &one = f->notes()->slot(0);
    const QString shown = one.labels[0].caption;
    QVERIFY(!shown.isEmpty() && line.startsWith(shown));
    // The first caption is a prefix of the long line, no longer than the sheet width divided by
    // 20.
    QVERIFY2(shown.size() <= one.sheetWidth / 20, qPrintable(QString::number(shown.size())));
    const NoteSlot &two = f->notes()->slot(1);
    QVERIFY(many.startsWith(two.labels[0].caption.left(100)));
    // The second caption keeps fewer line breaks than the sheet height divided by 20.
    QVERIFY(two.labels[0].caption.count(u'\n') < two.sheetHeight / 20);
    QVERIFY(f->notes()->pages()->Picture_fahuo[1]->isVisible());
}

// A data file of many megabytes takes seconds to read: the window's timers keep running (and
// it keeps painting) meanwhile, and the notes show once it is read.
void TestFormMainOrders::windowGoesOnWhileAFileIsRead()
{
    auto f = start(0);
    const QString path = m_fx->home().file(QStringLiteral("空行.vqf"));
    // One short note followed by 8 Mi line breaks, so reading the file takes long.
    QVERIFY(TextFile::write(path, QStringLiteral("第一张\r\n\r\n") + QString(8 << 20, u'\n')));
    int ticksWhileReading = 0;
    QTimer tick;
    tick.setInterval(10);
    // Counts only the ticks that fire while CommandEntry::readingAFile() is true, so a nonzero
    // count proves the event loop kept running during the read.
    connect(&tick, &QTimer::timeout, [&] { ticksWhileReading += CommandEntry::readingAFile() ? 1 : 0; });
    tick.start();
    auto reply = std::async(std::launch::async, [path] { return CommandClient::send(path, CommandServer::socketPath()); });
    QVERIFY(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            MainWindowFixture::SettleMs));
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    QTRY_VERIFY_WITH_TIMEOUT(f->orders()->display().frame().Lblinfo->text().startsWith(path), TestWait::Ceiling);
    // Once the status line shows the file, the reading flag is off again.
    QVERIFY(!CommandEntry::readingAFile());
    QVERIFY2(ticksWhileReading > 0, "the window stood still while the file was read");
    // The millions of blank lines yield no text of their own; the first slot holds just the first
    // note.
    QCOMPARE(f->notes()->slot(0).labels[0].caption, QStringLiteral("第一张"));
}

void TestFormMainOrders::databaseWaybillsAfterAFile()
{
    auto f = start(3);
    // The search row shows: the view switch keeps the list's own condition.
    Twips::setTop(f->orders()->filterBar()->Picture_select, 0);
    QVERIFY(f->orders()->filterBar()->searchRowShowing());
    const QString path = m_fx->home().file(QStringLiteral("单据.vqk"));
    // One encoded record whose receiver name is used below to spot any leftover from the file.
    QVERIFY(TextFile::write(path, Str_Encode(QStringLiteral("圆通[Item]宋体{|}9{|}0{|}150{|}300{|}文件里的收件人"))));
    auto reply = std::async(std::launch::async, [path] { return CommandClient::send(path, CommandServer::socketPath()); });
    QVERIFY(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            MainWindowFixture::SettleMs));
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    QTRY_COMPARE_WITH_TIMEOUT(f->orders()->state().Open_mode, QStringLiteral("KDFILE"), TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(f->orders()->display().printLabel(0)->Caption, QStringLiteral("文件里的收件人"), TestWait::Ceiling);
    // The database's waybill view: its own caption, and nothing of the file on its slots.
    QTest::mouseClick(f->viewTabs()->Label_mode[1], Qt::LeftButton);
    // The database waybill tab clears the file's open mode.
    QCOMPARE(f->orders()->state().Open_mode, QString());
    const QString status = f->orders()->display().frame().Lblinfo->text();
    QVERIFY2(!status.contains(path), qPrintable(status));
    if (const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR"); !dir.isEmpty())
        f->grab().save(dir + QStringLiteral("/waybills_after_file.png"));
    // Checks each of the first 10 * 41 print labels, so a caption left over from the file shows up
    // on any slot.
    for (int i = 0; i < 10 * 41; ++i)
        QVERIFY(f->orders()->display().printLabel(i)->Caption != QStringLiteral("文件里的收件人"));
}

void TestFormMainOrders::pageAddressThroughTheSocket()
{
    auto f = start(0);
    // These flags are in place before the hand-over; the check that no message is shown depends on
    // them.
    f->SoftSet_flags = QStringList{QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")};
    // Another program's window in front, with the keyboard.
    QWidget other;
    other.setObjectName(QStringLiteral("otherProgram"));
    // Covers the main window with another focused window, so the test can prove the hand-over
    // activates the main window.
    other.setGeometry(f->geometry());
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other, TestWait::Ceiling));
    QVERIFY(!f->isActiveWindow());
    auto reply = std::async(std::launch::async, [] {
        // A page address rather than a file path takes the capture path instead of opening a file.
        return CommandClient::send(QStringLiteral("http://shop.example/o.htm?id=7!x"), CommandServer::socketPath());
    });
    QVERIFY(QTest::qWaitFor([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                            MainWindowFixture::SettleMs));
    QCOMPARE(reply.get(), CommandClient::Result::Accepted);
    // The address, cut, started the capture run, which keeps the page key in g_cmd.
    QTRY_COMPARE_WITH_TIMEOUT(f->g_cmd, QStringLiteral("http))shop-example)o-htm"), TestWait::Ceiling);
    QVERIFY(m_fx->shown.isEmpty()); // the fourth hand-over gives no advice
    // The hand-over brings the window to the front and gives it the keyboard.
    QTRY_VERIFY_WITH_TIMEOUT(f->isActiveWindow(), TestWait::Ceiling);
    // The capture timer was armed; until the capture is built it stops itself.
    QTRY_COMPARE_WITH_TIMEOUT(f->Timer_tq->Interval(), 0, TestWait::Ceiling);
}

QTEST_MAIN(TestFormMainOrders)
#include "tst_form_main_orders.moc"
