#pragma once

// The main window as the tests start it: no web views, no first-use guide, notices or start-up
// request, no file dialog. Shared by the programs run by hand that drive a print run.
#include "app/Form_Main.h"
#include "import/widgets/ExcelImport.h"
#include "ui/Twips.h"

#include <QString>
#include <memory>

inline std::unique_ptr<Form_Main> startQuietWindow(int screenW, int screenH)
{
    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(screenW);
    o.screenHeightTwips = Twips::fromPx(screenH);
    o.browsers = false;
    o.services = false;
    auto f = std::make_unique<Form_Main>(o);
    f->excelImport()->chooseFile = [](QWidget *) { return QString(); };
    f->Form_Load();
    return f;
}
