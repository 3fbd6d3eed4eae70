#include "Automatic_Update/ComponentList.h"

ComponentList ComponentList::build(const Edition &edition, const QString &downloadServer,
                                   const QString &systemFolder, const QString &programFolder)
{
    static const char *const components[][2] = {
        {"/Soft/System/comcat.txt", "comcat.dll"},     {"/Soft/System/MCI32.txt", "MCI32.OCX"},
        {"/Soft/System/stdole2.txt", "stdole2.tlb"},   {"/Soft/System/shdocvwdll.txt", "shdocvw.dll"},
        {"/Soft/System/shdocvwoca.txt", "shdocvw.oca"}, {"/Soft/System/msxml3.txt", "msxml3.dll"},
        {"/Soft/System/MSINET.txt", "MSINET.OCX"},     {"/Soft/System/COMDLG32.txt", "COMDLG32.OCX"},
    };
    auto folder = [](QString f) {
        if (!f.endsWith(u'/'))
            f += u'/';
        return f;
    };
    const QString system = folder(systemFolder);
    ComponentList l;
    l.flags << QString();
    l.addresses << QString();
    l.fileNames << QString();
    l.targets << QString();
    for (const auto &c : components) {
        const QString name = QString::fromLatin1(c[1]);
        l.flags << QStringLiteral("Z");
        l.addresses << downloadServer + QString::fromLatin1(c[0]);
        l.fileNames << name;
        l.targets << system + name;
    }
    l.flags << QStringLiteral("Y");
    l.addresses << downloadServer + edition.setupServerPath;
    l.fileNames << edition.setupFileName;
    l.targets << folder(programFolder) + edition.setupFileName;
    return l;
}
