#include "command/DataFiles.h"

#include "common/TextFile.h"
#include "common/Vb.h"
#include "orders/ListPage.h"

#include <QFileInfo>

namespace DataFiles {

namespace {

// False when there is no file to read; a file too large is found but not read.
bool sizeUp(const QString &path, Contents &c)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    c.found = true;
    c.tooLarge = info.size() > MaxFileBytes;
    return !c.tooLarge;
}

} // namespace

bool tooLarge(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > MaxFileBytes;
}

Contents readWaybillFile(const QString &path, const Decoder &decode)
{
    Contents c;
    if (!sizeUp(path, c))
        return c;
    const QString text = TextFile::readLines(path).join(QString());
    c.records = Vb::Split(text, QStringLiteral("[P]"));
    for (QString &record : c.records) {
        try {
            record = decode ? decode(record) : record;
        } catch (const std::exception &) {
            record.clear();
        }
    }
    c.count = static_cast<int>(c.records.size());
    c.pageCount = ListPage::pageCount(c.count);
    return c;
}

Contents readDeliveryNoteFile(const QString &path)
{
    Contents c;
    if (!sizeUp(path, c))
        return c;
    QString text;
    for (const QString &line : TextFile::readLines(path))
        text += line + QStringLiteral("\r\n");
    c.records = Vb::Split(text, QStringLiteral("\r\n\r\n"));
    c.count = static_cast<int>(c.records.size());
    // An odd number of blank lines at the end leaves a last piece of one line break: it holds
    // no note either.
    auto blank = [](QString r) { return r.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).isEmpty(); };
    while (c.count > 0 && blank(c.records.at(c.count - 1)))
        --c.count;
    c.pageCount = ListPage::pageCount(c.count);
    return c;
}

} // namespace DataFiles
