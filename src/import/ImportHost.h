#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class AreaTable;

// What the spreadsheet import needs of the hub beyond MainShell. Form_Main answers through
// MainImportHost.
class ImportHost
{
public:
    virtual ~ImportHost() = default;

    // The courier template names of the main window's courier list (`Combo_kdgs` without its
    // first item "所有"), in list order.
    virtual QStringList courierTemplates() = 0;
    // The area table of the address split (loaded at start-up).
    virtual const AreaTable *areaTable() = 0;
    // The courier of an order from the seller's courier plan (KDFA): message is the buyer's
    // message (upper-cased in place), address the whole address. "" when none can be chosen;
    // while couriers or the plan are missing it tells the user so (and opens what sets them up).
    virtual QString KDFA(QString &message, const QString &address) = 0;
    // Whether KDFA chooses without asking the user first (couriers and a plan are set up).
    virtual bool courierChoiceReady() = 0;

    // The print-item settings the import run follows.
    struct JoinSettings
    {
        bool mergeSameReceiver = true; // Check_hb
        bool goodsOnNewLine = false;   // Option_jgf(0)
        QString cellJoin;              // Text_jgf(0): between the cells of one field
        QString goodsJoin;             // Text_jgf(1): between merged goods
    };
    virtual JoinSettings joinSettings() = 0;

    // The notice line `Label_tongzhi`.
    virtual void setNoticeLine(const QString &text) = 0;
    // The result line `Label_prosess_msg` in `Picture_prosess`, hidden again by `Timer_ys`
    // after the given milliseconds (`Prosess_Flag` set).
    virtual void showResult(const QString &text, int hideAfterMs) = 0;
    // The list of every order, oldest first, on page 1 (`List_where` emptied, page bar shown).
    virtual void listAllOrders() = 0;
    // The orders whose documents a print run sent to the printer and has not booked yet.
    virtual QSet<qint64> sentNotBooked() = 0;
};
