#pragma once

#include <QString>

// The two files of the browser's right-click menu entry "Velto打单": the registry script that
// creates the menu key and the script page the entry runs. The launcher and the main program
// write the same pair; the main program's page has its own error-trap and alert lines.
//
// There is no such browser menu on this desktop: the files are written for the record, in the
// system folder (the program folder here), and the import of the registry script is done by
// writing its one value to the registry INI file instead of starting the Registry Editor.
namespace MenuFiles {

enum class Writer { Launcher, MainProgram };

inline const QString RegistryScriptName = QStringLiteral("Velto打单创建右键菜单.reg");
inline const QString ScriptPageName = QStringLiteral("vqpo.htm");
inline const QString MenuKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\MenuExt\\Velto打单");
// The launcher as the script page starts it, in the launcher's folder.
inline const QString LauncherName = QStringLiteral("Vqpo_do");

// The script page's path in a system folder.
QString scriptPagePath(const QString &systemFolder);

// The registry script: four lines, each ended by CR LF; the menu key's default value is the
// script page's path, written with the registry script's escapes (backslash and quote).
QString registryScript(const QString &systemFolder);

// The script page: thirteen lines, each ended by CR LF. Its run line starts the launcher of
// `launcherFolder`, quoted, with the page address right behind it.
QString scriptPage(const QString &launcherFolder, Writer writer);

// Writes both files into the system folder, replacing older ones. Throws VbError 75 when the
// folder is unknown or a file cannot be written, 61 when the disk is full (a file written
// before stays; the one that failed stays as it was).
void write(const QString &systemFolder, const QString &launcherFolder, Writer writer);

// What importing the registry script does: sets the menu key's default value to the script
// page's path. Throws VbError 75 when the registry file cannot be written (61: the disk is full).
void import(const QString &systemFolder);

// What the launcher and the settings menu tell the user once the files are written: where they
// went, and that pages are captured in the program's own browser here (no browser is closed,
// nothing asks for the registry).
QString rebuiltMessage();

} // namespace MenuFiles
