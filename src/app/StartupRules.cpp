#include "StartupRules.h"

#include "Vb.h"

#include <QRegularExpression>

namespace StartupRules {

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

QStringList fhFontSteps()
{
    return {QStringLiteral("正常大小"), QStringLiteral("大一号"), QStringLiteral("大二号"),
            QStringLiteral("大三号"),   QStringLiteral("大四号"), QStringLiteral("大五号")};
}

int fhFontStepIndex(const QString &step)
{
    static const QStringList digits{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    const int i = digits.indexOf(step);
    return i < 0 ? 0 : i;
}

MenuVisibility menuVisibility(const std::array<bool, 12> &menuSet, const QString &softSet0)
{
    MenuVisibility m;
    // Menu tick -> menu button.
    static const std::array<std::pair<int, int>, 6> steer{{{1, 2}, {4, 8}, {5, 3}, {6, 4}, {7, 5}, {11, 7}}};
    for (const auto &[tick, button] : steer) {
        m.visible[button] = menuSet[tick];
        m.steered[button] = true;
    }
    for (int b : {0, 1, 9}) {
        m.visible[b] = false;
        m.steered[b] = true;
    }
    if (softSet0 == QStringLiteral("0"))
        m.visible[0] = true;
    else if (softSet0 == QStringLiteral("1"))
        m.visible[1] = true;
    else
        m.visible[9] = true;
    return m;
}

QStringList printStateChoices()
{
    return {QStringLiteral("所有"),       QStringLiteral("快递单未打"), QStringLiteral("快递单已打"),
            QStringLiteral("待发货订单"), QStringLiteral("已发货订单"), QStringLiteral("待短信通知"),
            QStringLiteral("已短信通知"), QStringLiteral("发货单未打"), QStringLiteral("发货单已打"),
            QStringLiteral("两单均未打"), QStringLiteral("两单均已打")};
}

} // namespace StartupRules
