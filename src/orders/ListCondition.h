#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

// The list's WHERE fragment (`List_where`): the terms that follow "dj_type >= 0" in the list
// query. Each term keeps its SQL text with "?" placeholders apart from its values, so a
// seller key, a courier or a search keyword never becomes part of the SQL; rendering gives the
// fragment and the values to bind in the same order.
class ListCondition
{
public:
    struct Term
    {
        QString sql;         // e.g. "kd_sign = 0", "my_id = ?", "id in (?, ?)"
        QVariantList values; // one per "?"
        bool operator==(const Term &) const = default;
    };

    ListCondition() = default;

    void clear() { m_terms.clear(); }
    bool isEmpty() const { return m_terms.isEmpty(); }
    const QVector<Term> &terms() const { return m_terms; }

    // Appends " and <sql>" to the fragment.
    ListCondition &add(const QString &sql, const QVariantList &values = {});
    // A contains-match of a column: the column holds the text, in which "%" and "_" act as the
    // wildcards of LIKE, and the letters A-Z match either case.
    ListCondition &addContains(const QString &column, const QString &text);
    // The same match, true when any of the columns holds the text.
    ListCondition &addContainsAny(const QStringList &columns, const QString &text);

    // Whether a term's SQL text holds the given text ("kd_sign = 0"): the print views ask it
    // before adding their print-state term. Values are not searched.
    bool mentions(const QString &sqlText) const;

    // " and a and b ..." (a leading blank before every "and"), "" when there is no term.
    QString sql() const;
    QVariantList values() const;

    // The list query with this condition: every order not absorbed by a merge, newest mark
    // first.
    QString listQuery() const;
    // Whether the list indexes serve every term (the waybill state "kd_sign = n", chosen ids).
    bool servedByIndex() const;

    // The chosen orders (`Select_ids`, "|12|15"): " and id in (?, ?)" with the ids bound as
    // integers. Entries that are not whole numbers are left out; with none left the
    // condition selects nothing.
    static ListCondition chosenOrders(const QString &selectIds);

    bool operator==(const ListCondition &) const = default;

private:
    QVector<Term> m_terms;
};
