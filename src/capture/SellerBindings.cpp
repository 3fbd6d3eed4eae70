/*
 * Keeps the seller bindings file: identifiers are shortened as they are stored, lines that are too
 * long are shortened and written back on each lookup, and new bindings are appended by rewriting
 * the whole file.
 */
#include "capture/SellerBindings.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"

#include <QFile>

namespace SellerBindings {

QString path()
{
    return ProgramFolder::file(QStringLiteral("data/idlist.dat"));
}

QString shortenId(const QString &id)
{
    const qsizetype length = Vb::Len(id);
    // Example: a 70-character identifier with its ":" at 5 keeps "…:" and resumes at 5 + 10 + 5 =
    // 20, so 5 + 51 = 56 characters remain.
    if (length <= 60)
        return id;
    const qsizetype c = Vb::InStr(id, QStringLiteral(":"));
    // With no ":" c is 0, so only the tail is kept.
    return Vb::Left(id, c) + Vb::Mid(id, c + (length - 60) + 5);
}

QString shortenLine(const QString &line, bool *ok)
{
    if (ok)
        *ok = true;
    const qsizetype length = Vb::Len(line);
    if (length <= 150)
        return line;
    const qsizetype one = Vb::InStr(line, QStringLiteral("[1]"));
    const qsizetype two = Vb::InStr(line, QStringLiteral("[2]"));
    // A line without both markers in order has no identifier to shorten.
    if (one == 0 || two == 0 || two < one) {
        if (ok)
            *ok = false;
        return line;
    }
    const qsizetype excess = length - 150;
    // part runs from "[1]" through the end of "[2]", identifier included.
    const QString part = Vb::Mid(line, one, two + 3 - one);
    qsizetype c = Vb::InStr(part, QStringLiteral(":"));
    // With no ":" the cut starts right after "[1]".
    if (c == 0)
        c = 4;
    // Excess + 9 characters after position c are dropped, so the line ends at 141. Example: a line
    // of 160 loses 19.
    return Vb::Replace(line, part, Vb::Left(part, c) + Vb::Mid(part, c + excess + 10));
}

std::optional<QString> lookup(const QString &pageId)
{
    const QString file = path();
    if (!QFile::exists(file))
        return std::nullopt;
    QStringList lines = TextFile::readLines(file);
    bool shortened = false;
    for (QString &line : lines) {
        bool ok = true;
        const QString s = shortenLine(line, &ok);
        // Only lines that were shortened mark the file to be written back.
        if (ok && s != line) {
            line = s;
            shortened = true;
        }
    }
    if (shortened) {
        // Kept as it was when it cannot be written: the next lookup shortens it again.
        QString text;
        for (const QString &l : std::as_const(lines))
            text += l + QStringLiteral("\r\n");
        TextFile::write(file, text);
    }
    // The identifier is shortened as stored so that a long one still finds its line.
    const QString wanted = QStringLiteral("[1]") + shortenId(pageId) + QStringLiteral("[2]");
    for (const QString &line : std::as_const(lines)) {
        const qsizetype at = line.indexOf(wanted);
        if (at < 0)
            continue;
        const qsizetype from = at + wanted.size();
        const qsizetype end = line.indexOf(QStringLiteral("[3]"), from);
        if (end < 0)
            continue; // not a whole binding
        // The key is the text between the end of "[2]" and the next "[3]"; the first whole binding
        // wins.
        return line.mid(from, end - from);
    }
    return std::nullopt;
}

bool append(const QString &pageId, const QString &sellerKey, WriteFailure *why)
{
    const QString file = path();
    // The file is rewritten whole, so an older file in the system code page stays readable.
    QString text = QFile::exists(file) ? TextFile::read(file) : QString();
    // Text that does not end in a line break gets one, so the new binding starts its own line.
    if (!text.isEmpty() && !text.endsWith(u'\n'))
        text += QStringLiteral("\r\n");
    text += QStringLiteral("[1]") + pageId + QStringLiteral("[2]") + sellerKey + QStringLiteral("[3]\r\n");
    return TextFile::write(file, text, why);
}

} // namespace SellerBindings
