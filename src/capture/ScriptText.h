#pragma once

#include "capture/ScriptBudget.h"

#include <QString>
#include <QStringView>
#include <initializer_list>

// A register of the script interpreters: a piece of a shared text, so that cutting the
// working text (the usual step of a page script) costs nothing however long the page is.
// The functions keep the run time's text semantics (positions from 1, a start below 1 or a
// negative length is error 5) and charge what they search or copy to the run's budget.
class ScriptText
{
public:
    ScriptText() = default;
    ScriptText(const QString &text); // NOLINT: a register is assigned from plain text
    ScriptText(QString &&text);      // NOLINT

    QStringView view() const { return QStringView(m_base).mid(m_off, m_len); }
    qsizetype size() const { return m_len; }
    bool isEmpty() const { return m_len == 0; }
    QString toString() const;
    // Equal texts; the comparison is charged.
    bool equals(QStringView other, ScriptBudget &budget) const;

    ScriptText mid(qsizetype start) const;
    ScriptText mid(qsizetype start, qsizetype length) const;
    ScriptText left(qsizetype length) const;

    // InStr: 0 when absent; an empty needle is found at 1 in a text that is not empty.
    qsizetype inStr(QStringView needle, ScriptBudget &budget) const;
    // InStrRev: 0 when absent; an empty needle counts as absent.
    qsizetype inStrRev(QStringView needle, ScriptBudget &budget) const;
    bool contains(QStringView needle, ScriptBudget &budget) const { return inStr(needle, budget) > 0; }
    // Every occurrence replaced, left to right without overlaps; an empty find changes nothing.
    ScriptText replaced(QStringView find, QStringView with, ScriptBudget &budget) const;

    static ScriptText concat(std::initializer_list<QStringView> parts, ScriptBudget &budget);

private:
    QString m_base;
    qsizetype m_off = 0;
    qsizetype m_len = 0;
};

// The first occurrence at or after `from` (-1 when none), and the last one, in time linear
// in the lengths whatever the texts.
qsizetype scriptIndexOf(QStringView haystack, QStringView needle, qsizetype from = 0);
qsizetype scriptLastIndexOf(QStringView haystack, QStringView needle);

// InStr of two plain texts with the same rules.
qsizetype scriptInStr(QStringView haystack, QStringView needle, ScriptBudget &budget);

// REPLACECF of both interpreters: the head of v is grown from n characters for as long as it
// occurs again in the rest; when the longest such head ends like a region name (市, 县, 区, ...)
// its repeats in the rest are removed, else v stays as it is.
ScriptText removeRepeatedRegion(const ScriptText &v, qint64 n, ScriptBudget &budget);

// CUT, CUTR and CUTL of both interpreters: the text from the first start mark to the first end
// mark after it is taken out; CUTR keeps the end mark, CUTL the start mark.
enum class CutKeeps { Neither, EndMark, StartMark };
ScriptText cutBetween(const ScriptText &o, QStringView startMark, QStringView endMark, CutKeeps keeps,
                      ScriptBudget &budget);
