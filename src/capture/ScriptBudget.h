#pragma once

#include "common/VbError.h"

#include <QtGlobal>

// The fuzz build lowers the limits so that each input stays quick under the sanitizers.
#ifndef VQPO_SCRIPT_MAX_STEPS
#define VQPO_SCRIPT_MAX_STEPS 10'000'000
#endif
#ifndef VQPO_SCRIPT_MAX_WORK
#define VQPO_SCRIPT_MAX_WORK 2'000'000'000
#endif
#ifndef VQPO_SCRIPT_MAX_TEXT
#define VQPO_SCRIPT_MAX_TEXT (8 * 1024 * 1024)
#endif

// Decoding scripts come from the server, so a run of either interpreter is bounded: it may
// execute only so many lines, touch only so much text and keep no text longer than a limit.
// The limits lie far above what a real script needs: a page of 1 MB with 200 orders takes a
// few thousand lines and some ten million characters of searching; a goods script a few
// hundred lines per order. One budget serves a whole page run, the goods runs of its orders
// included, so no mix of loops in the two stages can outlast it.
class ScriptBudget
{
public:
    // Lines executed by a page run and all its goods runs.
    static constexpr qint64 MaxSteps = VQPO_SCRIPT_MAX_STEPS;
    // Characters searched, compared or copied (about a second of work).
    static constexpr qint64 MaxWork = VQPO_SCRIPT_MAX_WORK;
    // Length of any register, the page text and the record text (8 Mi characters).
    static constexpr qsizetype MaxText = VQPO_SCRIPT_MAX_TEXT;

    void step()
    {
        if (++m_steps > MaxSteps)
            fail(QStringLiteral("Script step limit exceeded"));
    }
    void charge(qint64 characters)
    {
        m_work += characters;
        if (m_work > MaxWork)
            fail(QStringLiteral("Script work limit exceeded"));
    }
    // Called before a text of this length is built.
    static void checkLength(qint64 length)
    {
        if (length > MaxText)
            fail(QStringLiteral("Script text limit exceeded"));
    }

    qint64 steps() const { return m_steps; }
    qint64 work() const { return m_work; }

    // The error number of a run ended by its limits.
    static constexpr int LimitError = 1001;

private:
    [[noreturn]] static void fail(const QString &what);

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
