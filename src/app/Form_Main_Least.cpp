// The least that the subsystems not built yet offer the main window's operations, until their
// own modules take these operations over.
#include "app/Form_Main.h"

#include "printing/PrintItemPanel.h"
#include "ui/Twips.h"

void Form_Main::IE_F_ZDY()
{
    // The favourites bar belongs to the built-in browser, which fills it.
}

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
