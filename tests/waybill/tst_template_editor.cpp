// The template editor on real slots and real template files: the property panel's fields and
// writes, the count check, the drag and resize, the saves (the panel's and the drag's), the
// missing item file; the custom-item panel and its store.
#include "WaybillFixture.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "ui/widgets/TwipsGeometry.h"
#include "support/FakeShell.h"
#include "support/TestFolder.h"
#include "waybill/CustomItems.h"
#include "waybill/ItemDrag.h"
#include "waybill/MobanTemplate.h"
#include "waybill/widgets/Picture_edit_moban_tool.h"
#include "waybill/widgets/Picture_zdy_menu.h"
#include "waybill/widgets/SlotView.h"
#include "waybill/widgets/TemplateEditor.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillHost.h"
#include "waybill/WaybillRenderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The template name used by every test: item, picture and custom files are found by it, and every
// print label's Tag starts with it followed by '|'.
const QString Name = QStringLiteral("申通");
// Plain, Code and Wrapped come from the fixture's record helper; the test bodies treat the boxes
// as anchor^left^top^width^height in twips and the last argument as the wrap (N^ none, M^ a
// character count).
const QString Plain = record("Y", "N", "B|ORDER_DATA:buy_name", "宋体", "12", "0", "LT^1200^800^1500^270", "N^");
const QString Code = record("Y", "N", "T|ORDER_DATA:buy_phone1", "宋体", "9", "0", "LT^300^2000^3000^600", "N^");
const QString Wrapped =
    record("Y", "Y", "B|ORDER_DATA:buy_address", "楷体_GB2312", "10.5", "2", "CC^5000^1000^2001^401", "M^12");
// Written out by hand: of its nine {F}-separated fields only the first and third are filled, so
// opening it leaves most panel controls untouched.
const QString Empty = QStringLiteral("Y{F}{F}C|x{F}{F}{F}{F}{F}{F}");

void writeTemplate(const QStringList &pieces)
{
    // QVERIFY inside a void helper only returns from the helper on failure; the calling test still
    // goes on.
    QVERIFY(TemplateFiles::writeItemText(Name, pieces.join(MobanTemplate::RecordSeparator), QStringLiteral("t")));
    // A plain white form picture, so Host::render has a picture to read back for the slot.
    QImage form(864, 480, QImage::Format_RGB32);
    form.fill(Qt::white);
    QVERIFY(form.save(TemplateFiles::pictureFile(Name), "PNG"));
}

// Reads the item file back and splits it, so index k is the stored record of print label k, as the
// file holds it rather than as the labels show it.
QStringList storedPieces()
{
    return MobanTemplate(TemplateFiles::readItemText(Name)).pieces();
}

// A minimal WaybillHost: ten slot views on the test window, one sender entry, and a list that
// records every name the editor reports through its missing-file callback.
class Host : public WaybillHost
{
public:
    explicit Host(QWidget *window)
    {
        // The views are children of the window, so they are deleted with it; Host keeps only raw
        // pointers to them.
        for (int s = 0; s < 10; ++s)
            views[s] = new SlotView(s, window);
        senders.add(QStringLiteral("淘宝:山竹"));
    }
    std::array<SlotView *, 10> views{};
    TableSenders senders;
    QStringList missing;

    RenderSettings renderSettings() override { return defaultSettings(); }
    QString Delivery(QString &key, int col, const QString &value) override
    {
        return senders.Delivery(key, col, value);
    }
    // Returns the view's slot by reference, so whatever the editor writes lands on the labels the
    // tests inspect.
    WaybillSlot &slot(int s) override { return views[s]->slot(); }
    SlotView *slotView(int s) override { return views[s]; }
    QString serverUrl() override { return {}; }
    void templateStored(const QString &) override {}

    // Lays slot s out the way the tests expect after a fresh render: picture, Tag, ten custom
    // items numbered s*10+k, then the print labels built from the template and the sample order. A
    // second call is how the tests clear an item's open state.
    void render(int s)
    {
        QString key = QStringLiteral("淘宝:山竹");
        WaybillSlot &slot = views[s]->slot();
        slot.setPicture(TemplateFiles::readPicture(Name));
        slot.Tag = Name;
        for (int k = 0; k < 10; ++k)
            CustomItems::Zdy_Load(slot.Label_zdy[k], Name, s * 10 + k);
        WaybillRenderer::WriteDj(slot, Name, key, sampleOrder(), renderSettings(), senders);
        views[s]->refresh();
        views[s]->show();
    }
};

void choose(QComboBox *box, const QString &entry)
{
    // findText gives -1 for an entry the box lacks; the QVERIFY2 message then names that entry.
    const int i = box->findText(entry);
    QVERIFY2(i >= 0, qPrintable(entry));
    box->setCurrentIndex(i);
    // setCurrentIndex emits only currentIndexChanged, so activated is emitted by hand to reach
    // handlers that listen for a user's choice.
    emit box->activated(i);
}

QString tagRecord(const SlotLabel &l)
{
    // Drops the "Name|" prefix. With no '|', indexOf gives -1 and mid(0) returns the whole Tag.
    return l.Tag.mid(l.Tag.indexOf(u'|') + 1);
}

} // namespace

class TstTemplateEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void countDigits_data();
    void countDigits();
    void anchorCode();
    void hoverCorners();
    void dragAndResize();

    void openFillsThePanel();
    void reopenKeepsTheRememberedRecord();
    void fontBoxesShowTheNameWhole();
    void fieldWrites();
    void stateQuestions();
    void countCheck();
    void dragSavesTheBox();
    void panelSave();
    void panelSaveWithoutSize();
    void missingItemFile();
    void barcodeAfterRenderDoesNotDrag();
    void elevenFieldsKeepNine();

    void contentText();
    void savedLine();
    void placeStored_data();
    void placeStored();
    void customPanelAndSave();
    void unreadableCustomFileIsKept();

private:
    std::unique_ptr<TestFolder> m_home;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FakeShell> m_shell;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<TemplateEditor> m_editor;
};

void TstTemplateEditor::init()
{
    // Each test gets a fresh folder with no database, so files written by one test never reach the
    // next.
    m_home = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1024, 768);
    m_shell = std::make_unique<FakeShell>();
    m_shell->setWindow(m_window.get());
    m_host = std::make_unique<Host>(m_window.get());
    // The callback only collects names; missingItemFile counts them.
    m_editor = std::make_unique<TemplateEditor>(*m_shell, *m_host, [this](const QString &n) {
        m_host->missing << n;
    });
    m_editor->fillChoices();
    m_editor->setFontNames({QStringLiteral("楷体"), QStringLiteral("黑体"), QStringLiteral("宋体"),
                            QStringLiteral("隶书")});
    // Piece 0 is empty, so record k sits at index k: Plain 1, Code 2, Wrapped 3, Empty 4.
    writeTemplate({QString(), Plain, Code, Wrapped, Empty});
    m_host->render(0);
    m_window->show();
}

void TstTemplateEditor::cleanup()
{
    // The editor goes first because it holds references to the shell and the host. The host goes
    // before the window because the window deletes the views the host points to. The folder goes
    // last, after everything that might still touch its files.
    m_editor.reset();
    m_host.reset();
    m_window.reset();
    m_shell.reset();
    m_home.reset();
}

// Per these rows, only ASCII digits are kept, in order. A zero at the very start of the text is
// dropped ("05" gives "5", "0" gives ""), but one after a letter stays ("a0b5" gives "05"). A
// full-width digit is not a digit. isCount holds for "5", "05", "3" and "10" but not for "1" or
// "".
void TstTemplateEditor::countDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("count");
    QTest::newRow("a0b5") << "a0b5" << "05" << true;
    QTest::newRow("leading zero") << "05" << "5" << true;
    QTest::newRow("design text and a key") << "换行字数3" << "3" << true;
    QTest::newRow("zero") << "0" << "" << false;
    QTest::newRow("one") << "1" << "1" << false;
    QTest::newRow("ten") << "10" << "10" << true;
    QTest::newRow("full-width digit") << "1２" << "1" << false;
}

void TstTemplateEditor::countDigits()
{
    QFETCH(QString, text);
    QFETCH(QString, digits);
    QFETCH(bool, count);
    QCOMPARE(TemplateEditing::countDigits(text), digits);
    QCOMPARE(TemplateEditing::isCount(digits), count);
}

void TstTemplateEditor::anchorCode()
{
    // The code is the text before " -"; the box's bare caption has no code and yields nullopt.
    QCOMPARE(TemplateEditing::anchorCode(QStringLiteral("RB -右下角对齐")), QStringLiteral("RB"));
    QCOMPARE(TemplateEditing::anchorCode(QStringLiteral("定位方式")), std::nullopt);
}

void TstTemplateEditor::hoverCorners()
{
    // A label of 1500 by 300 twips. The hover results below pin the corner squares: pointer 8 (the
    // VB NW-SE sizing pointer) for the top-left and bottom-right corners, pointer 6 (NE-SW) for
    // the others, with corners numbered 1 to 4.
    SlotLabel l;
    l.Width = 1500;
    l.Height = 300;
    DragState d;
    const auto at = [&](double x, double y) {
        ItemDrag::hover(l, d, {x, y});
        return QPair<int, int>(l.MousePointer, d.corner);
    };
    // (30,30) lies in the top-left square, (60,240) bottom-left, (1440,0) top-right, and
    // (1500,300) exactly on the bottom-right corner, which still counts as inside.
    QCOMPARE(at(30, 30), (QPair<int, int>(8, 1)));
    QCOMPARE(at(60, 240), (QPair<int, int>(6, 2)));
    QCOMPARE(at(1440, 0), (QPair<int, int>(6, 3)));
    QCOMPARE(at(1500, 300), (QPair<int, int>(8, 4)));
    // Down the left edge from the top-left square: the sizing pointer and its corner stay.
    at(30, 30);
    // (30,150) lies in no square, yet pointer and corner stay as the previous hover left them; the
    // state in DragState carries over.
    QCOMPARE(at(30, 150), (QPair<int, int>(8, 1)));
    // The middle: the default pointer, the corner as it was.
    QCOMPARE(at(700, 150), (QPair<int, int>(0, 1)));
    // A label narrower than two squares: the left squares win.
    l.Width = 100;
    // At width 100 the left and right squares overlap; (50,30) is given to the top-left corner.
    QCOMPARE(at(50, 30), (QPair<int, int>(8, 1)));
}

void TstTemplateEditor::dragAndResize()
{
    SlotLabel l;
    l.Left = 1000, l.Top = 500, l.Width = 1500, l.Height = 300;
    DragState d;
    // Bottom-right: 30 twips inside the corner, 300 right and 150 down.
    ItemDrag::hover(l, d, {1470, 270});
    d.begin({1470, 270});
    // A step of +300,+150 from the bottom-right corner: the width goes 1500 to 1800, the height
    // 300 to 450, and the left and top stay.
    ItemDrag::follow(l, d, {1770, 420});
    QCOMPARE(QRectF(l.Left, l.Top, l.Width, l.Height), QRectF(1000, 500, 1800, 450));
    // Top-left: the pointer 150 to the right twice; the label moves under it.
    ItemDrag::hover(l, d, {30, 30});
    d.begin({30, 30});
    // Points are relative to the label, and the label has moved 150 under the pointer. The same
    // point therefore reads as another 150: Left 1000+150+150 = 1300 and width 1800-300 = 1500.
    ItemDrag::follow(l, d, {180, 30});
    ItemDrag::follow(l, d, {180, 30});
    QCOMPARE(QRectF(l.Left, l.Top, l.Width, l.Height), QRectF(1300, 500, 1500, 450));
    // A step to a negative width is not applied.
    ItemDrag::follow(l, d, {1730, 30});
    QCOMPARE(l.Width, 1500.0f);
    // The default pointer moves, half twips and all.
    l.MousePointer = SlotLabel::PointerDefault;
    l.Left = 1234.5f;
    d.begin({100, 100});
    // The default pointer moves without resizing: Left 1234.5+15 = 1249.5 and Top 500-30 = 470,
    // with half twips kept.
    ItemDrag::follow(l, d, {115, 70});
    QCOMPARE(l.Left, 1249.5f);
    QCOMPARE(l.Top, 470.0f);
}

void TstTemplateEditor::openFillsThePanel()
{
    // Item 3 is Wrapped: the label takes its box (5000,1000,2001,401) with AutoSize off, and the
    // panel's controls take its fields.
    m_editor->Print_Label_DblClick(3);
    Picture_edit_moban_tool *t = m_editor->tool();
    QVERIFY(t->isVisible());
    // The panel sits at DesignLeft, 0 and measures 8715 by 765 twips.
    QCOMPARE(Twips::geometry(t), (TwipsRect{Picture_edit_moban_tool::DesignLeft, 0, 8715, 765}));
    const SlotLabel &l = m_host->slot(0).Print_Label[3];
    QVERIFY(l.Opened);
    QVERIFY(!l.AutoSize);
    QCOMPARE(QRectF(l.Left, l.Top, l.Width, l.Height), QRectF(5000, 1000, 2001, 401));
    QCOMPARE(m_editor->currentItem(), 3);
    QCOMPARE(m_editor->rememberedRecord(), Wrapped);
    QCOMPARE(t->Check_Z_edit_sfdy->currentText(), QStringLiteral("打印"));
    QVERIFY(t->Check_Z_edit_jc->isChecked());
    QCOMPARE(t->Label_bianlaingzhi->text(), QStringLiteral("项目"));
    QCOMPARE(t->Combo_Z_edit_fonttype->currentText(), QStringLiteral("楷体_GB2312"));
    // The box shows the full stored name, while the label's FontName is "楷体", one of the names
    // passed to setFontNames in init.
    QCOMPARE(l.FontName, QStringLiteral("楷体"));
    QCOMPARE(t->Combo_Z_edit_fontsize->currentText(), QStringLiteral("10.5"));
    QCOMPARE(t->Combo_Z_edit_dqfs->currentText(), QStringLiteral("居中"));
    QCOMPARE(t->Combo_Z_edit_dw->currentText(), QStringLiteral("CC -中间居中"));
    QCOMPARE(t->Combo_Z_edit_hh->currentText(), QStringLiteral("字数换行"));
    QCOMPARE(t->Text_hhcs->text(), QStringLiteral("12"));
    QVERIFY(t->Text_hhcs->isVisible());
    // The count shown on opening writes the same wrap again; nothing else changes.
    QCOMPARE(tagRecord(l), Wrapped);
    QVERIFY(m_shell->messages.isEmpty());

    // Empty fields leave the controls as the item before left them.
    m_editor->Print_Label_DblClick(4);
    QCOMPARE(t->Label_bianlaingzhi->text(), QStringLiteral("项目"));
    QCOMPARE(t->Combo_Z_edit_fontsize->currentText(), QStringLiteral("10.5"));
    QCOMPARE(m_editor->currentItem(), 4);
    QVERIFY(TestFolder::errLog().isEmpty());
}

// The font boxes of the item panel and of the custom-text panel show whole the name templates store
// for the user's font, beside the other controls of their row, within the panel.
void TstTemplateEditor::fontBoxesShowTheNameWhole()
{
    // Whether a box's edit field shows its text unscrolled: within its margins of 2 pixels a side,
    // with room for the cursor.
    const auto showsWhole = [](const QComboBox *box) {
        // Text width plus one pixel for the cursor must fit in the edit's contents less 2 pixels
        // of margin on each side; otherwise the field scrolls.
        const QLineEdit *edit = box->lineEdit();
        return edit->fontMetrics().horizontalAdvance(edit->text()) + 1 <= edit->contentsRect().width() - 4;
    };
    // True when each widget lies within its parent's rectangle and no two widgets of the row
    // overlap.
    const auto apart = [](const QList<QWidget *> &row) {
        for (qsizetype i = 0; i < row.size(); ++i) {
            if (!row.at(i)->parentWidget()->rect().contains(row.at(i)->geometry()))
                return false;
            for (qsizetype j = i + 1; j < row.size(); ++j) {
                if (row.at(i)->geometry().intersects(row.at(j)->geometry()))
                    return false;
            }
        }
        return true;
    };
    m_editor->Print_Label_DblClick(3);
    Picture_edit_moban_tool *t = m_editor->tool();
    QCOMPARE(t->Combo_Z_edit_fonttype->currentText(), QStringLiteral("楷体_GB2312"));
    QVERIFY(showsWhole(t->Combo_Z_edit_fonttype));
    QVERIFY(apart({t->Label_bianlaingzhi, t->Check_Z_edit_sfdy, t->Check_Z_edit_jc, t->Combo_Z_edit_fonttype,
                   t->Combo_Z_edit_fontsize, t->Command_edit_moban_save}));

    // The full name is put on custom label 3 before opening, so the custom panel's font box has it
    // to show.
    m_host->slot(0).Label_zdy[3].FontName = QStringLiteral("楷体_GB2312");
    m_editor->Label_zdy_DblClick(3);
    Picture_zdy_menu *z = m_editor->customPanel();
    QCOMPARE(z->Combo_fontname->currentText(), QStringLiteral("楷体_GB2312"));
    QVERIFY(showsWhole(z->Combo_fontname));
    QVERIFY(apart({z->Text_zdy_neirong, z->Combo_fontname, z->Combo_fontsize, z->Combo_buju, z->Command_xgkjsx}));
}

void TstTemplateEditor::reopenKeepsTheRememberedRecord()
{
    m_editor->Print_Label_DblClick(1);
    choose(m_editor->tool()->Combo_Z_edit_fonttype, QStringLiteral("黑体"));
    // Reopening the same item keeps the edited font in the box and leaves the remembered record at
    // the stored Plain.
    m_editor->Print_Label_DblClick(1);
    QCOMPARE(m_editor->tool()->Combo_Z_edit_fonttype->currentText(), QStringLiteral("黑体"));
    QCOMPARE(m_editor->rememberedRecord(), Plain);
    // Another item: it becomes current; the first keeps its edit on its label only.
    m_editor->Print_Label_DblClick(3);
    QCOMPARE(m_editor->rememberedRecord(), Wrapped);
    // The edit lives only in label 1's Tag; the file and the remembered record were not touched.
    QVERIFY(tagRecord(m_host->slot(0).Print_Label[1]).contains(QStringLiteral("{F}黑体{F}")));
}

void TstTemplateEditor::fieldWrites()
{
    m_editor->Print_Label_DblClick(1);
    Picture_edit_moban_tool *t = m_editor->tool();
    SlotLabel &l = m_host->slot(0).Print_Label[1];
    // Each choice writes both the label property and the matching field of the Tag record; 居右
    // becomes alignment 1.
    choose(t->Combo_Z_edit_fontsize, QStringLiteral("14"));
    QCOMPARE(l.FontSize, 14.0f);
    choose(t->Combo_Z_edit_dqfs, QStringLiteral("居右"));
    QCOMPARE(l.Alignment, 1);
    t->Check_Z_edit_jc->setChecked(true);
    QVERIFY(l.FontBold);
    // The rectangle is set directly so the box written by the anchor choice below can be checked.
    l.Left = 100, l.Top = 200, l.Width = 1500, l.Height = 300;
    choose(t->Combo_Z_edit_dw, QStringLiteral("RB -右下角对齐"));
    choose(t->Combo_Z_edit_hh, QStringLiteral("长度换行"));
    const MobanItem item(tagRecord(l));
    QCOMPARE(item.field(MobanItem::Size), QStringLiteral("14"));
    QCOMPARE(item.field(MobanItem::Alignment), QStringLiteral("1"));
    QCOMPARE(item.field(MobanItem::Bold), QStringLiteral("Y"));
    // The box joins the chosen anchor code with the label's current left, top, width and height.
    QCOMPARE(item.field(MobanItem::Box), QStringLiteral("RB^100^200^1500^300"));
    // Wrapping by length takes the label's width, 1500, as its value.
    QCOMPARE(item.field(MobanItem::Wrap), QStringLiteral("L^1500"));
    QVERIFY(l.Tag.startsWith(Name + u'|'));
    // The label stays where it is; nothing is written to the file yet.
    QCOMPARE(l.Left, 100.0f);
    QCOMPARE(storedPieces().at(1), Plain);
}

void TstTemplateEditor::stateQuestions()
{
    m_editor->Print_Label_DblClick(1);
    QComboBox *state = m_editor->tool()->Check_Z_edit_sfdy;
    SlotLabel &l = m_host->slot(0).Print_Label[1];
    // No to the question: the box returns to 打印 and the record is left as Plain.
    m_shell->answer = MsgBoxAnswer::No;
    choose(state, QStringLiteral("不打印"));
    QCOMPARE(m_shell->messages.size(), 1);
    QCOMPARE(m_shell->messages.first(),
             QStringLiteral("轻易不要选择【不打印】，生效之后您就在也找不到这个项目了！\r\n真的不打印吗？|4|Velto快递单打印软件"));
    QCOMPARE(state->currentText(), QStringLiteral("打印"));
    QCOMPARE(tagRecord(l), Plain);
    m_shell->answer = MsgBoxAnswer::Yes;
    choose(state, QStringLiteral("隐藏"));
    QCOMPARE(MobanItem(tagRecord(l)).field(MobanItem::State), QStringLiteral("C"));
    QCOMPARE(l.ForeColor, 0xC0FFC0u);
    // Choosing 隐藏 sets state field C and a pale colour, but the label stays visible until the next
    // render.
    QVERIFY(l.Visible); // shown until the slot is rendered again
    choose(state, QStringLiteral("不打印"));
    QCOMPARE(l.Tag.left(Name.size() + 3), Name + QStringLiteral("|N{"));
    QCOMPARE(l.ForeColor, SlotLabel::ButtonShadow);
    // Going back to 打印 restores the first field to Y, so the record equals Plain again.
    choose(state, QStringLiteral("打印"));
    QCOMPARE(tagRecord(l), Plain);
}

void TstTemplateEditor::countCheck()
{
    m_editor->Print_Label_DblClick(1);
    QLineEdit *count = m_editor->tool()->Text_hhcs;
    const SlotLabel &l = m_host->slot(0).Print_Label[1];
    const QString message = QStringLiteral("请输入换行字数，只能是大于1的数字！|64|Velto快递单打印软件");
    // "a0b5" ends as "5" in the box and the message is shown twice; the record takes M^5.
    count->setText(QStringLiteral("a0b5"));
    QCOMPARE(count->text(), QStringLiteral("5"));
    QCOMPARE(m_shell->messages, (QStringList{message, message}));
    QCOMPARE(MobanItem(tagRecord(l)).field(MobanItem::Wrap), QStringLiteral("M^5"));
    // "1" and "" are no counts: refused with the message, the record keeps M^5.
    m_shell->messages.clear();
    // "1" shows the message once more, and "0" empties the box with the message again; through
    // both the record keeps M^5.
    count->setText(QStringLiteral("1"));
    QCOMPARE(m_shell->messages, QStringList{message});
    count->setText(QStringLiteral("0"));
    QCOMPARE(count->text(), QString());
    QCOMPARE(m_shell->messages, (QStringList{message, message}));
    QCOMPARE(MobanItem(tagRecord(l)).field(MobanItem::Wrap), QStringLiteral("M^5"));
    // A valid count is written at once: M^12.
    count->setText(QStringLiteral("12"));
    QCOMPARE(MobanItem(tagRecord(l)).field(MobanItem::Wrap), QStringLiteral("M^12"));
}

void TstTemplateEditor::dragSavesTheBox()
{
    m_editor->Print_Label_DblClick(1);
    choose(m_editor->tool()->Combo_Z_edit_dw, QStringLiteral("LT -左上角对齐"));
    SlotLabel &l = m_host->slot(0).Print_Label[1];
    // A press in the middle moves the label; the release stores its rectangle.
    m_editor->Print_Label_MouseMove(1, {700, 130});
    m_editor->Print_Label_MouseDown(1, {700, 130});
    m_editor->Print_Label_MouseMove(1, {715, 145});
    // Plain's box is at 1200,800: Left 1200+15+19.5 = 1234.5 and Top 800+15 = 815. The release
    // stores the label's rectangle as it is, not the pointer's travel.
    l.Left += 19.5f; // as a centring anchor would leave it
    m_editor->Print_Label_MouseUp(1);
    const QString box = QStringLiteral("LT^1234.5^815^1500^270");
    QCOMPARE(MobanItem(tagRecord(l)).field(MobanItem::Box), box);
    const QStringList pieces = storedPieces();
    QCOMPARE(MobanItem(pieces.at(1)).field(MobanItem::Box), box);
    QCOMPARE(m_editor->rememberedRecord(), pieces.at(1));
    // Only piece 1 changes; the file keeps its five pieces and the others as they were.
    QCOMPARE(pieces.size(), 5);
    QCOMPARE(pieces.at(3), Wrapped);
    // The label stays highlighted where it was dropped; the list is not shown again.
    QVERIFY(l.Opened);
    // Unlike the panel's save, the drag's save leaves the item open and sends no "switch 1" to the
    // shell.
    QVERIFY(!m_shell->calls.contains(QStringLiteral("switch 1")));
    // Resize from the bottom-right corner.
    m_editor->Print_Label_MouseMove(1, {1470, 240});
    m_editor->Print_Label_MouseDown(1, {1470, 240});
    m_editor->Print_Label_MouseMove(1, {1770, 390});
    m_editor->Print_Label_MouseUp(1);
    QCOMPARE(MobanItem(storedPieces().at(1)).field(MobanItem::Box), QStringLiteral("LT^1234.5^815^1800^420"));
    // The anchor box without a code: the release writes nothing.
    m_editor->tool()->Combo_Z_edit_dw->setEditText(QStringLiteral("定位方式"));
    m_editor->Print_Label_MouseDown(1, {700, 130});
    m_editor->Print_Label_MouseMove(1, {730, 130});
    m_editor->Print_Label_MouseUp(1);
    QCOMPARE(MobanItem(storedPieces().at(1)).field(MobanItem::Box), QStringLiteral("LT^1234.5^815^1800^420"));
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|Print_Label_MouseUp|5|")));
    QVERIFY(!m_editor->drag().on);
}

void TstTemplateEditor::panelSave()
{
    m_editor->Print_Label_DblClick(1);
    Picture_edit_moban_tool *t = m_editor->tool();
    choose(t->Combo_Z_edit_dw, QStringLiteral("RB -右下角对齐"));
    choose(t->Combo_Z_edit_fontsize, QStringLiteral("14"));
    // A size typed, not chosen, is what the save writes.
    t->Combo_Z_edit_fontsize->setEditText(QStringLiteral("16"));
    QTest::mouseClick(t->Command_edit_moban_save, Qt::LeftButton);
    QVERIFY(!t->isVisible());
    const QStringList pieces = storedPieces();
    const MobanItem saved(pieces.at(1));
    QCOMPARE(saved.field(MobanItem::Size), QStringLiteral("16"));
    // Saving takes the label's rectangle (Plain's 1200,800,1500,270) with the anchor chosen, RB.
    QCOMPARE(saved.field(MobanItem::Box), QStringLiteral("RB^1200^800^1500^270"));
    QCOMPARE(saved.field(MobanItem::Wrap), QStringLiteral("N^"));
    // Joining the file's lines removes exactly two characters, one two-character line break's
    // worth.
    QCOMPARE(TemplateFiles::joinLines(TextFile::read(TemplateFiles::itemFile(Name))).size(),
             TextFile::read(TemplateFiles::itemFile(Name)).size() - 2);
    QCOMPARE(m_editor->rememberedRecord(), pieces.at(1));
    QVERIFY(!m_host->slot(0).Print_Label[1].Opened);
    // The panel's save closes the item and sends "switch 1" as the shell's last call.
    QCOMPARE(m_shell->calls.last(), QStringLiteral("switch 1"));
    // The next rendering shows the saved item; its press starts no drag.
    m_host->render(0);
    // After a render the item is no longer open, so a press starts no drag.
    m_editor->Print_Label_MouseDown(1, {10, 10});
    QVERIFY(!m_editor->drag().on);
}

void TstTemplateEditor::panelSaveWithoutSize()
{
    // The size box still shows its caption: the size field keeps its value.
    m_editor->Print_Label_DblClick(4);
    // Item 4's size field is blank, so the box shows its caption. The save must not write the
    // caption as a size, and record 4 stays Empty.
    QCOMPARE(m_editor->tool()->Combo_Z_edit_fontsize->currentText(), QStringLiteral("字体大小"));
    m_editor->Command_edit_moban_save_Click();
    QVERIFY(!storedPieces().join(QString()).contains(QStringLiteral("字体大小")));
    QCOMPARE(storedPieces().at(4), Empty);
}

void TstTemplateEditor::missingItemFile()
{
    m_editor->Print_Label_DblClick(1);
    QVERIFY(QFile::remove(TemplateFiles::itemFile(Name)));
    // With the item file gone, the save reports the name once through the callback and creates no
    // file. The panel hides, but the label stays open and the remembered record stays Plain.
    m_editor->Command_edit_moban_save_Click();
    QCOMPARE(m_host->missing, QStringList{Name});
    QVERIFY(!QFile::exists(TemplateFiles::itemFile(Name)));
    QVERIFY(!m_editor->tool()->isVisible());
    QVERIFY(m_host->slot(0).Print_Label[1].Opened);
    QCOMPARE(m_editor->rememberedRecord(), Plain);
    QVERIFY(!m_shell->calls.contains(QStringLiteral("switch 1")));
    // The drag's save alike.
    m_editor->Print_Label_MouseDown(1, {700, 130});
    m_editor->Print_Label_MouseUp(1);
    QCOMPARE(m_host->missing.size(), 2);
    QVERIFY(!QFile::exists(TemplateFiles::itemFile(Name)));
}

void TstTemplateEditor::barcodeAfterRenderDoesNotDrag()
{
    // The barcode item is opaque as an opened item is; after a rendering it is no longer open.
    m_editor->Print_Label_DblClick(2);
    m_host->render(0);
    QVERIFY(m_host->slot(0).Print_Label[2].isBarcode());
    QVERIFY(!m_host->slot(0).Print_Label[2].Opened);
    // Item 2 is the barcode item. The render cleared its open state, so press, move and release
    // change neither the record nor its left, 300 from Code's box.
    m_editor->Print_Label_MouseDown(2, {100, 100});
    QVERIFY(!m_editor->drag().on);
    m_editor->Print_Label_MouseMove(2, {400, 400});
    m_editor->Print_Label_MouseUp(2);
    QCOMPARE(storedPieces().at(2), Code);
    QCOMPARE(m_host->slot(0).Print_Label[2].Left, 300.0f);
}

void TstTemplateEditor::elevenFieldsKeepNine()
{
    SlotLabel &l = m_host->slot(0).Print_Label[1];
    // Two extra fields give eleven. Any field write rewrites the record with nine.
    l.Tag = Name + u'|' + Plain + QStringLiteral("{F}x{F}y");
    m_editor->Print_Label_DblClick(1);
    m_editor->Moban_Item_Write(MobanItem::Size, QStringLiteral("9"));
    QCOMPARE(MobanItem(tagRecord(l)).fieldCount(), 9);
    // Fewer than nine pieces: logged, unchanged.
    l.Tag = Name + QStringLiteral("|Y{F}N");
    m_editor->Moban_Item_Write(MobanItem::Size, QStringLiteral("9"));
    QCOMPARE(l.Tag, Name + QStringLiteral("|Y{F}N"));
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|wmb20|9|")));
}

void TstTemplateEditor::contentText()
{
    // A backtick becomes ~, brackets become parentheses, and each CRLF, CR or LF becomes one
    // space; "\r\n" counts as one break, not two.
    QCOMPARE(CustomItems::contentText(QStringLiteral("a`b\r\nc[ZDYF]d\re\nf")), QStringLiteral("a~b c(ZDYF)d e f"));
}

void TstTemplateEditor::savedLine()
{
    const QString rec = QStringLiteral("ZDYDYX`新`0`宋体`9`2`False`False`False`0`0`4965`180");
    // Missing file: the default line with the record at its place.
    QStringList r = Vb::Split(CustomItems::savedLine(QString(), 3, rec), CustomItems::RecordSeparator);
    QCOMPARE(r.size(), 10);
    QCOMPARE(r.at(3), rec);
    QCOMPARE(r.at(9), CustomItems::defaultRecord(9));
    // Twelve records become ten.
    QStringList twelve;
    for (int k = 0; k < 12; ++k)
        twelve << QStringLiteral("r%1").arg(k);
    r = Vb::Split(CustomItems::savedLine(twelve.join(CustomItems::RecordSeparator), 0, rec), CustomItems::RecordSeparator);
    // Twelve records: index 0 takes the record, 1 to 9 are kept, and 10 and 11 are dropped.
    QCOMPARE(r, (QStringList{rec} + twelve.mid(1, 9)));
    // Seven records and the item at 8: placeholders at 7 and 9 (numbered 7 and 9), the record at 8.
    r = Vb::Split(CustomItems::savedLine(twelve.mid(0, 7).join(CustomItems::RecordSeparator), 8, rec),
                  CustomItems::RecordSeparator);
    QCOMPARE(r.size(), 10);
    QCOMPARE(r.at(8), rec);
    QVERIFY(r.at(7).contains(QStringLiteral("当前第7项。")));
    QVERIFY(r.at(9).contains(QStringLiteral("当前第9项。")));
    QCOMPARE(r.at(6), QStringLiteral("r6"));
}

void TstTemplateEditor::placeStored_data()
{
    // The file's first line before ("-": no file); the item whose place is stored.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("item");
    QStringList seven;
    for (int k = 0; k < 7; ++k)
        seven << QStringLiteral("ZDYDYX`易碎%1`0`黑体`12`0`True`False`False`10`20`3000`300").arg(k);
    QTest::newRow("no file") << "-" << 4;
    QTest::newRow("the record there") << seven.join(CustomItems::RecordSeparator) << 2;
    QTest::newRow("a line that lacks the record") << seven.join(CustomItems::RecordSeparator) << 8;
    // The third record has only two fields, yet the save must still keep its first nine fields as
    // Zdy_Load produced them.
    QTest::newRow("a record of few fields")
        << (seven.mid(0, 2) + QStringList{"ZDYDYX`短"}).join(CustomItems::RecordSeparator) << 2;
}

void TstTemplateEditor::placeStored()
{
    QFETCH(QString, line);
    QFETCH(int, item);
    if (line != u"-")
        QVERIFY(TextFile::writeOneLine(TemplateFiles::customFile(Name), line));
    // What the preview shows of the item before the drag: the record it was loaded with.
    SlotLabel label;
    // The record as loaded, before the place changes; its first nine fields are what the save must
    // keep.
    CustomItems::Zdy_Load(label, Name, item);
    const QStringList before = Vb::Split(CustomItems::recordOf(label), QStringLiteral("`"));
    label.Left = 2500;
    label.Top = 612.5f;
    label.Width = 4100;
    label.Height = 360;
    // The place carries a half twip on top, 612.5, to show that the place fields are written as
    // given.
    QCOMPARE(CustomItems::savePlace(Name, item, label, QStringLiteral("t")), CustomItems::SaveResult::Saved);

    const QStringList records =
        Vb::Split(TextFile::readLines(TemplateFiles::customFile(Name)).value(0), CustomItems::RecordSeparator);
    QCOMPARE(records.size(), CustomItems::Count);
    const QStringList f = Vb::Split(records.at(item), QStringLiteral("`"));
    // Fields 9 to 12 of the stored record are left, top, width and height.
    QCOMPARE(f.mid(9), (QStringList{"2500", "612.5", "4100", "360"}));
    // Everything but the place as the item was loaded.
    SlotLabel reloaded;
    CustomItems::Zdy_Load(reloaded, Name, item);
    QCOMPARE(Vb::Split(CustomItems::recordOf(reloaded), QStringLiteral("`")).mid(0, 9), before.mid(0, 9));
    // The other records as the line held them.
    const QStringList old = line == u"-" ? QStringList() : Vb::Split(line, CustomItems::RecordSeparator);
    // Only records the old line really had are compared; the ones the save added are not checked
    // here.
    for (int k = 0; k < old.size() && k < CustomItems::Count; ++k) {
        if (k != item)
            QCOMPARE(records.at(k), old.at(k));
    }
}

void TstTemplateEditor::customPanelAndSave()
{
    Picture_zdy_menu *z = m_editor->customPanel();
    // Item 3 opens with the default record: size 9, layout 2-中, and the print box unchecked.
    m_editor->Label_zdy_DblClick(3);
    QVERIFY(z->isVisible());
    QCOMPARE(z->property("Tag").toString(), QStringLiteral("3"));
    // The custom panel sits at 3000,0 and measures 10620 by 1020 twips.
    QCOMPARE(Twips::geometry(z), (TwipsRect{3000, 0, 10620, 1020}));
    QCOMPARE(z->Combo_fontsize->currentText(), QStringLiteral("9"));
    QCOMPARE(z->Combo_buju->currentText(), QStringLiteral("2-中"));
    QVERIFY(!z->Check_dy->isChecked());
    // A content with a grave accent and an Enter, printed, bold.
    z->Text_zdy_neirong->setPlainText(QStringLiteral("易碎`物品\n小心轻放"));
    QTest::mouseClick(z->Check_dy, Qt::LeftButton);
    QTest::mouseClick(z->Check_jc, Qt::LeftButton);
    choose(z->Combo_fontsize, QStringLiteral("12"));
    SlotLabel &l = m_host->slot(0).Label_zdy[3];
    // The caption is the content put through contentText: the backtick becomes ~ and the Enter
    // becomes a space.
    QCOMPARE(l.Caption, QStringLiteral("易碎~物品 小心轻放"));
    QCOMPARE(l.BackStyle, 0);
    // The label is AutoSize while the panel's box stays unchecked; the test expects both.
    QVERIFY(l.AutoSize);
    QVERIFY(!z->Check_autosize->isChecked());
    l.Left = 1234.5f;
    // Opening another item while the panel is open stores this one first.
    m_editor->Label_zdy_DblClick(5);
    QCOMPARE(z->property("Tag").toString(), QStringLiteral("5"));
    const QStringList lines = TextFile::readLines(TemplateFiles::customFile(Name));
    QCOMPARE(lines.size(), 1);
    const QStringList r = Vb::Split(lines.first(), CustomItems::RecordSeparator);
    QCOMPARE(r.size(), 10);
    const QStringList f = r.at(3).split(u'`');
    QCOMPARE(f.size(), 13);
    QCOMPARE(f.at(1), QStringLiteral("易碎~物品 小心轻放"));
    QCOMPARE(f.at(2), QStringLiteral("0"));
    QCOMPARE(f.at(4), QStringLiteral("12"));
    QCOMPARE(f.at(6), QStringLiteral("True"));
    // The Left set on the label, with its half twip, is what field 9 holds.
    QCOMPARE(f.at(9), QStringLiteral("1234.5"));
    QCOMPARE(r.at(0), CustomItems::defaultRecord(0));
    // A reload gives the same item.
    SlotLabel reloaded;
    CustomItems::Zdy_Load(reloaded, Name, 3);
    QCOMPARE(reloaded.Caption, l.Caption);
    QCOMPARE(reloaded.Left, 1234.5f);
    QCOMPARE(reloaded.BackStyle, 0);
    // The close button keeps the changes on the label only.
    z->Text_zdy_neirong->setPlainText(QStringLiteral("未存"));
    // Close writes nothing: label 5 shows the new caption, but its stored record still gives the
    // default caption.
    QTest::mouseClick(z->Command_zdy_close, Qt::LeftButton);
    QVERIFY(!z->isVisible());
    QCOMPARE(m_host->slot(0).Label_zdy[5].Caption, QStringLiteral("未存"));
    CustomItems::Zdy_Load(reloaded, Name, 5);
    QCOMPARE(reloaded.Caption, CustomItems::defaultRecord(5).split(u'`').at(1));
}

void TstTemplateEditor::unreadableCustomFileIsKept()
{
    // A ".dat" that cannot be read (here a folder): the save refuses, logs, the panel stays.
    QVERIFY(QDir().mkpath(TemplateFiles::customFile(Name)));
    m_editor->Label_zdy_DblClick(2);
    // The save refuses: the folder is still there, the panel stays open, and the log gains an
    // entry tagged with the handler's name and 75.
    m_editor->Command_xgkjsx_Click();
    QVERIFY(QFileInfo(TemplateFiles::customFile(Name)).isDir());
    QVERIFY(m_editor->customPanel()->isVisible());
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|Command_xgkjsx_Click|75|")));
}

// Builds a main that runs each private slot in turn, with init before and cleanup after every one.
QTEST_MAIN(TstTemplateEditor)
#include "tst_template_editor.moc"
