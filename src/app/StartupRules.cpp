#include "app/StartupRules.h"



namespace StartupRules {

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
