#pragma once

#include "common/WholeFile.h"
#include "ui/widgets/MsgBox.h"

// The notice of a save that is the user's own action in a window that shows its own message
// boxes (the launcher, the installer, a panel without the main window's shell): a file that
// the full disk kept from being saved is told once, when the notice goes.
inline DiskFullNotice diskFullNotice(QWidget *parent)
{
    return DiskFullNotice([parent](const QString &message) {
        MsgBox(parent, message, MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
    });
}
