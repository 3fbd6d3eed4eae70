/*
 * Splits a content field into parts at each "+" and each part at its first "|", and rebuilds them;
 * text() gives back a part exactly as parsed, so a kind-less part stays without "|".
 */
#include "waybill/ItemPart.h"

#include "common/Vb.h"

ItemPart::ItemPart(const QString &kind, const QString &value)
    : m_hasKind(true)
    , m_kind(kind)
    , m_value(value)
{}

ItemPart ItemPart::parse(const QString &part)
{
    const qsizetype bar = part.indexOf(u'|');
    ItemPart p;
    if (bar < 0) {
        p.m_value = part;
        return p;
    }
    p.m_hasKind = true;
    p.m_kind = part.left(bar);
    p.m_value = part.mid(bar + 1);
    return p;
}

QList<ItemPart> ItemPart::parseContent(const QString &content)
{
    QList<ItemPart> parts;
    for (const QString &p : Vb::Split(content, QStringLiteral("+")))
        parts << parse(p);
    return parts;
}

QString ItemPart::joinContent(const QList<ItemPart> &parts)
{
    QStringList texts;
    for (const ItemPart &p : parts)
        texts << p.text();
    return Vb::Join(texts, QStringLiteral("+"));
}

// carried must hold the kind wanted for a leading kind-less part; it changes only at a part with a
// kind.
QString ItemPart::effectiveKind(QString &carried) const
{
    if (m_hasKind)
        carried = m_kind;
    return carried;
}

QString ItemPart::text() const
{
    return m_hasKind ? m_kind + u'|' + m_value : m_value;
}
