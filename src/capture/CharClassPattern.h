#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>
#include <vector>

class ScriptBudget;

// Character-class patterns the goods script uses to find numbers, prices and quantities in
// free text without regular expressions. Only the ASCII digits, "." and the blank have
// classes of their own; every other character (full-width digits, "/", Chinese) is "other".
class CharClassPattern
{
public:
    static constexpr qint16 NotFound = 9999;

    // "offset/class 1/.../class N": the first position at or after start where the classes
    // match in a row, plus the offset; 9999 when none. A match never ends on the last
    // character of the text. Traps nothing: a bad offset, a start below 1 or a text longer
    // than 32767 characters raise to the caller.
    static qint16 Find_location(const QString &text, const QString &pattern, qint16 start);

    // "class/count/class/count/...", a count being a number or "*": whether the text begins
    // with that run of classes. A malformed pattern is logged ("wmb36") and gives false.
    static bool Compare(const QString &text, const QString &pattern);

    // One character (or none, which matches nothing) against one class ("wmb38").
    static bool Compare_single(const QString &character, const QString &characterClass);

    // A search pattern read once: a script searches with the same few patterns many times.
    struct SearchPattern
    {
        int offset = 0;
        QStringList elements;               // element k is class k
        std::vector<unsigned char> classes; // element k's class, from 1
    };
    // Raises what Find_location raises for a bad pattern.
    static SearchPattern parseSearch(const QString &pattern);

    // The same, charging the goods run's budget (each malformed-pattern log line too).
    static qint16 findLocation(QStringView text, const QString &pattern, int start, ScriptBudget *budget);
    static qint16 findLocation(QStringView text, const SearchPattern &pattern, int start, ScriptBudget *budget);
    static bool compare(QStringView text, const QString &pattern, ScriptBudget *budget);
};
