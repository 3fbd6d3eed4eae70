/*
 * Reads a slot's sub-page caption, and resets or hides what a layout put on the slot.
 */
#include "delivery_note/NoteSlot.h"

namespace {

// Surrounding spaces are allowed, and on failure *out keeps its value.
bool wholeNumber(const QString &s, int *out)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (ok)
        *out = v;
    return ok;
}

} // namespace

bool NoteSlot::subPages(int *shown, int *count) const
{
    const qsizetype slash = pageCaption.indexOf(u'/');
    if (slash < 0)
        return false;
    int n = 0, m = 0;
    // Only the first slash splits. "2/5" gives 2 and 5, while "2/x" or "1/2/3" gives false and
    // leaves both outputs untouched.
    if (!wholeNumber(pageCaption.left(slash), &n) || !wholeNumber(pageCaption.mid(slash + 1), &m))
        return false;
    if (shown)
        *shown = n;
    if (count)
        *count = m;
    return true;
}

void NoteSlot::clear()
{
    // Filling with a default NoteLabel also puts every label back in the default font. sheetWidth
    // and sheetHeight are not touched.
    labels.fill(NoteLabel{});
    rules.fill(NoteRule{});
    pageInfo.clear();
    pageCaption = QStringLiteral("1/0");
    data.fill(QString());
    orderId.clear();
    orderSign.clear();
    senderKey.clear();
    finished = false;
    subPageComplete = false;
}

void NoteSlot::hideContent()
{
    for (NoteLabel &l : labels)
        l.visible = false;
    for (NoteRule &r : rules)
        r.Visible = false;
}
