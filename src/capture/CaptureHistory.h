#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The capture history of the sellers met in one storing run: data/<seller key>.dat (":" written
// ";"), entries "|" & order number with nothing between them, the latest run's first, at most
// 204800 characters, kept as one line.
//
// An order number counts as captured only when it is a whole entry of its seller's history
// ("123" is not captured because of "|12345"). Each seller's file is read when the run first
// meets that seller and receives only that seller's new entries.
class CaptureHistory
{
public:
    static constexpr int MaxChars = 204800;

    // The history file of a seller key; throws VbError 52 when the key cannot name a file.
    static QString fileOf(const QString &sellerKey);

    // Whether the seller's history holds the order number as an entry (its file is read on
    // first use; a key that cannot name a file has no history).
    bool contains(const QString &sellerKey, const QString &orderNumber);
    // Records an order stored in this run.
    void add(const QString &sellerKey, const QString &orderNumber);
    // Writes the file of every seller that gained entries: new entries first, then the old
    // history, cut at an entry boundary to MaxChars. Returns the keys whose file could not be
    // written (the caller logs them).
    QStringList write();

    // A history text cut to at most MaxChars without leaving part of an entry.
    static QString cut(const QString &text);

private:
    struct Seller
    {
        QString old;
        QSet<QString> entries; // the old entries, for the whole-entry test
        QString added;         // "|n|m" in storing order
        bool canStore = true;
    };
    Seller &seller(const QString &key);

    QHash<QString, Seller> m_sellers;
    QStringList m_order; // the sellers in the order they were met
};
