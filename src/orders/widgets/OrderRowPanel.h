#pragma once

#include "waybill/widgets/SlotView.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <array>

// The values of one order that a list row shows, read from the list recordset.
struct OrderRowValues
{
    // The eighteen cells, in the order the page display fills them, with their columns.
    static constexpr int CellCount = 18;
    static const std::array<const char *, CellCount> cellNames;   // "Text_Me_id", ...
    static const std::array<const char *, CellCount> cellColumns; // "my_id", ...

    QString id;
    int dj_type = 0;
    QVariant kd_sign;
    QVariant fh_sign;
    std::array<QString, CellCount> cells; // Null shows as ""

    const QString &cell(const char *name) const;
};

// Row panel `Picture_edit(i)` of the list: a data row (the order's fields in labels) or a
// waybill row (the courier's form picture with the row's waybill slot drawn on it).
// Geometry is kept in twips. Child names carry the row's index as the system writes its
// control arrays: "Text_Me_id(3)", "Print_Label(123)", "Label_zdy(31)".
class OrderRowPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PrintLabels = WaybillSlot::Labels;
    static constexpr int CustomItems = WaybillSlot::CustomItems;
    // The width of the row's button strip `Picture_item_menu_p`, at the top right of the row.
    static constexpr int MenuStripWidth = 3480;

    OrderRowPanel(int index, QWidget *parent);

    int index() const { return m_index; }

    // Position and size in twips (kept with the widget, see ui/Twips.h).
    int top() const;
    int left() const;
    int widthTwips() const;
    int heightTwips() const;
    void setTop(int twips);
    void setLeft(int twips);
    void setWidthTwips(int twips);
    void setHeightTwips(int twips);

    QCheckBox *Check_select = nullptr; // Tag: property "Tag", the order's id
    QLabel *Picture_hb_pic = nullptr;  // merge mark; Left -570 shows it
    QLabel *Shape_kd = nullptr;
    QLabel *Shape_fh = nullptr;
    QLabel *Label_buy_njpm = nullptr;
    QWidget *Picture_item_menu_p = nullptr; // the row's button strip
    SlotView *Print_Picture = nullptr;      // the form picture with the row's waybill slot
    std::array<QLabel *, OrderRowValues::CellCount> cells{};

    WaybillSlot &slot() { return Print_Picture->slot(); }

    QLabel *cell(const char *name) const;
    QString tag() const; // Check_select's Tag
    void setTag(const QString &id);

    // Steps of the page display on this row.
    void fill(const OrderRowValues &v, bool chosen);
    // The waybill and delivery-note marks in the colours of these print states.
    void setMarks(const QVariant &kdSign, const QVariant &fhSign);
    void clearOrder(); // a slot without an order: empty Tag, unticked, no waybill rendered for one
    // Data row: cells shown, form picture hidden, height from the goods cell.
    void showAsDataRow();
    // Waybill row: the slot's form picture at its own size, placed by placeForm, the row as high
    // as it; the cells hidden.
    void showAsWaybillRow();
    // The form picture centred in the row, but never over the tick box and the marks at the
    // row's left (a form nearly as wide as the row starts right of them).
    void placeForm();
    // Delivery-note row: the note's page takes the row (cells and form picture hidden).
    void showAsNoteRow(int heightTwips);
    void hideCells();
    void clearFileCaptions();
    void setMergeMarkLeft(int twips);
    int mergeMarkLeft() const { return m_mergeLeft; }
    // How far (twips) a message or remark of several lines moved the cells below it down.
    int linesShift() const { return m_shift; }

    int goodsBottom() const; // Top + Height of Text_buy_goods, in twips

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChildren();
    int marksRight() const; // the right edge of the tick box, merge mark and colour squares
    int m_index;
    int m_shift = 0; // how far the rows below the message moved down (twips)
    int m_mergeLeft = 90;
    bool m_dataBackground = true;
};
