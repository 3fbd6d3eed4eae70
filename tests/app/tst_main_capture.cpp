// Storing captured orders inside the main window, on a real SQLite file: the repeat tests, the
// seller step with its confirmation panel, the columns and their limits, the buyer merge, the
// list filter, the counts, a new seller, and the capture run's guard against a second start.
#include "DemoFolder.h"
#include "SellerPanelAnswer.h"
#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/Capture.h"
#include "capture/CaptureHistory.h"
#include "capture/DecodingFiles.h"
#include "capture/widgets/OrderStore.h"
#include "capture/PageKey.h"
#include "capture/widgets/Picture_my_id_select.h"
#include "capture/SellerBindings.h"
#include "common/Http.h"
#include "app/ProgressLine.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/EndlessServer.h"
#include "support/MainWindowFixture.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "VendorServer.h"
#include "support/Ceiling.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

namespace {

// One captured order: 15 fields, the given ones set.
QString order(const QMap<int, QString> &fields)
{
    // Builds the text of one captured record. Each of the 15 slots starts empty and only the given
    // field numbers are filled. The record starts with "{|D|}" and its fields are joined by
    // "{|B|}". For example, {0: "s", 1: "n"} gives "{|D|}s{|B|}n" followed by thirteen more
    // "{|B|}" separators with nothing between them.
    QStringList f(15);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        f[it.key()] = it.value();
    return QStringLiteral("{|D|}") + f.join(QStringLiteral("{|B|}"));
}

// A typical order: seller in field 0, order number in 1, buyer account in 2, buyer name in 3,
// address in 11 and one goods line in 12. The default address is a Beijing one, so the split, end
// point and courier come from the installed courier plan.
QString simple(const QString &seller, const QString &number, const QString &buyer = QStringLiteral("buyer"),
               const QString &address = QStringLiteral("北京市朝阳区望京街道1号"))
{
    return order({{0, seller}, {1, number}, {2, buyer}, {3, QStringLiteral("张三")}, {11, address},
                  {12, QStringLiteral("商品甲 1 10")}});
}

// Reads one column of the order with this order_sign. COLLATE BINARY makes the number match
// exactly, case included. The column name is put into the SQL text, while the number is bound. A
// NULL comes back as "<null>", so tests can tell an unset column from an empty one.
QString column(const QString &orderSign, const QString &name)
{
    const QVariant v =
        Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE order_sign = ? COLLATE BINARY").arg(name), {orderSign});
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// Counts rows of order_data matching a SQL condition, with its values bound in order. The default
// condition counts every row.
int count(const QString &where = QStringLiteral("1 = 1"), const QVariantList &values = {})
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE ") + where, values).toInt();
}

// Two seller keys, "shop type:ID", that init() adds as senders before each window starts.
const QString A = QStringLiteral("淘宝:abcdef");
const QString B = QStringLiteral("拍拍:uvwxyz");

} // namespace

// Each test calls Capture::RuKU directly with record text, or starts a run the way the window
// does: it sets g_cmd and IE_Text, then gives Timer_tq an interval. Each test has a fresh program
// folder and database.
class TestMainCapture : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void repeatsAndSkips();
    void everyOrderInTheTable();
    void wholeHistoryEntries();
    void buyersMergeByEqualAccount();
    void twoSellersKeepTheirHistories();
    void overLongValuesAreLeftOut();
    void shortRecordIsPassedOver();
    void columns_data();
    void columns();
    void contentsNamesPerSeller();
    void emptyRecordTextFiltersNothing();
    void newSellerGetsAProfile();
    void confirmationPanelAsksOnce();
    void valuesWithQuotes();
    void secondStartWaitsForTheFirst();
    void upgradeDemand_data();
    void upgradeDemand();
    void runReplies_data();
    void runReplies();
    void firstUseHint();
    void hugeDecodingFileReplyIsDropped();

private:
    std::unique_ptr<Form_Main> start();
    std::unique_ptr<MainWindowFixture> m_fx;
};

// The fixture is rebuilt for every test, so no database rows, history files or bindings carry
// over. The seed runs before start(), so the couriers and both senders exist when the window first
// reads them.
void TestMainCapture::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    m_fx->seed([] {
        DemoFolder::installCouriers(QStringLiteral(VQPO_DEMO_CONTENT));
        for (const QString &key : {A, B})
            MainWindowFixture::addSender(key);
    });
}

void TestMainCapture::cleanup()
{
    m_fx.reset();
}

// Default start options: the browsers stay closed.
std::unique_ptr<Form_Main> TestMainCapture::start()
{
    return m_fx->start();
}

// A1 is already in the table and A2 is in A's history, so only A3 is stored. The table's A1 is
// left out of the counts, while A2 counts as a repeat: 2 captured, 1 repeat, 1 valid. The table
// ends with 2 rows, the old A1 and the new A3.
void TestMainCapture::repeatsAndSkips()
{
    auto f = start();
    TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("my_id"), A}, {QStringLiteral("order_sign"), QStringLiteral("A1")}});
    QVERIFY(TextFile::writeOneLine(CaptureHistory::fileOf(A), QStringLiteral("|A2")));
    const int stored = f->capture()->RuKU(simple(A, QStringLiteral("A1")) + simple(A, QStringLiteral("A2")) +
                                          simple(A, QStringLiteral("A3")));
    QCOMPARE(stored, 1);
    QCOMPARE(count(), 2);
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), QStringLiteral("提示:本次提取订单2个，重复订单1个，有效订单1个。  "));
    QVERIFY(f->progressLine()->isVisible());
    QCOMPARE(f->Timer_ys->Interval(), 4000);
    QCOMPARE(f->Guide_step, 1);
    QVERIFY(m_fx->shown.isEmpty());
    // The stored number goes in front of the older history entries.
    QCOMPARE(TextFile::read(CaptureHistory::fileOf(A)), QStringLiteral("|A3|A2\r\n"));
    // The list shows the seller's unprinted orders.
    const ListState &state = f->orders()->state();
    // The list condition keeps its value as a bound parameter rather than in the SQL text.
    QCOMPARE(state.List_where.sql(), QStringLiteral(" and my_id = ? and kd_sign = 0"));
    QCOMPARE(state.List_where.values(), QVariantList{A});
    // The status line names this list alone, not the list shown before (all unprinted orders).
    QCOMPARE(state.List_caption, QStringLiteral("ID为[淘宝:abcdef]的未打快递单的数据"));
    QCOMPARE(f->orders()->display().frame().Lblinfo->text(),
             QStringLiteral("ID为[淘宝:abcdef]的未打快递单的数据  总计2条 共1页 第1页"));
    QCOMPARE(f->orders()->filterBar()->Combo_dy_state->currentText(), QStringLiteral("快递单未打"));
    QCOMPARE(f->orders()->List_rs().RecordCount(), 2);
}

// The table rows have no my_id, yet they still block A's orders, so the table check matches the
// order number alone, not the seller. When every order is already in the table, nothing is counted
// and one message gives the number left out.
void TestMainCapture::everyOrderInTheTable()
{
    auto f = start();
    for (const char *n : {"B1", "B2", "B3"})
        TestFolder::insertRow(QStringLiteral("order_data"), {{QStringLiteral("order_sign"), QString::fromLatin1(n)}});
    QCOMPARE(f->capture()->RuKU(simple(A, QStringLiteral("B1")) + simple(A, QStringLiteral("B2")) +
                                simple(A, QStringLiteral("B3"))),
             0);
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), QStringLiteral("提示:本次提取订单0个，重复订单0个，有效订单0个。  "));
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("提取过的订单有[3]个不能重复提取，请在软件界面的上部[筛选]里面查找，找到后，勾选，打印！|64|Velto打单")});
}

// The history holds "12345", and the number "123" is a part of it. It is still stored, so history
// entries are matched whole rather than by substring.
void TestMainCapture::wholeHistoryEntries()
{
    auto f = start();
    QVERIFY(TextFile::writeOneLine(CaptureHistory::fileOf(A), QStringLiteral("|12345")));
    QCOMPARE(f->capture()->RuKU(simple(A, QStringLiteral("123")) + simple(A, QStringLiteral("12345"))), 1);
    QCOMPARE(column(QStringLiteral("123"), QStringLiteral("my_id")), A);
    QCOMPARE(count(), 1);
    // Only the whole match 12345 is counted as a repeat.
    QCOMPARE(f->capture()->store().lastCounts().repeats, 1);
    QCOMPARE(TextFile::read(CaptureHistory::fileOf(A)), QStringLiteral("|123|12345\r\n"));
}

// Merging needs equal buyer accounts. "xab" contains "ab" but stays a parcel of its own.
void TestMainCapture::buyersMergeByEqualAccount()
{
    auto f = start();
    // Two orders of "ab" and one of "xab", in one run.
    const int stored = f->capture()->RuKU(simple(A, QStringLiteral("M1"), QStringLiteral("ab")) +
                                          simple(A, QStringLiteral("M2"), QStringLiteral("xab")) +
                                          simple(A, QStringLiteral("M3"), QStringLiteral("ab")));
    QCOMPARE(stored, 3);
    // The newest mark leads: M3 absorbs M1; xab stays alone.
    QCOMPARE(column(QStringLiteral("M3"), QStringLiteral("dj_type")), QStringLiteral("1"));
    QCOMPARE(column(QStringLiteral("M1"), QStringLiteral("dj_type")), QStringLiteral("-1"));
    QCOMPARE(column(QStringLiteral("M2"), QStringLiteral("dj_type")), QStringLiteral("0"));
    QCOMPARE(column(QStringLiteral("M3"), QStringLiteral("buy_goods")), QStringLiteral("商品甲 1 10\r\n商品甲 1 10"));
    QVERIFY(f->orders()->state().Select_ids.isEmpty());
    // The list shows the two parcels.
    QCOMPARE(f->orders()->List_rs().RecordCount(), 2);
}

// Histories are kept per seller. "old-a" is in A's history but is stored for B.
void TestMainCapture::twoSellersKeepTheirHistories()
{
    auto f = start();
    QVERIFY(TextFile::writeOneLine(CaptureHistory::fileOf(A), QStringLiteral("|old-a")));
    QCOMPARE(f->capture()->RuKU(simple(A, QStringLiteral("a1")) + simple(B, QStringLiteral("b1")) +
                                simple(A, QStringLiteral("a2")) + simple(B, QStringLiteral("old-a"))),
             4);
    // Numbers new in this run go in capture order, a1 then a2, before A's older entry.
    QCOMPARE(TextFile::read(CaptureHistory::fileOf(A)), QStringLiteral("|a1|a2|old-a\r\n"));
    QCOMPARE(TextFile::read(CaptureHistory::fileOf(B)), QStringLiteral("|b1|old-a\r\n"));
    // The list follows the last order's seller.
    QCOMPARE(f->orders()->state().List_where.values(), QVariantList{B});
}

// A 21-character tracking number (field 7) and a 51-character buyer name (field 3) are each left
// NULL. The order itself is still stored, and the note names each column with the length it had.
void TestMainCapture::overLongValuesAreLeftOut()
{
    auto f = start();
    const QString tracking = QString(21, u'7');
    const QString name = QString(51, u'名');
    QCOMPARE(f->capture()->RuKU(order({{0, A}, {1, QStringLiteral("L1")}, {3, name}, {7, tracking},
                                       {11, QStringLiteral("上海市浦东新区张江路1号")}}) +
                                simple(A, QStringLiteral("L2"))),
             2);
    QCOMPARE(column(QStringLiteral("L1"), QStringLiteral("wuliu_code")), QStringLiteral("<null>"));
    QCOMPARE(column(QStringLiteral("L1"), QStringLiteral("buy_name")), QStringLiteral("<null>"));
    QCOMPARE(column(QStringLiteral("L2"), QStringLiteral("buy_name")), QStringLiteral("张三"));
    // The note lists the columns in that order, each after a CRLF.
    QCOMPARE(f->capture()->store().Ruku_Note, QStringLiteral("\r\n[buy_name]超长51\r\n[wuliu_code]超长21"));
    // The upload form opens in the service panel.
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());
    QVERIFY(!f->orders()->display().frame().Picture_turnpage->isVisible());
    QVERIFY(!f->progressLine()->isVisible());
    QCOMPARE(TestFolder::errLog(), QString());
}

// A record with only three fields is passed over and logged once under A20. The complete record
// after it is still stored.
void TestMainCapture::shortRecordIsPassedOver()
{
    auto f = start();
    QCOMPARE(f->capture()->RuKU(QStringLiteral("{|D|}") + A + QStringLiteral("{|B|}S1{|B|}x") + simple(A, QStringLiteral("S2"))), 1);
    QCOMPARE(count(), 1);
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).section(u'|', 1, 1), QStringLiteral("A20"));
}

// Fields and expected columns are given as maps with string keys. columns() turns the field keys
// into numbers.
void TestMainCapture::columns_data()
{
    QTest::addColumn<QVariantMap>("fields"); // field number → text
    QTest::addColumn<QVariantMap>("expected"); // column → text ("<null>" unset)

    // NumSign takes the digits of the memo (field 14) when it has any, so "备注12a3" gives 123.
    // Otherwise it takes the digits of the order number: with memo "无", "N-78" gives 78. With
    // digits in neither, it stays NULL.
    QTest::newRow("digits of the memo") << QVariantMap{{"1", "N-77"}, {"14", "备注12a3"}, {"11", "北京市朝阳区1号"}}
                                        << QVariantMap{{"NumSign", "123"}, {"seller_mem", "备注12a3"}};
    QTest::newRow("digits of the number") << QVariantMap{{"1", "N-78"}, {"14", "无"}, {"11", "北京市朝阳区1号"}}
                                          << QVariantMap{{"NumSign", "78"}};
    QTest::newRow("no digits") << QVariantMap{{"1", "N-x"}, {"11", "北京市朝阳区1号"}} << QVariantMap{{"NumSign", "<null>"}};
    // buy_end is the city when the county ends in 区. A 县 county gives the county itself, and a 区
    // with no city gives NULL.
    QTest::newRow("county with 区") << QVariantMap{{"1", "E1"}, {"8", "北京"}, {"9", "北京市"}, {"10", "朝阳区"}, {"11", "望京1号"}}
                                    << QVariantMap{{"buy_end", "北京市"}, {"buy_address", "望京1号"}, {"delivery", "木棉速递"}};
    QTest::newRow("county") << QVariantMap{{"1", "E2"}, {"8", "北京"}, {"9", "北京市"}, {"10", "昌平县"}, {"11", "x"}}
                            << QVariantMap{{"buy_end", "昌平县"}};
    QTest::newRow("区 without city") << QVariantMap{{"1", "E3"}, {"8", "北京"}, {"10", "朝阳区"}, {"11", "x"}}
                                     << QVariantMap{{"buy_end", "<null>"}};
    // With fields 8 to 10 empty, the address in field 11 is split into province, city, county and
    // the rest. Each province's courier comes from the installed plan: 北京 gets 木棉速递, while 广西 and
    // 江苏 get 青禾快运.
    QTest::newRow("split: municipality") << QVariantMap{{"1", "S1"}, {"11", "北京市朝阳区望京街道1号"}}
                                         << QVariantMap{{"buy_address_sheng", "北京市"}, {"buy_address_shi", "北京市"},
                                                        {"buy_address_xian", "朝阳区"}, {"buy_address", "望京街道1号"},
                                                        {"buy_end", "北京市"}, {"delivery", "木棉速递"}};
    QTest::newRow("split: autonomous region")
        << QVariantMap{{"1", "S2"}, {"11", "广西壮族自治区南宁市青秀区民族大道88号"}}
        << QVariantMap{{"buy_address_sheng", "广西壮族自治区"}, {"buy_address_shi", "南宁市"}, {"buy_address_xian", "青秀区"},
                       {"buy_address", "民族大道88号"}, {"delivery", "青禾快运"}};
    QTest::newRow("split: county-level city") << QVariantMap{{"1", "S3"}, {"11", "江苏省苏州市昆山市前进中路100号"}}
                                              << QVariantMap{{"buy_address_shi", "苏州市"}, {"buy_address_xian", "昆山市"},
                                                             {"buy_end", "昆山市"}, {"delivery", "青禾快运"}};
}

// The seller is always A. The test's field keys become field numbers before the record is built.
void TestMainCapture::columns()
{
    QFETCH(QVariantMap, fields);
    QFETCH(QVariantMap, expected);
    auto f = start();
    QMap<int, QString> F{{0, A}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        F[it.key().toInt()] = it.value().toString();
    QCOMPARE(f->capture()->RuKU(order(F)), 1);
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // F[1] is the order number set by the row. Every row sets field 1, so it is never empty
        // here.
        QString got = column(F[1], it.key());
        // A NumSign that is read back as a number, such as 123.0, is rounded to whole digits
        // before the text compare.
        if (it.key() == u"NumSign" && got != u"<null>")
            got = QString::number(got.toDouble(), 'f', 0);
        QCOMPARE(got, it.value().toString());
    }
}

// Seller C exists only in my_data. It is written before start() with the database opened and
// closed around it, so the window finds it already there.
void TestMainCapture::contentsNamesPerSeller()
{
    const QString C = QStringLiteral("淘宝:thirdone");
    QVERIFY(Database::open());
    Database::execute(QStringLiteral("INSERT INTO my_data (my_idh, my_Co) VALUES (?, ?)"), {C, C});
    Database::close();
    auto f = start();
    // Each seller's contents file is named by its key with ';' in place of ':'. Its line is a
    // leading mark, an optional fixed name, "[NJF]" and then the words to look for.
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/淘宝;abcdef.njp")), QStringLiteral("0[NJF]衣服 鞋子")));
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/拍拍;uvwxyz.njp")), QStringLiteral("1顺丰件[NJF]衣服 鞋子")));
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/淘宝;thirdone.njp")), QStringLiteral("x[NJF]衣服")));
    const auto withGoods = [](const QString &seller, const QString &n, const QString &goods) {
        return order({{0, seller}, {1, n}, {11, QStringLiteral("北京市朝阳区1号")}, {12, goods}});
    };
    QCOMPARE(f->capture()->RuKU(withGoods(A, QStringLiteral("C1"), QStringLiteral("红色衣服")) +
                                withGoods(B, QStringLiteral("C2"), QStringLiteral("红色衣服")) +
                                withGoods(A, QStringLiteral("C3"), QStringLiteral("鞋子和衣服")) +
                                withGoods(C, QStringLiteral("C4"), QStringLiteral("衣服")) +
                                withGoods(A, QStringLiteral("C5"), QStringLiteral("帽子"))),
             5);
    // With mark 0, the words found in the goods are listed in the file's order, not the goods'
    // order: "鞋子和衣服" gives "衣服 鞋子". With mark 1, B always gets its fixed name "顺丰件".
    QCOMPARE(column(QStringLiteral("C1"), QStringLiteral("buy_njpm")), QStringLiteral("衣服"));
    QCOMPARE(column(QStringLiteral("C2"), QStringLiteral("buy_njpm")), QStringLiteral("顺丰件"));
    QCOMPARE(column(QStringLiteral("C3"), QStringLiteral("buy_njpm")), QStringLiteral("衣服 鞋子"));
    // C's mark "x" gives empty text, and so do goods that match no word. The column is empty
    // rather than NULL, and nothing is logged.
    QCOMPARE(column(QStringLiteral("C4"), QStringLiteral("buy_njpm")), QString());
    QCOMPARE(column(QStringLiteral("C5"), QStringLiteral("buy_njpm")), QString());
    QVERIFY(TestFolder::errLog().isEmpty());
}

// An empty record text stores nothing and leaves the list's condition and caption as they were.
void TestMainCapture::emptyRecordTextFiltersNothing()
{
    auto f = start();
    // An unprinted order with an empty address and an empty seller, twice for one buyer: no
    // run may merge them.
    for (const char *n : {"E1", "E2"})
        TestFolder::insertRow(QStringLiteral("order_data"),
                              {{QStringLiteral("order_sign"), QString::fromLatin1(n)}, {QStringLiteral("buy_id"), QStringLiteral("b")},
                               {QStringLiteral("my_id"), QString()}, {QStringLiteral("buy_address"), QString()},
                               {QStringLiteral("NumSign"), 1}});
    const ListCondition before = f->orders()->state().List_where;
    const QString caption = f->orders()->state().List_caption;
    QCOMPARE(f->capture()->RuKU(QString()), 0);
    QCOMPARE(f->orders()->state().List_where, before);
    QCOMPARE(f->orders()->state().List_caption, caption);
    QCOMPARE(count(QStringLiteral("dj_type = 0")), 2);
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), QStringLiteral("提示:本次提取订单0个，重复订单0个，有效订单0个。  "));
    QVERIFY(m_fx->shown.isEmpty());
}

// The binding maps the page's seller "page7" to "淘宝:newshop", so the order is stored under the
// bound key.
void TestMainCapture::newSellerGetsAProfile()
{
    auto f = start();
    QVERIFY(TextFile::writeOneLine(SellerBindings::path(), QStringLiteral("[1]page7[2]淘宝:newshop[3]")));
    QCOMPARE(f->capture()->RuKU(simple(QStringLiteral("page7"), QStringLiteral("N1"))), 1);
    QCOMPARE(column(QStringLiteral("N1"), QStringLiteral("my_id")), QStringLiteral("淘宝:newshop"));
    // A seller not yet known gets a profile: my_Co is set to its key, and FaHuoSet starts with the
    // default "标题[FAHUO]" text.
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:newshop"), QStringLiteral("my_Co")), QStringLiteral("淘宝:newshop"));
    QVERIFY(TestFolder::stored(QStringLiteral("淘宝:newshop"), QStringLiteral("FaHuoSet")).startsWith(QStringLiteral("标题[FAHUO]")));
    // One guide message is shown. Then the seller editor opens with the ID filled in and locked,
    // and the main window is hidden. The editor is hidden at the end so the next test starts with
    // no editor open.
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY(m_fx->shown.at(0).startsWith(QStringLiteral("【无障碍使用软件引导】\r\n\r\n淘宝:newshop 的信息没有设置。")));
    Form_Myinfo *editor = f->sellers()->myinfo();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->Text_my_idh->text(), QStringLiteral("淘宝:newshop"));
    QVERIFY(!editor->Text_my_idh->isEnabled());
    QVERIFY(!f->isVisible());
    editor->hide();
}

void TestMainCapture::confirmationPanelAsksOnce()
{
    auto f = start();
    // The panel is answered in advance. The ID's surrounding spaces are trimmed, so the stored key
    // is A.
    answerSellerPanel(*f, QStringLiteral("淘宝"), QStringLiteral("  abcdef "));
    // Two orders from an unknown page seller and one with no seller. The panel is asked once and
    // its answer serves all three.
    QCOMPARE(f->capture()->RuKU(simple(QStringLiteral("天猫:xyz"), QStringLiteral("P1")) +
                                simple(QStringLiteral("天猫:xyz"), QStringLiteral("P2")) +
                                simple(QString(), QStringLiteral("P3"))),
             3);
    for (const char *n : {"P1", "P2", "P3"})
        QCOMPARE(column(QString::fromLatin1(n), QStringLiteral("my_id")), A);
    // Only the page seller 天猫:xyz is bound. The empty seller of P3 gets no binding line.
    QCOMPARE(TextFile::readLines(SellerBindings::path()), QStringList{QStringLiteral("[1]天猫:xyz[2]淘宝:abcdef[3]")});
    Picture_my_id_select *panel = f->capture()->sellerPanel();
    QVERIFY(!panel->isVisible());
    // The panel keeps the page's ID after the run, but the store's chosen ID is cleared.
    QCOMPARE(panel->pageId(), QStringLiteral("天猫:xyz"));
    QCOMPARE(f->capture()->store().My_id_select, QString());
    // The shop type of the page, when the panel knows it, is preset; a blank ID is refused.
    panel->Combo_fjr->setEditText(QStringLiteral("   "));
    panel->show();
    QTest::mouseClick(panel->Command_my_id_select, Qt::LeftButton);
    QVERIFY(panel->isVisible());
    QCOMPARE(m_fx->shown.last(), QStringLiteral("您的ID不能空，可以手动填!|64|提示"));
    panel->hide();
}

// Single quotes in seller, number, buyer and address must survive storing, merging and the repeat
// check.
void TestMainCapture::valuesWithQuotes()
{
    const QString quoted = QStringLiteral("淘宝:a'bcdef");
    QVERIFY(Database::open());
    Database::execute(QStringLiteral("INSERT INTO my_data (my_idh, my_Co) VALUES (?, ?)"), {quoted, quoted});
    Database::close();
    auto f = start();
    QCOMPARE(f->capture()->RuKU(simple(quoted, QStringLiteral("Q'1"), QStringLiteral("b'1"), QStringLiteral("x'路1号")) +
                                simple(quoted, QStringLiteral("Q'2"), QStringLiteral("b'1"), QStringLiteral("x'路1号"))),
             2);
    QCOMPARE(column(QStringLiteral("Q'1"), QStringLiteral("my_id")), quoted);
    // Q'2 leads the merge of the two orders of buyer "b'1".
    QCOMPARE(column(QStringLiteral("Q'2"), QStringLiteral("dj_type")), QStringLiteral("1"));
    // The same number again is a repeat and stores nothing. No error is logged throughout.
    QCOMPARE(f->capture()->RuKU(simple(quoted, QStringLiteral("Q'1"))), 0);
    QVERIFY(TestFolder::errLog().isEmpty());
}

void TestMainCapture::secondStartWaitsForTheFirst()
{
    auto f = start();
    // Two pages with decoding files of their own; the first names an unknown seller.
    const QString script = QStringLiteral("SET^0^=^%1{|}SET^1^=^%2{|}SET^2^=^b{|}SET^11^=^北京市朝阳区1号{|}SETALL^");
    const QString first = QStringLiteral("http://shop.example/first.htm");
    const QString second = QStringLiteral("http://shop.example/second.htm");
    QVERIFY(DecodingFiles::save(PageKey::Code_Key(first), QStringLiteral("1"), script.arg(QStringLiteral("天猫:xyz"), QStringLiteral("F1"))));
    QVERIFY(DecodingFiles::save(PageKey::Code_Key(second), QStringLiteral("1"), script.arg(B, QStringLiteral("S1"))));
    Capture *c = f->capture();
    bool secondStarted = false;
    // The timer polls every 50 ms for the seller panel that the first run opens for the unknown
    // 天猫:xyz.
    auto *timer = new QTimer(f.get());
    timer->setInterval(50);
    connect(timer, &QTimer::timeout, f.get(), [&, timer] {
        Picture_my_id_select *panel = c->sellerPanel();
        if (!panel->isVisible())
            return;
        if (!secondStarted) {
            // A second start while the first run waits for the user: it is taken (the timer
            // stops) and kept for after the first run.
            secondStarted = true;
            timer->stop();
            f->g_cmd = second;
            c->IE_Text = QStringLiteral("[MYIE]second page");
            f->Timer_tq->setInterval(10);
            // Timer_tq's interval going back to 0 shows that the second start was taken. The first
            // run is still busy, and nothing is stored yet.
            QTRY_COMPARE_WITH_TIMEOUT(f->Timer_tq->Interval(), 0, TestWait::Ceiling);
            QVERIFY(c->isBusy());
            QCOMPARE(count(), 0);
            timer->start();
            return;
        }
        // On the next visible tick, the panel is answered with A. This lets the first run finish,
        // and the kept second run follows.
        timer->stop();
        panel->Combo_shoptype->setEditText(QStringLiteral("淘宝"));
        panel->Combo_fjr->setEditText(QStringLiteral("abcdef"));
        QTest::mouseClick(panel->Command_my_id_select, Qt::LeftButton);
    });
    timer->start();
    f->g_cmd = first;
    c->IE_Text = QStringLiteral("[MYIE]first page");
    f->Timer_tq->setInterval(10);
    // The first run stores F1 under the answered seller, and the second stores S1 under its own
    // seller B, with no panel.
    QTRY_COMPARE_WITH_TIMEOUT(count(), 2, TestWait::Ceiling);
    QCOMPARE(column(QStringLiteral("F1"), QStringLiteral("my_id")), A);
    QCOMPARE(column(QStringLiteral("S1"), QStringLiteral("my_id")), B);
    QTRY_VERIFY_WITH_TIMEOUT(!c->isBusy(), TestWait::Ceiling);
    // The first run kept its own key; the last run's key stays in g_cmd.
    QCOMPARE(f->g_cmd, PageKey::Code_Key(second));
    QCOMPARE(c->Text_Source, QStringLiteral("[MYIE]second page"));
}

void TestMainCapture::upgradeDemand_data()
{
    // Whether Server_Reply_Check reports an upgrade demand for this reply.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("fires");
    // The demand is "VERIFICATION-ERR" anywhere in the reply, in upper case only. Part of the
    // word, lower case or an empty reply does not trigger it.
    QTest::newRow("in the middle") << "[YE]1|VERIFICATION-ERR|x" << true;
    QTest::newRow("at the end") << "abcVERIFICATION-ERR" << true;
    QTest::newRow("lower case") << "verification-err" << false;
    QTest::newRow("first word only") << "VERIFICATION" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMainCapture::upgradeDemand()
{
    QFETCH(QString, reply);
    QFETCH(bool, fires);
    auto f = start();
    f->UpdMsg[3] = QStringLiteral("file:///not-a-web-page"); // nothing is opened outside
    QCOMPARE(f->Server_Reply_Check(reply), fires);
    // When triggered, the upgrade message is shown once and the main window is hidden.
    QCOMPARE(m_fx->shown, fires ? QStringList{QStringLiteral("您需要升级到新版本才能使用！|16|Velto打单-重要提醒")} : QStringList{});
    QCOMPARE(f->isVisible(), !fires);
}

void TestMainCapture::runReplies_data()
{
    QTest::addColumn<QString>("address"); // as handed over
    QTest::addColumn<QString>("reply");   // of code_down.asp
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("answer"); // to a question
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("script"); // Code_Script after the run
    QTest::addColumn<QString>("dat");    // the kept file, "" for none
    QTest::addColumn<QString>("ver");
    QTest::addColumn<QString>("logged"); // "tag|number", or ""
    QTest::addColumn<QString>("progress");

    const QString bl = QStringLiteral("您提取的网页没有买家的地址信息！\r\n请您换个有买家地址信息的页面提取！！|16|Velto打单-提醒");
    const QString counts = QStringLiteral("提示:本次提取订单0个，重复订单0个，有效订单0个。  ");
    // An address on trade.taobao.com with a [BL] reply shows a second, marketplace-specific
    // message. The run then ends before the counts, so the progress line still shows the search
    // message.
    QTest::newRow("[BL] of the marketplace with the second message: the run ends")
        << "http://trade.taobao.com/sold.htm" << "[BL]" << "北京" << int(MsgBoxAnswer::OK)
        << QStringList{bl, QStringLiteral("只有在能看到买家地址的页面才能提取！\r\n"
                                          "请在淘宝的【详情页面】、【发货页面】、【批量发货页面】提取订单！|64|Velto打单")}
        << "" << "" << "" << "" << "提示：初次提取本类页面单据，正在搜索解码文件... ...";
    // On other sites, [BL] shows only the first message, and the run goes on to zero counts.
    QTest::newRow("[BL] of another marketplace: the run goes on")
        << "http://shop.example/sold.htm" << "[BL]" << "北京" << int(MsgBoxAnswer::OK) << QStringList{bl} << "" << "" << ""
        << "" << counts;
    // [NO] asks whether the page has orders (flags 52). Answered No, the run ends with zero
    // counts.
    QTest::newRow("[NO], no region named, answered No")
        << "http://shop.example/list.htm" << "[NO]" << "没有地址" << int(MsgBoxAnswer::No)
        << QStringList{QStringLiteral("软件检测到刚才您提取的页面没有订单信息！\r\n"
                                      "如果您认为有订单信息，请点“是”，否则点“否”。|52|Velto打单-提醒")}
        << "" << "" << "" << "" << counts;
    // A [YE] reply is a version, "|", then the script. Both are kept in the .dat and .ver files,
    // each ending in CRLF. Code_Script gets the script with its line breaks removed.
    QTest::newRow("[YE]: the pair is kept, the script loses its line breaks")
        << "http://shop.example/a.htm" << "[YE]7|SET^0^=^x{|}\r\nSETNULL^1^14" << "p" << int(MsgBoxAnswer::OK)
        << QStringList{} << "SET^0^=^x{|}SETNULL^1^14" << "SET^0^=^x{|}\r\nSETNULL^1^14\r\n" << "7\r\n" << ""
        << counts;
    // A [YE] reply with no "|" is logged as A19|13, and no files are kept.
    QTest::newRow("[YE] without a bar: no decoding file, logged")
        << "http://shop.example/b.htm" << "[YE]7" << "p" << int(MsgBoxAnswer::OK) << QStringList{} << "" << "" << ""
        << "A19|13" << counts;
}

void TestMainCapture::runReplies()
{
    QFETCH(QString, address);
    QFETCH(QString, reply);
    QFETCH(QString, page);
    QFETCH(int, answer);
    QFETCH(QStringList, shown);
    QFETCH(QString, script);
    QFETCH(QString, dat);
    QFETCH(QString, ver);
    QFETCH(QString, logged);
    QFETCH(QString, progress);
    // A local server with one fixed reply for code_down.asp. writeGUrl points the program at it
    // before the window starts.
    VendorServer server;
    QVERIFY(server.listen());
    server.setFixedReply(QStringLiteral("/vqpo/code/code_down.asp"), reply.toUtf8());
    QVERIFY(StartupFiles::writeGUrl(server.baseUrl().toString()));
    auto f = start();
    // The answer the fixture gives to any question box during the run.
    m_fx->answer = answer;
    Capture *c = f->capture();
    f->g_cmd = address;
    c->IE_Text = QStringLiteral("[MYIE]") + page;
    f->Timer_tq->setInterval(10);
    // The run is over when the one request has been made and the capture is no longer busy.
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 1 && !c->isBusy(), TestWait::Ceiling);
    const QString key = PageKey::Code_Key(address);
    // The key goes as the query's "f", whole.
    const QUrlQuery query(server.requests().at(0).section(u'?', 1));
    QCOMPARE(query.queryItemValue(QStringLiteral("f"), QUrl::FullyDecoded), key);
    QCOMPARE(m_fx->shown, shown);
    QCOMPARE(c->Code_Script, script);
    QCOMPARE(QFile::exists(DecodingFiles::datPath(key)), !dat.isEmpty());
    if (!dat.isEmpty()) {
        QCOMPARE(TextFile::read(DecodingFiles::datPath(key)), dat);
        QCOMPARE(TextFile::read(DecodingFiles::verPath(key)), ver);
    }
    // A .ver file never exists without its .dat file.
    QVERIFY(!QFile::exists(DecodingFiles::verPath(key)) || !dat.isEmpty());
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), logged.isEmpty() ? 0 : 1);
    if (!logged.isEmpty())
        QCOMPARE(log.at(0).section(u'|', 1, 2), logged);
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), progress);
    // None of these replies opens the service panel, and none stores an order.
    QVERIFY(!f->browsers()->Picture_www[0]->isVisible());
    QCOMPARE(count(), 0);
}

void TestMainCapture::firstUseHint()
{
    VendorServer server;
    QVERIFY(server.listen());
    QVERIFY(StartupFiles::writeGUrl(server.baseUrl().toString()));
    auto f = start();
    // The command "FIRST" shows the first-use hint (flags 48) and then opens the help drop-down.
    // It makes no server request, and g_cmd is left as it was.
    f->g_cmd = QStringLiteral("FIRST");
    f->Timer_tq->setInterval(10);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 1, TestWait::Ceiling);
    QCOMPARE(m_fx->shown.at(0), QStringLiteral("初次使用，看看帮助您马上就会用了。\r\n磨刀不误砍柴功哦   (^v^)|48|Velto打单"));
    QTRY_VERIFY_WITH_TIMEOUT(!f->capture()->isBusy(), TestWait::Ceiling);
    // Then the help drop-down opens, as main-menu item 7 opens it.
    QVERIFY(f->helpMenu()->isVisible());
    // The drop-down's place and size are checked in twips.
    QCOMPARE(Twips::geometry(f->helpMenu()), (TwipsRect{5940, 1010, 1515, 1710}));
    QCOMPARE(f->g_cmd, QStringLiteral("FIRST"));
    QCOMPARE(server.requests(), QStringList());
}

// A decoding-file reply of 4 GB (a server gone wrong): reading stops at the decoding file's
// ceiling, the capture stores nothing and logs why, and the window goes on working.
void TestMainCapture::hugeDecodingFileReplyIsDropped()
{
    // The endless server sends 4 GiB, that is 4 << 30 bytes, on the decoding-file path. The wait
    // is 60 s because of the time it takes to give up.
    EndlessServer endless(false, qint64(4) << 30, "/vqpo/code/code_down.asp");
    QVERIFY(StartupFiles::writeGUrl(endless.start().toString()));
    auto f = start();
    const qint64 before = peakMemoryBytes();
    Capture *c = f->capture();
    const QString huge = QStringLiteral("http://shop.example/huge.htm");
    f->g_cmd = huge;
    c->IE_Text = QStringLiteral("[MYIE]北京");
    f->Timer_tq->setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(endless.requests() == 1 && !c->isBusy(), 60000);
    const qint64 grown = peakMemoryBytes() - before;
    // Peak memory grows by less than 200 MiB, and under 1 GiB has been sent. This shows reading
    // stopped early.
    QVERIFY2(grown < (200 << 20), qPrintable(QString::number(grown)));
    QVERIFY(endless.sent() < (qint64(1) << 30));
    const QStringList log = TestFolder::errLines().filter(QStringLiteral("|A19|"));
    QCOMPARE(log.size(), 1);
    // The single A19 log line names the script body's byte limit.
    QVERIFY2(log.first().contains(QString::number(Http::maxBytes(Http::Body::Script))), qPrintable(log.first()));
    QVERIFY(!QFile::exists(DecodingFiles::datPath(PageKey::Code_Key(huge))));
    QCOMPARE(count(), 0);

    // The next capture (its decoding file kept) stores its order.
    const QString kept = QStringLiteral("http://shop.example/kept.htm");
    // A decoding file saved in advance serves the next page. It makes no second request, so the
    // endless server's count stays at 1.
    QVERIFY(DecodingFiles::save(PageKey::Code_Key(kept), QStringLiteral("1"),
                                QStringLiteral("SET^0^=^%1{|}SET^1^=^K1{|}SET^2^=^b{|}SET^11^=^北京市朝阳区1号{|}SETALL^").arg(B)));
    f->g_cmd = kept;
    c->IE_Text = QStringLiteral("[MYIE]p");
    f->Timer_tq->setInterval(10);
    QTRY_COMPARE_WITH_TIMEOUT(count(), 1, TestWait::Ceiling);
    QCOMPARE(endless.requests(), 1);
}

QTEST_MAIN(TestMainCapture)
#include "tst_main_capture.moc"

