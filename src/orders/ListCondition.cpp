#include "ListCondition.h"

#include "Vb.h"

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
    return QStringLiteral("select * from order_data where dj_type >= 0") + sql()
           + QStringLiteral(" order by NumSign desc");
}

ListCondition ListCondition::chosenOrders(const QString &selectIds)
{
    ListCondition c;
    const QVector<qint64> ids = idListEntries(selectIds);
    if (ids.isEmpty()) {
        c.add(QStringLiteral("0 = 1"));
        return c;
    }
    QStringList parts;
    QVariantList values;
    for (qint64 id : ids) {
        parts << QStringLiteral("id = ?");
        values << id;
    }
    c.add(QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')'), values);
    return c;
}

QVector<qint64> idListEntries(const QString &ids)
{
    QVector<qint64> out;
    for (const QString &entry : Vb::Split(ids, QStringLiteral("|"))) {
        if (entry.isEmpty())
            continue;
        bool digitsOnly = true;
        for (QChar ch : entry)
            digitsOnly = digitsOnly && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        bool ok = false;
        const qint64 id = entry.toLongLong(&ok);
        if (digitsOnly && ok)
            out.append(id);
    }
    return out;
}

bool idListContains(const QString &ids, const QString &id)
{
    if (id.isEmpty())
        return false;
    return (ids + QLatin1Char('|')).contains(QLatin1Char('|') + id + QLatin1Char('|'));
}
