/*
 * Implements ManualEntryHost from Form_Main's sender table, the seller setup's editor, the
 * Delivery_list table and the area table.
 */
#include "app/MainManualEntryHost.h"

#include "app/Form_Main.h"
#include "common/Recordset.h"
#include "sellers/widgets/SellerSetup.h"

#include <QSqlQuery>

bool MainManualEntryHost::hasSenders()
{
    // senderKeys is only meaningful once HasRedim reports the table sized.
    return HasRedim(m.Sender_table);
}

QStringList MainManualEntryHost::senderKeys()
{
    QStringList keys;
    // lastRow is inclusive; each key is column 0 of its row.
    for (int r = 0; r <= m.Sender_table.lastRow(); ++r)
        keys << m.Sender_table.rows[r][0];
    return keys;
}

void MainManualEntryHost::openSenderEditor()
{
    m.sellers()->openSenderEditor(QString());
}

QStringList MainManualEntryHost::deliveryListNames()
{
    QStringList names;
    // ORDER BY rowid keeps the rows' insertion order; empty names are skipped.
    QSqlQuery q = Database::query(QStringLiteral("SELECT Delivery_Name FROM Delivery_list ORDER BY rowid"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void MainManualEntryHost::openTemplateDownload()
{
    m.openTemplateDownload();
}

QString MainManualEntryHost::KDFA(QString &message, const QString &address)
{
    return m.KDFA(message, address);
}

const AreaTable *MainManualEntryHost::areaTable()
{
    return &m.Area_table;
}
