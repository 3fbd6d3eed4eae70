#include "Automatic_Update/ComponentList.h"

ComponentList ComponentList::build(const Edition &edition, const QString &downloadServer, const QString &programFolder)
{
    // The eight system components of the Windows edition (COM libraries and controls) have no
    // use on Linux: the list holds the setup program alone.
    auto folder = [](QString f) {
        if (!f.endsWith(u'/'))
            f += u'/';
        return f;
    };
    ComponentList l;
    l.flags << QString() << QStringLiteral("Y");
    l.addresses << QString() << downloadServer + edition.setupServerPath;
    l.fileNames << QString() << edition.setupFileName;
    l.targets << QString() << folder(programFolder) + edition.setupFileName;
    return l;
}
