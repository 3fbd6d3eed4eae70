#pragma once

#include <QComboBox>

// A drop-down list too narrow for the text it shows (a long seller key): the text ends in "…"
// and its tooltip holds it whole; the list that opens is as wide as its longest entry, within
// the screen. A box that shows its text whole has no tooltip.
class ElidedComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ElidedComboBox(QWidget *parent = nullptr);

    // Whether the text shown is cut.
    bool isElided() const;

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QRect textRect() const;
    void updateTip();
};
