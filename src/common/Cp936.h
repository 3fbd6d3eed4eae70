#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Code page 936 (GBK), the code page the system computes on, and the reading rule of text files.
namespace Cp936 {

// The GBK bytes of a text; a character GBK lacks becomes "?", and so does half of a surrogate
// pair standing alone (at the end of the text too).
QByteArray bytes(QStringView text);

// A text from GBK bytes.
QString text(const QByteArray &gbk);

// The code of one character (one UTF-16 unit or a surrogate pair) as the run time gives it:
// a single byte as 0 to 255, a double byte as a signed 16-bit value ("中" is -10544), "?" (63)
// for a character GBK lacks. 63 for an empty view as well.
int code(QStringView character);

// The one character of a code from 0 to 65535: one byte below 256 (0x80 is "€"), else a lead
// byte (0x81 to 0xFE) and a trail byte (0x40 to 0xFE but 0x7F). Empty for a code that stands
// for no character: a lead byte alone, 0xFF, a high byte that leads nothing.
QString fromCode(int code);

// Text file bytes: UTF-8 when they are valid UTF-8 (a BOM is dropped), otherwise GB18030.
QString decodeFile(const QByteArray &data);

}  // namespace Cp936
