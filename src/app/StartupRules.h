#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Decisions of the start-up that need no window.
namespace StartupRules {

// The entries of the delivery-note font step list and the one a stored step selects.
QStringList fhFontSteps();
int fhFontStepIndex(const QString &step);

// Which main-menu buttons show (indexes 0..9 of the menu) from the menu ticks (12) and the
// first first-use flag; the settings button (6) is not steered and keeps its state.
struct MenuVisibility
{
    std::array<bool, 10> visible{};
    std::array<bool, 10> steered{};
};
MenuVisibility menuVisibility(const std::array<bool, 12> &menuSet, const QString &softSet0);

// The print-state filter entries, in list order.
QStringList printStateChoices();

} // namespace StartupRules
