#include "capture/ScriptBudget.h"

void ScriptBudget::fail(const QString &what)
{
    throw ScriptLimitError(LimitError, what);
}
