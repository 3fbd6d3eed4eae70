#pragma once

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

} // namespace OfficeProfile
