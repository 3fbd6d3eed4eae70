/*
 * Builds the hidden courier picker inside the given window, laid out in twips: the courier list,
 * with its Tag starting empty, above a "set as default" check box.
 */
#include "sellers/CourierPicker.h"

#include "ui/Twips.h"

#include <QCheckBox>
#include <QListWidget>

CourierPicker::CourierPicker(QWidget *window)
    : QWidget(window)
{
    setObjectName(QStringLiteral("Kdgs_Picture"));
    Twips::setGeometry(this, 6000, 2000, 3000, 3600);
    Kdgs_List = new QListWidget(this);
    Kdgs_List->setObjectName(QStringLiteral("Kdgs_List"));
    Kdgs_List->setProperty("Tag", QString());
    Twips::setGeometry(Kdgs_List, 60, 60, 2880, 2900);
    Check_mrdj = new QCheckBox(QStringLiteral("设为默认"), this);
    Check_mrdj->setObjectName(QStringLiteral("Check_mrdj"));
    Twips::setGeometry(Check_mrdj, 60, 3060, 2880, 300);
    hide();
}
