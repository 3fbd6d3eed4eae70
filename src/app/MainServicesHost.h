#pragma once

#include "services/ServicesHost.h"

class Form_Main;

// The main window as the online services see it beyond MainShell: the server address, update
// record and online flag it keeps, the guide's step and timer, the browser panes, the list's
// page-turn bar, the print-offset panel, the template download, the plan pane and its closing.
class MainServicesHost : public ServicesHost
{
public:
    explicit MainServicesHost(Form_Main &main)
        : m(main)
    {}

    QString serverUrl() override;
    void setServerUrl(const QString &url) override;
    QString programVersion() override;
    QString vendorPage() override;
    void setOnline() override;
    int guideStep() override;
    VbTimer &guideTimer() override;
    void openTemplateDownload() override;
    void openPlanPane() override;
    BrowserPanes &browserPanes() override;
    void hidePageArrows() override;
    QWidget *offsetPanel() override;
    int offsetPanelHomeLeft() override;
    void closeMainWindow() override;

private:
    Form_Main &m;
};
