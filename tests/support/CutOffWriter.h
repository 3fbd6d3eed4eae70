#pragma once

// A writer of files in a process of its own, cut off at a moment the test chooses: each folder
// the process syncs passes here first (a writer syncs a file's folder once the file took its
// name), and the writer is killed there, or stopped (still holding what it holds), at the first
// such sync after which a condition holds. Include it in one source file of a test program only:
// it defines the program's fsync.
#include <QList>
#include <QtGlobal>

#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace CutOff {

// The folders synced, by their numbers on the disk.
inline QList<ino_t> &syncedFolders()
{
    static QList<ino_t> folders;
    return folders;
}

// In the writer's process: when to cut it off, and how.
inline std::function<bool()> &when()
{
    static std::function<bool()> condition;
    return condition;
}
inline int &how()
{
    static int signal = SIGKILL;
    return signal;
}

enum class End { Killed, Stopped, RanThrough };

// Runs `work` in a process of its own, cut off at the first folder sync after which `at` holds;
// its end, and the process id of a stopped one (to be killed by the test).
inline End writer(const std::function<void()> &work, const std::function<bool()> &at, bool stop = false,
                  pid_t *stopped = nullptr)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        when() = at;
        how() = stop ? SIGSTOP : SIGKILL;
        work();
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(pid, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        if (stopped)
            *stopped = pid;
        return End::Stopped;
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? End::Killed : End::RanThrough;
}

} // namespace CutOff

extern "C" int fsync(int fd)
{
    struct stat st = {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    const int result = static_cast<int>(::syscall(SYS_fsync, fd));
    if (folder) {
        CutOff::syncedFolders() << st.st_ino;
        if (CutOff::when() && CutOff::when()())
            ::raise(CutOff::how());
    }
    return result;
}
