/*
 * Builds the server addresses of a template's two files, fetches both, checks each before anything
 * is written, and then stores them together with the template's Delivery_list row. download is the
 * entry point: it checks the name and id, gets the item file and then the picture, and only after
 * every check passes creates the template folder and hands a FileSet and a row-writing callback to
 * SetWithRow::save. writeDeliveryRow is that callback, and a VbError it throws comes back from
 * download as description text. DownloadFile is a separate single-file fetch through
 * Http::download.
 */
#include "waybill/TemplatePair.h"

#include "common/Cp936.h"
#include "common/DbTransaction.h"
#include "common/Http.h"
#include "common/Recordset.h"
#include "common/SetWithRow.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "waybill/Scrambler.h"
#include "waybill/TemplateFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace TemplatePair {

namespace {

QUrl boardFileUrl(const QString &base, const QString &id, const QString &extension)
{
    QUrl url(base);
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(u'/'))
        path.chop(1);
    path += QStringLiteral("/vqpo/board/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) + extension;
    url.setPath(path, QUrl::StrictMode);
    return url;
}

// True only when Qt's image reader decodes a non-null image, with the format chosen from the bytes
// themselves; an empty or cut-off body gives false.
bool picture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return !reader.read().isNull();
}

} // namespace

bool DownloadFile(const QUrl &url, const QString &localFile)
{
    Http http;
    return http.download(url, localFile, Http::Body::Picture);
}

QUrl itemFileUrl(const QString &base, const QString &id)
{
    return boardFileUrl(base, id, QStringLiteral(".vqg.txt"));
}

QUrl pictureFileUrl(const QString &base, const QString &id)
{
    return boardFileUrl(base, id, QStringLiteral(".vqm.txt"));
}

// The checks run in order and the first one that fails returns its message. A reply counts only
// when it is ok with status 200; an ok reply with another status reports "HTTP <status>", and a
// failed one reports Http's error text.
QString download(Http &http, const QString &base, const TemplateListing &t)
{
    if (!TemplateFiles::isValidName(t.name))
        return QStringLiteral("not a template name: %1").arg(t.name);
    if (t.id.isEmpty())
        return QStringLiteral("no server id for %1").arg(t.name);
    const Http::Reply items = http.get(itemFileUrl(base, t.id), Http::Body::Script);
    if (!items.ok || items.status != 200)
        return QStringLiteral("item file: %1")
            .arg(items.ok ? QStringLiteral("HTTP %1").arg(items.status) : items.error);
    // The item body is decoded from CP936, its lines are joined, and the result goes through
    // Str_Decode; an empty result rejects the file before the picture is requested.
    if (Str_Decode(TemplateFiles::joinLines(Cp936::decodeFile(items.body))).isEmpty())
        return QStringLiteral("item file does not decode");
    const Http::Reply form = http.get(pictureFileUrl(base, t.id), Http::Body::Picture);
    if (!form.ok || form.status != 200)
        return QStringLiteral("picture: %1").arg(form.ok ? QStringLiteral("HTTP %1").arg(form.status) : form.error);
    if (!picture(form.body))
        return QStringLiteral("picture does not read");

    // The row and the two files are kept together or not at all, a kill or a power cut on the
    // way included (SetWithRow).
    QDir().mkpath(TemplateFiles::folderPath());
    // A VbError thrown inside the save, writeDeliveryRow's included, becomes its description, so
    // callers get a message instead of an exception.
    try {
        // The picture first: a template counts as present only once its item file is there too.
        FileSet files;
        files.add(TemplateFiles::pictureFile(t.name), form.body);
        files.add(TemplateFiles::itemFile(t.name), items.body);
        // When SetWithRow refuses or fails, it fills why, and that error's description is the
        // returned message.
        if (WriteFailure why;
            !SetWithRow::save(files, QStringLiteral("Delivery_list ") + t.name, [&] { writeDeliveryRow(t); }, &why))
            return why.error().description();
    } catch (const VbError &e) {
        return e.description();
    }
    // An empty string is the success signal the callers test with isEmpty.
    return {};
}

void writeDeliveryRow(const TemplateListing &t)
{
    Recordset rs;
    rs.Open(QStringLiteral("select * from Delivery_list where Delivery_Name = ?"), {t.name});
    bool found = false;
    // The query already filters by name, but the loop takes only the first row whose text equals
    // the name exactly; when there is none, a new row is added.
    for (; !rs.isEOF(); rs.MoveNext()) {
        if (rs.text(QStringLiteral("Delivery_Name")) == t.name) {
            found = true;
            break;
        }
    }
    if (!found)
        rs.AddNew();
    // For example, alt "x12^34^AB^C" drops "x", and the split with a limit of 3 gives code "12",
    // id "34" and name "AB^C". With alt "x12", only the code is filled and value(1) and value(2)
    // give "".
    const QStringList taobao = Vb::Split(t.alt.mid(1), QStringLiteral("^"), 3);
    try {
        rs.setValue(QStringLiteral("Delivery_Name"), t.name);
        rs.setValue(QStringLiteral("Delivery_StartCode"), QString());
        rs.setValue(QStringLiteral("Delivery_Taobao_code"), taobao.value(0));
        rs.setValue(QStringLiteral("Delivery_Taobao_id"), taobao.value(1));
        rs.setValue(QStringLiteral("Delivery_Taobao_name"), taobao.value(2));
        rs.setValue(QStringLiteral("Delivery_Paipai_code"), QString());
        rs.setValue(QStringLiteral("Delivery_Paipai_id"), QString());
        rs.setValue(QStringLiteral("Delivery_Paipai_name"), QString());
        rs.Update();
    } catch (...) {
        if (rs.isEditing())
            rs.CancelUpdate();
        throw;
    }
}

} // namespace TemplatePair
