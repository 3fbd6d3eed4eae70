/*
 * Keeps one process-wide Limits in a function-local static, read and replaced through limits and
 * setLimits; fail raises ScriptLimitError.
 */
#include "capture/ScriptBudget.h"

namespace {

ScriptBudget::Limits &current()
{
    static ScriptBudget::Limits l;
    return l;
}

} // namespace

const ScriptBudget::Limits &ScriptBudget::limits()
{
    return current();
}

void ScriptBudget::setLimits(const Limits &limits)
{
    current() = limits;
}

void ScriptBudget::fail(const QString &what)
{
    throw ScriptLimitError(LimitError, what);
}
