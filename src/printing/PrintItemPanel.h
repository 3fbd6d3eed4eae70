#pragma once

#include "ui/FontResolver.h"

#include <QWidget>
#include <array>

class MainShell;
class QCheckBox;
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
    PrintItemPanel(MainShell &shell, QWidget *window);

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

private:
    MainShell &m_shell;
};
