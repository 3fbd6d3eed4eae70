#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Text and number functions with the run time's semantics. QString is UTF-16 like the run
// time's strings, so lengths and positions (1-based) mean the same; these functions keep the
// edge cases where QString's own calls differ. Invalid arguments raise VbError as VB does.
namespace Vb {

enum Compare { BinaryCompare = 0, TextCompare = 1 };

qsizetype Len(const QString &s);
QString Mid(const QString &s, qsizetype start);                  // start >= 1
QString Mid(const QString &s, qsizetype start, qsizetype length);  // length >= 0
QString Left(const QString &s, qsizetype length);
QString Right(const QString &s, qsizetype length);

// Position of s2 in s1 from start (1-based), 0 when absent.
qsizetype InStr(const QString &s1, const QString &s2, Compare cmp = BinaryCompare);
qsizetype InStr(qsizetype start, const QString &s1, const QString &s2, Compare cmp = BinaryCompare);
// Last position of s2 in s1 at or before start (-1: from the end).
qsizetype InStrRev(const QString &s1, const QString &s2, qsizetype start = -1, Compare cmp = BinaryCompare);

// "" gives no elements; an empty delimiter gives the whole text; limit -1 means all.
QStringList Split(const QString &s, const QString &delimiter = QStringLiteral(" "), qsizetype limit = -1,
                  Compare cmp = BinaryCompare);
QString Join(const QStringList &list, const QString &delimiter = QStringLiteral(" "));
// The result starts at start (as VB's does); an empty find leaves the text as it is.
QString Replace(const QString &s, const QString &find, const QString &with, qsizetype start = 1,
                qsizetype count = -1, Compare cmp = BinaryCompare);

// Blanks (U+0020) only: tabs, line breaks and ideographic spaces stay.
QString Trim(const QString &s);
QString LTrim(const QString &s);
QString RTrim(const QString &s);
// One character for one: the length never changes.
QString UCase(const QString &s);
QString LCase(const QString &s);
QString Space(qsizetype n);
QString String(qsizetype n, QChar c);

// The leading number of a text: blanks, tabs and line feeds are skipped anywhere, "." is the
// only decimal point, E or D start an exponent, &H and &O give hexadecimal and octal.
double Val(const QString &s);
// Whether the text reads as a number: blanks around, a sign, digits with "," groups, a decimal
// point, an exponent; or &H / &O.
bool IsNumeric(const QString &s);
// Text to Double; raises type mismatch (13) when it does not read as a number.
double CDbl(const QString &s);
// Halves to even; overflow (6) out of range.
int16_t CInt(double v);
int16_t CInt(const QString &s);
int32_t CLng(double v);
int32_t CLng(const QString &s);
// A number in the general form: at most 15 significant digits, E-notation from 1E+15 and
// below 1E-04 ("1E+15", "1.5E-05"), "0.5" for a half.
QString CStr(double v);
QString CStr(qint64 v);

// Code page 936 codes as signed 16-bit values: "中" is -10544 (&HD6D0).
int Asc(const QString &s);
QString Chr(int code);
// UTF-16 code units as signed 16-bit values.
int AscW(const QString &s);
QString ChrW(int code);

}  // namespace Vb
