#include "app/FolderStart.h"

#include "command/MainLock.h"
#include "common/ErrLog.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/MsgBox.h"

namespace FolderStart {

bool take(MainLock &lock, const QString &command)
{
    switch (lock.take()) {
    case MainLock::Taken::Yes:
        return true;
    case MainLock::Taken::HeldElsewhere:
        switch (lock.handOver(command)) {
        case MainLock::HandOver::Accepted:
            return false;
        case MainLock::HandOver::Busy:
            MsgBox(nullptr, MainLock::BusyText, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, MainLock::BusyTitle);
            return false;
        case MainLock::HandOver::Taken:
            return true;
        }
        return true;
    case MainLock::Taken::Failed:
        // No lock file can be written, so none is held either: nobody else runs on this
        // folder. The start-up tells what is wrong with it.
        Err_Log(QStringLiteral("Form_Main"), 70, MainLock::defaultPath() + QStringLiteral(": ") + lock.error());
        return true;
    }
    return true;
}

} // namespace FolderStart
