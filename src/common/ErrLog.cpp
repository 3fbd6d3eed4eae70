#include "common/ErrLog.h"

#include "common/DbError.h"
#include "common/ProgramFolder.h"
#include "common/WholeFile.h"

QString logTimeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

void appendLogLine(const QString &fileName, const QString &line)
{
    // One entry, one line: the breaks of a text of several lines (a database's list of
    // damage, a multi-line item) would leave lines without time and tag.
    QString one = line;
    one.replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
    one.replace(u'\r', QStringLiteral(" / "));
    one.replace(u'\n', QStringLiteral(" / "));
    // The whole line or nothing (a full disk): a failed log write is passed over.
    WholeFile::append(ProgramFolder::file(fileName), (one + QStringLiteral("\r\n")).toUtf8());
}

void Err_Log(const QString &tag, int number, const QString &description)
{
    appendLogLine(QStringLiteral("ERR.TXT"), logTimeText(QDateTime::currentDateTime()) + u'|' + tag + u'|'
                                                 + QString::number(number) + u'|' + description);
}

void Err_Log_Debug(const QString &tag)
{
    appendLogLine(QStringLiteral("ERR.TXT"),
                  logTimeText(QDateTime::currentDateTime()) + u'|' + tag + QStringLiteral("|调试"));
}

void Debug_Start(const QString &tag)
{
    appendLogLine(QStringLiteral("Debug.TXT"),
                  logTimeText(QDateTime::currentDateTime()) + u'|' + tag + QStringLiteral("|开始"));
}

void Debug_End(const QString &tag)
{
    appendLogLine(QStringLiteral("Debug.TXT"),
                  logTimeText(QDateTime::currentDateTime()) + u'|' + tag + QStringLiteral("|结束"));
}

void tellTrappedFailure(const VbError &error)
{
    if (DbError::isDiskFull(error))
        DbError::tellDiskFull();
}
