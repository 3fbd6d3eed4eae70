/*
 * Base for the menu's drop-down panels: a hidden, framed panel whose item labels and close mark it
 * watches through an event filter. The highlight is stored as the label's autoFillBackground flag,
 * so isHighlighted reads the state straight back from the label.
 */
#include "app/DropDown.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QLabel>

namespace {
const QColor HighlightBack(0xd6, 0xe6, 0xf8);
} // namespace

DropDown::DropDown(QWidget *window, const QString &name, int widthTwips, int heightTwips)
    : QWidget(window)
{
    setObjectName(name);
    setMouseTracking(true);
    setAttribute(Qt::WA_StyledBackground);
    // The selector names this panel's object name, so the frame and background do not spread to
    // its labels.
    setStyleSheet(QStringLiteral("QWidget#%1 { background: #fbfdff; border: 1px solid #7a9cc6; }").arg(name));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    Twips::setWidth(this, widthTwips);
    Twips::setHeight(this, heightTwips);
    hide();
}

QLabel *DropDown::addItem(const QString &name, const QString &caption, int top, int widthTwips)
{
    QLabel *l = makeLabel(this, name, caption);
    l->setMouseTracking(true);
    l->setAutoFillBackground(false);
    // The label starts 45 twips above the row's top; a top of 500 gives a label from 455 to 725.
    Twips::setGeometry(l, 0, top - 45, widthTwips, 270);
    l->installEventFilter(this);
    return l;
}

QLabel *DropDown::addCloseMark(const QString &name, int left)
{
    QLabel *l = makeLabel(this, name, QStringLiteral(" X"));
    l->setMouseTracking(true);
    l->setCursor(Qt::PointingHandCursor);
    Twips::setGeometry(l, left, 15, 270, 225);
    l->installEventFilter(this);
    return l;
}

bool DropDown::isHighlighted(const QLabel *item)
{
    return item->autoFillBackground();
}

void DropDown::setHighlighted(QLabel *item, bool on)
{
    item->setAutoFillBackground(on);
    // Turning it off only stops the fill, so the label goes transparent again while its palette is
    // left as it was.
    if (on)
        setBack(item, HighlightBack);
}
