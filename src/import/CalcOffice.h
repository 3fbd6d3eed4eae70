#pragma once

#include <QString>
#include <functional>

class OfficeModule;

// The one headless LibreOffice of the program, which reads and writes workbooks for the
// spreadsheet import. It is started when an import first needs it, with a user profile of its
// own under the program folder ("office"), reached over a named pipe through the UNO bridge,
// and ended when the program ends. A call to the office that hangs ends the office, so the call
// fails and the office is started again on next use.
//
// The work is done by the office module (a shared library of its own, with the office's
// libraries behind it), loaded by the first call that needs the office: a run without an
// import never loads it.
class CalcOffice
{
public:
    static CalcOffice &instance();
    CalcOffice(const CalcOffice &) = delete;
    CalcOffice &operator=(const CalcOffice &) = delete;

    // Starts the office when it does not answer and connects to it. False, with a reason for
    // the log in `why`, when it cannot be started or reached (or the module cannot be loaded).
    bool ensureRunning(QString *why = nullptr);
    // Whether the office was reached and has not failed since.
    bool isConnected() const;
    // Forgets a connection that failed (the next ensureRunning starts the office again).
    void markBroken();
    // Ends the office: asks it to close, waits briefly, then ends its processes. Loads nothing.
    void shutdown();

    // The profile folder the office is started with: "office" in the program folder unless
    // set (tests keep one for the whole test program).
    static QString profileFolder();
    static void setProfileFolder(const QString &folder);
    static QString profileUrl();
    // The office program: $VQPO_SOFFICE, else soffice.bin of the office's program folder
    // (started directly, so that it ends with the program).
    static QString program();

    // Called while the start waits for the office (the window paints meanwhile).
    void setWaitHook(std::function<void()> hook);

    // The module, loaded on first use; null (with the reason in `why`) when it cannot be. The
    // office's place is given to it before each use.
    OfficeModule *module(QString *why = nullptr);
    // Whether the module is loaded (in this process).
    static bool moduleLoaded();

private:
    CalcOffice() = default;
    std::function<void()> m_waitHook;
};
