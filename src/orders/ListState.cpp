/*
 * Reads the view from a strip Top, tests an order id against the chosen list, and narrows the list
 * state in place for a switch into a print view; the returned PrintNarrowing only asks the caller
 * to run the filter.
 */
#include "orders/ListState.h"

#include "orders/IdList.h"

ListView viewOfTop(int top)
{
    // -405 reads as Waybill, -810 as DeliveryNote; any other Top, 0 included, falls to Data.
    if (top == viewTop(ListView::Waybill))
        return ListView::Waybill;
    if (top == viewTop(ListView::DeliveryNote))
        return ListView::DeliveryNote;
    return ListView::Data;
}

bool isChosen(const QString &selectIds, const QString &id)
{
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    return ok && IdList::contains(selectIds, n);
}

PrintNarrowing narrowForPrintView(ListView view, bool filterRowShowing, ListState &state)
{
    PrintNarrowing n;
    const bool waybill = view == ListView::Waybill;
    if (view == ListView::Data)
        return n;
    if (state.Select_ids.isEmpty()) {
        if (filterRowShowing) {
            n.runFilter = true;
            n.stateText = waybill ? QStringLiteral("快递单未打") : QStringLiteral("发货单未打");
            return n;
        }
        const QString term = waybill ? QStringLiteral("kd_sign = 0") : QStringLiteral("fh_sign = 0");
        // Checked first so repeated switches add the term and the caption text only once.
        if (!state.List_where.mentions(term)) {
            state.List_where.add(term);
            state.List_caption +=
                waybill ? QStringLiteral("的快递单未打印的订单") : QStringLiteral("的发货单未打印的订单");
        }
        return n;
    }
    state.List_where = ListCondition::chosenOrders(state.Select_ids);
    state.List_caption = waybill ? QStringLiteral("您选择订单的快递单") : QStringLiteral("您选择订单的发货单");
    return n;
}
