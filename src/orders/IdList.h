#pragma once

#include <QList>
#include <QString>

// Id lists: order ids as decimal text, each preceded by "|" ("|12|15"). The chosen orders and
// the merge links of a main order (hb_dj_id) have this form. An id belongs to a list only as a
// whole element: 12 is not in "|112".
class IdList
{
public:
    static bool contains(const QString &list, qint64 id);
    static QString append(const QString &list, qint64 id);
    // Removes every entry of the id.
    static QString remove(const QString &list, qint64 id);
    // The ids in list order; entries that are not whole numbers are skipped.
    static QList<qint64> ids(const QString &list);
    // The orders a main order's hb_dj_id folds in. An imported order keeps its sheet row
    // reference there ("path|F|sheet|S|...") and folds in none, though a part of it (a sheet
    // named 2) reads as a number.
    static QList<qint64> linked(const QString &hbDjId);
};
