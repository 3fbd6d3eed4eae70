#pragma once

#include <QWidget>
#include <array>

class QLabel;
class StripButton;

// The view indicator (`Picture_Mode_border`): the strip `Picture_Mode` of three tab rows, whose
// Top tells the current view (0 data, -405 waybill, -810 delivery note), and the three tab
// labels `Label_mode(0..2)` over it.
class ViewTabs : public QWidget
{
    Q_OBJECT
public:
    explicit ViewTabs(QWidget *window);

    StripButton *Picture_Mode = nullptr;
    std::array<QLabel *, 3> Label_mode{};

    int viewTop() const;
    // Moves the strip and keeps the tab labels over its visible row.
    void setViewTop(int top);

signals:
    // A tab was clicked (a click on the strip itself counts as the delivery-note tab).
    void tabClicked(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
