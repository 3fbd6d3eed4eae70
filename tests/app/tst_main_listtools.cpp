// The list tools on the real main window over a real SQLite file of 30 orders: two sellers (one
// key holds a quote), printed and unprinted orders, one merged main order; the user works the
// filter bar, the tick boxes, the menu, the marks and the seller popup.
#include "app/Form_Main.h"
#include "app/MainImportHost.h"
#include "app/MainMenu.h"
#include "common/Recordset.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListTools.h"
#include "orders/OrderTotals.h"
#include "orders/widgets/OrderList.h"
#include "services/widgets/NoticeLine.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "support/Ceiling.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlDriver>
#include <QtTest>

#include <sqlite3.h>

namespace {

const QString Abc = QStringLiteral("淘宝:abc");
const QString Quote = QStringLiteral("淘宝:a'b");

QVariant column(qint64 id, const char *name)
{
    return Database::scalar(QStringLiteral("select %1 from order_data where id = ?").arg(QLatin1String(name)), {id});
}

int count(const QString &where = QStringLiteral("1 = 1"))
{
    return Database::scalar(QStringLiteral("select count(*) from order_data where ") + where).toInt();
}

// Orders 1 to 30, newest mark = highest id. Seller 淘宝:a'b owns every third order. Orders 25 to
// 30 are printed; 29 and 30 were stored 25 days ago, 28 exactly 20 days ago. Order 22 is a main
// order holding 23 and 24 (24 printed).
void fillOrders()
{
    Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values ('圆通'), ('申通')"));
    for (const QString &key : {Abc, Quote})
        Database::execute(QStringLiteral("insert into my_data (my_idh, my_Co) values (?, ?)"), {key, key});
    const QDateTime now = QDateTime::currentDateTime();
    for (int id = 1; id <= 30; ++id) {
        const int daysAgo = id >= 29 ? 25 : id == 28 ? 20 : 0;
        TestFolder::insertRow(
            QStringLiteral("order_data"),
            {{QStringLiteral("id"), id},
             {QStringLiteral("NumSign"), double(id)},
             {QStringLiteral("my_id"), id % 3 == 0 ? Quote : Abc},
             {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(id)},
             {QStringLiteral("buy_id"), QStringLiteral("buyer%1").arg(id)},
             {QStringLiteral("buy_name"), QStringLiteral("买家%1").arg(id)},
             {QStringLiteral("buy_phone1"), id == 7 ? QStringLiteral("13900000007") : QString()},
             {QStringLiteral("buy_phone2"), id == 16 || id == 23 ? QStringLiteral("13900000007") : QString()},
             {QStringLiteral("buy_address"), QStringLiteral("人民路%1号").arg(id)},
             {QStringLiteral("buy_goods"), QStringLiteral("g%1").arg(id)},
             {QStringLiteral("delivery"), id % 2 ? QStringLiteral("圆通") : QStringLiteral("申通")},
             {QStringLiteral("kd_sign"), id >= 25 ? 1 : 0},
             {QStringLiteral("fh_sign"), id >= 27 ? 1 : 0},
             {QStringLiteral("time_get"), now.addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    }
    Database::execute(
        QStringLiteral("update order_data set dj_type = 1, hb_dj_id = '|23|24', "
                       "buy_goods = 'g22' || char(13, 10) || 'g23' || char(13, 10) || 'g24' where id = 22"));
    Database::execute(QStringLiteral("update order_data set dj_type = -1, hb_dj_id = '22' where id in (23, 24)"));
    Database::execute(QStringLiteral("update order_data set kd_sign = 1 where id = 24"));
}

// Counts the statements of the totals line (every order, the printed ones) that the program
// runs on its connection while it lives.
class TotalsCounts
{
public:
    TotalsCounts()
        : m_db(*static_cast<sqlite3 *const *>(Database::conn().driver()->handle().constData()))
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &TotalsCounts::started, this);
    }
    ~TotalsCounts() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    int counts = 0;

private:
    static int started(unsigned, void *self, void *statement, void *)
    {
        const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
        if (sql && qstrncmp(sql, "SELECT count(*) FROM order_data", 31) == 0)
            ++static_cast<TotalsCounts *>(self)->counts;
        return 0;
    }
    sqlite3 *m_db;
};

} // namespace

class TestMainListTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void filterAndSearch();
    void filterButtonsShowTheirTips_data();
    void filterButtonsShowTheirTips();
    void mergeAndSplitAcrossPages();
    void marksAndSellerLandInTheFile();
    void deleteAndPurge();
    void deletingCountsTheTotalsAgain();
    void totalsCountedWhenOrdersChange();

private:
    QStringList shownIds() const;
    QString status() const { return m_f->orders()->display().frame().Lblinfo->text(); }
    void tick(int row) { QTest::mouseClick(m_f->orders()->display().row(row)->Check_select, Qt::LeftButton); }
    void menu(int index) { TestUi::click(m_f->mainMenu()->Picture_menu[index]); }
    // With VQPO_SHOT_DIR set, a picture of the window for looking at.
    void shot(const char *name)
    {
        const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR");
        if (!dir.isEmpty())
            m_f->grab().save(QDir(dir).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    }

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<Form_Main> m_f;
    FilterBar *m_bar = nullptr;
    QStringList m_startLog;
};

void TestMainListTools::init()
{
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitlePrompt, MainWindowFixture::Areas::Missing);
    m_fx->seed(fillOrders);
    m_f = m_fx->start();
    m_bar = m_f->orders()->filterBar();
    m_startLog = TestFolder::errLines(); // the start-up's own lines (no area table here)
}

void TestMainListTools::cleanup()
{
    m_f.reset();
    m_fx.reset();
}

QStringList TestMainListTools::shownIds() const
{
    QStringList ids;
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        if (m_f->orders()->display().row(i)->isVisible())
            ids << m_f->orders()->display().row(i)->tag();
    }
    return ids;
}

void TestMainListTools::filterAndSearch()
{
    // Start-up: the unprinted waybills. 23 is absorbed, 24 absorbed and printed.
    QCOMPARE(status(), QStringLiteral("所有的快递单未打印的订单  总计22条 共3页 第1页"));
    QCOMPARE(m_bar->Combo_my_id->count(), 3);

    m_bar->Combo_my_id->setCurrentIndex(m_bar->Combo_my_id->findText(Quote));
    TestUi::click(m_bar->Label_shaixuan[0]);
    QCOMPARE(status(), QStringLiteral("筛选:ID为[淘宝:a'b]的快递单未打印的订单  总计7条 共1页 第1页"));
    QCOMPARE(shownIds(), (QStringList{"21", "18", "15", "12", "9", "6", "3"}));

    m_bar->Combo_kdgs->setCurrentIndex(m_bar->Combo_kdgs->findText(QStringLiteral("圆通")));
    m_bar->Combo_dy_state->setCurrentIndex(m_bar->Combo_dy_state->findText(QStringLiteral("快递单已打")));
    TestUi::click(m_bar->Label_shaixuan[0]);
    QCOMPARE(status(), QStringLiteral("筛选:ID为[淘宝:a'b]单据为[圆通]的快递单已打印的订单  总计1条 共1页 第1页"));
    QCOMPARE(shownIds(), QStringList{"27"});
    shot("filter");

    TestUi::click(m_bar->Label_shaixuan[1]);
    QCOMPARE(status(), QStringLiteral("筛选:所有订单  总计28条 共3页 第1页"));

    // The search row: a phone in either column, never the absorbed order 23.
    Twips::setTop(m_bar->Picture_select, 0);
    // The field box fills on its first focus (tested on its own); focus needs the window active.
    m_f->orders()->tools()->fillSearchFields();
    m_bar->Combo_type->setCurrentIndex(m_bar->Combo_type->findText(QStringLiteral("买家电话")));
    m_bar->Text_key->setText(QStringLiteral("13900000007"));
    TestUi::click(m_bar->Lab_sousuo);
    QCOMPARE(status(), QStringLiteral("[买家电话]含[13900000007]  总计2条 共1页 第1页"));
    QCOMPARE(shownIds(), (QStringList{"16", "7"}));
    shot("search");
    QVERIFY(m_fx->shown.isEmpty());
    QCOMPARE(TestFolder::errLines(), m_startLog);
}

void TestMainListTools::filterButtonsShowTheirTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<int>("offset");
    QTest::newRow("筛") << "Label_shaixuan(0)" << QStringLiteral("点击这里立即执行查找") << 6000;
    QTest::newRow("所有") << "Label_shaixuan(1)" << QStringLiteral("点击这里立即查找所有的订单") << 6000;
    QTest::newRow("查") << "Lab_sousuo" << QStringLiteral("点击这里立即执行查找") << 6600;
}

void TestMainListTools::filterButtonsShowTheirTips()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);
    QFETCH(int, offset);
    auto *label = TestUi::child<QLabel>(m_f.get(), name);
    QWidget *bubble = TestUi::child(m_f.get(), QStringLiteral("Pic_help"));
    QVERIFY(!bubble->isVisible());
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), label->mapToGlobal(QPointF(3, 3)), Qt::NoButton, {}, {});
    QApplication::sendEvent(label, &move);
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0xFF, 0x80, 0));
    QVERIFY(bubble->isVisible());
    QCOMPARE(TestUi::child<QLabel>(m_f.get(), QStringLiteral("Label_help"))->text(), tip);
    QCOMPARE(Twips::left(bubble), Twips::left(label) + offset);
    QCOMPARE(Twips::top(bubble), 420);
    shot(qPrintable(QStringLiteral("tip_") + QTest::currentDataTag()));
}

void TestMainListTools::mergeAndSplitAcrossPages()
{
    // Page 1 shows 22 (the main, its mark shown) down to 12; 1 is on page 3.
    QCOMPARE(shownIds().first(), QStringLiteral("22"));
    QCOMPARE(Twips::left(m_f->orders()->display().row(0)->Picture_hb_pic), -570);
    tick(2); // 20
    TestUi::click(m_f->orders()->display().frame().Lab_nextpage);
    tick(1); // 11
    TestUi::click(m_f->orders()->display().frame().Lab_nextpage);
    tick(1); // 1
    QCOMPARE(m_f->orders()->state().Select_ids, QStringLiteral("|20|11|1"));
    shot("ticked");
    menu(3);
    shot("merged");
    QCOMPARE(column(20, "buy_goods").toString(), QStringLiteral("g20\r\ng11\r\ng1"));
    QCOMPARE(column(20, "dj_type").toInt(), 1);
    QCOMPARE(column(20, "hb_dj_id").toString(), QStringLiteral("|11|1"));
    QCOMPARE(column(1, "dj_type").toInt(), -1);
    QCOMPARE(column(12, "dj_type").toInt(), 0);
    QCOMPARE(m_f->orders()->state().Select_ids, QString());
    QVERIFY(status().startsWith(QStringLiteral("所有的快递单未打印的订单  总计20条 共2页 第1页")));

    // A merge whose main the list does not show changes nothing.
    m_f->orders()->state().Select_ids = QStringLiteral("|25|2");
    menu(3);
    QCOMPARE(column(2, "dj_type").toInt(), 0);
    QCOMPARE(column(25, "dj_type").toInt(), 0);

    // Splitting 22 brings back 23 and 24, though 24 is printed and the list shows unprinted orders.
    QCOMPARE(m_f->orders()->display().row(0)->tag(), QStringLiteral("22"));
    TestUi::click(m_f->orders()->display().row(0)->Picture_hb_pic);
    for (int id : {22, 23, 24}) {
        QCOMPARE(column(id, "dj_type").toInt(), 0);
        QCOMPARE(column(id, "cf_sign").toInt(), 1);
    }
    QCOMPARE(column(22, "buy_goods").toString(), QStringLiteral("g22"));
    QCOMPARE(column(20, "hb_dj_id").toString(), QStringLiteral("|11|1"));
    QCOMPARE(TestFolder::errLines(), m_startLog);
}

void TestMainListTools::marksAndSellerLandInTheFile()
{
    TestUi::click(m_bar->Label_shaixuan[1]); // every order: 30 down to 21 on page 1
    QCOMPARE(m_f->orders()->display().row(0)->tag(), QStringLiteral("30"));
    TestUi::click(m_f->orders()->display().row(0)->Shape_kd);
    QCOMPARE(column(30, "kd_sign").toInt(), 0);
    TestUi::click(m_f->orders()->display().row(1)->Shape_fh);
    QCOMPARE(column(29, "fh_sign").toInt(), 0);

    TestUi::click(m_f->orders()->display().row(2)->cell("Text_Me_id")); // order 28
    QWidget *popup = m_f->orders()->tools()->sellerPopup();
    QVERIFY(popup->isVisible());
    shot("seller_popup");
    QListWidget *keys = m_bar->List_my_id;
    QCOMPARE(keys->count(), 2);
    // A press elsewhere (here the next-page arrow) closes the list without a change, and the
    // page still turns.
    TestUi::click(m_f->orders()->display().frame().Lab_nextpage);
    QVERIFY(!popup->isVisible());
    QVERIFY(m_f->orders()->display().row(0)->tag().toInt() < 21);
    QCOMPARE(column(28, "my_id").toString(), Abc);
    TestUi::click(m_f->orders()->display().frame().Lab_prepage);
    QCOMPARE(m_f->orders()->display().row(0)->tag(), QStringLiteral("30"));
    TestUi::click(m_f->orders()->display().row(2)->cell("Text_Me_id")); // order 28 again
    QVERIFY(popup->isVisible());
    m_fx->answer = MsgBoxAnswer::Yes;
    QListWidgetItem *item = keys->item(1);
    QCOMPARE(item->text(), Quote);
    keys->setCurrentItem(item);
    const QPoint at = keys->visualItemRect(item).center();
    QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(keys->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!m_fx->shown.isEmpty());
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单-提醒|确定要更改发件人吗?"));
    QCOMPARE(column(28, "my_id").toString(), Quote);
    QCOMPARE(column(18, "my_id").toString(), Quote); // unchanged (18 is a third)
    QCOMPARE(column(19, "my_id").toString(), Abc);
    QVERIFY(!popup->isVisible());
}

void TestMainListTools::deleteAndPurge()
{
    // Ticked orders 22 (a main holding 23 and 24) and 1.
    tick(0);
    TestUi::click(m_f->orders()->display().frame().Lab_nextpage);
    TestUi::click(m_f->orders()->display().frame().Lab_nextpage);
    tick(1);
    QCOMPARE(m_f->orders()->state().Select_ids, QStringLiteral("|22|1"));
    menu(5);
    QCOMPARE(count(), 26);
    for (int id : {1, 22, 23, 24})
        QVERIFY(column(id, "id").isNull());
    QCOMPARE(m_f->orders()->state().Select_ids, QString());
    QVERIFY(!m_f->orders()->tools()->Picture_delete->isVisible());
    QCOMPARE(m_f->orders()->state().Page_now, 2);

    // Nothing ticked: the panel. Text that is not a day count deletes nothing.
    menu(5);
    ListTools *tools = m_f->orders()->tools();
    QVERIFY(tools->Picture_delete->isVisible());
    shot("delete_panel");
    for (const char *typed : {"abc", "1 or 1=1"}) {
        tools->Text_tq_time->setText(QString::fromUtf8(typed));
        TestUi::click(tools->Command_delete_ts[1]);
        QCOMPARE(count(), 26);
        QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|天数只能填0或正整数（如20），请改正后再点“确认删除”！"));
        QVERIFY(tools->Picture_delete->isVisible());
    }
    tools->Text_tq_time->setText(QStringLiteral("20"));
    TestUi::click(tools->Command_delete_ts[1]);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|本次共删除订单3条!"));
    QCOMPARE(count(), 23);
    QCOMPARE(count(QStringLiteral("id >= 28")), 0);
    QVERIFY(tools->Picture_delete->isVisible());
    TestUi::click(tools->Command_delete_ts[0]);
    QVERIFY(!tools->Picture_delete->isVisible());
}

// The red totals line an import leaves in the notice line counts the table again after each
// deletion, clicked where the user clicks.
void TestMainListTools::deletingCountsTheTotalsAgain()
{
    NoticeLine *line = m_f->services()->panes().Label_tongzhi;
    MainImportHost(*m_f).setNoticeLine(OrderTotals::line());
    QCOMPARE(line->text(), QStringLiteral("总计订单：30  已打印：7  未打印：23    "));

    // Orders 22 (a main holding 23 and the printed 24) and 21 ticked, then 删除.
    QCOMPARE(shownIds().mid(0, 2), (QStringList{QStringLiteral("22"), QStringLiteral("21")}));
    TestUi::clickAtPlace(m_f->orders()->display().row(0)->Check_select);
    TestUi::clickAtPlace(m_f->orders()->display().row(1)->Check_select);
    QCOMPARE(m_f->orders()->state().Select_ids, QStringLiteral("|22|21"));
    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[5]);
    QCOMPARE(count(), 26);
    QCOMPARE(line->text(), QStringLiteral("总计订单：26  已打印：6  未打印：20    "));

    // The old orders (28 to 30, printed) by the panel.
    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[5]);
    ListTools *tools = m_f->orders()->tools();
    QVERIFY(tools->Picture_delete->isVisible());
    tools->Text_tq_time->setText(QStringLiteral("20"));
    TestUi::clickAtPlace(tools->Command_delete_ts[1]);
    QCOMPARE(count(), 23);
    QCOMPARE(line->text(), QStringLiteral("总计订单：23  已打印：3  未打印：20    "));
    TestUi::clickAtPlace(tools->Command_delete_ts[0]);
    QVERIFY(!tools->Picture_delete->isVisible());

    // A line that shows something else (a reseller's notice) is left as it is.
    line->showNotice(QStringLiteral("欢迎使用"));
    TestUi::clickAtPlace(m_f->orders()->display().row(0)->Check_select);
    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[5]);
    QCOMPARE(count(), 22);
    QCOMPARE(line->text(), QStringLiteral("欢迎使用"));
}

// The totals line is counted again when orders changed, not at each showing of the list: with a
// million orders each count takes a tenth of a second.
void TestMainListTools::totalsCountedWhenOrdersChange()
{
    NoticeLine *line = m_f->services()->panes().Label_tongzhi;
    MainImportHost(*m_f).setNoticeLine(OrderTotals::line());
    QCOMPARE(line->text(), QStringLiteral("总计订单：30  已打印：7  未打印：23    "));
    TotalsCounts totals;

    // The list shown again and again over the same table: nothing is counted.
    TestUi::clickAtPlace(m_bar->Label_shaixuan[1]); // every order
    QCOMPARE(status(), QStringLiteral("筛选:所有订单  总计28条 共3页 第1页"));
    TestUi::clickAtPlace(m_bar->Label_shaixuan[0]);
    TestUi::clickAtPlace(m_f->orders()->display().frame().Lab_nextpage);
    TestUi::clickAtPlace(m_bar->Label_shaixuan[1]);
    QCOMPARE(totals.counts, 0);
    QCOMPARE(line->text(), QStringLiteral("总计订单：30  已打印：7  未打印：23    "));

    // A waybill mark flipped by hand: order 30 is no longer printed, then printed again.
    QCOMPARE(m_f->orders()->display().row(0)->tag(), QStringLiteral("30"));
    TestUi::clickAtPlace(m_f->orders()->display().row(0)->Shape_kd);
    QCOMPARE(column(30, "kd_sign").toInt(), 0);
    QCOMPARE(line->text(), QStringLiteral("总计订单：30  已打印：6  未打印：24    "));
    TestUi::clickAtPlace(m_f->orders()->display().row(0)->Shape_kd);
    QCOMPARE(column(30, "kd_sign").toInt(), 1);
    QCOMPARE(line->text(), QStringLiteral("总计订单：30  已打印：7  未打印：23    "));
    const int afterFlips = totals.counts;
    QCOMPARE(afterFlips, 4);

    // Shown again: the counts hold.
    TestUi::clickAtPlace(m_bar->Label_shaixuan[0]);
    TestUi::clickAtPlace(m_bar->Label_shaixuan[1]);
    QCOMPARE(totals.counts, afterFlips);

    // Orders deleted: counted again.
    TestUi::clickAtPlace(m_f->orders()->display().row(1)->Check_select); // 29
    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[5]);
    QCOMPARE(count(), 29);
    QCOMPARE(line->text(), QStringLiteral("总计订单：29  已打印：6  未打印：23    "));
}

QTEST_MAIN(TestMainListTools)
#include "tst_main_listtools.moc"
