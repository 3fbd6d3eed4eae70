#pragma once

#include "ui/Twips.h"

#include <QWidget>
#include <array>

class MainShell;
class OffsetPanelHost;
class PrintOptions;
class QLabel;
class QPushButton;

// The offset adjustment panel on the waybill preview (`Picture_set_print`), inside the list
// area; its Tag holds the row it sits on ("" for none) and it scrolls with that row.
//
// Its buttons move every template item of that row's preview in steps of 15 twips and stretch
// their vertical spacing in steps of 1 percent, until the preview looks like the printed waybill;
// Save turns the movement into the waybill printer's offsets (the print options and the printer's
// offsets file) and the vertical scale (the print options and Print_set_fh_font.dat), and puts
// the items back.
class OffsetPanel : public QWidget
{
    Q_OBJECT
public:
    OffsetPanel(MainShell &shell, OffsetPanelHost &host, PrintOptions &options, QWidget *listArea);

    // "上" "下" "左" "右" "保存" "放弃" "增大行距" "减小行距" "看看视频帮助" "调成什么样？"; element 10
    // ("开始调整") lies on the example picture, which the guide owns.
    std::array<QPushButton *, 10> Command_print_set{};
    // Vertical movement (twips, down positive), horizontal movement (right positive), spacing %.
    std::array<QLabel *, 3> Label_print_set{};
    // Beside the two movements: their unit and the same in millimetres, as the printer dialog
    // shows offsets ("缇，约 2.4 毫米").
    std::array<QLabel *, 2> Label_print_set_mm{};

    // Where the panel goes beside a row's waybill, in the list area's twips: right of the form
    // when the row has room there, else left of it, else under the row, else above it, inside
    // the part of the list area that shows (0 to areaHeight); the row's right end, over the
    // form, only when none of them has room. `form` is the form picture's place in the list area.
    static TwipsRect besideForm(const TwipsRect &row, const TwipsRect &form, int width, int height,
                                int areaHeight);

    // The row the panel sits on, or -1.
    int row() const;

    // One button's step, then the rescaling pass over the row's items. Save (4) returns false
    // when it refused (no waybill printer named): nothing is written and the panel stays.
    bool Command_print_set_Click(int index);

private:
    void rescale(int dy, int dx, int k);
    void showMillimetres();
    void reset();
    bool save();

    MainShell &m_shell;
    OffsetPanelHost &m_host;
    PrintOptions &m_options;
};
