/*
 * Builds the fixed notice window: its size and the button's place are given in twips, with a
 * picture centred near the top and an OK button. Hiding it with OK, or closing it, shows the main
 * window again when there is one. A left press on the window's own area, or on the picture through
 * the event filter, arms a WindowDrag, which then moves the window; presses that a control keeps
 * never reach it.
 */
#include "ui/widgets/frm_MsgBox.h"

#include "ui/ButtonArt.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

frm_MsgBox::frm_MsgBox(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_main(mainWindow)
    , m_drag(new WindowDrag(this))
{
    setObjectName(QStringLiteral("frm_MsgBox"));
    setWindowTitle(QStringLiteral("Velto打单-提醒"));
    Twips::setGeometry(this, 0, 0, 5955, 2025);
    // The twips size is turned into pixels first, then fixed, so the picture below is centred on
    // the final width.
    setFixedSize(size());
    DialogPlace::attach(this);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(ButtonArt::noticePicture(devicePixelRatioF()));
    Picture1->setGeometry((width() - 387) / 2, 12, 387, 70);
    // Without this filter, a press on the picture would stay with the label and start no drag.
    Picture1->installEventFilter(this);
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Twips::setGeometry(cmdOK, 2160, 1440, 1500, 345);
    connect(cmdOK, &QPushButton::clicked, this, &frm_MsgBox::cmdOK_Click);
}

void frm_MsgBox::cmdOK_Click()
{
    hide();
    if (m_main)
        m_main->show();
}

void frm_MsgBox::closeEvent(QCloseEvent *e)
{
    if (m_main)
        m_main->show();
    e->accept();
}

bool frm_MsgBox::eventFilter(QObject *watched, QEvent *event)
{
    // The picture is part of the inner area.
    if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
        // Handled as a press on the window itself and kept from the label, so the picture drags
        // the window too.
        mousePressEvent(static_cast<QMouseEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frm_MsgBox::mousePressEvent(QMouseEvent *e)
{
    // The inner area acts as the title bar.
    if (e->button() == Qt::LeftButton)
        m_drag->press(e->globalPosition().toPoint(), e->button());
    e->accept();
}
