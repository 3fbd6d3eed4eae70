// WriteDj on real template files: pieces to label positions, states, frames and lines, the
// barcode look, the sender's cache, what a rendering clears (nothing of an earlier order or
// template stays), the limits of a slot, the missing template, and the custom items.
#include "WaybillFixture.h"
#include "support/TestFolder.h"
#include "waybill/CustomItems.h"
#include "waybill/MobanTemplate.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillRenderer.h"

#include <QImage>
#include <QtTest>

namespace {

// The template name used by every test unless another is passed. Its files are written fresh in
// each test's TestFolder.
const QString Name = QStringLiteral("山竹快递");

// Builds one template record through record(). Only content, box and state vary; the face is 宋体 at
// size 12. The box reads as anchor^left^top^width^height in twips, as framesAndLines checks: the
// default LT^100^200^3000^1500 becomes the rect 100,200,3000,1500.
QString item(const QString &content, const QString &box = QStringLiteral("LT^100^200^3000^1500"),
             const QString &state = QStringLiteral("Y"))
{
    return record(state, "N", content, "宋体", "12", "0", box, "N^");
}

// Joins the pieces with the record separator into the item file and, unless picture is false,
// saves a white form picture. Every caller starts the list with an empty piece 0. A failed QVERIFY
// here returns only from this helper, so the test goes on after recording the failure.
void writeTemplate(const QString &name, const QStringList &pieces, bool picture = true)
{
    QVERIFY(TemplateFiles::writeItemText(name, pieces.join(MobanTemplate::RecordSeparator), QStringLiteral("t")));
    if (picture) {
        // 864 pixels at the 15 twips per pixel that setPicture uses in the painter test gives a
        // 12960-twip wide form.
        QImage form(864, 480, QImage::Format_RGB32);
        form.fill(Qt::white);
        QVERIFY(form.save(TemplateFiles::pictureFile(name), "PNG"));
    }
}

// Holds everything WriteDj needs besides the name and order. The slot lives as long as the Render,
// so a second run() shows what a rendering clears.
struct Render
{
    TableSenders senders;
    RenderSettings settings = defaultSettings();
    WaybillSlot slot;

    // This sender key is the one senderCache later looks up to find the template text cached for
    // it.
    Render() { senders.add(QStringLiteral("淘宝:山竹")); }

    // The key passed on is the order's my_id text. Each call renders into the same slot.
    WaybillRenderer::Result run(const QString &name = Name, const WaybillOrder &order = sampleOrder())
    {
        QString key = order.text(QStringLiteral("my_id"));
        return WaybillRenderer::WriteDj(slot, name, key, order, settings, senders);
    }
};

} // namespace

// QtTest runs init before and cleanup after each slot below; missingTemplate_data feeds one row
// per missing-template case.
class TstWaybillRender : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void piecesFillPositions();
    void stateOtherThanY();
    void framesAndLines();
    void barcodeLook();
    void plainItemAfterBarcode();
    void itemWithoutBox();
    void kindCarriesOver();
    void senderCache();
    void staleItemsCleared();
    void limitsOfTheSlot();
    void missingTemplate_data();
    void missingTemplate();
    void provenance();
    void sampleTemplate();
    void customItems();
    void customItemsMissingRecords();

private:
    // Created in init and reset in cleanup, so no template file or picture written by one test is
    // seen by the next.
    std::unique_ptr<TestFolder> m_home;
};

void TstWaybillRender::init()
{
    m_home = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
}

void TstWaybillRender::cleanup()
{
    m_home.reset();
}

// Piece i fills Print_Label[i], so 40 items after piece 0 reach position 40, and the C| kind is
// stripped from the caption. The empty piece 0 stays hidden, yet still gets a tag: the name, '|'
// and the raw piece. With no F| item, shapeTag is "-1" and every frame stays hidden.
void TstWaybillRender::piecesFillPositions()
{
    QStringList pieces{QString()};
    for (int i = 1; i <= 40; ++i)
        pieces << item(QStringLiteral("C|第%1项").arg(i));
    writeTemplate(Name, pieces);
    Render r;
    QCOMPARE(r.run(), WaybillRenderer::Result::Finished);
    QCOMPARE(r.slot.Print_Label[0].Caption, QString());
    QVERIFY(!r.slot.Print_Label[0].Visible);
    QCOMPARE(r.slot.Print_Label[0].Tag, Name + u'|');
    QCOMPARE(r.slot.Print_Label[40].Caption, QStringLiteral("第40项"));
    QCOMPARE(r.slot.Print_Label[40].Tag, Name + u'|' + pieces[40]);
    QVERIFY(r.slot.Print_Label[40].Visible);
    QCOMPARE(r.slot.shapeTag, QStringLiteral("-1"));
    for (const SlotShape &f : r.slot.Print_Shape)
        QVERIFY(!f.Visible);
}

void TstWaybillRender::stateOtherThanY()
{
    // States N and C, and lowercase y with no box, all hide the item. The first item also ends in
    // F|, so a frame would appear if hiding did not stop it.
    writeTemplate(Name, {QString(), item("B|ORDER_DATA:buy_name+F|", "LT^1^2^3^4", "N"),
                         item("B|ORDER_DATA:buy_name", "LT^1^2^3^4", "C"), item("B|ORDER_DATA:buy_name", "", "y")});
    Render r;
    r.run();
    for (int i = 1; i <= 3; ++i) {
        QVERIFY(!r.slot.Print_Label[i].Visible);
        QCOMPARE(r.slot.Print_Label[i].Caption, QString());
        QVERIFY(r.slot.Print_Label[i].Tag.startsWith(Name + u'|'));
    }
    QCOMPARE(r.slot.shapeTag, QStringLiteral("-1")); // a hidden item takes no frame
}

// Two F| items give frames 0 and 1 and shapeTag "1". L| draws the box's top edge, from 100,200 to
// 100+3000=3100,200. LS| draws its left edge, from 100,200 to 100,200+1500=1700. lineTag is "1"
// after these two lines.
void TstWaybillRender::framesAndLines()
{
    const QString box = QStringLiteral("LT^100^200^3000^1500");
    writeTemplate(Name, {QString(), item("F|", box), item("F|", "LT^10^20^30^40"), item("L|", box), item("LS|", box)});
    Render r;
    r.run();
    QCOMPARE(r.slot.shapeTag, QStringLiteral("1"));
    QVERIFY(r.slot.Print_Shape[0].Visible && r.slot.Print_Shape[1].Visible && !r.slot.Print_Shape[2].Visible);
    const SlotShape &f = r.slot.Print_Shape[0];
    QCOMPARE(QRectF(f.Left, f.Top, f.Width, f.Height), QRectF(100, 200, 3000, 1500));
    QCOMPARE(r.slot.lineTag, QStringLiteral("1"));
    const SlotLine &across = r.slot.Print_Line[0];
    QCOMPARE(QLineF(across.X1, across.Y1, across.X2, across.Y2), QLineF(100, 200, 3100, 200));
    const SlotLine &down = r.slot.Print_Line[1];
    QCOMPARE(QLineF(down.X1, down.Y1, down.X2, down.Y2), QLineF(100, 200, 100, 1700));
    // The frame item's own label keeps the plain look.
    QCOMPARE(r.slot.Print_Label[1].BackStyle, 0);
}

// T| gives a barcode that shows its text (back colour Highlight) and TN| one without (ScrollBar).
// These are the two colours the painter test uses for barcodes with and without text. The box is
// copied unfitted even with the CC anchor. A T| part after C|VT still turns item 3 into a barcode,
// with the text parts joined.
void TstWaybillRender::barcodeLook()
{
    writeTemplate(Name, {QString(), item("T|ORDER_DATA:buy_phone1", "CC^8900^5600^3700^800"),
                         item("TN|ORDER_DATA:buy_zipcode", "LT^8900^4850^3700^550"),
                         item("C|VT+T|ORDER_DATA:buy_phone1"), item("T|ORDER_DATA:buy_id")});
    Render r;
    r.settings.printSwitches[10] = false; // buy_id adds nothing: still a barcode, of nothing
    r.run();
    const SlotLabel &t = r.slot.Print_Label[1];
    QVERIFY(t.isBarcode() && t.barcodeShowsText() && !t.AutoSize);
    QCOMPARE(t.BackColor, SlotLabel::Highlight);
    // Exactly the box, whatever the anchor.
    QCOMPARE(QRectF(t.Left, t.Top, t.Width, t.Height), QRectF(8900, 5600, 3700, 800));
    QCOMPARE(t.Caption, QStringLiteral("13800138000"));
    const SlotLabel &tn = r.slot.Print_Label[2];
    QVERIFY(tn.isBarcode() && !tn.barcodeShowsText());
    QCOMPARE(tn.BackColor, SlotLabel::ScrollBar);
    QCOMPARE(r.slot.Print_Label[3].Caption, QStringLiteral("VT13800138000"));
    QVERIFY(r.slot.Print_Label[3].isBarcode());
    QVERIFY(r.slot.Print_Label[4].isBarcode());
    QCOMPARE(r.slot.Print_Label[4].Caption, QString());
}

// Position 1 was a barcode after the first run. The second run must undo that: AutoSize comes back
// on and Width and Height fit the text again.
void TstWaybillRender::plainItemAfterBarcode()
{
    writeTemplate(Name, {QString(), item("T|ORDER_DATA:buy_phone1")});
    Render r;
    r.run();
    QVERIFY(r.slot.Print_Label[1].isBarcode());
    writeTemplate(Name, {QString(), item("B|ORDER_DATA:buy_name")});
    r.run();
    const SlotLabel &l = r.slot.Print_Label[1];
    QVERIFY(!l.isBarcode() && l.AutoSize);
    QCOMPARE(QSizeF(l.Width, l.Height), l.textSize());
}

// An item without a box is not placed and keeps the design look; a text item ending in a frame
// keeps its text.
void TstWaybillRender::itemWithoutBox()
{
    // The T| item has an empty box, so it stays at 0,0 and is not made a barcode. The second item
    // ends in F| but still shows 框 and also makes frame 0 from its own box.
    writeTemplate(Name, {QString(), item("T|ORDER_DATA:buy_phone1", ""), item("C|框+F|", "LT^5^6^7^8")});
    Render r;
    r.run();
    const SlotLabel &l = r.slot.Print_Label[1];
    QVERIFY(!l.isBarcode());
    QCOMPARE(QPointF(l.Left, l.Top), QPointF(0, 0));
    QCOMPARE(r.slot.Print_Label[2].Caption, QStringLiteral("框"));
    QVERIFY(r.slot.Print_Shape[0].Visible);
}

// A part without "|" keeps the kind of the part before it, across items of one rendering.
void TstWaybillRender::kindCarriesOver()
{
    // Parts after '+' join with nothing between: 甲乙. 丙 has no '|', so it takes C from 乙 before it
    // and prints as written. Item 3 shows that ORDER_DATA fields concatenate too: buy_name 王小明
    // then buy_id buyer_wang.
    writeTemplate(Name, {QString(), item("C|甲+乙"), item("丙"), item("B|ORDER_DATA:buy_name+ORDER_DATA:buy_id")});
    Render r;
    r.run();
    QCOMPARE(r.slot.Print_Label[1].Caption, QStringLiteral("甲乙"));
    QCOMPARE(r.slot.Print_Label[2].Caption, QStringLiteral("丙"));
    QCOMPARE(r.slot.Print_Label[3].Caption, QStringLiteral("王小明buyer_wang"));
}

// After a named run, column 13 of the sender's row holds the written template text: empty piece 0,
// the separator, then the one record. With an empty name that text is rendered, so the tag is '|'
// plus the record, with no template name before it.
void TstWaybillRender::senderCache()
{
    writeTemplate(Name, {QString(), item("B|ORDER_DATA:buy_name")});
    Render r;
    r.run();
    QCOMPARE(r.senders.table.rows[0][13],
             QString(QString() + MobanTemplate::RecordSeparator + item("B|ORDER_DATA:buy_name")));
    // An empty template name renders the sender's cached text.
    WaybillSlot other;
    QString key = QStringLiteral("淘宝:山竹");
    QCOMPARE(WaybillRenderer::WriteDj(other, QString(), key, sampleOrder(), r.settings, r.senders),
             WaybillRenderer::Result::Finished);
    QCOMPARE(other.Print_Label[1].Caption, QStringLiteral("王小明"));
    QVERIFY(other.Print_Label[1].Tag.startsWith(u'|'));
    // A sender not in the table has no cache.
    key = QStringLiteral("淘宝:别人");
    WaybillSlot none;
    WaybillRenderer::WriteDj(none, QString(), key, sampleOrder(), r.settings, r.senders);
    QVERIFY(!none.Print_Label[1].Visible);
}

// A rendering leaves nothing of the slot's earlier order: positions past the template's pieces
// are cleared and hidden, and every item starts from the design look.
void TstWaybillRender::staleItemsCleared()
{
    // The old template puts a barcode at 35 and a 黑体 size 22, alignment 2 record at 2. The new one
    // has only two items, the second with empty font, size and alignment fields. Rendering it into
    // the same slot must hide positions 3 to 40, drop the barcode, and take item 2 back to the
    // SlotLabel defaults.
    QStringList big{QString()};
    for (int i = 1; i <= 40; ++i)
        big << item(i == 35 ? QStringLiteral("T|ORDER_DATA:buy_phone1") : QStringLiteral("C|旧%1").arg(i));
    big[2] = record("Y", "Y", "C|旧", "黑体", "22", "2", "CC^1^2^3^4", "N^");
    writeTemplate(Name, big);
    writeTemplate(QStringLiteral("青禾快运"), {QString(), item("C|新"), record("Y", "", "C|新二", "", "", "", "", "")});
    Render r;
    r.run();
    QVERIFY(r.slot.Print_Label[35].isBarcode());
    r.run(QStringLiteral("青禾快运"));
    for (int i = 3; i <= 40; ++i) {
        QVERIFY(!r.slot.Print_Label[i].Visible);
        QCOMPARE(r.slot.Print_Label[i].Caption, QString());
        QVERIFY(!r.slot.Print_Label[i].isBarcode());
    }
    // The record leaves font, size and alignment empty: the design look, not the old item's.
    const SlotLabel &l = r.slot.Print_Label[2];
    QCOMPARE(l.FontName, SlotLabel().FontName);
    QCOMPARE(l.FontSize, SlotLabel().FontSize);
    QCOMPARE(l.Alignment, 0);
}

// More than 41 pieces, more than five frames or lines: the excess is left out, and nothing of
// another slot is touched (a slot is one model).
void TstWaybillRender::limitsOfTheSlot()
{
    // 42 pieces: piece 0 plus 41 items, one more than positions 0 to 40 take, so "40" is the last
    // caption kept. Items 1 to 6 become six frames at left 0, 100, …, 500, and items 10 to 16
    // seven lines at y 0 to 600. Only five of each are kept, each at 100×k. shapeTag still reaches
    // "5" from the sixth frame.
    QStringList pieces{QString()};
    for (int i = 1; i <= 41; ++i)
        pieces << item(QStringLiteral("C|%1").arg(i));
    for (int k = 0; k < 6; ++k)
        pieces[1 + k] = item("F|", QStringLiteral("LT^%1^0^10^10").arg(100 * k));
    for (int k = 0; k < 7; ++k)
        pieces[10 + k] = item("L|", QStringLiteral("LT^0^%1^10^10").arg(100 * k));
    writeTemplate(Name, pieces);
    QCOMPARE(pieces.size(), 42);
    Render r;
    QCOMPARE(r.run(), WaybillRenderer::Result::Finished);
    QCOMPARE(r.slot.Print_Label[40].Caption, QStringLiteral("40"));
    QCOMPARE(r.slot.shapeTag, QStringLiteral("5"));
    for (int k = 0; k < 5; ++k) {
        QVERIFY(r.slot.Print_Shape[k].Visible);
        QCOMPARE(r.slot.Print_Shape[k].Left, float(100 * k)); // the sixth moved none of them
        QCOMPARE(r.slot.Print_Line[k].Y1, float(100 * k));
    }
}

// One row has an item file without a picture, one a picture without an item file. For "../x" no
// file is written at all.
void TstWaybillRender::missingTemplate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("itemFile");
    QTest::addColumn<bool>("picture");
    QTest::newRow("no picture") << Name << true << false;
    QTest::newRow("no item file") << Name << false << true;
    QTest::newRow("a name that leaves the folder") << "../x" << false << false;
}

void TstWaybillRender::missingTemplate()
{
    QFETCH(QString, name);
    QFETCH(bool, itemFile);
    QFETCH(bool, picture);
    if (itemFile)
        writeTemplate(name, {QString(), item("C|x")}, picture);
    else if (picture)
        QVERIFY(QImage(10, 10, QImage::Format_RGB32).save(TemplateFiles::pictureFile(name), "PNG"));
    // The slot is dirtied first (a visible frame, an old caption, finished set), so Missing is
    // shown to clear all three, not only to be returned.
    Render r;
    r.slot.Print_Shape[2].Visible = true;
    r.slot.Print_Label[3].Caption = QStringLiteral("旧");
    r.slot.finished = true;
    QCOMPARE(r.run(name), WaybillRenderer::Result::Missing);
    QVERIFY(!r.slot.finished);
    QVERIFY(!r.slot.Print_Shape[2].Visible);
    QCOMPARE(r.slot.Print_Label[3].Caption, QString());
}

void TstWaybillRender::provenance()
{
    writeTemplate(Name, {QString(), item("C|x")});
    Render r;
    // beginOrder alone does not make the slot count as rendered for order 7; only a finished
    // WriteDj does. Given a template name, isRenderedFor also has to match it, and clearOrder
    // drops the match.
    r.slot.beginOrder(QStringLiteral("7"), Name);
    QVERIFY(!r.slot.isRenderedFor(QStringLiteral("7")));
    r.run();
    QVERIFY(r.slot.isRenderedFor(QStringLiteral("7")));
    QVERIFY(r.slot.isRenderedFor(QStringLiteral("7"), Name));
    QVERIFY(!r.slot.isRenderedFor(QStringLiteral("8")));
    QVERIFY(!r.slot.isRenderedFor(QStringLiteral("7"), QStringLiteral("青禾快运")));
    r.slot.clearOrder();
    QVERIFY(!r.slot.isRenderedFor(QStringLiteral("7")));
}

// The third sample, with every item kind, as the server sends it.
void TstWaybillRender::sampleTemplate()
{
    // Copies sample 103's item text and picture in under Name; dayOffset "1" is set before
    // rendering. The postcodes land one digit per label, at 4 to 9 and at 15 to 20. Caption 13
    // joins two phone numbers with two spaces.
    const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/");
    QVERIFY(QFile::copy(board + QStringLiteral("103.vqg.txt"), TemplateFiles::itemFile(Name)));
    QVERIFY(QFile::copy(board + QStringLiteral("103.vqm.txt"), TemplateFiles::pictureFile(Name)));
    Render r;
    r.settings.dayOffset = QStringLiteral("1");
    QCOMPARE(r.run(), WaybillRenderer::Result::Finished);
    const auto caption = [&](int i) { return r.slot.Print_Label[size_t(i)].Caption; };
    QCOMPARE(caption(1), QStringLiteral("李四"));
    QCOMPARE(caption(3), QStringLiteral("山竹商行\r\n上海市浦东新区张江路1号"));
    QCOMPARE(caption(4) + caption(5) + caption(6) + caption(7) + caption(8) + caption(9), QStringLiteral("200120"));
    QCOMPARE(caption(12), QStringLiteral("王小明"));
    QCOMPARE(caption(13), QStringLiteral("13800138000  010-66668888"));
    QCOMPARE(caption(15) + caption(16) + caption(17) + caption(18) + caption(19) + caption(20),
             QStringLiteral("100080"));
    QCOMPARE(caption(22), QStringLiteral("北京"));
    QCOMPARE(caption(24), QStringLiteral("品名：T恤 35.00×2\r\n袜子 5×3"));
    QCOMPARE(caption(26), QStringLiteral("2026年02月01日"));
    QCOMPARE(caption(27), QStringLiteral("快点|易碎"));
    QCOMPARE(caption(28), QStringLiteral("卖家：淘宝:山竹"));
    QCOMPARE(caption(29), QStringLiteral("VT13800138000"));
    QVERIFY(r.slot.Print_Label[29].barcodeShowsText());
    QVERIFY(r.slot.Print_Label[30].isBarcode() && !r.slot.Print_Label[30].barcodeShowsText());
    QVERIFY(!r.slot.Print_Label[34].Visible && !r.slot.Print_Label[35].Visible);
    QCOMPARE(r.slot.shapeTag, QStringLiteral("1"));
    QCOMPARE(r.slot.lineTag, QStringLiteral("1"));
    // The user's font for the placeholder, the size step, bold.
    QCOMPARE(r.slot.Print_Label[12].FontName, QStringLiteral("楷体"));
    QVERIFY(r.slot.Print_Label[12].FontBold);
    QCOMPARE(r.slot.Print_Label[22].FontSize, 22.0f);
    // The wrapped address keeps within its 4800 twips.
    QVERIFY(r.slot.Print_Label[14].Width <= 4800);
}

void TstWaybillRender::customItems()
{
    // With no custom file, position 23 gives the default record. The number in its caption fits
    // the position modulo 10 plus one: 23 gives 04, and the next test gets 06 from 5 and 01 from
    // 0. The same label is reused for later loads, so BackStyle going from 1 to 0 also shows each
    // load overwrites the last.
    SlotLabel l;
    CustomItems::Zdy_Load(l, Name, 23);
    QCOMPARE(l.Caption, QStringLiteral("鼠标双击编辑自定义打印内容,可自定义项10项，当前第04项。"));
    QCOMPARE(l.BackStyle, 1);
    QCOMPARE(l.FontName, QStringLiteral("宋体"));
    QCOMPARE(l.FontSize, 9.0f);
    QCOMPARE(l.Alignment, 2);
    QCOMPARE(QRectF(l.Left, l.Top, l.Width, l.Height), QRectF(0, 0, 4965, 180));
    QVERIFY(!l.AutoSize && l.Visible);

    const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/");
    QVERIFY(QFile::copy(board + QStringLiteral("101.dat.txt"), TemplateFiles::customFile(Name)));
    CustomItems::Zdy_Load(l, Name, 0);
    QCOMPARE(l.Caption, QStringLiteral("易碎物品 小心轻放"));
    QCOMPARE(l.BackStyle, 0);
    QCOMPARE(l.FontName, QStringLiteral("黑体"));
    QCOMPARE(l.FontSize, 12.0f);
    QVERIFY(l.FontBold && !l.FontItalic && !l.FontUnderline);
    QCOMPARE(QRectF(l.Left, l.Top, l.Width, l.Height), QRectF(5600, 300, 2600, 270));
    CustomItems::Zdy_Load(l, Name, 91);
    QCOMPARE(l.FontSize, 10.5f);
    QVERIFY(l.FontItalic && l.FontUnderline);
    QCOMPARE(l.Caption, QStringLiteral("谢谢惠顾~"));
}

// A line with fewer records gives the default record for the missing ones, and a field that is
// missing or does not convert keeps the default: nothing of another template stays.
void TstWaybillRender::customItemsMissingRecords()
{
    // Records are split by [ZDYF] and fields by '`'. In record 0, "x" is not a size and 9 not an
    // alignment. Its last four fields fill Left, Top, Width, Height: -5 is kept, while the width
    // -20 falls back to 4965. Record 1 gives only 二, so font and BackStyle take the default.
    // Position 5 lies past both records and gets the default record, numbered 06.
    QVERIFY(
        TextFile::writeOneLine(TemplateFiles::customFile(Name),
                               QStringLiteral("ZDYDYX`一`0`黑体`x`9`True`False`False`-5`10`-20`30[ZDYF]ZDYDYX`二")));
    SlotLabel l;
    l.Caption = QStringLiteral("上一个模版的文字");
    CustomItems::Zdy_Load(l, Name, 5);
    QCOMPARE(l.Caption, QStringLiteral("鼠标双击编辑自定义打印内容,可自定义项10项，当前第06项。"));
    CustomItems::Zdy_Load(l, Name, 1);
    QCOMPARE(l.Caption, QStringLiteral("二"));
    QCOMPARE(l.FontName, QStringLiteral("宋体"));
    QCOMPARE(l.BackStyle, 1);
    CustomItems::Zdy_Load(l, Name, 0);
    QCOMPARE(l.FontSize, 9.0f); // "x"
    QCOMPARE(l.Alignment, 2);   // 9 is no alignment
    QCOMPARE(l.Left, -5.0f);    // a place may lie outside the form
    QCOMPARE(l.Width, 4965.0f); // a width may not be negative
    // A changed file is read again.
    QVERIFY(TextFile::writeOneLine(TemplateFiles::customFile(Name), QStringLiteral("ZDYDYX`改过了`0")));
    CustomItems::Zdy_Load(l, Name, 0);
    QCOMPARE(l.Caption, QStringLiteral("改过了"));
    // An empty first line is the default line.
    QVERIFY(TextFile::writeOneLine(TemplateFiles::customFile(Name), QString()));
    CustomItems::Zdy_Load(l, Name, 0);
    QCOMPARE(l.Caption, QStringLiteral("鼠标双击编辑自定义打印内容,可自定义项10项，当前第01项。"));
}

// QTEST_MAIN provides main(); the moc include is needed because the Q_OBJECT test class is
// declared in this .cpp.
QTEST_MAIN(TstWaybillRender)
#include "tst_waybill_render.moc"
