#include "waybill/FormPictures.h"

#include "waybill/TemplateFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace FormPictures {

namespace {

struct Cached
{
    QDateTime modified;
    qint64 size = -1;
    QImage image;
};

} // namespace

QImage load(const QString &templateName)
{
    static QHash<QString, Cached> cache;
    if (!TemplateFiles::isValidName(templateName))
        return {};
    const QString path = TemplateFiles::pictureFile(templateName);
    const QFileInfo info(path);
    if (!info.isFile()) {
        cache.remove(path);
        return {};
    }
    const auto it = cache.constFind(path);
    if (it != cache.constEnd() && it->modified == info.lastModified() && it->size == info.size())
        return it->image;
    const QImage image = TemplateFiles::readPicture(templateName);
    if (cache.size() > 64)
        cache.clear();
    if (!image.isNull())
        cache.insert(path, Cached{info.lastModified(), info.size(), image});
    return image;
}

} // namespace FormPictures
