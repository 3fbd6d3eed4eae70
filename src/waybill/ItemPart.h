#pragma once

#include <QList>
#include <QString>

// One content part of a template item: a kind, "|", a value. The value may itself hold "|".
// A part without "|" has no kind of its own: it keeps the kind of the part processed before it
// (see effectiveKind) and the whole part is its value.
class ItemPart
{
public:
    // The kinds a template uses; compared exactly.
    static inline const QString Constant = QStringLiteral("C");       // literal text
    static inline const QString Data = QStringLiteral("B");           // a data token's value
    static inline const QString Barcode = QStringLiteral("T");        // token; barcode with its text when last
    static inline const QString BarcodeNoText = QStringLiteral("TN"); // token; barcode without text when last
    static inline const QString PostDigit = QStringLiteral("Y");      // one post-code digit
    static inline const QString Frame = QStringLiteral("F");          // next frame of the slot
    static inline const QString Line = QStringLiteral("L");           // next line, horizontal
    static inline const QString VerticalLine = QStringLiteral("LS");  // next line, vertical

    ItemPart() = default;
    ItemPart(const QString &kind, const QString &value);

    // Cuts a part at its first "|".
    static ItemPart parse(const QString &part);
    // Field 2 of an item cut at every "+"; "" gives no parts.
    static QList<ItemPart> parseContent(const QString &content);
    static QString joinContent(const QList<ItemPart> &parts);

    bool hasKind() const { return m_hasKind; }
    // "" for a part without "|".
    const QString &kind() const { return m_kind; }
    const QString &value() const { return m_value; }

    // The kind this part counts as when parts are walked in order: its own, or for a part
    // without "|" the carried kind of the part before it. Updates the carried kind.
    QString effectiveKind(QString &carried) const;

    // The part as it stands in the record.
    QString text() const;

    bool operator==(const ItemPart &other) const = default;

private:
    bool m_hasKind = false;
    QString m_kind;
    QString m_value;
};
