#pragma once

#include <QWidget>

// The offset adjustment panel on the waybill preview (`Picture_set_print`), inside the list
// area; its Tag holds the row it sits on ("" for none) and it scrolls with that row.
class OffsetPanel : public QWidget
{
    Q_OBJECT
public:
    explicit OffsetPanel(QWidget *listArea);

    // The row the panel sits on, or -1.
    int row() const;
};
