#pragma once

#include <QString>
#include <QStringList>
#include <array>

class Recordset;
class QPushButton;
class QWidget;

// The parts of the built-in browser's service panel that the template list and download use.
struct ServicePanelParts
{
    QWidget *panel = nullptr; // Picture_www(0), with the service tab
    QWidget *strip = nullptr; // Picture_www(1), the strip over the page
    QWidget *view = nullptr;  // WebBrowser_www(0), a web view (or its stand-in)
    // The download buttons scts(0) (the panel's title bar) and scts(1) (in the strip).
    std::array<QPushButton *, 2> scts{};
};

// What the template list and the template download need of the hub beyond MainShell: the
// courier recordset and the three courier lists, the courier picker they sit in, the service
// tab of the built-in browser, the server address and version, and the server-reply check.
// Form_Main answers through MainTemplateHost.
class TemplateHost
{
public:
    virtual ~TemplateHost() = default;

    // Delivery_rs: the recordset over "select * from Delivery_list " that the start-up opened
    // for the program's life; null when there is none (no database).
    virtual Recordset *courierRecordset() = 0;
    // The courier picker (Kdgs_Picture), where the list's buttons sit, and the template
    // selected in its list ("" when none is).
    virtual QWidget *courierPanel() = 0;
    virtual QString selectedTemplate() = 0;
    // The three courier lists: the picker's and the plan pane's hold the names, the list's
    // courier filter "所有" and the names, showing "所有".
    virtual void showCourierLists(const QStringList &names) = 0;
    // The courier lists refill from Delivery_list before their next use (Kdgs_loaded "0").
    virtual void markCourierListsStale() = 0;

    // The settings drop-down's item (7 opens the download page).
    virtual void Label_set_Click(int index) = 0;

    // The service panel of the built-in browser and an address for its tab, and hiding the
    // list's page arrows while the service panel shows.
    virtual ServicePanelParts servicePanel() = 0;
    virtual void navigateServiceTab(const QString &url) = 0;
    virtual void hidePageArrows() = 0;
    // Closes the service panel (WWW_Command_CLOSE_Click).
    virtual void closeServicePanel() = 0;

    // g_url, the program version sent as "ver" (UpdMsg(0)), and the update record's fields.
    virtual QString serverUrl() = 0;
    virtual QStringList updateRecord() = 0;
    // The vendor's demand to upgrade in a reply: true when it fired and the program is ending.
    virtual bool Server_Reply_Check(const QString &reply) = 0;
};
