/*
 * Fills a waybill slot for one order from a template's item text. WriteDj resets the slot, gets
 * the text from the cached item file or from the sender lookup, splits it into pieces, and turns
 * each piece into one label while counting the frames and lines its parts claim. Each part's value
 * comes from ItemValues, fed by the order, the sender row and the settings. ItemLayout then sizes
 * the label, and finalPlacement applies the item's box to whichever label, line or frame the
 * item's last part named. slot.finished is true only after the loop has run through every piece.
 */
#include "waybill/WaybillRenderer.h"

#include "common/ErrLog.h"
#include "waybill/FileCache.h"
#include "waybill/ItemLayout.h"
#include "waybill/ItemPart.h"
#include "waybill/ItemValues.h"
#include "waybill/MobanTemplate.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"

namespace WaybillRenderer {

namespace {

// The counters of the slot's frames and lines: the element taken last, -1 for none. Elements
// past the fifth are not in the slot: a part that would take one takes nothing.
struct Counters
{
    int frame = -1;
    int line = -1;
};

// The last part's kind decides what the box moves, and each coordinate is set only where its box
// field is present. A barcode label becomes opaque, with one of two back colours, and has a fixed
// size. A line across, with left 100, width 50 and top 20, runs from (100,20) to (150,20). A
// vertical line, with left 100, top 20 and height 30, runs from (100,20) to (100,50). Any other
// kind is made auto-sized and transparent, then fitted.
void finalPlacement(WaybillSlot &slot, SlotLabel &label, const QString &lastKind, const MobanItem::ItemBox &b,
                    const Counters &c)
{
    if (lastKind == ItemPart::Barcode || lastKind == ItemPart::BarcodeNoText) {
        label.BackColor = lastKind == ItemPart::Barcode ? SlotLabel::Highlight : SlotLabel::ScrollBar;
        label.BackStyle = 1;
        label.AutoSize = false;
        if (b.width)
            label.Width = static_cast<float>(*b.width);
        if (b.height)
            label.Height = static_cast<float>(*b.height);
        if (b.left)
            label.Left = static_cast<float>(*b.left);
        if (b.top)
            label.Top = static_cast<float>(*b.top);
    } else if (lastKind == ItemPart::Line || lastKind == ItemPart::VerticalLine) {
        // A counter of -1 (no line part yet) or one past the slot's lines leaves every line
        // unchanged.
        if (c.line < 0 || c.line >= WaybillSlot::Lines)
            return;
        SlotLine &g = slot.Print_Line[static_cast<size_t>(c.line)];
        const bool across = lastKind == ItemPart::Line;
        if (b.left)
            g.X1 = static_cast<float>(*b.left);
        if (b.top)
            g.Y1 = static_cast<float>(*b.top);
        if (across && b.left && b.width)
            g.X2 = static_cast<float>(*b.left + *b.width);
        if (!across && b.left)
            g.X2 = static_cast<float>(*b.left);
        if (across && b.top)
            g.Y2 = static_cast<float>(*b.top);
        if (!across && b.top && b.height)
            g.Y2 = static_cast<float>(*b.top + *b.height);
    } else if (lastKind == ItemPart::Frame) {
        // Likewise for frames: no frame part, or one past the slot's frames, changes nothing.
        if (c.frame < 0 || c.frame >= WaybillSlot::Frames)
            return;
        SlotShape &f = slot.Print_Shape[static_cast<size_t>(c.frame)];
        if (b.left)
            f.Left = static_cast<float>(*b.left);
        if (b.top)
            f.Top = static_cast<float>(*b.top);
        if (b.width)
            f.Width = static_cast<float>(*b.width);
        if (b.height)
            f.Height = static_cast<float>(*b.height);
    } else {
        label.AutoSize = true;
        label.BackStyle = 0;
        label.fit();
    }
}

// Asks the sender lookup for "[.INDEX]" at field 0; a value that is not a number gives -1.
int senderRowOf(SenderLookup &senders, QString &senderKey)
{
    bool ok = false;
    const int row = senders.Delivery(senderKey, 0, QStringLiteral("[.INDEX]")).toInt(&ok);
    return ok ? row : -1;
}

} // namespace

// Item texts are cached per item-file path. An invalid name returns "" without touching the cache,
// and a read error trapped by quietTrap yields an empty text.
QString templateText(const QString &templateName)
{
    static FileCache<QString> texts;
    if (!TemplateFiles::isValidName(templateName))
        return {};
    return texts.get(TemplateFiles::itemFile(templateName), [&](const QString &) {
        QString text;
        quietTrap([&] { text = TemplateFiles::readItemText(templateName); });
        return text;
    });
}

Result WriteDj(WaybillSlot &slot, const QString &templateName, QString &senderKey, const WaybillOrder &order,
               const RenderSettings &settings, SenderLookup &senders)
{
    // Cleared first, so a slot left by the Missing return, or read while it is being filled, shows
    // as unfinished.
    slot.finished = false;
    slot.resetFramesAndLines();
    // Every label starts from its design look: nothing of an earlier order or template stays.
    slot.resetLabels();

    QString text;
    if (!templateName.isEmpty()) {
        // Returning here leaves the slot reset and unfinished, with no labels filled for this
        // order.
        if (!TemplateFiles::isPresent(templateName))
            return Result::Missing;
        text = templateText(templateName);
        // With a template, its text is handed to the sender lookup at field 13; without one, the
        // text is read from that field instead. Errors in either call are trapped and leave text
        // as it was.
        quietTrap([&] { senders.Delivery(senderKey, 13, text); });
    } else {
        quietTrap([&] { text = senders.Delivery(senderKey, 13, QString()); });
    }

    const MobanTemplate pieces(text);
    // Pieces past the slot's label count are ignored, and labels past count keep their reset
    // state.
    const qsizetype count = std::min<qsizetype>(pieces.count(), WaybillSlot::Labels);
    Counters counters;
    // Declared outside both loops, so whatever effectiveKind keeps in it reaches later parts and
    // later items.
    QString carried;
    for (qsizetype i = 0; i < count; ++i) {
        SlotLabel &label = slot.Print_Label[static_cast<size_t>(i)];
        const QString piece = pieces.piece(i);
        const MobanItem item(piece);
        label.Caption.clear();
        // For example, template "EMS" with piece P gives the tag "EMS|P".
        label.Tag = templateName + u'|' + piece;
        if (!item.isShown()) {
            label.Visible = false;
            continue;
        }
        label.Visible = true;

        QString lastKind;
        for (const ItemPart &part : item.parts()) {
            const QString kind = part.effectiveKind(carried);
            ValueSources sources{order, senders, senderKey, settings, -1};
            // The sender row is looked up again for every part; if the lookup throws, the row
            // stays -1.
            quietTrap([&] { sources.senderRow = senderRowOf(senders, senderKey); });
            lastKind = kind;
            if (kind == ItemPart::Line || kind == ItemPart::VerticalLine) {
                // The counter grows even past the slot's lines, so later parts still count, but
                // only elements within range are made visible.
                ++counters.line;
                if (counters.line < WaybillSlot::Lines)
                    slot.Print_Line[static_cast<size_t>(counters.line)].Visible = true;
            } else if (kind == ItemPart::Frame) {
                ++counters.frame;
                if (counters.frame < WaybillSlot::Frames)
                    slot.Print_Shape[static_cast<size_t>(counters.frame)].Visible = true;
            } else if (kind == ItemPart::Constant) {
                ItemValues::PUT_VALUE(label, part.value());
            } else {
                quietTrap([&] { ItemValues::putPart(label, kind, part.value(), sources); });
            }
        }
        // Written after each item with the last index taken, "-1" when none; after the loop the
        // tags hold the totals minus one.
        slot.shapeTag = QString::number(counters.frame);
        slot.lineTag = QString::number(counters.line);

        const bool barcode = lastKind == ItemPart::Barcode || lastKind == ItemPart::BarcodeNoText;
        // Barcode labels are laid out without fitting to the box, because finalPlacement sets
        // their size from it.
        ItemLayout::layout(label, item, settings.userFont, settings.sizeStep,
                           barcode ? ItemLayout::FitToBox::No : ItemLayout::FitToBox::Yes);
        // An item without a box keeps the size and place that ItemLayout gave it.
        if (!item.hasBox())
            continue;
        finalPlacement(slot, label, lastKind, item.box(), counters);
    }
    // Reached only after every piece is placed; a trapped value error inside the loop does not
    // stop it.
    slot.finished = true;
    return Result::Finished;
}

} // namespace WaybillRenderer
