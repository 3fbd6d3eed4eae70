/*
 * Picks out the seller terms of the list condition by their SQL prefix, then either empties both
 * condition and caption, or rebuilds the condition without those terms and rewrites the bracketed
 * seller in the caption.
 */
#include "orders/SellerTerm.h"

#include "common/Vb.h"
#include "orders/ListState.h"

namespace {

bool isSellerTerm(const ListCondition::Term &t)
{
    return t.sql.startsWith(QStringLiteral("my_id"));
}

} // namespace

SellerTermDrop dropSellerTerm(ListState &state)
{
    ListCondition &where = state.List_where;
    bool narrowed = false;
    for (const ListCondition::Term &t : where.terms())
        narrowed = narrowed || isSellerTerm(t);
    if (!narrowed)
        return SellerTermDrop::None;
    // The test looks at the whole condition's SQL, so one like term anywhere clears every term.
    if (where.sql().contains(QStringLiteral(" like "))) {
        where.clear();
        state.List_caption.clear();
        return SellerTermDrop::SearchCleared;
    }
    ListCondition kept;
    for (const ListCondition::Term &t : where.terms()) {
        if (!isSellerTerm(t))
            kept.add(t.sql, t.values);
    }
    where = kept;
    QString &caption = state.List_caption;
    const QString mark = QStringLiteral("ID为[");
    const qsizetype at = Vb::InStr(caption, mark);
    const qsizetype close = Vb::InStr(caption, QStringLiteral("]"));
    if (at > 0 && close > 0)
        caption = Vb::Left(caption, at + mark.size() - 1) + QStringLiteral("所有的") + Vb::Mid(caption, close);
    return SellerTermDrop::SellerDropped;
}
