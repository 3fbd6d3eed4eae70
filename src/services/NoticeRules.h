#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The rules of the reseller notice ticker apart from its widgets: the reseller settings, the
// notice page as the hidden browser gives it, the day cache AD/ad.txt and the ticker's turn.
namespace NoticeRules {

// The cache in the program folder, and the marker that joins its fields.
inline const QString CacheFile = QStringLiteral("AD/ad.txt");
inline const QString Separator = QStringLiteral("[OEMAD]");
// The reseller settings: one line "<reseller key>|<notice switch>" (absent: the built-in
// reseller, notices off).
inline const QString SettingsFile = QStringLiteral("data/set/oem.dat");
// The built-in reseller, whose notices need no message.
inline const QString BuiltInReseller = QStringLiteral("Tobrin");

struct Settings
{
    QString resellerKey; // the reseller's folder on the server, its name in the scrambler's coding
    QString noticeSwitch;
};
// The first line of the settings file, read as written: the key up to the first "|", the
// switch after it.
Settings parseSettings(const QString &line);

// "ON" turns the notices on, "" stops the ticker, anything else (also "on") changes nothing.
enum class Switch { On, Off, Unchanged };
Switch switchOf(const QString &noticeSwitch);

// The notice page's path under g_url. The key is one path segment (percent-encoded).
QString pagePath(const QString &resellerKey);

// A date as the cache writes it: "YYYY-MM-DD".
QString dateText(const QDate &day);

// The cache line split into its slots: 0 the date, 2k - 1 the text and 2k the link of notice k.
QStringList slotsOf(const QString &cacheLine);
// The slots are of `today`.
bool isCurrent(const QStringList &fields, const QDate &today);

// The page's HTML text (a plain-text page comes wrapped in "<PRE>" and "</PRE>") is taken when
// it is not empty and has "|" among its first ten characters.
bool accepts(const QString &htmlText);
// The cache line of an accepted page: the PRE marks gone, each CR LF a separator, the page's
// first character dropped, today's date and a separator in front.
QString cacheLine(const QString &htmlText, const QDate &today);

// One tick of the ticker over the slots, the notice shown last being `index` (0 none yet).
struct Tick
{
    enum Kind { Nothing, Stop, Show } kind = Nothing;
    int index = 0; // the notice to show (1 to 5)
};
Tick tick(const QStringList &fields, int index);

} // namespace NoticeRules
