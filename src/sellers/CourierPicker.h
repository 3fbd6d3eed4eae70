#pragma once

#include <QWidget>

class QCheckBox;
class QListWidget;

// The courier picker of one order (`Kdgs_Picture`): the installed couriers in the order of the
// courier list; its Tag holds the first one listed, every sender's default courier.
class CourierPicker : public QWidget
{
    Q_OBJECT
public:
    explicit CourierPicker(QWidget *window);

    QListWidget *Kdgs_List = nullptr; // property "Tag": the first courier listed
    QCheckBox *Check_mrdj = nullptr;
};
