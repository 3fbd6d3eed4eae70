/*
 * Builds the template editor's item property panel at fixed twips places and keeps its first row
 * fitted to the font names. The constructor lays out the controls and fits the font box to the
 * placeholder alone; setFontNames fills the font list and refits it; fillChoices refills the size,
 * alignment, anchor, wrap and print-state lists. The font box widens to the left into the item
 * name's room, taking the print box and bold check along. The panel starts hidden, and paintEvent
 * draws a cream body with a brown title strip.
 */
#include "waybill/widgets/Picture_edit_moban_tool.h"

#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {

// Cream is the body and the title's text, Brown the frame, the title strip and the item name's
// ink.
const QColor Cream(255, 240, 208);
const QColor Brown(128, 64, 0);
const QColor BoxBack(255, 224, 192);

// The design places (twips) of the first row: the item's name, the print box, the bold check and
// the font box, which may take from the name's room (fitFontBox).
constexpr int ItemNameLeft = 1320, ItemNameWidth = 2055, ItemPrintLeft = 3510, ItemBoldLeft = 4440, ItemFontLeft = 5190,
              ItemFontWidth = 1065;
// The room the item's name keeps at least: five characters.
constexpr int ItemNameRoom = 1000;

void setBoxBack(QWidget *w)
{
    w->setStyleSheet(QStringLiteral("background: %1;").arg(BoxBack.name()));
}

// Each box is editable with NoInsert, so typed text is shown without joining the list; the design
// text goes in only as edit text, and every box is 300 twips high.
QComboBox *combo(QWidget *parent, const char *name, int left, int top, int width, const QString &text)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setEditText(text);
    setBoxBack(c);
    Twips::setGeometry(c, left, top, width, 300);
    return c;
}

void caption(QWidget *parent, const QString &text, int left, int top)
{
    QLabel *l = makeLabel(parent, QString(), text);
    setInk(l, Qt::black);
    Twips::setGeometry(l, left, top, 420, 255);
}

} // namespace

Picture_edit_moban_tool::Picture_edit_moban_tool(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_edit_moban_tool"));
    Twips::setGeometry(this, DesignLeft, 0, OpenWidth, OpenHeight);

    Label_bianlaingzhi = makeLabel(this, QStringLiteral("Label_bianlaingzhi"), QStringLiteral("Label2"));
    setInk(Label_bianlaingzhi, Brown);
    Twips::setGeometry(Label_bianlaingzhi, ItemNameLeft, 120, ItemNameWidth, 255);
    Check_Z_edit_sfdy = combo(this, "Check_Z_edit_sfdy", ItemPrintLeft, 90, 885, QStringLiteral("打印"));
    Check_Z_edit_jc = new QCheckBox(QStringLiteral("加粗"), this);
    Check_Z_edit_jc->setObjectName(QStringLiteral("Check_Z_edit_jc"));
    Twips::setGeometry(Check_Z_edit_jc, ItemBoldLeft, 75, 705, 255);
    Combo_Z_edit_fonttype =
        combo(this, "Combo_Z_edit_fonttype", ItemFontLeft, 90, ItemFontWidth, QStringLiteral("字体类型"));
    caption(this, QStringLiteral("字号"), 6270, 90);
    Combo_Z_edit_fontsize = combo(this, "Combo_Z_edit_fontsize", 6660, 60, 765, QStringLiteral("字体大小"));
    caption(this, QStringLiteral("对齐"), 1230, 420);
    Combo_Z_edit_dqfs = combo(this, "Combo_Z_edit_dqfs", 1680, 390, 885, QStringLiteral("对齐"));
    caption(this, QStringLiteral("布局"), 2610, 420);
    Combo_Z_edit_dw = combo(this, "Combo_Z_edit_dw", 3060, 390, 2505, QStringLiteral("定位方式"));
    Combo_Z_edit_hh = combo(this, "Combo_Z_edit_hh", 5640, 390, 885, QStringLiteral("换行"));
    Text_hhcs = new QLineEdit(QStringLiteral("换行字数"), this);
    Text_hhcs->setObjectName(QStringLiteral("Text_hhcs"));
    setBoxBack(Text_hhcs);
    Twips::setGeometry(Text_hhcs, 6630, 390, 825, 285);
    Command_edit_moban_save = new QPushButton(QStringLiteral("保存"), this);
    Command_edit_moban_save->setObjectName(QStringLiteral("Command_edit_moban_save"));
    Command_edit_moban_save->setProperty("Tag", QString());
    Twips::setGeometry(Command_edit_moban_save, 7620, 180, 705, 435);
    Command_zdy_close = new QPushButton(QStringLiteral("X"), this);
    Command_zdy_close->setObjectName(arrayName("Command_zdy_close", 1));
    Twips::setGeometry(Command_zdy_close, 8400, 60, 255, 195);
    // Both Tags start as empty strings: no current item and no remembered record.
    Check_Z_edit_sfdy->setProperty("Tag", QString());
    // Until setFontNames supplies the list, the font box is fitted to the placeholder name alone.
    fitFontBox({});
    hide();
    new PopupCloser(this, Command_zdy_close);
}

// The font box shows whole the names it offers and the one the templates store for the user's
// font ("楷体_GB2312", which the design width cuts to "楷体_GB"): it grows to the left by what they
// need, the print box and the bold check move along, and the item's name before them keeps the
// rest of its room.
void Picture_edit_moban_tool::fitFontBox(const QStringList &names)
{
    // Back to the design geometry first, so the measured shortfall starts from the design width
    // and repeated calls do not add up.
    Twips::setGeometry(Combo_Z_edit_fonttype, ItemFontLeft, 90, ItemFontWidth, 300);
    const int needed = widthShowing(Combo_Z_edit_fonttype, QStringList(names) << QStringLiteral("楷体_GB2312"));
    // The shortfall in twips, kept between 0 and 1055 so the name keeps its 1000. A 71-pixel box
    // needing 100 pixels grows 29 pixels, 435 twips at 15 a pixel: font box at 4755, 1500 wide;
    // print box at 3075, bold check at 4005; name 1620 wide.
    const int grow =
        std::clamp(Twips::fromPx(needed - Combo_Z_edit_fonttype->width()), 0, ItemNameWidth - ItemNameRoom);
    Twips::setLeft(Check_Z_edit_sfdy, ItemPrintLeft - grow);
    Twips::setLeft(Check_Z_edit_jc, ItemBoldLeft - grow);
    Twips::setGeometry(Combo_Z_edit_fonttype, ItemFontLeft - grow, 90, ItemFontWidth + grow, 300);
    Twips::setWidth(Label_bianlaingzhi, ItemNameWidth - grow);
}

void Picture_edit_moban_tool::setFontNames(const FontResolver::FontNames &names)
{
    // Each name is added once: findText skips one already listed, so the first occurrence keeps
    // its place.
    Combo_Z_edit_fonttype->clear();
    for (const QString &n : names) {
        if (Combo_Z_edit_fonttype->findText(n) < 0)
            Combo_Z_edit_fonttype->addItem(n);
    }
    widenListToEntries(Combo_Z_edit_fonttype);
    fitFontBox(QStringList(names.begin(), names.end()));
    // Clearing an editable box also empties its edit text, so the caption is put back last.
    Combo_Z_edit_fonttype->setEditText(QStringLiteral("字体类型"));
}

void Picture_edit_moban_tool::fillChoices()
{
    // A null text keeps what the box showed before clear(); any other text replaces it, which is
    // why the anchor and wrap boxes, given QString(), keep their texts.
    auto fill = [](QComboBox *c, const QStringList &items, const QString &text) {
        const QString kept = c->currentText();
        c->clear();
        c->addItems(items);
        c->setEditText(text.isNull() ? kept : text);
    };
    fill(Combo_Z_edit_fontsize,
         {QStringLiteral("5"),  QStringLiteral("5.5"), QStringLiteral("6.5"), QStringLiteral("7.5"),
          QStringLiteral("8"),  QStringLiteral("9"),   QStringLiteral("10"),  QStringLiteral("10.5"),
          QStringLiteral("11"), QStringLiteral("12"),  QStringLiteral("14"),  QStringLiteral("16"),
          QStringLiteral("18"), QStringLiteral("20"),  QStringLiteral("22"),  QStringLiteral("24"),
          QStringLiteral("26"), QStringLiteral("28"),  QStringLiteral("36"),  QStringLiteral("48"),
          QStringLiteral("60"), QStringLiteral("72"),  QStringLiteral("86")},
         QStringLiteral("字体大小"));
    // Only the font box's caption is reset; its list comes from setFontNames.
    Combo_Z_edit_fonttype->setEditText(QStringLiteral("字体类型"));
    fill(Combo_Z_edit_dqfs, {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")},
         QStringLiteral("对齐"));
    // The anchor and wrap boxes keep their design texts.
    fill(Combo_Z_edit_dw,
         {QStringLiteral("LT -左上角对齐"), QStringLiteral("LB -左下角对齐"), QStringLiteral("LCH -左侧边居中"),
          QStringLiteral("CC -中间居中"), QStringLiteral("RT -右上角对齐"), QStringLiteral("RB -右下角对齐"),
          QStringLiteral("RCH -右侧边居中")},
         QString());
    fill(Combo_Z_edit_hh, {QStringLiteral("不换行"), QStringLiteral("长度换行"), QStringLiteral("字数换行")},
         QString());
    fill(Check_Z_edit_sfdy, {QStringLiteral("打印"), QStringLiteral("隐藏"), QStringLiteral("不打印")},
         QStringLiteral("打印"));
}

void Picture_edit_moban_tool::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Cream);
    // The title strip is 1140 twips wide and full height; its two caption lines take the upper and
    // lower halves, 4 pixels in from the edges.
    const QRect title(0, 0, Twips::toPx(1140), height());
    p.fillRect(title, Brown);
    p.setPen(Brown);
    // Shrinking by one pixel keeps the frame's right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Cream);
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(title.adjusted(0, 4, 0, -title.height() / 2), Qt::AlignCenter, QStringLiteral("模版编辑"));
    p.drawText(title.adjusted(0, title.height() / 2, 0, -4), Qt::AlignCenter, QStringLiteral("工具菜单"));
}
