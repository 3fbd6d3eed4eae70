/*
 * Builds and maps seller keys: the shop types, the default ID, the key a save files a sender
 * under, and the file name of a key's capture history.
 */
#include "sellers/SenderKey.h"

#include "common/ProgramFolder.h"
#include "common/Vb.h"

#include <QStringList>

const QStringList &SenderKey::shopTypes()
{
    static const QStringList list{QStringLiteral("淘宝"), QStringLiteral("阿里巴巴"), QStringLiteral("拍拍"),
                                  QStringLiteral("有啊"), QStringLiteral("意趣"),     QStringLiteral("京东"),
                                  QStringLiteral("其他")};
    return list;
}

QString SenderKey::defaultId()
{
    return QStringLiteral("默认发件人");
}

SenderKey::Result SenderKey::forSave(const QString &prefix, const QString &id)
{
    const QString whole = prefix + id;
    const QString colon = QStringLiteral(":");
    const QString other = QStringLiteral("其他:");
    // Examples: prefix "淘宝:" with ID "" gives "其他:默认发件人" and idReset; prefix "" with "abc" gives
    // "其他:abc"; prefix "" with "x:y" keeps "x:y".
    if (whole.isEmpty() || Vb::InStr(whole, colon) == Vb::Len(whole))
        return {other + defaultId(), true};
    if (prefix.isEmpty() && Vb::InStr(id, colon) == 0)
        return {other + id, false};
    return {prefix + id, false};
}

QString SenderKey::fileStem(const QString &key)
{
    // "淘宝:abc" becomes "淘宝;abc", so the key carries no ":" into a file name.
    return Vb::Replace(key, QStringLiteral(":"), QStringLiteral(";"));
}

QString SenderKey::historyFile(const QString &key)
{
    return ProgramFolder::child(QStringLiteral("data"), fileStem(key) + QStringLiteral(".dat"));
}
