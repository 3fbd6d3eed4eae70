#pragma once

#include "ui/FontResolver.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The custom-item panel of the waybill preview (`Picture_zdy_menu`): content, font, size,
// alignment and the switches of the custom item being edited, whose label index (slot × 10 +
// item) its Tag (property "Tag") holds. It holds the controls only; the template editor acts
// on them.
class Picture_zdy_menu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int OpenLeft = 3000;
    static constexpr int OpenWidth = 10620;
    static constexpr int OpenHeight = 1020;

    explicit Picture_zdy_menu(QWidget *window);

    QPlainTextEdit *Text_zdy_neirong = nullptr;
    QComboBox *Combo_fontname = nullptr;
    QComboBox *Combo_fontsize = nullptr;
    QComboBox *Combo_buju = nullptr;
    QCheckBox *Check_dy = nullptr;
    QCheckBox *Check_jc = nullptr;
    QCheckBox *Check_xt = nullptr;
    QCheckBox *Check_xhx = nullptr;
    QCheckBox *Check_autosize = nullptr;
    QPushButton *Command_xgkjsx = nullptr;
    QPushButton *Command_zdy_close = nullptr; // element 0 of the close buttons

    // The font list as the start-up fills it.
    void setFontNames(const FontResolver::FontNames &names);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The font box as wide as its names and the templates' placeholder need (fitFontBox).
    void fitFontBox(const QStringList &names);
};
