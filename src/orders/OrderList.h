#pragma once

#include "common/Recordset.h"
#include "orders/ListDisplay.h"
#include "orders/ListState.h"

#include <QObject>
#include <memory>

class OrderListHost;

// The order list: the list query, the page display, the view switch, paging and row
// scrolling. It owns the list state and the list recordset `List_rs`.
class OrderList : public QObject
{
public:
    // A list with state and recordset of its own; its condition starts as the waybills not
    // printed yet.
    OrderList(OrderListHost &host, const ListDisplay::Frame &frame, QObject *parent = nullptr);
    // A list on the main window's state and list recordset (created when first needed).
    OrderList(OrderListHost &host, ListState &state, std::unique_ptr<Recordset> &listRs,
              const ListDisplay::Frame &frame, QObject *parent = nullptr);

    ListState &state() { return m_state; }
    Recordset &List_rs();
    ListDisplay &display() { return m_display; }

    // Runs the list query again with `List_where` and shows page 1.
    void Order_ReQuery();
    // Puts `List_rs` back on the list query with `List_where` (a pending edit cancelled, the
    // recordset closed first), ten rows a page; shows nothing. Throws VbError.
    void reopenListQuery();
    // Draws page `page` of the list (or of an opened waybill data file).
    void showinfo(int page);
    // The view switch: 0 data, 1 waybill, 2 delivery-note view.
    void Label_mode_Click(int index);
    void Lab_nextpage_Click();
    void Lab_prepage_Click();
    // The scroll bar's value has changed.
    void VScroll_Change();
    // The step box has changed: moves the scroll bar to the step.
    void Text_scroll_Change();

private:
    void drawDatabasePage(int page, QString &noCourier, int &filled);
    void drawFilePage(int page);
    void turnTo(int page);
    bool eventFilter(QObject *watched, QEvent *event) override;

    OrderListHost &m_host;
    ListDisplay m_display;
    ListState m_ownState;
    std::unique_ptr<Recordset> m_ownRs;
    ListState &m_state;
    std::unique_ptr<Recordset> &m_rsPtr;
};
