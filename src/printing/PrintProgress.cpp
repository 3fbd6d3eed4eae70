/*
 * Builds the print-progress line hidden, with a zero-width bar and a blank state label, all placed
 * in twips. showEmpty shows it again for a new run and resets the bar's colour and width and the
 * text.
 */
#include "printing/PrintProgress.h"

#include "ui/BgrColor.h"
#include "ui/Controls.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>

PrintProgress::PrintProgress(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Picture_Print_Progress"));
    setStyleSheet(QStringLiteral("QWidget#Picture_Print_Progress { background: white; border: 1px solid #9ab0c8; }"));
    setAttribute(Qt::WA_StyledBackground);
    Twips::setGeometry(this, 10980, 705, 3850, 270);
    Shape_BAR = new QFrame(this);
    Shape_BAR->setObjectName(QStringLiteral("Shape_BAR"));
    Shape_BAR->setStyleSheet(QStringLiteral("background: #dbf6cc;"));
    Twips::setGeometry(Shape_BAR, 0, 0, 0, 270);
    Label_print_state = makeLabel(this, QStringLiteral("Label_print_state"), QString());
    Twips::setGeometry(Label_print_state, 60, 15, 3730, 240);
    hide();
}

void PrintProgress::showEmpty(quint32 barColour)
{
    show();
    // The colour arrives as &HBBGGRR& and is turned into a CSS colour name for the style sheet.
    Shape_BAR->setStyleSheet(QStringLiteral("background: %1;").arg(colorFromBgr(barColour).name()));
    Twips::setWidth(Shape_BAR, 0);
    Label_print_state->clear();
}
