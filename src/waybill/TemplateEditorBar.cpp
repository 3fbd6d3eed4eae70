/*
 * Builds the template editor's bar: seven editable combo boxes laid left to right in a hidden
 * widget. All positions and sizes are given in twips through Twips::setGeometry. setFontNames
 * fills the two font lists. fillChoices fills the fixed size, alignment, anchor, wrap and
 * print-state lists and sets their start captions.
 */
#include "waybill/TemplateEditorBar.h"

#include "ui/Twips.h"

#include <QComboBox>

TemplateEditorBar::TemplateEditorBar(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_Z_edit"));
    // The bar stands at 600,1020 twips in the window and is 9000 twips wide and 420 high.
    Twips::setGeometry(this, 600, 1020, 9000, 420);
    int x = 0;
    // x runs on through the calls with a 60-twip gap after each box: the size box spans 0 to 1200,
    // the font box starts at 1260, the alignment box at 3120, the anchor box at 4080.
    auto combo = [&](const char *name, int width) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        Twips::setGeometry(c, x, 45, width, 330);
        x += width + 60;
        return c;
    };
    Combo_Z_edit_fontsize = combo("Combo_Z_edit_fontsize", 1200);
    Combo_Z_edit_fonttype = combo("Combo_Z_edit_fonttype", 1800);
    Combo_Z_edit_dqfs = combo("Combo_Z_edit_dqfs", 900);
    Combo_Z_edit_dw = combo("Combo_Z_edit_dw", 1800);
    Combo_Z_edit_hh = combo("Combo_Z_edit_hh", 1200);
    Check_Z_edit_sfdy = combo("Check_Z_edit_sfdy", 900);
    Combo_fontname = combo("Combo_fontname", 1800);
    hide();
}

void TemplateEditorBar::setFontNames(const FontResolver::FontNames &names)
{
    // Both font lists get the same names; earlier entries are cleared first.
    for (QComboBox *c : {Combo_Z_edit_fonttype, Combo_fontname}) {
        c->clear();
        for (const QString &n : names)
            c->addItem(n);
    }
}

void TemplateEditorBar::fillChoices()
{
    // A null caption leaves whatever edit text the box shows after addItems; a non-null one
    // replaces it.
    auto fill = [](QComboBox *c, const QStringList &items, const QString &text) {
        c->clear();
        c->addItems(items);
        if (!text.isNull())
            c->setEditText(text);
    };
    fill(Combo_Z_edit_fontsize,
         {QStringLiteral("5"),  QStringLiteral("5.5"), QStringLiteral("6.5"), QStringLiteral("7.5"),
          QStringLiteral("8"),  QStringLiteral("9"),   QStringLiteral("10"),  QStringLiteral("10.5"),
          QStringLiteral("11"), QStringLiteral("12"),  QStringLiteral("14"),  QStringLiteral("16"),
          QStringLiteral("18"), QStringLiteral("20"),  QStringLiteral("22"),  QStringLiteral("24"),
          QStringLiteral("26"), QStringLiteral("28"),  QStringLiteral("36"),  QStringLiteral("48"),
          QStringLiteral("60"), QStringLiteral("72"),  QStringLiteral("86")},
         QStringLiteral("字体大小"));
    // This list is not cleared here; its entries come only from setFontNames, and this call sets
    // just the caption.
    Combo_Z_edit_fonttype->setEditText(QStringLiteral("字体类型"));
    fill(Combo_Z_edit_dqfs, {QStringLiteral("居左"), QStringLiteral("居中"), QStringLiteral("居右")},
         QStringLiteral("对齐"));
    // The entries start with the anchor codes of MobanItem::anchors, in the same order.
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
