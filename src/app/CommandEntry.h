#pragma once

#include "DataFiles.h"

#include <QString>
#include <QStringList>

struct ListState;

// A command handed to the main program, on its command line or by the launcher over the
// command socket: a waybill data file (".vqk"), a delivery-note data file (".vqf"), or the
// address of a page whose orders are to be captured.
namespace Command {

// Cut before the first "!" and then before the first "?", so a page address loses its query.
QString cut(const QString &command);

enum class Kind { None, WaybillFile, DeliveryNoteFile, PageAddress };
// None for fewer than four characters; the extension test ignores case.
Kind kindOf(const QString &command);

// The page-capture advice after a hand-over, shown for the first three hand-overs: reads
// element 1 of the first-use flags as an integer; when it is below 3 stores it plus 1 and
// returns true. A missing or non-numeric element raises VbError (the hand-over stops there).
bool takeHandOverAdvice(QStringList &softSetFlags);

inline const QString AdviceText = QStringLiteral("软件内部提取比右键提取更好，更稳定。看看视频帮助。");
inline const QString AdvicePage = QStringLiteral("/vqpo/help/Videohelp_soft_tq.html");

} // namespace Command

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
