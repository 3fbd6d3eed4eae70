#pragma once

#include <QString>

// The next tracking number of a courier's pre-numbered forms. Numbers are texts; the three
// helpers throw VbError where a digit is read and none stands, or a text is too short or too
// long; Dh_Add turns every failure into the number unchanged.
namespace TrackingNumbers {

// The digits plus one with carry at the same width: "0999" gives "1000", "999" gives "000",
// "" gives "". At most 30 characters.
QString Addstr(const QString &digits);

// 宅急送: the body counts up by one and the last digit (a check digit cycling 0 to 6) goes up by
// one. A last digit 9 would need a check of two characters: that is a failure.
QString zhaijisong_calcutedanhao(const QString &number);

// 顺丰: the body's last digit counts up and the check digit follows the courier's rule; at least
// five characters, the last five digits. The result is also written back into number.
QString Shunfeng_calcutedanhao(QString &number);

// The next number for a courier: a name with a capital "E" uses the S10 check digit of its
// serial, "宅急送" and "顺丰" their own rules (a later rule wins), any other courier the last run
// of digits counted up at its width. "" for "", the number unchanged on any failure.
QString Dh_Add(const QString &number, const QString &courier);

} // namespace TrackingNumbers
