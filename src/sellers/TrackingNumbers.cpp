/*
 * Works out the next number of a pre-numbered courier form from the current one. Dh_Add splits the
 * text into a prefix, the last run of digits and a suffix. It then picks a rule from the courier's
 * name: increment with a fresh S10 check digit, zhaijisong_calcutedanhao or
 * Shunfeng_calcutedanhao, the last two counting through Addstr. Every digit is read through
 * digitAt, so a missing or non-digit character throws a VbError, which Dh_Add catches to return
 * the number unchanged.
 */
#include "sellers/TrackingNumbers.h"

#include "common/VbError.h"

namespace TrackingNumbers {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Throws typeMismatch both for a position outside the text and for a character outside 0 to 9, so
// a caller can read at size() - 1 of an empty text and still get a VbError.
int digitAt(const QString &text, qsizetype i)
{
    if (i < 0 || i >= text.size() || !isDigit(text.at(i)))
        throw VbError::typeMismatch();
    return text.at(i).unicode() - u'0';
}

// Counts a digit string up by one from its last digit; a string of nines (or none) fails.
QString increment(QString digits)
{
    // Example: "0999" turns nines into zeros from the right until the 0 becomes 1, giving "1000"
    // at the same width; "99" and "" reach the throw.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        const int d = digitAt(digits, i);
        if (d < 9) {
            digits[i] = QChar(u'0' + d + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    throw VbError::overflow();
}

// The S10 check digit over the last eight digits of a serial.
int s10Check(const QString &serial)
{
    if (serial.size() < 8)
        throw VbError::invalidCall();
    static constexpr int weights[8] = {8, 6, 4, 2, 3, 5, 9, 7};
    const qsizetype first = serial.size() - 8;
    int sum = 0;
    for (int k = 0; k < 8; ++k)
        sum += digitAt(serial, first + k) * weights[k];
    // Example: serial "12345678" gives 8+12+12+8+15+30+63+56 = 204, and 204 % 11 = 6, so the check
    // is 5. A remainder of 0 gives 11, which maps to 5, and a remainder of 1 gives 10, which maps
    // to 0.
    const int c = 11 - sum % 11;
    return c == 11 ? 5 : c == 10 ? 0 : c;
}

} // namespace

QString Addstr(const QString &digits)
{
    if (digits.size() > 30)
        throw VbError::overflow();
    QString out = digits;
    for (qsizetype i = out.size() - 1; i >= 0; --i) {
        // Nines roll over without being read, so only the rightmost non-nine character goes
        // through digitAt; an all-nine text wraps to zeros instead of failing.
        if (out.at(i) == u'9') {
            out[i] = u'0';
            continue;
        }
        out[i] = QChar(u'0' + digitAt(out, i) + 1);
        break;
    }
    return out;
}

QString zhaijisong_calcutedanhao(const QString &number)
{
    // Example: "1236" gives a check of 7, which wraps to 0, and the body "123" becomes "124", so
    // the result is "1240"; "1235" gives "1246".
    int check = digitAt(number, number.size() - 1) + 1;
    if (check == 7)
        check = 0;
    if (check > 9)
        throw VbError::overflow();
    return Addstr(number.left(number.size() - 1)) + QString::number(check);
}

QString Shunfeng_calcutedanhao(QString &number)
{
    const qsizetype n = number.size();
    if (n < 5)
        throw VbError::invalidCall();
    digitAt(number, n - 5); // read, not used otherwise
    const int d4 = digitAt(number, n - 4);
    const int d3 = digitAt(number, n - 3);
    const int d2 = digitAt(number, n - 2);
    const int d1 = digitAt(number, n - 1);
    const int d1or10 = d1 == 0 ? 10 : d1;
    QString body = number.left(n - 2);
    // Example "12395": d3 = 3, d2 = 9, d1 = 5, so c starts at 14. b reaches 10 and becomes 0, and
    // the body "123" becomes "124". With d3 = 3 the offset is 6, so e = 4 + 6 = 10, which wraps to
    // 0: "12400". For "12345", c = 14 wraps to 4 and b = 5, giving "12354".
    int c = (d3 == 9 && d2 == 9) ? d1or10 - 1 + (d4 % 2 == 0 ? 4 : 3) : d1 + 9;
    int b = d2 + 1;
    if (b == 10) {
        b = 0;
        body = Addstr(body);
        if (d3 <= 8) {
            int e = d1or10 - 1 + ((d3 == 3 || d3 == 6) ? 6 : 7);
            if (e >= 10)
                e -= 10;
            c = e;
        }
    }
    if (c >= 10)
        c -= 10;
    number = body + QString::number(b) + QString::number(c);
    return number;
}

QString Dh_Add(const QString &number, const QString &courier)
{
    if (number.isEmpty())
        return {};
    try {
        // From the right: the suffix (not digits), the last run of digits, the prefix.
        qsizetype end = number.size();
        while (end > 0 && !isDigit(number.at(end - 1)))
            --end;
        qsizetype start = end;
        while (start > 0 && isDigit(number.at(start - 1)))
            --start;
        const QString prefix = number.left(start);
        const QString digits = number.mid(start, end - start);
        const QString suffix = number.mid(end);

        // Later tests overwrite mode, so a name containing both "E" and 顺丰 takes the 顺丰 rule.
        char mode = 0;
        if (courier.contains(u'E'))
            mode = 'E';
        if (courier.contains(QStringLiteral("宅急送")))
            mode = 'Z';
        if (courier.contains(QStringLiteral("顺丰")))
            mode = 'S';
        switch (mode) {
        case 'E': {
            if (digits.isEmpty())
                throw VbError::invalidCall();
            // The run's last digit is the old check digit: it is dropped, the serial before it
            // counts up and a new check is appended. Example "EA123456785CN": the serial becomes
            // "12345679", the weights sum to 211, 211 % 11 = 2, check 9, giving "EA123456799CN". A
            // run of one digit leaves an empty serial, and increment then fails.
            const QString serial = increment(digits.left(digits.size() - 1));
            return prefix + serial + QString::number(s10Check(serial)) + suffix;
        }
        // The 顺丰 and 宅急送 rules get the whole text, prefix and suffix included, so a letter where
        // they read a digit fails back to the number unchanged; the copy lets
        // Shunfeng_calcutedanhao write back without touching the const argument.
        case 'S': {
            QString whole = number;
            return Shunfeng_calcutedanhao(whole);
        }
        case 'Z':
            return zhaijisong_calcutedanhao(number);
        default:
            if (digits.isEmpty())
                throw VbError::invalidCall();
            return prefix + increment(digits) + suffix;
        }
    } catch (const VbError &) {
        return number;
    }
}

} // namespace TrackingNumbers
