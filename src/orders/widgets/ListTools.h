#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <array>

class MainShell;
class OrderList;
class QLineEdit;
class QPushButton;
class QWidget;

// The list tools a seller uses every day, on the order list they are made by: the filter and the
// search of the filter bar, ticking orders, deleting the ticked orders or the old ones, the print
// marks and the seller of a row, merging the ticked orders and splitting a merge, and the row
// panels' own mouse gestures.
//
// Every write finds its order by the id its row showed when the user acted, never by the row's
// position in the list: a page drawn in between (the shakes wait) cannot move a write onto
// another order.
class ListTools : public QObject
{
public:
    ListTools(MainShell &shell, OrderList &list);

    // ---- filter and search ----------------------------------------------------------------
    // "【筛】" (0) and "【所有】" (1): the list becomes the orders of the chosen seller, courier and
    // print state; page 1 is shown.
    void Label_shaixuan_Click(int index);
    // "【查】": the list becomes the orders whose chosen field contains the keyword.
    void Lab_sousuo_Click();
    // The pointer over "【筛】"/"【所有】" or "【查】": the label turns orange and the tip bubble
    // shows its tip under the bar (the bar's own mouse move turns them green again).
    void Label_shaixuan_MouseMove(int index);
    void Lab_sousuo_MouseMove();
    // The switch at the bar's right end (`Label_sosuo`): a click swaps the search row and the
    // filter row; the pointer over it turns it bright green and shows its tip.
    void Label_sosuo_Click(int index);
    void Label_sosuo_MouseMove(int index);
    // The pointer over the bar itself (not one of its labels): its labels turn green again and
    // the tip bubble hides.
    void Picture_select_MouseMove();
    // The field box's first focus fills its nine entries.
    void fillSearchFields();
    bool searchFieldsLoaded() const { return m_searchFieldsLoaded; }

    // ---- ticking -------------------------------------------------------------------------------
    // The user has clicked row `index`'s tick box: the order is chosen or dropped as the box now
    // shows. A box set by a redraw changes nothing.
    void Check_select_MouseUp(int index);

    // ---- deleting --------------------------------------------------------------------------------
    // Main-menu item 5: deletes the ticked orders the list holds, or, with none ticked, opens the
    // panel that deletes old orders.
    void Menu_delete();
    // The panel's buttons: 0 closes it, 1 deletes every order stored the typed number of days
    // ago or earlier.
    void Command_delete_ts_Click(int index);
    QWidget *Picture_delete = nullptr;
    QLineEdit *Text_tq_time = nullptr;
    std::array<QPushButton *, 2> Command_delete_ts{};

    // ---- print marks and seller ------------------------------------------------------------------
    void Shape_kd_Click(int index);
    void Shape_fh_Click(int index);
    // The seller popup `Picture_www(23)` under (or above) row `index`'s seller cell.
    void Text_Me_id_Click(int index);
    // Double-click on a seller key of the popup: after a question, the order takes that seller.
    void List_my_id_DblClick();
    QWidget *sellerPopup() const { return m_sellerPopup; }

    // ---- merging ---------------------------------------------------------------------------------
    // Main-menu item 3: merges the ticked orders into the one ticked first, then shows the page
    // of the main order.
    void Dd_Merge();
    // The capture's merge after storing: the orders of one buyer among the unprinted, never
    // split orders of the seller key or at the address are merged into the newest of each
    // buyer's orders (OrderMerge::mergeBuyerGroups). When a group was merged the chosen orders
    // are cleared and the list recordset is put back on the list query; nothing is shown.
    // Failures are logged under "13". Returns the number of groups merged.
    int Dd_Merge_Auto(const QString &sellerKey, const QString &address);
    // Click on row `index`'s merge mark: splits that merge.
    void Picture_hb_pic_Click(int index);

    // ---- row panel gestures ----------------------------------------------------------------------
    // The pointer moved over row panel `index` (0-9) or the edit panel (10) at (x, y) twips inside
    // it: inside the band near the panel's top right the edited-row marker becomes "K", which
    // keeps double-clicks from starting an edit until a row enters edit mode by its buttons or a
    // cell (the in-place edit reads it).
    void Picture_edit_MouseMove(int index, int xTwips, int yTwips);
    // Whether a point of a panel lies strictly inside that band.
    static bool inEditGuardBand(int xTwips, int yTwips);

    // A mark or button shakes sideways before it acts (-30, +60, -60, +60, -30 twips, a short
    // wait after each of the first four moves).
    void shake(QWidget *w);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void makeDeletePanel(QWidget *window);
    void makeSellerPopup();
    void flipMark(int index, bool waybill);
    // Drops deleted orders from the chosen ones.
    void dropFromChosen(const QList<qint64> &deleted);
    // Shows the page holding the order (the current page when the list does not hold it),
    // kept within the list's pages.
    void showPageOf(qint64 id);
    // Shows the current page again, kept within the list's pages.
    void showCurrentPage();
    void showPage(int page);

    MainShell &m_shell;
    OrderList &m_list;
    bool m_searchFieldsLoaded = false;
    QWidget *m_sellerPopup = nullptr;
};
