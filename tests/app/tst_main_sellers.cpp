// The seller setup inside the main window: the sender editor saves, changes and deletes
// senders and the main window's seller lists follow; the courier plan and courier choice work
// on the main window's couriers.
#include "app/Form_Main.h"
#include "common/Recordset.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/MsgBoxStyle.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

class TestMainSellers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editorKeepsSellerListsInStep();
    void courierPlanAndChoice();

private:
    std::unique_ptr<Form_Main> start();
    std::unique_ptr<MainWindowFixture> m_fx;
};

void TestMainSellers::init()
{
    // Without the area table, as a fresh install before its first start.
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::PromptStyleTitle,
                                               MainWindowFixture::Areas::Missing);
    m_fx->seed([] {
        MainWindowFixture::addCouriers({QStringLiteral("圆通"), QStringLiteral("EMS")});
        MainWindowFixture::addSender(QStringLiteral("淘宝:旧店"));
    });
}

void TestMainSellers::cleanup()
{
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestMainSellers::start()
{
    return m_fx->start();
}

void TestMainSellers::editorKeepsSellerListsInStep()
{
    auto f = start();
    // A row with only the key and company set loads.
    QCOMPARE(items(f->orders()->filterBar()->Combo_my_id), QStringList({"所有", "淘宝:旧店"}));

    SellerSetup *s = f->sellers();
    s->openSenderEditor(QString());
    Form_Myinfo *e = s->myinfo();
    QVERIFY(e->isVisible());
    QVERIFY(!f->isVisible());
    e->findChild<QLineEdit *>(QStringLiteral("Text_my_idh"))->setText(QStringLiteral("新店"));
    e->findChild<QPlainTextEdit *>(QStringLiteral("Text_my_address"))->setPlainText(QStringLiteral("行政街78号"));
    click(e->findChild<ClickLabel *>(QStringLiteral("Command_my_save_pre")));
    QVERIFY(!e->isVisible());
    QVERIFY(f->isVisible());
    QCOMPARE(items(f->orders()->filterBar()->Combo_my_id), QStringList({"所有", "淘宝:旧店", "淘宝:新店"}));
    QCOMPARE(f->orders()->filterBar()->List_my_id->count(), 2);
    QCOMPARE(f->SoftSet_flags.value(2), QStringLiteral("1"));
    QCOMPARE(f->Guide_step, qint16(0));

    // Change the new sender, then delete the old one.
    s->openSenderEditor(QStringLiteral("淘宝:新店"));
    e->findChild<QLineEdit *>(QStringLiteral("Text_my_fjr"))->setText(QStringLiteral("张三"));
    click(e->findChild<ClickLabel *>(QStringLiteral("Command_my_save_pre")));
    QString key = QStringLiteral("淘宝:新店");
    QCOMPARE(f->Delivery(key, 2, QString()), QStringLiteral("张三"));
    s->openSenderEditor(QStringLiteral("淘宝:旧店"));
    click(e->findChild<ClickLabel *>(QStringLiteral("Command_del")));
    QCOMPARE(items(f->orders()->filterBar()->Combo_my_id), QStringList({"所有", "淘宝:新店"}));
    QCOMPARE(f->orders()->filterBar()->List_my_id->item(0)->text(), QStringLiteral("淘宝:新店"));
    // A sender's default courier is the first courier listed at start-up.
    QCOMPARE(f->Delivery(key, 12, QString()), QStringLiteral("圆通"));
    QVERIFY(m_fx->shown.isEmpty());
}

void TestMainSellers::courierPlanAndChoice()
{
    auto f = start();
    auto *pane = f->findChild<Picture_wlfa *>(QStringLiteral("Picture_wlfa"));
    QVERIFY(pane);
    QCOMPARE(pane->Combo_wl_kdgs->count(), 2);

    // No plan yet: the message, and the pane opens on the main window.
    QString message;
    QCOMPARE(f->KDFA(message, QStringLiteral("北京")), QString());
    QCOMPARE(m_fx->shown, QStringList({"您需要设置快递方案！|64|Velto快递单打印软件"}));
    QVERIFY(pane->isVisible());

    // Every region to EMS and save: the plan is the main window's, orders get their courier.
    Database::execute(QStringLiteral("insert into order_data (order_sign, buy_address) values ('a', '广东')"));
    click(pane->findChild<QPushButton *>(QStringLiteral("Command_wl_fa(1)")));
    const auto found = pane->Combo_wl_kdgs->findItems(QStringLiteral("EMS"), Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(pane->Combo_wl_kdgs->viewport(), Qt::LeftButton, {},
                      pane->Combo_wl_kdgs->visualItemRect(found.first()).center());
    click(pane->findChild<QPushButton *>(QStringLiteral("Command_wl_fa(0)")));
    QVERIFY(pane->isHidden());
    QCOMPARE(f->sellers()->courierPlan().planUBound, qint16(68));
    QCOMPARE(f->sellers()->courierPlan().plan.value(2), QStringLiteral("EMS"));
    QCOMPARE(Database::scalar(QStringLiteral("select delivery from order_data where order_sign = 'a'")).toString(),
             QStringLiteral("EMS"));
    QVERIFY(f->orders()->List_rs().isOpen());
    QCOMPARE(f->SoftSet_flags.value(4), QStringLiteral("1"));
    message = QStringLiteral("x");
    QCOMPARE(f->KDFA(message, QStringLiteral("上海")), QStringLiteral("EMS"));
}

QTEST_MAIN(TestMainSellers)
#include "tst_main_sellers.moc"
