#pragma once

#include "ui/TwipsLine.h"

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <array>

// One label of a waybill slot: a template item (`Print_Label`) or a custom item (`Label_zdy`),
// with the properties the system gives it. Positions and sizes are single-precision twips from the
// top-left corner of the form picture (an anchor can give half a twip, a drag stores 1234.5).
struct SlotLabel
{
    // Colours as the system stores them: &H80000000 + n is the desktop's colour n.
    static constexpr quint32 ButtonFace = 0x8000000F; // the design back colour
    static constexpr quint32 Highlight = 0x8000000D;  // barcode printed with its text ("T")
    static constexpr quint32 ScrollBar = 0x80000000;  // barcode printed without it ("TN")
    static constexpr quint32 EditMark = 0x8080FF;     // the item being edited
    static constexpr quint32 ButtonText = 0x80000012; // the design text colour
    static constexpr quint32 ButtonShadow = 0x80000010;

    // Mouse pointer shapes over an item: the default, and the two diagonal sizing pointers.
    static constexpr int PointerDefault = 0;
    static constexpr int PointerSizeNESW = 6;
    static constexpr int PointerSizeNWSE = 8;

    QString Caption; // lines joined by CR LF
    QString Tag;     // template name, "|", the item's record
    bool Visible = false;
    QString FontName = QStringLiteral("宋体");
    float FontSize = 9; // points
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int Alignment = 0; // 0 left, 1 right, 2 centred
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    int BackStyle = 0; // 0 transparent, 1 opaque
    quint32 BackColor = ButtonFace;
    // Width and Height follow the caption and font (see fit()); the label never breaks lines.
    bool AutoSize = true;
    // The text colour on the screen (the print is black): the template editor shows an item's
    // print state with it.
    quint32 ForeColor = ButtonText;
    int MousePointer = PointerDefault;
    // The template item is open in the property panel: the screen shows it on the editor's
    // highlight (EditMark) in place of its own look, and only such an item can be dragged. Every
    // rendering of the slot clears it. The print ignores it: an open item prints as rendered.
    bool Opened = false;

    // The font the label draws with: the name resolved to an installed face.
    QFont font() const;
    // The caption measured in twips (widest line, lines × line height).
    QSizeF textSize() const;
    // With AutoSize on, Width and Height become the caption's size; otherwise nothing changes.
    // Whoever changes the caption or the font of an auto-sized label calls it before reading the
    // size, as the label would resize itself.
    void fit();

    // A template item label that is opaque is a barcode; its back colour says whether its text is
    // printed under the bars.
    bool isBarcode() const { return BackStyle == 1; }
    bool barcodeShowsText() const { return BackColor == Highlight; }
};

struct SlotShape
{
    bool Visible = false;
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
};

// One line of the form (`Print_Line`).
using SlotLine = TwipsLine;

// One slot of the waybill preview: the courier's form picture (`Print_Picture`) with the 41 item
// labels, 5 frames, 5 lines and 10 custom items drawn on it. The slot, not a widget, is the truth:
// the screen paints it and the print prints it through the same painter (WaybillPainter.h).
//
// Each slot records what it was rendered for: the order and the template, and whether the
// rendering finished. A slot that was not rendered for an order must not be printed for it.
struct WaybillSlot
{
    static constexpr int Labels = 41;
    static constexpr int Frames = 5;
    static constexpr int Lines = 5;
    static constexpr int CustomItems = 10;

    // The form picture: its image, its size in twips (the paper size of the waybill), its Tag
    // (the template name) and whether it is shown.
    QImage Picture;
    float Width = 0;
    float Height = 0;
    QString Tag;
    bool Visible = false;

    std::array<SlotLabel, Labels> Print_Label{};
    std::array<SlotShape, Frames> Print_Shape{};
    std::array<SlotLine, Lines> Print_Line{};
    // The Tags of the first frame and the first line: the element taken last, "-1" for none.
    QString shapeTag = QStringLiteral("-1");
    QString lineTag = QStringLiteral("-1");
    std::array<SlotLabel, CustomItems> Label_zdy{};

    // ---- provenance ----------------------------------------------------------------------
    QString orderId;      // the order the slot shows ("" for none, or a data file's row)
    QString templateName; // the template it was rendered from
    bool finished = false;

    // The form picture and its size (the picture's own size at 15 twips a pixel); a null image
    // gives no picture and no size.
    void setPicture(const QImage &image);
    // The slot now shows this order with this template and is not rendered (yet).
    void beginOrder(const QString &id, const QString &templateName);
    // The slot shows no order.
    void clearOrder();
    // Whether the slot holds a finished rendering for the order (and template, when given).
    bool isRenderedFor(const QString &id, const QString &templateName = QString()) const;

    // Every template item label back to its design look: no caption, no Tag, hidden, transparent
    // and self-sizing in the design font, at 0, 0.
    void resetLabels();
    // Frames and lines hidden, their counters at "-1".
    void resetFramesAndLines();
};
