#pragma once

#include "common/Recordset.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/ListState.h"
#include "orders/OrderListAccess.h"

#include <QObject>
#include <QStringList>
#include <memory>

class FilterBar;
class ListTools;
class MainShell;
class OrderEditor;
class OrderListHost;
class SlotView;
struct TwipsRect;
struct WaybillSlot;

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
    // Draws page `page` in the view that is chosen: delivery notes in the delivery-note view,
    // rows (data or waybills) in the others.
    void showPageInView(int page);
    // The view switch: 0 data, 1 waybill, 2 delivery-note view.
    void Label_mode_Click(int index);
    void Lab_nextpage_Click();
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
    void showTicks() override;
    // The data view's look, without a re-query: the tab strip on 数据视图, the rows' button
    // strips shown, the print progress hidden (a list drawn in data rows by a caller that does
    // not switch views, such as the end of an import).
    void showDataViewLook();
    // A long list shows its first page before every id of it is read; its count and page count
    // (File_count, Page_count and the status line) follow when they are in. This waits for them
    // now, for a caller that needs the counts.
    void settleCounts() override;
    // For a page drawn without the counts (the delivery-note view's): fills them in when they are in.
    void countsFollow() override;

    // ---- what other subsystems ask (OrderListAccess) ------------------------------------------
    void nextPage() override { Lab_nextpage_Click(); }
    void showSellerUnprinted(const QString &sellerKey) override;
    void requeryWithoutSellerTerm() override;
    int mergeBuyerOrders(const QString &sellerKey, const QString &address) override;
    void setFilterBarVisible(bool visible) override;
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
    void endNotePage(int lastRow, bool counted) override;

    // ---- what the main window asks ---------------------------------------------------------------
    // The seller boxes of the filter offer these keys ("所有" first, and showing).
    void setSellerKeys(const QStringList &keys);
    // The courier box lists these entries, its text "所有"; the names after its first entry.
    void setCourierFilterEntries(const QStringList &entries);
    QStringList courierFilterNames() const;
    // The courier box wants at least this width (twips), for its longest name.
    void widenCourierFilter(int twips);
    // The print-state box lists these entries, its text "所有".
    void setPrintStateChoices(const QStringList &choices);
    // The filter row showing on every seller, unprinted waybills, every courier (the first list).
    void resetFilterBar();
    // The scroll step back at 0 (the list area's wheel starts from the top).
    void resetScrollStep();
    // A wheel notch: rows 0 to `Last_row` move one step down (1) or up (-1).
    void scrollRowsBy(int sign);
    // Whether a widget is the list area, a row or a row's waybill form.
    bool holds(const QWidget *w) const;
    // Twips of row i in the list area: its place and its height.
    int rowTop(int i) const;
    int rowHeight(int i) const;
    TwipsRect rowRect(int i) const;
    // Row i at a place of the list area, `width` wide (its form picture as wide, its button
    // strip at its right end); its height stays.
    void placeRow(int i, int left, int top, int width);
    // The right edge (twips) of the page arrows or the note page bar, whichever shows; 0 when
    // neither does.
    int pageArrowsRight() const;
    // Row i's waybill form in the list area: at the form picture's place, the slot's size.
    TwipsRect waybillFormRect(int i) const;
    // The list area's height in twips as it shows on the screen.
    int shownListAreaHeight() const;
    // The waybill slot of row i, the form that shows it, and showing it again.
    WaybillSlot &waybillSlot(int i);
    SlotView *slotView(int i) const;
    void repaintWaybill(int i);
    // The order id and the seller key row i shows; the row itself (for a panel placed by it).
    QString rowOrderId(int i) const;
    QString rowSellerKey(int i) const;
    QWidget *rowPanel(int i) const;
    // The order row i shows gets its waybill print mark reset (kd_sign 0) in the list recordset,
    // and the row's mark shows it. Nothing happens when the list no longer holds the order.
    void markWaybillUnprinted(int i);
    // The list becomes every order, oldest first, absorbed ones included, on page 1 with the page
    // arrows showing; nothing is drawn. Throws VbError.
    void openAllOrders();

private:
    bool emptyFilterHintApplies();
    void drawDatabasePage(int page, QString &noCourier, QString &missing, int &filled);
    void drawFilePage(int page);
    void turnTo(int page);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void countsArrived();

    MainShell &m_shell;
    OrderListHost &m_host;
    ListState m_state;
    std::unique_ptr<Recordset> m_rs;
    ListDisplay m_display;
    FilterBar *m_filterBar = nullptr;
    ListTools *m_tools = nullptr;
    std::unique_ptr<OrderEditor> m_editor;
    bool m_countsPending = false; // the page shown waits for the list's counts
};
