// Start-up benchmark: the time from starting the program's process to its first list page
// shown, with a database of many stored orders; then, for five seconds, how late the event loop
// answers (the window looks ready: it must also respond), and what the program and its helper
// processes hold three seconds after the first page.
//
//   bench_startup [ORDERS] [RUNS]   prepares a program folder (once per order count) and
//                                   starts the measured process RUNS times; prints the medians
//                                   and the stages of the median run.
//   bench_startup ORDERS RUNS unclean   the same, each start after a run that was killed (its
//                                   marker left), so that the integrity check runs.
//   bench_startup ORDERS RUNS upgrade   each run the first start of a copy of the database as
//                                   the version before the import's look-ups left it (e21d4ff,
//                                   support/SchemaShapes.h), then a second start of it: the
//                                   time to the window that says the data are being prepared,
//                                   and to the first page, of both.
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/WebEngineStart.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "import/CalcOffice.h"
#include "orders/widgets/OrderList.h"
#include "support/ProcessMemory.h"
#include "support/SchemaShapes.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

namespace {

QElapsedTimer g_sinceMain;

// Calls `painted` at the first paint of a widget, before the widget's own filters see it.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *w, std::function<void()> painted)
        : m_widget(w)
        , m_painted(std::move(painted))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_widget && e->type() == QEvent::Paint && m_painted)
            std::exchange(m_painted, nullptr)();
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_painted;
};

double monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void prepare(const QString &dir, int orders)
{
    ProgramFolder::setRoot(dir);
    ProgramFolder::ensureFolders();
    if (!Database::open()) {
        std::fprintf(stderr, "cannot open the database in %s\n", qPrintable(dir));
        std::exit(1);
    }
    QSqlDatabase db = Database::conn();
    db.transaction();
    Database::execute(QStringLiteral("insert into my_data (my_idh, my_fjr) values ('淘宝:小店', '张三')"));
    Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values ('圆通')"));
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral(
            "insert into order_data (my_id, order_sign, NumSign, buy_id, buy_name, buy_phone1, buy_zipcode, "
            "buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, buy_end, buy_goods, delivery, "
            "kd_sign, fh_sign) values (?, ?, ?, ?, ?, ?, ?, '浙江省', '杭州市', '西湖区', ?, '杭州', ?, '圆通', ?, "
            "?)"));
        for (int i = 1; i <= orders; ++i) {
            q.addBindValue(QStringLiteral("淘宝:小店"));
            q.addBindValue(QStringLiteral("淘宝:%1").arg(100000000 + i));
            q.addBindValue(100000000.0 + i);
            q.addBindValue(QStringLiteral("buyer%1").arg(i % 5000));
            q.addBindValue(QStringLiteral("买家%1").arg(i));
            q.addBindValue(QStringLiteral("138%1").arg(10000000 + i));
            q.addBindValue(QStringLiteral("310000"));
            q.addBindValue(QStringLiteral("文三路%1号").arg(i % 900));
            q.addBindValue(QStringLiteral("商品A x1\r\n商品B x2"));
            q.addBindValue(i % 3 == 0 ? 1 : 0); // two thirds not printed yet
            q.addBindValue(i % 2);
            if (!q.exec()) {
                std::fprintf(stderr, "insert failed\n");
                std::exit(1);
            }
        }
    }
    db.commit();
    Database::close();
}

// The measured process: prints one line per stage, "ms-since-main stage", then its figures as
// "name value" lines.
int measure(int argc, char *argv[], const QString &dir)
{
    g_sinceMain.start();
    // How long the process took to reach main (loading its libraries, their static data): the
    // starting process passes on the time it launched it.
    const double launchedMs = argc >= 4 ? QByteArray(argv[3]).toDouble() : 0;
    const double beforeMainMs = launchedMs > 0 ? monotonicMs() - launchedMs : 0;
    // As the program starts its web engine.
    WebEngineStart::apply();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Each stage with the process's processor time so far (all its threads), which a loaded
    // machine does not inflate as it does the clock.
    // (and the main thread's alone).
    auto mark = [&](const char *stage) {
        timespec cpu{}, own{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &own);
        out << g_sinceMain.nsecsElapsed() / 1e6 << ' ' << stage << " (cpu "
            << qRound(cpu.tv_sec * 1e3 + cpu.tv_nsec / 1e6) << ", main thread "
            << qRound(own.tv_sec * 1e3 + own.tv_nsec / 1e6) << ")\n";
        out.flush();
    };
    out << "beforeMain " << beforeMainMs << '\n';
    mark("application");
    ProgramFolder::setRoot(dir);
    ProgramFolder::ensureFolders();
    Form_wait::ensureAnimation();
    AreaTable::installDefault();
    setMsgBoxHandler([](const QString &, int, const QString &) { return 1; });
    Form_Main::Options o;
    o.stageDone = mark;
    Form_Main form(o);
    mark("window built");
    bool checked = false;
    QObject::connect(&form, &Form_Main::databaseChecked, [&](const QString &) {
        checked = true;
        mark("integrity check done");
    });
    // The event loop's answers from the first paint on, for five seconds: a timer of 10 ms whose
    // ticks come late by as much as a turn of the loop took. It starts at the first paint, so
    // that the turns right after it (the web side's steps) are counted too.
    constexpr int TickMs = 10;
    // The main thread's processor time in the worst turn tells the program's own work from a
    // loaded machine's wait.
    const auto threadCpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    double worstLate = 0, worstAt = 0, worstCpu = 0, last = 0;
    double lastCpu = 0;
    int lateTurns = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(TickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double now = g_sinceMain.nsecsElapsed() / 1e6;
        const double late = now - last - TickMs;
        const double cpu = threadCpuMs();
        if (late > worstLate) {
            worstLate = late;
            worstAt = now;
            worstCpu = cpu - lastCpu;
        }
        if (late > 100) {
            ++lateTurns;
            // Each late turn in the stage list, where the web side's steps are marked too.
            out << now << " late turn of " << qRound(late) << " ms, main thread cpu " << qRound(cpu - lastCpu)
                << " ms\n";
        }
        lastCpu = cpu;
        last = now;
    });
    // The window that says the data are being prepared, when the start shows one.
    struct PrepareShown : QObject
    {
        std::function<void()> shown;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && shown && o->objectName() == u"DataPrepareWindow")
                std::exchange(shown, nullptr)();
            return false;
        }
    } prepareShown;
    prepareShown.shown = [&] { mark("data window shown"); };
    app.installEventFilter(&prepareShown);
    ProcessMemory::Figures own, all;
    QEventLoop five;
    // The first page is shown when the window's first paint is done (the web side starts after
    // it; the mark goes first, its timer being set before the window's own).
    bool shown = false;
    double shownAt = 0;
    FirstPaint paint(&form, [&] {
        last = g_sinceMain.nsecsElapsed() / 1e6;
        lastCpu = threadCpuMs();
        tick.start();
        QTimer::singleShot(3000, [&] {
            own = ProcessMemory::of(QCoreApplication::applicationPid());
            all = ProcessMemory::ofTree(QCoreApplication::applicationPid());
        });
        QTimer::singleShot(5000, &five, &QEventLoop::quit);
        QTimer::singleShot(0, [&] {
            mark("first page shown");
            shownAt = g_sinceMain.nsecsElapsed() / 1e6;
            shown = true;
        });
    });
    if (!form.Form_Load())
        return 1;
    QElapsedTimer limit;
    limit.start();
    while (!shown && limit.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!shown)
        return 1;
    five.exec();
    tick.stop();
    // A long list's count follows its first page (asked for here, after the measured seconds).
    form.orders()->settleCounts();
    out << "rows " << form.orders()->state().File_count << '\n';
    out << "late " << worstLate << '\n'
        << "lateAt " << worstAt - shownAt << '\n'
        << "lateCpu " << worstCpu << '\n'
        << "lateTurns " << lateTurns << '\n'
        << "ownRss " << own.rssMb << '\n'
        << "ownPss " << own.pssMb << '\n'
        << "allRss " << all.rssMb << '\n'
        << "allPss " << all.pssMb << '\n'
        << "checked " << (checked || form.isCheckingDatabase() ? 1 : 0) << '\n'
        << "office " << (ProcessMemory::mapped(QStringLiteral("libuno_cppu")) || CalcOffice::moduleLoaded() ? 1 : 0)
        << '\n';
    out.flush();
    return 0;
}

// A "name value" figure of a run's output.
double figure(const QString &lines, const QString &name)
{
    for (const QString &line : lines.split(u'\n')) {
        if (line.startsWith(name + u' '))
            return line.section(u' ', 1, 1).toDouble();
    }
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && QByteArray(argv[1]) == "--measure")
        return measure(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int orders = args.value(1, QStringLiteral("100000")).toInt();
    const int runs = std::max(1, args.value(2, QStringLiteral("5")).toInt());
    const bool unclean = args.value(3) == u"unclean";
    const bool upgrade = args.value(3) == u"upgrade";
    const QString prepared = QDir::temp().filePath(QStringLiteral("vqpo-bench-%1").arg(orders));
    if (!QFileInfo::exists(prepared + QStringLiteral("/data/vqposj.db"))) {
        QElapsedTimer t;
        t.start();
        prepare(prepared, orders);
        std::printf("prepared %d orders in %.1f s (%s)\n", orders, t.elapsed() / 1000.0, qPrintable(prepared));
    }
    // The database as the version before the look-ups left it, once per order count.
    const QString earlier = prepared + QStringLiteral("/data/vqposj-e21d4ff.db");
    if (upgrade && !QFileInfo::exists(earlier)) {
        const QString part = earlier + QStringLiteral(".part");
        QFile::remove(part);
        QFile::copy(prepared + QStringLiteral("/data/vqposj.db"), part);
        if (!Database::open(part))
            return 1;
        SchemaShapes::shape(SchemaShapes::Shape::Before);
        Database::execute(QStringLiteral("VACUUM"));
        Database::close();
        QFile::rename(part, earlier);
    }
    QTemporaryDir runs_dir;
    const QString dir = upgrade ? runs_dir.path() : prepared;
    const QString marker = dir + QStringLiteral("/data/vqposj.running");

    struct Run
    {
        double total;
        QString stages;
    };
    QList<Run> results, seconds;
    for (int r = 0; r < runs * (upgrade ? 2 : 1); ++r) {
        if (upgrade && r % 2 == 0) {
            // A fresh copy of the earlier version's file for each first start.
            QDir(dir).removeRecursively();
            QDir().mkpath(dir + QStringLiteral("/data"));
            QFile::copy(earlier, dir + QStringLiteral("/data/vqposj.db"));
        }
        if (unclean) {
            QFile m(marker);
            m.open(QIODevice::WriteOnly);
        } else {
            QFile::remove(marker);
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer t;
        double shownAt = -1;
        QString lines;
        QObject::connect(&p, &QProcess::readyReadStandardOutput, [&] {
            const QString chunk = QString::fromUtf8(p.readAllStandardOutput());
            lines += chunk;
            if (shownAt < 0 && lines.contains(QStringLiteral("first page shown")))
                shownAt = t.nsecsElapsed() / 1e6;
        });
        t.start();
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--measure"), dir, QString::number(monotonicMs(), 'f', 3)});
        p.waitForFinished(900000);
        lines += QString::fromUtf8(p.readAllStandardOutput());
        if (shownAt < 0 || figure(lines, QStringLiteral("late")) < 0) {
            std::fprintf(stderr, "run %d failed:\n%s\n", r, qPrintable(lines));
            return 1;
        }
        (upgrade && r % 2 == 1 ? seconds : results) << Run{shownAt, lines};
    }
    QList<double> beforeMain, late, lateCpu, own, all, ownPss, allPss;
    for (const Run &r : results) {
        beforeMain << figure(r.stages, QStringLiteral("beforeMain"));
        late << figure(r.stages, QStringLiteral("late"));
        lateCpu << figure(r.stages, QStringLiteral("lateCpu"));
        own << figure(r.stages, QStringLiteral("ownRss"));
        all << figure(r.stages, QStringLiteral("allRss"));
        ownPss << figure(r.stages, QStringLiteral("ownPss"));
        allPss << figure(r.stages, QStringLiteral("allPss"));
    }
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    std::sort(results.begin(), results.end(), [](const Run &a, const Run &b) { return a.total < b.total; });
    const Run &median_run = results[results.size() / 2];
    std::printf("orders: %d, runs: %d, %s start\n", orders, runs,
                unclean ? "unclean" : upgrade ? "first (upgrading an e21d4ff database)" : "clean");
    if (upgrade) {
        // The stage's time since main, and the time from the launch to main before it.
        const auto stageAt = [&](const Run &r, const QString &stage) {
            for (const QString &line : r.stages.split(u'\n')) {
                if (line.section(u' ', 1).startsWith(stage))
                    return line.section(u' ', 0, 0).toDouble() + figure(r.stages, QStringLiteral("beforeMain"));
            }
            return -1.0;
        };
        QList<double> window, first, second;
        for (const Run &r : results) {
            window << stageAt(r, QStringLiteral("data window shown"));
            first << r.total;
        }
        for (const Run &r : seconds)
            second << r.total;
        std::printf("first start: process start to the data window shown: median %.0f ms (max %.0f); to the first "
                    "page shown: median %.0f ms\n",
                    median(window), *std::max_element(window.begin(), window.end()), median(first));
        std::printf("second start (upgraded): process start to the first page shown: median %.0f ms\n",
                    median(second));
    }
    std::printf("process start to first page shown: median %.0f ms (min %.0f, max %.0f)\n", median_run.total,
                results.first().total, results.last().total);
    std::printf("of it, from the launch to main (loading the libraries): median %.0f ms\n", median(beforeMain));
    std::printf("latest event-loop turn in the 5 s after it: median %.0f ms (worst run %.0f ms); the main "
                "thread's processor time in that turn: median %.0f ms\n",
                median(late), *std::max_element(late.begin(), late.end()), median(lateCpu));
    std::printf("memory 3 s after it: main process %.0f MB resident (%.0f MB proportional), with its helper "
                "processes %.0f MB resident (%.0f MB proportional)\n",
                median(own), median(ownPss), median(all), median(allPss));
    std::printf("integrity check ran: %s; office module loaded: %s\n",
                figure(median_run.stages, QStringLiteral("checked")) > 0 ? "yes" : "no",
                figure(median_run.stages, QStringLiteral("office")) > 0 ? "yes" : "no");
    std::printf("stages and figures of the median run (ms since main, stage):\n%s", qPrintable(median_run.stages));
    return 0;
}
