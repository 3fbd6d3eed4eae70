/*
 * Locates, reads and writes the files of one waybill template under the program folder. Every path
 * goes through filePath, which throws for a name that fails the check, while the presence checks
 * return false for such a name. Item text is read by joining the file's lines and decoding them,
 * and written by encoding the text into one line. replaceRecord chains the two to swap a record.
 * Pictures are loaded within size limits and scaled down when large. Write failures are logged
 * under the caller's tag, not thrown.
 */
#include "waybill/TemplateFiles.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "waybill/FileCache.h"
#include "waybill/Scrambler.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace TemplateFiles {

QString folderPath()
{
    return ProgramFolder::file(Folder);
}

bool isValidName(const QString &name)
{
    // The extensions add only a dot and letters, so one check covers all three files.
    return ProgramFolder::isSafeName(name + ItemExtension);
}

QString filePath(const QString &name, const QString &extension)
{
    if (!isValidName(name))
        throw VbError::badFileName(name);
    return ProgramFolder::child(Folder, name + extension);
}

static bool isFile(const QString &name, const QString &extension)
{
    // The name is checked first so that filePath cannot throw here.
    return isValidName(name) && QFileInfo(filePath(name, extension)).isFile();
}

bool hasItemFile(const QString &name)
{
    return isFile(name, ItemExtension);
}

bool isPresent(const QString &name)
{
    return isFile(name, ItemExtension) && isFile(name, PictureExtension);
}

QString joinLines(const QString &fileText)
{
    QString joined = fileText;
    joined.remove(u'\r');
    joined.remove(u'\n');
    return joined;
}

QString readItemText(const QString &name)
{
    const QString path = itemFile(name);
    // Checking first makes a missing file throw the not-found error rather than the access error.
    if (!QFileInfo(path).isFile())
        throw VbError::fileNotFound(path);
    bool ok = false;
    const QString text = TextFile::read(path, &ok);
    if (!ok)
        throw VbError::pathAccess(path);
    // A text that does not decode comes back as "" with no error.
    return Str_Decode(joinLines(text));
}

QImage readPicture(const QString &name)
{
    if (!isFile(name, PictureExtension))
        return {};
    QImageReader reader(pictureFile(name));
    reader.setDecideFormatFromContent(true);
    // The size is taken before any pixels are read; a reader that cannot tell the size yields an
    // invalid one, and the picture is refused.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide ||
        qint64(size.width()) * size.height() > MaxPicturePixels)
        return {};
    const qint64 pixels = qint64(size.width()) * size.height();
    double ratio = 1.0;
    if (pixels > ShownPicturePixels) {
        // For example, 8000 × 6000 is 48,000,000 pixels, so the ratio is √12 ≈ 3.464 and the
        // picture is read at 2309 × 1732, about 4,000,000 pixels.
        ratio = std::sqrt(double(pixels) / double(ShownPicturePixels));
        reader.setScaledSize(QSize(std::max(1, int(size.width() / ratio)), std::max(1, int(size.height() / ratio))));
    }
    QImage image = reader.read();
    if (!image.isNull() && ratio > 1.0)
        image.setDevicePixelRatio(double(image.width()) / size.width()); // below 1: fewer pixels than the file's
    return image;
}

static void logFailure(const QString &tag, const VbError &e)
{
    Err_Log(tag, e.number(), e.description());
}

bool writeItemText(const QString &name, const QString &decoded, const QString &tag)
{
    if (!isValidName(name)) {
        logFailure(tag, VbError::badFileName(name));
        return false;
    }
    const QString path = itemFile(name);
    // An empty result would leave a template without items: keep the old file instead.
    const QString encoded = Str_Encode(decoded);
    if (encoded.isEmpty()) {
        logFailure(tag, VbError(VbErr::InvalidCall,
                                QStringLiteral("Template text not saved, it cannot be encoded: %1").arg(name)));
        return false;
    }
    // The folder is created if needed, so the first save of a new template can succeed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    WriteFailure why;
    const bool written = TextFile::writeOneLine(path, encoded, &why);
    // Called after every write attempt, whether the write succeeded or failed.
    fileWritten();
    if (!written) {
        logFailure(tag, why.error());
        return false;
    }
    return true;
}

SaveResult replaceRecord(const QString &name, const QString &oldRecord, const QString &newRecord, const QString &tag)
{
    if (!isValidName(name)) {
        logFailure(tag, VbError::badFileName(name));
        return SaveResult::Failed;
    }
    if (!hasItemFile(name))
        return SaveResult::Missing;
    const QString path = itemFile(name);
    bool ok = false;
    // The lines are joined before decoding because a file may hold its scrambled text on several
    // lines.
    const QString scrambled = joinLines(TextFile::read(path, &ok));
    if (!ok) {
        logFailure(tag, VbError::pathAccess(path));
        return SaveResult::Failed;
    }
    const QString decoded = Str_Decode(scrambled);
    // An empty item file also decodes to "", so it ends here as Failed and is not rewritten.
    if (decoded.isEmpty()) {
        // A file that does not decode is kept for the server's copy to replace.
        logFailure(tag, VbError(VbErr::InvalidCall,
                                QStringLiteral("Template file not saved, it does not decode: %1").arg(path)));
        return SaveResult::Failed;
    }
    const QString replaced = Vb::Replace(decoded, oldRecord, newRecord);
    return writeItemText(name, replaced, tag) ? SaveResult::Saved : SaveResult::Failed;
}

} // namespace TemplateFiles
