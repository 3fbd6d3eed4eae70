#pragma once

#include "common/WholeFile.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

// The notice of a save that is the user's own action: a file that the full disk kept from
// being saved is told in the program's message box, once, when the notice goes.
inline DiskFullNotice diskFullNotice(MainShell &shell)
{
    return DiskFullNotice([&shell](const QString &message) {
        shell.msgBox(message, MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
    });
}
