// The courier picker of one order: opening, the double-click that applies a courier to the
// order it was opened for, the seller's default courier and the gaps of the seller's orders.
#include "TestHost.h"
#include "common/Recordset.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Inserts one order_data row with the seller key in my_id, the courier in delivery and kd_sign (0
// by default, which matches the list condition set in init). It then returns max(id), so the
// result is the new row's id only if that row gets the highest id.
qint64 addOrder(const QString &seller, const QVariant &courier, int kdSign = 0)
{
    TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("my_id"), seller},
                                                         {QStringLiteral("delivery"), courier},
                                                         {QStringLiteral("kd_sign"), kdSign}});
    return Database::scalar(QStringLiteral("SELECT max(id) FROM order_data")).toLongLong();
}

// A NULL delivery comes back as "<null>" so the tests can tell it from an empty string. An empty
// string compares equal to QString(), so rows the double-click left alone are checked against
// QString().
QString courierOf(qint64 id)
{
    const QVariant v = Database::scalar(QStringLiteral("SELECT delivery FROM order_data WHERE id = ?"), {id});
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

} // namespace

// Each test slot gets a fresh folder, host and SellerSetup from init, and cleanup destroys them
// again, so no orders, profiles or error lines carry over from one test to the next.
class TstCourierPicker : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opening();
    void doubleClick_data();
    void doubleClick();
    void keepsTheOrderAcrossPages();
    void orderWithoutSellerKey();
    void notOpenedYet();
    void buttons();

private:
    void pick(const QString &courier);
    std::unique_ptr<TestFolder> m_home;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<SellerSetup> m_setup;
};

void TstCourierPicker::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_host = std::make_unique<TestHost>();
    m_setup = std::make_unique<SellerSetup>(*m_host, *m_host);
    // The tests pick couriers by these exact names, so any other name would leave the list without
    // a current item.
    m_setup->setCouriers({QStringLiteral("木棉速递"), QStringLiteral("青禾快运")});
    // The list shows the waybills not printed yet.
    m_host->condition = QStringLiteral(" and kd_sign = 0");
    // The double-click refreshes the list on the host's current page: doubleClick expects
    // "showinfo 2", and keepsTheOrderAcrossPages changes this value after opening.
    m_host->page = 2;
}

void TstCourierPicker::cleanup()
{
    // SellerSetup was built on references to *m_host, so it is destroyed before the host, and the
    // host before the folder.
    m_setup.reset();
    m_host.reset();
    m_home.reset();
}

void TstCourierPicker::pick(const QString &courier)
{
    QListWidget *list = m_setup->courierPicker()->Kdgs_List;
    // findItems(...).value(0) is nullptr when no entry has that text, which clears the current
    // item. The handler is then called directly, with no mouse events.
    list->setCurrentItem(list->findItems(courier, Qt::MatchExactly).value(0));
    m_setup->Kdgs_List_DblClick();
}

void TstCourierPicker::opening()
{
    CourierPicker *p = m_setup->courierPicker();
    // Ticked beforehand to show that opening clears the box.
    p->Check_mrdj->setChecked(true);
    m_setup->openCourierPicker(4, QStringLiteral("17"), QStringLiteral("淘宝:小店"), QPoint(3000, 2400));
    QVERIFY(!p->isHidden());
    QVERIFY(!p->Check_mrdj->isChecked());
    QCOMPARE(p->Check_mrdj->text(), QStringLiteral("双击同时设为[淘宝:小店]的默认模版。"));
    QCOMPARE(p->row(), QStringLiteral("4"));
    QCOMPARE(Twips::left(p), 3000);
    QCOMPARE(Twips::top(p), 2400);
    // courierPickerRow is the open row (4) while the picker is shown and -1 once the close button
    // at index 0 has hidden it, while row() keeps the text.
    QCOMPARE(m_setup->courierPickerRow(), 4);
    m_setup->Kdgs_close_Command_Click(0);
    QCOMPARE(m_setup->courierPickerRow(), -1);
    QCOMPARE(p->row(), QStringLiteral("4")); // closing keeps the row
}

void TstCourierPicker::doubleClick_data()
{
    // The three rows are: box unticked; ticked with a my_data profile for the seller; ticked with
    // no profile, where one must be created.
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("hasProfile");
    QTest::newRow("unticked") << false << true;
    QTest::newRow("ticked, profile present") << true << true;
    QTest::newRow("ticked, no profile") << true << false;
}

void TstCourierPicker::doubleClick()
{
    QFETCH(bool, ticked);
    QFETCH(bool, hasProfile);
    const QString key = QStringLiteral("淘宝:Shop");
    if (hasProfile) {
        TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), key},
                                                          {QStringLiteral("my_Co"), QStringLiteral("小店公司")},
                                                          {QStringLiteral("my_Delivery"), QStringLiteral("旧的")}});
        // Requery makes the host's senders recordset see the row just inserted.
        m_host->senders->Requery();
    }
    // The six orders sort out the update's reach. The picked order and a same-seller order with an
    // empty courier change. A NULL courier, a printed order (kd_sign 1, outside the list
    // condition), another seller and a key that differs only in case stay as they were.
    const qint64 picked = addOrder(key, QStringLiteral("木棉速递"));
    const qint64 empty = addOrder(key, QStringLiteral(""));
    const qint64 nullCourier = addOrder(key, QVariant());
    const qint64 printed = addOrder(key, QStringLiteral(""), 1); // not in the list
    const qint64 otherSeller = addOrder(QStringLiteral("淘宝:别家"), QStringLiteral(""));
    const qint64 caseDiffers = addOrder(QStringLiteral("淘宝:SHOP"), QStringLiteral(""));

    // The closed signal carries the row the picker was opened for, 3 here, and must fire exactly
    // once.
    QSignalSpy closed(m_setup.get(), &SellerSetup::courierPickerClosed);
    m_setup->openCourierPicker(3, QString::number(picked), key, QPoint());
    m_setup->courierPicker()->Check_mrdj->setChecked(ticked);
    pick(QStringLiteral("青禾快运"));

    QCOMPARE(courierOf(picked), QStringLiteral("青禾快运"));
    QCOMPARE(courierOf(empty), QStringLiteral("青禾快运"));
    QCOMPARE(courierOf(nullCourier), QStringLiteral("<null>"));
    QCOMPARE(courierOf(printed), QString());
    QCOMPARE(courierOf(otherSeller), QString());
    QCOMPARE(courierOf(caseDiffers), QString());
    QVERIFY(m_setup->courierPicker()->isHidden());
    QCOMPARE(closed.count(), 1);
    QCOMPARE(closed.at(0).at(0).toInt(), 3);
    // Exactly one list refresh, on page 2 from init.
    QCOMPARE(m_host->calls.filter(QStringLiteral("showinfo")), QStringList{QStringLiteral("showinfo 2")});

    // Unticked leaves the old default. Ticked with a profile changes only my_Delivery and keeps
    // my_Co. Ticked without one adds a single row with my_Co set to the key itself and a non-empty
    // FaHuoSet.
    const int profiles = Database::scalar(QStringLiteral("SELECT count(*) FROM my_data")).toInt();
    if (!ticked) {
        QCOMPARE(TestFolder::stored(key, QStringLiteral("my_Delivery")), QStringLiteral("旧的"));
        QCOMPARE(profiles, 1);
    } else if (hasProfile) {
        QCOMPARE(TestFolder::stored(key, QStringLiteral("my_Delivery")), QStringLiteral("青禾快运"));
        QCOMPARE(TestFolder::stored(key, QStringLiteral("my_Co")), QStringLiteral("小店公司"));
        QCOMPARE(profiles, 1);
    } else {
        QCOMPARE(profiles, 1);
        QCOMPARE(TestFolder::stored(key, QStringLiteral("my_Co")), key);
        QCOMPARE(TestFolder::stored(key, QStringLiteral("my_Delivery")), QStringLiteral("青禾快运"));
        QVERIFY(!TestFolder::stored(key, QStringLiteral("FaHuoSet")).isEmpty());
    }
}

void TstCourierPicker::keepsTheOrderAcrossPages()
{
    // The picker opened on an order of row 0; the list then shows another page, whose row 0 is
    // another order. The double-click still changes the order picked.
    const qint64 picked = addOrder(QStringLiteral("淘宝:小店"), QStringLiteral("木棉速递"));
    const qint64 other = addOrder(QStringLiteral("淘宝:小店"), QStringLiteral("木棉速递"));
    m_setup->openCourierPicker(0, QString::number(picked), QStringLiteral("淘宝:小店"), QPoint());
    // The page changes after opening, so the update follows the stored order id and not row 0 of
    // the new page.
    m_host->page = 3;
    pick(QStringLiteral("青禾快运"));
    QCOMPARE(courierOf(picked), QStringLiteral("青禾快运"));
    QCOMPARE(courierOf(other), QStringLiteral("木棉速递"));
}

// An empty seller key still groups orders: the other order with an empty my_id is updated, one
// with a NULL my_id is not, and the ticked box creates no profile for an empty key.
void TstCourierPicker::orderWithoutSellerKey()
{
    const qint64 picked = addOrder(QString(), QStringLiteral(""));
    const qint64 alsoEmpty = addOrder(QString(), QStringLiteral(""));
    const qint64 nullKey = addOrder(QStringLiteral("x"), QStringLiteral(""));
    // insertRow is given "x" and the column is then set to NULL here, so this order has a NULL key
    // rather than an empty one.
    Database::execute(QStringLiteral("UPDATE order_data SET my_id = NULL WHERE id = ?"), {nullKey});
    m_setup->openCourierPicker(1, QString::number(picked), QString(), QPoint());
    m_setup->courierPicker()->Check_mrdj->setChecked(true);
    pick(QStringLiteral("木棉速递"));
    QCOMPARE(courierOf(picked), QStringLiteral("木棉速递"));
    QCOMPARE(courierOf(alsoEmpty), QStringLiteral("木棉速递"));
    QCOMPARE(courierOf(nullKey), QString());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM my_data")).toInt(), 0);
}

// A double-click before any opening writes nothing and logs one error line, whose second '|' field
// is "50".
void TstCourierPicker::notOpenedYet()
{
    const qint64 id = addOrder(QStringLiteral("淘宝:小店"), QStringLiteral(""));
    pick(QStringLiteral("木棉速递"));
    QCOMPARE(courierOf(id), QString());
    QCOMPARE(TestFolder::errLines().size(), 1);
    QCOMPARE(TestFolder::errLines()[0].section(u'|', 1, 1), QStringLiteral("50"));
}

void TstCourierPicker::buttons()
{
    CourierPicker *p = m_setup->courierPicker();
    m_setup->openCourierPicker(2, QStringLiteral("5"), QStringLiteral("k"), QPoint());
    // Button 2 opens the plan pane and leaves the picker shown, while button 0 hides the picker.
    TestUi::click(p->Kdgs_close_Command[2]);
    QVERIFY(!m_setup->planPane()->isHidden());
    QVERIFY(!p->isHidden());
    TestUi::click(p->Kdgs_close_Command[0]);
    QVERIFY(p->isHidden());
}

QTEST_MAIN(TstCourierPicker)
#include "tst_courier_picker.moc"
