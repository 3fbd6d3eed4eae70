/*
 * Loads a template's form picture through one shared cache keyed by its file; refused names bypass
 * the cache and null images are not kept.
 */
#include "waybill/FormPictures.h"

#include "waybill/FileCache.h"
#include "waybill/TemplateFiles.h"

namespace FormPictures {

QImage load(const QString &templateName)
{
    static FileCache<QImage> pictures;
    if (!TemplateFiles::isValidName(templateName))
        return {};
    return pictures.get(
        TemplateFiles::pictureFile(templateName),
        [&](const QString &) { return TemplateFiles::readPicture(templateName); },
        [](const QImage &image) { return !image.isNull(); });
}

} // namespace FormPictures
