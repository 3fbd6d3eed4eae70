// The page script on any script and page: input "script NUL page".
#include "FuzzInput.h"
#include "capture/DecodingScript.h"
#include "capture/ScriptBudget.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    useScratchProgramFolder();
    useFuzzScriptBudget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [script, page] = splitInput(data, size);
    try {
        const QString records = DecodingScript::Code_Exec(page, script, (size & 1) == 0);
        if (records.size() > ScriptBudget::limits().text)
            __builtin_trap();
    } catch (const VbError &) {
        // A script error or a run past its limits ends the run: that is the expected way.
    }
    return 0;
}
