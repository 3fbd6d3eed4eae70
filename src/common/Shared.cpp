#include "common/Shared.h"

#include "common/ProgramFolder.h"

#include <QDir>
#include <QStandardPaths>

bool HasRedim(const SenderTable &table)
{
    return !table.rows.isEmpty();
}

QString GetSpecialFolder(int csidl)
{
    // Windows folder identifiers the system uses, and what stands for them here.
    QString path;
    switch (csidl) {
    case 0x00:  // desktop
    case 0x10:  // desktop directory
        path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case 0x05:  // personal (documents)
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case 0x1A:  // application data (roaming)
        path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        break;
    case 0x1C:  // local application data
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case 0x20:  // internet cache
        path = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        break;
    case 0x25:  // the system folder: the files the system put there (the right-click menu's
                // script page and registry script) live in the program folder instead
        path = ProgramFolder::root();
        break;
    default:
        return {};
    }
    // Without a trailing separator, as the shell gave it.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return QDir::cleanPath(path);
}
