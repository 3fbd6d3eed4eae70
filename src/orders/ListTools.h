#pragma once

#include <QObject>
#include <QString>

class MainShell;
class OrderList;
class QWidget;

// The list tools on the order list: merging the ticked orders and splitting a merge. Made by
// the order list, which it works on (state, list recordset, rows).
class ListTools : public QObject
{
public:
    ListTools(MainShell &shell, OrderList &list);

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

    // A mark or button shakes sideways before it acts (-30, +60, -60, +60, -30 twips, a short
    // wait after each of the first four moves).
    void shake(QWidget *w);

private:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Shows the page holding the order (the current page when the list does not hold it),
    // kept within the list's pages.
    void showPageOf(qint64 id);
    void showPage(int page);

    MainShell &m_shell;
    OrderList &m_list;
};
