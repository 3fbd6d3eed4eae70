#pragma once

#include "sellers/SellerHost.h"

class Form_Main;

// The main window as the seller setup sees it: the shared state it owns, its seller lists and
// courier list, its message boxes and its list.
class MainSellerHost : public SellerHost
{
public:
    explicit MainSellerHost(Form_Main &main);

    QWidget *mainWindow() override;
    SenderTable &senderTable() override;
    Recordset *senderRecordset() override;
    QComboBox *sellerFilter() override;
    QListWidget *sellerList() override;
    void sellerFilterWidened(int widestTwips) override;
    QStringList &softSetFlags() override;
    void SoftSet_Save() override;
    void setGuideStep(int step) override;
    int msgBox(const QString &prompt, int style, const QString &title) override;
    QStringList courierNames() override;
    QString firstCourier() override;
    void openTemplateDownload() override;
    void courierPlanChanged(const CourierPlan &plan) override;
    void refreshList() override;

private:
    Form_Main &m;
};
