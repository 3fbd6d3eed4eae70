/*
 * Keeps a decoded template as its list of "{D}" pieces. items() and item() build a new MobanItem
 * from a piece on each call. setPiece replaces one piece in place and throws a subscript error for
 * an index outside the list.
 */
#include "waybill/MobanTemplate.h"

#include "common/Vb.h"
#include "common/VbError.h"

MobanTemplate::MobanTemplate(const QString &decoded)
    : m_pieces(Vb::Split(decoded, RecordSeparator))
{}

QString MobanTemplate::text() const
{
    return Vb::Join(m_pieces, RecordSeparator);
}

QList<MobanItem> MobanTemplate::items() const
{
    QList<MobanItem> list;
    list.reserve(m_pieces.size());
    for (const QString &p : m_pieces)
        list << MobanItem(p);
    return list;
}

void MobanTemplate::setPiece(qsizetype index, const QString &record)
{
    if (index < 0 || index >= m_pieces.size())
        throw VbError::subscript();
    m_pieces[index] = record;
}
