#pragma once

#include <QString>

// Whether a workbook is open in another office: such an office keeps the lock file
// ".~lock.<name>#" beside it, one line "name,system user,host,time,profile URL;" (a "," or ";"
// inside a field is preceded by "\"). The program's own office (a lock left by it) does not
// count, nor does a lock whose office has ended: it names this machine and this user, and no
// office of this user that could have taken it runs (an office killed, or a machine that went
// down, leaves its lock behind). An office the program started is known by its profile; any
// other office of this user keeps every such lock held.
namespace WorkbookLock {

struct Owner
{
    QString name;    // the office user's name (may be empty)
    QString user;    // the system user
    QString host;    // the machine
    QString time;    // when it was taken, as the office wrote it
    QString profile; // the URL of the office's user profile
};

QString lockFile(const QString &workbook);
// The fields of a lock file's text.
Owner parse(const QString &text);
// Whether an office of this user runs on this machine that may be the one on the profile of
// that URL: any office but those the program started on other profiles (its processes are
// looked for in /proc).
bool officeRunning(const QString &profileUrl);

enum class State {
    None,  // no lock file
    Own,   // left by the program's own office
    Stale, // its office has ended
    Held,  // another office has the workbook open
};
State state(const QString &workbook, const QString &ownProfileUrl);
bool heldElsewhere(const QString &workbook, const QString &ownProfileUrl);
// Removes the lock when its office has ended, so that the workbook opens as any other; false
// when a stale lock stays (it could not be removed).
bool removeStale(const QString &workbook, const QString &ownProfileUrl);
// Removes the lock the program's own office left when it ended with the workbook open; a lock
// of any other office, or of the own office while it runs, stays. False when it could not be
// removed.
bool removeOwnLeft(const QString &workbook, const QString &ownProfileUrl);

} // namespace WorkbookLock
