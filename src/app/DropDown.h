#pragma once

#include <QWidget>

class QLabel;

// A drop-down panel of the main menu: a framed panel, hidden at first, whose item labels take
// an opaque background under the pointer and whose close mark " X" sits at its top right. The
// panel watches its labels (eventFilter of the subclass).
class DropDown : public QWidget
{
    Q_OBJECT
public:
    // Whether an item label shows its highlight.
    static bool isHighlighted(const QLabel *item);

protected:
    DropDown(QWidget *window, const QString &name, int widthTwips, int heightTwips);

    // An item label, 270 twips high and centred on its row's Top; a close mark at a Left.
    QLabel *addItem(const QString &name, const QString &caption, int top, int widthTwips);
    QLabel *addCloseMark(const QString &name, int left);
    static void setHighlighted(QLabel *item, bool on);
};
