#pragma once

#include <QString>

struct WriteFailure;

// The decoding file of a page key: data/code/<key>.dat (the script as the server sent it,
// line breaks kept) with data/code/<key>.ver (its version). A key is used as a file name only
// when the program folder's child rule allows it (no separators, not over the name limit).
namespace DecodingFiles {

// The paths of the pair; throw VbError 52 when the key cannot name a file.
QString datPath(const QString &key);
QString verPath(const QString &key);

// Whether the key can name a file of data/code at all.
bool canStore(const QString &key);

// The script of a stored file: its lines joined without a separator. False when there is no
// file for the key (or the key cannot name one), and when the file is empty or unreadable.
bool load(const QString &key, QString *script);

// Writes the pair: both files are written whole, or neither changes. False when that failed
// (`why` says why).
bool save(const QString &key, const QString &version, const QString &script, WriteFailure *why = nullptr);

} // namespace DecodingFiles

// A reply of the decoding-file download: the tag is its first four characters.
struct CodeReply
{
    enum class Tag { Found, NoFile, NoAddress, Other };
    Tag tag = Tag::Other;
    QString version; // [YE]: from the fifth character up to the first "|"
    QString script;  // [YE]: everything after that "|", line breaks kept
    // [YE] without "|": not a decoding file (the run logs it).
    bool malformed = false;

    static CodeReply parse(const QString &reply);
};
