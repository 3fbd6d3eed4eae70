// Print-run benchmark: waybills of the sample courier 木棉速递 printed from the real main window to
// the private scheduler's PDF queue (VqpoPdf), one CUPS job each, paced by the queue. Prints the
// time from the click on 打印快递单 to the first document handed to the queue and to the end of
// the run, and the time a waybill took on average.
//
//   bench_print_run [WAYBILLS] [RUNS]   (defaults 100 and 3; the median run is reported)
//
// Run it where the tests' scheduler runs (CUPS_SERVER and VQPO_CUPS_OUT set, as test.sh sets
// them) and with a display. A run fails when it books fewer orders than it lists, prints an order
// twice or not at all, or says anything (an order called unsent among them).
#include "QuietWindow.h"
#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "capture/WebEngineStart.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "import/widgets/ExcelImport.h"
#include "printing/Cups.h"
#include "printing/OffsetsFile.h"
#include "printing/widgets/PrintRun.h"
#include "ui/Twips.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/StripButton.h"
#include "waybill/TemplateFiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// Processor time of this process (every thread), ms: what the run itself costs, whatever the
// machine's load does to the wall time.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The fixed waits between the click and the first document: the button's shake (four pauses of
// 30 ms), the print view's settling wait of 100 ms, and the page display's 100 ms for the wait
// window to paint (the view switch re-lists the orders to print).
constexpr int PressAndSwitchMs = 4 * 30 + 100 + 100;

struct Figures
{
    double first = -1;    // ms from the click to the first document in the queue
    double total = -1;    // ms from the click to the end of the run
    double firstCpu = -1; // ms of this process's processor time from the click to the first document
    double totalCpu = -1; // the same to the end of the run
    int jobs = 0;         // orders booked by the run
    int printed = 0;      // documents the queue printed during the run
    int distinct = 0;     // of them, for different orders
};

// The documents the PDF queue has printed (their title files), by file name.
QSet<QString> printedFiles()
{
    const QDir out(qEnvironmentVariable("VQPO_CUPS_OUT"));
    const QStringList names = out.entryList({QStringLiteral("*.title")}, QDir::Files);
    return QSet<QString>(names.cbegin(), names.cend());
}

Figures runOnce(int waybills)
{
    QTemporaryDir home;
    ProgramFolder::setRoot(home.path());
    ProgramFolder::ensureFolders();
    Form_wait::ensureAnimation();
    QDir().mkpath(TemplateFiles::folderPath());
    const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/101");
    for (const QString &e : {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension})
        QFile::copy(board + e + QStringLiteral(".txt"), TemplateFiles::filePath(QStringLiteral("木棉速递"), e));
    const QString queue = QStringLiteral("VqpoPdf");
    TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/Print_kd_default.dat")), queue);
    OffsetsFile::write(queue, QStringLiteral("0"), QStringLiteral("0"));
    if (!Database::open())
        return {};
    QSqlDatabase db = Database::conn();
    db.transaction();
    for (int i = 1; i <= waybills; ++i)
        Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, buy_phone1, "
                                         "buy_address, delivery) values (?, ?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("淘宝:小店"),
                           QStringLiteral("淘宝:2026030100%1").arg(i, 6, 10, QLatin1Char('0')), i,
                           QStringLiteral("买家%1").arg(i), QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0')),
                           QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(i), QStringLiteral("木棉速递")});
    db.commit();
    Database::close();

    auto f = startQuietWindow(1280, 1024);
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        return {};
    QApplication::processEvents();

    Figures out;
    const QSet<QString> printedBefore = printedFiles();
    QElapsedTimer clock;
    double cpuAtClick = 0;
    QEventLoop loop;
    PrintRun *run = f->printRun();
    QObject::connect(run, &PrintRun::documentSent, [&](int position) {
        if (position == 1) {
            out.first = clock.nsecsElapsed() / 1e6;
            out.firstCpu = cpuMs() - cpuAtClick;
        }
    });
    QObject::connect(run, &PrintRun::runEnded, [&] {
        out.total = clock.nsecsElapsed() / 1e6;
        out.totalCpu = cpuMs() - cpuAtClick;
        loop.quit();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    // The click where the button stands on the screen.
    QWidget *button = f->mainMenu()->Picture_menu[2];
    const QPoint at = button->mapTo(f.get(), button->rect().center());
    QWidget *under = f->childAt(at);
    cpuAtClick = cpuMs();
    clock.start();
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(f.get(), at));
    if (out.total < 0)
        loop.exec();
    out.jobs = Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_sign = 1")).toInt();
    // Every order printed once: as many documents as orders, each of another order.
    QSet<QString> titles;
    const QDir outFolder(qEnvironmentVariable("VQPO_CUPS_OUT"));
    for (const QString &name : printedFiles() - printedBefore) {
        ++out.printed;
        titles << TextFile::read(outFolder.filePath(name)).trimmed();
    }
    out.distinct = int(titles.size());
    f.reset();
    Database::close();
    return out;
}

QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // As the program starts its web engine.
    WebEngineStart::apply();
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int waybills = args.value(0, QStringLiteral("100")).toInt();
    const int runs = std::max(1, args.value(1, QStringLiteral("3")).toInt());
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")) {
        std::fprintf(stderr, "bench_print_run: run it under the tests' CUPS scheduler (CUPS_SERVER)\n");
        return 2;
    }
    QStringList shown;
    setMsgBoxHandler([&](const QString &prompt, int, const QString &) {
        shown << prompt;
        return MsgBoxAnswer::OK;
    });
    std::vector<double> firsts, totals, firstCpus, totalCpus;
    for (int r = 0; r < runs; ++r) {
        const Figures f = runOnce(waybills);
        if (f.total < 0 || f.jobs != waybills || f.printed != waybills || f.distinct != waybills ||
            !shown.isEmpty()) {
            std::fprintf(stderr, "run %d failed: %d of %d waybills booked, %d printed (%d orders); %s\n", r + 1,
                         f.jobs, waybills, f.printed, f.distinct, qPrintable(shown.join(QStringLiteral(" / "))));
            return 1;
        }
        std::printf("run %d: first document %.0f ms after the click (%.0f ms processor time), %d waybills in %.2f s "
                    "(%.0f ms a waybill; %.1f ms processor time a waybill)\n",
                    r + 1, f.first, f.firstCpu, waybills, f.total / 1000, f.total / waybills, f.totalCpu / waybills);
        firsts.push_back(f.first);
        totals.push_back(f.total);
        firstCpus.push_back(f.firstCpu);
        totalCpus.push_back(f.totalCpu);
    }
    const double first = median(firsts), total = median(totals);
    std::printf("median: first document %.0f ms after the click (goal: at most 300 ms); %d waybills in %.2f s, "
                "%.0f ms a waybill (goal: at most 10 s, 100 ms a waybill)\n",
                first, waybills, total / 1000, total / waybills);
    std::printf("median processor time of the program: %.0f ms to the first document (besides the %d ms that the "
                "button's shake, the print view's settling wait and the page display's wait take by design: the "
                "first document's own wall time is %.0f ms), %.1f ms a waybill\n",
                median(firstCpus), PressAndSwitchMs, first - PressAndSwitchMs, median(totalCpus) / waybills);
    std::printf("load while measured: %s on %d cores\n", qPrintable(loadAverage()), QThread::idealThreadCount());
    return 0;
}
