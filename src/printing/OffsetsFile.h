#pragma once

#include <QString>
#include <optional>

struct WriteFailure;

// The offsets file of a waybill printer, data/set/<coded printer name>.dat: one line, the up
// offset, "|", the left offset, in twips ("57|-113"); a line holding "||" marks the pseudo
// printer that writes courier files. The print readiness check reads it; the printer dialog and
// the offset adjustment on the preview write it.
namespace OffsetsFile {

// Longest file name the file systems take, in bytes.
constexpr int MaxNameBytes = 255;

// The file name of a printer's offsets: Str_Encode(printer name) + ".dat", as the files stored
// so far are named. A name whose coded form does not fit a file name (about 36 Chinese
// characters or more) gets a stable short form instead: the first 200 letters of the coded
// name, "-" and the MD5 of the name's UTF-8 bytes in hex. Coded names hold only letters, so
// the short forms never meet a coded one.
QString fileName(const QString &printerName);

// The path of a printer's offsets file in the program folder (data/set/...).
QString path(const QString &printerName);

bool exists(const QString &printerName);
// The file's first line ("" when it is missing).
QString readLine(const QString &printerName, bool *ok = nullptr);
// The file's line: up, "|", left.
QString line(const QString &up, const QString &left);
// Replaces the file with the line. False when it could not be written (the file stays as it
// was; `why` says why).
bool write(const QString &printerName, const QString &up, const QString &left, WriteFailure *why = nullptr);

// The offsets of a line: two whole numbers of twips, up then left, joined by "|" ("57|-113"),
// each within a 16-bit signed integer. Anything else (a missing "|", blanks, decimals, the
// courier-file marker, a damaged line) holds no offsets.
struct Offsets
{
    int up = 0;
    int left = 0;
};
std::optional<Offsets> parse(const QString &line);

// Whether a line marks a courier-file printer.
bool isFileLine(const QString &line);

} // namespace OffsetsFile
