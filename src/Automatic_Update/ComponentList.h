#pragma once

#include "Automatic_Update/Edition.h"

#include <QStringList>

// The installer's nine items as four parallel lists numbered 1 to 9 (element 0 is empty): the
// flag ("Z" a system component, checked and fetched when missing; "Y" the setup program,
// always fetched and started), the download address, the file name and the target path.
struct ComponentList
{
    QStringList flags;
    QStringList addresses;
    QStringList fileNames;
    QStringList targets;

    static constexpr int Items = 9;

    // Components are kept in the system folder (the program folder here), the setup program in
    // the program folder.
    static ComponentList build(const Edition &edition, const QString &downloadServer,
                               const QString &systemFolder, const QString &programFolder);
};
