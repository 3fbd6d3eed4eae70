/*
 * Declares the adapter that gives the template list and the template download their TemplateHost
 * view of Form_Main. It holds only a reference to the main window, which therefore has to outlive
 * it; each override works through that reference.
 */
#pragma once

#include "waybill/TemplateHost.h"

class Form_Main;

// The main window as the template list and the template download see it beyond MainShell.
class MainTemplateHost : public TemplateHost
{
public:
    explicit MainTemplateHost(Form_Main &main)
        : m(main)
    {}

    Recordset *courierRecordset() override;
    QWidget *courierPanel() override;
    QString selectedTemplate() override;
    void showCourierLists(const QStringList &names) override;
    void markCourierListsStale() override;
    void Label_set_Click(int index) override;
    ServicePanelParts servicePanel() override;
    void navigateServiceTab(const QString &url) override;
    void hidePageArrows() override;
    void closeServicePanel() override;
    QString serverUrl() override;
    QStringList updateRecord() override;
    bool Server_Reply_Check(const QString &reply) override;

private:
    Form_Main &m;
};
