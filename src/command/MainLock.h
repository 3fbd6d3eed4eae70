#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The main program's hold on its program folder: a lock file beside the database
// ("data/vqposj.db.lock"), taken before anything of the folder is read and before the command
// socket is served, and kept until the program ends. Two main programs on one folder would
// write one database and one set of settings files at the same time; the second start finds
// the lock taken and hands its command to the first one instead (handOver).
//
// A lock left by a program that ended without letting go of it (killed, crashed) is taken over:
// the file names the process, and a process that is gone holds nothing.
//
// The folder of the lock file is held as well (flock), which needs no room on the disk: on a full
// disk, where no lock file can be written, the folder's hold alone keeps a second program out,
// and the process that holds it (as the system lists its locks) gets the second start's
// command. The system lets go of it when the process ends, however it ends.
class MainLock
{
public:
    // What a refused or unanswered hand-over tells the user (the launcher says the same).
    static const QString BusyText;
    static const QString BusyTitle;

    // How long a second start waits for the running program's socket (it may still be starting).
    static constexpr int SocketWaitMs = 20000;
    // How long a hand-over waits for the program's answer (the launcher's wait too).
    static constexpr int AnswerWaitMs = 5000;

    explicit MainLock(const QString &path = defaultPath());
    ~MainLock();
    MainLock(const MainLock &) = delete;
    MainLock &operator=(const MainLock &) = delete;

    static QString defaultPath();

    enum class Taken {
        Yes,
        HeldElsewhere, // another main program runs on this folder
        Failed,        // neither the lock file can be written (a read-only folder, a full
                       // disk) nor the folder held
    };
    Taken take();
    bool isTaken() const;
    // Why take() failed, or why the lock file could not be written (the folder held alone), for
    // the log.
    QString error() const;

    // For a start that found the folder held: hands `command` to the program that holds it,
    // waiting up to `socketWaitMs` for its socket (a program still starting serves it last).
    enum class HandOver {
        Accepted, // the running program took the command
        Busy,     // it refused the command, did not answer in time, or serves no socket:
                  // nothing was done
        Taken,    // it ended meanwhile and this start holds the lock now
    };
    HandOver handOver(const QString &command, int socketWaitMs = SocketWaitMs, int answerWaitMs = AnswerWaitMs);
    // Whether the program `holder` is preparing the data of an earlier version (its start
    // marks it so); its socket comes after that.
    static bool preparing(qint64 holder);

private:
    bool holdFolder();
    void letFolderGo();
    qint64 folderHolder() const;

    std::unique_ptr<QLockFile> m_lock;
    QString m_error;
    int m_folder = -1; // the folder of the lock file, held
};
