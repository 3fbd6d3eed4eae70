#pragma once

#include "import/ImportHost.h"

class Form_Main;

// The main window as the spreadsheet import sees it beyond MainShell: the courier list, the
// area table, the courier choice, the print-item settings, the notice and result lines, and the
// list of orders.
class MainImportHost : public ImportHost
{
public:
    explicit MainImportHost(Form_Main &main)
        : m(main)
    {}

    QStringList courierTemplates() override;
    const AreaTable *areaTable() override;
    QString KDFA(QString &message, const QString &address) override;
    bool courierChoiceReady() override;
    JoinSettings joinSettings() override;
    void setNoticeLine(const QString &text) override;
    void showResult(const QString &text, int hideAfterMs) override;
    void listAllOrders() override;
    QSet<qint64> sentNotBooked() override;

private:
    Form_Main &m;
};
