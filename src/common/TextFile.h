#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct WriteFailure;

// Whole-file text reads and writes in the program's formats: read as UTF-8 or GB18030
// (Cp936::decodeFile), written as UTF-8 with CR LF line ends through WholeFile, so neither a
// crash nor a full disk ever leaves half a file: a write that fails keeps the old file.
namespace TextFile {

// The file's text, or "" with ok = false when it is missing or unreadable.
QString read(const QString &path, bool *ok = nullptr);

// The lines of the file (CR LF or LF), without their line ends.
QStringList readLines(const QString &path, bool *ok = nullptr);
// The same of a text: lines end at LF, a CR before it (two at most) goes with it, a CR at the
// text's end goes too; a text that ends with its line end has no empty last line.
QStringList splitLines(const QString &text);

// Writes the text with every line end turned into CR LF; replaces the file whole. A failure
// says why in `why` (a full disk apart from the rest).
bool write(const QString &path, const QString &text, WriteFailure *why = nullptr);
// The bytes write() stores for a text (for files written together, FileSet).
QByteArray bytesOf(const QString &text);

// One-line settings files: the first line ("" when missing), and a write of one line + CR LF.
QString readFirstLine(const QString &path, bool *ok = nullptr);
bool writeOneLine(const QString &path, const QString &line, WriteFailure *why = nullptr);
// The first line as the run time's Line Input reads it: raises path/file access (75) when the
// file cannot be read and input past end of file (62) when it is empty.
QString lineInput(const QString &path);

// Text with its line ends normalised to CR LF.
QString toCrLf(const QString &text);

}  // namespace TextFile
