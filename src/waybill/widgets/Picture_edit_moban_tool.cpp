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

namespace {

const QColor Cream(255, 240, 208);
const QColor Brown(128, 64, 0);
const QColor BoxBack(255, 224, 192);

void setBoxBack(QWidget *w)
{
    w->setStyleSheet(QStringLiteral("background: %1;").arg(BoxBack.name()));
}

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
    Twips::setGeometry(Label_bianlaingzhi, 1320, 120, 2055, 255);
    Check_Z_edit_sfdy = combo(this, "Check_Z_edit_sfdy", 3510, 90, 885, QStringLiteral("打印"));
    Check_Z_edit_jc = new QCheckBox(QStringLiteral("加粗"), this);
    Check_Z_edit_jc->setObjectName(QStringLiteral("Check_Z_edit_jc"));
    Twips::setGeometry(Check_Z_edit_jc, 4440, 75, 705, 255);
    Combo_Z_edit_fonttype = combo(this, "Combo_Z_edit_fonttype", 5190, 90, 1065, QStringLiteral("字体类型"));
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
    Check_Z_edit_sfdy->setProperty("Tag", QString());
    hide();
    new PopupCloser(this, Command_zdy_close);
}

void Picture_edit_moban_tool::setFontNames(const FontResolver::FontNames &names)
{
    Combo_Z_edit_fonttype->clear();
    for (const QString &n : names) {
        if (Combo_Z_edit_fonttype->findText(n) < 0)
            Combo_Z_edit_fonttype->addItem(n);
    }
    widenListToEntries(Combo_Z_edit_fonttype);
    Combo_Z_edit_fonttype->setEditText(QStringLiteral("字体类型"));
}

void Picture_edit_moban_tool::fillChoices()
{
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
    const QRect title(0, 0, Twips::toPx(1140), height());
    p.fillRect(title, Brown);
    p.setPen(Brown);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(Cream);
    QFont f = font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(title.adjusted(0, 4, 0, -title.height() / 2), Qt::AlignCenter, QStringLiteral("模版编辑"));
    p.drawText(title.adjusted(0, title.height() / 2, 0, -4), Qt::AlignCenter, QStringLiteral("工具菜单"));
}
