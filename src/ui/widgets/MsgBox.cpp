#include "ui/widgets/MsgBox.h"

#include "ui/widgets/DialogPlace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {
MsgBoxHandler &handler()
{
    static MsgBoxHandler h;
    return h;
}

// Keeps the box wide enough for its whole title: window managers write titles in a larger bold
// face, beside the window's icon and buttons, and cut what does not fit ("V…" of a short
// success message).
void fitTitle(QMessageBox &box, const QString &title)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int width = MsgBoxTitle::widthFor(title);
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
} // namespace

int MsgBoxTitle::widthFor(const QString &title)
{
    QFont face = QApplication::font();
    face.setBold(true);
    if (face.pointSizeF() > 0)
        face.setPointSizeF(face.pointSizeF() * 1.25);
    else if (face.pixelSize() > 0)
        face.setPixelSize(face.pixelSize() * 5 / 4);
    return QFontMetrics(face).horizontalAdvance(title) + TitleBarReserve;
}

void setMsgBoxHandler(MsgBoxHandler h)
{
    handler() = std::move(h);
}

int MsgBox(QWidget *parent, const QString &prompt, int style, const QString &title)
{
    if (handler())
        return handler()(prompt, style, title);
    QMessageBox box(parent);
    // Over its window, or in the middle of the screen while that is not shown yet (a message
    // of the start-up), as every window of the program opens.
    DialogPlace::attach(&box);
    box.setWindowTitle(title);
    // Prompts carry file names, order marks and server texts: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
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
    const auto exec = [&] {
        // Last: the icon and the buttons lay the box out anew.
        fitTitle(box, title);
        return box.exec();
    };
    if ((style & 0x0F) == MsgBoxStyle::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
        box.button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
        box.setEscapeButton(QMessageBox::No);
        if (style & MsgBoxStyle::DefaultButton2)
            box.setDefaultButton(QMessageBox::No);
        return exec() == QMessageBox::Yes ? MsgBoxAnswer::Yes : MsgBoxAnswer::No;
    }
    if ((style & 0x0F) == MsgBoxStyle::OKCancel) {
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        if (style & MsgBoxStyle::DefaultButton2)
            box.setDefaultButton(QMessageBox::Cancel);
        return exec() == QMessageBox::Ok ? MsgBoxAnswer::OK : MsgBoxAnswer::Cancel;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    exec();
    return MsgBoxAnswer::OK;
}
