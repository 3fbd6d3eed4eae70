#pragma once

#include "sellers/SellerHost.h"

class Form_Main;

// The main window as the seller setup sees it beyond MainShell: the sender table and
// recordset it keeps, the seller lists of the order list's filter bar, and the template list.
class MainSellerHost : public SellerHost
{
public:
    explicit MainSellerHost(Form_Main &main)
        : m(main)
    {}

    SenderTable &senderTable() override;
    Recordset *senderRecordset() override;
    void showSellerKeys(const QStringList &keys) override;
    void openTemplateDownload() override;
    QString listCondition(QVariantList &values) override;
    int listPage() override;
    void hideSettingsMenu() override;
    bool openDeliveryNoteFormat(const QString &key, const QString &format) override;

private:
    Form_Main &m;
};
