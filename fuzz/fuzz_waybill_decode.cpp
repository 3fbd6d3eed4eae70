// Scrambled texts come from downloaded templates, data files and notices: decoding and cutting
// them must hold for any input, and whatever encodes must come back the same way.
#include "waybill/ItemPart.h"
#include "waybill/MobanItem.h"
#include "waybill/MobanTemplate.h"
#include "waybill/Scrambler.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const QString decoded = Str_Decode(text);
    const MobanTemplate t(decoded);
    if (t.text() != decoded)
        std::abort();
    QString carried;
    for (const MobanItem &item : t.items()) {
        (void)item.isShown();
        (void)item.box();
        (void)item.wrap();
        for (const ItemPart &p : item.parts())
            (void)p.effectiveKind(carried);
    }

    // One round trip settles a text: encoding what came back gives the same letters again.
    const QString encoded = Str_Encode(text);
    if (!encoded.isEmpty()) {
        const QString back = Str_Decode(encoded);
        if (back.size() != text.size() || Str_Encode(back) != encoded)
            std::abort();
    }
    return 0;
}
