/*
 * Maps the system's font names to installed families. A kind is recognised either by its leading
 * Chinese character or by Latin family-name patterns. chooseFontNames picks one installed face per
 * kind. installed() builds that choice once, together with a lower-case lookup of every installed
 * family. family() resolves a name through this table, font() builds a QFont from the result, and
 * offeredNames and fontList build the names a font list shows.
 */
#include "ui/FontResolver.h"

#include <QFontDatabase>
#include <QHash>
#include <QRegularExpression>

namespace FontResolver {

namespace {

// The kind characters, indexed in the same order as FontNames and kindPatterns.
const std::array<QChar, FontKinds> &kindChars()
{
    static const std::array<QChar, FontKinds> k{QChar(0x6977), QChar(0x9ED1), QChar(0x5B8B),
                                                QChar(0x96B6)}; // 楷 黑 宋 隶
    return k;
}

// Family-name patterns per kind, tried in order: the Linux faces first, then the Windows names
// that templates and formats carry.
const std::array<QList<QRegularExpression>, FontKinds> &kindPatterns()
{
    static const std::array<QList<QRegularExpression>, FontKinds> p{
        QList<QRegularExpression>{QRegularExpression(QStringLiteral("Kai"))},
        QList<QRegularExpression>{QRegularExpression(QStringLiteral("Hei")),
                                  QRegularExpression(QStringLiteral("Sans CJK"))},
        QList<QRegularExpression>{
            QRegularExpression(QStringLiteral("Song")), QRegularExpression(QStringLiteral("Ming")),
            QRegularExpression(QStringLiteral("Serif CJK")), QRegularExpression(QStringLiteral("SimSun"))},
        QList<QRegularExpression>{QRegularExpression(QStringLiteral("\\bLi(Su|shu)?\\b"))}};
    return p;
}

// True when any of the kind's patterns occurs anywhere in the name.
bool matchesKind(const QString &name, int kind)
{
    for (const QRegularExpression &re : kindPatterns()[kind]) {
        if (name.contains(re))
            return true;
    }
    return false;
}

} // namespace

FontNames chooseFontNames(const QStringList &families)
{
    FontNames names;
    // First pass: the first family in list order that begins with the kind's character wins.
    for (int k = 0; k < FontKinds; ++k) {
        for (const QString &f : families) {
            if (f.startsWith(kindChars()[k])) {
                names[k] = f.left(30);
                break;
            }
        }
    }
    // Prefer the simplified-Chinese face where a family comes in several regional cuts.
    for (int k = 0; k < FontKinds; ++k) {
        if (!names[k].isEmpty())
            continue;
        // Patterns are tried in their listed order, so a match for an earlier pattern beats any
        // match for a later one. Families whose names contain "Mono" are never taken.
        for (const QRegularExpression &re : kindPatterns()[k]) {
            QString found;
            for (const QString &f : families) {
                if (!f.contains(re) || f.contains(QStringLiteral("Mono")))
                    continue;
                const bool simplified = f.contains(QStringLiteral(" CN")) || f.endsWith(QStringLiteral(" SC"));
                // The first match is kept until a simplified cut is found, which ends the search.
                // A simplified cut has " CN" anywhere or ends in " SC". For example, with "Ming",
                // "AR PL UMing TW" followed by "AR PL UMing CN" gives the CN family.
                if (found.isEmpty() || simplified)
                    found = f;
                if (simplified)
                    break;
            }
            if (!found.isEmpty()) {
                names[k] = found;
                break;
            }
        }
    }
    // Fill-in: the first non-empty entry in index order goes to every empty kind. When no kind
    // found a family, all four stay empty.
    QString first;
    for (const QString &n : names) {
        if (!n.isEmpty()) {
            first = n;
            break;
        }
    }
    for (QString &n : names) {
        if (n.isEmpty())
            n = first;
    }
    return names;
}

FontNames offeredNames(const QStringList &families)
{
    static const FontNames stored{QStringLiteral("楷体"), QStringLiteral("黑体"), QStringLiteral("宋体"),
                                  QStringLiteral("隶书")};
    // A kind with no family beginning with its character keeps the stored Chinese name, which
    // family() resolves later.
    FontNames names = stored;
    for (int k = 0; k < FontKinds; ++k) {
        for (const QString &f : families) {
            if (f.startsWith(kindChars()[k])) {
                names[k] = f.left(30);
                break;
            }
        }
    }
    return names;
}

QStringList fontList(const FontNames &offered, const QStringList &families)
{
    QStringList list;
    QStringList at;
    // The offered names come first, skipping empty names and repeats.
    for (const QString &n : offered) {
        if (!n.isEmpty() && !list.contains(n))
            list << n;
    }
    for (const QString &f : families) {
        if (f.isEmpty() || list.contains(f) || at.contains(f))
            continue;
        (f.startsWith(u'@') ? at : list) << f;
    }
    return list + at;
}

int fontKindOf(const QString &fontName)
{
    for (int k = 0; k < FontKinds; ++k) {
        if (fontName.startsWith(kindChars()[k]))
            return k;
    }
    // The Latin patterns are tried only when no kind character begins the name, in kind order, so
    // the first matching kind wins.
    for (int k = 0; k < FontKinds; ++k) {
        if (matchesKind(fontName, k))
            return k;
    }
    return -1;
}

int kindOfName(const QString &fontName)
{
    // Unlike fontKindOf, the character may stand anywhere in the name; for example, 新宋体 gives
    // Song.
    for (int k = 0; k < FontKinds; ++k) {
        if (fontName.contains(kindChars()[k]))
            return k;
    }
    for (int k = 0; k < FontKinds; ++k) {
        if (matchesKind(fontName, k))
            return k;
    }
    return -1;
}

namespace {

struct Installed
{
    FontNames kinds;
    QHash<QString, QString> families; // lower-case name → family as installed
};

const Installed &installed()
{
    // Built on first use from QFontDatabase::families(); families installed after that are not
    // seen.
    static const Installed table = [] {
        Installed t;
        const QStringList families = QFontDatabase::families();
        t.kinds = chooseFontNames(families);
        for (const QString &f : families)
            t.families.insert(f.toLower(), f);
        return t;
    }();
    return table;
}

} // namespace

const FontNames &installedKinds()
{
    return installed().kinds;
}

const FontNames &offeredKinds()
{
    static const FontNames names = offeredNames(QFontDatabase::families());
    return names;
}

QString family(const QString &fontName)
{
    if (fontName.isEmpty())
        return fontName;
    const Installed &t = installed();
    // The lookup order is: an installed family matched case-insensitively and returned in its
    // installed spelling, then the kind's chosen face, then the name unchanged.
    if (const auto it = t.families.constFind(fontName.toLower()); it != t.families.constEnd())
        return *it;
    const int kind = kindOfName(fontName);
    if (kind >= 0 && !t.kinds[kind].isEmpty())
        return t.kinds[kind];
    return fontName;
}

QFont font(const QString &fontName, double points, bool bold, bool italic, bool underline)
{
    QFont f;
    const QString resolved = family(fontName);
    // An empty resolved name leaves the QFont's default family in place.
    if (!resolved.isEmpty())
        f.setFamilies({resolved});
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Hinting is off so the font measures the same on every device, as TextMeasurer does.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace FontResolver
