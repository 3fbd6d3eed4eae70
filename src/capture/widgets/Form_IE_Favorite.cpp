/*
 * Builds the small fixed-size dialog that edits a kept page's title and link, laid out in twips
 * and placed by DialogPlace. It does no saving itself: the save button only re-emits saveRequested
 * for the favourites code. The edited row is kept in the title box's "Tag" property, where an
 * empty value means a new page.
 */
#include "capture/widgets/Form_IE_Favorite.h"

#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

Form_IE_Favorite::Form_IE_Favorite(QWidget *parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("Form_IE_Favorite"));
    setWindowTitle(QStringLiteral("Velto打单－收藏夹管理"));
    Twips::setGeometry(this, 0, 0, 8100, 1860);
    // Fixes the window at the twips size set just above, so the layout below stays exactly as
    // placed.
    setFixedSize(size());
    DialogPlace::attach(this);

    Twips::setGeometry(makeLabel(this, QStringLiteral("Label_title"), QStringLiteral("标题:")), 240, 300, 600, 300);
    Text_title = new QLineEdit(this);
    Text_title->setObjectName(QStringLiteral("Text_title"));
    Twips::setGeometry(Text_title, 840, 255, 4200, 345);
    Twips::setGeometry(makeLabel(this, QStringLiteral("Label_link"), QStringLiteral("链接:")), 240, 840, 600, 300);
    Text_link = new QLineEdit(this);
    Text_link->setObjectName(QStringLiteral("Text_link"));
    Twips::setGeometry(Text_link, 840, 795, 6975, 345);
    Command_save = new QPushButton(QStringLiteral("保存"), this);
    Command_save->setObjectName(QStringLiteral("Command_save"));
    Twips::setGeometry(Command_save, 6615, 1290, 1200, 405);
    // The click is forwarded unchanged; validation and writing belong to whoever handles
    // saveRequested.
    connect(Command_save, &QPushButton::clicked, this, &Form_IE_Favorite::saveRequested);
}

QString Form_IE_Favorite::editedRow() const
{
    // An unset Tag converts to an empty string, so a new editor starts in add mode.
    return Text_title->property("Tag").toString();
}

void Form_IE_Favorite::setEditedRow(const QString &row)
{
    Text_title->setProperty("Tag", row);
}

void Form_IE_Favorite::closeEvent(QCloseEvent *e)
{
    // An unload (the program itself only hides the window): the main window comes back and
    // the edited row is forgotten.
    setEditedRow(QString());
    emit closedByFrame();
    QWidget::closeEvent(e);
}
