#pragma once

#include "common/VbError.h"

#include <QtGlobal>

// Decoding scripts come from the server, so a run of either interpreter is bounded: it may
// execute only so many lines, do only so much text work and keep no text longer than a limit.
// One budget serves a whole page run, the goods runs of its orders included, so no mix of
// loops in the two stages can outlast it.
//
// The limits lie far above what a real script needs (a page of 1 MB with 200 orders takes a
// few thousand lines and some ten million characters of searching; a goods script a few
// hundred lines per order) and end the slowest script shapes within about a second
// (bench_script_budget measures them). Work is counted in characters searched, compared or
// copied, and every operation charges at least its fixed cost, so that a run of cheap lines
// is bounded by the same measure.
class ScriptBudget
{
public:
    struct Limits
    {
        qint64 steps = 5'000'000;   // lines executed by a page run and all its goods runs
        qint64 work = 400'000'000;  // characters of work (about a second)
        qsizetype text = 4 * 1024 * 1024; // length of any register, the page and the records
    };
    // The limits of every budget made from now on. The fuzz targets lower them so that each
    // input stays quick; the limit paths are the same.
    static const Limits &limits();
    static void setLimits(const Limits &limits);

    // What one line costs beyond the text it touches, in characters of work.
    static constexpr qint64 StepCost = 16;
    // What one replaced occurrence costs beyond its characters.
    static constexpr qint64 MatchCost = 8;

    void step()
    {
        if (++m_steps > m_limits.steps)
            fail(QStringLiteral("Script step limit exceeded"));
        charge(StepCost);
    }
    void charge(qint64 characters)
    {
        m_work += characters;
        if (m_work > m_limits.work)
            fail(QStringLiteral("Script work limit exceeded"));
    }
    // Called before a text of this length is built.
    static void checkLength(qint64 length)
    {
        if (length > limits().text)
            fail(QStringLiteral("Script text limit exceeded"));
    }

    qint64 steps() const { return m_steps; }
    qint64 work() const { return m_work; }

    // The error number of a run ended by its limits.
    static constexpr int LimitError = 1001;

private:
    [[noreturn]] static void fail(const QString &what);

    Limits m_limits = limits();
    qint64 m_steps = 0;
    qint64 m_work = 0;
};

// A run ended by its limits: not a script error that the goods interpreter may absorb, but
// the end of the whole page run.
class ScriptLimitError : public VbError
{
public:
    using VbError::VbError;
};
