// Template texts and custom-item lines come from the vendor's server: rendering any text into a
// slot must end, stay inside the slot, and leave every position past the pieces cleared. The
// input is a decoded template text, then after a NUL byte a custom-item line.
#include "FuzzInput.h"
#include "waybill/CustomItems.h"
#include "waybill/MobanTemplate.h"
#include "waybill/WaybillOrder.h"
#include "waybill/WaybillRenderer.h"
#include "waybill/WaybillSlot.h"

#include <QGuiApplication>
#include <cstdlib>

namespace {

// One sender whose cached template text is the input.
class Senders : public SenderLookup
{
public:
    QString text;
    QString Delivery(QString &key, int col, const QString &value) override
    {
        if (key.isEmpty())
            key = QStringLiteral("淘宝:店");
        if (key != u"淘宝:店")
            return {};
        if (value == u"[.INDEX]")
            return QStringLiteral("0");
        if (!value.isEmpty())
            return QStringLiteral("OK");
        return col == 13 ? text : QStringLiteral("20012%1").arg(col);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    useScratchProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [text, customLine] = splitInput(data, size);
    Senders senders;
    senders.text = text;
    RenderSettings settings;
    settings.printSwitches.fill(true);
    settings.dayOffset = QStringLiteral("1");
    settings.userFont = QStringLiteral("黑体");
    settings.sizeStep = QStringLiteral("大二号");
    WaybillOrder order;
    for (const QString &c : WaybillOrder::columnNames())
        order.set(c, QStringLiteral("北京 2 35.00 0 10\r\n13800138000"));

    WaybillSlot slot;
    for (SlotLabel &l : slot.Print_Label)
        l.Caption = QStringLiteral("旧");
    QString key = QStringLiteral("淘宝:店");
    if (WaybillRenderer::WriteDj(slot, QString(), key, order, settings, senders) != WaybillRenderer::Result::Finished)
        std::abort();
    const qsizetype pieces = MobanTemplate(text).count();
    for (qsizetype i = pieces; i < WaybillSlot::Labels; ++i) {
        if (!slot.Print_Label[size_t(i)].Caption.isEmpty() || slot.Print_Label[size_t(i)].Visible)
            std::abort();
    }

    const QStringList records = customLine.split(CustomItems::RecordSeparator);
    for (int j = 0; j < records.size() && j < CustomItems::Count; ++j)
        CustomItems::apply(slot.Label_zdy[size_t(j)], records.at(j), j);
    return 0;
}
