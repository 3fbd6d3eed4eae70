#include "common/Cp936.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>

namespace Cp936 {

QByteArray bytes(QStringView text)
{
    // The GBK converter writes one "?" for each character it lacks (a surrogate pair counts
    // as one character, as the Windows code page conversion treats it). Stateless: each call
    // starts afresh, so one converter per thread serves every call.
    thread_local QStringEncoder enc("GBK", QStringConverter::Flag::Stateless);
    QByteArray out = enc.encode(text);
    // The converter holds back a high surrogate at the end, waiting for its pair.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        out += '?';
    return out;
}

QString text(const QByteArray &gbk)
{
    thread_local QStringDecoder dec("GBK", QStringConverter::Flag::Stateless);
    return dec.decode(gbk);
}

int code(QStringView character)
{
    if (character.size() == 1 && character.front().unicode() < 0x80)
        return character.front().unicode();
    const QByteArray b = bytes(character);
    if (b.isEmpty())
        return '?';
    if (b.size() == 1)
        return static_cast<unsigned char>(b.at(0));
    const auto word =
        static_cast<uint16_t>((static_cast<unsigned char>(b.at(0)) << 8) | static_cast<unsigned char>(b.at(1)));
    return static_cast<int16_t>(word);
}

QString fromCode(int code)
{
    if (code >= 0 && code < 0x80)
        return QString(QChar(static_cast<char16_t>(code)));
    if (code == 0x80)
        return QStringLiteral("\u20AC");
    // Every other single byte is a lead byte alone or 0xFF, neither a character. The
    // converter would drop a lead byte without its trail, or turn a byte that is no lead into a
    // character of its own and the next into another, so a pair is checked before it is read.
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    if (code < 0x100 || code > 0xFFFF || lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE ||
        trail == 0x7F)
        return {};
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const QString s = text(QByteArray(pair, 2));
    if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter)
        return {};
    return s;
}

QString decodeFile(const QByteArray &data)
{
    QByteArray body = data;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(body);
    if (!utf8.hasError())
        return s;
    QStringDecoder gb("GB18030");
    return gb.decode(body);
}

}  // namespace Cp936
