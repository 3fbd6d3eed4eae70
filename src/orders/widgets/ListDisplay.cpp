/*
 * Creates the list area's controls and draws into them. Frame::create makes the window-level
 * controls, and the constructor puts ten OrderRowPanel rows and one edit panel into Picture_main.
 * Rows have their own heights: stackRow puts row i under row i - 1, so rows must be stacked upward
 * from 0. moveRows shifts them all by whole scroll steps. The edit panel follows whichever row
 * shows the order named in the panel's "Tag" property. drawFileRow paints one record of a waybill
 * data file onto a row's WaybillSlot in place of a stored order.
 */
#include "orders/widgets/ListDisplay.h"

#include "orders/ListPage.h"
#include "orders/WaybillRecord.h"
#include "ui/BgrColor.h"
#include "ui/widgets/ElidedLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/FormPictures.h"

ListDisplay::Frame ListDisplay::Frame::create(QWidget *window)
{
    Frame f;
    // The panel's object name is the name other code looks it up by; the same holds for each
    // control made here.
    f.Picture_main = makePanel(window, QStringLiteral("Picture_main"));
    // It takes the keyboard for the wheel when clicked or given it by the view switch; Tab
    // passes it by, as it shows no focus.
    f.Picture_main->setFocusPolicy(Qt::ClickFocus);
    f.Picture_main->setAttribute(Qt::WA_StyledBackground);
    f.Picture_main->setStyleSheet(
        QStringLiteral("QWidget#Picture_main { background: white; border: 1px solid #b8c6d8; }"));
    Twips::setGeometry(f.Picture_main, 60, 1020, 15240, 8830);
    f.VScroll = new QScrollBar(Qt::Vertical, f.Picture_main);
    f.VScroll->setObjectName(QStringLiteral("VScroll"));
    // The bar's right edge stands 30 twips inside the panel's 15240-twip width.
    Twips::setGeometry(f.VScroll, 15240 - 255 - 30, 15, 255, 8800);
    // Starts at "0" and is never shown.
    f.Text_scroll = new QLineEdit(QStringLiteral("0"), window);
    f.Text_scroll->setObjectName(QStringLiteral("Text_scroll"));
    f.Text_scroll->hide();

    auto *info = new ElidedLabel(QString(), window);
    info->setObjectName(QStringLiteral("Lblinfo"));
    f.Lblinfo = info;
    setInk(f.Lblinfo, colorFromBgr(0x804000));
    Twips::setGeometry(f.Lblinfo, 120, 9900, 3000, 255);
    // The page-turn bar is created hidden; showStatus moves it and shows it.
    f.Picture_turnpage = makePanel(window, QStringLiteral("Picture_turnpage"));
    Twips::setGeometry(f.Picture_turnpage, 3240, 9840, 1620, 375);
    f.Lab_prepage = makeLabel(f.Picture_turnpage, QStringLiteral("Lab_prepage"), QStringLiteral("上一页"));
    f.Lab_nextpage = makeLabel(f.Picture_turnpage, QStringLiteral("Lab_nextpage"), QStringLiteral("下一页"));
    for (QLabel *l : {f.Lab_prepage, f.Lab_nextpage})
        l->setCursor(Qt::PointingHandCursor);
    Twips::setGeometry(f.Lab_prepage, 60, 60, 720, 255);
    Twips::setGeometry(f.Lab_nextpage, 840, 60, 720, 255);
    f.Picture_turnpage->hide();
    f.Picture_fh_turnpage = makePanel(window, QStringLiteral("Picture_fh_turnpage"));
    f.Picture_fh_turnpage->hide();
    return f;
}

// Each row starts one ScrollStepTwips below the one before, offset by RowGap. stackRow later
// replaces this with positions based on the rows' real heights.
ListDisplay::ListDisplay(const Frame &frame)
    : m_frame(frame)
{
    for (int i = 0; i < Rows; ++i) {
        m_rows[i] = new OrderRowPanel(i, m_frame.Picture_main);
        Twips::setGeometry(m_rows[i], 0, ListPage::RowGap + i * ListPage::ScrollStepTwips, 14655, 1350);
    }
    m_editPanel = makePanel(m_frame.Picture_main, QStringLiteral("Picture_edit(10)"));
    // An empty Tag means no order is being edited, so stackRow never shows the panel.
    m_editPanel->setProperty("Tag", QString());
    // Parked off the list until an edit places it.
    Twips::setGeometry(m_editPanel, -19840, ListPage::RowGap + Rows * ListPage::ScrollStepTwips, 14655, 1350);
    m_editPanel->hide();
    // The rows were created after the scroll bar and would cover it, so the bar is brought back on
    // top.
    if (m_frame.VScroll)
        m_frame.VScroll->raise();
}

SlotLabel *ListDisplay::printLabel(int index) const
{
    // Index 85, with 41 labels a slot, maps to slot 2 and label 3, since 85 = 2 × 41 + 3. Any
    // index at or past Rows × 41 returns null.
    if (index < 0 || index >= Rows * WaybillSlot::Labels)
        return nullptr;
    return &slot(index / WaybillSlot::Labels).Print_Label[index % WaybillSlot::Labels];
}

SlotLabel *ListDisplay::customItem(int index) const
{
    if (index < 0 || index >= Rows * WaybillSlot::CustomItems)
        return nullptr;
    // Index 23, with 10 custom items a slot, maps to slot 2 and item 3.
    return &slot(index / WaybillSlot::CustomItems).Label_zdy[index % WaybillSlot::CustomItems];
}

int ListDisplay::listAreaHeight() const
{
    return Twips::height(m_frame.Picture_main);
}

void ListDisplay::hideRows()
{
    for (OrderRowPanel *r : m_rows)
        r->hide();
    m_editPanel->hide();
}

void ListDisplay::stackRow(int i)
{
    // Row 0 starts at RowGap. Every later row starts RowGap below the bottom of the row above it,
    // so rows of different heights never overlap.
    OrderRowPanel *r = m_rows[i];
    if (i == 0) {
        r->setTop(ListPage::RowGap);
    } else {
        const OrderRowPanel *above = m_rows[i - 1];
        r->setTop(above->top() + above->heightTwips() + ListPage::RowGap);
    }
    const QString editing = m_editPanel->property("Tag").toString();
    // The edit panel is shown over this row only when its Tag is non-empty and equals the row's
    // tag. It is raised so it stays above the row's cells.
    if (!editing.isEmpty() && editing == r->tag()) {
        Twips::setTop(m_editPanel, r->top() + EditPanelOffset);
        m_editPanel->show();
        m_editPanel->raise();
    }
}

void ListDisplay::showRows(int r, int fileCount, int filled)
{
    // Nothing is shown when fileCount is 0. Rows from filled onward are cleared in any case, and a
    // negative filled counts as 0.
    if (fileCount != 0) {
        for (int i = 0; i < r && i < Rows; ++i)
            m_rows[i]->show();
    }
    for (int i = std::max(filled, 0); i < Rows; ++i)
        m_rows[i]->clearOrder();
}

void ListDisplay::setScrollRange(int lastRow)
{
    QScrollBar *v = m_frame.VScroll;
    if (!v)
        return;
    // A lastRow past the ten panels is measured on the last panel, but the unclamped index still
    // goes to scrollRange. A negative lastRow passes -1 and zero sizes.
    const OrderRowPanel *last = lastRow >= 0 ? m_rows[std::min(lastRow, Rows - 1)] : nullptr;
    const ListPage::ScrollRange range = ListPage::scrollRange(listAreaHeight(), last ? lastRow : -1,
                                                              last ? last->top() : 0, last ? last->heightTwips() : 0);
    // The page step is one list area; the arrows move one step.
    v->setPageStep(range.min);
    // Each arrow click moves one ListPage::ScrollStep.
    v->setSingleStep(ListPage::ScrollStep);
    v->setRange(range.min, range.max);
}

void ListDisplay::showStatus(const QString &text)
{
    auto *info = static_cast<ElidedLabel *>(m_frame.Lblinfo);
    info->setElidedText(text);
    // A status line too long for the window is cut, so that the page arrows after it stay
    // inside the window.
    int width = Twips::fromPx(info->sizeHint().width());
    // Example: a window 15600 twips wide, the label at Left 120 and a 1620-twip arrow bar give
    // room = 15600 - 120 - 120 - 1620 - 120 = 13620. The width is capped at that room only when
    // room is positive.
    if (const QWidget *window = info->parentWidget()) {
        const int arrows = m_frame.Picture_turnpage ? Twips::width(m_frame.Picture_turnpage) : 0;
        const int room = Twips::fromPx(window->width()) - Twips::left(info) - 120 - arrows - 120;
        if (room > 0)
            width = std::min(width, room);
    }
    Twips::setWidth(info, width);
    info->show();
    if (QWidget *bar = m_frame.Picture_turnpage) {
        // The arrow bar follows the status text 120 twips to its right and sits 60 twips higher.
        Twips::setLeft(bar, Twips::left(info) + Twips::width(info) + 120);
        Twips::setTop(bar, Twips::top(info) - 60);
        bar->show();
    }
    if (m_frame.Picture_fh_turnpage)
        m_frame.Picture_fh_turnpage->hide();
}

void ListDisplay::clearPrintLabels()
{
    for (OrderRowPanel *r : m_rows) {
        for (SlotLabel &l : r->slot().Print_Label)
            l.Caption.clear();
        // Only the captions are emptied; the picture is repainted so they disappear at once.
        r->Print_Picture->update();
    }
}

// 9 by 5 inches at 15 twips a pixel.
static const QSize BlankSheet(864, 480);

// Returns the template name when its form picture loads, and an empty string when it does not.
QString ListDisplay::drawFileRow(int i, const WaybillRecord &record, const ZdyLoad &zdyLoad)
{
    OrderRowPanel *row = m_rows[i];
    WaybillSlot &slot = row->slot();
    const QString t = record.templateName;
    const QImage form = FormPictures::load(t);
    const bool loaded = !form.isNull();
    if (loaded) {
        slot.setPicture(form);
        slot.Tag = t;
        // Every custom item of this slot is loaded through zdyLoad, with its list-wide index i ×
        // CustomItems + k. This happens only when the picture loaded and a loader was given.
        for (int k = 0; k < WaybillSlot::CustomItems; ++k) {
            if (zdyLoad)
                zdyLoad(t, i * WaybillSlot::CustomItems + k);
        }
    } else {
        // Without its template's picture the row's items stand on a blank sheet, not on the form
        // of whatever courier the slot showed before.
        QImage blank(BlankSheet, QImage::Format_RGB32);
        blank.fill(Qt::white);
        slot.setPicture(blank);
        slot.Tag.clear();
        // Custom items stay hidden on the blank sheet.
        for (SlotLabel &z : slot.Label_zdy)
            z.Visible = false;
    }
    // A data file's row shows no stored order: nothing of it is an order's rendering.
    slot.clearOrder();
    // The labels are reset before the record's items are copied in, so a field an item leaves
    // empty keeps the reset value rather than one from an earlier row.
    slot.resetLabels();
    row->clearFileCaptions();
    // A data file describes no stored order: its rows carry no tick box or marks.
    row->Check_select->hide();
    row->Shape_kd->hide();
    row->Shape_fh->hide();
    // A slot holds 41 item labels; items beyond them have no place on the form.
    const int n = std::min<int>(record.items.size(), WaybillSlot::Labels);
    // Only the first Labels items are drawn; the rest of the record is ignored.
    for (int j = 0; j < n; ++j) {
        const WaybillItem &item = record.items.at(j);
        SlotLabel &l = slot.Print_Label[j];
        l.Caption = item.text;
        l.Visible = true;
        l.BackStyle = 0;
        l.AutoSize = true;
        if (!item.fontName.isEmpty())
            l.FontName = item.fontName;
        // A font size is taken only when it is in 1 to 2160; an alignment only when it is 0, 1 or
        // 2. Anything else keeps the label's reset value.
        if (item.fontSize && *item.fontSize > 0 && *item.fontSize <= 2160)
            l.FontSize = static_cast<float>(*item.fontSize);
        if (item.alignment && *item.alignment >= 0 && *item.alignment <= 2)
            l.Alignment = *item.alignment;
        if (item.left)
            l.Left = static_cast<float>(*item.left);
        if (item.top)
            l.Top = static_cast<float>(*item.top);
        // fit sizes the label to its caption, since AutoSize was just set.
        l.fit();
    }
    row->showAsWaybillRow();
    // Restacks this row from the row above, so rows 0 to i - 1 must already be in place.
    stackRow(i);
    return loaded ? t : QString();
}

void ListDisplay::moveRows(int lastRow, int steps)
{
    // Example: steps = -2 moves every row up by two ScrollStepTwips. Rows past lastRow are not
    // moved.
    const int dy = steps * ListPage::ScrollStepTwips;
    for (int k = 0; k <= lastRow && k < Rows; ++k)
        m_rows[k]->setTop(m_rows[k]->top() + dy);
    // The edit panel moves too, even while hidden or parked off the list, so it stays lined up
    // with its row.
    Twips::setTop(m_editPanel, Twips::top(m_editPanel) + dy);
}
