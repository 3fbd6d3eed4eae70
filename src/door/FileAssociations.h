#pragma once

#include <QImage>
#include <QString>
#include <QVector>

// The data files' association with the launcher, on the user's desktop: a shared-mime-info
// package for ".vqk" and ".vqf", their icons, a desktop entry that starts the launcher with the
// file's path, and the launcher as the user's default application for both types. Written under
// $XDG_DATA_HOME (~/.local/share when unset); the defaults go to the user's mimeapps.list
// through xdg-mime. Files of the same names are replaced, so a second registration (from
// another folder, or of a renamed launcher) takes the place of the first.
namespace FileAssociations {

struct DataType
{
    QString extension; // "vqk"
    QString name;      // the system's name for the type, "Vqpo_kdd"
    QString mimeType;  // "application/x-vqpo-kdd"
    QString iconName;  // the icon theme's name, "application-x-vqpo-kdd"
};
const QVector<DataType> &types();

inline const QString DesktopFileName = QStringLiteral("Vqpo_do.desktop");
inline const QString MimePackageName = QStringLiteral("velto-vqpo.xml");

// $XDG_DATA_HOME, else ~/.local/share.
QString dataHome();

// The shared-mime-info package of both types.
QString mimePackage();
// The desktop entry that opens both types with the launcher at `launcherPath`.
QString desktopEntry(const QString &launcherPath);
// One argument of a desktop entry's Exec line, quoted and escaped as the entry format wants;
// "" when it cannot be written there (a line break).
QString execArgument(const QString &argument);
// The icon of a type at a size (a page with the type's mark), drawn here.
QImage icon(const DataType &type, int size);

// file_gl: writes the package, the icons and the desktop entry, updates the MIME and desktop
// databases and makes the launcher the default application of both types. The tools run
// without a shell; a missing tool or a failing step is passed over, as a failing registration
// is (the caller reports success in any case). Returns whether every step went through.
bool file_gl(const QString &launcherPath);

} // namespace FileAssociations
