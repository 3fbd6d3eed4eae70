#include "app/MainPrintingHost.h"

#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "delivery_note/DeliveryNotes.h"
#include "orders/ListDisplay.h"
#include "orders/OrderList.h"
#include "printing/OffsetsFile.h"
#include "printing/PrintItemPanel.h"

#include <QLineEdit>

OrderList &MainPrintingHost::orders()
{
    return *m.orders();
}

PrintProgress *MainPrintingHost::printProgress()
{
    return m.printProgress();
}

void MainPrintingHost::hideHelpTip()
{
    m.mainMenu()->Pic_help->hide();
}

QString MainPrintingHost::waybillPrinterCaption()
{
    // Until the printer dialog is open the caption is what the dialog would load: the waybill
    // printer file's first line, or the default printer the start-up put there.
    if (m.Print_kd_Default_Text.isEmpty())
        m.Print_kd_Default_Text = TextFile::readFirstLine(ProgramFolder::file(StartupFiles::KdDefaultFile));
    return m.Print_kd_Default_Text;
}

void MainPrintingHost::setWaybillPrinterCaption(const QString &name)
{
    m.Print_kd_Default_Text = name;
}

QString MainPrintingHost::offsetBoxUp()
{
    return m.Print_DJ_Text;
}

QString MainPrintingHost::offsetBoxLeft()
{
    return m.Print_BJ_Text;
}

void MainPrintingHost::setOffsetBoxes(const QString &up, const QString &left)
{
    m.Print_DJ_Text = up;
    m.Print_BJ_Text = left;
}

void MainPrintingHost::openPrinterDialog(bool)
{
    // The printer dialog comes with its own module; until then the message alone tells the
    // user what is missing.
}

QString MainPrintingHost::copiesText()
{
    return m.Text_print_fs;
}

void MainPrintingHost::setCopiesText(const QString &text)
{
    m.Text_print_fs = text;
}

QString MainPrintingHost::heightScaleText()
{
    return m.printItems()->Text_print_height_bs->text();
}

QStringList MainPrintingHost::paperFields()
{
    return m.notes()->Paper_fields();
}

bool MainPrintingHost::FHPAPER(const QString &paper)
{
    return m.notes()->FHPAPER(paper);
}

const WaybillSlot *MainPrintingHost::waybillSlot(int row)
{
    if (row < 0 || row >= ListDisplay::Rows)
        return nullptr;
    return &m.orders()->display().slot(row);
}

NoteSlot *MainPrintingHost::noteSlot(int row)
{
    return &m.notes()->slot(row);
}

bool MainPrintingHost::Fh_page(int row, int part)
{
    return m.notes()->Fh_page(row, part);
}

void MainPrintingHost::Label_fh_next_Click()
{
    m.notes()->Label_fh_next_Click();
}
