#include "orders/ListCondition.h"

#include "orders/IdList.h"

ListCondition &ListCondition::add(const QString &sql, const QVariantList &values)
{
    m_terms.append({sql, values});
    return *this;
}

ListCondition &ListCondition::addContains(const QString &column, const QString &text)
{
    return addContainsAny({column}, text);
}

ListCondition &ListCondition::addContainsAny(const QStringList &columns, const QString &text)
{
    // Without wildcards the engine's contains function (TextMatch) tests every column in one call,
    // several times faster over 100,000 orders than a LIKE per column.
    if (!text.contains(u'%') && !text.contains(u'_'))
        return add(QStringLiteral("vqpo_contains(?, ") + columns.join(QStringLiteral(", ")) + QLatin1Char(')'), {text});
    const QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
    QStringList terms;
    QVariantList values;
    for (const QString &column : columns) {
        terms << column + QStringLiteral(" like ?");
        values << pattern;
    }
    if (terms.size() == 1)
        return add(terms.first(), values);
    return add(QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')'), values);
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

bool ListCondition::servedByIndex() const
{
    for (const Term &t : m_terms) {
        if (!t.sql.startsWith(QStringLiteral("kd_sign = ")) && !t.sql.startsWith(QStringLiteral("id in (")) &&
            t.sql != QStringLiteral("0 = 1"))
            return false;
    }
    return true;
}

QString ListCondition::listQuery() const
{
    // The waybill state alone is served by the list index. With any other term a narrow index
    // of the tested columns serves the list (read in NumSign order, no row touched); the
    // waybill state then must not draw the engine to the list index, whose rows it would read
    // one by one out of order, many times slower at 100,000 orders.
    const bool served = servedByIndex();
    QString s = QStringLiteral("select * from order_data where dj_type >= 0");
    for (const Term &t : m_terms)
        s += (served || !t.sql.startsWith(QStringLiteral("kd_sign")) ? QStringLiteral(" and ")
                                                                     : QStringLiteral(" and +")) +
             t.sql;
    return s + QStringLiteral(" order by NumSign desc");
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
