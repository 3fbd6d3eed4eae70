#include "waybill/widgets/Picture_zdy_menu.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QComboBox *combo(QWidget *parent, const char *name, int left, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometry(c, left, 90, width, 300);
    return c;
}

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
    Text_zdy_neirong->setTabChangesFocus(true);
    Text_zdy_neirong->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Twips::setGeometry(Text_zdy_neirong, 90, 90, 4395, 840);
    Combo_fontname = combo(this, "Combo_fontname", 4605, 1500);
    Combo_fontsize = combo(this, "Combo_fontsize", 6165, 900);
    Combo_buju = combo(this, "Combo_buju", 7125, 900);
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
    hide();
    new PopupCloser(this, Command_zdy_close);
}

void Picture_zdy_menu::setFontNames(const FontResolver::FontNames &names)
{
    Combo_fontname->clear();
    for (const QString &n : names) {
        if (Combo_fontname->findText(n) < 0)
            Combo_fontname->addItem(n);
    }
    widenListToEntries(Combo_fontname);
}

void Picture_zdy_menu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 240, 208));
    p.setPen(QColor(128, 64, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
