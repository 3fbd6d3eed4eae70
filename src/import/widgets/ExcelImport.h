#pragma once

#include "import/ColumnMap.h"
#include "import/ImportState.h"
#include "import/OrderImporter.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class Form_Excel;
class ImportHost;
class ImportProgress;
class InputHold;
class MainShell;
class QWidget;
class VbTimer;

// The spreadsheet import: the import state, the reading of a workbook for the import window
// (`Excel_Open`), the check for a workbook open elsewhere (`Excel_Close_Running`), and the
// import run (`Excel_Import`) on the one-shot timer `Timer_excel_tq`. It makes the import
// window when a workbook is chosen and the run's panel `Picture_td` in the main window.
class ExcelImport : public QObject
{
    Q_OBJECT
public:
    ExcelImport(MainShell &shell, ImportHost &host, QWidget *window);
    ~ExcelImport() override;

    ImportState &state() { return m_state; }
    // The import window while it is loaded.
    Form_Excel *form() const { return m_form.get(); }
    // Whether a workbook is being read or imported.
    bool isBusy() const { return m_busy; }
    ImportProgress *Picture_td = nullptr;
    VbTimer *Timer_excel_tq = nullptr;

    // The way in: the main menu's import entry asks for a workbook, then opens it.
    void Menu_import();
    // The file dialog of Menu_import (tests answer it).
    std::function<QString(QWidget *parent)> chooseFile;
    // Sets Excel_Path and loads the import window afresh, which reads the workbook.
    void openWorkbook(const QString &path);

    // Reads the workbook into the import window and shows it (Excel_Open).
    void Excel_Open(Form_Excel &w);
    // Waits while another office holds the workbook: the user closes it there and confirms, or
    // cancels (false). Nothing is ended.
    bool Excel_Close_Running(const QString &path);
    // The import window's start: saves the column map and arms the run.
    void startImport(Form_Excel &w);
    void Timer_excel_tq_Timer();
    // The import run.
    void Excel_Import();
    // The program ends: the workbook is closed and the office ended.
    void Form_QueryUnload();

    // The vendor's header of the write-back title column.
    static QString titleColumnHeader();

signals:
    // A run has ended and the list shows every order.
    void importDone();

private:
    // The two write-back columns' letters (tracking number, courier name).
    struct WriteBack
    {
        QString first;
        QString second;
    };
    WriteBack prepareWriteBack(Form_Excel &w, int columns);
    bool readRecords(const ColumnMap::RunMap &map, const QString &cellJoin, int first, int last,
                     QVector<OrderImporter::Record> &records, QString &failure, InputHold &hold);
    // Closes the workbook, saving its changes unless told not to.
    void closeBook(bool save = true);
    void reportOpenFailure(int result, const QString &reason);
    // Removes the workbook's lock that the program's own office left when it ended.
    void dropOwnLock();

    MainShell &m_shell;
    ImportHost &m_host;
    QWidget *m_window;
    ImportState m_state;
    std::unique_ptr<Form_Excel> m_form;
    bool m_busy = false;
};
