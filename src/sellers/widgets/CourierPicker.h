#pragma once

#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The courier picker of one order (`Kdgs_Picture`): the installed couriers in the order of the
// courier list (`Kdgs_List`; its Tag holds the first one listed, every sender's default
// courier), the box that also makes the choice the seller's default, the close button and the
// button that opens the courier plan.
//
// The picker keeps the order it was opened for (its id and seller key) beside the row (the
// Tag): a double-click writes into that order even when the list has turned the page since.
class CourierPicker : public QWidget
{
    Q_OBJECT
public:
    explicit CourierPicker(QWidget *window);

    QListWidget *Kdgs_List = nullptr; // property "Tag": the first courier listed
    QCheckBox *Check_mrdj = nullptr;
    // Index 0 "X" closes the picker, 2 "设置快递方案" opens the courier plan (index 1 is the plan
    // pane's own "X").
    std::array<QPushButton *, 3> Kdgs_close_Command{};

    // The list row the picker was opened for ("" before the first opening) and the order shown
    // there when it opened.
    QString row() const { return property("Tag").toString(); }
    QString orderId() const { return m_orderId; }
    QString sellerKey() const { return m_sellerKey; }
    void setOrder(int row, const QString &orderId, const QString &sellerKey);
    // The tick box's text (it names the seller): the box, and the panel with it, grow to show it
    // whole; the close box stays at the panel's right.
    void setDefaultText(const QString &text);

signals:
    void courierDoubleClicked();
    void closeClicked(int index);

private:
    QString m_orderId;
    QString m_sellerKey;
};
