// The least forms of main-window operations whose windows are not built yet; the windows'
// own modules take these operations over.
#include "app/Form_Main.h"

#include "printing/PrintItemPanel.h"
#include "ui/Twips.h"

void Form_Main::openPrinterSettings()
{
    // The printer window Form_PrintSet opens here once the printer settings are built.
}

void Form_Main::openPrintItemPanel()
{
    Twips::setGeometry(m_printItems, 600, 1020, 11175, 6195);
    m_printItems->show();
    m_printItems->raise();
}
