/*
 * Handles the user's actions on the order list: filter and search, ticking rows, deleting,
 * flipping print marks, changing an order's seller, and merging or splitting orders. The
 * constructor installs one event filter on the row panels, their mark and seller widgets, the edit
 * panel and the filter bar's labels and boxes. eventFilter turns clicks and moves into handlers
 * named after those controls. Each handler runs its work inside trap, which takes any error it
 * throws. Handlers share m_list.state(): Page_now, List_where, List_caption, searched and
 * Select_ids. After changing that state or the database, a handler re-queries or reopens the list
 * and shows a page again.
 */
#include "orders/widgets/ListTools.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "orders/widgets/FilterBar.h"
#include "orders/FilterRules.h"
#include "orders/IdList.h"
#include "orders/ListPage.h"
#include "orders/OrderDeletion.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "orders/OrderMerge.h"
#include "orders/OrderRecord.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

const QString ToolsTitle = QStringLiteral("Velto打单");
const QString Reminder = QStringLiteral("Velto打单-提醒");
const QString AllChoice = QStringLiteral("所有");
// Index the edit panel uses for Picture_edit_MouseMove, one past the ten row indexes 0 to 9.
constexpr int EditPanel = 10;

// Whether a release of the left button lands on the widget (a click as the user makes it).
bool isClick(QWidget *w, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *e = static_cast<QMouseEvent *>(event);
    // The release must be of the left button and inside the widget: a press that is dragged off
    // the widget and released there is not a click.
    return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

void setToolComboText(QComboBox *box, const QString &text)
{
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    // Unlike setComboText in the filter bar, this always writes the edit field, so "所有" shows even
    // when the box has no such entry.
    box->setEditText(text);
}

quint32 markColour(const QWidget *mark)
{
    // A mark's state is read back from its fill colour, as a BGR number comparable with
    // OrderRecord's mark colours.
    return bgrFromColor(mark->palette().color(QPalette::Window));
}

void setMarkColour(QWidget *mark, quint32 bgr)
{
    QPalette p = mark->palette();
    p.setColor(QPalette::Window, colorFromBgr(bgr));
    mark->setPalette(p);
}

} // namespace

// The list is this object's parent, so this object is destroyed with the list.
ListTools::ListTools(MainShell &shell, OrderList &list)
    : QObject(&list)
    , m_shell(shell)
    , m_list(list)
{
    ListDisplay &d = m_list.display();
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        OrderRowPanel *row = d.row(i);
        row->setMouseTracking(true);
        row->installEventFilter(this);
        for (QWidget *w : {static_cast<QWidget *>(row->Picture_hb_pic), static_cast<QWidget *>(row->Shape_kd),
                           static_cast<QWidget *>(row->Shape_fh), static_cast<QWidget *>(row->cell("Text_Me_id"))})
            w->installEventFilter(this);
        // clicked fires after Qt has already toggled the box, so the handler reads the new checked
        // state.
        connect(row->Check_select, &QCheckBox::clicked, this, [this, i] { Check_select_MouseUp(i); });
    }
    d.editPanel()->setMouseTracking(true);
    d.editPanel()->installEventFilter(this);

    FilterBar *bar = m_list.filterBar();
    for (QWidget *w : {static_cast<QWidget *>(bar->Label_shaixuan[0]), static_cast<QWidget *>(bar->Label_shaixuan[1]),
                       static_cast<QWidget *>(bar->Lab_sousuo)}) {
        w->installEventFilter(this);
        w->setCursor(Qt::PointingHandCursor);
        w->setMouseTracking(true);
    }
    for (QLabel *l : bar->Label_sosuo) {
        // The tip (the label's Tag) shows in the window's own balloon.
        l->setMouseTracking(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    bar->Picture_select->setMouseTracking(true);
    bar->Picture_select->installEventFilter(this);
    bar->Combo_type->installEventFilter(this);
    bar->Combo_type->lineEdit()->installEventFilter(this);
    // Only the courier box's edit field is watched, so eventFilter can swallow what is typed into
    // it.
    bar->Combo_kdgs->lineEdit()->installEventFilter(this);
    // Choosing in a filter box only closes its list; the filter runs on "【筛】". A box also
    // reports a typed entry when it is left: the keyboard then stays where it went (Tab).
    for (QComboBox *box : {bar->Combo_my_id, bar->Combo_kdgs, bar->Combo_dy_state})
        connect(box, &QComboBox::activated, bar->Picture_select, [bar, box] {
            // Focus moves away only when the choice was made from the box itself.
            if (box->hasFocus())
                bar->Picture_select->setFocus();
        });
    connect(bar->Combo_type, &QComboBox::activated, bar->Text_key, [bar] {
        if (bar->Combo_type->hasFocus())
            bar->Text_key->setFocus();
    });
    // Enter in the keyword box searches, as 【查】 does.
    connect(bar->Text_key, &QLineEdit::returnPressed, this, &ListTools::Lab_sousuo_Click);

    // The delete panel belongs to the window that holds the list area, not to the list area.
    makeDeletePanel(d.frame().Picture_main->parentWidget());
    makeSellerPopup();
}

bool ListTools::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return QObject::eventFilter(watched, event);
    // The filter bar's last events while it is taken down (its boxes going) are not ours.
    FilterBar *bar = qobject_cast<FilterBar *>(static_cast<QObject *>(m_list.filterBar()));
    if (!bar)
        return QObject::eventFilter(watched, event);
    ListDisplay &d = m_list.display();

    // Hovers and left releases on either switch label are consumed here and go no further.
    for (int i = 0; i < 2; ++i) {
        if (w != bar->Label_sosuo[i])
            continue;
        if (event->type() == QEvent::MouseMove) {
            Label_sosuo_MouseMove(i);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Label_sosuo_Click(i);
            return true;
        }
    }
    // Only a move over the bar itself: a move over one of its labels belongs to the label.
    if (w == bar->Picture_select && event->type() == QEvent::MouseMove &&
        !w->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
        Picture_select_MouseMove();

    // The filter labels, the search label and the row widgets act on a full click, not a press.
    if (isClick(w, event)) {
        if (w == bar->Label_shaixuan[0] || w == bar->Label_shaixuan[1]) {
            Label_shaixuan_Click(w == bar->Label_shaixuan[0] ? 0 : 1);
            return true;
        }
        if (w == bar->Lab_sousuo) {
            Lab_sousuo_Click();
            return true;
        }
        // Each row's picture, both marks and seller cell are compared in turn. A match runs its
        // handler and ends the search; rows that do not match are skipped.
        for (int i = 0; i < ListDisplay::Rows; ++i) {
            OrderRowPanel *row = d.row(i);
            if (w == row->Picture_hb_pic)
                Picture_hb_pic_Click(i);
            else if (w == row->Shape_kd)
                Shape_kd_Click(i);
            else if (w == row->Shape_fh)
                Shape_fh_Click(i);
            else if (w == row->cell("Text_Me_id"))
                Text_Me_id_Click(i);
            else
                continue;
            return true;
        }
    }

    if (event->type() == QEvent::MouseMove) {
        if (w == bar->Label_shaixuan[0] || w == bar->Label_shaixuan[1])
            Label_shaixuan_MouseMove(w == bar->Label_shaixuan[0] ? 0 : 1);
        else if (w == bar->Lab_sousuo)
            Lab_sousuo_MouseMove();
    }
    // The pointer gone from a label of the bar, however it went (at once, onto a box of the bar,
    // off the window), the labels take their colour back and the tip goes, as a move over the
    // bar itself does.
    if (event->type() == QEvent::Leave &&
        (w == bar->Label_shaixuan[0] || w == bar->Label_shaixuan[1] || w == bar->Lab_sousuo ||
         w == bar->Label_sosuo[0] || w == bar->Label_sosuo[1]))
        Picture_select_MouseMove();
    // The search entries are loaded the first time either the box or its edit field gains focus.
    if (event->type() == QEvent::FocusIn && (w == bar->Combo_type || w == bar->Combo_type->lineEdit()))
        fillSearchFields();
    // Typing in the courier box does nothing: its entries are the couriers installed.
    if (w == bar->Combo_kdgs->lineEdit()) {
        // Printable keys and input-method text are dropped. Keys with no text, such as arrows, Tab
        // or Enter, still reach the field.
        if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty())
            return true;
        if (event->type() == QEvent::InputMethod)
            return true;
    }

    // The edit panel maps to 10, a row panel to its own index, and any other widget to -1.
    const int panel = w == d.editPanel()                 ? EditPanel
                      : qobject_cast<OrderRowPanel *>(w) ? static_cast<OrderRowPanel *>(w)->index()
                                                         : -1;
    if (panel >= 0) {
        // Moves over the panel itself; those over its cells belong to the cells.
        const QPoint p =
            event->type() == QEvent::MouseMove ? static_cast<QMouseEvent *>(event)->position().toPoint() : QPoint();
        // Points are converted from pixels to twips before the handler gets them.
        if (event->type() == QEvent::MouseMove && !w->childAt(p))
            Picture_edit_MouseMove(panel, Twips::fromPx(p.x()), Twips::fromPx(p.y()));
    }
    // Apart from the cases that return true above, every event goes on to its widget.
    return QObject::eventFilter(watched, event);
}

void ListTools::shake(QWidget *w)
{
    // The moves add up to 0, so the widget ends where it started. There are four 0.03-second
    // waits, between the five moves but not after the last.
    static const int moves[] = {-30, 60, -60, 60, -30};
    for (int i = 0; i < 5; ++i) {
        Twips::setLeft(w, Twips::left(w) + moves[i]);
        if (i < 4)
            m_shell.wait(0.03);
    }
}

// ---- pages ----------------------------------------------------------------------------------

void ListTools::showPage(int page)
{
    // Page_now is set first, so the view shows the page the state records.
    m_list.state().Page_now = page;
    m_list.showPageInView(page);
}

void ListTools::showPageOf(qint64 id)
{
    Recordset &rs = m_list.List_rs();
    int page = m_list.state().Page_now;
    quietTrap([&] {
        // Example: an order at position PageSize + 1 is on page 2, and position 1 is on page 1. If
        // setting the bookmark or reading the position throws, page stays Page_now.
        rs.setBookmark(id);
        page = (rs.AbsolutePosition() - 1) / ListPage::PageSize + 1;
    });
    int pages = 0;
    quietTrap([&] { pages = rs.PageCount(); });
    // The page is clamped to 1 through the page count, and to 1 when the count is 0 or could not
    // be read.
    showPage(std::clamp(page, 1, std::max(1, pages)));
}

void ListTools::showCurrentPage()
{
    // Id 0 is used to land on the current page; the clamp still applies if that page no longer
    // exists.
    showPageOf(0);
}

// ---- filter and search ------------------------------------------------------------------------

void ListTools::Label_shaixuan_Click(int index)
{
    trap("Label_shaixuan_Click", [&] {
        FilterBar *bar = m_list.filterBar();
        // Index 1, 【所有】, first sets all three boxes to "所有".
        if (index == 1) {
            for (QComboBox *box : {bar->Combo_my_id, bar->Combo_kdgs, bar->Combo_dy_state})
                setToolComboText(box, AllChoice);
        }
        // An empty seller or courier box counts as "所有". An empty print-state box is passed on
        // empty.
        for (QComboBox *box : {bar->Combo_my_id, bar->Combo_kdgs}) {
            if (box->currentText().isEmpty())
                setToolComboText(box, AllChoice);
        }
        const FilterRules::Choice c = FilterRules::filter(
            bar->Combo_my_id->currentText(), bar->Combo_kdgs->currentText(), bar->Combo_dy_state->currentText());
        ListState &s = m_list.state();
        s.List_where = c.where;
        s.List_caption = c.caption;
        // searched = false marks the list as filtered rather than searched.
        s.searched = false;
        m_list.Order_ReQuery();
    });
}

namespace {

// The tip bubble under the filter bar: at the label's Left plus `offset` twips, 420 twips from
// the window's top.
void hoverLabel(OrderListHost &host, QLabel *label, int offset)
{
    setInk(label, colorFromBgr(0x80FF));
    // The tip sits 420 twips from the window's top, at the label's Left plus offset.
    host.showTip(label->property("Tag").toString(), Twips::left(label) + offset, 420);
}

} // namespace

void ListTools::Label_shaixuan_MouseMove(int index)
{
    trap("Label_shaixuan_MouseMove",
         [&] { hoverLabel(m_list.host(), m_list.filterBar()->Label_shaixuan[index], 6000); });
}

void ListTools::Lab_sousuo_MouseMove()
{
    trap("Lab_sousuo_MouseMove", [&] { hoverLabel(m_list.host(), m_list.filterBar()->Lab_sousuo, 6600); });
}

// Either switch label flips the strip between its two rows. The strip's Move event makes FilterBar
// restore Tab to the row now showing.
void ListTools::Label_sosuo_Click(int)
{
    trap("68", [&] {
        QWidget *pane = m_list.filterBar()->Picture_select;
        Twips::setTop(pane, Twips::top(pane) == 0 ? -420 : 0);
    });
}

void ListTools::Label_sosuo_MouseMove(int index)
{
    trap("69", [&] {
        QLabel *l = m_list.filterBar()->Label_sosuo[index];
        setInk(l, colorFromBgr(0xC000));
        m_list.host().showTip(l->property("Tag").toString(), Twips::left(l) + 6600, 420);
    });
}

void ListTools::Picture_select_MouseMove()
{
    trap("126", [&] {
        FilterBar *bar = m_list.filterBar();
        const QColor green = colorFromBgr(0x8000);
        // All five labels go back to green and the tip is hidden.
        for (QLabel *l : {bar->Lab_sousuo, bar->Label_shaixuan[0], bar->Label_shaixuan[1], bar->Label_sosuo[0],
                          bar->Label_sosuo[1]})
            setInk(l, green);
        m_list.host().hideTip();
    });
}

void ListTools::fillSearchFields()
{
    // Runs only once. After that the box keeps the entries and the text the user chose.
    if (m_searchFieldsLoaded)
        return;
    QComboBox *box = m_list.filterBar()->Combo_type;
    box->clear();
    box->addItems(FilterRules::searchEntries());
    m_searchFieldsLoaded = true;
}

void ListTools::Lab_sousuo_Click()
{
    trap("Lab_sousuo_Click", [&] {
        FilterBar *bar = m_list.filterBar();
        ListState &s = m_list.state();
        // The old condition is cleared before any check, so an empty field re-queries with no
        // condition.
        s.List_where.clear();
        const QString field = bar->Combo_type->currentText();
        if (field.isEmpty()) {
            m_shell.msgBox(QStringLiteral("条件不能为空，请选择！"), MsgBoxStyle::Exclamation, ToolsTitle);
            m_list.Order_ReQuery();
            return;
        }
        s.List_caption = FilterRules::searchCaption(field, bar->Text_key->text());
        // The caption takes the keyword as typed; the search takes it trimmed. Whether the entries
        // were loaded, and the field's exact entry index (-1 when typed), go to
        // FilterRules::search.
        const std::optional<ListCondition> c = FilterRules::search(
            m_searchFieldsLoaded, bar->Combo_type->findText(field, Qt::MatchExactly), Vb::Trim(bar->Text_key->text()));
        // A field typed into the box that is none of its entries: nothing to search.
        if (!c)
            throw VbError::subscript();
        // A field that matches no entry throws inside trap, after the condition was cleared and
        // the caption set.
        s.List_where = *c;
        s.searched = true;
        m_list.Order_ReQuery();
    });
}

// ---- ticking ------------------------------------------------------------------------------------

void ListTools::Check_select_MouseUp(int index)
{
    trap("Check_select_MouseUp", [&] {
        OrderRowPanel *row = m_list.display().row(index);
        bool isId = false;
        const qint64 id = row->tag().toLongLong(&isId);
        // A row whose tag is not a number holds no order, so ticking it records nothing.
        if (!isId)
            return;
        QString &chosen = m_list.state().Select_ids;
        if (row->Check_select->isChecked()) {
            // An id is added only once, so ticking a row again does not repeat it.
            if (!IdList::contains(chosen, id))
                chosen = IdList::append(chosen, id);
        } else {
            chosen = IdList::remove(chosen, id);
        }
    });
}

// ---- deleting -------------------------------------------------------------------------------------

void ListTools::makeDeletePanel(QWidget *window)
{
    Picture_delete = makePanel(window, QStringLiteral("Picture_delete"));
    Picture_delete->setAttribute(Qt::WA_StyledBackground);
    Picture_delete->setStyleSheet(
        QStringLiteral("QWidget#Picture_delete { background: #eef3f9; border: 1px solid #1f528f; }"));
    Twips::setGeometry(Picture_delete, 4800, 1020, 4035, 2415);
    auto *title = makeLabel(Picture_delete, QStringLiteral("Label_delete_title"), QStringLiteral("删除某天前的订单"));
    Twips::setGeometry(title, 240, 180, 3000, 300);
    auto *before = makeLabel(Picture_delete, QStringLiteral("Label_delete_before"), QStringLiteral("删除"));
    Twips::setGeometry(before, 480, 900, 540, 330);
    Text_tq_time = new QLineEdit(QStringLiteral("20"), Picture_delete);
    Text_tq_time->setObjectName(QStringLiteral("Text_tq_time"));
    Twips::setGeometry(Text_tq_time, 1020, 870, 720, 360);
    auto *after = makeLabel(Picture_delete, QStringLiteral("Label_delete_after"), QStringLiteral("天前的订单"));
    Twips::setGeometry(after, 1800, 900, 1500, 330);
    Command_delete_ts[0] = new QPushButton(QStringLiteral("X"), Picture_delete);
    Command_delete_ts[0]->setObjectName(arrayName("Command_delete_ts", 0));
    Twips::setGeometry(Command_delete_ts[0], 3600, 90, 345, 300);
    Command_delete_ts[1] = new QPushButton(QStringLiteral("确认删除"), Picture_delete);
    Command_delete_ts[1]->setObjectName(arrayName("Command_delete_ts", 1));
    Twips::setGeometry(Command_delete_ts[1], 1320, 1650, 1395, 420);
    // Button 0 (X) closes the panel; button 1 deletes.
    for (int i = 0; i < 2; ++i)
        connect(Command_delete_ts[i], &QPushButton::clicked, this, [this, i] { Command_delete_ts_Click(i); });
    Picture_delete->hide();
}

void ListTools::dropFromChosen(const QList<qint64> &deleted)
{
    QString &chosen = m_list.state().Select_ids;
    if (chosen.isEmpty() || deleted.isEmpty())
        return;
    // Ids that were chosen but not deleted keep their order in the rebuilt list.
    const QSet<qint64> gone(deleted.begin(), deleted.end());
    QString kept;
    for (qint64 id : IdList::ids(chosen)) {
        if (!gone.contains(id))
            kept = IdList::append(kept, id);
    }
    chosen = kept;
}

void ListTools::Menu_delete()
{
    trap("Menu_delete", [&] {
        ListState &s = m_list.state();
        // With no row ticked, the menu opens the delete-by-age panel instead, at its fixed place
        // and on top.
        if (s.Select_ids.isEmpty()) {
            Twips::setGeometry(Picture_delete, 4800, 1020, 4035, 2415);
            Picture_delete->show();
            Picture_delete->raise();
            return;
        }
        QList<qint64> deleted;
        try {
            deleted = OrderDeletion::deleteChosen(m_list.List_rs(), IdList::ids(s.Select_ids));
        } catch (...) {
            // Nothing was deleted, but the recordset may have let go of rows: list them again.
            quietTrap([&] { m_list.reopenListQuery(); });
            showCurrentPage();
            // After refreshing, the error is rethrown so trap still reports it.
            throw;
        }
        dropFromChosen(deleted);
        showCurrentPage();
        // Listeners of the order count hear only when at least one order went.
        if (!deleted.isEmpty())
            m_list.host().orderCountChanged();
    });
}

void ListTools::Command_delete_ts_Click(int index)
{
    // X just hides the panel, outside trap.
    if (index == 0) {
        Picture_delete->hide();
        return;
    }
    trap("Command_delete_ts_Click", [&] {
        const std::optional<qint64> days = OrderDeletion::dayCount(Text_tq_time->text());
        if (!days) {
            // Nothing is deleted; the box keeps what was typed for the user to correct.
            m_shell.msgBox(QStringLiteral("天数只能填0或正整数（如20），请改正后再点“确认删除”！"),
                           MsgBoxStyle::Critical, ToolsTitle);
            Text_tq_time->setFocus();
            Text_tq_time->selectAll();
            return;
        }
        // After a delete the panel stays open and the reported count may be 0.
        const QList<qint64> deleted = OrderDeletion::purgeOlderThan(*days);
        dropFromChosen(deleted);
        m_shell.msgBox(QStringLiteral("本次共删除订单%1条!").arg(deleted.size()), MsgBoxStyle::Information, ToolsTitle);
        // The query is reopened before the page is shown, so deleted orders drop out of the list.
        m_list.reopenListQuery();
        showCurrentPage();
        if (!deleted.isEmpty())
            m_list.host().orderCountChanged();
    });
}

// ---- print marks and seller --------------------------------------------------------------------

void ListTools::Shape_kd_Click(int index)
{
    flipMark(index, true);
}

void ListTools::Shape_fh_Click(int index)
{
    flipMark(index, false);
}

void ListTools::flipMark(int index, bool waybill)
{
    OrderRowPanel *row = m_list.display().row(index);
    QWidget *mark = waybill ? row->Shape_kd : row->Shape_fh;
    // The order and the state as the row shows them when the user clicks.
    const QString tag = row->tag();
    // The tag and colour are read before the shake, whose waits can let the row be redrawn. What
    // the user clicked on is what gets flipped.
    const quint32 shown = markColour(mark);
    shake(mark);
    trap(waybill ? "Shape_kd_Click" : "Shape_fh_Click", [&] {
        bool isId = false;
        const qint64 id = tag.toLongLong(&isId);
        if (!isId)
            return;
        int state = 0;
        if (waybill) {
            // A waybill mark flips only between printed and not printed. Any other colour leaves
            // the order as it is.
            if (shown == OrderRecord::kdMarkColour(OrderRecord::KdPrinted))
                state = OrderRecord::KdNotPrinted;
            else if (shown == OrderRecord::kdMarkColour(OrderRecord::KdNotPrinted))
                state = OrderRecord::KdPrinted;
            else
                return; // shipped or told by SMS: not flipped here
        } else {
            // The other mark turns not-printed only from the printed colour; every other colour
            // becomes printed.
            state = shown == OrderRecord::fhMarkColour(OrderRecord::FhPrinted) ? OrderRecord::FhNotPrinted
                                                                               : OrderRecord::FhPrinted;
        }
        const int written =
            Database::execute(waybill ? QStringLiteral("update order_data set kd_sign = ? where id = ?")
                                      : QStringLiteral("update order_data set fh_sign = ? where id = ?"),
                              {state, id});
        // If no row was updated, for example when the order is gone, the mark and the count stay
        // as they are.
        if (written == 0)
            return;
        // A waybill marked printed or not by hand counts in the notice line's totals.
        if (waybill)
            quietTrap([&] { m_list.host().orderCountChanged(); });
        // The new colour is painted only if the row still shows the same order after the write.
        if (row->tag() != tag)
            return;
        setMarkColour(mark, waybill ? OrderRecord::kdMarkColour(state) : OrderRecord::fhMarkColour(state));
    });
}

void ListTools::makeSellerPopup()
{
    ListDisplay &d = m_list.display();
    m_sellerPopup = makePanel(d.frame().Picture_main, arrayName("Picture_www", 23));
    m_sellerPopup->setProperty("Tag", QString());
    Twips::setGeometry(m_sellerPopup, 0, 0, 2700, 1800);
    QListWidget *keys = m_list.filterBar()->List_my_id;
    // The seller list moves from the filter bar into the popup inside the list area, where it is
    // shown whenever the popup is.
    keys->setParent(m_sellerPopup);
    Twips::setGeometry(keys, 0, 0, 2700, 1800);
    keys->show();
    connect(keys, &QListWidget::itemDoubleClicked, this, &ListTools::List_my_id_DblClick);
    m_sellerPopup->hide();
    // Esc or a press elsewhere closes it without a change; another row's seller cell opens it
    // for that row.
    auto *closer = new PopupCloser(m_sellerPopup, [this] {
        m_sellerPopup->setProperty("Tag", QString());
        m_sellerPopup->hide();
    });
    // Clicks on any seller cell count as inside the popup, so they do not close it;
    // Text_Me_id_Click moves it to the clicked row instead.
    for (int i = 0; i < ListDisplay::Rows; ++i)
        closer->addInside(d.row(i)->cell("Text_Me_id"));
}

void ListTools::Text_Me_id_Click(int index)
{
    trap("Text_Me_id_Click", [&] {
        OrderRowPanel *row = m_list.display().row(index);
        QLabel *cell = row->cell("Text_Me_id");
        const int left = row->left() + Twips::left(cell);
        int top = row->top() + Twips::top(cell) + 255;
        // Example: with a row at 7500, a cell at 100 and a popup 1800 tall, the popup would start
        // at 7855 and end at 9655, past an 8830 list area. It goes above instead, at 7600 - 60 -
        // 1800 = 5740.
        const int height = Twips::height(m_sellerPopup);
        // Under the cell, or above it when the list area ends first.
        if (top + height > m_list.display().listAreaHeight())
            top = row->top() + Twips::top(cell) - 60 - height;
        Twips::setLeft(m_sellerPopup, left);
        Twips::setTop(m_sellerPopup, top);
        // The row index and that row's order tag are stored on the popup for the double-click to
        // use.
        m_sellerPopup->setProperty("Tag", QString::number(index));
        m_sellerPopup->setProperty("order", row->tag());
        m_sellerPopup->show();
        m_sellerPopup->raise();
    });
}

void ListTools::List_my_id_DblClick()
{
    trap("List_my_id_DblClick", [&] {
        bool isRow = false;
        const int r = m_sellerPopup->property("Tag").toString().toInt(&isRow);
        const QString tag = m_sellerPopup->property("order").toString();
        // The popup closes before any check, so a bad row, order or missing item closes it without
        // a change.
        m_sellerPopup->setProperty("Tag", QString());
        m_sellerPopup->hide();
        bool isId = false;
        const qint64 id = tag.toLongLong(&isId);
        QListWidgetItem *item = m_list.filterBar()->List_my_id->currentItem();
        if (!isRow || !isId || !item || r < 0 || r >= ListDisplay::Rows)
            return;
        if (m_shell.msgBox(QStringLiteral("确定要更改发件人吗?"), MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation,
                           Reminder) != MsgBoxAnswer::Yes)
            return;
        // The double-clicked key is read from the list's current item.
        const QString key = item->text();
        // The order first: a key its column cannot hold fails here and nothing changes.
        Database::execute(QStringLiteral("update order_data set my_id = ? where id = ?"), {key, id});
        OrderRowPanel *row = m_list.display().row(r);
        // The cell is updated only if the row still shows that order; the page is shown again in
        // any case.
        if (row->tag() == tag)
            row->cell("Text_Me_id")->setText(key);
        showPage(m_list.state().Page_now);
    });
}

// ---- merging ----------------------------------------------------------------------------------------

void ListTools::Dd_Merge()
{
    trap("13", [&] {
        ListState &s = m_list.state();
        if (s.Select_ids.isEmpty()) {
            m_shell.msgBox(QStringLiteral("请先选择合并的订单！\r\n单据的商品信息将被合并到您第一个选中的单据中！"),
                           MsgBoxStyle::Information, ToolsTitle);
            return;
        }
        // A quick check on the text: no '|' past the first character means fewer than two ids. The
        // parsed count is checked again below.
        if (!s.Select_ids.mid(1).contains(u'|')) {
            m_shell.msgBox(QStringLiteral("至少选中两个订单，才能合并！"), MsgBoxStyle::Information, ToolsTitle);
            return;
        }
        QList<qint64> ids = IdList::ids(s.Select_ids);
        if (ids.size() < 2)
            return;
        // A ticked order the list does not show is named with its reason: nothing changes, the
        // ticks stay.
        QList<OrderMerge::Untakable> refused = OrderMerge::untakable(ids, s.List_where);
        // An order deleted meanwhile is named by what its row of the page still shows of it.
        for (OrderMerge::Untakable &u : refused) {
            // Only deleted orders get the row's shown text. Other refusals keep what untakable
            // filled in.
            if (u.why != OrderMerge::Untakable::Why::Deleted)
                continue;
            for (int r = 0; r < ListDisplay::Rows; ++r) {
                const OrderRowPanel *row = m_list.display().row(r);
                if (row->tag() != QString::number(u.id))
                    continue;
                u.shown.orderSign = row->cell("Text_order_sign")->text();
                u.shown.buyer = row->cell("Text_buy_name")->text();
                u.shown.phone = row->cell("Text_buy_phone1")->text();
                for (const char *part : {"Text_buy_sheng", "Text_buy_shi", "Text_buy_xian", "Text_buy_address"})
                    u.shown.address += row->cell(part)->text();
                break;
            }
        }
        if (!refused.isEmpty()) {
            m_shell.msgBox(OrderMerge::untakableMessage(refused), MsgBoxStyle::Information, ToolsTitle);
            return;
        }
        // The first ticked order is the main one; the rest are merged into it.
        const qint64 main = ids.takeFirst();
        // Nothing to absorb (the same order ticked twice): nothing changes, the ticks stay.
        if (!OrderMerge::merge(main, ids, s.List_where).done)
            return;
        s.Select_ids.clear();
        m_list.reopenListQuery();
        // After a merge the page holding the main order is shown.
        showPageOf(main);
    });
}

int ListTools::Dd_Merge_Auto(const QString &sellerKey, const QString &address)
{
    int merged = 0;
    trap("13", [&] {
        merged = OrderMerge::mergeBuyerGroups(sellerKey, address);
        // When nothing merged, the ticks and the query stay as they are. The count is returned,
        // and stays 0 if the merge throws first.
        if (merged == 0)
            return;
        m_list.state().Select_ids.clear();
        m_list.reopenListQuery();
    });
    return merged;
}

void ListTools::Picture_hb_pic_Click(int index)
{
    if (index < 0 || index >= ListDisplay::Rows)
        return;
    OrderRowPanel *row = m_list.display().row(index);
    // Only a row whose merge mark has a negative Left reacts to the click.
    if (row->mergeMarkLeft() >= 0)
        return; // not a main order: no mark, no shake
    const QString tag = row->tag();
    shake(row->Picture_hb_pic);
    trap("90", [&] {
        bool isId = false;
        const qint64 main = tag.toLongLong(&isId);
        if (isId)
            OrderMerge::split(main);
        m_list.state().Select_ids.clear();
        m_list.reopenListQuery();
        // A row whose tag is not an id splits nothing but still clears the ticks, re-queries and
        // shows the current page.
        showPageOf(isId ? main : 0);
    });
}

// ---- row panel gestures ----------------------------------------------------------------------------

bool ListTools::inEditGuardBand(int xTwips, int yTwips)
{
    // Bounds are exclusive: a point exactly at x 9390 or y 120 lies outside the band.
    return xTwips > 9390 && xTwips < 11430 && yTwips > 120 && yTwips < 360;
}

void ListTools::Picture_edit_MouseMove(int index, int xTwips, int yTwips)
{
    ListDisplay &d = m_list.display();
    QWidget *panel = index == EditPanel ? d.editPanel() : d.row(index);
    // Only row panels, not the edit panel, have this label recoloured.
    if (index < EditPanel)
        d.row(index)->Label_buy_njpm->setStyleSheet(QStringLiteral("color: %1").arg(colorFromBgr(0x8000).name()));
    if (inEditGuardBand(xTwips, yTwips) && m_list.editor())
        m_list.editor()->setEditedRowMarker(QStringLiteral("K"));
    // The cursor is cleared on both the panel and the window.
    panel->unsetCursor();
    if (QWidget *window = d.frame().Picture_main->window())
        window->unsetCursor();
}
