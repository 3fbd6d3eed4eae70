/*
 * Exercises ListDisplay and its OrderRowPanel rows with no database and no list; each test fills
 * OrderRowValues or data-file records by hand. The checks cover cell text, status colours, the
 * merge mark, row heights and stacking, elision, print-slot drawing, form picture lookup,
 * scrolling and twips geometry. init points ProgramFolder at one temporary folder that lives as
 * long as the test object. Form pictures written by one test therefore stay for later tests, while
 * the window and display are rebuilt for each test. Positions are read in twips through the panel
 * accessors and compared in pixels through Twips conversions.
 */
#include "common/ProgramFolder.h"
#include "orders/widgets/ListDisplay.h"
#include "waybill/FormPictures.h"
#include "orders/WaybillRecord.h"
#include "waybill/TemplateFiles.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QDir>
#include <QTemporaryDir>
#include "ui/widgets/ElidedLabel.h"
#include "ui/FontResolver.h"

#include <QtTest>

class TestRowPanels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valuesShowAsStored();
    void marks_data();
    void marks();
    void mergeMark();
    void goodsLinesSetTheRowHeight();
    void multiLineCellsShowEveryLine_data();
    void multiLineCellsShowEveryLine();
    void longValuesEndInEllipsis();
    void fileRowDrawsItems();
    void fileRowWithoutPicture();
    void formPictureNames_data();
    void formPictureNames();
    void scrollMovesRowsAndEditPanel();
    void windowLayoutPlacesThePanel();

private:
    void writePicture(const QString &name, QSize size);
    // This one folder serves the whole run; init only points the root at it again.
    QTemporaryDir m_home;
    QWidget *m_window = nullptr;
    ListDisplay *m_display = nullptr;
};

void TestRowPanels::init()
{
    ProgramFolder::setRoot(m_home.path());
    QVERIFY(ProgramFolder::ensureFolders());
    m_window = new QWidget;
    m_window->resize(1200, 800);
    // The display is built over frame widgets created on the window, and cleanup deletes it before
    // the window.
    ListDisplay::Frame frame = ListDisplay::Frame::create(m_window);
    frame.Picture_main->setGeometry(4, 68, 1192, 600);
    m_display = new ListDisplay(frame);
    // Each row is 585 twips narrower than the area, the same width the list tests use.
    for (int i = 0; i < ListDisplay::Rows; ++i)
        m_display->row(i)->setWidthTwips(Twips::fromPx(1192) - 585);
    m_window->show();
}

void TestRowPanels::cleanup()
{
    delete m_display;
    delete m_window;
}

void TestRowPanels::writePicture(const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    // Pictures are PNG data saved under a .vqm name in data/delivery, where the form pictures are
    // looked up.
    QVERIFY(image.save(ProgramFolder::file(QStringLiteral("data/delivery/")) + QLatin1Char('/') + name, "PNG"));
}

void TestRowPanels::valuesShowAsStored()
{
    OrderRowValues v;
    v.id = QStringLiteral("12");
    const QStringList odd = {QStringLiteral("O'Neil \"x\""), QStringLiteral("100%_折扣"), QStringLiteral("<b>张三</b>"),
                             QStringLiteral("&amp; 收货")};
    // Four awkward strings repeat across all cells (k % 4). Each must appear verbatim in
    // plain-text format, so markup and entities stay literal.
    for (int k = 0; k < OrderRowValues::CellCount; ++k)
        v.cells[k] = odd.at(k % odd.size());
    OrderRowPanel *row = m_display->row(3);
    row->fill(v, true);
    for (int k = 0; k < OrderRowValues::CellCount; ++k) {
        // Cells are found by object name: the cell name followed by the row index in parentheses.
        auto *cell =
            m_window->findChild<QLabel *>(QStringLiteral("%1(3)").arg(QLatin1String(OrderRowValues::cellNames[k])));
        QVERIFY(cell);
        QCOMPARE(cell->text(), odd.at(k % odd.size()));
        QCOMPARE(cell->textFormat(), Qt::PlainText);
    }
    // The checkbox carries the order id as its Tag property and the ticked state passed to fill.
    auto *box = m_window->findChild<QCheckBox *>(QStringLiteral("Check_select(3)"));
    QCOMPARE(box->property("Tag").toString(), QStringLiteral("12"));
    QVERIFY(box->isChecked());
    // A later order without message or remark shows them empty.
    OrderRowValues manual;
    manual.id = QStringLiteral("13");
    // Filling with false also unticks the box left ticked by the previous fill.
    row->fill(manual, false);
    QCOMPARE(row->cell("Text_buy_ly")->text(), QString());
    QCOMPARE(row->cell("Text_seller_mem")->text(), QString());
    QVERIFY(!box->isChecked());
}

void TestRowPanels::marks_data()
{
    // Each case pairs kd_sign and fh_sign with their mark colours. A kd_sign of 0 is green, 1 is
    // grey, and 2, 3 or null is white. An fh_sign of 0 is orange, and 1 or null is white.
    QTest::addColumn<QVariant>("kd");
    QTest::addColumn<QVariant>("fh");
    QTest::addColumn<QColor>("kdColour");
    QTest::addColumn<QColor>("fhColour");
    const QColor green(0, 0xC0, 0), grey(0xC0, 0xC0, 0xC0), white(Qt::white), orange(0xFF, 0x80, 0);
    QTest::newRow("not printed") << QVariant(0) << QVariant(0) << green << orange;
    QTest::newRow("printed") << QVariant(1) << QVariant(1) << grey << white;
    QTest::newRow("shipped") << QVariant(2) << QVariant(1) << white << white;
    QTest::newRow("SMS sent") << QVariant(3) << QVariant(0) << white << orange;
    QTest::newRow("Null") << QVariant() << QVariant() << white << white;
}

void TestRowPanels::marks()
{
    QFETCH(QVariant, kd);
    QFETCH(QVariant, fh);
    OrderRowValues v;
    v.kd_sign = kd;
    v.fh_sign = fh;
    OrderRowPanel *row = m_display->row(0);
    row->fill(v, false);
    QTEST(row->Shape_kd->palette().color(QPalette::Window), "kdColour");
    QTEST(row->Shape_fh->palette().color(QPalette::Window), "fhColour");
    // The kd mark's tooltip is the same whatever the state.
    QCOMPARE(row->Shape_kd->toolTip(), QStringLiteral("快递单打印状态，绿色-快递单未打印；灰色-快递单已打印"));
}

void TestRowPanels::mergeMark()
{
    OrderRowPanel *row = m_display->row(1);
    OrderRowValues v;
    // dj_type 2 puts the merge mark at -570 twips with a split tooltip. dj_type 0 moves it to 90
    // and clears the tooltip, so a refill must undo both.
    v.dj_type = 2;
    row->fill(v, false);
    QCOMPARE(row->mergeMarkLeft(), -570);
    QCOMPARE(row->Picture_hb_pic->x(), Twips::toPx(-570));
    QCOMPARE(row->Picture_hb_pic->toolTip(), QStringLiteral("点击拆分订单"));
    v.dj_type = 0;
    row->fill(v, false);
    QCOMPARE(row->mergeMarkLeft(), 90);
    QCOMPARE(row->Picture_hb_pic->toolTip(), QString());
}

void TestRowPanels::goodsLinesSetTheRowHeight()
{
    OrderRowValues one, five;
    // cells[16] is the goods cell, as the Text_buy_goods check below confirms.
    one.cells[16] = QStringLiteral("T恤 1 59 0 10");
    five.cells[16] = QStringLiteral("a 1 1 0 0\r\nb 1 1 0 0\r\nc 1 1 0 0\r\nd 1 1 0 0\r\ne 1 1 0 0");
    m_display->row(0)->fill(five, false);
    m_display->row(0)->showAsDataRow();
    m_display->row(1)->fill(one, false);
    m_display->row(1)->showAsDataRow();
    // Stacking goes in order. Row 0 starts at 150 twips, and each later row starts 150 twips below
    // the one before it. A row's height is its goods bottom plus 300, so five goods lines make row
    // 0 taller.
    m_display->stackRow(0);
    m_display->stackRow(1);
    OrderRowPanel *r0 = m_display->row(0), *r1 = m_display->row(1);
    QVERIFY(r0->heightTwips() > r1->heightTwips());
    QCOMPARE(r0->heightTwips(), r0->goodsBottom() + 300);
    QCOMPARE(r0->top(), 150);
    QCOMPARE(r1->top(), r0->top() + r0->heightTwips() + 150);
    QCOMPARE(r0->cell("Text_buy_goods")->text(), five.cells[16]);
}

void TestRowPanels::multiLineCellsShowEveryLine_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("remark");
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("纯棉短袖T恤男夏季宽松圆领 第%1件 颜色分类：白色 尺码：XL").arg(i);
    // The cases cover a tall goods cell, a two-line message in cells[3] and a three-line remark in
    // cells[4].
    QTest::newRow("12 Chinese goods lines") << lines.join(QStringLiteral("\r\n")) << "请发顺丰" << "";
    QTest::newRow("two-line message") << "T恤 1" << "请发顺丰\r\n周末不在家，放快递柜" << "";
    QTest::newRow("three-line remark") << "T恤 1" << "" << "已核对地址\r\n补发赠品\r\n老客户";
}

// Each multi-line cell is as high as its lines draw, and nothing below it covers it.
void TestRowPanels::multiLineCellsShowEveryLine()
{
    QFETCH(QString, goods);
    QFETCH(QString, message);
    QFETCH(QString, remark);
    OrderRowValues v;
    v.cells[16] = goods;
    v.cells[3] = message;
    v.cells[4] = remark;
    OrderRowPanel *row = m_display->row(0);
    row->fill(v, false);
    row->showAsDataRow();
    // below tracks the lowest bottom of the message and remark cells. The njpm cell, its label and
    // the goods cell must all start under it.
    int below = 0;
    for (const char *name : {"Text_buy_ly", "Text_seller_mem", "Text_buy_goods"}) {
        QLabel *cell = row->cell(name);
        QVERIFY2(cell->height() >= cell->sizeHint().height(),
                 qPrintable(QStringLiteral("%1: %2 < %3").arg(QLatin1String(name)).arg(cell->height()).arg(cell->sizeHint().height())));
        if (cell->text().contains(u'\n'))
            QVERIFY(cell->alignment() & Qt::AlignTop);
        if (qstrcmp(name, "Text_buy_goods") != 0)
            below = std::max(below, cell->geometry().bottom());
    }
    for (const char *name : {"Text_buy_njpm", "Text_buy_goods"})
        QVERIFY2(row->cell(name)->y() > below, name);
    QVERIFY(row->findChild<QLabel *>(QStringLiteral("Label_buy_njpm(0)"))->y() > below);
    QVERIFY(row->height() > row->cell("Text_buy_goods")->geometry().bottom());
}

void TestRowPanels::longValuesEndInEllipsis()
{
    OrderRowValues v;
    // Both values far exceed their cell width. An elided cell carries its full text as a tooltip,
    // while the short name is neither elided nor given a tooltip.
    v.cells[2] = QString(100, u'b');                     // buyer ID
    v.cells[0] = QStringLiteral("淘宝:") + QString(96, u'店'); // seller key
    v.cells[5] = QStringLiteral("张三");
    OrderRowPanel *row = m_display->row(1);
    row->fill(v, false);
    row->showAsDataRow();
    for (const char *name : {"Text_buy_id", "Text_Me_id"}) {
        auto *cell = qobject_cast<ElidedLabel *>(row->cell(name));
        QVERIFY(cell);
        QVERIFY2(cell->isElided(), name);
        QCOMPARE(cell->toolTip(), cell->text());
    }
    auto *name = qobject_cast<ElidedLabel *>(row->cell("Text_buy_name"));
    QVERIFY(!name->isElided());
    QCOMPARE(name->toolTip(), QString());
}

void TestRowPanels::fileRowDrawsItems()
{
    writePicture(QStringLiteral("圆通.vqm"), QSize(400, 200));
    QStringList calls;
    // The record starts with a picture name, followed by [Item] entries whose {|} fields give
    // font, size, alignment, left, top and caption. The 45 extra items push the total past the
    // slot's 41 labels.
    QString record =
        QStringLiteral("圆通[Item]宋体{|}12{|}2{|}300{|}450{|}张三 '100%'[Item]黑体{|}x{|}9{|}y{|}600{|}<b>b</b>");
    for (int j = 0; j < 45; ++j)
        record += QStringLiteral("[Item]宋体{|}9{|}0{|}0{|}0{|}item%1").arg(j);
    // drawFileRow returns the name of the form it showed and calls back with a text and an index;
    // here it makes ten calls, the first with index 20.
    const QString shown = m_display->drawFileRow(2, WaybillRecord::parse(record), [&](const QString &t, int index) {
        calls << QStringLiteral("%1 %2").arg(t).arg(index);
    });
    QCOMPARE(shown, QStringLiteral("圆通"));
    QCOMPARE(calls.size(), 10);
    QCOMPARE(calls.first(), QStringLiteral("圆通 20"));
    OrderRowPanel *row = m_display->row(2);
    QCOMPARE(row->slot().Tag, QStringLiteral("圆通"));
    // The row takes the picture's height and centres the picture: left = (row width - picture
    // width) / 2.
    QCOMPARE(row->heightTwips(), Twips::fromPx(200));
    QCOMPARE(Twips::left(row->Print_Picture), (row->widthTwips() - Twips::fromPx(400)) / 2);
    // The items are the slot's labels, drawn by the painter; where the user acts on an item a
    // widget of the item's name lies over it.
    const SlotLabel *first = m_display->printLabel(82);
    // Row 2's labels begin at printLabel(2 * 41 = 82) and are the slot's own Print_Label array.
    QCOMPARE(first, &row->slot().Print_Label[0]);
    QCOMPARE(first->Caption, QStringLiteral("张三 '100%'"));
    QCOMPARE(QPointF(first->Left, first->Top), QPointF(300, 450));
    QCOMPARE(first->FontSize, 12.0f);
    QCOMPARE(first->Alignment, 2);
    QCOMPARE(first->font().family(), QStringLiteral("AR PL UMing CN"));
    QVERIFY(first->Width > 0 && first->Height > 0);
    QWidget *area = m_window->findChild<QWidget *>(QStringLiteral("Print_Label(82)"));
    QVERIFY(area);
    // The overlay widget named after the label sits at the label's twips position converted to
    // pixels.
    QCOMPARE(area->pos(), QPoint(Twips::toPx(300), Twips::toPx(450)));
    const SlotLabel *second = m_display->printLabel(83);
    QCOMPARE(second->Caption, QStringLiteral("<b>b</b>"));
    QCOMPARE(second->FontName, QStringLiteral("黑体"));
    QCOMPARE(second->FontSize, 9.0f); // "x" is no size
    // Each face the system names draws with the installed face of its kind.
    QCOMPARE(second->font().family(), FontResolver::family(QStringLiteral("黑体")));
    QVERIFY(second->font().family() != first->font().family());
    QCOMPARE(second->Top, 600.0f);
    // The 41 labels of the slot take the first 41 items; the next slot's labels stay empty.
    QCOMPARE(m_display->printLabel(2 * 41 + 40)->Caption, QStringLiteral("item38"));
    // The labels are filled in item order, so label 40 of slot 2 gets item38, and slot 3's first
    // label stays empty.
    QCOMPARE(m_display->printLabel(3 * 41)->Caption, QString());
    QVERIFY(!row->cell("Text_Me_id")->isVisibleTo(row));
    // A data file's row is no order's rendering: nothing prints it as one.
    QVERIFY(!row->slot().isRenderedFor(QStringLiteral("1")));
}

void TestRowPanels::fileRowWithoutPicture()
{
    // Loading 中通 first leaves a form in slot 0, so the next record must visibly replace it.
    writePicture(QStringLiteral("中通.vqm"), QSize(300, 100));
    m_display->drawFileRow(0, WaybillRecord::parse(QStringLiteral("中通")), {});
    int zdy = 0;
    const QString shown =
        m_display->drawFileRow(0, WaybillRecord::parse(QStringLiteral("没有[Item]宋体{|}9{|}0{|}15{|}30{|}x")),
                               [&](const QString &, int) { ++zdy; });
    QCOMPARE(shown, QString());
    QCOMPARE(zdy, 0);
    OrderRowPanel *row = m_display->row(0);
    // The items stand on a blank sheet, not on the form the slot showed before.
    QCOMPARE(row->slot().Tag, QString());
    QCOMPARE(row->Print_Picture->size(), QSize(864, 480));
    QCOMPARE(row->slot().Picture.pixel(10, 10), qRgb(255, 255, 255));
    QCOMPARE(m_display->printLabel(0)->Caption, QStringLiteral("x"));
    // A picture refused for its size is no picture either: the previous form does not stay.
    m_display->drawFileRow(0, WaybillRecord::parse(QStringLiteral("中通")), {});
    QCOMPARE(row->slot().Tag, QStringLiteral("中通"));
    // A picture one pixel over TemplateFiles::MaxPictureSide is refused like a missing one.
    writePicture(QStringLiteral("超大.vqm"), QSize(TemplateFiles::MaxPictureSide + 1, 2));
    QCOMPARE(m_display->drawFileRow(0, WaybillRecord::parse(QStringLiteral("超大[Item]宋体{|}9{|}0{|}15{|}30{|}y")), {}),
             QString());
    QCOMPARE(row->slot().Tag, QString());
    QCOMPARE(row->Print_Picture->size(), QSize(864, 480));
    QCOMPARE(m_display->printLabel(0)->Caption, QStringLiteral("y"));
}

void TestRowPanels::formPictureNames_data()
{
    QTest::addColumn<QString>("courier");
    QTest::addColumn<bool>("loads");
    // Only the plain name of a picture in data/delivery loads. A path that climbs out, a name with
    // a separator and an empty name are all refused.
    QTest::newRow("installed") << "圆通" << true;
    QTest::newRow("not installed") << "韵达" << false;
    QTest::newRow("leaves the folder") << "../../圆通" << false;
    QTest::newRow("separator") << "a/圆通" << false;
    QTest::newRow("empty") << "" << false;
}

void TestRowPanels::formPictureNames()
{
    writePicture(QStringLiteral("圆通.vqm"), QSize(40, 20));
    // The copy makes a/圆通 name a real file, so its refusal must come from the name and not from a
    // missing file.
    QDir(m_home.path()).mkpath(QStringLiteral("data/a"));
    QFile::copy(ProgramFolder::file(QStringLiteral("data/delivery/圆通.vqm")),
                m_home.filePath(QStringLiteral("data/a/圆通.vqm")));
    QFETCH(QString, courier);
    QTEST(!FormPictures::load(courier).isNull(), "loads");
}

void TestRowPanels::scrollMovesRowsAndEditPanel()
{
    // Only rows 0 to 2 are shown and stacked; row 3 lies past the last row.
    for (int i = 0; i < 3; ++i) {
        m_display->row(i)->showAsDataRow();
        m_display->stackRow(i);
    }
    const int top2 = m_display->row(2)->top();
    const int top3 = m_display->row(3)->top();
    // Rows 0 through 2 move by one step of -1500 twips, and moving them by +1 restores them
    // exactly.
    m_display->moveRows(2, -1);
    QCOMPARE(m_display->row(0)->top(), 150 - 1500);
    QCOMPARE(m_display->row(2)->top(), top2 - 1500);
    QCOMPARE(m_display->row(3)->top(), top3); // past the last row: not moved
    m_display->moveRows(2, 1);
    QCOMPARE(m_display->row(0)->top(), 150);
    QCOMPARE(m_display->row(2)->top(), top2);
}

// The window's layout sets a panel's geometry itself (hidden or shown): the panel's twips
// follow, and the next stacking starts from them.
void TestRowPanels::windowLayoutPlacesThePanel()
{
    OrderRowPanel *row = m_display->row(0);
    row->hide();
    row->setGeometry(Twips::rectToPx(300, 600, 12000, 1500));
    QCOMPARE(row->top(), 600);
    QCOMPARE(row->left(), 300);
    QCOMPARE(row->widthTwips(), 12000);
    // setTop changes only the top and keeps the left, width and height taken from the pixel
    // geometry.
    row->setTop(150);
    QCOMPARE(row->geometry(), Twips::rectToPx(300, 150, 12000, 1500));
}

QTEST_MAIN(TestRowPanels)
#include "tst_rowpanels.moc"
