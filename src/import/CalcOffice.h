#pragma once

#include <QString>
#include <functional>
#include <memory>

// The one headless LibreOffice of the program, which reads and writes workbooks for the
// spreadsheet import. It is started when an import first needs it, with a user profile of its
// own under the program folder ("office"), reached over a named pipe through the UNO bridge,
// and ended when the program ends.
//
// A call to the office that hangs would hang the program: while a Watch lives, an office that
// has not answered within its seconds is ended, so the call fails and the office is started
// again on next use.
class CalcOffice
{
public:
    static CalcOffice &instance();
    ~CalcOffice();
    CalcOffice(const CalcOffice &) = delete;
    CalcOffice &operator=(const CalcOffice &) = delete;

    // Starts the office when it does not answer and connects to it. False, with a reason for
    // the log in `why`, when it cannot be started or reached.
    bool ensureRunning(QString *why = nullptr);
    // Whether the office was reached and has not failed since.
    bool isConnected() const;
    // Forgets a connection that failed (the next ensureRunning starts the office again).
    void markBroken();
    // Ends the office: asks it to close, waits briefly, then ends its processes.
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

    // Ends the office when it has not returned within `seconds` while the Watch lives.
    class Watch
    {
    public:
        explicit Watch(double seconds);
        ~Watch();
        Watch(const Watch &) = delete;
        Watch &operator=(const Watch &) = delete;
    };

    struct Private;
    Private &d() { return *m_d; }

private:
    CalcOffice();
    std::unique_ptr<Private> m_d;
};
