#include "common/RunMarker.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/VbError.h"
#include "common/WholeFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // Who laid it and when, for whoever finds it by hand. A marker that cannot be laid (a full
    // disk) is logged; the one a killed run left stays as it was.
    WriteFailure why;
    m_laid = WholeFile::write(m_path,
                              QStringLiteral("%1 %2\r\n")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                                  .toUtf8(),
                              &why, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!m_laid) {
        const VbError e = why.error();
        Err_Log(QStringLiteral("RunMarker"), e.number(), e.description());
    }
    return m_laid;
}

void RunMarker::lift()
{
    if (!m_laid)
        return;
    QFile::remove(m_path);
    m_laid = false;
}
