#include "common/RegistryIni.h"

#include "common/ProgramFolder.h"

#include <QSettings>

namespace {
// QSettings takes "/" as its own separator and "\" as an escape: the key's backslashes become
// groups, one per key level, and the value sits under "Default".
QString settingsKey(const QString &key)
{
    QString k = key;
    k.replace(u'\\', u'/');
    return k + QStringLiteral("/Default");
}
} // namespace

QString RegistryIni::path()
{
    return ProgramFolder::file(QStringLiteral("registry.ini"));
}

bool RegistryIni::setDefaultValue(const QString &key, const QString &value)
{
    QSettings ini(path(), QSettings::IniFormat);
    ini.setValue(settingsKey(key), value);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString RegistryIni::defaultValue(const QString &key)
{
    QSettings ini(path(), QSettings::IniFormat);
    return ini.value(settingsKey(key)).toString();
}
