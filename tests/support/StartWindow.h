#pragma once

// Starting the main window (the tests that include this link vqpo_app).
#include "app/Form_Main.h"
#include "import/ExcelImport.h"
#include "ui/Twips.h"

#include <memory>

// The main window as the tests start it: a given screen size in pixels, no web views, without
// the first-use guide, the notices and the start-up request (their own tests turn them on), the
// start-up run, and no file dialog (the import entry chooses no workbook unless a test says).
inline std::unique_ptr<Form_Main> startMainWindow(const QStringList &args = {}, int screenW = 1280, int screenH = 1024)
{
    Form_Main::Options o;
    o.arguments = args;
    o.screenWidthTwips = Twips::fromPx(screenW);
    o.screenHeightTwips = Twips::fromPx(screenH);
    o.browsers = false;
    o.services = false;
    auto f = std::make_unique<Form_Main>(o);
    f->excelImport()->chooseFile = [](QWidget *) { return QString(); };
    f->Form_Load();
    return f;
}
