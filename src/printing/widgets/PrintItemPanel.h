#pragma once

#include "ui/FontResolver.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <utility>

class MainShell;
class PrintItemHost;
class PrintOptions;
class QCheckBox;
class QPushButton;
class QComboBox;
class QLineEdit;
class QRadioButton;
class SettingsRow;
class StartupFiles;

// The print-item panel (`Picture_set_printitem`): which items print on the waybill, the
// send-date offset, the default waybill font and size, the delivery-note font step and height
// scale, the main-menu buttons shown, the goods separators and the merge of equal consignees.
// Its save belongs to the print settings.
class PrintItemPanel : public QWidget
{
    Q_OBJECT
public:
    PrintItemPanel(MainShell &shell, PrintItemHost &host, PrintOptions &options, QWidget *window);

    std::array<QCheckBox *, 22> Check_Print_YN{};
    QLineEdit *Text_SYS_Day = nullptr;
    QComboBox *Combo_Font_Type = nullptr;
    QComboBox *Combo_Font_size = nullptr;
    QComboBox *Combo_fh_font = nullptr;
    QLineEdit *Text_print_height_bs = nullptr;
    std::array<QCheckBox *, 12> Check_Menu_set{};
    std::array<QLineEdit *, 2> Text_jgf{};
    std::array<QRadioButton *, 2> Option_jgf{};
    QCheckBox *Check_hb = nullptr;
    QPushButton *Command_printItem_save = nullptr;
    QPushButton *Command_set_printitem_close = nullptr;

    // Where the settings menu and the preview menu open the panel, in twips.
    static constexpr int HomeLeft = 600, HomeTop = 1020, HomeWidth = 11175, HomeHeight = 6195;
    // Places the panel at its home and shows it.
    void open();

    // The font kinds offered for the waybill font.
    void setFontNames(const FontResolver::FontNames &names);
    // The settings row as start-up read it: boxes, send-date offset, font and size, menu ticks.
    // A value that does not fit its control leaves the control as it was.
    void showSettingsRow(const SettingsRow &row, const FontResolver::FontNames &fontNames);
    // The separator settings file: the separators, the line-break option and the merge box.
    void showSeparators(const StartupFiles &files);

    // The send-date offset changed: blanks around it are cut; what is not a number is refused
    // with a message (tag "148").
    void Text_SYS_Day_Change();

    // Boxes 19 and 20 (the destination's two long forms) exclude each other.
    void Check_Print_YN_Click(int index);
    // The save: every value is checked first; then the settings row and the two files
    // (Jgf.dat, Print_set_fh_font.dat) are written together, the menu buttons switched, the
    // panel hidden and the view drawn again. A refused value or a failed write leaves the
    // row, the files and the buttons as they were, and the panel open (tag "17").
    bool Command_printItem_save_Click();
    // Hides the panel without saving.
    void Command_set_printitem_close_Click();

    // The main-menu buttons the menu boxes switch: box -> Picture_menu.
    static constexpr std::array<std::pair<int, int>, 6> MenuButtons{
        {{1, 2}, {4, 8}, {5, 3}, {6, 4}, {7, 5}, {11, 7}}};

protected:
    // A press on the panel's free surface drags it; it stays inside the window.
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    // The values the save stores, checked; false (with the message shown) when one is refused.
    bool checkValues();

    MainShell &m_shell;
    PrintItemHost &m_host;
    PrintOptions &m_options;
    bool m_dragging = false;
    QPoint m_pressAt; // the press point within the panel, pixels
};
