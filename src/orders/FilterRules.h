#pragma once

#include "orders/ListCondition.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the filter and the search of the filter bar make of the boxes' texts: the list's
// condition and its caption. Texts are bound values, never SQL: a seller key or a keyword
// holding a quote lists as typed, and "%" and "_" in a keyword or courier act as the wildcards
// of the contains-match.
class FilterRules
{
public:
    // The filter's boxes: seller key, courier and print state. "所有" or an empty text in the
    // seller or courier box adds nothing; "未填" as courier lists the orders without one.
    struct Choice
    {
        ListCondition where;
        QString caption;
    };
    static Choice filter(const QString &seller, const QString &courier, const QString &printState);

    // The field box of the search: the nine entries, and the column (or the columns joined by
    // "^") behind each.
    static const QStringList &searchEntries();
    static const QStringList &searchFields();

    // The search: keyword k (blanks around it already cut) in the field at `index` of the
    // field box; with the field box never filled (`fieldsLoaded` false) it searches buy_id
    // whatever the box shows. No condition for an index outside the nine entries.
    static std::optional<ListCondition> search(bool fieldsLoaded, int index, const QString &keyword);
    static QString searchCaption(const QString &fieldText, const QString &typedKeyword);
};
