#pragma once

#include <QString>
#include <QStringList>

// A command handed to the main program, on its command line or by the launcher over the
// command socket: a waybill data file (".vqk"), a delivery-note data file (".vqf"), or the
// address of a page whose orders are to be captured.
namespace Command {

// Cut before the first "!" and then before the first "?", so a page address loses its query.
QString cut(const QString &command);

enum class Kind { None, WaybillFile, DeliveryNoteFile, PageAddress };
// None for fewer than four characters; the extension test ignores case.
Kind kindOf(const QString &command);

// The page-capture advice after a hand-over, shown for the first three hand-overs: reads
// element 1 of the first-use flags as an integer; when it is below 3 stores it plus 1 and
// returns true. A missing or non-numeric element raises VbError (the hand-over stops there).
bool takeHandOverAdvice(QStringList &softSetFlags);

inline const QString AdviceText = QStringLiteral("软件内部提取比右键提取更好，更稳定。看看视频帮助。");
inline const QString AdvicePage = QStringLiteral("/vqpo/help/Videohelp_soft_tq.html");

} // namespace Command
