#pragma once

#include "capture/ScriptBudget.h"
#include "common/ProgramFolder.h"

#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <utility>

// Every target logs into a program folder of its own, removed at exit.
inline void useScratchProgramFolder()
{
    static QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
}

// The script budget of the fuzz runs: small, so that an input that loops ends in a
// millisecond or so instead of a second; the limit paths are the same.
inline void useFuzzScriptBudget()
{
    ScriptBudget::setLimits({10'000, 200'000, 16 * 1024});
}

// The input as two texts: before and after its first NUL byte (the second is empty without one).
inline std::pair<QString, QString> splitInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return {QString::fromUtf8(bytes), QString()};
    return {QString::fromUtf8(bytes.left(nul)), QString::fromUtf8(bytes.mid(nul + 1))};
}
