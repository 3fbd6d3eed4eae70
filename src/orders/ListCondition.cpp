#include "orders/ListCondition.h"

#include "orders/IdList.h"

ListCondition &ListCondition::add(const QString &sql, const QVariantList &values)
{
    m_terms.append({sql, values});
    return *this;
}

ListCondition &ListCondition::addContains(const QString &column, const QString &text)
{
    return add(column + QStringLiteral(" like ?"), {QString(QLatin1Char('%') + text + QLatin1Char('%'))});
}

bool ListCondition::mentions(const QString &sqlText) const
{
    for (const Term &t : m_terms) {
        if (t.sql.contains(sqlText))
            return true;
    }
    return false;
}

QString ListCondition::sql() const
{
    QString s;
    for (const Term &t : m_terms)
        s += QStringLiteral(" and ") + t.sql;
    return s;
}

QVariantList ListCondition::values() const
{
    QVariantList v;
    for (const Term &t : m_terms)
        v += t.values;
    return v;
}

QString ListCondition::listQuery() const
{
    return QStringLiteral("select * from order_data where dj_type >= 0") + sql() +
           QStringLiteral(" order by NumSign desc");
}

ListCondition ListCondition::chosenOrders(const QString &selectIds)
{
    ListCondition c;
    const QList<qint64> ids = IdList::ids(selectIds);
    if (ids.isEmpty()) {
        c.add(QStringLiteral("0 = 1"));
        return c;
    }
    // One list, not a chain of "or": SQLite refuses an expression nested a thousand deep, and
    // a user may tick that many orders page by page.
    QStringList marks;
    QVariantList values;
    for (qint64 id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    c.add(QStringLiteral("id in (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'), values);
    return c;
}
