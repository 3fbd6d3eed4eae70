/*
 * Shows message boxes in the system's styles, or passes them to a replacement handler when one is
 * set. The style's low four bits choose the buttons and bits 0x70 choose the icon. The button
 * pressed is mapped back to a MsgBoxAnswer value.
 */
#include "ui/MsgBox.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {
// One handler for the whole program, empty until setMsgBoxHandler gives it one.
MsgBoxHandler &handler()
{
    static MsgBoxHandler h;
    return h;
}
} // namespace

void setMsgBoxHandler(MsgBoxHandler h)
{
    handler() = std::move(h);
}

int MsgBox(QWidget *parent, const QString &prompt, int style, const QString &title)
{
    if (handler())
        return handler()(prompt, style, title);
    QMessageBox box(parent);
    box.setWindowTitle(title);
    // Prompts carry file names, order marks and server texts: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
    // For example, style 52 (YesNo + Exclamation) gives 52 & 0x70 = 48, the warning icon, and 52 &
    // 0x0F = 4, the Yes and No buttons.
    switch (style & 0x70) {
    case MsgBoxStyle::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MsgBoxStyle::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case MsgBoxStyle::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MsgBoxStyle::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    if ((style & 0x0F) == MsgBoxStyle::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        // Any result other than Yes returns No.
        return box.exec() == QMessageBox::Yes ? MsgBoxAnswer::Yes : MsgBoxAnswer::No;
    }
    if ((style & 0x0F) == MsgBoxStyle::OKCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        return box.exec() == QMessageBox::Ok ? MsgBoxAnswer::OK : MsgBoxAnswer::Cancel;
    }
    // Any other buttons value, OKOnly included, shows a single OK button and answers OK.
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
    return MsgBoxAnswer::OK;
}
