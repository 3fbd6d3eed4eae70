#pragma once

#include "orders/widgets/OrderRowPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>
#include <array>
#include <functional>

struct WaybillRecord;

// The controls of the list area: the ten row panels and the edit panel inside `Picture_main`,
// the row scroll bar `VScroll` with its step box `Text_scroll`, the status line `Lblinfo` and
// the page-turn bars. The main window places them (its layout); this class makes and fills them.
class ListDisplay
{
public:
    static constexpr int Rows = 10;
    // The edit panel lies this far below the top of the row whose order it edits, at this Left,
    // so that its editors cover the row's labels.
    static constexpr int EditPanelOffset = 429;
    static constexpr int EditPanelLeft = 700;

    struct Frame
    {
        QWidget *Picture_main = nullptr;
        QScrollBar *VScroll = nullptr;
        QLineEdit *Text_scroll = nullptr; // hidden
        QLabel *Lblinfo = nullptr;
        QWidget *Picture_turnpage = nullptr;
        QLabel *Lab_prepage = nullptr;
        QLabel *Lab_nextpage = nullptr;
        QWidget *Picture_fh_turnpage = nullptr;

        // The frame controls as children of a window, named as the system names them.
        static Frame create(QWidget *window);
    };

    explicit ListDisplay(const Frame &frame);

    const Frame &frame() const { return m_frame; }
    OrderRowPanel *row(int i) const { return m_rows.at(i); }
    QWidget *editPanel() const { return m_editPanel; } // Picture_edit(10); property "Tag"
    // The waybill slot of row i, and its items by the system's indexes: Print_Label(slot x 41 + k),
    // Label_zdy(slot x 10 + k); null outside the arrays.
    WaybillSlot &slot(int i) const { return m_rows.at(i)->slot(); }
    SlotLabel *printLabel(int index) const;
    SlotLabel *customItem(int index) const;

    // Twips of the list area's height, and of a panel's top and height.
    int listAreaHeight() const;

    // Page display steps.
    void hideRows(); // the ten row panels and the edit panel
    // Row i below row i - 1, and the edit panel over the row whose order it edits.
    void stackRow(int i);
    // Shows panels 0 to r - 1 (when the list is not empty) and clears the Tags of the slots
    // from `filled` on.
    void showRows(int r, int fileCount, int filled);
    // The scroll range of rows 0 to lastRow.
    void setScrollRange(int lastRow);
    void showStatus(const QString &text);

    // One row of an opened waybill data file in slot i, drawn as a waybill: the form picture (when
    // the template's picture reads), the custom items (loaded through zdyLoad) and the file's items
    // as the slot's labels. Returns the template name ("" when its picture did not read).
    using ZdyLoad = std::function<void(const QString &templateName, int labelIndex)>;
    QString drawFileRow(int i, const WaybillRecord &record, const ZdyLoad &zdyLoad);
    void clearPrintLabels();

    // Row scrolling: moves rows 0 to lastRow and the edit panel by steps x 1500 twips.
    void moveRows(int lastRow, int steps);

private:
    Frame m_frame;
    std::array<OrderRowPanel *, Rows> m_rows{};
    QWidget *m_editPanel = nullptr;
};
