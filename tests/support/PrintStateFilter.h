#pragma once

// The filter bar's run as far as list tests need it (the tests that include this link
// vqpo_orders): the print-state box decides the condition, and the list is queried again.
#include "orders/FilterBar.h"
#include "orders/OrderList.h"

#include <QComboBox>

inline void runPrintStateFilter(OrderList &list)
{
    const QString stateText = list.filterBar()->Combo_dy_state->currentText();
    ListState &s = list.state();
    s.List_where.clear();
    if (stateText == QStringLiteral("快递单未打"))
        s.List_where.add(QStringLiteral("kd_sign = 0"));
    else if (stateText == QStringLiteral("发货单未打"))
        s.List_where.add(QStringLiteral("fh_sign = 0"));
    s.List_caption = QStringLiteral("筛选:所有的") + stateText;
    list.Order_ReQuery();
}
