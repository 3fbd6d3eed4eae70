// Prints how long the slowest shapes of page and goods scripts run before their budget stops
// them: the budget is meant to end any script within about a second of work.
#include "capture/DecodingScript.h"
#include "capture/GoodsScript.h"
#include "capture/ScriptBudget.h"
#include "common/ProgramFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// A page of n characters as a shop page gives it: markup, Chinese text and line ends.
QString shopPage(int n)
{
    // Built once and reused by every call; the page is made of copies of this piece, so any length
    // still holds markup, text and line ends in the same mix.
    static const QString piece =
        QStringLiteral("<td class=\"buyer\">张三 13800000000 浙江省 杭州市 西湖区 文三路 100号</td>\r\n<a href=\"x\">订单</a>");
    // Whole pieces are added until the text reaches at least n characters; truncate then cuts it
    // to exactly n, so the last piece may end partway through.
    QString p;
    while (p.size() < n)
        p += piece;
    p.truncate(n);
    return p;
}

// Joins script lines with the separator of the script's kind: the shapes below pass "{|}" for page
// scripts and "[|]" for goods scripts.
QString lines(const QStringList &l, const char *separator)
{
    return l.join(QString::fromLatin1(separator));
}

// One measured case: a label, the text the script works on, the script itself, and how to run it.
struct Shape
{
    // Printed after the timing, so each output line says which case it was.
    const char *name;
    QString page;
    QString script;
    bool goods = false; // the script is a goods script run on `page` as the goods text
    bool print = false; // the page run prints delivery notes (SETALL runs the goods script)
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Points the program folder at a temporary directory, which QTemporaryDir removes again when
    // main returns.
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path());
    QTextStream out(stdout);

    // Two inputs of 30000 characters each: the shop-like page, and a flat run of 'a' with no 'b'
    // anywhere, so neither long needle below is ever found in it.
    const QString page = shopPage(30000);
    const QString flat(30000, u'a');
    const QString longNeedle = QStringLiteral("b") + QString(2000, u'a');
    const QString longNeedleRev = QString(2000, u'a') + QStringLiteral("b");
    // Most scripts end by jumping back to an earlier line, so they would never stop by themselves
    // and only the budget ends them.
    const std::vector<Shape> shapes = {
        {"page: MID, REPLACE into a growing register, JUMP back", page,
         lines({"MID^O^=^<zz>^</zz>", "REPLACE^1^+^杭州^杭州市", "JUMP^0"}, "{|}")},
        {"page: REPLACE growing the working text, JUMP back", page,
         lines({"REPLACE^O^=^杭州^杭州杭", "JUMP^0"}, "{|}")},
        {"page: REPLACE of every character", flat, lines({"REPLACE^1^=^a^", "JUMP^0"}, "{|}")},
        {"page: REPLACE of every character, growing", flat, lines({"REPLACE^O^=^a^aa", "JUMP^0"}, "{|}")},
        {"page: search for a long needle that almost matches", flat,
         lines({"MID^1^=^" + longNeedle + "^x", "JUMP^0"}, "{|}")},
        {"page: reverse search for a long needle", flat, lines({"MIDQNR^1^=^" + longNeedleRev, "JUMP^0"}, "{|}")},
        {"page: test the page inside a long text", flat, lines({"LOOP^0^>!^" + flat + flat.left(5000)}, "{|}")},
        {"page: a jump to itself", page, QStringLiteral("JUMP^0")},
        {"page: SETNULL of every register", page, lines({"SETNULL^0^14", "JUMP^0"}, "{|}")},
        {"page: SETALL records", page, lines({"SET^3^=^O", "SETALL^", "JUMP^0"}, "{|}")},
        {"page: SETALL of empty registers", page, lines({"SETALL^", "JUMP^0"}, "{|}")},
        {"page: SETALL with its goods script", page, lines({"SET^12^=^货品 x1", "SETALL^SETTO~1~=~x[|]SETBTOGOODS~1", "JUMP^0"}, "{|}"), false, true},
        {"page: CUT between far marks", page, lines({"CUT^1^=^<td^订单", "JUMP^0"}, "{|}")},
        {"page: REPLACECF of a long repeated head", flat, lines({"REPLACECF^O^=^1", "JUMP^0"}, "{|}")},
        {"goods: appending short lines in a loop", page,
         lines({"SETTO~1~=~x", "SETBTOGOODS~1", "SETTO~1~=~x", "JUMP~1"}, "[|]"), true},
        {"goods: appending lines in a loop", page,
         lines({"SETTO~1~=~O", "SETBTOGOODS~1", "JUMP~1"}, "[|]"), true},
        {"goods: appending to a register in a loop", page, lines({"SETTO~1~+~O", "JUMP~0"}, "[|]"), true},
        {"goods: lines taken back and put again", page,
         lines({"SETTO~1~=~O", "SETBTOGOODS~1", "SETGOODSTOB~", "SETBTOGOODS~1", "SETBTOGOODS~1", "JUMP~2"}, "[|]"),
         true},
        {"goods: LOCATION over the goods", page,
         lines({"SETLOCATION~", "LOCATION~1~=~[数字][数字][数字]号~a", "JUMP~0"}, "[|]"), true},
    };
    // The limits are printed first, so the steps and work shown for each case can be read against
    // them.
    out << "Limits: " << ScriptBudget::limits().steps << " steps, " << ScriptBudget::limits().work
        << " characters of work, texts of " << ScriptBudget::limits().text << " characters\n";
    // The largest time in milliseconds over the cases that run, printed at the end.
    double worst = 0;
    // Arguments: the numbers of the shapes to run (all without).
    QList<int> chosen;
    // Each argument is read with toInt, so a word that is not a number selects case 0; the numbers
    // count from 0 in the order of the list.
    for (int i = 1; i < argc; ++i)
        chosen << QString::fromLocal8Bit(argv[i]).toInt();
    for (int k = 0; k < int(shapes.size()); ++k) {
        // With no arguments the list stays empty and every case runs.
        if (!chosen.isEmpty() && !chosen.contains(k))
            continue;
        const Shape &s = shapes[k];
        // A new budget for each case, so its step and work counts start from zero and no case
        // inherits another's use.
        ScriptBudget budget;
        QElapsedTimer t;
        t.start();
        // Keeps "ended" only when the run returns by itself; each catch below replaces it with how
        // the run was stopped.
        QString how = QStringLiteral("ended");
        try {
            if (s.goods)
                GoodsScript::run(s.page, s.script, budget);
            else
                DecodingScript::Code_Exec(s.page, s.script, s.print, budget);
        } catch (const ScriptLimitError &e) {
            how = e.description();
        } catch (const VbError &e) {
            // Exceptions of any other type are not caught here and end the whole program.
            how = QStringLiteral("error %1").arg(e.number());
        }
        // nsecsElapsed divided by 1e6 gives milliseconds with a fraction, so runs shorter than a
        // millisecond do not show as zero.
        const double ms = t.nsecsElapsed() / 1e6;
        worst = qMax(worst, ms);
        out << QString::asprintf("%8.0f ms  %10lld steps %12lld work  ", ms, budget.steps(), budget.work()) << s.name
            << " (" << how << ")\n";
        // Flushed after every case, so the results already measured show while a slow case is
        // still running.
        out.flush();
    }
    out << QString::asprintf("worst: %.0f ms\n", worst);
    return 0;
}
