/*
 * Splits a received command at its marks, names its kind by the extension, and counts the
 * hand-over advice in the first-use flags.
 */
#include "command/Command.h"

#include "common/Vb.h"
#include "common/VbError.h"

namespace Command {

QString cut(const QString &command)
{
    QString c = command;
    qsizetype p = Vb::InStr(c, QStringLiteral("!"));
    // InStr counts from 1 and gives 0 when the mark is absent, so "a!b" gives 2 and keeps "a"; a
    // leading mark gives 1 and leaves an empty command.
    if (p > 0)
        c = Vb::Left(c, p - 1);
    p = Vb::InStr(c, QStringLiteral("?"));
    if (p > 0)
        c = Vb::Left(c, p - 1);
    return c;
}

Kind kindOf(const QString &command)
{
    if (Vb::Len(command) < 4)
        return Kind::None;
    const QString ext = Vb::LCase(Vb::Right(command, 4));
    if (ext == QLatin1String(".vqk"))
        return Kind::WaybillFile;
    if (ext == QLatin1String(".vqf"))
        return Kind::DeliveryNoteFile;
    return Kind::PageAddress;
}

bool takeHandOverAdvice(QStringList &softSetFlags)
{
    if (softSetFlags.size() < 2)
        throw VbError::subscript();
    const int shown = Vb::CInt(softSetFlags.at(1));
    if (shown >= 3)
        return false;
    softSetFlags[1] = QString::number(shown + 1);
    return true;
}

} // namespace Command
