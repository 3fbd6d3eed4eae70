#include "common/Vb.h"

#include "common/Cp936.h"
#include "common/VbError.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace Vb {

namespace {

// TextCompare means case-insensitive; any other Compare value is case-sensitive.
Qt::CaseSensitivity cs(Compare cmp)
{
    return cmp == TextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Val drops these characters anywhere in its text, so "1 2 3" reads as 123.
bool isValSkip(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Reads &H / &O digits; the value is an Integer when it fits 16 bits, else a Long.
double radixValue(const QString &digits, int radix)
{
    // The digits were already checked by readRadix, so each one converts. The value may not pass
    // 32 bits, so "&H100000000" overflows.
    quint64 v = 0;
    for (QChar c : digits) {
        v = v * radix + static_cast<quint64>(QString(c).toInt(nullptr, radix));
        if (v > 0xFFFFFFFFull)
            throw VbError::overflow();
    }
    // Reinterpreted as signed: "&HFFFF" gives -1 as an Integer, "&H10000" gives 65536 as a Long,
    // and "&HFFFFFFFF" gives -1.
    if (v <= 0xFFFF)
        return static_cast<int16_t>(static_cast<uint16_t>(v));
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

// Parses a radix literal at the start of s ("&H1F..."); returns false when s has none.
bool readRadix(const QString &s, double *value, qsizetype *consumed)
{
    // Reading stops at the first character that is not a digit of the radix. "&H" with no digits
    // gives 0 with consumed = 2, which lets callers tell it apart.
    if (s.size() < 2 || s.at(0) != u'&')
        return false;
    const QChar kind = s.at(1).toUpper();
    int radix = 0;
    if (kind == u'H')
        radix = 16;
    else if (kind == u'O')
        radix = 8;
    else
        return false;
    qsizetype i = 2;
    QString digits;
    while (i < s.size()) {
        bool ok = false;
        QString(s.at(i)).toInt(&ok, radix);
        if (!ok)
            break;
        digits += s.at(i);
        ++i;
    }
    *value = digits.isEmpty() ? 0 : radixValue(digits, radix);
    *consumed = i;
    return true;
}

// Text that QLocale rejects and strtod reads as infinite, such as "1e400", overflows. Other
// rejected text gives 0.
double toDoubleChecked(const QString &text)
{
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok) {
        // QLocale refuses out-of-range values; VB raises an overflow for them.
        if (std::isinf(std::strtod(text.toLatin1().constData(), nullptr)))
            throw VbError::overflow();
        return 0;
    }
    if (std::isinf(d))
        throw VbError::overflow();
    return d;
}

// The number form IsNumeric and CDbl accept; fills a normalised C-locale text.
bool numericText(const QString &s, QString *normalised, double *radix, bool *isRadix)
{
    // Only spaces and tabs are trimmed here, not line ends.
    qsizetype b = 0, e = s.size();
    while (b < e && (s.at(b) == u' ' || s.at(b) == u'\t'))
        ++b;
    while (e > b && (s.at(e - 1) == u' ' || s.at(e - 1) == u'\t'))
        --e;
    const QString t = s.mid(b, e - b);
    if (t.isEmpty())
        return false;
    double rv = 0;
    qsizetype used = 0;
    if (readRadix(t, &rv, &used)) {
        // The literal must cover the whole text and have at least one digit, so "&H" and "&H1G"
        // are not numbers.
        if (used != t.size() || used == 2)
            return false;
        *radix = rv;
        *isRadix = true;
        return true;
    }
    *isRadix = false;
    QString out;
    qsizetype i = 0;
    if (t.at(i) == u'+' || t.at(i) == u'-')
        out += t.at(i++);
    int digits = 0;
    // Commas count as group separators only after a digit and are dropped: "1,234.5" becomes
    // "1234.5", while ",5" fails. The test on code below 128 limits digits to ASCII.
    while (i < t.size() && ((t.at(i).isDigit() && t.at(i).unicode() < 128) || (t.at(i) == u',' && digits > 0))) {
        if (t.at(i) != u',') {
            out += t.at(i);
            ++digits;
        }
        ++i;
    }
    if (i < t.size() && t.at(i) == u'.') {
        out += u'.';
        ++i;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            out += t.at(i++);
            ++digits;
        }
    }
    // Fraction digits count too, so ".5" passes while "+" or "." alone fails.
    if (digits == 0)
        return false;
    // D is read as an exponent mark like E: "1D3" becomes "1e3". A mark without digits, as in
    // "1E", fails.
    if (i < t.size() && (t.at(i).toUpper() == u'E' || t.at(i).toUpper() == u'D')) {
        out += u'e';
        ++i;
        if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
            out += t.at(i++);
        int expDigits = 0;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128) {
            out += t.at(i++);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    *normalised = out;
    return true;
}

}  // namespace

qsizetype Len(const QString &s)
{
    return s.size();
}

// Mid("abc", 2) gives "bc"; a start past the end gives "", and a start below 1 raises.
QString Mid(const QString &s, qsizetype start)
{
    if (start < 1)
        throw VbError::invalidCall();
    if (start > s.size())
        return {};
    return s.mid(start - 1);
}

QString Mid(const QString &s, qsizetype start, qsizetype length)
{
    if (start < 1 || length < 0)
        throw VbError::invalidCall();
    if (start > s.size())
        return {};
    return s.mid(start - 1, length);
}

QString Left(const QString &s, qsizetype length)
{
    if (length < 0)
        throw VbError::invalidCall();
    return s.left(length);
}

QString Right(const QString &s, qsizetype length)
{
    if (length < 0)
        throw VbError::invalidCall();
    return s.right(length);
}

qsizetype InStr(const QString &s1, const QString &s2, Compare cmp)
{
    return InStr(1, s1, s2, cmp);
}

// The order of tests matters. An empty s1 gives 0 even for an empty s2. An empty s2 matches at
// start while start is at most len + 1, so InStr(4, "abc", "") is 4 and InStr(5, "abc", "") is 0.
// indexOf's -1 becomes 0.
qsizetype InStr(qsizetype start, const QString &s1, const QString &s2, Compare cmp)
{
    if (start < 1)
        throw VbError::invalidCall();
    if (s1.isEmpty())
        return 0;
    if (s2.isEmpty())
        return start <= s1.size() + 1 ? start : 0;
    if (start > s1.size())
        return 0;
    return s1.indexOf(s2, start - 1, cs(cmp)) + 1;
}

// start = -1 means the end. A match must end at or before position start. For InStrRev("abcabc",
// "bc", 4), from = 2 and the search back from index 2 finds index 1, giving 2.
qsizetype InStrRev(const QString &s1, const QString &s2, qsizetype start, Compare cmp)
{
    if (start == 0 || start < -1)
        throw VbError::invalidCall();
    if (s1.isEmpty())
        return 0;
    if (start == -1)
        start = s1.size();
    if (s2.isEmpty())
        return start <= s1.size() ? start : 0;
    if (start > s1.size())
        return 0;
    const qsizetype from = start - s2.size();
    if (from < 0)
        return 0;
    return s1.lastIndexOf(s2, from, cs(cmp)) + 1;
}

// An empty s gives no elements, not one empty one. limit caps the count, and the last element
// keeps the rest: Split("a|b|c", "|", 2) gives {"a", "b|c"}. A trailing delimiter adds an empty
// last element.
QStringList Split(const QString &s, const QString &delimiter, qsizetype limit, Compare cmp)
{
    if (limit < -1)
        throw VbError::invalidCall();
    if (s.isEmpty() || limit == 0)
        return {};
    if (delimiter.isEmpty() || limit == 1)
        return {s};
    QStringList out;
    qsizetype from = 0;
    while (true) {
        if (limit != -1 && out.size() == limit - 1)
            break;
        const qsizetype at = s.indexOf(delimiter, from, cs(cmp));
        if (at < 0)
            break;
        out << s.mid(from, at - from);
        from = at + delimiter.size();
    }
    out << s.mid(from);
    return out;
}

QString Join(const QStringList &list, const QString &delimiter)
{
    return list.join(delimiter);
}

// The result starts at position start and drops the text before it: Replace("abcabc", "a", "x", 3)
// gives "cxbc".
QString Replace(const QString &s, const QString &find, const QString &with, qsizetype start, qsizetype count,
                Compare cmp)
{
    if (start < 1 || count < -1)
        throw VbError::invalidCall();
    if (s.isEmpty() || start > s.size())
        return {};
    const QString tail = s.mid(start - 1);
    if (find.isEmpty() || count == 0)
        return tail;
    QString out;
    qsizetype from = 0, done = 0;
    while (count == -1 || done < count) {
        const qsizetype at = tail.indexOf(find, from, cs(cmp));
        if (at < 0)
            break;
        out += QStringView(tail).mid(from, at - from);
        out += with;
        from = at + find.size();
        ++done;
    }
    out += QStringView(tail).mid(from);
    return out;
}

// Only spaces are trimmed; tabs stay.
QString LTrim(const QString &s)
{
    qsizetype b = 0;
    while (b < s.size() && s.at(b) == u' ')
        ++b;
    return s.mid(b);
}

QString RTrim(const QString &s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1) == u' ')
        --e;
    return s.left(e);
}

QString Trim(const QString &s)
{
    return LTrim(RTrim(s));
}

// Cased one QChar at a time, so the length never changes.
QString UCase(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = c.toUpper();
    return out;
}

QString LCase(const QString &s)
{
    QString out = s;
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

QString Space(qsizetype n)
{
    if (n < 0)
        throw VbError::invalidCall();
    return QString(n, u' ');
}

QString String(qsizetype n, QChar c)
{
    if (n < 0)
        throw VbError::invalidCall();
    return QString(n, c);
}

// Val never raises for malformed text, only for overflow. It stops at the first character that
// does not fit: "12.3.4" gives 12.3, " 1 2abc" gives 12, "1,000" gives 1 and "&HFF" gives 255.
double Val(const QString &s)
{
    QString t;
    t.reserve(s.size());
    for (QChar c : s) {
        if (!isValSkip(c))
            t += c;
    }
    double rv = 0;
    qsizetype used = 0;
    if (readRadix(t, &rv, &used))
        return rv;
    QString num;
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == u'+' || t.at(i) == u'-'))
        num += t.at(i++);
    bool point = false;
    int digits = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        if (c.unicode() >= u'0' && c.unicode() <= u'9') {
            ++digits;
            num += c;
        } else if (c == u'.' && !point) {
            point = true;
            num += c;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        return 0;
    // An exponent mark without digits is ignored, so "3E" gives 3 instead of failing.
    if (i < t.size() && (t.at(i).toUpper() == u'E' || t.at(i).toUpper() == u'D')) {
        QString ex = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < t.size() && (t.at(j) == u'+' || t.at(j) == u'-'))
            ex += t.at(j++);
        int expDigits = 0;
        while (j < t.size() && t.at(j).unicode() >= u'0' && t.at(j).unicode() <= u'9') {
            ex += t.at(j++);
            ++expDigits;
        }
        if (expDigits > 0)
            num += ex;
    }
    // "5." becomes "5" before the conversion.
    if (num.endsWith(u'.'))
        num.chop(1);
    return toDoubleChecked(num);
}

bool IsNumeric(const QString &s)
{
    QString norm;
    double rv = 0;
    bool radix = false;
    // Overflow is caught here, so "1e999" and "&H100000000" count as not numeric instead of
    // raising.
    try {
        // A radix literal beyond a Long overflows while it is read: not a number either.
        if (!numericText(s, &norm, &rv, &radix))
            return false;
        if (radix)
            return true;
        toDoubleChecked(norm);
    } catch (const VbError &) {
        return false;
    }
    return true;
}

double CDbl(const QString &s)
{
    QString norm;
    double rv = 0;
    bool radix = false;
    // Text that IsNumeric rejects, including "", raises a type mismatch here.
    if (!numericText(s, &norm, &rv, &radix))
        throw VbError::typeMismatch();
    return radix ? rv : toDoubleChecked(norm);
}

int16_t CInt(double v)
{
    if (std::isnan(v))
        throw VbError::overflow();
    // In the default rounding mode, halves go to the even neighbour: CInt(2.5) is 2 and CInt(3.5)
    // is 4.
    const double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0)
        throw VbError::overflow();
    return static_cast<int16_t>(r);
}

int16_t CInt(const QString &s)
{
    return CInt(CDbl(s));
}

int32_t CLng(double v)
{
    if (std::isnan(v))
        throw VbError::overflow();
    const double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0)
        throw VbError::overflow();
    return static_cast<int32_t>(r);
}

int32_t CLng(const QString &s)
{
    return CLng(CDbl(s));
}

// The number is rounded to 15 significant digits, and trailing zeros are then dropped. Exponents
// from -4 to 14 print in plain form: 100 gives "100", 1.5 gives "1.5" and 0.0001 gives "0.0001".
// Others use E form: 1e15 gives "1E+15" and 0.00001 gives "1E-05".
QString CStr(double v)
{
    if (v == 0 || std::isnan(v))
        return QStringLiteral("0");
    // 15 significant digits, then the shortest form of them.
    const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde+XX
    const qsizetype ePos = e.indexOf(u'e');
    QString digits = e.left(ePos);
    digits.remove(u'.');
    int exponent = e.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out = v < 0 ? QStringLiteral("-") : QString();
    if (exponent >= 15 || exponent < -4) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += u'.' + digits.mid(1);
        out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
        out += QStringLiteral("%1").arg(std::abs(exponent), 2, 10, QLatin1Char('0'));
    } else if (exponent >= 0) {
        if (digits.size() <= exponent + 1) {
            out += digits + QString(exponent + 1 - digits.size(), u'0');
        } else {
            out += digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
        }
    } else {
        out += QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
    }
    return out;
}

QString CStr(qint64 v)
{
    return QString::number(v);
}

int Asc(const QString &s)
{
    if (s.isEmpty())
        throw VbError::invalidCall();
    // A surrogate pair is taken as one character, so its code-page code is looked up whole.
    const qsizetype n = (s.size() > 1 && s.at(0).isHighSurrogate() && s.at(1).isLowSurrogate()) ? 2 : 1;
    return Cp936::code(QStringView(s).left(n));
}

QString Chr(int code)
{
    if (code < -32768 || code > 65535)
        throw VbError::invalidCall();
    // A negative code is read as its unsigned 16-bit value: -1 is looked up as 65535.
    const QString c = Cp936::fromCode(code < 0 ? code + 65536 : code);
    // A code that stands for no character of the code page.
    if (c.isEmpty())
        throw VbError::invalidCall();
    return c;
}

int AscW(const QString &s)
{
    if (s.isEmpty())
        throw VbError::invalidCall();
    // The first UTF-16 unit is returned as signed 16-bit, so U+FFFF gives -1.
    return static_cast<int16_t>(s.at(0).unicode());
}

QString ChrW(int code)
{
    if (code < -32768 || code > 65535)
        throw VbError::invalidCall();
    // The inverse of AscW: -1 gives U+FFFF.
    if (code < 0)
        code += 65536;
    return QString(QChar(static_cast<char16_t>(code)));
}

}  // namespace Vb
