/*
 * Creates the hidden offset panel and reads its row from the Tag property.
 */
#include "printing/OffsetPanel.h"

#include "ui/Twips.h"

OffsetPanel::OffsetPanel(QWidget *listArea)
    : QWidget(listArea)
{
    setObjectName(QStringLiteral("Picture_set_print"));
    setProperty("Tag", QString());
    Twips::setGeometry(this, 10000, 150, 4500, 1350);
    hide();
}

int OffsetPanel::row() const
{
    bool ok = false;
    const int r = property("Tag").toString().toInt(&ok);
    // An empty Tag fails to parse, giving -1.
    return ok ? r : -1;
}
