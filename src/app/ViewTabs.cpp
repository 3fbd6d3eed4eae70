/*
 * Builds the view indicator: a 3300-twip-wide strip button holding three tab rows and three
 * 1100-twip tab labels on top of it. The strip's Top selects which row shows through the
 * 405-twip-high border. setViewTop moves the labels by the opposite amount, so they stay over the
 * visible row. Releasing the mouse on a label emits tabClicked with its index; a click on the
 * strip itself emits 2.
 */
#include "app/ViewTabs.h"

#include "ui/ButtonArt.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>

ViewTabs::ViewTabs(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_Mode_border"));
    Twips::setGeometry(this, 7488, 630, 3300, 405);
    Picture_Mode = new StripButton(this);
    Picture_Mode->setObjectName(QStringLiteral("Picture_Mode"));
    Picture_Mode->setStrip(ButtonArt::modeStrip(3300, qApp->devicePixelRatio()));
    Picture_Mode->setCursor(Qt::ArrowCursor);
    // The strip is three 405-twip rows tall (3 × 405 = 1215) inside a border that is only 405
    // high, so only one row shows at a time.
    Twips::setGeometry(Picture_Mode, 0, 0, 3300, 1215);
    connect(Picture_Mode, &StripButton::clicked, this, [this] { emit tabClicked(2); });
    for (int i = 0; i < 3; ++i) {
        Label_mode[i] = makeLabel(Picture_Mode, arrayName("Label_mode", i), QString());
        Label_mode[i]->setCursor(Qt::PointingHandCursor);
        Twips::setGeometry(Label_mode[i], 1100 * i, 0, 1100, 405);
        Label_mode[i]->installEventFilter(this);
    }
}

int ViewTabs::viewTop() const
{
    return Twips::top(Picture_Mode);
}

void ViewTabs::setViewTop(int top)
{
    Twips::setTop(Picture_Mode, top);
    for (QLabel *l : Label_mode)
        Twips::setTop(l, -top);
}

bool ViewTabs::eventFilter(QObject *watched, QEvent *event)
{
    // Any mouse button's release on a label counts as a click, and the event is consumed.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 3; ++i) {
            if (watched == Label_mode[i]) {
                emit tabClicked(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
