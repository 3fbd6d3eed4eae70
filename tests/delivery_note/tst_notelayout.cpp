#include "FixedMeasure.h"

#include "common/Vb.h"
#include "delivery_note/DefaultFaHuoSet.h"
#include "delivery_note/FaHuoSet.h"
#include "delivery_note/NoteLayout.h"
#include "delivery_note/NoteOrder.h"
#include "delivery_note/NotePaper.h"

#include <QtTest>

namespace {

const QDate Today(2026, 3, 5);

NoteOrder sampleOrder()
{
    NoteOrder o;
    o.id = QStringLiteral("7");
    o.my_id = QStringLiteral("淘宝:小店");
    o.order_sign = QStringLiteral("淘宝:12345");
    o.delivery = QStringLiteral("圆通(标准)");
    o.wuliu_code = QStringLiteral("YT100");
    o.buy_name = QStringLiteral("张三");
    o.buy_id = QStringLiteral("zs");
    o.buy_phone1 = QStringLiteral("13800138000");
    o.buy_zipcode = QStringLiteral("310000");
    o.buy_address_sheng = QStringLiteral("上海");
    o.buy_address_shi = QStringLiteral("上海市");
    o.buy_address_xian = QStringLiteral("浦东新区");
    o.buy_address = QStringLiteral("世纪大道1号");
    o.buy_goods = QStringLiteral("T恤 2 19.9 0\r\n杯子 1 20 0.1 x 10");
    o.seller_mem = QStringLiteral("AB\r\n\r\nCD");
    return o;
}

// The default format with one record's fields changed: {position, field, value}.
struct Change
{
    int position;
    int field;
    QString value;
};
QString formatWith(const QList<Change> &changes)
{
    QStringList records = FaHuoSet::records({});
    for (const Change &c : changes) {
        QStringList f = FaHuoSet::fields(records[c.position]);
        f[c.field] = c.value;
        records[c.position] = FaHuoSet::joinFields(f);
    }
    return FaHuoSet::joinRecords(records);
}

// The visible captions of a slot, in label order.
QStringList shown(const NoteSlot &s)
{
    QStringList out;
    for (const NoteLabel &l : s.labels) {
        if (l.visible && !l.caption.isEmpty())
            out << l.caption;
    }
    return out;
}

const NoteLabel *labelShowing(const NoteSlot &s, const QString &caption)
{
    for (const NoteLabel &l : s.labels) {
        if (l.visible && l.caption == caption)
            return &l;
    }
    return nullptr;
}

int visibleRules(const NoteSlot &s)
{
    int n = 0;
    for (const NoteRule &r : s.rules)
        n += r.Visible ? 1 : 0;
    return n;
}

struct Run
{
    FixedMeasure measure;
    QStringList messages;
    NoteLayout layout{measure, [this](const QString &m) { messages << m; }};
    NotePaper paper = NotePaper::defaultPaper();
    bool layOut(NoteSlot &s, const NoteOrder &o, const QString &format = {})
    {
        return layout.layOut(s, o, format, paper, Today);
    }
};

} // namespace

class TstNoteLayout : public QObject
{
    Q_OBJECT
private slots:
    void defaultNoteHeader();
    void defaultNoteSellerBlockAndTable();
    void defaultNoteGoodsAndTotals();
    void subPageDrawing();
    void joinTest();
    void greetingCut();
    void freeTextCut();
    void goodsWords_data();
    void goodsWords();
    void subPagesOnA5();
    void turningIsIdempotent();
    void staleFree_data();
    void staleFree();
    void limits_data();
    void limits();
    void nameColumnNarrowerThanRow();
    void headerOff();
    void shortFormat();
    void numberText();
};

void TstNoteLayout::defaultNoteHeader()
{
    Run run;
    NoteSlot s;
    QVERIFY(run.layOut(s, sampleOrder()));
    QVERIFY(run.messages.isEmpty());
    QVERIFY(s.finished);
    QCOMPARE(s.orderId, QStringLiteral("7"));
    QCOMPARE(s.senderKey, QStringLiteral("淘宝:小店"));
    QCOMPARE(s.sheetWidth, 11904);
    const NoteLabel &title = s.labels[0];
    QCOMPARE(title.caption, QStringLiteral("某某某店铺发货单"));
    QCOMPARE(title.font.size, 18.0);
    QCOMPARE(title.top, 1684.f);
    QCOMPARE(title.left, 4510.f); // 1190 + (9520 - 2880) / 2
    // The order line takes the courier, buyer and phone items; the post code starts a new line.
    QCOMPARE(s.labels[1].caption, QStringLiteral("订单编号：淘宝:12345  快递：圆通YT100  买家姓名：张三  买家ID：zs  "
                                                 "买家电话：13800138000 "));
    QCOMPARE(s.labels[1].top, 2224.f);
    QCOMPARE(s.labels[1].left, 1190.f);
    QCOMPARE(s.labels[1].width, 9345.f);
    QCOMPARE(s.labels[2].caption,
             QStringLiteral("买家邮编：310000  收货地址：上海上海市浦东新区世纪大道1号  发货日期：2026年03月05日"));
    QCOMPARE(s.labels[2].top, 2539.f);
}

void TstNoteLayout::defaultNoteSellerBlockAndTable()
{
    Run run;
    NoteSlot s;
    QVERIFY(run.layOut(s, sampleOrder()));
    QCOMPARE(s.pageInfo, QStringLiteral("1190|1684|9520|13472|3|4|2839|3259|1190|630|1820|4900|6720|840|7560|1050|"
                                        "8610|1050|9660|1050"));
    QCOMPARE(s.labels[3].caption, QStringLiteral("卖家姓名:某某某  卖家ID:某某某  卖家联系电话:XXXXXXXXXXX"));
    QCOMPARE(s.labels[4].caption, QStringLiteral("欢迎您下次光临本店!"));
    // Header titles on labels 5 to 10 at the seller block's old top + 90.
    QCOMPARE(s.labels[5].caption, QStringLiteral(" 序号 "));
    QCOMPARE(s.labels[10].caption, QStringLiteral(" 总价(元) "));
    QCOMPARE(s.labels[6].left, 1820.f);
    QCOMPARE(s.labels[6].top, 2944.f);
    QVERIFY(s.rules[0].Visible && s.rules[1].Visible);
    QCOMPARE(s.rules[0].Y1, 2839.f);
    QCOMPARE(s.rules[1].Y1, 3259.f);
    QCOMPARE(s.rules[1].X2, 10710.f);
    // The seller block follows the table: half a row under the last bottom rule.
    QCOMPARE(s.labels[3].top, 14914.f);
    QCOMPARE(s.labels[4].top, 15229.f);
}

void TstNoteLayout::defaultNoteGoodsAndTotals()
{
    Run run;
    NoteSlot s;
    QVERIFY(run.layOut(s, sampleOrder()));
    QCOMPARE(s.pageCaption, QStringLiteral("1/1"));
    const QString filler = QStringLiteral("{LINE}{ITEM}{ENTERLINE}{ITEM}{ITEM}{ITEM}{ITEM}");
    QCOMPARE(s.data[0], QStringLiteral("{PAGE}122{LINE}1{ITEM}{ENTERLINE}T恤{ITEM}2{ITEM}19.9{ITEM}0{ITEM}39.8"
                                       "{LINE}2{ITEM}{ENTERLINE}杯子{ITEM}1{ITEM}20{ITEM}0.1{ITEM}19.9") +
                            filler.repeated(21) + QStringLiteral("{PAGE}[AJUST]"));
    QCOMPARE(s.data[2], QStringLiteral("数量：3  优惠：0.1元  总价：59.7元  运费：10元"));
    QCOMPARE(s.data[4], QStringLiteral("[TABLE]总计：￥69.70元   人民币（大写）：陆拾玖元柒角整"));
    QCOMPARE(s.data[6], QStringLiteral("[TABLE]买家留言："));
    QCOMPARE(s.data[8], QStringLiteral("[TABLE]卖家备注：AB[TABLE]CD"));
    QCOMPARE(s.data[10], QStringLiteral("14"));
    QVERIFY(s.data[1].startsWith(QStringLiteral("商品内容[FAHUO]")));
    QVERIFY(s.data[3].startsWith(QStringLiteral("合计[FAHUO]")));
}

void TstNoteLayout::subPageDrawing()
{
    Run run;
    NoteSlot s;
    QVERIFY(run.layOut(s, sampleOrder()));
    QVERIFY(s.subPageComplete);
    // Row 1: the name half a row below the row top, the other cells centred on the name block.
    const NoteLabel *name = labelShowing(s, QStringLiteral("T恤"));
    QVERIFY(name);
    QCOMPARE(name->top, 3364.f);
    QCOMPARE(name->left, 1925.f);
    const NoteLabel *total = labelShowing(s, QStringLiteral("39.8"));
    QVERIFY(total);
    QCOMPARE(total->top, 3364.f);
    QCOMPARE(total->left, 9765.f);
    QCOMPARE(labelShowing(s, QStringLiteral("1"))->left, 1295.f);
    // Row rules, then the column rules from the upper header rule down to the last row.
    QCOMPARE(s.rules[2].Y1, 3679.f);
    QCOMPARE(s.rules[3].Y1, 4099.f);
    QCOMPARE(s.rules[24].Y1, 12919.f);
    QCOMPARE(s.rules[25].X1, 6720.f);
    QCOMPARE(s.rules[25].Y1, 2839.f);
    QCOMPARE(s.rules[25].Y2, 12919.f);
    // Total row, its rule, then the name-column rule through it.
    const NoteLabel *hj = labelShowing(s, QStringLiteral("合计"));
    QVERIFY(hj);
    QCOMPARE(hj->top, 13024.f);
    QCOMPARE(labelShowing(s, QStringLiteral("数量：3  优惠：0.1元  总价：59.7元  运费：10元"))->left, 1925.f);
    QCOMPARE(s.rules[29].Y1, 13339.f);
    QCOMPARE(s.rules[30].X1, 1820.f);
    QCOMPARE(s.rules[30].Y2, 13339.f);
    // The rows under the table, each block (n + 1) rows high.
    QCOMPARE(labelShowing(s, QStringLiteral("总计：￥69.70元   人民币（大写）：陆拾玖元柒角整"))->top, 13444.f);
    QCOMPARE(labelShowing(s, QStringLiteral("买家留言："))->top, 13864.f);
    QCOMPARE(labelShowing(s, QStringLiteral("卖家备注：AB"))->top, 14284.f);
    QCOMPARE(labelShowing(s, QStringLiteral("CD"))->top, 14494.f);
    QCOMPARE(s.rules[33].Y1, 14809.f);
    // Borders from the upper header rule to the last block.
    QCOMPARE(s.rules[34].X1, 1190.f);
    QCOMPARE(s.rules[35].X1, 10710.f);
    QCOMPARE(s.rules[35].Y2, 14809.f);
    QCOMPARE(visibleRules(s), 36);
    // The measuring labels stay hidden: no goods text but the drawn one.
    QCOMPARE(shown(s).count(QStringLiteral("T恤")), 1);
    QVERIFY(!shown(s).contains(QStringLiteral("商品内容")));
}

void TstNoteLayout::joinTest()
{
    // Only the order line and the buyer's ID (10 points) print. Order line: "订单编号：" and a
    // mark of 12 digits, 2310 wide, R = 2520. ID line: "买家ID：" and 62 letters, 7000 wide:
    // R + width = CW exactly, so it joins; one letter more starts a new line.
    const QString only = formatWith({{3, 2, "0"},
                                     {5, 2, "0"},
                                     {6, 4, "10"},
                                     {7, 2, "0"},
                                     {8, 2, "0"},
                                     {9, 2, "0"},
                                     {10, 2, "0"},
                                     {11, 2, "0"},
                                     {12, 2, "0"},
                                     {13, 2, "0"}});
    Run run;
    NoteOrder o = sampleOrder();
    o.order_sign = QString(12, u'9');
    o.buy_id = QString(62, u'a');
    NoteSlot s;
    QVERIFY(run.layOut(s, o, only));
    QCOMPARE(s.labels[1].caption,
             QStringLiteral("订单编号：") + o.order_sign + QStringLiteral("  买家ID：") + o.buy_id);
    o.buy_id = QString(63, u'a');
    run.layout.startRun();
    QVERIFY(run.layOut(s, o, only));
    QCOMPARE(s.labels[2].caption, QStringLiteral("买家ID：") + o.buy_id);
    QCOMPARE(s.labels[2].top, 2539.f);
    QCOMPARE(s.labels[2].left, 1190.f);

    // A joined line is realigned by the joining item: 买家姓名 居左 joined by 买家ID 居右.
    // Title and order number off: the buyer's name starts the note's first line (there is no
    // earlier line of this note to join).
    const QString right = formatWith(
        {{0, 2, "0"}, {1, 2, "0"}, {3, 2, "0"}, {6, 5, "居右"}, {7, 2, "0"}, {8, 2, "0"}, {9, 2, "0"}, {10, 2, "0"}});
    run.layout.startRun();
    QVERIFY(run.layOut(s, sampleOrder(), right));
    const NoteLabel &line = s.labels[0];
    QCOMPARE(line.caption, QStringLiteral("买家姓名：张三  买家ID：zs"));
    QCOMPARE(line.left + line.width, 10710.f);
}

void TstNoteLayout::greetingCut()
{
    Run run;
    // Greeting of one phrase repeated: cut at the content width, nothing lost or doubled.
    const QString phrase = QStringLiteral("欢迎光临");
    const QString text = phrase.repeated(30) + QStringLiteral("\r\n\r\n") + QStringLiteral("再见\r\n");
    NoteSlot s;
    QVERIFY(run.layOut(s, sampleOrder(), formatWith({{14, 1, text}})));
    // 9520 / 210 = 45.33: 45 characters a line; 120 characters give 45, 45, 30; then 再见.
    QCOMPARE(s.labels[4].caption, QString(text.left(45)));
    QCOMPARE(s.labels[5].caption, QString(text.mid(45, 45)));
    QCOMPARE(s.labels[6].caption, QString(text.mid(90, 30)));
    QCOMPARE(s.labels[7].caption, QStringLiteral("再见"));
    // 1.1 heights apart (231 twips), before the table room moved them.
    QCOMPARE(s.labels[5].top - s.labels[4].top, 231.f);
    QCOMPARE(s.labels[7].top - s.labels[6].top, 231.f);
    QCOMPARE(Vb::Split(s.pageInfo, "|").value(5), QStringLiteral("7"));
    // Empty greeting: nothing shown, the header follows the seller line.
    run.layout.startRun();
    QVERIFY(run.layOut(s, sampleOrder(), formatWith({{14, 1, ""}})));
    QCOMPARE(Vb::Split(s.pageInfo, "|").value(4), QStringLiteral("3"));
    QCOMPARE(Vb::Split(s.pageInfo, "|").value(5), QStringLiteral("3"));
    QCOMPARE(s.labels[4].caption, QStringLiteral(" 序号 "));
}

void TstNoteLayout::freeTextCut()
{
    Run run;
    NoteOrder o = sampleOrder();
    o.buy_ly = QStringLiteral("很长的留言").repeated(12); // 5 + 60 characters, 45 a line
    NoteSlot s;
    QVERIFY(run.layOut(s, o));
    const QStringList lines = s.data[6].split(QStringLiteral("[TABLE]"));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1).size(), 45);
    QCOMPARE(lines.at(1) + lines.at(2), QStringLiteral("买家留言：") + o.buy_ly);
}

void TstNoteLayout::goodsWords_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("totals");
    QTest::newRow("plain") << "T恤 2 19.9 0"
                           << "{LINE}1{ITEM}{ENTERLINE}T恤{ITEM}2{ITEM}19.9{ITEM}0{ITEM}39.8"
                           << "数量：2  优惠：0元  总价：39.8元  运费：0元";
    // A title of several words keeps them all; the numbers are read from the end.
    QTest::newRow("title with blanks") << "北欧风 棉麻收纳筐 2 35"
                                       << "{LINE}1{ITEM}{ENTERLINE}北欧风 棉麻收纳筐{ITEM}2{ITEM}35{ITEM}0{ITEM}70"
                                       << "数量：2  优惠：0元  总价：70元  运费：0元";
    QTest::newRow("words that are no numbers are title")
        << "杯子 x3 10"
        << "{LINE}1{ITEM}{ENTERLINE}杯子 x3{ITEM}10{ITEM}0{ITEM}0{ITEM}0"
        << "数量：10  优惠：0元  总价：0元  运费：0元";
    QTest::newRow("title alone: one piece") << "玩具收纳筐 x2"
                                            << "{LINE}1{ITEM}{ENTERLINE}玩具收纳筐 x2{ITEM}1{ITEM}0{ITEM}0{ITEM}0"
                                            << "数量：1  优惠：0元  总价：0元  运费：0元";
    QTest::newRow("two blanks") << "杯子 2 10  x 5"
                                << "{LINE}1{ITEM}{ENTERLINE}杯子{ITEM}2{ITEM}10{ITEM}0{ITEM}20"
                                << "数量：2  优惠：0元  总价：20元  运费：5元";
    // A reading whose discount exceeds the line's price is not taken: the title keeps its number.
    QTest::newRow("title ending in a number") << "手机壳 iPhone 15 1 19.9"
                                              << "{LINE}1{ITEM}{ENTERLINE}手机壳 iPhone 15{ITEM}1{ITEM}19.9{ITEM}0{ITEM}19.9"
                                              << "数量：1  优惠：0元  总价：19.9元  运费：0元";
    QTest::newRow("two blanks before a discount above the price") << "杯子  2 10"
                                << "{LINE}1{ITEM}{ENTERLINE}杯子{ITEM}2{ITEM}10{ITEM}0{ITEM}20"
                                << "数量：2  优惠：0元  总价：20元  运费：0元";
    QTest::newRow("word 4 unread") << "毛巾 2 10 1 19"
                                   << "{LINE}1{ITEM}{ENTERLINE}毛巾{ITEM}2{ITEM}10{ITEM}1{ITEM}19"
                                   << "数量：2  优惠：1元  总价：19元  运费：0元";
    QTest::newRow("freight") << "毛巾 2 10 1 19 8"
                             << "{LINE}1{ITEM}{ENTERLINE}毛巾{ITEM}2{ITEM}10{ITEM}1{ITEM}19"
                             << "数量：2  优惠：1元  总价：19元  运费：8元";
    // Thousands groups count: the cell keeps the word as written.
    QTest::newRow("thousands") << "床 1,000 2"
                               << "{LINE}1{ITEM}{ENTERLINE}床{ITEM}1,000{ITEM}2{ITEM}0{ITEM}2000"
                               << "数量：1000  优惠：0元  总价：2000元  运费：0元";
    QTest::newRow("blank lines dropped") << "\r\nA 1 1\r\n   \r\n  B 1 2  \r\n"
                                         << "{LINE}2{ITEM}{ENTERLINE}B{ITEM}1{ITEM}2{ITEM}0{ITEM}2"
                                         << "数量：2  优惠：0元  总价：3元  运费：0元";
}

void TstNoteLayout::goodsWords()
{
    QFETCH(QString, goods);
    QFETCH(QString, row);
    QFETCH(QString, totals);
    Run run;
    NoteOrder o = sampleOrder();
    o.buy_goods = goods;
    NoteSlot s;
    QVERIFY(run.layOut(s, o));
    QVERIFY2(s.data[0].contains(row), qPrintable(s.data[0]));
    QCOMPARE(s.data[2], totals);
}

void TstNoteLayout::subPagesOnA5()
{
    Run run;
    run.paper = *NotePaper::parse(QStringLiteral("A5|148|210|8390|11905|0|0|1"));
    NoteOrder o = sampleOrder();
    QStringList goods;
    for (int k = 1; k <= 40; ++k)
        goods << QStringLiteral("商品%1 1 %1 0").arg(k);
    o.buy_goods = goods.join(QStringLiteral("\r\n"));
    NoteSlot s;
    QVERIFY(run.layOut(s, o));
    int shownPage = 0, count = 0;
    QVERIFY(s.subPages(&shownPage, &count));
    QCOMPARE(shownPage, 1);
    // 13 rows of 420 twips fit the room of 7405 less the 1680 of the rows under the table.
    QCOMPARE(count, 4);
    const QStringList pieces = s.data[0].split(QStringLiteral("{PAGE}"));
    QCOMPARE(pieces.size(), count + 2);
    QCOMPARE(pieces.last(), QStringLiteral("[AJUST]"));
    // Every row number once, in order, across the sub-pages.
    int next = 1;
    for (int p = 1; p <= count; ++p) {
        const QStringList rows = pieces.at(p).split(QStringLiteral("{LINE}"));
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QString number = rows.at(r).section(QStringLiteral("{ITEM}"), 0, 0);
            if (!number.isEmpty())
                QCOMPARE(number.toInt(), next++);
        }
        // A closed sub-page keeps at most two rows of room.
        QVERIFY(pieces.at(p).section(QStringLiteral("{LINE}"), 0, 0).toInt() <= 420);
    }
    QCOMPARE(next, 41);
    QCOMPARE(s.data[2], QStringLiteral("数量：40  优惠：0元  总价：820元  运费：0元"));
}

void TstNoteLayout::turningIsIdempotent()
{
    Run run;
    NoteOrder o = sampleOrder();
    QStringList goods;
    for (int k = 1; k <= 60; ++k)
        goods << QStringLiteral("商品%1 1 1 0").arg(k);
    o.buy_goods = goods.join(QStringLiteral("\r\n"));
    NoteSlot s;
    QVERIFY(run.layOut(s, o));
    int n = 0, m = 0;
    QVERIFY(s.subPages(&n, &m));
    QVERIFY(m >= 2);
    const auto first = s.labels;
    const auto firstRules = s.rules;
    const float sellerTopFirst = s.labels[3].top;
    QVERIFY(NoteLayout::Fh_page(s, m, run.measure, {}));
    // The last sub-page has fewer rows: the seller block moves up with the table.
    QVERIFY(s.labels[3].top <= sellerTopFirst);
    QVERIFY(labelShowing(s, QStringLiteral("商品%1").arg(60)));
    QVERIFY(!labelShowing(s, QStringLiteral("商品1")));
    QVERIFY(NoteLayout::Fh_page(s, 1, run.measure, {}));
    for (int k = 0; k < NoteSlot::Labels; ++k) {
        if (!first[k].visible)
            continue;
        QCOMPARE(s.labels[k].caption, first[k].caption);
        QCOMPARE(s.labels[k].top, first[k].top);
        QCOMPARE(s.labels[k].left, first[k].left);
    }
    for (int k = 0; k < NoteSlot::Rules; ++k)
        QCOMPARE(s.rules[k].Visible, firstRules[k].Visible);
}

// Notes laid out after other notes show nothing of them.
void TstNoteLayout::staleFree_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Null buyer name") << QString() << "buy_name"
                                     << "买家姓名：";
    QTest::newRow("courier without bracket") << QString() << "delivery"
                                             << "快递：中通快递YT100";
    QTest::newRow("title and order number off") << formatWith({{0, 2, "0"}, {1, 2, "0"}}) << ""
                                                << "快递：圆通YT100  买家姓名：张三";
}

void TstNoteLayout::staleFree()
{
    QFETCH(QString, format);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    Run run;
    NoteSlot s;
    NoteOrder other = sampleOrder();
    other.buy_name = QStringLiteral("李四旧名");
    other.delivery = QStringLiteral("旧快递(老)");
    other.buy_address = QStringLiteral("旧地址");
    QVERIFY(run.layOut(s, other));
    NoteOrder o = sampleOrder();
    if (column == QStringLiteral("buy_name"))
        o.buy_name.clear(); // a Null column reads as ""
    if (column == QStringLiteral("delivery"))
        o.delivery = QStringLiteral("中通快递");
    QVERIFY(run.layOut(s, o, format));
    const QString all = shown(s).join(QLatin1Char('\n'));
    QVERIFY2(all.contains(expected), qPrintable(all));
    QVERIFY2(!all.contains(QStringLiteral("李四旧名")) && !all.contains(QStringLiteral("旧快递")) &&
                 !all.contains(QStringLiteral("旧地址")),
             qPrintable(all));
    // The first line of a note never joins a label outside it.
    QVERIFY(s.labels[0].visible);
}

void TstNoteLayout::limits_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("finished");
    const QString tiny = QStringLiteral("A8|52|74|2950|4195|0|0|1");
    QTest::newRow("greeting") << formatWith({{14, 1, QStringLiteral("谢谢").repeated(1200)}}) << tiny << "A 1 1"
                              << "3-" << false;
    QTest::newRow("remark") << formatWith({{17, 2, "0"}}) << tiny << "A 1 1"
                            << "7-" << false;
    QTest::newRow("goods names") << QString() << QString() << QStringLiteral("名").repeated(5000) + " 1 1"
                                 << "9-" << false;
    // 70 empty rows on a sub-page need more than the note's 58 rules.
    QTest::newRow("70-row sub-page") << formatWith({{16, 4, "5"}, {15, 4, "5"}}) << QString() << "A 1 1"
                                     << "15-" << true;
}

void TstNoteLayout::limits()
{
    QFETCH(QString, format);
    QFETCH(QString, paper);
    QFETCH(QString, goods);
    QFETCH(QString, message);
    QFETCH(bool, finished);
    Run run;
    if (!paper.isEmpty())
        run.paper = *NotePaper::parse(paper);
    NoteOrder o = sampleOrder();
    o.buy_goods = goods;
    o.seller_mem = QStringLiteral("备注").repeated(1500);
    if (message != QStringLiteral("7-"))
        o.seller_mem.clear();
    NoteSlot s;
    const bool laidOut = run.layOut(s, o, format);
    QCOMPARE(laidOut, finished);
    QCOMPARE(s.finished, finished);
    QCOMPARE(run.messages.size(), 1);
    QCOMPARE(run.messages.first(), message + NoteLayout::PaperTooSmall);
    if (!finished) {
        QVERIFY(shown(s).isEmpty());
        QCOMPARE(visibleRules(s), 0);
    } else {
        QVERIFY(!s.subPageComplete);
        QCOMPARE(visibleRules(s), NoteSlot::Rules - 2 + 2);
    }
}

// A row taller than the name column is wide: one character a line, then the label limit.
void TstNoteLayout::nameColumnNarrowerThanRow()
{
    Run run;
    // A 72-point table font on A8: the name column is 360 twips, a row 1440 high.
    run.paper = *NotePaper::parse(QStringLiteral("A8|52|74|2950|4195|0|0|1"));
    NoteOrder o = sampleOrder();
    o.buy_goods = QStringLiteral("很长的名字 1 1");
    NoteSlot s;
    QVERIFY(run.layOut(s, o, formatWith({{16, 4, "72"}})));
    QVERIFY(
        s.data[0].contains(QStringLiteral("{ENTERLINE}很{ENTERLINE}长{ENTERLINE}的{ENTERLINE}名{ENTERLINE}字{ITEM}")));
    o.buy_goods = QStringLiteral("名").repeated(300) + QStringLiteral(" 1 1");
    QVERIFY(!run.layOut(s, o, formatWith({{16, 4, "72"}})));
    QCOMPARE(run.messages.last(), QStringLiteral("9-") + NoteLayout::PaperTooSmall);
}

// Without a header row the table stands where the header would, with columns measured in the
// table font: no title, no column of width 0.
void TstNoteLayout::headerOff()
{
    Run run;
    NoteSlot s;
    QVERIFY(run.layOut(s, sampleOrder(), formatWith({{15, 2, "0"}})));
    QVERIFY(!labelShowing(s, QStringLiteral(" 序号 ")));
    QVERIFY(!s.rules[0].Visible);
    const QStringList info = Vb::Split(s.pageInfo, "|");
    QCOMPARE(info.size(), 20);
    QCOMPARE(info.at(6), QStringLiteral("2944"));
    QCOMPARE(info.at(7), QStringLiteral("2944"));
    QCOMPARE(info.at(10), QStringLiteral("1820"));
    QCOMPARE(info.at(11), QStringLiteral("4900"));
    const NoteLabel *name = labelShowing(s, QStringLiteral("T恤"));
    QVERIFY(name);
    QCOMPARE(name->top, 2944.f - 105 + 210);
    QCOMPARE(name->left, 1925.f);
    QVERIFY(s.subPageComplete);
}

void TstNoteLayout::shortFormat()
{
    Run run;
    NoteSlot s;
    // Ten records: no seller block, no goods header position; the table follows the header lines.
    QStringList records = FaHuoSet::records({});
    QVERIFY(run.layOut(s, sampleOrder(), FaHuoSet::joinRecords(records.mid(0, 10))));
    const QStringList info = Vb::Split(s.pageInfo, "|");
    QCOMPARE(info.size(), 20);
    QCOMPARE(s.labels[0].caption, QStringLiteral("某某某店铺发货单"));
    QVERIFY(s.labels[0].visible && s.labels[1].visible && s.labels[2].visible);
    QCOMPARE(s.pageCaption, QStringLiteral("1/0"));
    // Empty and doubled separators: empty records take a label and show nothing.
    run.layout.startRun();
    QVERIFY(run.layOut(s, sampleOrder(), defaultFaHuoSet() + QStringLiteral("[FA][FA]")));
    QVERIFY(run.messages.isEmpty());
}

void TstNoteLayout::numberText()
{
    QCOMPARE(NoteLayout::numberText(3), QStringLiteral("3"));
    QCOMPARE(NoteLayout::numberText(39.8), QStringLiteral("39.8"));
    QCOMPARE(NoteLayout::numberText(0), QStringLiteral("0"));
    QCOMPARE(NoteLayout::numberText(-0.0), QStringLiteral("0"));
    QCOMPARE(NoteLayout::numberText(-120), QStringLiteral("-120"));
    QCOMPARE(NoteLayout::numberText(0.1 + 0.2), QStringLiteral("0.3"));
}

QTEST_MAIN(TstNoteLayout)
#include "tst_notelayout.moc"
