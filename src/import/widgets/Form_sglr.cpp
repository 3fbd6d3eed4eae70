/*
 * Builds the manual order entry dialog and lays it out on a twips grid. Each row holds a
 * right-aligned caption and a line edit, with a row's top taken from rowTop. Below the rows sit
 * the multi-line goods editor, the courier template combo with the tracking number field, and four
 * buttons. Two buttons act on the window itself: one fills the buyer fields from an address on the
 * clipboard, the other clears them. The two save buttons only emit saveRequested with a close
 * flag, and a listener does the storing. goodsText and setGoodsText convert between the editor's
 * LF lines and CR LF. Closing the window emits closed and, through WA_DeleteOnClose, destroys it.
 */
#include "import/widgets/Form_sglr.h"

#include "common/TextFile.h"
#include "orders/PastedAddress.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/widgets/ElidedComboBox.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Distance between row tops in twips. With FieldHeight 315 this leaves a 105-twip gap between
// rows.
constexpr int SglrRowStep = 420;
constexpr int LabelWidth = 1200;
constexpr int FieldHeight = 315;
// Two columns of caption and field. A caption 1200 wide from 240 ends at 1440, where its field
// starts. A left field ends at 1440 + 2880 = 4320, leaving 240 before the right column's caption
// at 4560.
constexpr int LeftLabel = 240, LeftField = 1440, RightLabel = 4560, RightField = 5760, FieldWidth = 2880;

// The edit is parented to the form, so Qt deletes it with the form. The object name lets other
// code find it by name.
QLineEdit *field(QWidget *form, const char *name, int left, int top, int width)
{
    auto *e = new QLineEdit(form);
    e->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(e, left, top, width, FieldHeight);
    return e;
}

// Right alignment makes the text end flush against its field: 240 + 1200 = 1440 = LeftField.
void caption(QWidget *form, const char *text, int left, int top)
{
    QLabel *l = makeLabel(form, QString(), QString::fromUtf8(text));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Twips::setGeometry(l, left, top, LabelWidth, FieldHeight);
}

// Top of a grid row in twips. Row 0 sits at 180 and row 7 at 180 + 7 × 420 = 3120.
int rowTop(int row)
{
    return 180 + row * SglrRowStep;
}

} // namespace

Form_sglr::Form_sglr(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("Form_sglr"));
    setWindowTitle(QStringLiteral("Velto打单-手工录入单据"));
    // Closing deletes the window and all its children, so anything holding a pointer to it must
    // expect that pointer to go away.
    setAttribute(Qt::WA_DeleteOnClose);

    caption(this, "发件人ID号：", LeftLabel, rowTop(0));
    Text_Me_id_NEW = field(this, "Text_Me_id_NEW", LeftField, rowTop(0), FieldWidth);
    // A long seller key ends in "…", whole in its tooltip and in the list.
    Combo_fjr = new ElidedComboBox(this);
    Combo_fjr->setObjectName(QStringLiteral("Combo_fjr"));
    // The combo is 1500 wide. The hint label starts 1560 past RightLabel, leaving a 60-twip gap.
    Twips::setGeometry(Combo_fjr, RightLabel, rowTop(0), 1500, FieldHeight);
    QLabel *hint = makeLabel(this, QString(), QStringLiteral("<=点击这里的三角选择发件人ID"));
    hint->setStyleSheet(QStringLiteral("color: #c00000"));
    Twips::setGeometry(hint, RightLabel + 1560, rowTop(0), 3150, FieldHeight);
    // textActivated fires only on a user's pick, not on setCurrentIndex from code, so filling the
    // combo in code does not copy a key.
    connect(Combo_fjr, &QComboBox::textActivated, this, [this](const QString &key) {
        Text_Me_id_NEW->setText(key);
        // A key longer than the box shows from its start, its shop first.
        Text_Me_id_NEW->setCursorPosition(0);
    });

    caption(this, "订单标志：", LeftLabel, rowTop(1));
    Text_order_sign_NEW = field(this, "Text_order_sign_NEW", LeftField, rowTop(1), FieldWidth);
    caption(this, "买家ID号：", RightLabel, rowTop(1));
    Text_buy_id_NEW = field(this, "Text_buy_id_NEW", RightField, rowTop(1), FieldWidth);
    caption(this, "买家姓名：", LeftLabel, rowTop(2));
    Text_buy_name_NEW = field(this, "Text_buy_name_NEW", LeftField, rowTop(2), FieldWidth);
    caption(this, "买家电话1：", RightLabel, rowTop(2));
    Text_buy_phone1_NEW = field(this, "Text_buy_phone1_NEW", RightField, rowTop(2), FieldWidth);
    caption(this, "买家电话2：", LeftLabel, rowTop(3));
    Text_buy_phone2_NEW = field(this, "Text_buy_phone2_NEW", LeftField, rowTop(3), FieldWidth);
    caption(this, "邮政编码：", RightLabel, rowTop(3));
    Text_buy_zipcode_NEW = field(this, "Text_buy_zipcode_NEW", RightField, rowTop(3), FieldWidth);
    caption(this, "收件省份：", LeftLabel, rowTop(4));
    Text_buy_address_sheng = field(this, "Text_buy_address_sheng", LeftField, rowTop(4), FieldWidth);
    caption(this, "收货市：", RightLabel, rowTop(4));
    Text_buy_address_shi = field(this, "Text_buy_address_shi", RightField, rowTop(4), FieldWidth);
    caption(this, "收货区：", LeftLabel, rowTop(5));
    Text_buy_address_xian = field(this, "Text_buy_address_xian", LeftField, rowTop(5), FieldWidth);
    caption(this, "终到地：", RightLabel, rowTop(5));
    Text_end = field(this, "Text_end", RightField, rowTop(5), FieldWidth);
    caption(this, "收货详址：", LeftLabel, rowTop(6));
    Text_buy_address_NEW =
        field(this, "Text_buy_address_NEW", LeftField, rowTop(6), RightField + FieldWidth - LeftField);
    caption(this, "商品内容：", LeftLabel, rowTop(7));
    Text_buy_goods_NEW = new QPlainTextEdit(this);
    Text_buy_goods_NEW->setObjectName(QStringLiteral("Text_buy_goods_NEW"));
    // Without wrapping, each visible line is one stored goods line.
    Text_buy_goods_NEW->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes on to the next field; goods lines are broken with Enter.
    Text_buy_goods_NEW->setTabChangesFocus(true);
    Twips::setGeometry(Text_buy_goods_NEW, LeftField, rowTop(7), RightField + FieldWidth - LeftField, 1500);
    // The goods box is 1500 high. Adding the usual 105 gap gives 3120 + 1500 + 105 = 4725 for the
    // courier row.
    const int below = rowTop(7) + 1500 + 105;
    caption(this, "快递模版：", LeftLabel, below);
    Combo_kdgs = new QComboBox(this);
    Combo_kdgs->setObjectName(QStringLiteral("Combo_kdgs"));
    Combo_kdgs->setEditable(true);
    Twips::setGeometry(Combo_kdgs, LeftField, below, FieldWidth, FieldHeight);
    caption(this, "快递单号：", RightLabel, below);
    Text_order_wuliu_code = field(this, "Text_order_wuliu_code", RightField, below, FieldWidth);

    // One row step plus 180 below the courier row: 4725 + 420 + 180 = 5325.
    const int buttons = below + SglrRowStep + 180;
    // Ties each member pointer to its object name and caption, so one loop creates and places all
    // four buttons in order.
    const struct
    {
        QPushButton **button;
        const char *name;
        const char *text;
    } made[] = {{&Command_zdsb, "Command_zdsb", "识别陶宝地址串"},
                {&Command_qingkong, "Command_qingkong", "内容清空"},
                {&Command_save_cont, "Command_save_cont", "保存后继续"},
                {&Command_save_close, "Command_save_close", "保存后关闭"}};
    int left = LeftField;
    for (const auto &m : made) {
        *m.button = new QPushButton(QString::fromUtf8(m.text), this);
        (*m.button)->setObjectName(QString::fromLatin1(m.name));
        Twips::setGeometry(*m.button, left, buttons, 1620, 405);
        // Buttons are 1620 wide, stepping 1800 to leave 180 between them. The fourth starts at
        // 1440 + 3 × 1800 = 6840.
        left += 1800;
    }
    connect(Command_zdsb, &QPushButton::clicked, this, &Form_sglr::Command_zdsb_Click);
    connect(Command_qingkong, &QPushButton::clicked, this, &Form_sglr::Command_qingkong_Click);
    // Neither save button stores anything here. false keeps the window open; true tells the
    // listener to close it.
    connect(Command_save_cont, &QPushButton::clicked, this, [this] { emit saveRequested(false); });
    connect(Command_save_close, &QPushButton::clicked, this, [this] { emit saveRequested(true); });

    // The width reaches the end of the hint label plus 150: 4560 + 1560 + 3150 + 150 = 9420. The
    // height is the button bottom plus 300: 5325 + 405 + 300 = 6030. A fixed size keeps the twips
    // layout from stretching.
    const QSize size = Twips::rectToPx(0, 0, RightLabel + 1560 + 3150 + 150, buttons + 405 + 300).size();
    setFixedSize(size);
    DialogPlace::attach(this);
}

QString Form_sglr::goodsText() const
{
    // QPlainTextEdit returns lines joined by LF; the order keeps them joined by CR LF.
    return TextFile::toCrLf(Text_buy_goods_NEW->toPlainText());
}

void Form_sglr::setGoodsText(const QString &text)
{
    // A copy is replaced because replace changes its string in place. Turning CR LF into LF keeps
    // stray CRs out of the editor.
    Text_buy_goods_NEW->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void Form_sglr::Command_zdsb_Click()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    // With no clipboard an empty string is parsed. Only the parts that were found overwrite the
    // typed fields; the other fields keep their text.
    const PastedAddress a = PastedAddress::parse(clipboard ? clipboard->text() : QString());
    if (a.name)
        Text_buy_name_NEW->setText(*a.name);
    if (a.phone1)
        Text_buy_phone1_NEW->setText(*a.phone1);
    if (a.phone2)
        Text_buy_phone2_NEW->setText(*a.phone2);
    if (a.zipcode)
        Text_buy_zipcode_NEW->setText(*a.zipcode);
    // The detailed address is always replaced, even when the parse found none.
    Text_buy_address_NEW->setText(a.address);
    // The province, city, county and destination of an earlier address do not belong to this
    // one: emptied, the save splits the new address.
    for (QLineEdit *e : {Text_buy_address_sheng, Text_buy_address_shi, Text_buy_address_xian, Text_end})
        e->clear();
}

void Form_sglr::Command_qingkong_Click()
{
    // The sender, the courier template and the tracking number are left as they are.
    for (QLineEdit *e : {Text_order_sign_NEW, Text_buy_id_NEW, Text_buy_name_NEW, Text_buy_phone1_NEW,
                         Text_buy_phone2_NEW, Text_buy_zipcode_NEW, Text_end, Text_buy_address_NEW,
                         Text_buy_address_sheng, Text_buy_address_shi, Text_buy_address_xian})
        e->clear();
    Text_buy_goods_NEW->clear();
}

void Form_sglr::closeEvent(QCloseEvent *event)
{
    // Emitted before the base handler, while the window still exists.
    emit closed();
    QWidget::closeEvent(event);
}
