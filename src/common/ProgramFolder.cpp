#include "common/ProgramFolder.h"

#include "common/VbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder::s_root;
QString ProgramFolder::s_programs;

const QStringList &ProgramFolder::folders()
{
    static const QStringList list{QStringLiteral("data"), QStringLiteral("data/set"), QStringLiteral("data/code"),
                                  QStringLiteral("data/delivery"), QStringLiteral("AD")};
    return list;
}

QString ProgramFolder::root()
{
    if (s_root.isEmpty()) {
        const QString env = qEnvironmentVariable("VQPO_HOME");
        if (!env.isEmpty())
            s_root = QDir(env).absolutePath();
        else
            s_root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    return s_root;
}

void ProgramFolder::setRoot(const QString &path)
{
    s_root = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

bool ProgramFolder::ensureFolders()
{
    QDir dir;
    if (!dir.mkpath(root()))
        return false;
    // The folder holds buyers' and senders' data (the database, the log, the settings files):
    // its owner only, whatever the umask gave its files.
    QFile::setPermissions(root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QString &f : folders()) {
        if (!dir.mkpath(file(f)))
            return false;
    }
    return true;
}

QString ProgramFolder::file(const QString &relative)
{
    QString path = root();
    const QStringList parts = QString(relative).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        QString chosen = part;
        const QDir dir(path);
        if (!QFileInfo::exists(dir.filePath(part)) && dir.exists()) {
            // An entry that differs only in case stands for the same name.
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = e;
                    break;
                }
            }
        }
        path = dir.filePath(chosen);
    }
    // A folder asked for with its separator keeps it: the callers append a file name to it.
    if (relative.endsWith(u'/') || relative.endsWith(u'\\'))
        path += u'/';
    return path;
}

bool ProgramFolder::isSafeName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name.contains(QStringLiteral("..")))
        return false;
    // The file system's name limit: a longer name could be made by no one.
    if (QFile::encodeName(name).size() > 255)
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString ProgramFolder::child(const QString &folderRelative, const QString &name)
{
    if (!isSafeName(name))
        throw VbError::badFileName(name);
    return file(folderRelative + u'/' + name);
}

bool ProgramFolder::holds(const QString &path)
{
    const QString folder = QFileInfo(root()).canonicalFilePath();
    const QString target = QFileInfo(path).canonicalFilePath();
    return !folder.isEmpty() && !target.isEmpty() && target.startsWith(folder + u'/');
}

QString ProgramFolder::programs()
{
    if (!s_programs.isEmpty())
        return s_programs;
    return QCoreApplication::applicationDirPath();
}

void ProgramFolder::setPrograms(const QString &path)
{
    s_programs = path.isEmpty() ? QString() : QDir(path).absolutePath();
}

QString ProgramFolder::program(const QString &name)
{
    return QDir(programs()).filePath(name);
}
