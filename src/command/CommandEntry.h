#pragma once

#include "command/Command.h"
#include "command/DataFiles.h"

#include <QString>
#include <QStringList>

struct ListState;

// What the command entry needs of the main window. Form_Main implements it.
class CommandHost
{
public:
    virtual ~CommandHost() = default;

    virtual ListState &listState() = 0;
    // Restores a minimised main window and shows it.
    virtual void showMainWindow() = 0;
    // Shows the print-progress panel with an empty bar of the given colour (&HBBGGRR&) and an
    // empty state label.
    virtual void showPrintProgress(quint32 barColour) = 0;
    // Picture_Mode.Top: 0 data, -405 waybill, -810 delivery-note view.
    virtual void setViewTop(int top) = 0;
    // Hides the eleven row panels (the ten rows and the edit panel).
    virtual void hideRowPanels() = 0;
    virtual void showinfo(int page) = 0;
    virtual void showinfo_fh(int page) = 0;
    // g_cmd, the page address the capture takes over.
    virtual void setPageCommand(const QString &command) = 0;
    virtual QStringList &softSetFlags() = 0;
    virtual void SoftSet_Save() = 0;
    virtual void setGuideStep(int step) = 0;
    // The exclamation message box titled "Velto打单"; returns when it is closed.
    virtual void showAdvice(const QString &text) = 0;
    // Opens an address of the vendor's server (g_url & path) in the system's browser.
    virtual void openServerPage(const QString &path) = 0;
    // Timer_tq's interval: 10 arms the capture, which starts once this handling has returned.
    virtual void setCaptureTimerInterval(int ms) = 0;
    // Delay (seconds): the cooperative wait; hosts under test may wait for nothing.
    virtual void wait(double seconds) = 0;
};

// Form_LinkExecute, Open_Command, KdFile_open and FhFile_open of the main window.
class CommandEntry
{
public:
    explicit CommandEntry(CommandHost &host)
        : m_host(host)
    {}

    // A command from the launcher: accepted at once (the sender is acknowledged before the
    // work starts), cut, the caption cleared, then Open_Command.
    void Form_LinkExecute(const QString &command);
    // The start-up's cut command line, and the launcher's commands.
    void Open_Command(const QString &command);
    void KdFile_open(const QString &path);
    void FhFile_open(const QString &path);

private:
    CommandHost &m_host;
};
