// The template editor and the preview menus in the real main window on a sample template: an
// item opened, re-anchored, sized, dragged and resized with the mouse and saved into its item
// file; a custom text stored and printed; the menus of both previews and what they reach; a
// save whose item file is gone. Pictures of the editor go to $VQPO_SHOT_DIR when set.
#include "printing/PdfText.h"
#include "VendorServer.h"
#include "app/Form_Main.h"
#include "app/ViewTabs.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "delivery_note/widgets/NotePages.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/widgets/PrintRun.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/PreviewMenus.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PictureMenu.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/CustomItems.h"
#include "waybill/MobanItem.h"
#include "waybill/MobanTemplate.h"
#include "waybill/widgets/Picture_edit_moban_tool.h"
#include "waybill/widgets/Picture_zdy_menu.h"
#include "waybill/widgets/TemplateEditor.h"
#include "waybill/TemplateFiles.h"
#include "ui/TextMeasurer.h"
#include "waybill/WaybillPainter.h"
#include "waybill/widgets/WaybillTemplates.h"
#include "support/Ceiling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Sender is stored as my_idh in the sender row and as my_id in each order, which ties the three
// orders to that sender.
const QString Sender = QStringLiteral("淘宝:山竹");
// Courier names the template files copied below, the Delivery_list row and every order's delivery
// column, so all three orders use this template.
const QString Courier = QStringLiteral("山竹快递"); // sample 103: every kind of item

// Builds a path inside the vendor-server content in the source tree, where the sample template
// files are kept as .txt files.
QString board(const QString &file)
{
    return QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/") + file;
}

// Puts everything on disk and in the database before the window starts: both template files of
// sample 103 under Courier's name, one courier row, one sender row and three orders numbered 1 to
// 3 with kd_sign and fh_sign at 0.
void installSample()
{
    // QFile::copy neither creates folders nor overwrites a file, so the template folder has to
    // exist first and the target must be absent.
    QDir().mkpath(TemplateFiles::folderPath());
    for (const char *ext : {".vqg", ".vqm"}) {
        const QString e = QString::fromLatin1(ext);
        // QVERIFY inside a void helper records the failure and returns from the helper only, so
        // init goes on without the rows below.
        QVERIFY(QFile::copy(board(QStringLiteral("103") + e + QStringLiteral(".txt")),
                            TemplateFiles::filePath(Courier, e)));
    }
    TestFolder::insertRow(QStringLiteral("Delivery_list"), {{QStringLiteral("Delivery_Name"), Courier}});
    TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), Sender},
                                                      {QStringLiteral("my_Co"), QStringLiteral("山竹商行")},
                                                      {QStringLiteral("my_fjr"), QStringLiteral("李四")},
                                                      {QStringLiteral("my_zipcode"), QStringLiteral("200120")},
                                                      {QStringLiteral("my_address"), QStringLiteral("上海张江路1号")}});
    // Three orders, not one: the copies check in waybillMenu depends on there being more than one
    // order.
    for (int n = 1; n <= 3; ++n)
        TestFolder::insertRow(QStringLiteral("order_data"),
                              {{QStringLiteral("my_id"), Sender},
                               {QStringLiteral("order_sign"), QStringLiteral("淘宝:2026%1").arg(n)},
                               {QStringLiteral("NumSign"), n},
                               {QStringLiteral("buy_name"), QStringLiteral("王小明%1").arg(n)},
                               {QStringLiteral("buy_phone1"), QStringLiteral("1380013800%1").arg(n)},
                               {QStringLiteral("buy_zipcode"), QStringLiteral("100080")},
                               {QStringLiteral("buy_address"), QStringLiteral("中关村大街27号")},
                               {QStringLiteral("buy_goods"), QStringLiteral("T恤 2 35.00 0 10")},
                               {QStringLiteral("delivery"), Courier},
                               {QStringLiteral("kd_sign"), 0},
                               {QStringLiteral("fh_sign"), 0},
                               {QStringLiteral("dj_type"), 0}});
}

// A mouse move delivered whether or not the pointer is there already.
void moveTo(QWidget *w, const QPoint &at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // The event carries Qt::NoButton as its cause and `buttons` as the held state, so a move sent
    // with Qt::LeftButton acts as a drag step for the press before it.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    // sendEvent is synchronous, so the widget has handled the move before the next press or check
    // runs.
    QCoreApplication::sendEvent(w, &move);
}

// setCurrentIndex alone emits currentIndexChanged but not activated, which Qt emits only for user
// choices; emitting it by hand makes the panel react as it would to a pick made with the mouse.
void choose(QComboBox *box, const QString &entry)
{
    const int i = box->findText(entry);
    // A missing entry fails with its text as the message and leaves the selection unchanged.
    QVERIFY2(i >= 0, qPrintable(entry));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// Re-reads the courier's item file on each call, so each check sees what was saved last; index 12
// of the result is item 12.
QStringList storedPieces()
{
    return MobanTemplate(TemplateFiles::readItemText(Courier)).pieces();
}

// Where a custom text's first letter stands on paper (twips): aligned within its width as the
// preview aligns it.
double printedLeft(const SlotLabel &l)
{
    // Alignment 2 centres the text and 1 puts it against the right edge; any other value keeps it
    // at Left. For example, Left 3000, Width 1000 and a text width of 600 give 3200 when centred
    // and 3400 when right-aligned.
    const double width = TextMeasurer::of(l.font()).width(l.Caption);
    return l.Alignment == 2   ? l.Left + (l.Width - width) / 2
           : l.Alignment == 1 ? l.Left + l.Width - width
                              : l.Left;
}

} // namespace

class TstTemplateEdit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editAnItemWithTheMouse();
    void customTextStoredAndPrinted();
    void draggedCustomTextKeepsItsPlace();
    void waybillMenu();
    void deliveryNoteMenu();
    void saveWithoutItemFile();

private:
    std::unique_ptr<Form_Main> start(int screenW = 1280, int screenH = 1024);
    void shoot(Form_Main &f, const QString &name);
    QWidget *area(Form_Main &f, const char *base, int index);
    void clickEntry(PictureMenu *m, int y);

    // Created anew in init and dropped in cleanup, so each test starts from a fresh fixture; its
    // `shown` list holds each message box as "title|text".
    std::unique_ptr<MainWindowFixture> m_fx;
};



void TstTemplateEdit::init()
{
    // The database stays open for the test's rows until the window starts.
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitlePrompt, MainWindowFixture::Areas::Missing);
    // Opened here only so that installSample can write its rows; start closes it again.
    QVERIFY(Database::open());
    installSample();
}

void TstTemplateEdit::cleanup()
{
    m_fx.reset();
}

std::unique_ptr<Form_Main> TstTemplateEdit::start(int screenW, int screenH)
{
    // Closing first lets the window open the database itself, with the rows that installSample
    // wrote.
    Database::close();
    MainWindowFixture::Start how;
    how.screenW = screenW;
    how.screenH = screenH;
    auto f = m_fx->start(how);
    // The click on mode 1 shows the waybill view, and later steps check this with currentView() ==
    // 1; clicking it again reloads the view.
    QTest::mouseClick(f->viewTabs()->Label_mode[1], Qt::LeftButton);
    return f;
}

void TstTemplateEdit::shoot(Form_Main &f, const QString &name)
{
    const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR");
    // Runs pending paints so the grab shows the state reached so far.
    QApplication::processEvents();
    const QImage shot = f.grab().toImage();
    QVERIFY(!shot.isNull());
    // Each test grabs the window and checks the image, but a file is written only when the
    // variable is set.
    if (!dir.isEmpty())
        QVERIFY(shot.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

// Looks up a label by an object name such as "Print_Label(12)". qFatal stops the whole run,
// because QVERIFY's bare return cannot be used in a function that returns a pointer.
QWidget *TstTemplateEdit::area(Form_Main &f, const char *base, int index)
{
    auto *w = f.findChild<QLabel *>(QStringLiteral("%1(%2)").arg(QString::fromLatin1(base)).arg(index));
    if (!w)
        qFatal("no %s(%d)", base, index);
    return w;
}

void TstTemplateEdit::clickEntry(PictureMenu *m, int y)
{
    // x stays at 1000 twips, so only y picks the entry; the move before the click lets the menu
    // mark that entry first.
    const QPoint at(Twips::toPx(1000), Twips::toPx(y));
    moveTo(m, at);
    QTest::mouseClick(m, Qt::LeftButton, {}, at);
}

void TstTemplateEdit::editAnItemWithTheMouse()
{
    auto f = start();
    ListDisplay &list = f->orders()->display();
    QVERIFY(list.slot(0).finished);
    TemplateEditor *editor = f->waybills()->editor();
    Picture_edit_moban_tool *tool = editor->tool();
    // Item 12: the consignee's name (LCH^7700^1000^2300^450).
    const qsizetype itemCount = storedPieces().size();
    QWidget *item = area(*f, "Print_Label", 12);
    // A double-click opens the tool panel on that item, and the model's label is then flagged
    // Opened.
    QTest::mouseDClick(item, Qt::LeftButton, {}, item->rect().center());
    QVERIFY(tool->isVisible());
    QCOMPARE(editor->currentItem(), 12);
    SlotLabel &l = list.slot(0).Print_Label[12];
    QVERIFY(l.Opened);
    QCOMPARE(QRectF(l.Left, l.Top, l.Width, l.Height), QRectF(7700, 1000, 2300, 450));
    QCOMPARE(Twips::geometry(item), (TwipsRect{7700, 1000, 2300, 450}));
    shoot(*f, QStringLiteral("template_edit_open"));

    // Re-anchors the item to its bottom-right corner and sets its size to 14; both changes are
    // only checked after the panel's save.
    choose(tool->Combo_Z_edit_dw, QStringLiteral("RB -右下角对齐"));
    choose(tool->Combo_Z_edit_fontsize, QStringLiteral("14"));
    // Drag it 150 twips right and 75 down; the release saves the box.
    const QPoint mid = item->rect().center();
    moveTo(item, mid);
    QTest::mousePress(item, Qt::LeftButton, {}, mid);
    moveTo(item, mid + QPoint(10, 5), Qt::LeftButton);
    // The release comes at the press point, yet the stored box moves by 150 and 75 twips, so the
    // move before it sets the shift. Here 10 px gives 150 twips, which is 15 twips per pixel.
    QTest::mouseRelease(item, Qt::LeftButton, {}, mid);
    // The box field holds the anchor code, then left, top, width and height: 7700+150 and 1000+75,
    // with the size unchanged, already written to the item file by the release.
    QCOMPARE(MobanItem(storedPieces().at(12)).field(MobanItem::Box), QStringLiteral("RB^7850^1075^2300^450"));
    // Resize from the bottom-right corner: 300 twips wider, 150 higher.
    const QPoint corner(item->width() - 2, item->height() - 2);
    moveTo(item, corner);
    QCOMPARE(item->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(item, Qt::LeftButton, {}, corner);
    // At 15 twips per pixel, 20 and 10 px grow the box to 2300+300 = 2600 by 450+150 = 600, with
    // its place unchanged.
    moveTo(item, corner + QPoint(20, 10), Qt::LeftButton);
    QTest::mouseRelease(item, Qt::LeftButton, {}, corner + QPoint(20, 10));
    QCOMPARE(MobanItem(storedPieces().at(12)).field(MobanItem::Box), QStringLiteral("RB^7850^1075^2600^600"));
    shoot(*f, QStringLiteral("template_edit_dragged"));

    // The panel's save: the record once in the file, the page drawn again from it.
    QTest::mouseClick(tool->Command_edit_moban_save, Qt::LeftButton);
    QVERIFY(!tool->isVisible());
    const QStringList pieces = storedPieces();
    const MobanItem saved(pieces.at(12));
    QCOMPARE(saved.field(MobanItem::Size), QStringLiteral("14"));
    QCOMPARE(saved.field(MobanItem::Box), QStringLiteral("RB^7850^1075^2600^600"));
    // Exactly one piece holds the new box, so the drag, the resize and the save left no copies of
    // the record.
    QCOMPARE(pieces.filter(QStringLiteral("RB^7850^1075^2600^600")).size(), 1);
    QCOMPARE(pieces.size(), itemCount);
    QVERIFY(!pieces.join(QString()).contains(QStringLiteral("字体大小")));
    // The item file stays a single line however many items it holds.
    QCOMPARE(TextFile::readLines(TemplateFiles::itemFile(Courier)).size(), 1);
    const SlotLabel &again = list.slot(0).Print_Label[12];
    QVERIFY(!again.Opened);
    QCOMPARE(again.FontSize, 14.0f);
    // Anchored bottom-right in the new box.
    QCOMPARE(again.Left + again.Width, 7850.0f + 2600.0f);
    QCOMPARE(again.Top + again.Height, 1075.0f + 600.0f);
    QCOMPARE(f->currentView(), 1);
    // No message box came up during the whole edit.
    QVERIFY(m_fx->shown.isEmpty());
    shoot(*f, QStringLiteral("template_edit_saved"));
}

void TstTemplateEdit::customTextStoredAndPrinted()
{
    VQPO_NEED_PDF_TOOLS();
    auto f = start();
    ListDisplay &list = f->orders()->display();
    TemplateEditor *editor = f->waybills()->editor();
    Picture_zdy_menu *panel = editor->customPanel();
    QWidget *item = area(*f, "Label_zdy", 9); // item 9 of slot 0: on top of the ten
    // The panel's Tag property holds the index of the item it edits, here "9".
    QTest::mouseDClick(item, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->property("Tag").toString(), QStringLiteral("9"));
    panel->Text_zdy_neirong->setFocus();
    // Selecting all makes the typed text replace the sample's caption instead of adding to it.
    panel->Text_zdy_neirong->selectAll();
    QTest::keyClicks(panel->Text_zdy_neirong, QStringLiteral("FRAGILE"));
    // The caption is typed on two lines; the stored record and the reloaded caption both read
    // "FRAGILE UP", so the line break comes back as a space.
    QTest::keyClick(panel->Text_zdy_neirong, Qt::Key_Return);
    QTest::keyClicks(panel->Text_zdy_neirong, QStringLiteral("UP"));
    QTest::mouseClick(panel->Check_dy, Qt::LeftButton);
    // Moved to 3000, 600 on the form.
    SlotLabel &l = list.slot(0).Label_zdy[9];
    const QPoint grab(5, 5);
    moveTo(item, QPoint(item->width() / 2, item->height() / 2));
    QTest::mousePress(item, Qt::LeftButton, {}, grab);
    moveTo(item, grab + QPoint(200, 40), Qt::LeftButton);
    QTest::mouseRelease(item, Qt::LeftButton, {}, grab);
    QCOMPARE(QPointF(l.Left, l.Top), QPointF(3000, 600));
    shoot(*f, QStringLiteral("template_edit_custom"));
    // This button both saves and closes the panel; the file checked next holds what it wrote.
    QTest::mouseClick(panel->Command_xgkjsx, Qt::LeftButton);
    QVERIFY(!panel->isVisible());

    const QStringList lines = TextFile::readLines(TemplateFiles::customFile(Courier));
    QCOMPARE(lines.size(), 1);
    // All ten custom items share the single line, split by CustomItems::RecordSeparator; field 1
    // of a record is its caption.
    const QStringList records = lines.first().split(CustomItems::RecordSeparator);
    QCOMPARE(records.size(), 10);
    QCOMPARE(records.at(9).section(u'`', 1, 2), QStringLiteral("FRAGILE UP`0"));
    // A reload gives the same.
    QTest::mouseClick(f->viewTabs()->Label_mode[1], Qt::LeftButton);
    const SlotLabel &reloaded = list.slot(0).Label_zdy[9];
    QCOMPARE(reloaded.Caption, QStringLiteral("FRAGILE UP"));
    QCOMPARE(QPointF(reloaded.Left, reloaded.Top), QPointF(3000, 600));
    QCOMPARE(reloaded.BackStyle, 0);

    // The slot printed to a PDF shows it at its place (points are twentieths of twips), aligned
    // within its width as the preview aligns it.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slot.pdf"));
    {
        // Writer and painter exist only inside this block; ending the painter finishes the PDF
        // before PdfText reads it.
        QPdfWriter w(pdf);
        // At 1440 dots per inch one device unit is one twip, and with zero margins the slot's twip
        // coordinates land on the page unchanged.
        w.setResolution(1440);
        w.setPageSize(QPageSize(QSizeF(list.slot(0).Width / 1440.0, list.slot(0).Height / 1440.0), QPageSize::Inch));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        WaybillPaintOptions o;
        o.target = WaybillPaintOptions::Target::Paper;
        paintWaybillSlot(p, list.slot(0), o);
    }
    const QVector<PdfText::Page> pages = PdfText::pages(pdf);
    QCOMPARE(pages.size(), 1);
    const PdfText::Word *word = pages.first().find(QStringLiteral("FRAGILE"));
    QVERIFY(word);
    const double left = printedLeft(list.slot(0).Label_zdy[9]);
    // The PDF reports points, and a point is 20 twips, so 3000 twips is 150 points; the tolerance
    // is 2 points either way.
    QVERIFY2(qAbs(word->xMin - left / 20.0) < 2, qPrintable(QStringLiteral("%1, %2").arg(word->xMin).arg(left / 20.0)));
    // The top at 600 twips is 30 points; the word's top may sit between 29 and 42 points, to allow
    // for the space above the letters.
    QVERIFY(word->yMin >= 600 / 20.0 - 1 && word->yMin < 600 / 20.0 + 12);
    // The second word is looked up on its own, since it may be drawn apart from the first.
    QVERIFY(pages.first().find(QStringLiteral("UP")));
}

void TstTemplateEdit::draggedCustomTextKeepsItsPlace()
{
    VQPO_NEED_PDF_TOOLS();
    auto f = start();
    TemplateEditor *editor = f->waybills()->editor();
    Picture_zdy_menu *panel = editor->customPanel();
    QWidget *item = area(*f, "Label_zdy", 9);
    // A printed text, saved where it stands (the top-left corner).
    QTest::mouseDClick(item, Qt::LeftButton, {}, QPoint(5, 5));
    panel->Text_zdy_neirong->setFocus();
    panel->Text_zdy_neirong->selectAll();
    QTest::keyClicks(panel->Text_zdy_neirong, QStringLiteral("FRAGILE"));
    QTest::mouseClick(panel->Check_dy, Qt::LeftButton);
    QTest::mouseClick(panel->Command_xgkjsx, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    // Re-reads the file on each call; value() gives an empty string for a missing line or record,
    // so a missing file fails the comparison instead of crashing.
    auto record = [] {
        return TextFile::readLines(TemplateFiles::customFile(Courier))
            .value(0)
            .split(CustomItems::RecordSeparator)
            .value(9);
    };
    // Fields 9 and 10 are the item's left and top in twips; 0 and 0 is where the sample puts item
    // 9.
    QCOMPARE(record().section(u'`', 9, 10), QStringLiteral("0`0"));

    // Dragged to 3000, 600 on the form: the release stores the place, nothing else.
    const QPoint grab(5, 5);
    moveTo(item, QPoint(item->width() / 2, item->height() / 2));
    QTest::mousePress(item, Qt::LeftButton, {}, grab);
    // From 0,0, a drag of 200 by 40 px gives 3000 by 600 twips, the same 15 twips per pixel as the
    // item drag in editAnItemWithTheMouse.
    moveTo(item, grab + QPoint(200, 40), Qt::LeftButton);
    QTest::mouseRelease(item, Qt::LeftButton, {}, grab);
    QCOMPARE(record().section(u'`', 9, 10), QStringLiteral("3000`600"));
    // The caption and the next field are as saved before, so the release wrote only the place.
    QCOMPARE(record().section(u'`', 1, 2), QStringLiteral("FRAGILE`0"));

    // A drag while the panel holds a change not saved stores the place only.
    QTest::mouseDClick(item, Qt::LeftButton, {}, QPoint(5, 5));
    panel->Text_zdy_neirong->setFocus();
    panel->Text_zdy_neirong->moveCursor(QTextCursor::End);
    QTest::keyClicks(panel->Text_zdy_neirong, QStringLiteral("X"));
    // The typed letter reaches the slot's caption at once, before any save.
    QCOMPARE(f->orders()->display().slot(0).Label_zdy[9].Caption, QStringLiteral("FRAGILEX"));
    moveTo(item, QPoint(item->width() / 2, item->height() / 2));
    QTest::mousePress(item, Qt::LeftButton, {}, grab);
    // 20 px more, at 15 twips per pixel, moves the left edge from 3000 to 3300.
    moveTo(item, grab + QPoint(20, 0), Qt::LeftButton);
    QTest::mouseRelease(item, Qt::LeftButton, {}, grab);
    // Closing without saving drops the unsaved "X", while the place stored by the release stays.
    QTest::mouseClick(panel->Command_zdy_close, Qt::LeftButton);
    QCOMPARE(record().section(u'`', 9, 10), QStringLiteral("3300`600"));
    QCOMPARE(record().section(u'`', 1, 1), QStringLiteral("FRAGILE"));
    QVERIFY(m_fx->shown.isEmpty());
    // On failure the message shows the whole error log.
    QVERIFY2(TestFolder::errLines().filter(QStringLiteral("Label_zdy")).isEmpty(),
             qPrintable(TestFolder::errLines().join(u'\n')));

    // After a restart the preview shows it there, and the print puts it there (points are
    // twentieths of twips).
    f.reset();
    f = start();
    const WaybillSlot &slot = f->orders()->display().slot(0);
    const SlotLabel &again = slot.Label_zdy[9];
    QCOMPARE(QPointF(again.Left, again.Top), QPointF(3300, 600));
    QCOMPARE(again.Caption, QStringLiteral("FRAGILE"));
    // The widget's own twip geometry agrees with the model after the restart.
    QCOMPARE(Twips::geometry(area(*f, "Label_zdy", 9)).left, 3300);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slot.pdf"));
    {
        QPdfWriter w(pdf);
        w.setResolution(1440);
        w.setPageSize(QPageSize(QSizeF(slot.Width / 1440.0, slot.Height / 1440.0), QPageSize::Inch));
        w.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&w);
        WaybillPaintOptions o;
        o.target = WaybillPaintOptions::Target::Paper;
        paintWaybillSlot(p, slot, o);
    }
    const QVector<PdfText::Page> pages = PdfText::pages(pdf);
    QCOMPARE(pages.size(), 1);
    const PdfText::Word *word = pages.first().find(QStringLiteral("FRAGILE"));
    QVERIFY(word);
    const double left = printedLeft(again);
    QVERIFY2(qAbs(word->xMin - left / 20.0) < 2, qPrintable(QStringLiteral("%1, %2").arg(word->xMin).arg(left / 20.0)));
    QVERIFY(word->yMin >= 600 / 20.0 - 1 && word->yMin < 600 / 20.0 + 12);
}

void TstTemplateEdit::waybillMenu()
{
    // A smaller screen: the forms reach the window's right edge.
    auto f = start(1024, 768);
    PreviewMenus *menus = f->previewMenus();
    PictureMenu *m = menus->menu(1);
    ListDisplay &list = f->orders()->display();
    // A point of a shown form picture near the window's bottom-right corner.
    const QSize menuPx(Twips::toPx(2760), Twips::toPx(1965));
    SlotView *view = nullptr;
    QPoint at;
    // Searches the first three rows for a form with a visible part whose inner bottom-right point,
    // 5 px in from the edge, is nearer the window's right and bottom edges than the menu's width
    // and height.
    for (int i = 0; i < 3 && !view; ++i) {
        SlotView *v = list.row(i)->Print_Picture;
        const QRect r(v->mapTo(f.get(), QPoint(0, 0)), v->size());
        const QRect visible = r.intersected(list.frame().Picture_main->geometry());
        const QPoint p = visible.bottomRight() - QPoint(5, 5);
        if (!visible.isEmpty() && f->width() - p.x() < menuPx.width() && f->height() - p.y() < menuPx.height()) {
            view = v;
            at = v->mapFrom(f.get(), p);
        }
    }
    QVERIFY(view);
    // The left button opens nothing; the right one opens the menu up and to the left.
    QTest::mouseClick(view, Qt::LeftButton, {}, at);
    QVERIFY(!m->isVisible());
    QTest::mouseClick(view, Qt::RightButton, {}, at);
    QVERIFY(m->isVisible());
    const QPoint pointer = view->mapTo(f.get(), at);
    // QRect::bottomRight lies one pixel inside the rectangle, so adding 1,1 puts the menu's outer
    // corner right at the pointer.
    QCOMPARE(m->geometry().bottomRight() + QPoint(1, 1), pointer);
    // The menu's tag is the row index of the form it was opened on.
    QCOMPARE(m->tag(), QString::number(view->index()));
    // The mark follows the pointer.
    moveTo(m, QPoint(Twips::toPx(1000), Twips::toPx(450)));
    // The mark moves from entry 0 to entry 1 between y = 450 and y = 465 twips, and the shape
    // showing it then has its top at 435.
    QCOMPARE(m->markTag(), QStringLiteral("0"));
    moveTo(m, QPoint(Twips::toPx(1000), Twips::toPx(465)));
    QCOMPARE(m->markTag(), QStringLiteral("1"));
    QCOMPARE(Twips::top(m->Shape_yjcd), 435);
    shoot(*f, QStringLiteral("template_edit_menu"));

    // Each entry below is clicked on a menu opened again on the same form.
    const auto reopen = [&] { QTest::mouseClick(view, Qt::RightButton, {}, at); };
    // Courier picker for the row's order.
    clickEntry(m, 200);
    CourierPicker *picker = f->sellers()->courierPicker();
    QVERIFY(picker->isVisible());
    // The picker opens for the order of the row the menu was opened on.
    QCOMPARE(picker->orderId(), list.row(view->index())->tag());
    picker->hide();
    // The courier plan.
    reopen();
    clickEntry(m, 500);
    QVERIFY(f->sellers()->planPane()->isVisible());
    f->sellers()->planPane()->hide();
    // Offsets: none printed yet, then after a print.
    reopen();
    clickEntry(m, 900);
    // With no print made yet, the offsets entry only shows a message and opens no panel.
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("Velto打单|打印一张快递单之后，再来调整偏移。")});
    // Setting Adjust_DJ to 30 stands for a print already made, after which the same entry opens
    // the offset panel.
    f->printRun()->Adjust_DJ = 30;
    reopen();
    clickEntry(m, 900);
    QVERIFY(f->offsetPanel()->isVisible());
    QCOMPARE(f->offsetPanel()->row(), view->index());
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|调整成什么样的呢？看看示例吧。"));
    // Opening the offsets leaves the order's kd_sign at 0.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT kd_sign FROM order_data WHERE id = ?"),
                              {list.row(view->index())->tag()})
                 .toInt(),
             0);
    f->offsetPanel()->hide();
    // The print items.
    reopen();
    clickEntry(m, 1250);
    QVERIFY(f->printItems()->isVisible());
    QCOMPARE(Twips::geometry(f->printItems()), (TwipsRect{600, 1020, 11175, 6195}));
    f->printItems()->hide();
    // Copies: "2" with three orders is refused and the menu stays.
    m_fx->shown.clear();
    reopen();
    // Two copies are refused while three orders are present, and the menu stays open after each
    // refused entry.
    menus->Text_print_fs->setText(QStringLiteral("2"));
    clickEntry(m, 1600);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("Velto打单|打印多份快递单，每次只能选择一个快递！")});
    QVERIFY(m->isVisible());
    // "abc" is refused too; the program goes on.
    menus->Text_print_fs->setText(QStringLiteral("abc"));
    clickEntry(m, 1600);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|快递单的打印份数只能填大于0的整数！"));
    QVERIFY(m->isVisible());
    // What the print run reads is the box.
    menus->Text_print_fs->setText(QStringLiteral("1"));
    QVERIFY(!TestFolder::errLog().contains(QStringLiteral("Picture_right_mouse")));
}

void TstTemplateEdit::deliveryNoteMenu()
{
    auto f = start();
    // Mode 2 shows the delivery-note pages, and the note menu is number 2.
    QTest::mouseClick(f->viewTabs()->Label_mode[2], Qt::LeftButton);
    QCOMPARE(f->currentView(), 2);
    NotePage *page = f->notePages()->Picture_fahuo[0];
    QVERIFY(page->isVisible());
    PictureMenu *m = f->previewMenus()->menu(2);
    QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(50, 50));
    QVERIFY(!m->isVisible());
    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(50, 50));
    QVERIFY(m->isVisible());
    // With room below and to the right, this menu opens with its top-left corner at the pointer,
    // unlike the waybill menu above.
    QCOMPARE(m->geometry().topLeft(), page->mapTo(f.get(), QPoint(50, 50)));
    QCOMPARE(m->tag(), QStringLiteral("0"));
    moveTo(m, QPoint(Twips::toPx(1000), Twips::toPx(500)));
    // On this menu y = 500 twips already marks entry 1.
    QCOMPARE(m->markTag(), QStringLiteral("1"));
    shoot(*f, QStringLiteral("template_edit_note_menu"));
    clickEntry(m, 200);
    Form_fh_set *editor = f->notes()->formatEditor();
    QVERIFY(editor->isVisible());
    // The format editor takes over: both the main window and the menu are hidden.
    QVERIFY(!f->isVisible());
    QVERIFY(!m->isVisible());
}

void TstTemplateEdit::saveWithoutItemFile()
{
    // A local server serves the content folder, and g_url.dat gives the program its base URL, so
    // any download reaches this server.
    VendorServer server(QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content"));
    QVERIFY(server.listen() != 0);
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("g_url.dat")), server.baseUrl().toString()));
    auto f = start();
    TemplateEditor *editor = f->waybills()->editor();
    QWidget *item = area(*f, "Print_Label", 12);
    QTest::mouseDClick(item, Qt::LeftButton, {}, item->rect().center());
    // The item file is removed after the editor has opened, so only the save finds it gone.
    QVERIFY(QFile::remove(TemplateFiles::itemFile(Courier)));
    QTest::mouseClick(editor->tool()->Command_edit_moban_save, Qt::LeftButton);
    QCOMPARE(m_fx->shown,
             QStringList{QStringLiteral("Velto打单-提醒|快递单据模版-山竹快递 文件丢失，点[确定]后,软件将尝试下载！")});
    // The save writes no new item file; it only warns and closes the tool.
    QVERIFY(!QFile::exists(TemplateFiles::itemFile(Courier)));
    QVERIFY(!editor->tool()->isVisible());
    // The template is asked of the server by its name.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().filter(QStringLiteral("qu_id.asp")).size(), 1, TestWait::Ceiling);
    // A second message follows the warning after the request.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 2, TestWait::Ceiling);
}

// QTEST_MAIN supplies main, and the .moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TstTemplateEdit)
#include "tst_template_edit.moc"
