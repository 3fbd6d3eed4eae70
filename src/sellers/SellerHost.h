#pragma once

#include "common/Shared.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class Recordset;

// What the seller setup needs of the hub beyond MainShell: the sender table and recordset the
// main window keeps, the seller keys the order list's filter offers, and the template download.
// Form_Main answers through MainSellerHost.
class SellerHost
{
public:
    virtual ~SellerHost() = default;

    virtual SenderTable &senderTable() = 0;
    // The sender recordset over "select * from my_data  order by id ", open for the program's
    // life; null before the start-up opened it.
    virtual Recordset *senderRecordset() = 0;

    // The order list's seller filter and seller popup offer these keys ("所有" first in the
    // filter, and showing).
    virtual void showSellerKeys(const QStringList &keys) = 0;

    // Opens the template download page (the template list's "下载模版").
    virtual void openTemplateDownload() = 0;

    // The order list as the courier picker reaches it: the condition of its query after
    // "dj_type >= 0" (" and ..." with "?" marks, values appended to `values`), and the page it
    // shows.
    virtual QString listCondition(QVariantList &values)
    {
        Q_UNUSED(values)
        return {};
    }
    virtual int listPage() { return 1; }

    // The settings drop-down `Picture_set1` closes (the seller-ID popup hangs beside it).
    virtual void hideSettingsMenu() {}
    // Opens the delivery-note format editor for a seller with its format; false when there is
    // none to open (the main window then stays).
    virtual bool openDeliveryNoteFormat(const QString &, const QString &) { return false; }
};
