#include "delivery_note/NoteMeasure.h"

#include "ui/FontResolver.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QRegularExpression>

namespace {

// The installed family for a font the system names (宋体 → AR PL UMing); a name of no known
// kind is passed on as it is.
QString familyFor(const QString &name)
{
    static const FontResolver::FontNames kinds = FontResolver::chooseFontNames(QFontDatabase::families());
    const int kind = FontResolver::fontKindOf(name);
    if (kind >= 0 && !kinds[kind].isEmpty())
        return kinds[kind];
    return name;
}

QString keyOf(const NoteFont &f)
{
    return QStringLiteral("%1|%2|%3%4%5").arg(f.name).arg(f.size).arg(f.bold).arg(f.italic).arg(f.underline);
}

} // namespace

QFont noteQFont(const NoteFont &f)
{
    QFont font(familyFor(f.name));
    // One pixel is one twip: a point is 20 twips.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 20))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

QStringList noteCaptionLines(const QString &caption)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return caption.split(breaks);
}

struct NoteTextMeasure::Cache
{
    QHash<QString, std::shared_ptr<QFontMetricsF>> metrics;
};

NoteTextMeasure::NoteTextMeasure()
    : m_cache(std::make_unique<Cache>())
{}

NoteTextMeasure::~NoteTextMeasure() = default;

QSizeF NoteTextMeasure::measure(const NoteFont &font, const QString &caption) const
{
    const QString key = keyOf(font);
    auto it = m_cache->metrics.find(key);
    if (it == m_cache->metrics.end())
        it = m_cache->metrics.insert(key, std::make_shared<QFontMetricsF>(noteQFont(font)));
    const QFontMetricsF &fm = **it;
    const QStringList lines = noteCaptionLines(caption);
    double width = 0;
    for (const QString &line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // A point size of 20 twips per point makes one pixel here one twip.
    return {width, fm.height() * lines.size()};
}
