#pragma once

#include <QString>
#include <QStringList>
#include <array>

// Fonts named by the system (宋体, 黑体, 楷体, 隶书 ...) found among the installed families, which
// mostly carry Latin names: one table of name patterns per kind.
namespace FontResolver {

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

} // namespace FontResolver
