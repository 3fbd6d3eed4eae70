#include "command/CommandMessage.h"

#include <QStringDecoder>
#include <QtEndian>

CommandMessage CommandMessage::read(const QByteArray &bytes, int maxCommandBytes)
{
    CommandMessage m;
    if (bytes.size() < 4)
        return m;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    if (length == 0 || length > static_cast<quint32>(maxCommandBytes)) {
        m.state = Refused;
        return m;
    }
    if (static_cast<quint32>(bytes.size()) < 4 + length)
        return m;
    if (static_cast<quint32>(bytes.size()) > 4 + length) {
        m.state = Refused; // bytes after the command
        return m;
    }
    const QByteArray body = bytes.mid(4);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString command = utf8.decode(body);
    if (utf8.hasError() || body.contains('\0')) {
        m.state = Refused;
        return m;
    }
    m.state = Complete;
    m.command = command;
    return m;
}
