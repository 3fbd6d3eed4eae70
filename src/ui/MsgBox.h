#pragma once

#include <QString>
#include <functional>

class QWidget;

// Message boxes with the system's styles and answers: the style adds one buttons value and
// one icon value; the answer is the button pressed.
namespace MsgBoxStyle {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
} // namespace MsgBoxStyle

namespace MsgBoxAnswer {
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgBoxAnswer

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
