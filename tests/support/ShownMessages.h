#pragma once

#include "ui/MsgBox.h"

#include <QStringList>

// Records every message box the code under test shows as "prompt|style|title" in `shown` and
// answers it with what `answer` holds at that moment.
inline void recordMessages(QStringList &shown, const int &answer)
{
    setMsgBoxHandler([&shown, &answer](const QString &p, int s, const QString &t) {
        shown << QStringLiteral("%1|%2|%3").arg(p).arg(s).arg(t);
        return answer;
    });
}

// The same, answering every box with OK.
inline void recordMessages(QStringList &shown)
{
    static const int ok = MsgBoxAnswer::OK;
    recordMessages(shown, ok);
}
