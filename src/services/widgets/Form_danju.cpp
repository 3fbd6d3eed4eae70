/*
 * Builds the read-only window that explains how to have a courier form made. It holds a bold
 * title, word-wrapped instruction lines, a bold note in its own ink and the drawn scan picture,
 * all in a fixed-size dialog. The line helper gives every label the same left edge and width, so
 * the labels differ only in top and height. Closing the window, by its close box or by Esc, goes
 * through closeEvent, which brings the main window back.
 */
#include "services/widgets/Form_danju.h"

#include "common/ErrLog.h"
#include "services/widgets/PicturePanel.h"
#include "services/ServiceArt.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/MainShell.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShortcut>

const QString Form_danju::ScanMailbox = QStringLiteral("danju@velto.example");
const QString Form_danju::ScanContact = QStringLiteral("Velto客服（在线留言）");

namespace {

// Every label spans 8400 twips from left 360 and wraps its words; bold lines get 16-pixel type and
// the others 13.
QLabel *line(QWidget *parent, const char *name, const QString &text, int top, int height, bool bold = false)
{
    QLabel *l = makeLabel(parent, QString::fromLatin1(name), text);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPixelSize(bold ? 16 : 13);
    f.setBold(bold);
    l->setFont(f);
    Twips::setGeometry(l, 360, top, 8400, height);
    return l;
}

} // namespace

Form_danju::Form_danju(MainShell &shell, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("Form_danju"));
    setWindowTitle(QStringLiteral("Velto打单-快递单扫描标准"));
    setBack(this, Qt::white);
    line(this, "Label_title", QStringLiteral("[单据免费定制]"), 240, 360, true);
    line(this, "Label_intro",
         QStringLiteral("如果在[下载单据]中没有您用的单据，我们会免费给您订做单据，请按照下面的步骤给我们提供单据扫描件。"),
         720, 600);
    line(this, "Label_step1", QStringLiteral("1.找一张空白的单据，找一台扫描仪（复印社都有），扫描成图像。如下图。"), 1380,
         540);
    line(this, "Label_step2",
         QStringLiteral("2.把扫描好的图像文件发到我们的邮箱 ") + ScanMailbox +
             QStringLiteral("，然后通过即时通讯告诉我们：") + ScanContact + QStringLiteral("。"),
         1980, 540);
    QLabel *note = line(this, "Label_note", QStringLiteral("注意：一定保留好单据的四个边界，不要剪裁！"), 2580, 360, true);
    setInk(note, QColor(0xd9, 0x30, 0x25));
    auto *picture = new PicturePanel(this, QStringLiteral("Image_danju"), QSize(8400, 4800), &ServiceArt::scannedForm);
    Twips::setGeometry(picture, 360, 3060, 8400, 4800);
    // The size leaves a 360-twip margin on each side of the 8400-wide content (360 + 8400 + 360 =
    // 9120) and 360 below the picture (3060 + 4800 + 360 = 8220).
    setFixedSize(Twips::toPx(9120), Twips::toPx(8220));
    DialogPlace::attach(this);
    // A window to read only: Esc closes it as its close box does. It holds no control that takes
    // the keyboard, so the key is taken as the window's shortcut.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void Form_danju::closeEvent(QCloseEvent *e)
{
    // The main window is shown again before the close is accepted; that step runs under trap with
    // code "1714".
    trap("1714", [&] { m_shell.showMainWindow(); });
    e->accept();
}
