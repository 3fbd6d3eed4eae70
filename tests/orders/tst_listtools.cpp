#include "common/Recordset.h"
#include "orders/FilterBar.h"
#include "orders/ListTools.h"
#include "orders/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/FakeShell.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/Twips.h"

#include <QtTest>

namespace {

class FakeMain : public FakeShell, public OrderListHost
{
public:
    void setPrintMenuDisabledLook(bool) override {}
    void KDFA_All() override {}
    void showinfo_fh(int page) override { calls << QStringLiteral("showinfo_fh %1").arg(page); }
    void hideDeliveryNotePages() override {}
};

// An order with a chosen id; NumSign is the id, so higher ids list first.
void order(qint64 id, const QVariantMap &extra = {})
{
    QVariantMap row{{QStringLiteral("id"), id},
                    {QStringLiteral("my_id"), QStringLiteral("淘宝:店")},
                    {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(id)},
                    {QStringLiteral("NumSign"), double(id)},
                    {QStringLiteral("buy_goods"), QStringLiteral("g%1").arg(id)}};
    row.insert(extra);
    OrderRows::insert(row);
}

QVariant column(qint64 id, const char *name)
{
    return Database::scalar(QStringLiteral("select %1 from order_data where id = ?").arg(QLatin1String(name)), {id});
}

QString info(const QString &text)
{
    return text + QStringLiteral("|64|Velto打单");
}

} // namespace

class TestListTools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mergeNeedsTwoTickedOrders();
    void mergeShowsThePageOfTheMain();
    void mergeWithMainFilteredOutChangesNothing();
    void failedMergeIsLogged();
    void mergeMarkSplits();
    void mergeMarkOfPlainRowDoesNothing();
    void automaticMerge();

private:
    // The ids the rows of the shown page hold.
    QStringList shownIds() const;

    std::unique_ptr<TestFolder> m_home;
    QWidget *m_window = nullptr;
    FakeMain *m_main = nullptr;
    OrderList *m_list = nullptr;
};

void TestListTools::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_window = new QWidget;
    m_window->resize(1200, 900);
    m_main = new FakeMain;
    m_main->window = m_window;
    m_list = new OrderList(*m_main, *m_main, m_window);
    const ListDisplay::Frame &frame = m_list->display().frame();
    frame.Picture_main->setGeometry(4, 68, 1192, 600);
    for (int i = 0; i < ListDisplay::Rows; ++i)
        m_list->display().row(i)->setWidthTwips(Twips::fromPx(1192) - 585);
    m_window->show();
}

void TestListTools::cleanup()
{
    delete m_list;
    delete m_main;
    delete m_window;
    m_home.reset();
}

QStringList TestListTools::shownIds() const
{
    QStringList ids;
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        if (m_list->display().row(i)->isVisible())
            ids << m_list->display().row(i)->tag();
    }
    return ids;
}

void TestListTools::mergeNeedsTwoTickedOrders()
{
    order(1);
    order(2);
    m_list->Order_ReQuery();
    m_list->tools()->Dd_Merge();
    QCOMPARE(
        m_main->messages,
        QStringList{info(QStringLiteral("请先选择合并的订单！\r\n单据的商品信息将被合并到您第一个选中的单据中！"))});
    m_list->state().Select_ids = QStringLiteral("|2");
    m_list->tools()->Dd_Merge();
    QCOMPARE(m_main->messages.last(), info(QStringLiteral("至少选中两个订单，才能合并！")));
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|2"));
    QCOMPARE(column(1, "dj_type").toInt(), 0);
    QCOMPARE(column(2, "dj_type").toInt(), 0);
}

void TestListTools::mergeShowsThePageOfTheMain()
{
    for (int id = 1; id <= 25; ++id)
        order(id);
    m_list->Order_ReQuery();
    // The main (id 3) is on page 3; 24 and 14 (pages 1 and 2) are folded into it.
    m_list->state().Select_ids = QStringLiteral("|3|24|14");
    m_list->tools()->Dd_Merge();
    QCOMPARE(m_list->state().Select_ids, QString());
    QCOMPARE(column(3, "buy_goods").toString(), QStringLiteral("g3\r\ng24\r\ng14"));
    QCOMPARE(column(3, "hb_dj_id").toString(), QStringLiteral("|24|14"));
    QCOMPARE(column(24, "dj_type").toInt(), -1);
    QCOMPARE(m_list->state().Page_now, 3);
    QCOMPARE(shownIds(), (QStringList{"3", "2", "1"}));
    QCOMPARE(m_list->display().row(0)->mergeMarkLeft(), -570);
}

void TestListTools::mergeWithMainFilteredOutChangesNothing()
{
    order(1, {{QStringLiteral("kd_sign"), 1}});
    order(2);
    order(3);
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_list->Order_ReQuery();
    m_list->state().Select_ids = QStringLiteral("|1|2|3");
    m_list->tools()->Dd_Merge();
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|1|2|3"));
    for (int id = 1; id <= 3; ++id)
        QCOMPARE(column(id, "dj_type").toInt(), 0);
    QCOMPARE(shownIds(), (QStringList{"3", "2"}));
}

void TestListTools::failedMergeIsLogged()
{
    order(1);
    order(2);
    m_list->Order_ReQuery();
    Database::execute(QStringLiteral("create temp trigger refuse before update on order_data when new.id = 1 "
                                     "begin select raise(abort, 'refused'); end"));
    m_list->state().Select_ids = QStringLiteral("|1|2");
    m_list->tools()->Dd_Merge();
    QCOMPARE(column(2, "dj_type").toInt(), 0);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|1|2"));
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().section(u'|', 1, 1), QStringLiteral("13"));
}

void TestListTools::mergeMarkSplits()
{
    order(1);
    order(2);
    order(3, {{QStringLiteral("kd_sign"), 1}});
    m_list->state().Select_ids = QStringLiteral("|1|2|3");
    m_list->Order_ReQuery();
    m_list->tools()->Dd_Merge();
    QCOMPARE(shownIds(), QStringList{"1"});
    // The list now shows unprinted orders only; the printed absorbed order comes back all the same.
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_list->state().Select_ids = QStringLiteral("|1");
    m_list->Order_ReQuery();
    QCOMPARE(shownIds(), QStringList{"1"});
    TestUi::click(m_list->display().row(0)->Picture_hb_pic);
    for (int id = 1; id <= 3; ++id) {
        QCOMPARE(column(id, "dj_type").toInt(), 0);
        QCOMPARE(column(id, "cf_sign").toInt(), 1);
        QCOMPARE(column(id, "hb_dj_id").toString(), QString());
    }
    QCOMPARE(column(1, "buy_goods").toString(), QStringLiteral("g1"));
    QCOMPARE(m_list->state().Select_ids, QString());
    QCOMPARE(shownIds(), (QStringList{"2", "1"}));
    QCOMPARE(Twips::left(m_list->display().row(1)->Picture_hb_pic), 90);
}

void TestListTools::mergeMarkOfPlainRowDoesNothing()
{
    order(1);
    m_list->state().Select_ids = QStringLiteral("|1");
    m_list->Order_ReQuery();
    TestUi::click(m_list->display().row(0)->Picture_hb_pic);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|1"));
    QCOMPARE(column(1, "cf_sign").toInt(), 0);
}

void TestListTools::automaticMerge()
{
    order(1, {{QStringLiteral("buy_id"), QStringLiteral("ann")}});
    order(2, {{QStringLiteral("buy_id"), QStringLiteral("ann")}});
    order(3, {{QStringLiteral("buy_id"), QStringLiteral("bob")}});
    m_list->Order_ReQuery();
    m_list->state().Select_ids = QStringLiteral("|3");
    QCOMPARE(m_list->tools()->Dd_Merge_Auto(QStringLiteral("淘宝:店"), QStringLiteral("nowhere")), 1);
    QCOMPARE(m_list->state().Select_ids, QString());
    QCOMPARE(column(1, "hb_dj_id").toString(), QStringLiteral("2"));
    // The list recordset holds the list query again: the absorbed order is gone from it.
    QCOMPARE(m_list->List_rs().RecordCount(), 2);
    // Nothing to merge: the chosen orders stay.
    m_list->state().Select_ids = QStringLiteral("|3");
    QCOMPARE(m_list->tools()->Dd_Merge_Auto(QStringLiteral("淘宝:店"), QString()), 0);
    QCOMPARE(m_list->state().Select_ids, QStringLiteral("|3"));
}

QTEST_MAIN(TestListTools)
#include "tst_listtools.moc"
