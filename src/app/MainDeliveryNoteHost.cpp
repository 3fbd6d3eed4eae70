/*
 * Reads and writes a sender's format through Form_Main::Delivery's field 14, passing a modifiable
 * copy of the key; an empty third argument reads.
 */
#include "app/MainDeliveryNoteHost.h"

#include "app/Form_Main.h"

QString MainDeliveryNoteHost::senderFormat(const QString &key)
{
    QString k = key;
    return m.Delivery(k, 14, QString());
}

void MainDeliveryNoteHost::setSenderFormat(const QString &key, const QString &format)
{
    QString k = key;
    m.Delivery(k, 14, format);
}
