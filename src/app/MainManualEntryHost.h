#pragma once

#include "import/ManualEntryHost.h"

class Form_Main;

// The main window as the manual entry sees it beyond MainShell: the sender table, the seller
// setup's editor and courier choice, the installed couriers and the area table.
class MainManualEntryHost : public ManualEntryHost
{
public:
    explicit MainManualEntryHost(Form_Main &main)
        : m(main)
    {}

    bool hasSenders() override;
    QStringList senderKeys() override;
    void openSenderEditor() override;
    QStringList deliveryListNames() override;
    void openTemplateDownload() override;
    QString KDFA(QString &message, const QString &address) override;
    const AreaTable *areaTable() override;

private:
    Form_Main &m;
};
