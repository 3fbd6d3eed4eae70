#pragma once

#include <QString>

// Page addresses and the keys that name their decoding files.
namespace PageKey {

// An address as the starters hand it over: cut before the first "!", then before the first "?".
QString cutAddress(const QString &address);

// The page key of an address: "://" → "))", ":" → ";", "/" → ")", "." → "-", "?" → "!", then
// everything from the first "=" on is dropped. A key maps to itself.
QString Code_Key(const QString &address);

// "Y" when the text names one of the 34 regions, "N" when it names none ("154"; "" when the
// test itself failed).
QString Sheng_Yn(const QString &text);

// The key form of the marketplace whose [BL] pages end the run with a second message.
inline const QString TaobaoMarker = QStringLiteral("taobao-com");

} // namespace PageKey
