#pragma once

#include "Automatic_Update/Edition.h"

#include <QStringList>

// The installer's items as four parallel lists numbered from 1 (element 0 is empty): the flag
// ("Z" a system component, checked and fetched when missing; "Y" the setup program, always
// fetched and started), the download address, the file name and the target path. On Linux the
// list holds the setup program only: the Windows system components are left out.
struct ComponentList
{
    QStringList flags;
    QStringList addresses;
    QStringList fileNames;
    QStringList targets;

    // The number of items (1 to count()).
    int count() const { return static_cast<int>(flags.size()) - 1; }

    // The setup program is kept in the program folder.
    static ComponentList build(const Edition &edition, const QString &downloadServer, const QString &programFolder);
};
