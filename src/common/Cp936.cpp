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
    QByteArray b;
    if (code < 256) {
        b.append(static_cast<char>(code));
    } else {
        b.append(static_cast<char>(code >> 8));
        b.append(static_cast<char>(code & 0xFF));
    }
    return text(b);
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
