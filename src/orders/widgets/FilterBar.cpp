/*
 * Builds the search and filter bar, keeps the filter row's boxes fitted on one line, and lets Tab
 * reach only the row that shows. The strip Picture_select is twice the bar's height: at Top 0 its
 * search row shows, and at Top -420 its filter row shows. The constructor starts the strip at
 * -420. An event filter on the strip catches every Move, whoever made it, and resets the focus
 * policies to match. layoutFilterBar splits the row's room between the courier width that
 * setCourierBoxWidth asks for and the seller box, then runs fitText, as each text change does.
 */
#include "orders/widgets/FilterBar.h"

#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QListWidget>

namespace {

// Selects the entry equal to text when the box has one. An editable box also shows text in its
// edit field, so a text that matches no entry still appears.
void setComboText(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    if (box->isEditable())
        box->setEditText(text);
}

// Every box of the bar is editable, so the preset texts and setComboText can show values that the
// lists do not hold.
QComboBox *makeCombo(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    return c;
}

} // namespace

FilterBar::FilterBar(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_select_border"));
    Twips::setGeometry(this, 5950, 105, 7950, 420);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "QWidget#Picture_select_border { background: #eef3f9; border: 1px solid #1f528f; border-radius: 4px; }"));
    Picture_select = makePanel(this, QStringLiteral("Picture_select"));
    // The strip is 840 twips tall, two 420-twip rows. At Top -420 only its lower half, the filter
    // row, falls inside the 420-twip bar.
    Twips::setGeometry(Picture_select, 0, -420, 7950, 840);
    const QString style = QStringLiteral("color: #233d5c;");
    const QColor green = colorFromBgr(0x8000);

    // Row 1 (Top 0): the search.
    auto *typeLabel = makeLabel(Picture_select, QStringLiteral("Label_tj"), QStringLiteral("条件:"));
    typeLabel->setStyleSheet(style);
    Twips::setGeometry(typeLabel, 60, 75, 510, 270);
    Combo_type = makeCombo(Picture_select, QStringLiteral("Combo_type"));
    // The box has no entries yet, so only its edit field shows this text.
    Combo_type->setEditText(QStringLiteral("买家ID"));
    Twips::setGeometry(Combo_type, 570, 45, 1500, 330);
    auto *keyLabel = makeLabel(Picture_select, QStringLiteral("Label_key"), QStringLiteral("中含关键字:"));
    keyLabel->setStyleSheet(style);
    Twips::setGeometry(keyLabel, 2130, 75, 1110, 270);
    Text_key = new QLineEdit(Picture_select);
    Text_key->setObjectName(QStringLiteral("Text_key"));
    Twips::setGeometry(Text_key, 3240, 45, 2100, 330);
    Lab_sousuo = makeLabel(Picture_select, QStringLiteral("Lab_sousuo"), QStringLiteral("【查】"));
    Twips::setGeometry(Lab_sousuo, 5400, 75, 600, 270);
    setInk(Lab_sousuo, green);
    // The label buttons' tips show in the main window's tip bubble, not as tool tips.
    Lab_sousuo->setProperty("Tag", QStringLiteral("点击这里立即执行查找"));

    // Row 2 (Top 420): the filter.
    const std::array<const char *, 3> sxbq{"ID:", "快递单据:", "状态:"};
    // adjustSize gives each label its text's width. Label 0's width fixes where the seller box
    // starts; labels 1 and 2 are sized and placed again by layoutFilterBar.
    for (int i = 0; i < 3; ++i) {
        Label_sxbq[i] = makeLabel(Picture_select, arrayName("Label_sxbq", i), QString::fromUtf8(sxbq[i]));
        Label_sxbq[i]->setStyleSheet(style);
        Label_sxbq[i]->adjustSize();
    }
    Twips::setGeometry(Label_sxbq[0], 60, 495, Twips::fromPx(Label_sxbq[0]->width()), 270);
    Combo_my_id = makeCombo(Picture_select, QStringLiteral("Combo_my_id"));
    // The seller box starts at the right edge of its label.
    Twips::setGeometry(Combo_my_id, Twips::left(Label_sxbq[0]) + Twips::width(Label_sxbq[0]), 465, 1650, 330);
    // Filled together with the seller box by setSellerKeys; kept hidden here.
    List_my_id = new QListWidget(Picture_select);
    List_my_id->setObjectName(QStringLiteral("List_my_id"));
    List_my_id->hide();
    Combo_kdgs = makeCombo(Picture_select, QStringLiteral("Combo_kdgs"));
    Combo_dy_state = makeCombo(Picture_select, QStringLiteral("Combo_dy_state"));
    Combo_dy_state->setEditText(QStringLiteral("快递单未打"));
    const std::array<const char *, 2> sx{"【筛】", "【所有】"};
    const std::array<const char *, 2> sxTip{"点击这里立即执行查找", "点击这里立即查找所有的订单"};
    for (int i = 0; i < 2; ++i) {
        Label_shaixuan[i] = makeLabel(Picture_select, arrayName("Label_shaixuan", i), QString::fromUtf8(sx[i]));
        setInk(Label_shaixuan[i], green);
        Label_shaixuan[i]->setProperty("Tag", QString::fromUtf8(sxTip[i]));
        Label_shaixuan[i]->adjustSize();
    }
    // Left 0 is only a placeholder: layoutFilterBar puts each of these boxes after its label.
    Twips::setGeometry(Combo_kdgs, 0, 465, 1350, 330);
    Twips::setGeometry(Combo_dy_state, 0, 465, 1350, 330);
    // Every text change re-runs fitText, so the tooltip and the shown start of the text follow the
    // new value.
    for (QComboBox *box : {Combo_my_id, Combo_kdgs, Combo_dy_state})
        connect(box, &QComboBox::currentTextChanged, this, [this, box] { fitText(box); });

    const std::array<const char *, 2> sosuo{"[查找]", "[筛选]"};
    for (int i = 0; i < 2; ++i) {
        Label_sosuo[i] = makeLabel(Picture_select, arrayName("Label_sosuo", i), QString::fromUtf8(sosuo[i]));
        setInk(Label_sosuo[i], green);
        Label_sosuo[i]->setProperty("Tag", QStringLiteral("点击这里可以进行查找方式的切换"));
        Label_sosuo[i]->adjustSize();
        // Each switch label is right-aligned 60 twips inside the bar's 7950-twip width. [查找] sits
        // on the search row (Top 75) and [筛选] on the filter row (Top 495).
        Twips::setGeometry(Label_sosuo[i], 7950 - Twips::fromPx(Label_sosuo[i]->width()) - 60, 75 + 420 * i,
                           Twips::fromPx(Label_sosuo[i]->width()), 270);
    }
    // This must come after the switch labels are placed, because the filter row ends at
    // Label_sosuo[1]'s Left.
    layoutFilterBar();

    m_searchBoxes = {Combo_type, Text_key};
    m_filterBoxes = {Combo_my_id, Combo_kdgs, Combo_dy_state};
    // The default policies are read before tabToShownRow sets NoFocus on the hidden row, so they
    // can be given back later. All three filter boxes reuse Combo_type's policy.
    m_comboFocus = Combo_type->focusPolicy();
    m_lineFocus = Text_key->focusPolicy();
    Picture_select->installEventFilter(this);
    tabToShownRow();
}

// Only watches the strip's moves. It never consumes an event, so the base handler still gets each
// one.
bool FilterBar::eventFilter(QObject *watched, QEvent *event)
{
    // The rows change by moving the strip.
    if (watched == Picture_select && event->type() == QEvent::Move)
        tabToShownRow();
    return QWidget::eventFilter(watched, event);
}

void FilterBar::tabToShownRow()
{
    // A box of the hidden row gets NoFocus. Text_key gets its own saved policy back; the combo
    // boxes get the combo policy.
    const bool search = searchRowShowing();
    for (QWidget *w : m_searchBoxes)
        w->setFocusPolicy(!search ? Qt::NoFocus : w == Text_key ? m_lineFocus : m_comboFocus);
    for (QWidget *w : m_filterBoxes)
        w->setFocusPolicy(search ? Qt::NoFocus : m_comboFocus);
}

// Example with the seller box's 1650 and a wanted courier width of 1350: if end - start - fixed is
// 2800, courier becomes min(1350, 1150) = 1150 and is kept. If that room is 2300, courier is
// min(1350, 650) = 650, below 900. The seller box then shrinks by 250 to 1400, and courier becomes
// max(900, 900) = 900.
void FilterBar::layoutFilterBar()
{
    constexpr int Gap = 30;
    constexpr int NarrowestBox = 900;
    const auto natural = [](QLabel *l) { return Twips::fromPx(l->sizeHint().width()); };
    // Labels 1 and 2 get the filter row's Top and their natural text width in twips.
    for (int i : {1, 2}) {
        Twips::setTop(Label_sxbq[i], 495);
        Twips::setHeight(Label_sxbq[i], 270);
        Twips::setWidth(Label_sxbq[i], natural(Label_sxbq[i]));
    }
    for (QLabel *l : Label_shaixuan)
        Twips::setGeometry(l, Twips::left(l), 495, natural(l), 270);

    // The row ends before the switch to the search row at the bar's right edge.
    const int end = Label_sosuo[1] ? Twips::left(Label_sosuo[1]) - Gap : Twips::width(this) - 60;
    const int start = Twips::left(Combo_my_id);
    // Everything on the row except the seller and courier boxes: both labels, the print-state box,
    // both filter labels and four 30-twip gaps.
    const int fixed = Twips::width(Label_sxbq[1]) + Twips::width(Label_sxbq[2]) + Twips::width(Combo_dy_state) +
                      Twips::width(Label_shaixuan[0]) + Twips::width(Label_shaixuan[1]) + 4 * Gap;
    int seller = 1650;
    int courier = std::min(m_courierWanted, end - start - seller - fixed);
    if (courier < NarrowestBox) {
        // The seller box gives up as much as the courier box is short of 900, but never drops
        // below 900 itself. The courier box then takes whatever room is left, still at least 900,
        // so the row can run past end when room is very short.
        seller = std::max(NarrowestBox, seller - (NarrowestBox - courier));
        courier = std::max(NarrowestBox, end - start - seller - fixed);
    }
    Twips::setWidth(Combo_my_id, seller);
    Twips::setWidth(Combo_kdgs, courier);

    // Left edge for the next control: w's right edge plus the gap. Each control is placed after
    // the one before it, so this order is required.
    auto after = [](QWidget *w, int gap) { return Twips::left(w) + Twips::width(w) + gap; };
    Twips::setLeft(Label_sxbq[1], after(Combo_my_id, Gap));
    Twips::setLeft(Combo_kdgs, after(Label_sxbq[1], 0));
    Twips::setLeft(Label_sxbq[2], after(Combo_kdgs, Gap));
    Twips::setLeft(Combo_dy_state, after(Label_sxbq[2], 0));
    Twips::setLeft(Label_shaixuan[0], after(Combo_dy_state, Gap));
    Twips::setLeft(Label_shaixuan[1], after(Label_shaixuan[0], Gap));
    for (QComboBox *box : {Combo_my_id, Combo_kdgs, Combo_dy_state})
        fitText(box);
}

void FilterBar::setCourierBoxWidth(int twips)
{
    m_courierWanted = twips;
    layoutFilterBar();
}

// The popup list gets a minimum width of its widest entry plus 24 pixels, independent of the box's
// own width.
void FilterBar::fitText(QComboBox *box)
{
    // The list that drops down shows every entry whole, however narrow the box.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 24);
    QLineEdit *edit = box->lineEdit();
    const QString text = box->currentText();
    // The text counts as cut when its pixel width is more than the edit field's width less 6. Only
    // then does the full text become the tooltip; otherwise the tooltip is cleared.
    const bool cut = edit && edit->fontMetrics().horizontalAdvance(text) > edit->width() - 6;
    box->setToolTip(cut ? text : QString());
    // Skipped while the field has focus, so the cursor does not jump while the user types.
    if (edit && !edit->hasFocus())
        edit->setCursorPosition(0); // the start of a long name, not its end
}

bool FilterBar::searchRowShowing() const
{
    // Tested by the strip's exact Top; any Top other than 0 counts as the filter row.
    return Twips::top(Picture_select) == 0;
}

void FilterBar::showFilterRow()
{
    Twips::setTop(Picture_select, -420);
}

QStringList FilterBar::filterTexts() const
{
    // The order of the three texts is always seller, courier, print state.
    return {Combo_my_id->currentText(), Combo_kdgs->currentText(), Combo_dy_state->currentText()};
}

void FilterBar::setPrintStateText(const QString &text)
{
    setComboText(Combo_dy_state, text);
}

void FilterBar::setCourierFilterText(const QString &text)
{
    setComboText(Combo_kdgs, text);
}

// "所有" is always entry 0 of the seller box. The hidden list holds only the keys, so its rows and
// the box's entries differ by one.
void FilterBar::setSellerKeys(const QStringList &keys)
{
    List_my_id->clear();
    Combo_my_id->clear();
    Combo_my_id->addItem(QStringLiteral("所有"));
    const QFontMetrics metrics(Combo_my_id->font());
    int widest = 0;
    for (const QString &key : keys) {
        Combo_my_id->addItem(key);
        List_my_id->addItem(key);
        // The width is measured in the seller box's font and converted to twips.
        widest = std::max(widest, Twips::fromPx(metrics.horizontalAdvance(key)));
    }
    Combo_my_id->setCurrentIndex(0);
    // The row is laid out again only when at least one key has a nonzero width; an empty key list
    // leaves the layout as it was.
    if (widest > 0)
        layoutFilterBar();
}
