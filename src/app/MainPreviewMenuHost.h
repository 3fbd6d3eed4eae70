#pragma once

#include "sellers/PreviewMenuHost.h"

class Form_Main;

// The main window as the preview menus see it: the list rows, the print run and its offset
// panel, the print-item panel and the delivery notes.
class MainPreviewMenuHost : public PreviewMenuHost
{
public:
    explicit MainPreviewMenuHost(Form_Main &main)
        : m(main)
    {}

    QString rowOrderId(int s) override;
    QString rowSellerKey(int s) override;
    QWidget *rowBlock(int s) override;
    QString noteSenderKey(int s) override;
    int listOrderCount() override;
    void printWaybills() override;
    bool waybillPrintedSinceStart() override;
    QWidget *offsetPanel() override;
    int offsetPanelHomeLeft() override;
    int placeOffsetPanel(int s) override;
    void markWaybillUnprinted(int s) override;
    QString waybillPrinterName() override;
    void showSpacingButtons(bool shown) override;
    void showOffsetExample() override;
    void openPrintItems() override;
    void openNoteFormat(const QString &senderKey) override;
    void openNotePrinterSettings() override;

private:
    Form_Main &m;
};
