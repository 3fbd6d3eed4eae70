#pragma once

#include <QWidget>
#include <array>

class Form_Main;
class QFrame;
class QLabel;
class StripButton;

// The main menu (`Picture_menu_bar`): ten picture buttons with their tips, the chooser of the
// first place's order entry with its list, and their hover and press behaviour. A pressed
// button's command belongs to the module that owns it: the menu says `commandPressed`. The
// spreadsheet offer (1) is the menu's own; a declined offer is pressed on to the import.
class MainMenu : public QWidget
{
    Q_OBJECT
public:
    explicit MainMenu(Form_Main &main);

    std::array<StripButton *, 10> Picture_menu{};
    // 0 the chooser button in the bar, 1 its list (in the window).
    std::array<StripButton *, 2> Picture_select_lr{};
    QFrame *Shape_select_lr = nullptr;
    // The tip bubble.
    QWidget *Pic_help = nullptr;
    QLabel *Label_help = nullptr;

    void Picture_menu_Click(int index);
    void Picture_menu_MouseMove(int index);
    void Picture_menu_bar_MouseMove();
    void Picture_select_lr_Click(int index);
    void Picture_select_lr_MouseMove(int index, int xTwips, int yTwips);
    // Menu item 1: the offer of the sibling spreadsheet product and its installer; true when the
    // installer was started (declined, the item goes on to the spreadsheet import).
    bool Menu_spreadsheet_offer();

    // Which buttons show, from the menu ticks of the print-item panel and the first first-use flag.
    void applyVisibility(const std::array<bool, 12> &menuTicks, const QString &softSet0);

    // The press animation of a picture button: sideways shake with short waits.
    static void pressAnimation(QWidget *button);

    // The tip bubble with `text` at Left `leftTwips` (90 twips wider than the text); its Top
    // stays.
    void showTip(const QString &text, int leftTwips);

signals:
    void commandPressed(int index);

protected:
    void mouseMoveEvent(QMouseEvent *e) override;
    // Leaving the bar (from a button or from the bar itself) puts it at rest, as a move over the
    // bar does.
    void leaveEvent(QEvent *e) override;

private:
    // The tip bubble at a button's Left, with the button's Tag.
    void showTip(StripButton *button);

    Form_Main &m;
};
