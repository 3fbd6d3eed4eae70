#pragma once

#include <QString>

class ScriptBudget;

// The page script of a decoding file: cuts a captured page's text into captured-order
// records, "{|D|}" followed by 15 fields joined by "{|B|}" per order. Commands are separated
// by "{|}", fields by "^".
class DecodingScript
{
public:
    static constexpr int FieldCount = 15;

    // Traps nothing: a script error (VbError) or a run past its limits (ScriptLimitError)
    // raises to the caller. printDeliveryNote is the settings check box "[打印发货单]",
    // which decides whether SETALL runs the goods script.
    static QString Code_Exec(const QString &page, const QString &script, bool printDeliveryNote);
    static QString Code_Exec(const QString &page, const QString &script, bool printDeliveryNote, ScriptBudget &budget);

    // The capture run's use: any failure is logged under the tag and gives no records.
    static QString decodePage(const QString &page, const QString &script, bool printDeliveryNote,
                              const QString &tag = QStringLiteral("A19"), bool *ok = nullptr);
};
