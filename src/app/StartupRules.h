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

// The message for a database that could not be opened, or opened but cannot be written:
// the problem (a Database::OpenProblem value), the file and the engine's words. "" for none.
QString databaseProblemText(int problem, const QString &file, const QString &detail);
// The message for a database whose integrity check found damage.
QString databaseDamageText(const QString &file, const QString &found);

} // namespace StartupRules
