/*
 * Start-up decisions that touch no widget: the fixed entries of the font-step and print-state
 * lists, the list index for a stored step digit, the main-menu visibility derived from the menu
 * ticks, and the texts shown for a database that fails to open or is damaged. The caller applies
 * the results.
 */
#include "app/StartupRules.h"

#include "common/Recordset.h"
#include "common/Vb.h"



namespace StartupRules {

QStringList fhFontSteps()
{
    return {QStringLiteral("正常大小"), QStringLiteral("大一号"), QStringLiteral("大二号"),
            QStringLiteral("大三号"),   QStringLiteral("大四号"), QStringLiteral("大五号")};
}

int fhFontStepIndex(const QString &step)
{
    static const QStringList digits{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                    QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // Only the digits "0" to "5" match; "3" selects index 3 ("大三号"), while an empty or unknown
    // value falls back to 0.
    const int i = digits.indexOf(step);
    return i < 0 ? 0 : i;
}

MenuVisibility menuVisibility(const std::array<bool, 12> &menuSet, const QString &softSet0)
{
    MenuVisibility m;
    // Menu tick -> menu button.
    static const std::array<std::pair<int, int>, 6> steer{{{1, 2}, {4, 8}, {5, 3}, {6, 4}, {7, 5}, {11, 7}}};
    for (const auto &[tick, button] : steer) {
        m.visible[button] = menuSet[tick];
        m.steered[button] = true;
    }
    // Buttons 0, 1 and 9 are steered off together, and exactly one is turned back on below: "0"
    // gives button 0, "1" gives button 1, and any other value, empty included, gives button 9.
    for (int b : {0, 1, 9}) {
        m.visible[b] = false;
        m.steered[b] = true;
    }
    if (softSet0 == QStringLiteral("0"))
        m.visible[0] = true;
    else if (softSet0 == QStringLiteral("1"))
        m.visible[1] = true;
    else
        m.visible[9] = true;
    return m;
}

QStringList printStateChoices()
{
    return {QStringLiteral("所有"),       QStringLiteral("快递单未打"), QStringLiteral("快递单已打"),
            QStringLiteral("待发货订单"), QStringLiteral("已发货订单"), QStringLiteral("待短信通知"),
            QStringLiteral("已短信通知"), QStringLiteral("发货单未打"), QStringLiteral("发货单已打"),
            QStringLiteral("两单均未打"), QStringLiteral("两单均已打")};
}

QString databaseProblemText(int problem, const QString &file, const QString &detail)
{
    const QString restore =
        QStringLiteral("软件没有改动该文件。请从备份恢复它，或将它移走后重新启动软件（将新建一个空数据库）。");
    const QString permission = QStringLiteral("请给当前用户写入该文件及其文件夹的权限后重新启动软件。");
    QString what, advice;
    // The text is the problem line, the file, the engine's detail in brackets and the advice, each
    // on its own CRLF-separated line; None returns an empty string.
    switch (static_cast<Database::OpenProblem>(problem)) {
    case Database::OpenProblem::None:
        return {};
    case Database::OpenProblem::CannotCreate:
        what = QStringLiteral("无法新建数据库文件，订单将无法保存：");
        advice = permission;
        break;
    case Database::OpenProblem::NotADatabase:
        what = QStringLiteral("数据库文件已损坏，或不是本软件的数据库，无法打开：");
        advice = restore;
        break;
    case Database::OpenProblem::Busy:
        what = QStringLiteral("数据库文件正被其他程序占用，无法打开：");
        advice = QStringLiteral("请关闭正在使用它的程序（例如另一个Velto打单）后重新启动软件。");
        break;
    case Database::OpenProblem::ReadOnly:
        what = QStringLiteral("数据库文件或其所在文件夹是只读的，订单和设置将无法保存：");
        advice = permission;
        break;
    case Database::OpenProblem::CannotOpen:
        what = QStringLiteral("无法打开数据库文件：");
        advice = restore;
        break;
    case Database::OpenProblem::DiskFull:
        what = QStringLiteral("磁盘已满，数据库文件无法使用，订单和设置将无法保存：");
        advice = QStringLiteral("请清理磁盘、腾出空间后重新启动软件。数据库文件不必恢复，也不要移走或删除它。");
        break;
    }
    return what + QStringLiteral("\r\n") + file + QStringLiteral("\r\n（") + detail + QStringLiteral("）\r\n") + advice;
}

QString databaseDamageText(const QString &file, const QString &found)
{
    // The integrity check's report is cut to its first 200 characters so the message box stays
    // readable.
    return QStringLiteral("数据库文件已损坏，部分订单可能无法读出或保存：\r\n") + file + QStringLiteral("\r\n（") +
           Vb::Left(found, 200) + QStringLiteral("）\r\n请尽快从备份恢复该文件。");
}

} // namespace StartupRules
