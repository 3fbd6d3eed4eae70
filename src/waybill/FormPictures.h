#pragma once

#include <QImage>
#include <QString>

// The form pictures of the templates (".vqm", read by content), each read once and kept while its
// file stays as it was: ten slots of one courier share one image.
namespace FormPictures {

// A null image when the file is missing, its name refused, or it does not read as a picture.
QImage load(const QString &templateName);

} // namespace FormPictures
