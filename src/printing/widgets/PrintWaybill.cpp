// Printing one waybill of a run: the row's preview slot, copied onto the printer with the
// printer's offsets and vertical scale, each copy its own document.
#include "printing/widgets/PrintWaybill.h"

#include "printing/widgets/PrintRun.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "orders/OrderListAccess.h"
#include "printing/PrintOptions.h"
#include "printing/PrintingHost.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/WaybillPainter.h"
#include "waybill/WaybillSlot.h"

#include <QDateTime>

namespace WaybillPrint {

void prepare(PrintSurface &p, const WaybillSlot &slot)
{
    p.SetPaperSize(1, PrintSurface::tenthsOfMm(slot.Height), PrintSurface::tenthsOfMm(slot.Width));
    p.ScaleLeft = PrintSurface::OriginInside;
    p.ScaleTop = PrintSurface::OriginInside;
    p.ScaleWidth = slot.Width;
    p.ScaleHeight = slot.Height;
    p.CurrentX = 0;
    p.CurrentY = 0;
    p.DrawWidth = 1;
}

WaybillPaintOptions paperOptions(const PrintSurface &p, int leftOffset, int upOffset, double verticalScale)
{
    WaybillPaintOptions o;
    o.target = WaybillPaintOptions::Target::Paper;
    o.scaleLeft = p.ScaleLeft;
    o.scaleTop = p.ScaleTop;
    o.leftOffset = leftOffset;
    o.upOffset = upOffset;
    o.verticalScale = verticalScale;
    return o;
}

} // namespace WaybillPrint

bool PrintRun::slotMatches(int row, bool note) const
{
    if (note) {
        const NoteSlot *slot = m_host.noteSlot(row);
        return slot && noteSlotMatches(*slot);
    }
    const WaybillSlot *slot = m_host.waybillSlot(row);
    return slot && m_printId > 0 && slot->isRenderedFor(QString::number(m_printId));
}

QString PrintRun::slotCourier(int row) const
{
    const WaybillSlot *slot = m_host.waybillSlot(row);
    return slot ? slot->Tag : QString();
}

void PrintRun::printWaybill(int row)
{
    const WaybillSlot *slot = m_host.waybillSlot(row);
    if (!slot)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));

    // A change of courier asks for the other forms first. The filter's courier box keeps showing
    // the filter the run's list was chosen by.
    const QString courier = slot->Tag;
    if (courier != Print_courier && !Print_courier.isEmpty()) {
        m_shell.msgBox(QStringLiteral("请将快递单打印纸更换成[") + courier + QStringLiteral("]，更换完成后再按[确定]！") +
                           QStringLiteral("\r\n") +
                           QStringLiteral("混合打印效率很低，通过筛选功能，每次只打印一种面单，可以提高打印效率。"),
                       MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
    }
    Print_courier = courier;

    PrintSurface &p = *m_printer;
    WaybillPrint::prepare(p, *slot);
    Waybill_height = Vb::CStr(double(slot->Height));

    // Copies changed to what the run's check refuses (typed during the run) fail the waybill: an
    // order is never booked for nothing printed.
    if (!PrintOptions::isCopies(m_options.copies()))
        throw VbError::typeMismatch();
    const int copies = Vb::CInt(m_options.copies());
    const double scale = Vb::CDbl(m_options.heightScale());
    WaybillPaintOptions options = WaybillPrint::paperOptions(p, Print_BJ, Print_DJ, scale);
    options.pastBottom = [this](int position, const QString &line) {
        appendLogLine(QStringLiteral("ERR.TXT"), logTimeText(QDateTime::currentDateTime()) +
                                                     QStringLiteral("|快递单打印超边距|") + Print_courier +
                                                     QLatin1Char('|') + QString::number(position) + QLatin1Char('|') +
                                                     line);
    };
    // A barcode Code 128 cannot carry fails the waybill, as a failing drawing does.
    options.barcodeFailed = [](int, const QString &error) { throw VbError(9, error); };
    for (int copy = 1; copy <= copies; ++copy) {
        paintWaybillSlot(p.painter(), *slot, options);
        p.EndDoc();
    }
    m_options.setCopies(QStringLiteral("1"));

    // The printer's offsets as the options hold them (none counts as 0) are where the offset
    // adjustment starts from.
    Adjust_DJ = Vb::Val(m_options.offsetUp());
    Adjust_BJ = Vb::Val(m_options.offsetLeft());
    Adjust_scale = scale;
    m_documentWhole = true;
}
