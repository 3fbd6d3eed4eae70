// Requests on the command socket come from other programs, and waybill data records from files
// opened by association: reading them must hold for any input.
#include "command/Command.h"
#include "command/CommandMessage.h"
#include "orders/WaybillRecord.h"

#include <QtEndian>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr int MaxBytes = 32 * 1024;  // as the server's limit
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const CommandMessage m = CommandMessage::read(bytes, MaxBytes);
    if (m.state == CommandMessage::Complete) {
        if (m.command.contains(QChar(0)) || (m.quit && !m.command.isEmpty()))
            std::abort();
        if (m.command.isEmpty() && !m.quit && bytes.size() != 4)
            std::abort();
        const QString cut = Command::cut(m.command);
        if (cut.contains(QLatin1Char('!')) || cut.contains(QLatin1Char('?')) || !m.command.startsWith(cut))
            std::abort();
        (void)Command::kindOf(cut);
    }
    // Any prefix of a request is incomplete or already refused, never complete.
    if (bytes.size() > 4) {
        const CommandMessage shorter =
            CommandMessage::read(bytes.left(bytes.size() - 1), MaxBytes);
        if (shorter.state == CommandMessage::Complete && m.state == CommandMessage::Complete)
            std::abort();
    }

    const WaybillRecord r = WaybillRecord::parse(QString::fromUtf8(bytes));
    for (const WaybillItem &item : r.items)
        (void)item.text.size();
    return 0;
}
