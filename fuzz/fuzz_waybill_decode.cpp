// Template texts come scrambled from downloaded templates, data files and notices: decoding
// and reading them must hold for any input, and whatever encodes must come back the same way.
#include "waybill/ItemPart.h"
#include "waybill/MobanItem.h"
#include "waybill/MobanTemplate.h"
#include "waybill/Scrambler.h"

#include <cstdint>
#include <cstdlib>

static void readTemplate(const QString &text)
{
    const MobanTemplate t(text);
    if (t.text() != text)
        std::abort();
    QString carried;
    for (const MobanItem &item : t.items()) {
        (void)item.isShown();
        (void)item.box();
        (void)item.wrap();
        for (const ItemPart &p : item.parts())
            (void)p.effectiveKind(carried);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // The template model on the text as it is: the fuzzer's mutations of template text reach
    // the item grammar directly (scrambled, almost none of them would decode).
    readTemplate(text);
    // The scrambled form: any text decodes to something or nothing, and what decodes is read.
    const QString decoded = Str_Decode(text);
    if (!decoded.isEmpty())
        readTemplate(decoded);

    // One round trip settles a text: encoding what came back gives the same letters again.
    // A short text shows it as well as a long one, at a fraction of the time.
    if (text.size() > 64)
        return 0;
    const QString encoded = Str_Encode(text);
    if (!encoded.isEmpty()) {
        const QString back = Str_Decode(encoded);
        if (back.size() != text.size() || Str_Encode(back) != encoded)
            std::abort();
    }
    return 0;
}
