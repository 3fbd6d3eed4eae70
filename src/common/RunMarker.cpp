#include "common/RunMarker.h"

#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString RunMarker::defaultPath()
{
    return ProgramFolder::file(QStringLiteral("data/vqposj.running"));
}

RunMarker::RunMarker(QString path)
    : m_path(std::move(path))
{}

bool RunMarker::present() const
{
    return QFileInfo::exists(m_path);
}

bool RunMarker::lay()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Who laid it and when, for whoever finds it by hand.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QStringLiteral("%1 %2\r\n")
                .arg(QCoreApplication::applicationPid())
                .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                .toUtf8());
    m_laid = f.commit();
    return m_laid;
}

void RunMarker::lift()
{
    if (!m_laid)
        return;
    QFile::remove(m_path);
    m_laid = false;
}
