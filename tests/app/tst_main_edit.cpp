// Editing inside the main window as a seller does it: the row buttons, a copied consignee string
// on a row, a value too long for its column, the courier picker over a page turn, the courier
// lists refilled after a template download, and manual entry from the main menu to the list.
#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "capture/AreaTable.h"
#include "common/CourierPlan.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/StripButton.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the courier stored for one order by its id; a missing row or a null value comes back as an
// empty string, since an invalid or null QVariant converts to an empty QString.
QString courierOf(qint64 id)
{
    return Database::scalar(QStringLiteral("SELECT delivery FROM order_data WHERE id = ?"), {id}).toString();
}

// Finds the first item whose whole text matches and double-clicks its centre; if none matches,
// QVERIFY records the failure and returns only from this helper, not from the calling test.
void doubleClickItem(QListWidget *list, const QString &text)
{
    QListWidgetItem *item = list->findItems(text, Qt::MatchExactly).value(0);
    QVERIFY(item);
    list->setCurrentItem(item);
    // visualItemRect gives viewport coordinates, which is why both clicks below are sent to the
    // viewport and not to the list widget itself.
    const QPoint at = list->visualItemRect(item).center();
    // An item view takes a double-click only after the press that went before it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// QtTest runs each private slot as a test function, and a slot with a _data twin once per data
// row; init and cleanup wrap every such run, so no test sees the window or state left by another.
class TestMainEdit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editWithTheRowButtons();
    void consigneeStringOnARow_data();
    void consigneeStringOnARow();
    void tooLongValueIsNamed_data();
    void tooLongValueIsNamed();
    void courierPickerAfterPageTurn_data();
    void courierPickerAfterPageTurn();
    void courierListsRefilled();
    void manualEntryFromTheMenu();
    void handEnteredOrdersFollowTheirAddress();

private:
    // Owned here and rebuilt by init before every test function and data row, then released by
    // cleanup.
    std::unique_ptr<MainWindowFixture> m_fx;
};

void TestMainEdit::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    // Message boxes are answered without a user: any style that has the YesNo bit set gets Yes, so
    // confirmation prompts go ahead, and every other style gets OK.
    m_fx->answerWith = [](const ShownMessage &m) {
        return (m.style & MsgBoxStyle::YesNo) ? MsgBoxAnswer::Yes : MsgBoxAnswer::OK;
    };
    m_fx->seed([] {
        MainWindowFixture::addCouriers({QStringLiteral("木棉速递"), QStringLiteral("青禾快运")});
        MainWindowFixture::addSender(QStringLiteral("淘宝:旧店"));
        // Twelve orders for seller 淘宝:Shop, with order_sign 淘宝:101 to 淘宝:112; when i is 3, 6, 9 or
        // 12 the courier is left empty, so four orders start with no courier and eight start with
        // 木棉速递.
        for (int i = 1; i <= 12; ++i) {
            TestFolder::insertRow(QStringLiteral("order_data"),
                                  {{QStringLiteral("my_id"), QStringLiteral("淘宝:Shop")},
                                   {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(100 + i)},
                                   {QStringLiteral("NumSign"), 100 + i},
                                   {QStringLiteral("buy_name"), QStringLiteral("买家%1").arg(i)},
                                   {QStringLiteral("buy_address"), QStringLiteral("某路%1号").arg(i)},
                                   {QStringLiteral("buy_address_sheng"), QStringLiteral("浙江省")},
                                   {QStringLiteral("buy_address_shi"), QStringLiteral("杭州市")},
                                   {QStringLiteral("buy_address_xian"), QStringLiteral("西湖区")},
                                   {QStringLiteral("buy_end"), QStringLiteral("杭州")},
                                   {QStringLiteral("buy_zipcode"), QStringLiteral("310000")},
                                   {QStringLiteral("buy_phone2"), QStringLiteral("0571-1")},
                                   {QStringLiteral("buy_goods"), QStringLiteral("毛衣 1")},
                                   {QStringLiteral("delivery"), i % 3 == 0 ? QString() : QStringLiteral("木棉速递")}});
        }
    });
}

void TestMainEdit::cleanup()
{
    // Dropping the fixture here makes the next init start from a fresh one.
    m_fx.reset();
}

void TestMainEdit::editWithTheRowButtons()
{
    auto f = m_fx->start();
    OrderEditor *e = f->orders()->editor();
    OrderRowPanel *row = f->orders()->display().row(2);
    // The database id comes from the row's tag, taken before the edit, so the checks below go by
    // id rather than by whatever the row shows.
    const qint64 id = row->tag().toLongLong();
    QVERIFY(e->buttons(2).E->isVisible());
    TestUi::click(e->buttons(2).E);
    QVERIFY(e->buttons(2).S->isVisible());
    auto *name = TestUi::child<QLineEdit>(f.get(), QStringLiteral("Text_buy_name_edit"));
    QVERIFY(name->isVisible());
    QCOMPARE(name->text(), row->cell("Text_buy_name")->text());
    name->setText(QStringLiteral("改名"));
    TestUi::click(e->buttons(2).S);
    // Each shown message is recorded as text, style and title joined by '|'; this one is the save
    // confirmation, which answerWith replies to, and the stored name below shows the save went
    // through.
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("确定要更改记录吗?|52|Velto打单-提醒")});
    QCOMPARE(Database::scalar(QStringLiteral("SELECT buy_name FROM order_data WHERE id = ?"), {id}).toString(),
             QStringLiteral("改名"));
    QCOMPARE(f->orders()->display().row(2)->cell("Text_buy_name")->text(), QStringLiteral("改名"));
    // After a save the inline editor field is hidden again and the row shows the new value.
    QVERIFY(!name->isVisible());
}

void TestMainEdit::consigneeStringOnARow_data()
{
    // The same consignee in three layouts: full-width commas, ASCII commas with a stray space, and
    // the address and post code before the name and phone.
    QTest::addColumn<QString>("text");
    const QString address = QStringLiteral("北京市朝阳区望京街道阜通东大街6号1201");
    QTest::newRow("name, phone, address, post code") << "林小雨，13912345678，" + address + "，100102";
    QTest::newRow("ASCII commas") << "林小雨, 13912345678," + address + ",100102";
    QTest::newRow("address first") << address + "，100102，林小雨，13912345678";
}

void TestMainEdit::consigneeStringOnARow()
{
    QFETCH(QString, text);
    auto f = m_fx->start();
    OrderEditor *e = f->orders()->editor();
    const qint64 id = f->orders()->display().row(2)->tag().toLongLong();
    QGuiApplication::clipboard()->setText(text);
    // SB opens the row's editor filled from the clipboard text, not from the stored order.
    TestUi::click(e->buttons(2).SB);
    QVERIFY(e->buttons(2).S->isVisible());
    auto editorText = [&](const char *name) {
        return TestUi::child<QLineEdit>(f.get(), QString::fromLatin1(name))->text();
    };
    QCOMPARE(editorText("Text_buy_name_edit"), QStringLiteral("林小雨"));
    QCOMPARE(editorText("Text_buy_address_edit"), QStringLiteral("北京市朝阳区望京街道阜通东大街6号1201"));
    // The province editor is emptied rather than kept at the seeded 浙江省, because the pasted
    // address replaces the old split.
    QCOMPARE(editorText("Text_buy_sheng_edit"), QString());
    TestUi::click(e->buttons(2).S);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("确定要更改记录吗?|52|Velto打单-提醒")});

    // Every part of the string is stored; the old split and second phone are gone.
    const QStringList columns{"buy_name",          "buy_phone1",      "buy_phone2",       "buy_address", "buy_zipcode",
                              "buy_address_sheng", "buy_address_shi", "buy_address_xian", "buy_end"};
    QStringList stored;
    for (const QString &c : columns)
        stored << Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(c), {id}).toString();
    QCOMPARE(stored, (QStringList{"林小雨", "13912345678", "", "北京市朝阳区望京街道阜通东大街6号1201", "100102", "",
                                  "", "", ""}));
    // No error lines may be logged while the string is parsed and saved.
    QVERIFY(TestFolder::errLines().isEmpty());
}

void TestMainEdit::tooLongValueIsNamed_data()
{
    // Each row gives the editor's object name, its database column, a length one over that
    // column's limit, and the message expected for it.
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("message");
    // 25 characters against a limit of 20; the name row uses 101 against 100 and the address row
    // 256 against 255.
    QTest::newRow("tracking number") << "Text_kd_code_edit"
                                     << "wuliu_code" << 25 << "单号最多只能填20个字，现在是25个字，请修改后再保存!";
    QTest::newRow("name") << "Text_buy_name_edit"
                          << "buy_name" << 101 << "姓名最多只能填100个字，现在是101个字，请修改后再保存!";
    QTest::newRow("address") << "Text_buy_address_edit"
                             << "buy_address" << 256 << "地址最多只能填255个字，现在是256个字，请修改后再保存!";
}

void TestMainEdit::tooLongValueIsNamed()
{
    QFETCH(QString, editor);
    QFETCH(QString, column);
    QFETCH(int, length);
    QFETCH(QString, message);
    auto f = m_fx->start();
    OrderEditor *e = f->orders()->editor();
    const qint64 id = f->orders()->display().row(2)->tag().toLongLong();
    auto stored = [&](const QString &c) {
        return Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(c), {id}).toString();
    };
    const QString before = stored(column);
    TestUi::click(e->buttons(2).E);
    // The phone is changed as well, so the test can see that nothing from the edit is stored while
    // one field is too long.
    auto *phone = TestUi::child<QLineEdit>(f.get(), QStringLiteral("Text_buy_phone1_edit"));
    auto *longOne = TestUi::child<QLineEdit>(f.get(), editor);
    phone->setText(QStringLiteral("13700000000"));
    // QString(length, u'号') builds a string of exactly length copies of that character, so its
    // length matches the count named in the message.
    longOne->setText(QString(length, u'号'));
    TestUi::click(e->buttons(2).S);

    // Named with its limit, nothing asked or stored, the edit open with what was typed.
    QCOMPARE(m_fx->shown, QStringList{message + QStringLiteral("|48|提示")});
    QCOMPARE(stored(column), before);
    // The seed never sets buy_phone1, so an empty result means the new phone was not written.
    QCOMPARE(stored(QStringLiteral("buy_phone1")), QString());
    QVERIFY(longOne->isVisible());
    QVERIFY(e->buttons(2).S->isVisible());
    QCOMPARE(longOne->text(), QString(length, u'号'));
    QCOMPARE(phone->text(), QStringLiteral("13700000000"));
    QVERIFY(TestFolder::errLines().isEmpty());

    // Shortened, it saves with the rest of the edit.
    longOne->setText(QStringLiteral("短的"));
    TestUi::click(e->buttons(2).S);
    // last() is used because the list still holds the earlier limit notice.
    QCOMPARE(m_fx->shown.last(), QStringLiteral("确定要更改记录吗?|52|Velto打单-提醒"));
    QCOMPARE(stored(column), QStringLiteral("短的"));
    QCOMPARE(stored(QStringLiteral("buy_phone1")), QStringLiteral("13700000000"));
    QVERIFY(!longOne->isVisible());
}

void TestMainEdit::courierPickerAfterPageTurn_data()
{
    // Runs the picker once with its default-template box ticked and once unticked.
    QTest::addColumn<bool>("ticked");
    QTest::newRow("default box ticked") << true;
    QTest::newRow("unticked") << false;
}

void TestMainEdit::courierPickerAfterPageTurn()
{
    QFETCH(bool, ticked);
    auto f = m_fx->start();
    OrderEditor *e = f->orders()->editor();
    // The order on row 0 whose W button opens the picker; the courier must go to this id even
    // after row 0 shows another order.
    const qint64 picked = f->orders()->display().row(0)->tag().toLongLong();
    TestUi::click(e->buttons(0).W);
    CourierPicker *p = f->sellers()->courierPicker();
    QVERIFY(p->isVisible());
    QCOMPARE(p->Check_mrdj->text(), QStringLiteral("双击同时设为[淘宝:Shop]的默认模版。"));
    // The strip sits at -240 while the picker is open and returns to 0 once a courier is chosen.
    QCOMPARE(e->buttons(0).W->stripTop(), -240);

    // The user turns the page before choosing: row 0 now shows another order.
    TestUi::click(TestUi::child(f.get(), QStringLiteral("Lab_nextpage")));
    const qint64 shownNow = f->orders()->display().row(0)->tag().toLongLong();
    QVERIFY(shownNow != picked);
    p->Check_mrdj->setChecked(ticked);
    doubleClickItem(p->Kdgs_List, QStringLiteral("青禾快运"));

    QCOMPARE(TestFolder::errLines(), QStringList());
    QCOMPARE(courierOf(picked), QStringLiteral("青禾快运"));
    // The order now shown on row 0 keeps its courier, so the choice went by the picked id and not
    // by the row.
    QCOMPARE(courierOf(shownNow), QStringLiteral("木棉速递"));
    QVERIFY(!p->isVisible());
    QCOMPARE(e->buttons(0).W->stripTop(), 0);
    // The seller's listed orders with an empty courier got it as well.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE delivery = ''")).toInt(), 0);
    const QVariant stored = Database::scalar(QStringLiteral("SELECT my_Delivery FROM my_data WHERE my_idh = ?"),
                                             {QStringLiteral("淘宝:Shop")});
    // Only a ticked box writes the seller's default courier into my_data; unticked, no row
    // matches, so scalar returns an invalid QVariant.
    if (ticked)
        QCOMPARE(stored.toString(), QStringLiteral("青禾快运"));
    else
        QVERIFY(!stored.isValid());
    // One my_data row exists either way, and ticking adds the row for 淘宝:Shop.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM my_data")).toInt(), ticked ? 2 : 1);
    // Choosing a courier leaves the list on the page it was turned to.
    QCOMPARE(f->orders()->state().Page_now, 2);
}

void TestMainEdit::courierListsRefilled()
{
    auto f = m_fx->start();
    // A template download adds a courier and marks the lists for refilling.
    Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values (?)"), {QStringLiteral("新快递")});
    // Setting the flag to "0" marks the courier lists as stale, so the next use must reload them
    // from Delivery_list.
    f->Kdgs_loaded = QStringLiteral("0");
    // Clicking a row's courier cell is what triggers the reload, which refills the picker list and
    // the filter combo together.
    TestUi::click(f->orders()->display().row(1)->cell("Text_delivery"));
    QListWidget *list = f->sellers()->courierPicker()->Kdgs_List;
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(2)->text(), QStringLiteral("新快递"));
    QComboBox *kdgs = f->orders()->filterBar()->Combo_kdgs;
    QStringList items;
    for (int i = 0; i < kdgs->count(); ++i)
        items << kdgs->itemText(i);
    // The combo keeps its two fixed entries first, then the couriers in the order they were added,
    // with the new one last.
    QCOMPARE(items, (QStringList{QStringLiteral("所有"), QStringLiteral("未填"), QStringLiteral("木棉速递"),
                                 QStringLiteral("青禾快运"), QStringLiteral("新快递")}));
    QCOMPARE(kdgs->currentText(), QStringLiteral("所有"));
    // After the reload the flag reads "1" again, and no message is shown.
    QCOMPARE(f->Kdgs_loaded, QStringLiteral("1"));
    QVERIFY(m_fx->shown.isEmpty());
}

void TestMainEdit::manualEntryFromTheMenu()
{
    auto f = m_fx->start();
    f->show();
    // Menu entry 0 opens the manual-entry form and hides the main window; the seller field starts
    // with the seeded sender.
    f->mainMenu()->Picture_menu_Click(0);
    Form_sglr *form = f->manualEntry()->form();
    QVERIFY(form->isVisible());
    QVERIFY(!f->isVisible());
    QCOMPARE(form->Text_Me_id_NEW->text(), QStringLiteral("淘宝:旧店"));

    // Too long a seller key: the window comes back and nothing is stored.
    form->Text_Me_id_NEW->setText(QString(51, u'x'));
    form->Text_buy_name_NEW->setText(QStringLiteral("新买家"));
    form->Text_buy_address_NEW->setText(QStringLiteral("浙江省杭州市西湖区文三路100号"));
    form->Combo_kdgs->setEditText(QStringLiteral("青禾快运"));
    TestUi::click(form->Command_save_close);
    // Only the limit notice is shown, with no confirmation, and the order count stays at the
    // seeded 12.
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY(m_fx->shown[0].startsWith(QStringLiteral("发件人ID号最多只能填50个字")));
    QVERIFY(form->isVisible());
    QVERIFY(!f->isVisible());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 12);

    form->Text_Me_id_NEW->setText(QStringLiteral("淘宝:旧店"));
    TestUi::click(form->Command_save_close);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("增加成功!|48|提示"));
    QVERIFY(!form->isVisible());
    QVERIFY(f->isVisible());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 13);
    // The typed address is split on save: 杭州市 goes to the city column, and buy_address keeps only
    // the part after the district.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT buy_address_shi || '|' || buy_address || '|' || delivery FROM "
                                             "order_data WHERE buy_name = ?"),
                              {QStringLiteral("新买家")})
                 .toString(),
             QStringLiteral("杭州市|文三路100号|青禾快运"));
    // The new order has no sort key, so it lists after the others: on the last page.
    TestUi::click(TestUi::child(f.get(), QStringLiteral("Lab_nextpage")));
    bool listed = false;
    // The loop checks rows 0 to 9 of the last page; once a match is found, || skips reading the
    // remaining cells.
    for (int i = 0; i < 10; ++i)
        listed = listed || f->orders()->display().row(i)->cell("Text_buy_name")->text() == u"新买家";
    QVERIFY(listed);
}

// Two orders typed one after the other, with no courier or destination chosen, under a courier
// plan that sends 浙江 and 广东 each its own way and everything else the way of 北京.
void TestMainEdit::handEnteredOrdersFollowTheirAddress()
{
    // Adds a third courier and saves a courier plan to the SelectKD setting, appended to the
    // default list.
    m_fx->seed([] {
        MainWindowFixture::addCouriers({QStringLiteral("山竹快递")});
        SettingsRow::saveColumn(QStringLiteral("SelectKD"),
                                CourierPlan::defaultList() +
                                    QStringLiteral("F:北京:青禾快运:浙江:木棉速递:广东:山竹快递"));
    });
    auto f = m_fx->start();
    f->show();
    f->mainMenu()->Picture_menu_Click(0);
    Form_sglr *form = f->manualEntry()->form();
    QVERIFY(form->isVisible());
    // The courier box starts empty, so the plan, not the user, picks each courier from the
    // address.
    QCOMPARE(form->Combo_kdgs->currentText(), QString());
    auto stored = [](const QString &name) {
        return Database::scalar(QStringLiteral("SELECT buy_address_sheng || '|' || buy_address_shi || '|' || "
                                               "buy_address_xian || '|' || buy_address || '|' || buy_end || '|' || "
                                               "delivery FROM order_data WHERE buy_name = ?"),
                                {name})
            .toString();
    };
    form->Text_buy_name_NEW->setText(QStringLiteral("钱一"));
    form->Text_buy_address_NEW->setText(QStringLiteral("杭州市西湖区文三路90号"));
    // Save-and-continue keeps the form open, so the second buyer is entered in the same window.
    TestUi::click(form->Command_save_cont);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("增加成功!|48|提示"));
    // Only the city and district were typed, but the province is filled in as 浙江省, so the plan
    // gives 木棉速递 and the destination is the city, 杭州市.
    QCOMPARE(stored(QStringLiteral("钱一")), QStringLiteral("浙江省|杭州市|西湖区|文三路90号|杭州市|木棉速递"));

    // The next buyer's address replaces the split the window still shows.
    form->Text_buy_name_NEW->setText(QStringLiteral("孙二"));
    form->Text_buy_address_NEW->setText(QStringLiteral("广东省广州市天河区体育西路1号"));
    TestUi::click(form->Command_save_close);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("增加成功!|48|提示"));
    // The 广东 address gets 山竹快递 and its own split, with nothing carried over from the first order.
    QCOMPARE(stored(QStringLiteral("孙二")), QStringLiteral("广东省|广州市|天河区|体育西路1号|广州市|山竹快递"));
}

// Builds the application object and runs every test slot in declaration order; the moc include
// below is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainEdit)
#include "tst_main_edit.moc"
