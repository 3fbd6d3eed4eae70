#pragma once

#include "ui/FontResolver.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The item property panel of the template editor (`Picture_edit_moban_tool`): the state, weight,
// name, font, size, alignment, anchor and wrap of the template item opened on the waybill
// preview. It holds the controls only; the template editor acts on them. Its Tags: the state
// box's (property "Tag") is the current item, the save button's the remembered record.
class Picture_edit_moban_tool : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DesignLeft = 4710;
    static constexpr int OpenWidth = 8715;
    static constexpr int OpenHeight = 765;

    explicit Picture_edit_moban_tool(QWidget *window);

    QLabel *Label_bianlaingzhi = nullptr;
    QComboBox *Check_Z_edit_sfdy = nullptr;
    QCheckBox *Check_Z_edit_jc = nullptr;
    QComboBox *Combo_Z_edit_fonttype = nullptr;
    QComboBox *Combo_Z_edit_fontsize = nullptr;
    QComboBox *Combo_Z_edit_dqfs = nullptr;
    QComboBox *Combo_Z_edit_dw = nullptr;
    QComboBox *Combo_Z_edit_hh = nullptr;
    QLineEdit *Text_hhcs = nullptr;
    QPushButton *Command_edit_moban_save = nullptr;
    QPushButton *Command_zdy_close = nullptr; // element 1 of the close buttons

    // The lists and first texts as the start-up sets them; the four font names of the font box.
    void fillChoices();
    void setFontNames(const FontResolver::FontNames &names);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The font box as wide as its names and the templates' placeholder need (fitFontBox).
    void fitFontBox(const QStringList &names);
};
