/*
 * Names, reads and writes the one-line offsets file of a printer, and checks such a line.
 * fileName, path, exists, readLine and write all go through the same coded name, so a file written
 * under a printer name is read back under that name. parse accepts only two signed whole numbers
 * joined by "|", and isFileLine tests for the courier-file marker instead.
 */
#include "printing/OffsetsFile.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "waybill/Scrambler.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

namespace OffsetsFile {

namespace {
const QString kSuffix = QStringLiteral(".dat");
const QString kFolder = QStringLiteral("data/set/");
constexpr int kPrefixLetters = 200;
} // namespace

QString fileName(const QString &printerName)
{
    const QString coded = Str_Encode(printerName);
    // An empty coded name also takes the hashed form, giving "-" + 32 hex digits + ".dat". The
    // hashed form is at most 200 + 1 + 32 + 4 = 237 characters.
    if (!coded.isEmpty() && (coded + kSuffix).toUtf8().size() <= MaxNameBytes)
        return coded + kSuffix;
    const QByteArray digest = QCryptographicHash::hash(printerName.toUtf8(), QCryptographicHash::Md5).toHex();
    return coded.left(kPrefixLetters) + QLatin1Char('-') + QString::fromLatin1(digest) + kSuffix;
}

QString path(const QString &printerName)
{
    return ProgramFolder::file(kFolder + fileName(printerName));
}

bool exists(const QString &printerName)
{
    return QFile::exists(path(printerName));
}

QString readLine(const QString &printerName, bool *ok)
{
    return TextFile::readFirstLine(path(printerName), ok);
}

QString line(const QString &up, const QString &left)
{
    // Blanks around either part are dropped: " 57 " and "-113" give "57|-113".
    return Vb::Trim(up) + QLatin1Char('|') + Vb::Trim(left);
}

bool write(const QString &printerName, const QString &up, const QString &left, WriteFailure *why)
{
    return TextFile::writeOneLine(path(printerName), line(up, left), why);
}

std::optional<Offsets> parse(const QString &line)
{
    // The pattern allows up to five digits, so "40000|0" matches and only the range check below
    // rejects it. Blanks or a sign "+" fail the match.
    static const QRegularExpression form(QStringLiteral("^(-?[0-9]{1,5})\\|(-?[0-9]{1,5})$"));
    const QRegularExpressionMatch m = form.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const int up = m.captured(1).toInt();
    const int left = m.captured(2).toInt();
    if (up < -32768 || up > 32767 || left < -32768 || left > 32767)
        return std::nullopt;
    return Offsets{up, left};
}

bool isFileLine(const QString &line)
{
    return line.contains(QStringLiteral("||"));
}

} // namespace OffsetsFile
