// The goods script on any script and goods text: input "script NUL goods".
#include "FuzzInput.h"
#include "capture/GoodsScript.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    useScratchProgramFolder();
    useFuzzScriptBudget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto [script, goods] = splitInput(data, size);
    // Code_Run absorbs every error of the script: nothing may escape it.
    const QString out = GoodsScript::Code_Run(goods, script, true);
    if (out.isEmpty() && !goods.isEmpty())
        __builtin_trap();
    return 0;
}
