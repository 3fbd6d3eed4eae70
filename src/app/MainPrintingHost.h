#pragma once

#include "printing/PrintingHost.h"

class Form_Main;

// The main window as a print run sees it beyond MainShell: the order list, the progress line,
// the printer dialog's waybill printer and offset boxes, the copies and scale boxes, the
// delivery-note paper and the preview slots.
class MainPrintingHost : public PrintingHost
{
public:
    explicit MainPrintingHost(Form_Main &main)
        : m(main)
    {}

    OrderList &orders() override;
    PrintProgress *printProgress() override;
    void hideHelpTip() override;

    QString waybillPrinterCaption() override;
    void setWaybillPrinterCaption(const QString &name) override;
    QString offsetBoxUp() override;
    QString offsetBoxLeft() override;
    void setOffsetBoxes(const QString &up, const QString &left) override;
    void openPrinterDialog(bool waybillPage) override;

    QString copiesText() override;
    void setCopiesText(const QString &text) override;
    QString heightScaleText() override;

    QStringList paperFields() override;
    bool FHPAPER(const QString &paper) override;

    const WaybillSlot *waybillSlot(int row) override;
    NoteSlot *noteSlot(int row) override;
    bool Fh_page(int row, int part) override;
    void Label_fh_next_Click() override;

private:
    Form_Main &m;
};
