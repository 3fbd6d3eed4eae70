#pragma once

#include <QString>

// The delivery-note format a sender gets while its stored one is Null or empty: 21 records
// joined by "[FA]", each nine fields joined by "[FAHUO]" (item name, fixed text, print flag,
// font, size, alignment, bold, italic, underline).
const QString &defaultFaHuoSet();
