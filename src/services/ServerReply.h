#pragma once

#include <QString>

namespace ServerReply {

// The vendor's server no longer serves this version when its reply holds this marker anywhere
// (exact case).
inline const QString UpgradeMarker = QStringLiteral("VERIFICATION-ERR");

inline bool demandsUpgrade(const QString &reply)
{
    return reply.contains(UpgradeMarker, Qt::CaseSensitive);
}

} // namespace ServerReply
