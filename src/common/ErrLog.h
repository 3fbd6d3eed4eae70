#pragma once

#include "common/VbError.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <utility>

// The failure log ERR.TXT and the trace file Debug.TXT in the program folder.
// Lines are appended and the file closed after each one; a log write that fails is ignored.

// The time text of a log line: short date, a blank, long time (the zh-CN desktop's formats).
QString logTimeText(const QDateTime &when);

void Err_Log(const QString &tag, int number, const QString &description);
void Err_Log_Debug(const QString &tag);
void Debug_Start(const QString &tag);
void Debug_End(const QString &tag);

// Appends one line to a file of the program folder (used by the log writers and by the
// printing run's over-margin notes).
void appendLogLine(const QString &fileName, const QString &line);

// What the user must hear of a failure that is otherwise only logged: that the full disk kept
// the database from saving (DbError::tellDiskFull), as the log cannot be written then either.
void tellTrappedFailure(const VbError &error);

// The trap every procedure carries: runs the body; a failure is logged under the tag that
// is current when it happens (the body may move the tag on to a later stage) and the
// procedure is left; a save into the database that the full disk stopped is told to the user.
// Returns false when the body failed.
template <typename Body>
bool trap(QString &tag, Body &&body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const VbError &e) {
        Err_Log(tag, e.number(), e.description());
        tellTrappedFailure(e);
    } catch (const std::exception &e) {
        Err_Log(tag, -1, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Same, for a procedure whose tag never changes.
template <typename Body>
bool trap(const char *tag, Body &&body)
{
    QString t = QString::fromUtf8(tag);
    return trap(t, std::forward<Body>(body));
}

// The quiet trap of small procedures that leave without a log line on failure.
template <typename Body>
bool quietTrap(Body &&body)
{
    try {
        std::forward<Body>(body)();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
