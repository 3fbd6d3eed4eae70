#pragma once

#include <QString>
#include <QStringList>

class OrderListAccess;
class PrintProgress;
struct WaybillSlot;
struct NoteSlot;

// What a print run needs of the hub beyond MainShell: the order list it walks, the printer
// dialog, the delivery-note paper, the preview slots it prints and the delivery-note paging.
// (The print settings it reads are PrintOptions.)
// Form_Main answers through MainPrintingHost.
class PrintingHost
{
public:
    virtual ~PrintingHost() = default;

    // The order list: its state, its recordset, its page turn and its list area.
    virtual OrderListAccess &orders() = 0;
    // The print-progress line (`Picture_Print_Progress`).
    virtual PrintProgress *printProgress() = 0;
    // Hides the hover tip `Pic_help`.
    virtual void hideHelpTip() {}

    // Shows the printer dialog `Form_PrintSet` on its waybill page or its delivery-note page.
    virtual void openPrinterDialog(bool waybillPage) = 0;

    // The delivery-note paper fields `Paper_fields` (the paper string split on "|"), and
    // installing a paper string (`FHPAPER`): false, nothing changed, when it is not a valid one.
    virtual QStringList paperFields() = 0;
    virtual bool FHPAPER(const QString &paper) = 0;

    // The waybill preview slot of a list row, as the renderer left it (null when none).
    virtual const WaybillSlot *waybillSlot(int row) = 0;
    // The delivery-note slot of a list row (null when none), a sub-page laid out in it (false
    // when the note ran out of labels or rules: the message was shown), and the delivery-note
    // view's next list page (`Label_fh_next_Click`).
    virtual NoteSlot *noteSlot(int row) = 0;
    virtual bool Fh_page(int row, int part) = 0;
    virtual void Label_fh_next_Click() = 0;
};
