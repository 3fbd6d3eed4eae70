#pragma once

#include "app/DropDown.h"

#include <array>

class Form_Main;
class QLabel;

// The help drop-down of the main menu (`Picture_help_down_b`, main-menu item 7): advice, help
// and contact pages in the service tab, and the help program.
class HelpMenu : public DropDown
{
    Q_OBJECT
public:
    explicit HelpMenu(Form_Main &main);

    static constexpr int Items = 4;
    static QString caption(int index);
    // The title and the server path of the page of items 0, 2 and 3 ("" for item 1).
    static QString pageTitle(int index);
    static QString pagePath(int index);

    std::array<QLabel *, Items> Label_help_down{};
    QLabel *Label_help_down_close = nullptr;

    // Main-menu item 7: closes the settings drop-down and opens this one.
    void Help_down_show();
    void Label_help_down_Click(int index);
    void Label_help_down_MouseMove(int index);
    void Label_help_down_close_Click();
    void Label_help_down_close_MouseMove();
    void Picture_help_down_b_MouseMove();

    bool isHighlighted(int index) const { return DropDown::isHighlighted(Label_help_down.at(index)); }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    // The pointer gone from the drop-down (from an item or its edge) leaves no item lit.
    void leaveEvent(QEvent *e) override;

private:
    Form_Main &m;
};
