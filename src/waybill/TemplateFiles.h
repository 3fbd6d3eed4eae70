#pragma once

#include <QImage>
#include <QString>

// The files of the waybill templates. Template N (the courier name, used exactly as stored) has
// three files in the program folder's data/delivery:
//   N.vqg  the print items, scrambled (Str_Encode) on one or more lines
//   N.vqm  the picture of the courier's blank form, in any format the picture loader reads
//   N.dat  the ten custom items (first line)
// A name that would leave that folder (separators, "..", control characters) is refused.
namespace TemplateFiles {

inline const QString Folder = QStringLiteral("data/delivery");
inline const QString ItemExtension = QStringLiteral(".vqg");
inline const QString PictureExtension = QStringLiteral(".vqm");
inline const QString CustomExtension = QStringLiteral(".dat");

// The template folder, matched case-insensitively to an existing "Data/Delivery".
QString folderPath();

// Whether a template name stays inside the template folder with every extension.
bool isValidName(const QString &name);

// The path of one file of a template; throws VbError 52 for a refused name.
QString filePath(const QString &name, const QString &extension);
inline QString itemFile(const QString &name)
{
    return filePath(name, ItemExtension);
}
inline QString pictureFile(const QString &name)
{
    return filePath(name, PictureExtension);
}
inline QString customFile(const QString &name)
{
    return filePath(name, CustomExtension);
}

// Whether the item file exists (false for a refused name).
bool hasItemFile(const QString &name);
// Whether the template can be rendered: both the item file and the picture exist.
bool isPresent(const QString &name);

// The scrambled text of an item file: every line break removed, so all non-empty lines stand
// together in file order.
QString joinLines(const QString &fileText);

// The decoded item text of template N ("" when the file does not decode). Throws VbError 52 for
// a refused name, 53 for a missing file, 75 for an unreadable one.
QString readItemText(const QString &name);

// Writes the decoded item text scrambled as one line (CR LF at the end), replacing the item
// file whole. When the text cannot be encoded, or encodes to nothing, or the name is refused, or
// the write fails, the old file stays as it was, a line goes to the error log under the tag and
// the result is false.
bool writeItemText(const QString &name, const QString &decoded, const QString &tag);

// The form picture; the content decides the format, not the extension. A null image when the
// file is missing, refused or unreadable. A picture of more than MaxPictureSide pixels across or
// more than MaxPicturePixels in all is refused (it is no scan of a form); one of more than
// ShownPicturePixels is read scaled down to that many, with its device pixel ratio set so that
// its size in twips (the paper's) stays that of the file: the screen shows a form at a fifteenth
// of a pixel per twip, far below such a picture's detail.
constexpr int MaxPictureSide = 20000;
constexpr qint64 MaxPicturePixels = 64'000'000;
constexpr qint64 ShownPicturePixels = 4'000'000;
QImage readPicture(const QString &name);

enum class SaveResult {
    Saved,   // the file was rewritten (also when the old record was not found)
    Missing, // no item file: nothing written; the caller warns and fetches the template again
    Failed,  // logged under the tag; the file is unchanged
};

// The editor's save: every occurrence of the old record in the decoded text is replaced by the
// new one (exact, left to right, no rescans) and the text is written back. A file that no longer
// decodes is not overwritten.
SaveResult replaceRecord(const QString &name, const QString &oldRecord, const QString &newRecord, const QString &tag);

} // namespace TemplateFiles
