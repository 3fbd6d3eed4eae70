#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Readers of the two data files that open the main program by association. Both are text in
// the system's code page (read as UTF-8 when valid, else GB18030); the system never writes them.
namespace DataFiles {

using Decoder = std::function<QString(const QString &)>;

// A data file holds the orders of a print run: a few megabytes at most. A larger file is not
// one of them and is refused before anything of it is read (it would be read whole).
constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

// Whether there is a file at `path` larger than MaxFileBytes (nothing of it is read).
bool tooLarge(const QString &path);

struct Contents
{
    bool found = false; // false: no file at the path, nothing read
    bool tooLarge = false; // the file is larger than MaxFileBytes: nothing read
    QStringList records;
    int count = 0;     // records shown
    int pageCount = 0; // 10-record pages (waybill files)
};

// Waybill data file (".vqk"): the lines joined with nothing between them, cut at every "[P]"
// (the text before the first one is the first record), each record decoded. A record that
// cannot be decoded stays as an empty text.
Contents readWaybillFile(const QString &path, const Decoder &decode);

// Delivery-note data file (".vqf"): the lines each followed by CR LF, cut at every empty line;
// records at the end that hold nothing but line breaks are not counted.
Contents readDeliveryNoteFile(const QString &path);

} // namespace DataFiles
