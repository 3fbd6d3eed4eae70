#pragma once

#include "app/DropDown.h"

#include <array>

class Form_Main;
class QLabel;

// The settings drop-down of the main menu (`Picture_set1`, main-menu item 6): fourteen
// commands, most of them openers of other windows and panels, the repair of the page decoding
// files, the clearing of the seller-ID bindings, and the sender list that three items open
// beside it on hover.
class SettingsMenu : public DropDown
{
    Q_OBJECT
public:
    explicit SettingsMenu(Form_Main &main);

    static constexpr int Items = 14;
    // The caption and design Top of an item.
    static QString caption(int index);
    static int itemTop(int index);
    // The header line of the sender list for items 1, 10 and 11.
    static QString senderListHeader(int index);

    QLabel *Label_SET_CLOSE = nullptr;
    std::array<QLabel *, Items> Label_set{};

    // Main-menu item 6: opens or closes the drop-down; either way the help drop-down closes.
    void Set_menu_show();
    void Label_set_Click(int index);
    void Label_set_MouseMove(int index);
    // The pointer is on the drop-down but off every item.
    void Picture_set1_MouseMove();
    // Closes the drop-down and the sender list beside it.
    void Label_SET_CLOSE_Click();

    // Whether an item shows its highlight.
    bool isHighlighted(int index) const { return DropDown::isHighlighted(Label_set.at(index)); }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    // The pointer gone from the drop-down (from an item or its edge) leaves no item lit.
    void leaveEvent(QEvent *e) override;
    // The sender list beside it goes with it, however it closes.
    void hideEvent(QHideEvent *e) override;

private:
    // Item 4: the decoding files of web-page keys go; they are fetched again at the next capture.
    void repairCapture();
    // Item 8: the page-source upload page in the service tab.
    void openUploadPage();
    // The sender list beside the drop-down (items 1, 10 and 11), with its header, at a Top.
    void showSenderList(const QString &header, int top);
    void hideSenderList();

    Form_Main &m;
};
