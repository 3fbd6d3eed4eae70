/*
 * Merges the ticked orders into the first one ticked, merges buyer groups after capture, and
 * splits a merge when a row's merge mark is clicked. The constructor hooks an event filter on each
 * row's mark picture, so a left-button release inside it reaches Picture_hb_pic_Click with that
 * row's index. After a change, each action clears Select_ids and reopens the list query; the
 * manual merge and the split then show the page holding the main order.
 */
#include "orders/ListTools.h"

#include "common/ErrLog.h"
#include "orders/IdList.h"
#include "orders/ListPage.h"
#include "orders/OrderList.h"
#include "orders/OrderListHost.h"
#include "orders/OrderMerge.h"
#include "ui/MainShell.h"
#include "ui/MsgBox.h"
#include "ui/Twips.h"

#include <QMouseEvent>

namespace {

const QString Title = QStringLiteral("Velto打单");

// Whether a release of the left button lands on the widget (a click as the user makes it).
bool isClick(QWidget *w, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *e = static_cast<QMouseEvent *>(event);
    // A release dragged off the widget is not a click.
    return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

} // namespace

ListTools::ListTools(MainShell &shell, OrderList &list)
    : QObject(&list)
    , m_shell(shell)
    , m_list(list)
{
    for (int i = 0; i < ListDisplay::Rows; ++i)
        m_list.display().row(i)->Picture_hb_pic->installEventFilter(this);
}

bool ListTools::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (w && isClick(w, event)) {
        for (int i = 0; i < ListDisplay::Rows; ++i) {
            if (w == m_list.display().row(i)->Picture_hb_pic) {
                Picture_hb_pic_Click(i);
                // The release is consumed once it maps to a row.
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void ListTools::shake(QWidget *w)
{
    // The moves sum to zero, so the widget ends where it started.
    static const int moves[] = {-30, 60, -60, 60, -30};
    for (int i = 0; i < 5; ++i) {
        Twips::setLeft(w, Twips::left(w) + moves[i]);
        if (i < 4)
            m_shell.wait(0.03);
    }
}

void ListTools::showPage(int page)
{
    ListState &s = m_list.state();
    s.Page_now = page;
    if (m_shell.viewTop() == viewTop(ListView::DeliveryNote))
        m_list.host().showinfo_fh(page);
    else
        m_list.showinfo(page);
}

void ListTools::showPageOf(qint64 id)
{
    Recordset &rs = m_list.List_rs();
    int page = m_list.state().Page_now;
    quietTrap([&] {
        rs.setBookmark(id);
        // Page from the 1-based position: with ten rows a page, position 23 gives (23 - 1) / 10 +
        // 1 = 3.
        page = (rs.AbsolutePosition() - 1) / ListPage::PageSize + 1;
    });
    int pages = 0;
    quietTrap([&] { pages = rs.PageCount(); });
    // max(1, pages) keeps the range valid when the recordset has no pages, so page 1 is shown.
    showPage(std::clamp(page, 1, std::max(1, pages)));
}

void ListTools::Dd_Merge()
{
    trap("13", [&] {
        ListState &s = m_list.state();
        if (s.Select_ids.isEmpty()) {
            m_shell.msgBox(QStringLiteral("请先选择合并的订单！\r\n单据的商品信息将被合并到您第一个选中的单据中！"),
                           MsgBoxStyle::Information, Title);
            return;
        }
        // Select_ids starts with '|': past it, another '|' means a second id, so "|12" is refused
        // and "|12|15" passes.
        if (!s.Select_ids.mid(1).contains(u'|')) {
            m_shell.msgBox(QStringLiteral("至少选中两个订单，才能合并！"), MsgBoxStyle::Information, Title);
            return;
        }
        QList<qint64> ids = IdList::ids(s.Select_ids);
        if (ids.size() < 2)
            return;
        // The first listed id is the first ticked and becomes the main.
        const qint64 main = ids.takeFirst();
        // A main the list does not show, or nothing to absorb: nothing changes, the ticks stay.
        if (!OrderMerge::merge(main, ids, s.List_where).done)
            return;
        s.Select_ids.clear();
        m_list.reopenListQuery();
        showPageOf(main);
    });
}

int ListTools::Dd_Merge_Auto(const QString &sellerKey, const QString &address)
{
    int merged = 0;
    trap("13", [&] {
        merged = OrderMerge::mergeBuyerGroups(sellerKey, address);
        // With no group merged, the ticks and the recordset are left as they were.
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
    if (row->mergeMarkLeft() >= 0)
        return; // not a main order: no mark, no shake
    // The order is the one the row shows now; a page drawn during the shake does not change it.
    const QString tag = row->tag();
    shake(row->Picture_hb_pic);
    trap("90", [&] {
        bool isId = false;
        const qint64 main = tag.toLongLong(&isId);
        // A Tag that is not a number splits nothing, yet the list is still reopened and redrawn.
        if (isId)
            OrderMerge::split(main);
        m_list.state().Select_ids.clear();
        m_list.reopenListQuery();
        showPageOf(isId ? main : 0);
    });
}
