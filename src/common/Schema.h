#pragma once

#include <QStringList>

// The layout of the local database.
//
// Type choices, so that what was stored reads back exactly:
// - ids are INTEGER PRIMARY KEY AUTOINCREMENT: they live in id lists ("|12|15") and in merge
//   links, so an id is never handed out twice, not even after the newest row was deleted;
// - a text column of width n is "varchar(n) COLLATE NOCASE CHECK (length(col) <= n)": a longer
//   value fails the whole write, as the old engine refused it, and the recordset checks the
//   declared width itself as well (columns added by the upgrade to an old file carry it too);
// - long texts ("Memo") are TEXT: a Memo type name would give the column numeric affinity and
//   turn a text such as "007" into a number;
// - text comparisons ignore letter case (NOCASE), as the old engine compared;
// - Double is REAL; whole numbers are INTEGER;
// - the insertion time is DATETIME holding local time as "yyyy-MM-dd HH:mm:ss" text, which
//   sorts and compares as time and is read by SQLite's date functions.
class Schema
{
public:
    // Creates every table of a new (empty) database file.
    // The declared width of an order's courier (order_data.delivery).
    static constexpr int CourierWidth = 50;
    static const QStringList &createStatements();
    // The ten schema changes tried at every start, in their order; each fails harmlessly when
    // it was applied before.
    static const QStringList &upgradeStatements();
    // Indexes the order list needs; tried after the upgrade, at every start.
    static const QStringList &indexStatements();

    // Column definitions used by the statements above.
    static QString textColumn(const QString &name, int width);
    static QString memoColumn(const QString &name);
};
