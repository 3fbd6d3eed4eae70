#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>

// Fonts named by the system (宋体, 黑体, 楷体, 楷体_GB2312, 隶书, SimSun ...) found among the
// installed families, which mostly carry Latin names (fontconfig alone would give DejaVu for all
// of them): one table of name patterns per kind.
namespace FontResolver {

// The four font kinds, in the order of their entries: 楷, 黑, 宋, 隶.
constexpr int FontKinds = 4;
using FontNames = std::array<QString, FontKinds>;
enum Kind { Kai = 0, Hei = 1, Song = 2, Li = 3 };

// Chooses one installed family per kind. A family whose name begins with the kind's character
// wins (cut to 30 characters), as on a Chinese desktop; failing that, the first family whose
// name matches one of the kind's Latin name patterns (fontconfig families mostly carry Latin
// names). Kinds still empty take the first entry found in index order (楷 first, so 隶 without a
// face of its own takes the brush face); with none found all four stay "".
FontNames chooseFontNames(const QStringList &families);

// The four names the font lists offer, in the entries' order (楷, 黑, 宋, 隶): an installed family
// whose name begins with the kind's character (cut to 30 characters), as on a Chinese desktop;
// else the name templates and formats store for the kind (楷体, 黑体, 宋体, 隶书), which
// family() resolves to an installed face. Never a Latin family name, never one name twice.
FontNames offeredNames(const QStringList &families);
// offeredNames over the installed families (read once).
const FontNames &offeredKinds();

// A font list for choosing: the offered names first, then the families that are none of them
// (those beginning with an at sign last), each name once.
QStringList fontList(const FontNames &offered, const QStringList &families);

// The entry index of the kind whose character begins the font name, or -1.
int fontKindOf(const QString &fontName);

// The kind a font name of the system stands for: a name holding the kind's character anywhere
// (新宋体, 仿宋_GB2312, 微软雅黑), or a Windows or Linux family name of that kind (SimSun, SimHei,
// KaiTi_GB2312, LiSu, FangSong, AR PL UMing CN ...); -1 for any other name.
int kindOfName(const QString &fontName);

// The installed faces per kind (chooseFontNames over the installed families, read once).
const FontNames &installedKinds();

// The installed family to draw a font name with: an installed family stays itself; a name of a
// kind takes that kind's installed face (宋 → AR PL UMing, 黑 → WenQuanYi Zen Hei or Noto Sans
// CJK, 楷 → AR PL UKai, 隶 → the nearest installed, the brush face); any other name is left to
// the platform's matching. "" stays "".
QString family(const QString &fontName);

// A font of the system's description, resolved, with hinting off (so that it measures the same
// on every device, see TextMeasurer). A size of 0 or less keeps the default size.
QFont font(const QString &fontName, double points, bool bold = false, bool italic = false, bool underline = false);

} // namespace FontResolver
