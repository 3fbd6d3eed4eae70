/*
 * Builds the delivery-note format editor window and keeps its widgets in step with an FhSetModel.
 * The constructor lays out a sample note, whose clickable labels stand for the format items, and a
 * panel of lists and check boxes. SET_fahuo fills the lists, opens the model on a sender key and
 * format, and copies each item's record into its sample label's "Tag" property. Choosing an item,
 * by its label or by the item list, loads the model's working record into the panel. Each panel
 * change goes back through Save_set_step, which also refreshes that label's Tag. The save has the
 * model check the text boxes, builds the format string and hands it to DeliveryNotes::FH_set_save.
 */
#include "delivery_note/widgets/Form_fh_set.h"

#include "common/WholeFile.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/FaHuoSet.h"
#include "delivery_note/NoteMeasure.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/FontResolver.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Caption of every message box this editor opens.
const QString SetTitle = QStringLiteral("Velto打单");

// The sample note: boxes standing for the rows of a goods table.
class SampleNote : public QWidget
{
public:
    // Auto-fill with a white Window colour gives the note its white ground; paintEvent draws only
    // outlines on top of it.
    explicit SampleNote(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("Picture_fh"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    // The outline is shrunk by one pixel so its right and bottom edges fall inside the widget. The
    // loop draws seven row boxes, at tops 2160, 2520 and so on up to 4320 twips. Each box is 375
    // twips high but only 360 apart, so neighbouring boxes overlap by 15 twips.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QColor(0xb0, 0xb8, 0xc4));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        for (int top = 2160; top <= 4320; top += 360)
            p.drawRect(Twips::rectToPx(210, top, 7785, 375));
    }
};

// The four preferred fonts (楷, 黑, 宋, 隶) by the names formats store, found once for the
// program's run.
const FontResolver::FontNames &preferredFonts()
{
    return FontResolver::offeredKinds();
}

const QStringList &sizes()
{
    static const QStringList s{"5",  "5.5", "6.5", "7.5", "8",  "9",  "10", "10.5", "11", "12", "14",
                               "16", "18",  "20",  "22",  "24", "28", "32", "36",   "48", "72"};
    return s;
}

// The item list in the order of the sample note.
const QStringList &itemListOrder()
{
    // Only the names matter to the editor, since Combo_item_Click looks the text up with
    // FaHuoSet::positionOf. This order sets only what the user sees in Combo_item.
    static const QStringList names{"标题",     "订单编号",     "订单条码",       "快递单号", "快递条码", "买家姓名",
                                   "买家ID",   "买家电话",     "买家邮编",       "收货地址", "发货日期", "商品标题",
                                   "商品内容", "合计",         "总计人民币大写", "买家留言", "卖家备注", "卖家姓名",
                                   "卖家ID",   "卖家联系电话", "卖家寄语"};
    return names;
}

} // namespace

// The sample is built before the panel. The window's size is then set in twips and frozen with
// setFixedSize.
Form_fh_set::Form_fh_set(DeliveryNotes &notes, MainShell &shell, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_notes(notes)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("Form_fh_set"));
    setWindowTitle(QStringLiteral("Velto打单-发货单设置"));
    buildSample();
    buildPanel();
    Twips::setGeometry(this, 0, 0, 12180, 7260);
    setFixedSize(size());
    DialogPlace::attach(this);
}

Form_fh_set::~Form_fh_set() = default;

// Places one ClickLabel per stored position 0 to 20 on the sample note, plus the line and text
// edits for the items whose text is typed in.
void Form_fh_set::buildSample()
{
    Picture_fh = new SampleNote(this);
    Twips::setGeometry(Picture_fh, 120, 120, 8295, 6900);
    Label_fahuo_m = makeLabel(Picture_fh, QStringLiteral("Label_fahuo_m"), QString());
    Label_fahuo_m->setProperty("Tag", QString());
    Twips::setGeometry(Label_fahuo_m, 180, 210, 7800, 300);
    QFont bigger = Label_fahuo_m->font();
    bigger.setBold(true);
    Label_fahuo_m->setFont(bigger);

    // An empty caption takes the item's name from FaHuoSet::itemNames. The label is sized to its
    // text first, so only its left and top are fixed here. It is kept in m_samples at its stored
    // position, and a click chooses that position's item.
    auto sample = [this](int position, const QString &name, const QString &caption, int left, int top) {
        auto *l = new ClickLabel(caption.isEmpty() ? FaHuoSet::itemNames().at(position) : caption, Picture_fh);
        l->setObjectName(name);
        l->setCursor(Qt::PointingHandCursor);
        l->adjustSize();
        Twips::setGeometry(l, left, top, Twips::fromPx(l->width()), Twips::fromPx(l->height()));
        m_samples[position] = l;
        connect(l, &ClickLabel::clicked, this, [this, position] { chooseByLabel(position); });
        return l;
    };
    Check_title_item = sample(0, QStringLiteral("Check_title_item"), {}, 210, 720);
    Text_Check_title_item = new QLineEdit(Picture_fh);
    Text_Check_title_item->setObjectName(QStringLiteral("Text_Check_title_item"));
    Twips::setGeometry(Text_Check_title_item, 990, 690, 6975, 315);

    struct Top
    {
        int left, top;
    };
    // Positions of the ten top items, which take stored positions 1 to 10. Entries 1 and 3 belong
    // to the hidden barcode labels.
    static const Top tops[10] = {{210, 1350},  {210, 1590},  {1320, 1350}, {1320, 1590}, {2490, 1350},
                                 {3660, 1350}, {4650, 1350}, {5760, 1350}, {6840, 1350}, {210, 1620}};
    for (int k = 0; k < 10; ++k) {
        Check_top_item[k] = sample(k + 1, arrayName("Check_top_item", k), {}, tops[k].left, tops[k].top);
        // The barcode items print nothing on a note; they are edited through the item list.
        if (k == 1 || k == 3)
            Check_top_item[k]->hide();
    }
    // Three columns for stored positions 11 to 13, each with a line edit below its label at top
    // 5070. The third edit is wider, at 2700 twips against 2460.
    static const int sellerLefts[3] = {270, 2850, 5430};
    for (int k = 0; k < 3; ++k) {
        Check_bottom_item[k] = sample(11 + k, arrayName("Check_bottom_item", k), {}, sellerLefts[k], 4830);
        Text_Check_bottom_item[k] = new QLineEdit(Picture_fh);
        Text_Check_bottom_item[k]->setObjectName(arrayName("Text_Check_bottom_item", k));
        Twips::setGeometry(Text_Check_bottom_item[k], sellerLefts[k], 5070, k == 2 ? 2700 : 2460, 315);
    }
    // Stored position 14 gets a multi-line box. With Tab moving focus, a tab cannot be typed into
    // it. SET_fahuo turns the stored CRLF line ends into LF for this box.
    Check_mjjy = sample(14, QStringLiteral("Check_mjjy"), {}, 270, 5520);
    Text_Check_mjjy = new QPlainTextEdit(Picture_fh);
    Text_Check_mjjy->setObjectName(QStringLiteral("Text_Check_mjjy"));
    Text_Check_mjjy->setTabChangesFocus(true);
    Text_Check_mjjy->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::setGeometry(Text_Check_mjjy, 270, 5760, 7785, 915);
    // Positions 15 to 17 show column headings instead of the item name, so the sample reads like a
    // goods table.
    Label_good_title =
        sample(15, QStringLiteral("Label_good_title"),
               QStringLiteral("商品标题：序号  宝贝名称       数量    原价    优惠      总价"), 510, 2250);
    Label_good_nr = sample(16, QStringLiteral("Label_good_nr"),
                           QStringLiteral("商品内容：序号  宝贝名称       数量    原价    优惠      总价"), 510, 2640);
    Label_good_hj =
        sample(17, QStringLiteral("Label_good_hj"), QStringLiteral("合计：  数量    货款    运费   总计"), 480, 3330);
    Label_hj_dxje = sample(18, QStringLiteral("Label_hj_dxje"), {}, 390, 3720);
    Check_buy_ly = sample(19, QStringLiteral("Check_buy_ly"), {}, 390, 4050);
    Check_seller_bz = sample(20, QStringLiteral("Check_seller_bz"), {}, 390, 4410);
}

void Form_fh_set::buildPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("项目编辑"), this);
    panel->setObjectName(QStringLiteral("Frame_edit"));
    Twips::setGeometry(panel, 8535, 120, 3525, 6180);
    auto *prompt = makeLabel(panel, QStringLiteral("Label_prompt"), QStringLiteral("选择需要编辑的项目，再编辑。"));
    Twips::setGeometry(prompt, 120, 330, 3300, 255);

    // Editable with NoInsert, so typed text is never added as an entry. chooseItem sets the text
    // and calls Combo_item_Click directly.
    Combo_item = new QComboBox(panel);
    Combo_item->setObjectName(QStringLiteral("Combo_item"));
    Combo_item->setEditable(true);
    Combo_item->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometry(Combo_item, 120, 660, 3270, 330);
    connect(Combo_item, &QComboBox::activated, this, [this] { Combo_item_Click(); });

    auto list = [panel](const QString &name, const QString &caption, int top) {
        auto *label = makeLabel(panel, name + QStringLiteral("_caption"), caption);
        Twips::setGeometry(label, 120, top + 45, 1080, 255);
        auto *box = new QComboBox(panel);
        box->setObjectName(name);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        Twips::setGeometry(box, 1200, top, 2190, 330);
        return box;
    };
    Combo_fh_fonttype = list(QStringLiteral("Combo_fh_fonttype"), QStringLiteral("字体："), 1140);
    Combo_fh_fontsize = list(QStringLiteral("Combo_fh_fontsize"), QStringLiteral("字体大小："), 1560);
    Combo_fh_dqfs = list(QStringLiteral("Combo_fh_dqfs"), QStringLiteral("对齐方式："), 1980);
    // Each list's Tag is the field number that listChosen and then Save_set_step receive.
    Combo_fh_fonttype->setProperty("Tag", 3);
    Combo_fh_fontsize->setProperty("Tag", 4);
    Combo_fh_dqfs->setProperty("Tag", 5);
    for (QComboBox *box : {Combo_fh_fonttype, Combo_fh_fontsize, Combo_fh_dqfs})
        connect(box, &QComboBox::activated, this, [this, box] { listChosen(box, box->property("Tag").toInt()); });

    auto check = [panel](const QString &name, const QString &caption, int left, int top, int field) {
        auto *box = new QCheckBox(caption, panel);
        box->setObjectName(name);
        box->setProperty("Tag", field);
        Twips::setGeometry(box, left, top, 1050, 300);
        return box;
    };
    Check_Print = check(QStringLiteral("Check_Print"), QStringLiteral("打印"), 120, 2460, 2);
    // The box starts checked. Combo_item_Click keeps a box's current state when the record's field
    // gives no truth value.
    Check_Print->setChecked(true);
    Check_FontBold = check(QStringLiteral("Check_FontBold"), QStringLiteral("加粗"), 120, 2850, 6);
    Check_FontItalic = check(QStringLiteral("Check_FontItalic"), QStringLiteral("斜体"), 1230, 2850, 7);
    Check_FontUnderline = check(QStringLiteral("Check_FontUnderline"), QStringLiteral("下划线"), 2340, 2850, 8);
    // toggled fires only on a real change, including one made by Combo_item_Click while loading a
    // record. That change is then written back through Save_set_step with the value just loaded.
    connect(Check_Print, &QCheckBox::toggled, this, [this] { Check_Print_Click(); });
    for (QCheckBox *box : {Check_FontBold, Check_FontItalic, Check_FontUnderline})
        connect(box, &QCheckBox::toggled, this, [this, box] { styleBox(box, box->property("Tag").toInt()); });

    Frame_ex = new QGroupBox(QStringLiteral("字体例子"), panel);
    Frame_ex->setObjectName(QStringLiteral("Frame_ex"));
    Twips::setGeometry(Frame_ex, 120, 3300, 2955, 2700);
    Label_ex = makeLabel(Frame_ex, QStringLiteral("Label_ex"), QStringLiteral("字体例子"));
    Label_ex->adjustSize();
    Twips::setGeometry(Label_ex, 90, 600, Twips::fromPx(Label_ex->width()), Twips::fromPx(Label_ex->height()));

    Command_save = new QPushButton(QStringLiteral("保存"), this);
    Command_save->setObjectName(QStringLiteral("Command_save"));
    Twips::setGeometry(Command_save, 10185, 6450, 1500, 450);
    connect(Command_save, &QPushButton::clicked, this, &Form_fh_set::Command_save_Click);
}

void Form_fh_set::fillLists()
{
    // Runs on every SET_fahuo, so the lists are rebuilt each time the editor opens. The prompt
    // texts are set after addItems so the boxes show a prompt, not their first entry. Combo_item
    // gets index -1 and empty text so that no item is chosen.
    Combo_item->clear();
    Combo_item->addItems(itemListOrder());
    Combo_item->setCurrentIndex(-1);
    Combo_item->setEditText(QString());

    Combo_fh_fontsize->clear();
    Combo_fh_fontsize->addItems(sizes());
    Combo_fh_fontsize->setEditText(QStringLiteral("字体大小"));

    Combo_fh_fonttype->clear();
    Combo_fh_fonttype->addItems(FontResolver::fontList(preferredFonts(), QFontDatabase::families()));
    Combo_fh_fonttype->setEditText(QStringLiteral("字体类型"));
    widenListToEntries(Combo_fh_fonttype);

    Combo_fh_dqfs->clear();
    Combo_fh_dqfs->addItems({QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")});
    Combo_fh_dqfs->setEditText(QStringLiteral("对齐"));
}

// The key goes into Label_fahuo_m's Tag, which Command_save_Click later reads as the sender to
// store under. Text boxes take the model texts of positions 0, 11 to 13 and 14.
void Form_fh_set::SET_fahuo(const QString &key, const QString &format)
{
    fillLists();
    m_model.open(key, format);
    Label_fahuo_m->setText(QStringLiteral("【") + key + QStringLiteral("】发货单样单编辑"));
    Label_fahuo_m->setProperty("Tag", key);
    for (int k = 0; k < FhSetModel::Items; ++k) {
        m_samples[k]->setProperty("Tag", m_model.record(k));
        markPrinted(k, m_model.printed(k));
    }
    Text_Check_title_item->setText(m_model.text(0));
    for (int k = 0; k < 3; ++k)
        Text_Check_bottom_item[k]->setText(m_model.text(11 + k));
    Text_Check_mjjy->setPlainText(QString(m_model.text(14)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// Printed items show in the button-text colour, the others in the grey-text colour.
void Form_fh_set::markPrinted(int position, bool printed)
{
    // Writes the printed state to the model as well as colouring the label from the editor's
    // palette.
    m_model.setPrinted(position, printed);
    ClickLabel *l = m_samples[position];
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, palette().color(printed ? QPalette::Active : QPalette::Disabled,
                                                     printed ? QPalette::ButtonText : QPalette::Text));
    l->setPalette(p);
}

void Form_fh_set::chooseByLabel(int position)
{
    // Turns a label's position into its name, so a label click goes down the same path as a chosen
    // list entry.
    chooseItem(FaHuoSet::itemNames().at(position));
}

void Form_fh_set::chooseItem(const QString &name)
{
    // setEditText emits no activated, so the choice is run here by hand.
    Combo_item->setEditText(name);
    Combo_item_Click();
}

void Form_fh_set::Combo_item_Click()
{
    const QString name = Combo_item->currentText();
    // All labels are un-bolded first, so at most the chosen one ends bold.
    for (ClickLabel *l : m_samples) {
        QFont f = l->font();
        f.setBold(false);
        l->setFont(f);
    }
    const int position = FaHuoSet::positionOf(name);
    // The label is indexed only when the model accepts the name. adjustSize follows because bold
    // text is wider.
    if (m_model.choose(name)) {
        ClickLabel *l = m_samples[position];
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->adjustSize();
    }
    // Missing fields read as empty through QStringList::value.
    const QStringList f = FaHuoSet::fields(m_model.working());
    Combo_fh_fonttype->setEditText(f.value(FaHuoSet::FontName));
    Check_Print->setChecked(FaHuoSet::truthValue(f.value(FaHuoSet::Print)).value_or(Check_Print->isChecked()));
    Combo_fh_fontsize->setEditText(f.value(FaHuoSet::FontSize));
    Combo_fh_dqfs->setEditText(f.value(FaHuoSet::Align));
    Check_FontBold->setChecked(FaHuoSet::truthValue(f.value(FaHuoSet::Bold)).value_or(Check_FontBold->isChecked()));
    Check_FontItalic->setChecked(
        FaHuoSet::truthValue(f.value(FaHuoSet::Italic)).value_or(Check_FontItalic->isChecked()));
    Check_FontUnderline->setChecked(
        FaHuoSet::truthValue(f.value(FaHuoSet::Underline)).value_or(Check_FontUnderline->isChecked()));

    Label_ex->setText(name);
    NoteFont font;
    font.name = f.value(FaHuoSet::FontName);
    // When FaHuoSet::fontSize gives no size, the example uses 9 pt. The style flags of the example
    // count as set only for exactly "1", while the check boxes above use FaHuoSet::truthValue.
    font.size = FaHuoSet::fontSize(f.value(FaHuoSet::FontSize)).value_or(9);
    font.bold = f.value(FaHuoSet::Bold) == QStringLiteral("1");
    font.italic = f.value(FaHuoSet::Italic) == QStringLiteral("1");
    font.underline = f.value(FaHuoSet::Underline) == QStringLiteral("1");
    QFont shown = noteQFont(font);
    shown.setPointSizeF(font.size);
    Label_ex->setFont(shown);
    placeSample();
}

void Form_fh_set::Save_set_step(const QString &name, int field, const QString &value)
{
    // A name that is no item still goes to the model; only the label refresh is skipped.
    m_model.Save_set_step(name, field, value);
    const int position = FaHuoSet::positionOf(name);
    if (position >= 0)
        m_samples[position]->setProperty("Tag", m_model.record(position));
}

void Form_fh_set::Check_Print_Click()
{
    const QString name = Combo_item->currentText();
    Save_set_step(name, FaHuoSet::Print, Check_Print->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The value is written before this check. Unchecking the goods title, for example, first
    // writes "0". setChecked(true) then fires toggled, and that nested call writes "1" and
    // returns. The two goods labels are never greyed, since both calls return before markPrinted.
    if (name == QStringLiteral("商品标题") || name == QStringLiteral("商品内容")) {
        // The goods table's header and contents always print.
        if (!Check_Print->isChecked())
            Check_Print->setChecked(true);
        return;
    }
    const int position = FaHuoSet::positionOf(name);
    if (position >= 0)
        markPrinted(position, Check_Print->isChecked());
}

void Form_fh_set::styleBox(QCheckBox *box, int field)
{
    // Any field other than Bold or Italic is taken as underline. The example is updated and
    // re-placed before the value is saved under the item in Combo_item.
    QFont f = Label_ex->font();
    if (field == FaHuoSet::Bold)
        f.setBold(box->isChecked());
    else if (field == FaHuoSet::Italic)
        f.setItalic(box->isChecked());
    else
        f.setUnderline(box->isChecked());
    Label_ex->setFont(f);
    placeSample();
    Save_set_step(Combo_item->currentText(), field, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void Form_fh_set::listChosen(QComboBox *list, int field)
{
    // Only an entry of the list is written; a typed text that is none stays in the box.
    const QString value = list->currentText();
    // An exact match against the list's entries is required.
    if (list->findText(value, Qt::MatchExactly) < 0)
        return;
    QFont f = Label_ex->font();
    if (field == FaHuoSet::FontSize) {
        f.setPointSizeF(value.toDouble());
        Label_ex->setFont(f);
    } else if (field == FaHuoSet::FontName) {
        NoteFont nf;
        nf.name = value;
        f.setFamily(noteQFont(nf).family());
        Label_ex->setFont(f);
    }
    Save_set_step(Combo_item->currentText(), field, value);
    placeSample();
}

// Left, centre and right come from Combo_fh_dqfs's text, with a 90-twip margin. With the 2955-twip
// frame and a 1000-twip label, centre gives (2955-1000)/2 = 977 and right gives 2955-1000-90 =
// 1865. Any other text keeps 90. The label's top is kept.
void Form_fh_set::placeSample()
{
    Label_ex->adjustSize();
    const int frame = Twips::width(Frame_ex);
    const int width = Twips::fromPx(Label_ex->width());
    const QString a = Combo_fh_dqfs->currentText();
    int left = 90;
    if (a == QStringLiteral("居中"))
        left = (frame - width) / 2;
    else if (a == QStringLiteral("居右"))
        left = frame - width - 90;
    Twips::setGeometry(Label_ex, left, Twips::top(Label_ex), width, Twips::fromPx(Label_ex->height()));
}

FhSetModel::Texts Form_fh_set::texts() const
{
    // Order: title, the three seller boxes, then the message, in the member order of
    // FhSetModel::Texts.
    return {Text_Check_title_item->text(), Text_Check_bottom_item[0]->text(), Text_Check_bottom_item[1]->text(),
            Text_Check_bottom_item[2]->text(), Text_Check_mjjy->toPlainText()};
}

QWidget *Form_fh_set::boxOf(FhSetModel::Box box) const
{
    switch (box) {
    case FhSetModel::TitleBox:
        return Text_Check_title_item;
    case FhSetModel::SellerNameBox:
    case FhSetModel::SellerIdBox:
    case FhSetModel::SellerPhoneBox:
        // Indexes from SellerNameBox, so the three seller values must be consecutive, in the order
        // of Text_Check_bottom_item. Any other box falls through to the message box.
        return Text_Check_bottom_item[box - FhSetModel::SellerNameBox];
    default:
        return Text_Check_mjjy;
    }
}

void Form_fh_set::Command_save_Click()
{
    const FhSetModel::Texts t = texts();
    // A refusal shows its message and puts the focus on the box it names, and nothing is stored.
    if (const auto refusal = m_model.check(t)) {
        m_shell.msgBox(refusal->message, MsgBoxStyle::Exclamation, SetTitle);
        boxOf(refusal->box)->setFocus();
        return;
    }
    const QString key = Label_fahuo_m->property("Tag").toString();
    const QString format = m_model.build(t);
    // A full disk is told with the failure, in one box.
    DiskFullNotice diskFull([this](const QString &message) {
        m_shell.msgBox(QStringLiteral("发货单设置保存失败！\r\n") + message, MsgBoxStyle::Exclamation, SetTitle);
    });
    switch (m_notes.FH_set_save(key, format)) {
    case DeliveryNotes::Stored::Yes:
        break;
    // On NoSender and Failed the editor stays open with its edits. Only a stored format hides it
    // and shows the main window.
    case DeliveryNotes::Stored::NoSender:
        m_shell.msgBox(QStringLiteral("没有发件人【") + key +
                           QStringLiteral("】的资料，发货单设置没有保存。请先在发件人设置中添加这个发件人。"),
                       MsgBoxStyle::Exclamation, SetTitle);
        return;
    case DeliveryNotes::Stored::Failed:
        if (diskFull.seen())
            diskFull.tellNow();
        else
            m_shell.msgBox(QStringLiteral("发货单设置保存失败！"), MsgBoxStyle::Exclamation, SetTitle);
        return;
    }
    m_shell.msgBox(QStringLiteral("保存成功！"), MsgBoxStyle::Exclamation, SetTitle);
    hide();
    m_shell.showMainWindow();
}

// Every close shows the main window again. The save path uses hide, which sends no close event, so
// it calls showMainWindow itself.
void Form_fh_set::closeEvent(QCloseEvent *e)
{
    m_shell.showMainWindow();
    QWidget::closeEvent(e);
}
