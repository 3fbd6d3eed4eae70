#pragma once

#include <QString>

class BrowserPanes;
class QWidget;
class VbTimer;

// What the notices, guidance and online services need of the hub beyond MainShell: the server
// address and the update record the main window keeps, its online flag, the first-use guide's
// step and timer, the panes of other subsystems that the guide and the help pages open, and
// the end of the program. Form_Main answers through MainServicesHost.
class ServicesHost
{
public:
    virtual ~ServicesHost() = default;

    // g_url: every server path is appended to it; the advert panel's fallback replaces it.
    virtual QString serverUrl() = 0;
    virtual void setServerUrl(const QString &url) = 0;
    // The update record: the program version (UpdMsg(0)) sent with the start-up request, and
    // the vendor's web page (UpdMsg(3)) that the upgrade demand opens.
    virtual QString programVersion() = 0;
    virtual QString vendorPage() = 0;
    // g_online: the vendor's server answered in this run (never cleared during a run).
    virtual void setOnline() = 0;

    // SoftSet_Step, the guide step in progress (set through MainShell::setGuideStep).
    virtual int guideStep() = 0;
    // Timer_SoftSet, whose ticks the guide handles.
    virtual VbTimer &guideTimer() = 0;

    // The template download page in the service tab (Command_act_mb_Click(1)).
    virtual void openTemplateDownload() = 0;
    // The courier-plan pane, laid out over the window and shown.
    virtual void openPlanPane() = 0;
    // The built-in browser's panes: the service panel, its tab and its title bar scts(0).
    virtual BrowserPanes &browserPanes() = 0;
    // Hides the list's page arrows while a help page shows.
    virtual void hidePageArrows() = 0;
    // The print-offset panel of the preview (Picture_set_print) and its home Left
    // (Set_print_Left), which the offset guide finishes sliding in.
    virtual QWidget *offsetPanel() = 0;
    virtual int offsetPanelHomeLeft() = 0;

    // Unloads the main window; the program ends.
    virtual void closeMainWindow() = 0;
};
