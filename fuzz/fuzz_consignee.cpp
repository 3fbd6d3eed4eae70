// The texts a seller pastes or keeps by hand: a consignee string from the clipboard through the
// parser, and a contents-name line ("line NUL goods") through the rule for new orders.
#include "FuzzInput.h"
#include "orders/ContentsNames.h"
#include "orders/PastedAddress.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    useScratchProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    auto [first, second] = splitInput(data, size);
    const PastedAddress a = PastedAddress::parse(first);
    // The address is made of parts of the text: it never grows past it.
    if (a.address.size() > first.size() + first.count(QStringLiteral("，")))
        __builtin_trap();
    // Every field is a part of the text.
    for (const std::optional<QString> &f : {a.name, a.phone1, a.phone2, a.zipcode}) {
        if (f && f->size() > first.size())
            __builtin_trap();
    }
    const ContentsNameRule rule{ContentsNameLine::parse(first)};
    const QString name = rule.nameFor(second);
    if (name.size() > first.size())
        __builtin_trap();
    return 0;
}
