#pragma once

#include "ui/TwipsLine.h"

#include <QString>
#include <array>

// The font of a delivery-note label, as the format names it (宋体 10.5).
struct NoteFont
{
    QString name = QStringLiteral("宋体");
    double size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const NoteFont &) const = default;
};

// One label of a note (`Label_fahuo_title`): page position and size in single-precision twips.
// A label sizing itself (autoSize) takes the width and height of its caption in its font.
struct NoteLabel
{
    bool visible = false;
    bool autoSize = false;
    QString caption;
    NoteFont font;
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
};

// One rule of a note (`Line_fahuo`), in page twips.
using NoteRule = TwipsLine;

// One delivery note of the preview page (`Picture_fahuo(i)`): the sheet and what the layout put
// on it. The preview draws it and the print copies it, so a slot records the order it was laid
// out for and whether that layout ran to its end.
//
// A note has 200 labels and 60 rules; these are the limits of what fits on one note and are
// reported to the user when a note needs more ("发货单纸张小"). Label and rule indices here are
// the note's own (0 to 199, 0 to 59): global index = slot × 200 + index.
struct NoteSlot
{
    static constexpr int Labels = 200;
    static constexpr int Rules = 60;
    static constexpr int DataSlots = 11;

    // The sheet: the paper size in twips.
    int sheetWidth = 0;
    int sheetHeight = 0;

    std::array<NoteLabel, Labels> labels{};
    std::array<NoteRule, Rules> rules{};

    // The page geometry `Fh_page_info`: "|"-joined numbers (content box, seller block labels,
    // goods header rules and columns).
    QString pageInfo;
    // The sub-page caption "n/m": sub-page n of m on view ("1/0" while laying out, and for a
    // note without goods lines).
    QString pageCaption = QStringLiteral("1/0");
    // The note's data `Fh_note_data`: 0 goods markup, 1 goods record, 2 totals line, 3 合计
    // record, 4 amount line, 5 its record, 6 buyer's message, 7 its record, 8 seller's remark,
    // 9 its record, 10 the amount label's index.
    std::array<QString, DataSlots> data{};

    // Provenance: the order laid out here (`id`, its mark and its seller key, which is also the
    // page's Tag that the format menu opens); finished only when the whole note was laid out.
    QString orderId;
    QString orderSign;
    QString senderKey;
    bool finished = false;
    // Whether the sub-page on view was drawn to its end (a label or rule limit cuts it short).
    bool subPageComplete = false;

    // Sub-page n on view and the count m, from the caption; false when it is not "n/m" with
    // whole numbers.
    bool subPages(int *shown, int *count) const;

    // Back to a note without content: every label hidden, empty and in the default font; every
    // rule hidden; data, geometry, caption and provenance cleared.
    void clear();
    // Hides every label and rule (the captions stay).
    void hideContent();
};
