// The printer dialog and the print-item panel as the main window opens them.
#include "app/Form_Main.h"

#include "app/Form_MainParts.h"
#include "common/ErrLog.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/PrintItemPanel.h"

Form_PrintSet *Form_Main::printSet()
{
    // A dialog of the main window: it shows while the main window is hidden.
    if (!m_printSet)
        m_printSet = std::make_unique<Form_PrintSet>(*this, m_hosts->printing, *m_printOptions, this);
    m_printSet->ensureLoaded();
    return m_printSet.get();
}

void Form_Main::openPrinterSettings()
{
    trap("42", [&] { printSet()->open(); });
}

void Form_Main::openPrintItemPanel()
{
    trap("56", [&] {
        m_printItems->open();
        m_printItems->setFocus();
    });
}

void Form_Main::openNotePrinterSettings()
{
    Form_PrintSet *d = printSet();
    d->fh();
    hideMainWindow();
}
