#include "Cp936.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace Cp936 {

QByteArray bytes(const QString &text)
{
    // The GBK converter writes one "?" for each character it lacks (a surrogate pair counts
    // as one character, as the Windows code page conversion treats it).
    QStringEncoder enc("GBK");
    return enc.encode(text);
}

QString text(const QByteArray &gbk)
{
    QStringDecoder dec("GBK");
    return dec.decode(gbk);
}

QString decodeFile(const QByteArray &data)
{
    QByteArray body = data;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(body);
    if (!utf8.hasError())
        return s;
    QStringDecoder gb("GB18030");
    return gb.decode(body);
}

}  // namespace Cp936
