#pragma once

#include "import/OfficeModule.h"
#include "import/UnoOffice.h"

#include <QString>
#include <functional>
#include <memory>

// The one headless LibreOffice of the program (CalcOffice's work, inside the office module):
// started with a profile of its own, reached over a named pipe through the UNO bridge, ended
// with the program.
class UnoCalcOffice
{
public:
    static UnoCalcOffice &instance();
    ~UnoCalcOffice();
    UnoCalcOffice(const UnoCalcOffice &) = delete;
    UnoCalcOffice &operator=(const UnoCalcOffice &) = delete;

    void setOffice(const OfficeModule::Office &office);
    bool ensureRunning(QString *why = nullptr);
    // After a start that failed: the file or folder of the profile the full disk had no room
    // for ("" when the disk was not full).
    QString fullDisk() const;
    bool isConnected() const;
    void markBroken();
    void shutdown();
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
    UnoCalcOffice();
    std::unique_ptr<Private> m_d;
};
