#pragma once

#include <QList>
#include <QString>
#include <optional>

class Recordset;

// Orders leave the table only here: the chosen orders of the list, or every order stored a
// number of days ago or earlier. Each deletion is one transaction; when it throws (VbError)
// nothing was deleted.
class OrderDeletion
{
public:
    // Deletes the chosen orders that the list recordset holds (others are left alone), through
    // the recordset so that its rows and pages follow. A deleted main order takes the orders
    // merged into it along (the absorbed orders of its id list). Returns every id deleted.
    // After a failure the recordset may have dropped keys of rows still stored: the caller
    // opens it again.
    static QList<qint64> deleteChosen(Recordset &list, const QList<qint64> &chosen);

    // The day count typed into the purge box: a whole number of days (digits, blanks around
    // them allowed); nothing for any other text.
    static std::optional<qint64> dayCount(const QString &typed);
    // Deletes every order whose insertion date (time_get, local time) lies `days` or more
    // calendar days before today, of every seller and state, absorbed orders included.
    // Returns the ids deleted.
    static QList<qint64> purgeOlderThan(qint64 days);
};
