/*
 * Builds the custom-item panel at fixed twips places: a content editor with a permanent vertical
 * scroll bar, font, size and layout boxes on the top row, five switches below, and save and close
 * buttons. setFontNames fills the font list without duplicates and refits the font box, which
 * widens rightward and pushes the size and layout boxes along. The panel starts hidden with an
 * empty Tag.
 */
#include "waybill/widgets/Picture_zdy_menu.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The design places (twips) of the font, size and layout boxes; the font box may take from the
// room before the save button (fitFontBox).
constexpr int CustomFontLeft = 4605, CustomFontWidth = 1500, CustomSizeLeft = 6165, CustomLayoutLeft = 7125,
              CustomBoxWidth = 900;
// With this cap the layout box ends at 9025 twips at most, left of the save button at 9180.
constexpr int CustomRoomToSave = 1000;

// Unlike the editor panel's boxes, these get no design text and no back colour; all sit on the top
// row, 90 twips down.
QComboBox *combo(QWidget *parent, const char *name, int left, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometry(c, left, 90, width, 300);
    return c;
}

// Each switch sits on the second row, 555 twips down and 300 high.
QCheckBox *check(QWidget *parent, const char *name, const QString &text, int left, int width)
{
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(c, left, 555, width, 300);
    return c;
}

} // namespace

Picture_zdy_menu::Picture_zdy_menu(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_zdy_menu"));
    setProperty("Tag", QString());
    Twips::setGeometry(this, OpenLeft, 0, OpenWidth, OpenHeight);

    Text_zdy_neirong = new QPlainTextEdit(this);
    Text_zdy_neirong->setObjectName(QStringLiteral("Text_zdy_neirong"));
    // Tab moves the focus on instead of typing a tab into the content.
    Text_zdy_neirong->setTabChangesFocus(true);
    Text_zdy_neirong->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::setGeometry(Text_zdy_neirong, 90, 90, 4395, 840);
    Combo_fontname = combo(this, "Combo_fontname", CustomFontLeft, CustomFontWidth);
    Combo_fontsize = combo(this, "Combo_fontsize", CustomSizeLeft, CustomBoxWidth);
    Combo_buju = combo(this, "Combo_buju", CustomLayoutLeft, CustomBoxWidth);
    Check_dy = check(this, "Check_dy", QStringLiteral("打印"), 4605, 750);
    Check_jc = check(this, "Check_jc", QStringLiteral("加粗"), 5415, 750);
    Check_xt = check(this, "Check_xt", QStringLiteral("斜体"), 6225, 750);
    Check_xhx = check(this, "Check_xhx", QStringLiteral("下划线"), 7035, 930);
    Check_autosize = check(this, "Check_autosize", QStringLiteral("自动尺寸"), 8025, 1110);
    Command_xgkjsx = new QPushButton(QStringLiteral("保存"), this);
    Command_xgkjsx->setObjectName(QStringLiteral("Command_xgkjsx"));
    Twips::setGeometry(Command_xgkjsx, 9180, 150, 765, 435);
    Command_zdy_close = new QPushButton(QStringLiteral("X"), this);
    Command_zdy_close->setObjectName(arrayName("Command_zdy_close", 0));
    Twips::setGeometry(Command_zdy_close, 10290, 60, 255, 195);
    fitFontBox({});
    hide();
    new PopupCloser(this, Command_zdy_close);
}

// The font box shows whole the names it offers and the one the templates store for the user's
// font ("楷体_GB2312"): it grows to the right by what they need, and the size and layout boxes
// move along into the room before the save button.
void Picture_zdy_menu::fitFontBox(const QStringList &names)
{
    // Reset to the design geometry first, so repeated calls measure from the same width.
    Twips::setGeometry(Combo_fontname, CustomFontLeft, 90, CustomFontWidth, 300);
    const int needed = widthShowing(Combo_fontname, QStringList(names) << QStringLiteral("楷体_GB2312"));
    // A 100-pixel box needing 120 pixels grows 20 pixels, 300 twips at 15 a pixel: width 1800,
    // size box at 6465, layout box at 7425.
    const int grow = std::clamp(Twips::fromPx(needed - Combo_fontname->width()), 0, CustomRoomToSave);
    Twips::setWidth(Combo_fontname, CustomFontWidth + grow);
    Twips::setLeft(Combo_fontsize, CustomSizeLeft + grow);
    Twips::setLeft(Combo_buju, CustomLayoutLeft + grow);
}

void Picture_zdy_menu::setFontNames(const FontResolver::FontNames &names)
{
    Combo_fontname->clear();
    // Names already listed are skipped; unlike the editor panel, no caption is put back after
    // clear().
    for (const QString &n : names) {
        if (Combo_fontname->findText(n) < 0)
            Combo_fontname->addItem(n);
    }
    widenListToEntries(Combo_fontname);
    fitFontBox(QStringList(names.begin(), names.end()));
}

void Picture_zdy_menu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The same cream body and brown one-pixel frame as the editor panel, without its title strip.
    p.fillRect(rect(), QColor(255, 240, 208));
    p.setPen(QColor(128, 64, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
