#pragma once

#include "import/CalcWorkbook.h"

#include <QString>
#include <functional>
#include <memory>

// The office's side of the spreadsheet import, a shared library of its own (import/office) that
// speaks UNO to the headless office. The program loads it at the first import (CalcOffice), so
// that a start without an import never loads the office's libraries.
class OfficeModule
{
public:
    virtual ~OfficeModule() = default;

    // Where the office keeps its profile and which program it is; set before every start.
    struct Office
    {
        QString profileFolder;
        QString profileUrl;
        QString program;
    };
    virtual void setOffice(const Office &office) = 0;

    // As CalcOffice's operations of the same names.
    virtual bool ensureRunning(QString *why) = 0;
    virtual bool isConnected() const = 0;
    virtual void markBroken() = 0;
    virtual void shutdown() = 0;
    virtual void setWaitHook(std::function<void()> hook) = 0;
    // As CalcWorkbook::open.
    virtual std::unique_ptr<CalcWorkbook> open(const QString &path, CalcWorkbook::Opened *result,
                                               QString *reason) = 0;
};

// The module's one entry point, by this name: its OfficeModule, which lives as long as the
// process.
using OfficeModuleEntry = OfficeModule *(*)();
inline constexpr char OfficeModuleEntryName[] = "vqpo_office_module";
