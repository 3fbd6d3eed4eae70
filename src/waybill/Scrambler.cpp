#include "waybill/Scrambler.h"

#include "common/Cp936.h"

#include <cmath>
#include <cstdint>

namespace Scrambler {

int charCode(QChar unit)
{
    // One unit at a time: half of a surrogate pair has no code of its own and becomes "?".
    return Cp936::code(QStringView(&unit, 1));
}

} // namespace Scrambler

namespace {

// The character of a code page 936 code; false when the code stands for no single character.
bool codeChar(int code, QChar *out)
{
    // 256 to 32767 have no lead byte; below -32768 is no 16-bit code.
    if (code < -32768 || code > 0xFF)
        return false;
    const QString s = Cp936::fromCode(code < 0 ? code + 65536 : code);
    if (s.size() != 1 || s.at(0) == QChar::ReplacementCharacter)
        return false;
    *out = s.at(0);
    return true;
}

// A number of the code text: an optional "-", digits, and an optional fraction, which is
// rounded half to even. False for anything else or a value outside 16 bits.
bool codeNumber(const QString &text, int *out)
{
    const auto isDigit = [&text](qsizetype at) {
        return text.at(at).unicode() >= u'0' && text.at(at).unicode() <= u'9';
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && text.at(i) == u'-')
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && isDigit(i))
        ++i;
    if (i == digitsStart)
        return false;
    if (i < n && text.at(i) == u'.') {
        ++i;
        const qsizetype fractionStart = i;
        while (i < n && isDigit(i))
            ++i;
        if (i == fractionStart)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok); // C locale: "." is the only decimal mark
    if (!ok)
        return false;
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0)
        return false;
    *out = static_cast<int>(r);
    return true;
}

} // namespace

QString Str_Encode(const QString &text)
{
    QString code;
    code.reserve(text.size() * 4);
    for (const QChar unit : text) {
        code += QString::number(Scrambler::charCode(unit));
        code += u'/';
        if (code.size() > Scrambler::MaxLength)
            return {};
    }
    const int move = Scrambler::Base + Scrambler::shiftFor(code.size());
    QString out(code.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < code.size(); ++i)
        out[i] = QChar(static_cast<char16_t>(code.at(i).unicode() + move));
    return out;
}

QString Str_Decode(const QString &text)
{
    if (text.size() > Scrambler::MaxLength)
        return {};
    const int move = Scrambler::Base + Scrambler::shiftFor(text.size());
    QString result;
    QString number;
    for (const QChar unit : text) {
        const int code = Scrambler::charCode(unit) - move;
        QChar c;
        if (code < -32768 || !codeChar(code, &c))
            return {};
        if (c != u'/') {
            number += c;
            continue;
        }
        int value = 0;
        QChar plain;
        if (!codeNumber(number, &value) || !codeChar(value, &plain))
            return {};
        result += plain;
        number.clear();
    }
    // A tail after the last "/" is not a whole code and is dropped.
    return result;
}
