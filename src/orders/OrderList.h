#pragma once

#include "common/Recordset.h"
#include "orders/ListDisplay.h"
#include "orders/ListState.h"
#include "orders/OrderListAccess.h"

#include <QObject>
#include <memory>

class FilterBar;
class ListTools;
class MainShell;
class OrderEditor;
class OrderListHost;

// The order list: the list query, the page display, the view switch, paging, row scrolling and
// the chosen orders. It owns the list state and the list recordset `List_rs`, and makes its
// panels in the main window: the list area, the filter bar, the status line and the page bar.
// Other subsystems reach it through OrderListAccess; only the main window places its panels.
class OrderList : public QObject, public OrderListAccess
{
public:
    OrderList(MainShell &shell, OrderListHost &host, QWidget *window, QObject *parent = nullptr);
    ~OrderList() override;

    ListState &state() override { return m_state; }
    // The list recordset, made on first use.
    Recordset &List_rs() override;
    ListDisplay &display() { return m_display; }
    FilterBar *filterBar() const { return m_filterBar; }
    OrderListHost &host() { return m_host; }
    // Filters and search, ticking, deleting, marks, seller change, merging and splitting.
    ListTools *tools() const { return m_tools; }
    // In-place editing of the rows, their buttons and the contents-name picker.
    OrderEditor *editor() const { return m_editor.get(); }

    // Runs the list query again with `List_where` and shows page 1.
    void Order_ReQuery() override;
    // Puts `List_rs` back on the list query with `List_where` (a pending edit cancelled, the
    // recordset closed first), ten rows a page; shows nothing. Throws VbError.
    void reopenListQuery() override;
    // Draws page `page` of the list (or of an opened waybill data file).
    void showinfo(int page) override;
    // The view switch: 0 data, 1 waybill, 2 delivery-note view.
    void Label_mode_Click(int index);
    void Lab_nextpage_Click() override;
    void Lab_prepage_Click();
    // The scroll bar's value has changed.
    void VScroll_Change();
    // The step box has changed: moves the scroll bar to the step.
    void Text_scroll_Change();
    // The tick-all menu item: with orders chosen, clears every tick box and the chosen list;
    // otherwise ticks every box and chooses the orders of the page. Setting a box does not run
    // its row's tick handler.
    void Menu_select_all();
    // The print marks of a row on view (every row for -1), read again from the database: a
    // print run shows what it booked without drawing the page again.
    void refreshMarks(int row = -1) override;
    // The data view's look, without a re-query: the tab strip on 数据视图, the rows' button
    // strips shown, the print progress hidden (a list drawn in data rows by a caller that does
    // not switch views, such as the end of an import).
    void showDataViewLook();

    // ---- what other subsystems ask (OrderListAccess) ------------------------------------------
    void showSellerUnprinted(const QString &sellerKey) override;
    void requeryWithoutSellerTerm() override;
    int mergeBuyerOrders(const QString &sellerKey, const QString &address) override;
    void setFilterBarVisible(bool visible) override;
    void setCourierFilter(const QString &courier) override;
    void setPageArrowsVisible(bool visible) override;
    void showRowButtons() override;
    void keepRowInView(int row) override;
    void scrollToTop() override;
    NotePlaces notePlaces() override;
    QSize listAreaTwips() const override;
    void hideRows() override;
    void setNoteRowOrder(int i, const QString &orderId) override;
    void showAsNoteRow(int i, int heightTwips) override;
    int rowWidth(int i) const override;
    void stackRow(int i) override;
    void showRow(int i) override;
    void endNotePage(int lastRow) override;

private:
    bool emptyFilterHintApplies();
    void drawDatabasePage(int page, QString &noCourier, QString &missing, int &filled);
    void drawFilePage(int page);
    void turnTo(int page);
    bool eventFilter(QObject *watched, QEvent *event) override;

    MainShell &m_shell;
    OrderListHost &m_host;
    ListState m_state;
    std::unique_ptr<Recordset> m_rs;
    ListDisplay m_display;
    FilterBar *m_filterBar = nullptr;
    ListTools *m_tools = nullptr;
    std::unique_ptr<OrderEditor> m_editor;
};
