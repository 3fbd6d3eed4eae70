#pragma once

#include "import/CalcWorkbook.h"

#include <QString>
#include <memory>

// The import state (the system's Module4 values), one set for the program's life: the workbook
// the import reads, where its titles stand, the map key of its column layout, and the workbook
// while it is open in the office.
struct ImportState
{
    std::unique_ptr<CalcWorkbook> Excel_Book; // open while Excel_Opened
    bool Excel_Opened = false;
    QString Excel_Sheet;      // the sheet being read, while the workbook is open
    QString Excel_Path;       // full path of the workbook; set before the import window loads
    QString Excel_Sheet_Name; // the sheet chosen for the import
    QString Excel_Title_Row;  // the title-row number as typed ("1")
    // The map key of the current column layout. The page capture keeps its page key apart.
    QString Code_Key;
    QString Excel_Headers; // "|title1|title2..." of the used columns
    QString Excel_Engine;  // the engine that read the workbook
};
