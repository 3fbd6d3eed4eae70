#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

// Where a module the program loads when it needs it (the office's, the web engine's) is looked
// for: beside the program's own folder (lib/ beside bin/), else where the build put it.
inline QStringList modulePlaces(const QString &fileName, const QString &builtPath)
{
    QStringList places;
    if (QCoreApplication::instance())
        places << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/") + fileName);
    places << builtPath;
    return places;
}
