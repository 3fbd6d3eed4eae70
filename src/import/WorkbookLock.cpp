#include "import/WorkbookLock.h"

#include "import/OfficeProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>

#include <pwd.h>
#include <unistd.h>

namespace WorkbookLock {

namespace {

QString localPath(const QString &url)
{
    const QString path = QUrl(url).toLocalFile();
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

bool sameProfile(const QString &a, const QString &b)
{
    const QString pa = localPath(a);
    return !pa.isEmpty() && pa == localPath(b);
}

QString userName()
{
    const passwd *pw = getpwuid(geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

// The office may write the machine's full name or its short one.
bool thisMachine(const QString &host)
{
    const QString own = QSysInfo::machineHostName();
    if (host.isEmpty() || own.isEmpty())
        return false;
    if (host.compare(own, Qt::CaseInsensitive) == 0)
        return true;
    return host.section(u'.', 0, 0).compare(own.section(u'.', 0, 0), Qt::CaseInsensitive) == 0;
}

QByteArray readProc(const QString &pid, const char *what)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid, QLatin1String(what)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The profile of an office the program started (its own, or another program folder's): it
// names the profile's URL and accepts connections on the pipe named after it. Empty for any
// other office, whose profile the program cannot tell for certain (an environment variable, a
// bootstrap variable in the argument, the office's own settings may name it).
QString programOfficeProfile(const QList<QByteArray> &args)
{
    const QByteArray key("-env:UserInstallation=");
    QString profile;
    for (const QByteArray &a : args) {
        if (a.startsWith(key))
            profile = QString::fromLocal8Bit(a.mid(key.size()));
    }
    if (profile.isEmpty())
        return {};
    const QByteArray accept = "--accept=pipe,name=" + OfficeProfile::pipeName(profile).toLatin1() + ';';
    for (const QByteArray &a : args) {
        if (a.startsWith(accept))
            return profile;
    }
    return {};
}

} // namespace

QString lockFile(const QString &workbook)
{
    const QFileInfo info(workbook);
    return info.absoluteDir().filePath(QStringLiteral(".~lock.") + info.fileName() + u'#');
}

Owner parse(const QString &text)
{
    QStringList fields{QString()};
    const QString line = text.section(u'\n', 0, 0);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'\\' && i + 1 < line.size()) {
            fields.last() += line[++i];
        } else if (c == u',') {
            fields << QString();
        } else if (c == u';') {
            break;
        } else {
            fields.last() += c;
        }
    }
    Owner o;
    o.name = fields.value(0);
    o.user = fields.value(1);
    o.host = fields.value(2);
    o.time = fields.value(3);
    o.profile = fields.value(4).trimmed();
    return o;
}

namespace {

// An office of this user on the profile of that URL; with `orUnknown` also any office whose
// profile cannot be told (one the program did not start).
bool officeOn(const QString &profileUrl, bool orUnknown)
{
    const QDir proc(QStringLiteral("/proc"));
    const uint me = geteuid();
    for (const QString &pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toLongLong(&number);
        if (!number || QFileInfo(proc.filePath(pid)).ownerId() != me)
            continue;
        const QList<QByteArray> args = readProc(pid, "cmdline").split('\0');
        const QString program = QFileInfo(QString::fromLocal8Bit(args.value(0))).fileName();
        if (!program.startsWith(QStringLiteral("soffice")) && program != u"oosplash")
            continue;
        // Any other office may be the one: its profile cannot be told for certain.
        const QString profile = programOfficeProfile(args);
        if ((profile.isEmpty() && orUnknown) || sameProfile(profile, profileUrl))
            return true;
    }
    return false;
}

} // namespace

bool officeRunning(const QString &profileUrl)
{
    return officeOn(profileUrl, true);
}

State state(const QString &workbook, const QString &ownProfileUrl)
{
    QFile f(lockFile(workbook));
    if (!f.exists())
        return State::None;
    QString text;
    if (f.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(f.read(64 * 1024));
    const Owner o = parse(text.trimmed());
    if (sameProfile(o.profile, ownProfileUrl))
        return State::Own;
    // Only a lock of this user on this machine can be told stale: its offices are all seen here.
    if (!o.profile.isEmpty() && thisMachine(o.host) && o.user == userName() && !officeRunning(o.profile))
        return State::Stale;
    return State::Held;
}

bool heldElsewhere(const QString &workbook, const QString &ownProfileUrl)
{
    return state(workbook, ownProfileUrl) == State::Held;
}

bool removeStale(const QString &workbook, const QString &ownProfileUrl)
{
    if (state(workbook, ownProfileUrl) != State::Stale)
        return true;
    return QFile::remove(lockFile(workbook));
}

bool removeOwnLeft(const QString &workbook, const QString &ownProfileUrl)
{
    // The program's own office is known by its profile, whatever other offices run.
    if (state(workbook, ownProfileUrl) != State::Own || officeOn(ownProfileUrl, false))
        return true;
    return QFile::remove(lockFile(workbook)) || !QFileInfo::exists(lockFile(workbook));
}

} // namespace WorkbookLock
