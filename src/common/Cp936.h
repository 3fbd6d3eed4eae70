#pragma once

#include <QByteArray>
#include <QString>

// Code page 936 (GBK), the code page the system computes on, and the reading rule of text files.
namespace Cp936 {

// The GBK bytes of a text; a character GBK lacks becomes "?".
QByteArray bytes(const QString &text);

// A text from GBK bytes.
QString text(const QByteArray &gbk);

// Text file bytes: UTF-8 when they are valid UTF-8 (a BOM is dropped), otherwise GB18030.
QString decodeFile(const QByteArray &data);

}  // namespace Cp936
