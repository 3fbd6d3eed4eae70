#pragma once

#include <QString>
#include <memory>

class ScriptBudget;

// The goods script: cleans the goods field of a captured order into goods lines, one item a
// line with its fields separated by blanks (a blank inside a field written as "/").
// Lines are separated by "[|]", fields by "~".
class GoodsScript
{
public:
    // Runs only when delivery notes are printed with the waybills (the settings check box
    // "[打印发货单]"); otherwise the goods come back unchanged. Any error of the script ends
    // the run with the goods followed by one blank.
    static QString Code_Run(const QString &goods, const QString &script, bool printDeliveryNote);

    // The run inside a page run: shares its budget, and running out of it is not absorbed
    // but raised (ScriptLimitError) to end the page run.
    static QString run(const QString &goods, const QString &script, ScriptBudget &budget);

    // A script read once, for a page run that calls the same goods script for every order.
    class Program;
    static std::shared_ptr<const Program> parse(const QString &script);
    static QString run(const QString &goods, const Program &program, ScriptBudget &budget);
};
