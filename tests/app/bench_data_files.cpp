// Large data files handed over to the running window: how long the window does not answer
// (the longest gap between two ticks of a 10 ms timer) while each opens, and how much memory
// the process takes for it.
//
//   bench_data_files    prints, for each file, the gap, the time until its page shows and the
//                       growth of the peak memory.
#include "app/Form_Main.h"
#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "orders/ListState.h"
#include "orders/widgets/OrderList.h"
#include "support/EndlessServer.h"
#include "support/MainWindowFixture.h"
#include "waybill/Scrambler.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <future>

namespace {

// Repeats the unit until the block holds at least 1 MiB, then writes whole blocks and cuts the
// last one so the file ends at exactly `bytes`; a unit that does not divide 1 MiB gives blocks a
// little larger, and the last unit may be cut off.
void writeFile(const QString &path, const QByteArray &unit, qint64 bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray block;
    while (block.size() < (1 << 20))
        block += unit;
    for (qint64 written = 0; written < bytes; written += block.size())
        f.write(block.left(std::min<qint64>(block.size(), bytes - written)));
}

// Figures for one file: the longest gap between two 10 ms ticks, the time until the page shows,
// and the growth of the peak memory in MiB.
struct Figures
{
    qint64 gapMs = 0;
    qint64 shownMs = 0;
    qint64 memoryMb = 0;
};

Figures open(Form_Main &f, const QString &path, const QString &mode)
{
    Figures out;
    QElapsedTimer clock, tick;
    QTimer ticker;
    ticker.setInterval(10);
    // Each tick measures the time since the previous one, so a blocked event loop shows up as one
    // long gap.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        out.gapMs = std::max(out.gapMs, tick.restart());
    });
    const qint64 before = peakMemoryBytes();
    // Cleared first because two files in a row wait for the same mode (FHFILE); otherwise the loop
    // below would end at once on the previous file's mode.
    f.orders()->state().Open_mode.clear();
    clock.start();
    tick.start();
    ticker.start();
    const QString socket = CommandServer::socketPath();
    // Sent from another thread so that the main thread keeps running its event loop, which both
    // the receiving server and the ticker need.
    auto sent = std::async(std::launch::async, [socket, path] { return CommandClient::send(path, socket, 60000); });
    // Ends only when the window has taken the file's mode and the sender has returned.
    while (f.orders()->state().Open_mode != mode || sent.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Until the page has been drawn.
    QTest::qWait(50);
    out.shownMs = clock.elapsed();
    ticker.stop();
    // Peak memory never falls, so a later file counts only what it takes beyond the peak of the
    // files before it.
    out.memoryMb = (peakMemoryBytes() - before) >> 20;
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    auto fx = std::make_unique<MainWindowFixture>();
    auto f = fx->start();
    const QString dir = fx->path();

    struct Case
    {
        const char *name;
        QString file;
        QString mode;
    };
    const QString blank = dir + QStringLiteral("/blank-lines.vqf");
    // 32 << 20 is 33,554,432 bytes, and at two bytes per blank line that gives 16,777,216 lines.
    writeFile(blank, "\r\n", 32 << 20);
    const QString oneLine = dir + QStringLiteral("/one-line.vqf");
    writeFile(oneLine, QStringLiteral("发货单一行").toUtf8(), 32 << 20);
    const QString waybills = dir + QStringLiteral("/waybills.vqk");
    writeFile(waybills,
              Str_Encode(QStringLiteral("圆通[Item]宋体{|}9{|}0{|}150{|}300{|}收件人张三，北京市朝阳区望京街道1号"))
                      .toUtf8() +
                  "[P]\r\n",
              31 << 20);
    const Case cases[] = {
        {"32 MB .vqf of blank lines (16.7 M)", blank, QStringLiteral("FHFILE")},
        {"32 MB .vqf of one line", oneLine, QStringLiteral("FHFILE")},
        {"31 MB .vqk of waybills", waybills, QStringLiteral("KDFILE")},
    };
    std::printf("%-38s %12s %12s %12s\n", "file", "longest gap", "page shown", "memory");
    for (const Case &c : cases) {
        const Figures r = open(*f, c.file, c.mode);
        std::printf("%-38s %9lld ms %9lld ms %9lld MB\n", c.name, static_cast<long long>(r.gapMs),
                    static_cast<long long>(r.shownMs), static_cast<long long>(r.memoryMb));
        std::fflush(stdout);
    }
    f.reset();
    return 0;
}
