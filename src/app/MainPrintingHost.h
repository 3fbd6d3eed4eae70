#pragma once

#include "printing/OffsetPanelHost.h"
#include "printing/PrintItemHost.h"
#include "printing/PrintSetHost.h"
#include "printing/PrintingHost.h"

class Form_Main;

// The main window as the printing sees it beyond MainShell and the print options: for a print run
// the order list, the progress line, the printer dialog, the delivery-note paper and the preview
// slots; for the printer dialog the guide step; for the print-item panel the menu buttons and the
// view's redraw; for the offset adjustment the preview slot it moves.
class MainPrintingHost : public PrintingHost, public PrintSetHost, public PrintItemHost, public OffsetPanelHost
{
public:
    explicit MainPrintingHost(Form_Main &main)
        : m(main)
    {}

    OrderListAccess &orders() override;
    PrintProgress *printProgress() override;
    void hideHelpTip() override;

    void openPrinterDialog(bool waybillPage) override;

    QStringList paperFields() override;
    bool FHPAPER(const QString &paper) override;

    const WaybillSlot *waybillSlot(int row) override;
    NoteSlot *noteSlot(int row) override;
    bool Fh_page(int row, int part) override;
    void Label_fh_next_Click() override;

    int guideStep() override;

    void setMenuButtonVisible(int index, bool visible) override;
    void refreshView() override;

    WaybillSlot *previewSlot(int s) override;
    void repaintSlot(int s) override;
    Base adjustBase() override;
    void openHelpVideo() override;
    void showOffsetExample() override;
    void startFromExample() override;

private:
    Form_Main &m;
};
