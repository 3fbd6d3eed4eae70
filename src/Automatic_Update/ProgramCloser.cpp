#include "Automatic_Update/ProgramCloser.h"

#include "command/CommandClient.h"
#include "command/CommandServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <signal.h>
#include <sys/stat.h>

namespace {

bool isSocket(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool running(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace

namespace ProgramCloser {

int CloseWindowByCaption(const QString &caption, int waitMs)
{
    const QString folder = CommandServer::socketFolder();
    if (folder.isEmpty() || caption.isEmpty())
        return 0;
    const QDir dir(folder);
    int asked = 0;
    const QStringList entries = dir.entryList(QDir::System | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : entries) {
        if (!name.startsWith(caption + u'.'))
            continue;
        const QString path = dir.filePath(name);
        if (!isSocket(path))
            continue;
        qint64 pid = 0;
        // A busy program (starting up on a loaded machine, say) takes the request only once
        // its window turns to its socket again: it is asked again until the wait is up.
        const QDeadlineTimer asking(waitMs);
        CommandClient::Result result;
        for (;;) {
            const int attempt = int(std::clamp<qint64>(asking.remainingTime(), 1000, 5000));
            result = CommandClient::sendQuit(path, attempt, &pid);
            if (result == CommandClient::Result::Accepted || result == CommandClient::Result::NoServer ||
                asking.hasExpired())
                break;
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            QThread::msleep(100);
        }
        if (result != CommandClient::Result::Accepted)
            continue; // nobody there (a socket left behind), or it never took the request
        ++asked;
        if (pid <= 0)
            continue;
        const QDeadlineTimer deadline(waitMs);
        while (running(pid) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            QThread::msleep(20);
        }
    }
    return asked;
}

} // namespace ProgramCloser
