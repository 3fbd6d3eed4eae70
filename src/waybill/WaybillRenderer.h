#pragma once

#include "waybill/RenderInputs.h"

#include <QString>

struct WaybillSlot;

// `WriteDj`: one order's waybill drawn into a slot from its courier's template. The slot's frames
// and lines are reset, every item label back to its design look, then each piece of the template
// (at most 41) gives its label: caption from its parts (constants, data tokens, post-code digits),
// layout (ItemLayout), and the final placement that makes it a barcode, a frame or a line.
namespace WaybillRenderer {

enum class Result {
    Finished, // the slot holds the order's waybill
    Missing,  // the template's item file or picture is missing: the slot is not rendered
};

// templateName "" renders the text cached for the sender (the sender table's column 13); a name
// renders its item file and caches the decoded text for the sender. Errors of single steps are
// skipped; nothing is shown. On Finished the slot is marked finished (see WaybillSlot).
Result WriteDj(WaybillSlot &slot, const QString &templateName, QString &senderKey, const WaybillOrder &order,
               const RenderSettings &settings, SenderLookup &senders);

// The decoded item text of a template, read once and kept while the file stays as it was; ""
// when it cannot be read.
QString templateText(const QString &templateName);

} // namespace WaybillRenderer
