// Manual entry: the consignee string pasted into the entry window, the menu item that opens it,
// and the store of a typed order on a real list over a real SQLite file.
#include "capture/AreaTable.h"
#include "common/Recordset.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "import/ManualEntryHost.h"
#include "orders/ContentsNames.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/FakeShell.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/Twips.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// FakeMain serves as the host for both OrderList and ManualEntry. It counts sender-editor opens
// and template downloads, and records every address given to KDFA. Tests set `answer` and read
// `messages` and `calls` through the FakeShell base.
class FakeMain : public FakeShell, public OrderListHost, public ManualEntryHost
{
public:
    // Two sender keys. hasSenders is false only after a test clears this list. The form shows the
    // first key in Text_Me_id_NEW and fills Combo_fjr with both.
    QStringList senders{QStringLiteral("淘宝:小店"), QStringLiteral("拍拍:铺")};
    // Returned by deliveryListNames, so Combo_kdgs gets two items. Clearing it makes the menu ask
    // about downloading templates first.
    QStringList couriers{QStringLiteral("木棉速递"), QStringLiteral("青禾快运")};
    // Returned by every KDFA call. noCourierChosen clears it to check that an empty courier still
    // saves.
    QString planCourier = QStringLiteral("青禾快运");
    // Each address passed to KDFA, in call order. Tests compare it with the destination joined to
    // the split address parts, e.g. "杭州" + "浙江省杭州市西湖区文三路100号" gives the first entry in
    // saveAndCloseStoresTheOrder.
    QStringList kdfaAddresses;
    int senderEditors = 0;
    int downloads = 0;
    // Loaded in init from the shipped text with newlines removed. areaTable hands out a pointer to
    // this member, so the host must outlive the entry; cleanup deletes the entry first.
    AreaTable areas;

    // OrderListHost
    void setPrintMenuDisabledLook(bool) override {}
    // These list-host callbacks do nothing, so the list can run without a real main window.
    void showinfo_fh(int) override {}
    void hideDeliveryNotePages() override {}
    void KDFA_All() override {}
    // ManualEntryHost
    bool hasSenders() override { return !senders.isEmpty(); }
    QStringList senderKeys() override { return senders; }
    void openSenderEditor() override { ++senderEditors; }
    QStringList deliveryListNames() override { return couriers; }
    void openTemplateDownload() override { ++downloads; }
    // The first argument is ignored. The address is recorded and planCourier returned, so a test
    // sees both what the plan was asked and what it answered. senderFromTheList checks that a
    // courier typed in the form means this is never called.
    QString KDFA(QString &, const QString &address) override
    {
        kdfaAddresses << address;
        return planCourier;
    }
    const AreaTable *areaTable() override { return &areas; }
};

// The message recorded after each successful save. It uses the same '|'-joined shape as the other
// expected messages, so it can be compared whole against `messages`.
const QString Added = QStringLiteral("增加成功!|48|提示");

} // namespace

// Each slot runs between init and cleanup, so every test starts with a fresh folder, database,
// list and entry window.
class TstManualEntry : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuWithoutSenders();
    void menuWithoutTemplates();
    void saveAndCloseStoresTheOrder();
    void senderFromTheList();
    void refusals_data();
    void refusals();
    void overLongValue_data();
    void overLongValue();
    void typedRegionsAreKept();
    void nextOrderTakesItsOwnRegions_data();
    void nextOrderTakesItsOwnRegions();
    void noCourierChosen();
    void sellerFilterDropped();
    void searchCleared();
    void saveTwiceStoresTwice();
    void clearButton();
    void pastedConsigneeStored_data();
    void pastedConsigneeStored();

private:
    Form_sglr *openForm();
    // Counts the rows in order_data. Tests use it to check that a save stored exactly one row or
    // that a refusal stored none.
    int orders() const { return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(); }
    // Reads one column of the row with the highest id, which is the order saved last. The column
    // name is spliced into the SQL, so only literal column names are passed.
    QString last(const QString &column) const
    {
        return Database::scalar(QStringLiteral("SELECT %1 FROM order_data ORDER BY id DESC LIMIT 1").arg(column))
            .toString();
    }

    // Reset last in cleanup, after every widget that works on the database has been deleted.
    std::unique_ptr<TestFolder> m_home;
    QWidget *m_window = nullptr;
    FakeMain *m_host = nullptr;
    OrderList *m_list = nullptr;
    ManualEntry *m_entry = nullptr;
};

// Order matters here. The host gets its window before the list is built, and the area table is
// loaded before the entry is created. The list starts with the single condition "kd_sign = 0",
// which sellerFilterDropped expects to survive as " and kd_sign = 0".
void TstManualEntry::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_window = new QWidget;
    m_window->resize(1200, 900);
    m_host = new FakeMain;
    m_host->setWindow(m_window);
    m_host->areas.loadText(AreaTable::shippedText().remove(u'\n'));
    m_list = new OrderList(*m_host, *m_host, m_window);
    m_list->display().frame().Picture_main->setGeometry(4, 68, 1192, 800);
    m_list->state().List_where.add(QStringLiteral("kd_sign = 0"));
    m_entry = new ManualEntry(*m_host, *m_host, *m_list);
    m_window->show();
}

// Deletion runs in reverse order of construction. The entry, which refers to host and list, goes
// first. The list is a child of the window, but deleting it explicitly removes it from the
// window's children, so deleting the window afterwards does not delete it twice.
void TstManualEntry::cleanup()
{
    delete m_entry;
    delete m_list;
    delete m_host;
    delete m_window;
    m_home.reset();
}

// With senders and couriers both present, the menu opens the form without any question. The
// address is filled with spaces between its parts so the save's split can be checked. The sender
// box already holds the first key.
Form_sglr *TstManualEntry::openForm()
{
    m_entry->Menu_manual_entry();
    Form_sglr *f = m_entry->form();
    f->Text_buy_name_NEW->setText(QStringLiteral("王五"));
    f->Text_buy_address_NEW->setText(QStringLiteral("浙江省 杭州市 西湖区 文三路 100号"));
    f->setGoodsText(QStringLiteral("红色毛衣 1件"));
    return f;
}

// Answering Yes opens the sender editor once. The entry window is never opened, so the main window
// is not hidden.
void TstManualEntry::menuWithoutSenders()
{
    m_host->senders.clear();
    m_host->answer = MsgBoxAnswer::Yes;
    m_entry->Menu_manual_entry();
    QCOMPARE(m_host->messages,
             QStringList{QStringLiteral("初次使用，您需要设置发件人信息！\r\n如果您现在设置，请点“是”，"
                                        "否则点“否”。|52|Velto打单-提醒")});
    QCOMPARE(m_host->senderEditors, 1);
    QVERIFY(!m_host->calls.contains(QStringLiteral("hide")));
}

// Answering No still opens the form: it is visible and titled, the main window is hidden last, and
// nothing is downloaded.
void TstManualEntry::menuWithoutTemplates()
{
    m_host->couriers.clear();
    m_host->answer = MsgBoxAnswer::No;
    m_entry->Menu_manual_entry();
    QCOMPARE(m_host->messages, QStringList{QStringLiteral("您还没有下载快递单据模版！现在下载吗？|52|Velto打单-提醒")});
    QCOMPARE(m_host->downloads, 0);
    Form_sglr *f = m_entry->form();
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Velto打单-手工录入单据"));
    QCOMPARE(m_host->calls.last(), QStringLiteral("hide"));
    QCOMPARE(f->Combo_fjr->count(), 2);
    QCOMPARE(f->Text_Me_id_NEW->text(), QStringLiteral("淘宝:小店"));
}

// The contents-name line for the sender makes buy_njpm "毛衣". Combo_kdgs has two names but none
// selected, so delivery comes from the plan (青禾快运). The spaced address "浙江省 杭州市 西湖区 文三路 100号" is
// stored as 浙江省 / 杭州市 / 西湖区 / "文三路100号", and the typed destination "杭州" is kept.
void TstManualEntry::saveAndCloseStoresTheOrder()
{
    ContentsNameFile::writeLine(QStringLiteral("淘宝:小店"), QStringLiteral("0[NJF]毛衣 裤子"));
    Form_sglr *f = openForm();
    QCOMPARE(f->Combo_kdgs->count(), 2);
    QCOMPARE(f->Combo_kdgs->currentText(), QString());
    f->Text_end->setText(QStringLiteral("杭州"));
    f->Text_order_wuliu_code->setText(QStringLiteral("SF123"));
    // Cleared so the first call recorded after the click is the "show" of the main window.
    m_host->calls.clear();
    TestUi::click(f->Command_save_close);

    QCOMPARE(m_host->calls.first(), QStringLiteral("show"));
    QVERIFY(!f->isVisible());
    QCOMPARE(m_host->messages, QStringList{Added});
    QCOMPARE(orders(), 1);
    QCOMPARE(last(QStringLiteral("my_id")), QStringLiteral("淘宝:小店"));
    QCOMPARE(last(QStringLiteral("buy_address_sheng")), QStringLiteral("浙江省"));
    QCOMPARE(last(QStringLiteral("buy_address_shi")), QStringLiteral("杭州市"));
    QCOMPARE(last(QStringLiteral("buy_address_xian")), QStringLiteral("西湖区"));
    QCOMPARE(last(QStringLiteral("buy_address")), QStringLiteral("文三路100号"));
    QCOMPARE(last(QStringLiteral("buy_end")), QStringLiteral("杭州"));
    QCOMPARE(last(QStringLiteral("delivery")), QStringLiteral("青禾快运"));
    // The courier plan reads the address as split.
    QCOMPARE(m_host->kdfaAddresses, QStringList{QStringLiteral("杭州浙江省杭州市西湖区文三路100号")});
    QCOMPARE(last(QStringLiteral("buy_njpm")), QStringLiteral("毛衣"));
    QCOMPARE(last(QStringLiteral("wuliu_code")), QStringLiteral("SF123"));
    QCOMPARE(last(QStringLiteral("kd_sign")), QStringLiteral("0"));
    QCOMPARE(last(QStringLiteral("dj_type")), QStringLiteral("0"));
    // order_data holds a single row here, so this checks the new order's NumSign was left NULL.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT NumSign IS NULL FROM order_data")).toInt(), 1);
    // The window shows the split address; the list shows the new order.
    QCOMPARE(f->Text_buy_address_sheng->text(), QStringLiteral("浙江省"));
    QCOMPARE(f->Text_buy_address_NEW->text(), QStringLiteral("文三路100号"));
    QCOMPARE(m_list->display().row(0)->cell("Text_buy_name")->text(), QStringLiteral("王五"));
    QCOMPARE(m_list->state().File_count, 1);
}

// A sender of two spaces counts as empty, so the key comes from Combo_fjr index 1 and is written
// back into the box. The typed courier is stored trimmed, and the plan is not asked.
// Command_save_cont keeps the window open.
void TstManualEntry::senderFromTheList()
{
    Form_sglr *f = openForm();
    f->Text_Me_id_NEW->setText(QStringLiteral("  "));
    f->Combo_fjr->setCurrentIndex(1);
    f->Combo_kdgs->setEditText(QStringLiteral(" 木棉速递 "));
    TestUi::click(f->Command_save_cont);
    QCOMPARE(f->Text_Me_id_NEW->text(), QStringLiteral("拍拍:铺"));
    QCOMPARE(last(QStringLiteral("my_id")), QStringLiteral("拍拍:铺"));
    QCOMPARE(last(QStringLiteral("delivery")), QStringLiteral("木棉速递"));
    QVERIFY(m_host->kdfaAddresses.isEmpty());
    QVERIFY(f->isVisible());
}

// An empty sender in a row means the test clears both Combo_fjr and the sender box. A name of only
// blanks is refused like a missing address.
void TstManualEntry::refusals_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    QTest::newRow("no sender") << ""
                               << "王五"
                               << "某路"
                               << "请选择发件人ID，再保存!|48|提示";
    QTest::newRow("name of blanks") << "淘宝:小店"
                                    << "   "
                                    << "某路"
                                    << "买家地址和姓名都不能为空,请填完整再保存!|48|提示";
    QTest::newRow("no address") << "淘宝:小店"
                                << "王五"
                                << ""
                                << "买家地址和姓名都不能为空,请填完整再保存!|48|提示";
}

// Every refusal shows exactly its message, stores nothing, and leaves the window visible with the
// main window hidden again.
void TstManualEntry::refusals()
{
    QFETCH(QString, sender);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, message);
    Form_sglr *f = openForm();
    if (sender.isEmpty()) {
        f->Combo_fjr->clear();
        f->Text_Me_id_NEW->clear();
    } else {
        f->Text_Me_id_NEW->setText(sender);
    }
    f->Text_buy_name_NEW->setText(name);
    f->Text_buy_address_NEW->setText(address);
    m_host->calls.clear();
    TestUi::click(f->Command_save_close);
    QCOMPARE(m_host->messages, QStringList{message});
    QCOMPARE(orders(), 0);
    QVERIFY(f->isVisible());
    QVERIFY(m_host->calls.contains(QStringLiteral("hide")));
}

// Each value is one character over the limit named in its message: 51 against 50, and 21 against
// 20.
void TstManualEntry::overLongValue_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("51-character seller key")
        << 0 << "发件人ID号最多只能填50个字，现在是51个字，请修改后再保存!|48|提示";
    QTest::newRow("21-character tracking number")
        << 1 << "快递单号最多只能填20个字，现在是21个字，请修改后再保存!|48|提示";
}

// Field 0 is the sender key and 1 the tracking number. The refusal must be the last host call,
// prefixed "message ", and the typed name must survive. TestFolder must report no error lines.
void TstManualEntry::overLongValue()
{
    QFETCH(int, field);
    QFETCH(QString, message);
    Form_sglr *f = openForm();
    if (field == 0)
        f->Text_Me_id_NEW->setText(QString(51, u'k'));
    else
        f->Text_order_wuliu_code->setText(QString(21, u'9'));
    m_host->calls.clear();
    TestUi::click(f->Command_save_close);
    QCOMPARE(m_host->messages, QStringList{message});
    QCOMPARE(orders(), 0);
    // The window is back with what was typed, the main window hidden again.
    QVERIFY(f->isVisible());
    QCOMPARE(m_host->calls.last(), QStringLiteral("message ") + message);
    QVERIFY(m_host->calls.contains(QStringLiteral("hide")));
    QCOMPARE(f->Text_buy_name_NEW->text(), QStringLiteral("王五"));
    QVERIFY(TestFolder::errLines().isEmpty());
}

// Once a region box is filled by hand (here the city, spaces included), the save does not split
// the address. The province stays empty, the city is kept as typed, and the address is stored with
// its spaces.
void TstManualEntry::typedRegionsAreKept()
{
    Form_sglr *f = openForm();
    f->Text_buy_address_shi->setText(QStringLiteral(" 杭州 "));
    TestUi::click(f->Command_save_cont);
    QCOMPARE(last(QStringLiteral("buy_address_sheng")), QString());
    QCOMPARE(last(QStringLiteral("buy_address_shi")), QStringLiteral(" 杭州 "));
    QCOMPARE(last(QStringLiteral("buy_address")), QStringLiteral("浙江省 杭州市 西湖区 文三路 100号"));
}

void TstManualEntry::nextOrderTakesItsOwnRegions_data()
{
    // After an order to 杭州市西湖区文三路90号 (split by the save, no destination typed) the
    // seller types into the province, city and county boxes what `typed` holds ("" leaves a box
    // as the save left it) and the next address.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("stored"); // province, city, county, address, destination
    // Three empty strings, meaning no region box is typed into before the second address.
    const QStringList none{"", "", ""};
    QTest::newRow("a new address with its province")
        << none << "广东省广州市天河区体育西路1号"
        << QStringList{"广东省", "广州市", "天河区", "体育西路1号", "广州市"};
    QTest::newRow("a new address without its province")
        << none << "广州市天河区体育西路1号" << QStringList{"广东省", "广州市", "天河区", "体育西路1号", "广州市"};
    // 昆山市 fills the county and also becomes the destination, where other rows take the city.
    QTest::newRow("a new address naming a county-level city")
        << none << "江苏省苏州市昆山市前进中路100号"
        << QStringList{"江苏省", "苏州市", "昆山市", "前进中路100号", "昆山市"};
    QTest::newRow("the street corrected")
        << none << "文三路91号" << QStringList{"浙江省", "杭州市", "西湖区", "文三路91号", "杭州市"};
    // Typing only the street keeps the province, city and county the first save left.
    QTest::newRow("the same address again")
        << none << "文三路90号" << QStringList{"浙江省", "杭州市", "西湖区", "文三路90号", "杭州市"};
    // The typed county is kept and the address stored whole. The province and city in this row's
    // expected values come from the new address, and the destination is the city.
    QTest::newRow("a county typed, then a new address")
        << QStringList{"", "", "越秀区"} << "广东省广州市天河区体育西路1号"
        << QStringList{"广东省", "广州市", "越秀区", "广东省广州市天河区体育西路1号", "广州市"};
    QTest::newRow("a county typed for the same street")
        << QStringList{"", "", "滨江区"} << "文三路90号"
        << QStringList{"浙江省", "杭州市", "滨江区", "文三路90号", "杭州市"};
    QTest::newRow("every region typed, then a new address")
        << QStringList{"上海市", "上海市", "浦东新区"} << "广东省广州市天河区体育西路1号"
        << QStringList{"上海市", "上海市", "浦东新区", "广东省广州市天河区体育西路1号", "上海市"};
    // Unlike 滨江区 in the row before, 桐庐县 is expected to be stored as the destination itself.
    QTest::newRow("a county that is its own destination typed")
        << QStringList{"", "", "桐庐县"} << "文三路90号"
        << QStringList{"浙江省", "杭州市", "桐庐县", "文三路90号", "桐庐县"};
}

void TstManualEntry::nextOrderTakesItsOwnRegions()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, address);
    QFETCH(QStringList, stored);
    // What the box held is selected and deleted; key events carry Latin text only, other text
    // is typed as input-method text.
    auto type = [](QLineEdit *box, const QString &text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClicks(box, QString(c));
            } else {
                QInputMethodEvent e;
                e.setCommitString(QString(c));
                QCoreApplication::sendEvent(box, &e);
            }
        }
        QCOMPARE(box->text(), text);
    };
    Form_sglr *f = openForm();
    // The first order gives no destination. The plan is asked with the split parts alone,
    // "浙江省杭州市西湖区文三路90号", and buy_end is then stored as 杭州市.
    type(f->Text_buy_address_NEW, QStringLiteral("杭州市西湖区文三路90号"));
    TestUi::click(f->Command_save_cont);
    QCOMPARE(last(QStringLiteral("buy_address_sheng")), QStringLiteral("浙江省"));
    QCOMPARE(last(QStringLiteral("buy_end")), QStringLiteral("杭州市"));
    QCOMPARE(m_host->kdfaAddresses.value(0), QStringLiteral("浙江省杭州市西湖区文三路90号"));

    type(f->Text_buy_name_NEW, QStringLiteral("赵六"));
    const std::array<QLineEdit *, 3> regions{f->Text_buy_address_sheng, f->Text_buy_address_shi,
                                             f->Text_buy_address_xian};
    // An empty entry in `typed` leaves that box holding what the first save put there.
    for (size_t i = 0; i < regions.size(); ++i) {
        if (!typed.at(int(i)).isEmpty())
            type(regions[i], typed.at(int(i)));
    }
    type(f->Text_buy_address_NEW, address);
    TestUi::click(f->Command_save_cont);
    QCOMPARE(orders(), 2);
    QCOMPARE(last(QStringLiteral("buy_name")), QStringLiteral("赵六"));
    QStringList got;
    // The column order matches the `stored` column of the data table.
    for (const char *c : {"buy_address_sheng", "buy_address_shi", "buy_address_xian", "buy_address", "buy_end"})
        got << last(QString::fromLatin1(c));
    QCOMPARE(got, stored);
    // The window shows what was stored; the plan was asked with it.
    QCOMPARE((QStringList{f->Text_buy_address_sheng->text(), f->Text_buy_address_shi->text(),
                          f->Text_buy_address_xian->text(), f->Text_buy_address_NEW->text(), f->Text_end->text()}),
             stored.mid(0, 4) << QString());
    QCOMPARE(m_host->kdfaAddresses.value(1), stored.mid(0, 4).join(QString()));
}

// An empty plan answer still saves, with an empty delivery. No contents-name file is written, so
// buy_njpm is empty too.
void TstManualEntry::noCourierChosen()
{
    m_host->planCourier.clear();
    Form_sglr *f = openForm();
    TestUi::click(f->Command_save_cont);
    QCOMPARE(m_host->messages, QStringList{Added});
    QCOMPARE(last(QStringLiteral("delivery")), QString());
    // Without a contents-name file the contents name stays empty.
    QCOMPARE(last(QStringLiteral("buy_njpm")), QString());
}

// A save drops the list's seller condition and keeps "kd_sign = 0" with its " and " prefix. It
// rewrites the caption to 所有的 and the seller combo to 所有. File_count 1 shows the list reloaded
// with the new order.
void TstManualEntry::sellerFilterDropped()
{
    ListState &s = m_list->state();
    s.List_where.clear();
    s.List_where.add(QStringLiteral("my_id = ?"), {QStringLiteral("拍拍:铺")}).add(QStringLiteral("kd_sign = 0"));
    s.List_caption = QStringLiteral("筛选:ID为[拍拍:铺]的快递单未打印的订单");
    m_list->filterBar()->Combo_my_id->setEditText(QStringLiteral("拍拍:铺"));
    Form_sglr *f = openForm();
    TestUi::click(f->Command_save_cont);
    QCOMPARE(s.List_where.sql(), QStringLiteral(" and kd_sign = 0"));
    QCOMPARE(s.List_caption, QStringLiteral("筛选:ID为[所有的]的快递单未打印的订单"));
    QCOMPARE(m_list->filterBar()->Combo_my_id->currentText(), QStringLiteral("所有"));
    QCOMPARE(m_list->state().File_count, 1);
}

// A save clears the search condition, the caption and the search text, leaving the list
// unfiltered.
void TstManualEntry::searchCleared()
{
    ListState &s = m_list->state();
    s.List_where.clear();
    s.List_where.add(QStringLiteral("my_id like ?"), {QStringLiteral("%拍拍%")});
    s.List_caption = QStringLiteral("搜索:发件人ID");
    m_list->filterBar()->Text_key->setText(QStringLiteral("拍拍"));
    Form_sglr *f = openForm();
    TestUi::click(f->Command_save_cont);
    QVERIFY(s.List_where.isEmpty());
    QCOMPARE(s.List_caption, QString());
    QCOMPARE(m_list->filterBar()->Text_key->text(), QString());
}

// Saving the same form twice stores two rows; no duplicate check stops it. The second save reads
// the already split boxes.
void TstManualEntry::saveTwiceStoresTwice()
{
    Form_sglr *f = openForm();
    TestUi::click(f->Command_save_cont);
    TestUi::click(f->Command_save_cont);
    QCOMPARE(orders(), 2);
    QCOMPARE(m_host->messages, (QStringList{Added, Added}));
    // The second save took the split address as the window showed it.
    QCOMPARE(last(QStringLiteral("buy_address_sheng")), QStringLiteral("浙江省"));
}

// Command_zdsb fills name and address from the clipboard's full-width-comma fields, ignoring the
// empty field. Command_qingkong then clears the name and goods but keeps the sender key, tracking
// number and courier.
void TstManualEntry::clearButton()
{
    Form_sglr *f = openForm();
    f->Text_order_wuliu_code->setText(QStringLiteral("SF1"));
    f->Combo_kdgs->setEditText(QStringLiteral("木棉速递"));
    QGuiApplication::clipboard()->setText(QStringLiteral("张三，138，，上海 浦东，200120"));
    TestUi::click(f->Command_zdsb);
    QCOMPARE(f->Text_buy_name_NEW->text(), QStringLiteral("张三"));
    QCOMPARE(f->Text_buy_address_NEW->text(), QStringLiteral("上海 浦东"));
    TestUi::click(f->Command_qingkong);
    QCOMPARE(f->Text_buy_name_NEW->text(), QString());
    QCOMPARE(f->Text_buy_goods_NEW->toPlainText(), QString());
    QCOMPARE(f->Text_Me_id_NEW->text(), QStringLiteral("淘宝:小店"));
    QCOMPARE(f->Text_order_wuliu_code->text(), QStringLiteral("SF1"));
    QCOMPARE(f->Combo_kdgs->currentText(), QStringLiteral("木棉速递"));
}

// Fields come in different orders and with either full-width or ASCII commas. A field holding two
// numbers separated by a space fills phone 1 and phone 2.
void TstManualEntry::pastedConsigneeStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("stored"); // name, phone 1, phone 2, post code, province, city, county, address
    QTest::newRow("name, phone, address, post code")
        << "林小雨，13912345678，北京市朝阳区望京街道阜通东大街6号1201，100102"
        << QStringList{"林小雨", "13912345678", "",       "100102",
                       "北京市", "北京市",      "朝阳区", "望京街道阜通东大街6号1201"};
    QTest::newRow("a long name first")
        << "买买提·艾力，15909911234，，新疆维吾尔自治区乌鲁木齐市天山区解放北路88号502，830002"
        << QStringList{"买买提·艾力",      "15909911234", "",       "830002",
                       "新疆维吾尔自治区", "乌鲁木齐市",  "天山区", "解放北路88号502"};
    QTest::newRow("address first, ASCII commas")
        << "浙江省杭州市西湖区文三路100号,310000,张三,13800138000 0571-88886666"
        << QStringList{"张三", "13800138000", "0571-88886666", "310000", "浙江省", "杭州市", "西湖区", "文三路100号"};
}

// After the first save the window holds split parts. The test adds a stale destination, zip code
// and phone 2. The paste must clear the province and destination, and the stored zip code and
// phone 2 must come from the pasted text, empty when it has none, rather than "310000" or
// "0571-1".
void TstManualEntry::pastedConsigneeStored()
{
    QFETCH(QString, text);
    QFETCH(QStringList, stored);
    // The window still holds the order saved before: its address parts must not stay.
    Form_sglr *f = openForm();
    TestUi::click(f->Command_save_cont);
    QCOMPARE(f->Text_buy_address_sheng->text(), QStringLiteral("浙江省"));
    f->Text_end->setText(QStringLiteral("杭州"));
    f->Text_buy_zipcode_NEW->setText(QStringLiteral("310000"));
    f->Text_buy_phone2_NEW->setText(QStringLiteral("0571-1"));
    QGuiApplication::clipboard()->setText(text);
    TestUi::click(f->Command_zdsb);
    QCOMPARE(f->Text_buy_address_sheng->text(), QString());
    QCOMPARE(f->Text_end->text(), QString());
    TestUi::click(f->Command_save_cont);
    QCOMPARE(orders(), 2);
    const QStringList columns{"buy_name",          "buy_phone1",      "buy_phone2",       "buy_zipcode",
                              "buy_address_sheng", "buy_address_shi", "buy_address_xian", "buy_address"};
    QStringList got;
    for (const QString &c : columns)
        got << last(c);
    QCOMPARE(got, stored);
}

QTEST_MAIN(TstManualEntry)
#include "tst_manual_entry.moc"
