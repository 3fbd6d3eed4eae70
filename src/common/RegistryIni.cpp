#include "common/RegistryIni.h"

#include "common/ProgramFolder.h"
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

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

bool RegistryIni::setDefaultValue(const QString &key, const QString &value, WriteFailure *why)
{
    // QSettings saves through a buffered save file, whose last block may fail unseen on a full
    // disk and leave a short file. So it writes a copy in a folder of its own; the copy is read
    // back (under another name, which no settings object has cached) and must hold every value,
    // and only then replaces the file whole.
    const auto failed = [&](const QString &description) {
        if (why) {
            why->cause = WriteFailure::Cause::Other;
            why->path = path();
            why->description = description;
        }
        return false;
    };
    QTemporaryDir folder;
    if (!folder.isValid())
        return failed(folder.errorString());
    const QString copy = folder.filePath(QStringLiteral("registry.ini"));
    QByteArray old;
    if (QFileInfo::exists(path())) {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly))
            return failed(f.errorString());
        old = f.readAll();
    }
    if (!WholeFile::write(copy, old, why))
        return false;
    QMap<QString, QVariant> values;
    {
        QSettings ini(copy, QSettings::IniFormat);
        ini.setValue(settingsKey(key), value);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return failed(QStringLiteral("the settings copy was not written"));
        for (const QString &k : ini.allKeys())
            values.insert(k, ini.value(k));
    }
    QFile written(copy);
    if (!written.open(QIODevice::ReadOnly))
        return failed(written.errorString());
    const QByteArray bytes = written.readAll();
    const QString check = folder.filePath(QStringLiteral("check.ini"));
    if (!WholeFile::write(check, bytes, why))
        return false;
    {
        QSettings back(check, QSettings::IniFormat);
        if (back.allKeys().size() != values.size())
            return failed(QStringLiteral("the settings copy is not whole"));
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (back.value(it.key()) != it.value())
                return failed(QStringLiteral("the settings copy is not whole"));
        }
    }
    return WholeFile::write(path(), bytes, why);
}

QString RegistryIni::defaultValue(const QString &key)
{
    QSettings ini(path(), QSettings::IniFormat);
    return ini.value(settingsKey(key)).toString();
}
