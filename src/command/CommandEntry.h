#pragma once

#include "command/DataFiles.h"

#include <QString>

class CommandHost;
class MainShell;

// Form_LinkExecute, Open_Command, KdFile_open and FhFile_open of the main window.
class CommandEntry
{
public:
    CommandEntry(MainShell &shell, CommandHost &host)
        : m_shell(shell)
        , m_host(host)
    {}

    // A command from the launcher: accepted at once (the sender is acknowledged before the
    // work starts), cut, the caption cleared, then Open_Command.
    void Form_LinkExecute(const QString &command);
    // The start-up's cut command line, and the launcher's commands.
    void Open_Command(const QString &command);
    // Whether a data file is being read on its thread while the window goes on (its timers and
    // painting run meanwhile).
    static bool readingAFile();
    void KdFile_open(const QString &path);
    void FhFile_open(const QString &path);

private:
    // Says so when the file was too large to be read; true then.
    bool refuseLarge(bool tooLarge, const QString &path);

    MainShell &m_shell;
    CommandHost &m_host;
};
