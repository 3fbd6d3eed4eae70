#pragma once

#include <QString>

struct WriteFailure;

// The registry values the system writes (and may read back), kept in one INI file of the
// program folder that the launcher and the main program share. A key is written as the
// registry names it, "HKEY_CURRENT_USER\Software\...\Velto打单"; each key has the one default
// value the system uses.
namespace RegistryIni {

// "registry.ini" in the program folder.
QString path();

// Sets the default value of a key; false when the file cannot be written (the file stays as
// it was; `why` says why).
bool setDefaultValue(const QString &key, const QString &value, WriteFailure *why = nullptr);
// The default value of a key, "" when it has none.
QString defaultValue(const QString &key);

} // namespace RegistryIni
