#pragma once

// The message boxes' styles and answers: the style adds one buttons value and one icon value;
// the answer is the button pressed.
namespace MsgBoxStyle {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
// The second button (否, 取消) is the one Enter presses.
constexpr int DefaultButton2 = 256;
} // namespace MsgBoxStyle

namespace MsgBoxAnswer {
constexpr int OK = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MsgBoxAnswer
