// Printing one delivery note of a run: every sub-page of the row's note slot, each copy of each
// its own document, moved by the paper's content shift.
#include "printing/widgets/PrintRun.h"

#include "common/Vb.h"
#include "common/VbError.h"
#include "delivery_note/NotePainter.h"
#include "delivery_note/NoteSlot.h"
#include "printing/PrintingHost.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

bool PrintRun::noteSlotMatches(const NoteSlot &slot) const
{
    return m_printId > 0 && slot.finished && slot.orderId == QString::number(m_printId);
}

bool PrintRun::printNote(int row)
{
    const QStringList fields = m_host.paperFields();
    if (fields.size() < 8)
        throw VbError::subscript();
    if (Vb::CDbl(fields.at(5)) > 100) {
        m_shell.msgBox(QStringLiteral("请再设置菜单中设置发货单纸张！"), MsgBoxStyle::Exclamation,
                       QStringLiteral("Velto打单"));
        return false;
    }
    const int offL = Vb::CInt(Vb::CDbl(fields.at(5)) * 56.6);
    const int offT = Vb::CInt(Vb::CDbl(fields.at(6)) * 56.6);
    const int copies = Vb::CInt(fields.at(7));
    // The paper the check took holds 1 to 8 copies; anything else prints nothing and books nothing.
    if (copies < 1)
        throw VbError::typeMismatch();

    NoteSlot *slot = m_host.noteSlot(row);
    if (!slot)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    int shown = 0;
    int count = 0;
    if (!slot->subPages(&shown, &count))
        throw VbError::typeMismatch();
    // A note without goods lines has no sub-page of its own: the one on view is printed.
    const int parts = std::max(count, 1);

    PrintSurface &p = *m_printer;
    NotePainter::Options options;
    options.offset = QPointF(p.ScaleLeft - offL, p.ScaleTop - offT);
    for (int part = 1; part <= parts; ++part) {
        // A sub-page the note could not draw whole is not printed: the run stops there.
        if (!(shown == 1 && part == 1) && count > 0 && !m_host.Fh_page(row, part))
            return false;
        for (int copy = 1; copy <= copies; ++copy) {
            NotePainter::paint(p.painter(), *slot, options);
            p.EndDoc();
        }
    }
    m_documentWhole = true;
    return true;
}
