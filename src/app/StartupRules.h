#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Decisions of the start-up that need no window.
namespace StartupRules {

// The four font kinds, in the order of their entries: 楷, 黑, 宋, 隶.
constexpr int FontKinds = 4;
using FontNames = std::array<QString, FontKinds>;

// Chooses one installed family per kind. A family whose name begins with the kind's character
// wins (cut to 30 characters), as on a Chinese desktop; failing that, the first family whose
// name matches one of the kind's Latin name patterns (fontconfig families mostly carry Latin
// names). Kinds still empty take the first entry found in index order; with none found all
// four stay "".
FontNames chooseFontNames(const QStringList &families);

// The entry index of the kind whose character begins the font name, or -1.
int fontKindOf(const QString &fontName);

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
