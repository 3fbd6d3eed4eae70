#pragma once

#include "ui/MsgBoxStyle.h"

#include <QString>
#include <functional>

class QWidget;

// Message boxes with the system's styles and answers (ui/MsgBoxStyle.h).
int MsgBox(QWidget *parent, const QString &prompt, int style, const QString &title);

namespace MsgBoxTitle {
// Pixels of a title bar beside its text: the window's icon, its three buttons and the margins.
constexpr int TitleBarReserve = 160;
// The least width of a box whose title is `title`: the title in a bold face a quarter larger
// than the program's, and the reserve.
int widthFor(const QString &title);
} // namespace MsgBoxTitle

// Replaces the boxes (tests answer them without a window); an empty handler restores them.
using MsgBoxHandler = std::function<int(const QString &prompt, int style, const QString &title)>;
void setMsgBoxHandler(MsgBoxHandler handler);
