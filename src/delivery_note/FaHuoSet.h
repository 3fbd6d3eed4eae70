#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The delivery-note format of a sender, `FaHuoSet`: 21 records joined by "[FA]" (none after the
// last), each nine fields joined by "[FAHUO]". There is no escape: a text holding either
// separator cannot be stored (the editor refuses it).
namespace FaHuoSet {

constexpr int ItemCount = 21;
constexpr int FieldCount = 9;

// Fields of a record, in order.
enum Field { Name = 0, Text, Print, FontName, FontSize, Align, Bold, Italic, Underline };

// Stored positions the layout hooks on: the seller block opens at 卖家姓名 and the page
// geometry is fixed at 商品标题 (whatever items stand there in a hand-made format).
constexpr int SellerBlockPosition = 11;
constexpr int GoodsHeaderPosition = 15;

inline const QString RecordSeparator = QStringLiteral("[FA]");
inline const QString FieldSeparator = QStringLiteral("[FAHUO]");

// The 21 item names in stored order.
const QStringList &itemNames();
// Stored position of an item name (compared exactly), or -1.
int positionOf(const QString &name);

// The records of a format as the layout walks them: an empty format is the default one; every
// piece of the split is kept, empty ones included.
QStringList records(const QString &format);
// The fields of a record (an empty record has none).
QStringList fields(const QString &record);
QString joinFields(const QStringList &fields);
QString joinRecords(const QStringList &records);

// Whether the layout lays a record out: its print field exactly "1"; a record too short to
// have one counts as printed.
bool isPrinted(const QStringList &fields);

// A flag field as the label reads it: "0" false, any other number true, the words True and
// False in any case; nothing for other texts (the label keeps what it had).
std::optional<bool> truthValue(const QString &text);
// A font size field in points; nothing for a text that is not a size a font can take.
std::optional<double> fontSize(const QString &text);

// Whether a text the user typed would break the format (it holds "[FA]" or "[FAHUO]").
bool holdsSeparator(const QString &text);

// The 21 records as the editor needs them, by position: records missing at the end, and
// fields missing at the end of a record, come from the default format; fields past the ninth
// are dropped.
QStringList editorRecords(const QString &format);

} // namespace FaHuoSet
