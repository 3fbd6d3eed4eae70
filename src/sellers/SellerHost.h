#pragma once

#include "common/CourierPlan.h"
#include "common/Shared.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;
class QWidget;
class Recordset;

// What the seller setup needs of the main window: the shared state it owns, the seller lists
// of the order list, the courier list, messages and the list refresh.
class SellerHost
{
public:
    virtual ~SellerHost() = default;

    // The main window: parent of the courier-plan pane, hidden while the sender editor is open.
    virtual QWidget *mainWindow() = 0;

    virtual SenderTable &senderTable() = 0;
    // The sender recordset over "select * from my_data  order by id ", open for the program's
    // life; null before the start-up opened it.
    virtual Recordset *senderRecordset() = 0;

    // The seller lists of the order list: the filter (Combo_my_id) and the popup list (List_my_id).
    virtual QComboBox *sellerFilter() = 0;
    virtual QListWidget *sellerList() = 0;
    // A key wider than every key before it was added to the seller filter: lay out the filter
    // bar after it. widestTwips is the widest key's width.
    virtual void sellerFilterWidened(int widestTwips) = 0;

    // The first-use flags and their store, and the guide step.
    virtual QStringList &softSetFlags() = 0;
    virtual void SoftSet_Save() = 0;
    virtual void setGuideStep(int step) = 0;

    virtual int msgBox(const QString &prompt, int style, const QString &title) = 0;

    // The installed couriers in the order of the courier list, and the first one listed at
    // start-up (a sender's default courier).
    virtual QStringList courierNames() = 0;
    virtual QString firstCourier() = 0;
    // Opens the template download page (the template list's "下载模版").
    virtual void openTemplateDownload() = 0;

    // The courier plan was saved: the main window keeps the parsed plan.
    virtual void courierPlanChanged(const CourierPlan &plan) = 0;

    // Puts the list recordset back on the list query and shows the current page again.
    virtual void refreshList() = 0;
};
