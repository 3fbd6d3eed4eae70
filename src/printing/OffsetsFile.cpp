#include "printing/OffsetsFile.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "waybill/Scrambler.h"

#include <QCryptographicHash>
#include <QFile>

namespace OffsetsFile {

namespace {
const QString kSuffix = QStringLiteral(".dat");
const QString kFolder = QStringLiteral("data/set/");
constexpr int kPrefixLetters = 200;
} // namespace

QString fileName(const QString &printerName)
{
    const QString coded = Str_Encode(printerName);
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

bool write(const QString &printerName, const QString &up, const QString &left)
{
    return TextFile::writeOneLine(path(printerName), Vb::Trim(up) + QLatin1Char('|') + Vb::Trim(left));
}

Offsets parse(const QString &line)
{
    const qsizetype bar = Vb::InStr(line, QStringLiteral("|"));
    if (bar == 0)
        throw VbError::invalidCall();
    Offsets o;
    o.left = Vb::CLng(Vb::Mid(line, bar + 1));
    o.up = Vb::CLng(Vb::Left(line, bar - 1));
    return o;
}

bool isFileLine(const QString &line)
{
    return line.contains(QStringLiteral("||"));
}

} // namespace OffsetsFile
