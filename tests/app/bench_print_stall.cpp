// Print-service stall benchmark: how long the window goes without handling an event while a
// scheduler of the benchmark's own is stopped (SIGSTOP), measured as the longest gap between the
// ticks of a 10 ms timer of the window's thread:
//   - check:  from a click on 打快递单 to its message that the print service does not answer;
//   - send:   while the second waybill of a run waits on the stopped scheduler, to a click on the
//             close button and the window gone;
//   - dialog: from opening the printer dialog to its message that the print service does not
//             answer.
// A window held by a call of the print service shows a gap of seconds (the call's time-out).
//
//   bench_print_stall [RUNS]   (default 5; the median and the longest gap of the runs are reported)
//
// Run it with a display, where the tests' CUPS scheduler script can start a scheduler of its own.
#include "QuietWindow.h"
#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "app/TitleButtons.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "printing/OffsetsFile.h"
#include "printing/SpoolerThread.h"
#include "printing/TestQueues.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/PrintRun.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/StripButton.h"
#include "waybill/TemplateFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The window's pulse: the longest gap between the ticks of a 10 ms timer since restart().
class Pulse
{
public:
    Pulse()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_since.restart()); });
        restart();
        m_timer.start(10);
    }
    void restart()
    {
        m_since.start();
        m_longest = 0;
    }
    // The longest gap so far, the one under way included.
    qint64 longest() const { return std::max(m_longest, m_since.elapsed()); }

private:
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

void copyTemplate(const QString &id, const QString &courier)
{
    QDir().mkpath(TemplateFiles::folderPath());
    const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/") + id;
    for (const QString &e :
         {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension, TemplateFiles::CustomExtension})
        QFile::copy(board + e + QStringLiteral(".txt"), TemplateFiles::filePath(courier, e));
}

// A program folder with two orders of two couriers (order 2 printed first, then the change of
// courier is asked for before order 1), their waybills going to the scheduler's VqpoPdf.
bool fillFolder()
{
    ProgramFolder::ensureFolders();
    copyTemplate(QStringLiteral("101"), QStringLiteral("木棉速递"));
    copyTemplate(QStringLiteral("102"), QStringLiteral("青禾快运"));
    const QString queue = TestQueues::OwnScheduler::Pdf;
    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/Print_kd_default.dat")), queue);
    OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0"));
    if (!Database::open())
        return false;
    Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, delivery) values "
                                     "('淘宝:小店', '淘宝:1', 1, '买家1', '木棉速递')"));
    Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, delivery) values "
                                     "('淘宝:小店', '淘宝:2', 2, '买家2', '青禾快运')"));
    Database::close();
    return true;
}

void clickAt(QWidget *control)
{
    QWidget *top = control->window();
    const QPoint at = control->mapTo(top, control->rect().center());
    QWidget *under = top->childAt(at);
    if (!under)
        under = top;
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(top, at));
}

// One run of a case: the longest gap in ms, or -1 when the case did not go as it should.
using Case = std::function<qint64(Form_Main &, TestQueues::OwnScheduler &, QStringList &shown)>;

qint64 runOnce(const Case &measure)
{
    QTemporaryDir home;
    ProgramFolder::setRoot(home.path());
    TestQueues::OwnScheduler own;
    if (!own.isUp() || !fillFolder())
        return -1;
    QStringList shown;
    std::function<void(const QString &)> onShown;
    setMsgBoxHandler([&](const QString &prompt, int, const QString &) {
        shown << prompt;
        if (onShown)
            onShown(prompt);
        return MsgBoxAnswer::OK;
    });
    auto f = startQuietWindow(1280, 1024);
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        return -1;
    QApplication::processEvents();
    const qint64 gap = measure(*f, own, shown);
    own.resume();
    setMsgBoxHandler({});
    f.reset();
    Database::close();
    return gap;
}

qint64 checkCase(Form_Main &f, TestQueues::OwnScheduler &own, QStringList &shown)
{
    if (!own.stop())
        return -1;
    Pulse pulse;
    clickAt(f.mainMenu()->Picture_menu[2]);
    if (!QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000) || !own.isStopped())
        return -1;
    return shown.first() == PrintRun::noServiceMessage() ? pulse.longest() : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int runs = std::max(1, args.value(0, QStringLiteral("5")).toInt());
    Form_wait::ensureAnimation();
    TestQueues::isolateUserSettings();

    struct Named
    {
        const char *name;
        Case measure;
    };
    const std::vector<Named> cases{
        {"check (click on 打快递单 to its message)", checkCase},
        {"send (a stalled send, then the close)",
         [](Form_Main &f, TestQueues::OwnScheduler &own, QStringList &shown) -> qint64 {
             PrintRun *run = f.printRun();
             Pulse pulse;
             bool stopped = false;
             // The scheduler stops while the change of courier is asked for, before order 1 goes.
             QTimer watch;
             QObject::connect(&watch, &QTimer::timeout, [&] {
                 if (!stopped && !shown.isEmpty()) {
                     stopped = own.stop();
                     pulse.restart();
                 }
             });
             watch.start(0);
             clickAt(f.mainMenu()->Picture_menu[2]);
             if (!QTest::qWaitFor([&] { return stopped && run->spooler().callStalled(); }, 60000))
                 return -1;
             clickAt(f.titleButtons()->Picture_close_min[2]);
             if (!QTest::qWaitFor([&] { return !f.isVisible(); }, 60000) || !own.isStopped())
                 return -1;
             return pulse.longest();
         }},
        {"dialog (opening the printer dialog to its message)",
         [](Form_Main &f, TestQueues::OwnScheduler &own, QStringList &shown) -> qint64 {
             if (!own.stop())
                 return -1;
             Pulse pulse;
             f.openPrinterSettings();
             if (!QTest::qWaitFor([&] { return !shown.isEmpty(); }, 60000) || !own.isStopped())
                 return -1;
             f.printSet()->close();
             return pulse.longest();
         }},
    };
    for (const Named &c : cases) {
        std::vector<qint64> gaps;
        for (int r = 0; r < runs; ++r) {
            const qint64 gap = runOnce(c.measure);
            if (gap < 0) {
                std::fprintf(stderr, "%s: run %d did not go as it should\n", c.name, r + 1);
                return 1;
            }
            gaps.push_back(gap);
        }
        std::sort(gaps.begin(), gaps.end());
        std::printf("%s: longest gap of the window's 10 ms timer with the scheduler stopped: median %lld ms, "
                    "longest %lld ms (%d runs)\n",
                    c.name, static_cast<long long>(gaps[gaps.size() / 2]), static_cast<long long>(gaps.back()),
                    runs);
    }
    return 0;
}
