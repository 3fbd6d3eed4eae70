#pragma once

#include <QString>
#include <QStringList>

struct SlotLabel;

// The ten custom texts of a template, kept in the first line of its ".dat" file: ten records
// joined by "[ZDYF]", each of thirteen fields joined by "`" (tag, content, back style, font name,
// size, alignment, bold, italic, underline, left, top, width, height).
namespace CustomItems {

inline const QString RecordSeparator = QStringLiteral("[ZDYF]");
constexpr int Count = 10;

// Record j (0 to 9) of the default line.
QString defaultRecord(int j);
QString defaultLine();

// The records of a template's file: its first line cut at "[ZDYF]"; the default line when the
// file is missing, unreadable, its name refused, or its first line empty.
QStringList records(const QString &templateName);

// A record's fields on a custom-item label. The label first takes the default record's look, so
// a field that is missing or does not convert leaves the default, never another template's text.
void apply(SlotLabel &label, const QString &record, int j);

// Zdy_Load: record N mod 10 of the template's file into the label; a record the line lacks is
// the default record.
void Zdy_Load(SlotLabel &label, const QString &templateName, int N);

} // namespace CustomItems
