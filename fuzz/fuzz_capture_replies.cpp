// What the capture takes from outside besides the page: the server's reply to a decoding-file
// request (whose script then runs on the page), the page address that names the file, and the
// favourites file. Input: "reply NUL page".
#include "FuzzInput.h"
#include "capture/DecodingFiles.h"
#include "capture/DecodingScript.h"
#include "capture/FavouritesFile.h"
#include "capture/PageKey.h"
#include "common/VbError.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    useScratchProgramFolder();
    useFuzzScriptBudget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [reply, page] = splitInput(data, size);

    const CodeReply r = CodeReply::parse(reply);
    if (r.tag == CodeReply::Tag::Found) {
        // The version and the script are the reply's own text, in that order.
        if (r.malformed || r.version.size() + r.script.size() + 5 != reply.size())
            __builtin_trap();
        try {
            (void)DecodingScript::Code_Exec(page, r.script, (size & 1) == 0);
        } catch (const VbError &) {
            // A script error or a run past its limits ends the run: that is the expected way.
        }
    }

    // A page key names itself, and a key that may name a file names one in data/code.
    const QString key = PageKey::Code_Key(PageKey::cutAddress(reply));
    if (PageKey::Code_Key(key) != key)
        __builtin_trap();
    if (DecodingFiles::canStore(key)) {
        const QString folder = QDir::cleanPath(ProgramFolder::file(QStringLiteral("data/code")));
        if (QFileInfo(DecodingFiles::datPath(key)).absolutePath() != folder)
            __builtin_trap();
    }
    (void)PageKey::Sheng_Yn(page);

    // What the favourites file keeps comes back the same when written and read again.
    const FavouritesFile::Contents c = FavouritesFile::parse(reply);
    if (!c.damaged) {
        if (c.pages.size() > FavouritesFile::MaxPages)
            __builtin_trap();
        const bool option = c.option.value_or(false);
        const FavouritesFile::Contents again = FavouritesFile::parse(FavouritesFile::line(option, c.pages));
        if (again.damaged || again.option != option || again.pages.size() != c.pages.size())
            __builtin_trap();
        for (qsizetype k = 0; k < c.pages.size(); ++k)
            if (again.pages[k].title != c.pages[k].title ||
                again.pages[k].link != FavouritesFile::safeLink(c.pages[k].link))
                __builtin_trap();
    }
    return 0;
}
