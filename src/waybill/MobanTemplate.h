#pragma once

#include "waybill/MobanItem.h"

#include <QString>
#include <QStringList>

// A decoded template text: item records joined by "{D}". Piece i goes to label position i of a
// preview slot; piece 0 is the head (what stands before the first "{D}"). Empty pieces are kept.
class MobanTemplate
{
public:
    static inline const QString RecordSeparator = QStringLiteral("{D}");
    // Label positions of one preview slot.
    static constexpr int SlotPositions = 41;

    MobanTemplate() = default;
    explicit MobanTemplate(const QString &decoded);

    // The decoded text; equal to the text it was made from until a piece is set.
    QString text() const;

    qsizetype count() const { return m_pieces.size(); }
    bool isEmpty() const { return m_pieces.isEmpty(); }
    const QStringList &pieces() const { return m_pieces; }
    QString piece(qsizetype index) const { return m_pieces.value(index); }
    MobanItem item(qsizetype index) const { return MobanItem(piece(index)); }
    QList<MobanItem> items() const;

    void setPiece(qsizetype index, const QString &record);
    void setItem(qsizetype index, const MobanItem &item) { setPiece(index, item.record()); }
    void appendItem(const MobanItem &item) { m_pieces << item.record(); }

    bool operator==(const MobanTemplate &other) const = default;

private:
    QStringList m_pieces;
};
