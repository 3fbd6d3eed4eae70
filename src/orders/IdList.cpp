/*
 * Reads and edits "|"-separated id lists held as text, splitting the text anew on each call. The
 * text before the first "|" is kept apart and never read as an id.
 */
#include "orders/IdList.h"

#include <QStringList>

namespace {

QStringList entries(const QString &list)
{
    return list.split(u'|');
}

} // namespace

bool IdList::contains(const QString &list, qint64 id)
{
    // Compares whole elements as text. "|112" splits to "" and "112", so 12 is not found.
    return entries(list).mid(1).contains(QString::number(id));
}

QString IdList::append(const QString &list, qint64 id)
{
    return list + u'|' + QString::number(id);
}

QString IdList::remove(const QString &list, qint64 id)
{
    const QStringList parts = entries(list);
    QString out = parts.first();
    const QString key = QString::number(id);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i] != key)
            out += u'|' + parts[i];
    }
    return out;
}

QList<qint64> IdList::ids(const QString &list)
{
    QList<qint64> out;
    const QStringList parts = entries(list);
    for (qsizetype i = 1; i < parts.size(); ++i) {
        bool ok = false;
        const qint64 v = parts[i].toLongLong(&ok);
        if (ok)
            out << v;
    }
    return out;
}

QList<qint64> IdList::linked(const QString &hbDjId)
{
    // Any "|F|" marks a sheet reference, which folds in no order.
    if (hbDjId.contains(QStringLiteral("|F|")))
        return {};
    return ids(hbDjId);
}
