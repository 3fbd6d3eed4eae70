#pragma once

#include "ui/FontResolver.h"

#include <QWidget>

class QComboBox;

// The choices of the template editor on the waybill preview (`Picture_Z_edit`): size, font,
// alignment, anchor, wrap and print state of the item being edited.
class TemplateEditorBar : public QWidget
{
    Q_OBJECT
public:
    explicit TemplateEditorBar(QWidget *window);

    QComboBox *Combo_Z_edit_fontsize = nullptr;
    QComboBox *Combo_Z_edit_fonttype = nullptr;
    QComboBox *Combo_Z_edit_dqfs = nullptr;
    QComboBox *Combo_Z_edit_dw = nullptr;
    QComboBox *Combo_Z_edit_hh = nullptr;
    QComboBox *Check_Z_edit_sfdy = nullptr;
    QComboBox *Combo_fontname = nullptr;

    // The font kinds offered by the two font lists.
    void setFontNames(const FontResolver::FontNames &names);
    // The entries of the lists and their captions as the start-up sets them.
    void fillChoices();
};
