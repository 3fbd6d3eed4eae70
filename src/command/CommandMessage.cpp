/*
 * Frames requests of the command socket and parses a received buffer into a CommandMessage,
 * telling a buffer still too short apart from one to refuse.
 */
#include "command/CommandMessage.h"

#include <QStringDecoder>
#include <QtEndian>

namespace {
const QByteArray QuitBody("\0quit", 5);

QByteArray framed(const QByteArray &body)
{
    char length[4];
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), length);
    return QByteArray(length, 4) + body;
}
} // namespace

CommandMessage CommandMessage::read(const QByteArray &bytes, int maxCommandBytes)
{
    CommandMessage m;
    if (bytes.size() < 4)
        return m;
    const quint32 length = qFromBigEndian<quint32>(bytes.constData());
    // The length is judged before the body arrives, so an oversized request is refused without
    // waiting for its bytes.
    if (length > static_cast<quint32>(maxCommandBytes)) {
        m.state = Refused;
        return m;
    }
    if (static_cast<quint32>(bytes.size()) < 4 + length)
        return m;
    // The buffer must hold exactly one request: for length 3, seven bytes complete it and an
    // eighth refuses it.
    if (static_cast<quint32>(bytes.size()) > 4 + length) {
        m.state = Refused; // bytes after the command
        return m;
    }
    const QByteArray body = bytes.mid(4);
    if (body == QuitBody) {
        m.state = Complete;
        m.quit = true;
        return m;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString command = utf8.decode(body);
    // A NUL anywhere in a text command is refused, which leaves the leading NUL to control
    // requests alone.
    if (utf8.hasError() || body.contains('\0')) {
        m.state = Refused;
        return m;
    }
    m.state = Complete;
    m.command = command;
    return m;
}

QByteArray CommandMessage::encode(const QString &command)
{
    return framed(command.toUtf8());
}

QByteArray CommandMessage::encodeQuit()
{
    return framed(QuitBody);
}
