#pragma once

#include <QString>
#include <QUrl>

class Http;

// A template as the vendor's server lists it: the courier name, the server id of its two files,
// and the alt text (one leading character, then the Taobao code "^" id "^" name).
struct TemplateListing
{
    QString name;
    QString id;
    QString alt;
};

// Downloads of template files. The two files of a template are kept only as a pair: both are
// fetched first, and only when both arrived whole do they replace the template's files.
namespace TemplatePair {

// DownloadFile(URL, LocalFile): the resource stored as the file, replacing it only when it arrived
// whole with status 200. True on success; nothing shown, nothing logged.
bool DownloadFile(const QUrl &url, const QString &localFile);

// The server addresses of a template's item file and picture: base + "/vqpo/board/" + id +
// ".vqg.txt" or ".vqm.txt", the id percent-encoded (it stays one name in the path).
QUrl itemFileUrl(const QString &base, const QString &id);
QUrl pictureFileUrl(const QString &base, const QString &id);

// Fetches both files of a listed template. Only when both came with status 200, the item file
// decodes to a non-empty text and the picture reads as a picture are the template's ".vqg" and
// ".vqm" replaced and its `Delivery_list` row written (the first row of that name, or a new one).
// The row is written in a transaction kept only once both files are in place. Returns "" on
// success, otherwise what went wrong; then neither the files nor the row were changed.
QString download(Http &http, const QString &base, const TemplateListing &t);

// The `Delivery_list` row of a template, found by its exact name or added: the name, an empty
// start code, the alt text after its first character cut at "^" into the Taobao code, id and name
// (the rest after the second "^"), empty Paipai columns. Throws VbError when the row cannot be
// written (a value past its column's width, no database).
void writeDeliveryRow(const TemplateListing &t);

} // namespace TemplatePair
