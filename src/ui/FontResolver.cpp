#include "ui/FontResolver.h"

#include <QRegularExpression>

namespace FontResolver {

namespace {

const std::array<QChar, FontKinds> &kindChars()
{
    static const std::array<QChar, FontKinds> k{QChar(0x6977), QChar(0x9ED1), QChar(0x5B8B),
                                                QChar(0x96B6)}; // 楷 黑 宋 隶
    return k;
}

// Latin family-name patterns per kind, tried in order.
const std::array<QStringList, FontKinds> &kindPatterns()
{
    static const std::array<QStringList, FontKinds> p{
        QStringList{QStringLiteral("Kai")}, QStringList{QStringLiteral("Hei"), QStringLiteral("Sans CJK")},
        QStringList{QStringLiteral("Song"), QStringLiteral("Ming"), QStringLiteral("Serif CJK")},
        QStringList{QStringLiteral("\\bLi(Su|shu)?\\b")}};
    return p;
}

} // namespace

FontNames chooseFontNames(const QStringList &families)
{
    FontNames names;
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
        for (const QString &pattern : kindPatterns()[k]) {
            const QRegularExpression re(pattern);
            QString found;
            for (const QString &f : families) {
                if (!f.contains(re) || f.contains(QStringLiteral("Mono")))
                    continue;
                if (found.isEmpty() || (f.contains(QStringLiteral(" CN")) || f.endsWith(QStringLiteral(" SC"))))
                    found = f;
                if (f.contains(QStringLiteral(" CN")) || f.endsWith(QStringLiteral(" SC")))
                    break;
            }
            if (!found.isEmpty()) {
                names[k] = found;
                break;
            }
        }
    }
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

int fontKindOf(const QString &fontName)
{
    for (int k = 0; k < FontKinds; ++k) {
        if (fontName.startsWith(kindChars()[k]))
            return k;
    }
    for (int k = 0; k < FontKinds; ++k) {
        for (const QString &pattern : kindPatterns()[k]) {
            if (fontName.contains(QRegularExpression(pattern)))
                return k;
        }
    }
    return -1;
}

} // namespace FontResolver
