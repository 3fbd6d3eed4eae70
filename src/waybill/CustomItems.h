#pragma once

#include <QString>
#include <QStringList>
#include <array>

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

// The text an item shows and stores for what was typed into the content box: a grave accent
// becomes "~", a line break (CR LF, CR or LF) a blank, and "[ZDYF]" "(ZDYF)", so that a content
// can split neither its record nor the line.
QString contentText(const QString &typed);

// The record of a custom-item label as the save writes it: "ZDYDYX", the content, back style,
// font name, size, alignment, bold, italic, underline, left, top, width and height.
QString recordOf(const SlotLabel &label);
// The record a save puts where the line lacks one: the default record numbered k (0 to 9).
QString placeholderRecord(int k);

// The line a save writes for record j. oldLine is the file's first line (a null string for a
// missing file); a line without "[ZDYF]" counts as the default line. The other positions keep
// their records, positions the line lacks get placeholders, records past the tenth are dropped;
// position j gets the record even when the line is shorter.
QString savedLine(const QString &oldLine, int j, const QString &record);

enum class SaveResult {
    Saved,
    Refused, // the file exists but cannot be read, or the name is refused: logged, not written
    Failed,  // the write failed: logged, the file as it was
};
// `Command_xgkjsx_Click`'s store: record j of the template's file becomes the label's record.
SaveResult save(const QString &templateName, int j, const SlotLabel &label, const QString &tag);

// The place of a dragged item stored on its release: record j of the template's file keeps
// what it holds and takes the label's left, top, width and height (a record the file lacks
// starts from the default record the label was loaded with).
SaveResult savePlace(const QString &templateName, int j, const SlotLabel &label, const QString &tag);
// The record with the label's place in fields 9 to 12 (missing fields from the default record j).
QString withPlace(const QString &record, int j, const SlotLabel &label);

// Zdy_Load: record N mod 10 of the template's file into the label; a record the line lacks is
// the default record.
void Zdy_Load(SlotLabel &label, const QString &templateName, int N);

// Whether the item still shows the hint of an unused item ("鼠标双击编辑自定义打印内容…") and
// is not printed.
bool isHint(const SlotLabel &label);

// The hints of the unused items lie on one another at their place; a text the user placed there
// (saved without moving it) would lie over the next hint and take its double-click. Every hint
// that lies under another item moves down, left as it is, to the first place where it lies under
// none and still on the form (`formHeight` twips high); a hint that finds no such place stays.
// Only unprinted hints move: what prints keeps its place.
void keepHintsClear(std::array<SlotLabel, Count> &items, float formHeight);

} // namespace CustomItems
