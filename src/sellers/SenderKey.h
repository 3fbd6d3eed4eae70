#pragma once

#include <QString>

// Seller keys: the shop type, ":" and the account.
class SenderKey
{
public:
    // The shop types the sender editor offers, "淘宝" first.
    static const QStringList &shopTypes();

    // The key a save files a sender under. prefix is the chosen shop type and ":" when the
    // editor shows its shop-type choice, else "". An empty key, or one whose first ":" ends it,
    // becomes "其他:默认发件人" and the ID "默认发件人" (idReset); a bare ID without a prefix gets
    // "其他:"; otherwise the prefix goes in front of the ID as typed, colons and all.
    struct Result
    {
        QString key;
        bool idReset = false;
    };
    static Result forSave(const QString &prefix, const QString &id);

    static QString defaultId(); // "默认发件人"

    // A key as part of a file name: every ":" written ";".
    static QString fileStem(const QString &key);
    // The seller's capture history data/<stem>.dat; throws VbError 52 when the key cannot name
    // a file of the data folder.
    static QString historyFile(const QString &key);
};
