#include "capture/DecodingFiles.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/WholeFile.h"

#include <QFileInfo>

namespace DecodingFiles {

namespace {
const QString kFolder = QStringLiteral("data/code");
} // namespace

QString datPath(const QString &key)
{
    return ProgramFolder::child(kFolder, key + QStringLiteral(".dat"));
}

QString verPath(const QString &key)
{
    return ProgramFolder::child(kFolder, key + QStringLiteral(".ver"));
}

bool canStore(const QString &key)
{
    return ProgramFolder::isSafeName(key + QStringLiteral(".dat")) &&
           ProgramFolder::isSafeName(key + QStringLiteral(".ver"));
}

bool load(const QString &key, QString *script)
{
    if (!canStore(key))
        return false;
    const QString path = datPath(key);
    // An empty file (an older version left them on a full disk) or one that cannot be read counts as
    // missing: the run fetches the file again.
    if (QFileInfo(path).size() <= 0)
        return false;
    bool ok = false;
    const QStringList lines = TextFile::readLines(path, &ok);
    if (!ok)
        return false;
    *script = lines.join(QString());
    return true;
}

bool save(const QString &key, const QString &version, const QString &script, WriteFailure *why)
{
    if (!canStore(key)) {
        if (why) {
            why->cause = WriteFailure::Cause::Other;
            why->path = key;
            why->description = QStringLiteral("not a file name");
        }
        return false;
    }
    // The pair is put in place whole or not at all: the old pair (or none) stays otherwise.
    // The .dat decides whether a key has a file: it goes in last.
    FileSet pair;
    pair.add(verPath(key), TextFile::bytesOf(version + QStringLiteral("\r\n")));
    pair.add(datPath(key), TextFile::bytesOf(script + QStringLiteral("\r\n")));
    return pair.write(why);
}

} // namespace DecodingFiles

CodeReply CodeReply::parse(const QString &reply)
{
    CodeReply r;
    const QString tag = reply.left(4);
    if (tag == u"[YE]") {
        const qsizetype bar = reply.indexOf(u'|');
        if (bar < 0) {
            r.malformed = true;
            return r;
        }
        r.tag = Tag::Found;
        r.version = reply.mid(4, bar - 4);
        r.script = reply.mid(bar + 1);
    } else if (tag == u"[NO]") {
        r.tag = Tag::NoFile;
    } else if (tag == u"[BL]") {
        r.tag = Tag::NoAddress;
    }
    return r;
}
