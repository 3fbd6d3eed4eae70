#pragma once

#include <QCryptographicHash>
#include <QString>
#include <QStringList>

// The settings the program keeps in the office's private profile (CalcOffice) so that a workbook
// that is opened fetches nothing: the office has no content provider for web, WebDAV, FTP or
// document-server addresses (a linked picture, external data, a link to a workbook on a
// server have nothing to go through), refuses links from documents it does not trust, and
// never updates a workbook's links.
namespace OfficeProfile {

// The address schemes the office must not be able to reach.
const QStringList &networkSchemes();

// Adds the settings to the profile's user settings file (user/registrymodifications.xcu of
// the folder), creating it when missing; what is there already stays. The office reads them when
// it starts. False, with the reason, when the file cannot be written; `fullDisk` then names the
// file when the disk had no room for it.
bool keepOffline(const QString &profileFolder, QString *why = nullptr, QString *fullDisk = nullptr);

// The name of the pipe the program's office accepts connections on: one per profile (its URL),
// so that an office left running on a profile is reached again. An office the program started
// is known by it among the user's offices.
inline QString pipeName(const QString &profileUrl)
{
    const QByteArray digest = QCryptographicHash::hash(profileUrl.toUtf8(), QCryptographicHash::Md5).toHex().left(16);
    return QStringLiteral("vqpo-") + QString::fromLatin1(digest);
}

} // namespace OfficeProfile
