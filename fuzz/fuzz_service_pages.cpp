// The vendor's pages as the online services read them: an advert page's HTML (marker and
// recall list), the fallback page's reply, and a notice page ("page NUL reply") through the
// cache line and the ticker's turns.
#include "FuzzInput.h"
#include "common/VbError.h"
#include "services/AdvertRules.h"
#include "services/NoticeRules.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    useScratchProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto [page, reply] = splitInput(data, size);
    AdvertRules::hasMarker(page);
    try {
        if (const auto items = AdvertRules::recallItems(page)) {
            // Items are pieces of the page: never longer than it.
            for (const QString &item : *items)
                if (item.size() > page.size())
                    __builtin_trap();
        }
    } catch (const VbError &) {
    }
    if (const auto address = AdvertRules::fallbackAddress(reply)) {
        // A taken address is one line of printable characters.
        for (const QChar c : *address)
            if (c.unicode() <= 0x20 || c == u'\x7f')
                __builtin_trap();
    }

    const QString html = QStringLiteral("<PRE>") + page + QStringLiteral("</PRE>");
    if (!NoticeRules::accepts(html))
        return 0;
    const QStringList fields = NoticeRules::slotsOf(NoticeRules::cacheLine(html, QDate(2024, 1, 1)));
    int index = 0;
    for (int i = 0; i < 12; ++i) {
        const NoticeRules::Tick t = NoticeRules::tick(fields, index);
        if (t.kind != NoticeRules::Tick::Show)
            break;
        // The notice shown always has a text.
        if (t.index < 1 || t.index > 5 || fields.at(2 * t.index - 1).isEmpty())
            __builtin_trap();
        index = t.index;
    }
    return 0;
}
