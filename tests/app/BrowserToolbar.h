#pragma once

// What the browser tests share: a press on the browser panel's toolbar.
#include "app/Form_Main.h"
#include "capture/widgets/BrowserPanes.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QMouseEvent>

// A press at a place of the toolbar in twips (1000 favourites, 12000 提取). The events go
// straight to the panel: the screen's own pointer may be elsewhere.
inline void pressBrowserToolbar(Form_Main &f, int xTwips)
{
    QWidget *panel = f.browsers()->Picture_www[2];
    const QPointF at(Twips::toPx(xTwips), Twips::toPx(600));
    const QPointF global = panel->mapToGlobal(at);
    QMouseEvent move(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &move);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel, &release);
}
