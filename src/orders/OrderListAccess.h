#pragma once

#include <QSize>
#include <QString>
#include <array>

class QWidget;
class Recordset;
struct ListState;

// What capture, printing, delivery notes and import may ask of the order list: its state and
// recordset, the list shown again, the filter set, the page arrows, row scrolling and the rows'
// print marks. Callers never reach the list's controls; OrderList implements this.
class OrderListAccess
{
public:
    static constexpr int Rows = 10;

    virtual ~OrderListAccess() = default;

    // ---- the list query ----------------------------------------------------------------------
    virtual ListState &state() = 0;
    // The list recordset, made on first use.
    virtual Recordset &List_rs() = 0;
    // Runs the list query again with `List_where` and shows page 1 (of the view showing).
    virtual void Order_ReQuery() = 0;
    // Puts `List_rs` back on the list query, ten rows a page; shows nothing. Throws VbError.
    virtual void reopenListQuery() = 0;
    // Draws page `page` of the list.
    virtual void showinfo(int page) = 0;
    // The next page, or the last-page message (the next-page button).
    virtual void nextPage() = 0;
    // The list's condition, caption and filter bar become the unprinted waybills of one seller
    // (seller box on the key, print state "快递单未打", courier "所有"); nothing is queried.
    virtual void showSellerUnprinted(const QString &sellerKey) = 0;
    // An order was added by hand: a seller term of the list's condition is dropped (with the
    // search keyword or the seller box that made it) and the list is queried again.
    virtual void requeryWithoutSellerTerm() = 0;
    // The orders of one buyer among the seller's (or the address's) unprinted, never split
    // orders are merged; returns the number of groups merged (ListTools::Dd_Merge_Auto).
    virtual int mergeBuyerOrders(const QString &sellerKey, const QString &address) = 0;

    // ---- the filter bar and the page arrows -----------------------------------------------------
    virtual void setFilterBarVisible(bool visible) = 0;
    // The page-turn bar of the data and waybill views.
    virtual void setPageArrowsVisible(bool visible) = 0;

    // ---- rows ----------------------------------------------------------------------------------
    // The rows' button strips shown again (a stored run lists data rows).
    virtual void showRowButtons() = 0;
    // The print marks of a row on view (every row for -1), read again from the database.
    virtual void refreshMarks(int row = -1) = 0;
    // The tick boxes of the rows on view show the chosen orders (`Select_ids`) again, after the
    // caller changed them: the ticks shown are the ticks a run uses.
    virtual void showTicks() = 0;
    // Scrolls the rows up a step at a time until row `row` ends inside the list area.
    virtual void keepRowInView(int row) = 0;
    // The rows back at the top of the list area, the scroll step at 0 (a page turn).
    virtual void scrollToTop() = 0;

    // ---- the rows as delivery-note sheets -------------------------------------------------------
    // Where the delivery-note view puts its widgets: a sheet in each row, the sideways scroll
    // bar in the list area, its page buttons on the note page bar.
    struct NotePlaces
    {
        std::array<QWidget *, Rows> rows{};
        QWidget *listArea = nullptr;
        QWidget *pageBar = nullptr;
    };
    virtual NotePlaces notePlaces() = 0;
    // Twips of the list area.
    virtual QSize listAreaTwips() const = 0;
    // The ten rows and the edit panel hidden (a page is laid out).
    virtual void hideRows() = 0;
    // Row i holds order `orderId`: its tick box shows whether the order is chosen. An empty id
    // is a note of an opened file: no tick box, no print marks.
    virtual void setNoteRowOrder(int i, const QString &orderId) = 0;
    // Row i as high as a sheet, its cells and form picture hidden.
    virtual void showAsNoteRow(int i, int heightTwips) = 0;
    // Twips of row i's width.
    virtual int rowWidth(int i) const = 0;
    // Row i below row i - 1; showing row i.
    virtual void stackRow(int i) = 0;
    virtual void showRow(int i) = 0;
    // The end of a delivery-note page: rows 0 to lastRow scroll, the status line counts the
    // list (only its caption while a long list's counts are still to come), the note page bar
    // shows beside it instead of the page arrows.
    virtual void endNotePage(int lastRow, bool counted) = 0;

    // ---- a long list's counts ------------------------------------------------------------------
    // A long list shows its first page before every id of it is read: this waits for its counts
    // now, for a caller that needs them.
    virtual void settleCounts() = 0;
    // For a page drawn without the counts: fills them in when they are in.
    virtual void countsFollow() = 0;
};
