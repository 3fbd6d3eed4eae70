#pragma once

#include <QString>

class QWidget;

// What the preview menus need of the hub beyond MainShell and the seller setup: the list rows
// they act on, the print run, the offset panel, the print-item panel and the delivery notes.
// Form_Main answers through MainPreviewMenuHost.
class PreviewMenuHost
{
public:
    virtual ~PreviewMenuHost() = default;

    // List row s: its order's id (`Check_select(s).Tag`), its seller key, its block
    // (`Picture_edit(s)`), and the sender key of its delivery-note page (`Picture_fahuo(s).Tag`).
    virtual QString rowOrderId(int s) = 0;
    virtual QString rowSellerKey(int s) = 0;
    virtual QWidget *rowBlock(int s) = 0;
    virtual QString noteSenderKey(int s) = 0;
    // The orders of the list, as its last display counted them.
    virtual int listOrderCount() = 0;

    // The waybill print run, as the main menu's print button starts it.
    virtual void printWaybills() = 0;
    // Whether a waybill was printed since the start (its offsets and scale are known).
    virtual bool waybillPrintedSinceStart() = 0;
    // The offset panel `Picture_set_print` and its home Left (`Set_print_Left`).
    virtual QWidget *offsetPanel() = 0;
    virtual int offsetPanelHomeLeft() = 0;
    // Places the offset panel beside row s's waybill, not over it (its Tag already names s),
    // makes that place its home and gives the home Left.
    virtual int placeOffsetPanel(int s) = 0;
    // Marks the order of row s as not printed (its waybill mark green), when the list still
    // holds it.
    virtual void markWaybillUnprinted(int s) = 0;
    // The waybill printer the readiness check takes, and the offset panel's two spacing buttons
    // ("增大行距", "减小行距"), which only a printer shared over the network ("\\host\\name") gets.
    virtual QString waybillPrinterName() = 0;
    virtual void showSpacingButtons(bool shown) = 0;
    // The example tip of the offset adjustment.
    virtual void showOffsetExample() = 0;

    // The print-item panel `Picture_set_printitem`, shown with the focus.
    virtual void openPrintItems() = 0;
    // The delivery-note format editor for a sender; the printer settings on their
    // delivery-note page.
    virtual void openNoteFormat(const QString &senderKey) = 0;
    virtual void openNotePrinterSettings() = 0;
};
