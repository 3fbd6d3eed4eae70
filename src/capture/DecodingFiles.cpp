#include "capture/DecodingFiles.h"

#include "common/ProgramFolder.h"
#include "common/TextFile.h"

#include <QFile>

#include <cstdio>

namespace DecodingFiles {

namespace {
const QString kFolder = QStringLiteral("data/code");

bool replaceFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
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
    if (!QFile::exists(path))
        return false;
    bool ok = false;
    const QStringList lines = TextFile::readLines(path, &ok);
    if (!ok)
        return false;
    *script = lines.join(QString());
    return true;
}

bool save(const QString &key, const QString &version, const QString &script)
{
    if (!canStore(key))
        return false;
    const QString dat = datPath(key);
    const QString ver = verPath(key);
    // Both go to temporary names first; the pair is put in place only when both were written.
    const QString datNew = dat + QStringLiteral(".part");
    const QString verNew = ver + QStringLiteral(".part");
    const auto discard = [&] {
        QFile::remove(datNew);
        QFile::remove(verNew);
    };
    if (!TextFile::write(datNew, script + QStringLiteral("\r\n")) ||
        !TextFile::write(verNew, version + QStringLiteral("\r\n"))) {
        discard();
        return false;
    }
    // The .dat decides whether a key has a file: it goes in last (each rename replaces its
    // file in one step), and when it cannot, a new .ver goes out again.
    const bool hadDat = QFile::exists(dat);
    if (!replaceFile(verNew, ver)) {
        discard();
        return false;
    }
    if (!replaceFile(datNew, dat)) {
        if (!hadDat)
            QFile::remove(ver);
        discard();
        return false;
    }
    return true;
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
