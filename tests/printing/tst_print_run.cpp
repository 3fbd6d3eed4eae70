// Print runs of waybills on the private CUPS scheduler's queues: a real order list over a real
// database, preview slots filled the way the renderer fills them, jobs read back as PDFs.
#include "printing/widgets/PrintRun.h"

#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "common/VbTimer.h"
#include "common/WholeFile.h"
#include "delivery_note/DefaultFaHuoSet.h"
#include "delivery_note/NoteLayout.h"
#include "delivery_note/NoteMeasure.h"
#include "delivery_note/NoteOrder.h"
#include "delivery_note/NotePaper.h"
#include "delivery_note/NoteSlot.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "printing/CheckPrinter.h"
#include "printing/OffsetsFile.h"
#include "printing/PdfText.h"
#include "printing/PrintOptions.h"
#include "printing/widgets/PrintProgress.h"
#include "printing/PrintingHost.h"
#include "printing/TestQueues.h"
#include "support/FakeShell.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillOrder.h"
#include "waybill/WaybillSlot.h"
#include "support/Ceiling.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>
#include <array>
#include <cmath>
#include <signal.h>

namespace {

constexpr int kFormWidth = 12960;
constexpr int kFormHeight = 7920;
constexpr double kOrigin = -7200 / 25.4;

// The main window as a print run sees it: the order list with its filter, the preview slots
// (filled from the list's row as the renderer fills them), the print settings.
class FakeMain : public FakeShell, public OrderListHost, public PrintingHost
{
public:
    FakeMain()
    {
        setWindow(&m_window);
        list = std::make_unique<OrderList>(*this, *this, &m_window);
        progress = new PrintProgress(&m_window);
        flags[5] = QStringLiteral("1");
    }

    std::unique_ptr<OrderList> list;
    PrintProgress *progress = nullptr;
    std::array<WaybillSlot, 10> previews{};
    // Orders whose slot the renderer leaves unfinished.
    QStringList unfinished;
    // Each slot the run asked for: "page:row:order".
    QStringList slotRequests;
    // The print settings the run reads.
    PrintOptions options;

    // ---- MainShell: the view switch runs on the list -----------------------------------
    void switchView(int index) override
    {
        FakeShell::switchView(index);
        list->Label_mode_Click(index);
    }

    // ---- OrderListHost -------------------------------------------------------------------
    void setPrintMenuDisabledLook(bool) override {}
    void KDFA_All() override {}
    // The delivery-note view's part: the notes of a list page laid out in their slots.
    void showinfo_fh(int page) override
    {
        Recordset &rs = list->List_rs();
        const NotePaper sheet = NotePaper::parse(paper.join(QLatin1Char('|'))).value_or(NotePaper::defaultPaper());
        layout.startRun();
        for (NoteSlot &n : notes)
            n.clear();
        list->state().File_count = rs.RecordCount();
        list->state().Page_count = rs.PageCount();
        if (rs.RecordCount() == 0)
            return;
        rs.setAbsolutePage(page);
        for (int i = 0; i < 10 && !rs.isEOF(); ++i) {
            layout.layOut(notes[std::size_t(i)], NoteOrder::fromRecordset(rs), defaultFaHuoSet(), sheet,
                          QDate(2026, 12, 12));
            rs.MoveNext();
        }
    }
    void hideDeliveryNotePages() override {}
    // The renderer's part: the slot shows the order of the list's row (a snapshot of it).
    WaybillRenderer::Result WriteDj(const QString &courier, const QString &, int i, const WaybillOrder &rs) override
    {
        const QString id = rs.id();
        WaybillSlot &s = previews[std::size_t(i)];
        s.resetLabels();
        s.resetFramesAndLines();
        s.beginOrder(id, courier);
        s.Width = kFormWidth;
        s.Height = kFormHeight;
        s.Tag = courier;
        auto text = [&](int position, const char *font, float size, const QString &caption, float left, float top) {
            SlotLabel &l = s.Print_Label[std::size_t(position)];
            l.Visible = true;
            l.FontName = QString::fromUtf8(font);
            l.FontSize = size;
            l.Caption = caption;
            l.Left = left;
            l.Top = top;
            l.fit();
        };
        text(1, "宋体", 12, rs.text(QStringLiteral("order_sign")), 1000, 2000);
        text(2, "黑体", 10.5f, rs.text(QStringLiteral("buy_name")), 6000, 3000);
        SlotLabel &code = s.Print_Label[3];
        code.Visible = true;
        code.AutoSize = false;
        code.BackStyle = 1;
        code.BackColor = SlotLabel::Highlight;
        code.Caption = QStringLiteral("VQ%1").arg(id.toInt(), 8, 10, QLatin1Char('0'));
        code.Left = 1000;
        code.Top = 4500;
        code.Width = 4400;
        code.Height = 1400;
        s.finished = !unfinished.contains(id);
        return WaybillRenderer::Result::Finished;
    }

    // ---- PrintingHost --------------------------------------------------------------------
    OrderList &orders() override { return *list; }
    PrintProgress *printProgress() override { return progress; }
    void openPrinterDialog(bool waybillPage) override
    {
        calls << QStringLiteral("printer dialog %1").arg(waybillPage ? 1 : 2);
    }
    QStringList paperFields() override { return paper; }
    bool FHPAPER(const QString &line) override
    {
        if (!NotePaper::parse(line))
            return false;
        paper = line.split(QLatin1Char('|'));
        return true;
    }
    const WaybillSlot *waybillSlot(int row) override
    {
        const WaybillSlot &s = previews[std::size_t(row)];
        const QString request = QStringLiteral("%1:%2:%3").arg(list->state().Page_now).arg(row).arg(s.orderId);
        if (slotRequests.isEmpty() || slotRequests.last() != request)
            slotRequests << request;
        return &s;
    }
    NoteSlot *noteSlot(int row) override { return &notes[std::size_t(row)]; }
    bool Fh_page(int row, int part) override
    {
        subPagesDrawn << QStringLiteral("%1:%2").arg(row).arg(part);
        return NoteLayout::Fh_page(notes[std::size_t(row)], part, measure,
                                   [this](const QString &m) { messages << m; });
    }
    void Label_fh_next_Click() override
    {
        ListState &s = list->state();
        if (s.Page_now >= s.Page_count) {
            msgBox(QStringLiteral("已经是最后一页了！"), MsgBoxStyle::Information, QStringLiteral("Velto打单"));
            return;
        }
        ++s.Page_now;
        showinfo_fh(s.Page_now);
    }

    QStringList paper;
    std::array<NoteSlot, 10> notes{};
    QStringList subPagesDrawn;
    NoteTextMeasure measure;
    NoteLayout layout{measure, [this](const QString &m) { messages << m; }};

private:
    QWidget m_window;
};

// Adds orders 淘宝:1 … 淘宝:n (the list shows the newest mark first) with a courier, whose form
// picture the waybill view finds.
void addOrders(int n, const QString &courier = QStringLiteral("木棉速递(标准)"))
{
    if (!QFile::exists(TemplateFiles::pictureFile(courier))) {
        QDir().mkpath(TemplateFiles::folderPath());
        QImage form(kFormWidth / 15, kFormHeight / 15, QImage::Format_RGB32);
        form.fill(Qt::white);
        form.save(TemplateFiles::pictureFile(courier), "PNG");
    }
    for (int i = 1; i <= n; ++i)
        OrderRows::insert({{QStringLiteral("my_id"), QStringLiteral("淘宝:小店")},
                           {QStringLiteral("order_sign"), QStringLiteral("淘宝:%1").arg(i)},
                           {QStringLiteral("NumSign"), i},
                           {QStringLiteral("buy_name"), QStringLiteral("买家%1").arg(i)},
                           {QStringLiteral("delivery"), courier},
                           {QStringLiteral("dj_type"), 0}});
}

int printed(const char *column = "kd_sign")
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE %1 = 1").arg(QLatin1String(column)))
        .toInt();
}

} // namespace

class TstPrintRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void waybillRunOf25();
    void copiesAndCourierChange();
    void copiesOfNoneDuringARunBookNothing();
    void heldJobWaitsAndBooksNothing();
    void cancelledJobStopsTheRun();
    void unreadableQueueKeepsWaiting();
    void firstWaybillGuide();
    void slotOfAnotherOrderIsNotPrinted();
    void killedProgramBooksNothing();
    void deliveryNoteRun();
    void deliveryNotePaperShiftTooLarge();
    void sentLedgerWritesThrough_data();
    void sentLedgerWritesThrough();

private:
    void useNotePrinter(const QString &paper);
    // The run on a queue with the given offsets line; returns when it ended or the time ran out.
    void usePrinter(const QString &queue, const QString &offsets = QStringLiteral("0|0"));
    bool waitForEnd(PrintRun &run, int ms);

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeMain> m_main;
    std::unique_ptr<PrintRun> m_run;
};

void TstPrintRun::initTestCase()
{
    VQPO_NEED_PRINT_TOOLS();
    TestQueues::isolateUserSettings();
}

void TstPrintRun::init()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    TestQueues::clear(TestQueues::Hold);
    TestQueues::clear(TestQueues::Pdf);
    QVERIFY(TestQueues::start(TestQueues::Hold));
    m_folder = std::make_unique<TestFolder>();
    m_main = std::make_unique<FakeMain>();
    m_run = std::make_unique<PrintRun>(*m_main, *m_main, m_main->options);
}

void TstPrintRun::cleanup()
{
    if (m_run)
        m_run->Timer_PrintStatus->setInterval(0);
    m_run.reset();
    m_main.reset();
    m_folder.reset();
    TestQueues::clear(TestQueues::Hold);
    TestQueues::start(TestQueues::Hold);
}

void TstPrintRun::usePrinter(const QString &queue, const QString &offsets)
{
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/Print_kd_default.dat")), queue));
    QVERIFY(OffsetsFile::write(queue, offsets.section(u'|', 0, 0), offsets.section(u'|', 1)));
    m_main->options.setWaybillPrinter(queue);
}

bool TstPrintRun::waitForEnd(PrintRun &run, int ms)
{
    QSignalSpy ended(&run, &PrintRun::runEnded);
    if (!run.isRunning())
        return true;
    return ended.wait(ms);
}

void TstPrintRun::waybillRunOf25()
{
    addOrders(25);
    // 2 mm to the right and 1 mm down, text stretched by 2 %.
    usePrinter(TestQueues::Pdf, QStringLiteral("-57|-113"));
    m_main->options.setHeightScale(QStringLiteral("1.02"));
    const int before = TestQueues::lastJobId();
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(m_main->messages.isEmpty());
    QVERIFY(m_run->isRunning());
    QCOMPARE(m_run->Print_DJ, -57);
    QCOMPARE(m_run->Print_BJ, -113);
    QVERIFY(waitForEnd(*m_run, 60000));
    QCOMPARE(m_main->messages, QStringList());

    // Documents 1, 11 and 21 start a new page; each document comes from its row of that page.
    QStringList expected;
    for (int n = 1; n <= 25; ++n)
        expected << QStringLiteral("%1:%2:%3").arg((n - 1) / 10 + 1).arg((n - 1) % 10).arg(26 - n);
    QCOMPARE(m_main->slotRequests, expected);
    QCOMPARE(m_main->progress->Label_print_state->text(), PrintRun::finishedText(25));

    // Every order booked and counted once, under its shop and its courier.
    QCOMPARE(printed("kd_sign"), 25);
    QCOMPARE(printed("kd_print"), 25);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT print_zs FROM VqpoTj WHERE Type = 0 AND Type_Name = '淘宝'")).toInt(), 25);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT print_zs FROM VqpoTj WHERE Type = 1 AND Type_Name = '木棉速递'")).toInt(), 25);

    const QList<Cups::Job> jobs = TestQueues::jobsSince(before);
    QCOMPARE(jobs.size(), 25);
    for (int n = 1; n <= 25; ++n) {
        const Cups::Job &job = jobs.at(n - 1);
        const int order = 26 - n;
        const QString mark = QStringLiteral("淘宝:%1").arg(order);
        QCOMPARE(job.title, QStringLiteral("快递单-") + mark);
        QCOMPARE(job.state, Cups::JobState::Completed);
        const QString pdf = TestQueues::pdfOf(job.id);
        const QVector<PdfText::Page> pages = PdfText::pages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(std::abs(pages.at(0).width - 648) < 0.5);
        // The order mark: left 1000 + 113; top from the scale's origin, offset and stretched.
        const PdfText::Word *w = pages.at(0).find(mark);
        QVERIFY2(w, qPrintable(mark));
        const double x = (1000 + 113) / 20.0;
        const double y = ((kOrigin + 2000 + 57) * 1.02 - kOrigin) / 20.0;
        QVERIFY2(std::abs(w->xMin - x) < 0.6, qPrintable(QStringLiteral("%1 %2").arg(w->xMin).arg(x)));
        QVERIFY2(std::abs(w->yMin - y) < 1.0, qPrintable(QStringLiteral("%1 %2").arg(w->yMin).arg(y)));
        QVERIFY(pages.at(0).find(QStringLiteral("买家%1").arg(order)));
        QCOMPARE(PdfText::barcodes(pdf, 1, 300), QStringList{QStringLiteral("VQ%1").arg(order, 8, 10, QLatin1Char('0'))});
    }
    // The adjustment starts from what the print used.
    QCOMPARE(m_run->Adjust_scale, 1.02);
    QCOMPARE(m_main->options.copies(), QStringLiteral("1"));
}

void TstPrintRun::copiesAndCourierChange()
{
    addOrders(1, QStringLiteral("青禾快运(1)"));
    addOrders(2); // 淘宝:1 and 淘宝:2 of 木棉速递, listed first
    usePrinter(TestQueues::Pdf);
    m_main->options.setCopies(QStringLiteral("3"));
    const int before = TestQueues::lastJobId();
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(waitForEnd(*m_run, TestWait::Ceiling));
    const QList<Cups::Job> jobs = TestQueues::jobsSince(before);
    QStringList titles;
    for (const Cups::Job &j : jobs)
        titles << j.title;
    // Three copies of the first waybill only; the box reads 1 again after it.
    QCOMPARE(titles.size(), 5);
    QCOMPARE(titles.mid(0, 3), QStringList(3, QStringLiteral("快递单-淘宝:2")));
    QCOMPARE(m_main->options.copies(), QStringLiteral("1"));
    // The courier changes at the third waybill: one message naming it; the filter box keeps the
    // filter the run's list was chosen by (no courier).
    QCOMPARE(m_main->messages.size(), 1);
    QVERIFY(m_main->messages.at(0).startsWith(QStringLiteral("请将快递单打印纸更换成[青禾快运(1)]，更换完成后再按[确定]！")));
    QVERIFY(!m_main->list->filterBar()->Combo_kdgs->currentText().contains(QStringLiteral("快运")));
    QCOMPARE(printed(), 3);
}

// The copies set to 0 while a run prints (the menu's box, typed meanwhile): the waybills drawn
// from then on fail as a run-time error does, nothing is sent for them and nothing is booked.
void TstPrintRun::copiesOfNoneDuringARunBookNothing()
{
    addOrders(3);
    usePrinter(TestQueues::Pdf);
    const int before = TestQueues::lastJobId();
    connect(m_run.get(), &PrintRun::documentSent, this, [this](int position) {
        if (position == 1)
            m_main->options.setCopies(QStringLiteral("0"));
    });
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(waitForEnd(*m_run, TestWait::Ceiling));
    QStringList titles;
    for (const Cups::Job &j : TestQueues::jobsSince(before))
        titles << j.title;
    QCOMPARE(titles, QStringList{QStringLiteral("快递单-淘宝:3")});
    QCOMPARE(Database::scalar(QStringLiteral("SELECT group_concat(id) FROM order_data WHERE kd_sign = 1")).toString(),
             QStringLiteral("3"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE kd_print = 1")).toInt(), 1);
}

void TstPrintRun::heldJobWaitsAndBooksNothing()
{
    addOrders(2);
    usePrinter(TestQueues::Hold);
    QVERIFY(TestQueues::stop(TestQueues::Hold));
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(m_run->isRunning());
    // The run has read the held queue a few times since it sent the first waybill (the spy
    // counts a tick of the poll once the run has handled it).
    QTRY_COMPARE_WITH_TIMEOUT(m_run->sentJobs().size(), 1, TestWait::Ceiling);
    QSignalSpy polls(m_run->Timer_PrintStatus, &VbTimer::Timer);
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 3, TestWait::Ceiling);
    // The first waybill waits in the queue: nothing booked, nothing more sent.
    QCOMPARE(m_run->sentJobs().size(), 1);
    QCOMPARE(m_run->Print_pos, 1);
    QCOMPARE(printed(), 0);
    QVERIFY(m_run->isRunning());
    // The queue moves again: the waybill is booked, the next one printed.
    QVERIFY(TestQueues::start(TestQueues::Hold));
    QVERIFY(waitForEnd(*m_run, TestWait::Ceiling));
    QCOMPARE(printed(), 2);
    QVERIFY(m_main->messages.isEmpty());
}

void TstPrintRun::cancelledJobStopsTheRun()
{
    addOrders(2);
    usePrinter(TestQueues::Hold);
    QVERIFY(TestQueues::stop(TestQueues::Hold));
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QTRY_COMPARE_WITH_TIMEOUT(m_run->sentJobs().size(), 1, TestWait::Ceiling);
    // The run has seen its job waiting before it is cancelled.
    QSignalSpy polls(m_run->Timer_PrintStatus, &VbTimer::Timer);
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 1, TestWait::Ceiling);
    QVERIFY(Cups::cancelJob(TestQueues::Hold, m_run->sentJobs().at(0)));
    QVERIFY(waitForEnd(*m_run, TestWait::Ceiling));
    QCOMPARE(m_main->messages,
             QStringList{PrintRun::jobFailedMessage(QStringLiteral("快递单-淘宝:2"), QStringLiteral("淘宝:2"),
                                                    QStringLiteral("已被取消")) +
                         QStringLiteral("|48|Velto打单")});
    QCOMPARE(printed(), 0);
    QCOMPARE(m_run->Print_pos, 1);
    QVERIFY(!m_run->isRunning());
}

void TstPrintRun::unreadableQueueKeepsWaiting()
{
    // A queue of this test, removed while the run waits on it.
    const QString queue = QStringLiteral("VqpoGone");
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), queue, QStringLiteral("-E"),
                                                       QStringLiteral("-v"), QStringLiteral("file:/dev/null")}));
    QVERIFY(TestQueues::stop(queue));
    addOrders(2);
    usePrinter(queue);
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(m_run->isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(m_run->sentJobs().size(), 1, TestWait::Ceiling);
    QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}));
    QTRY_VERIFY_WITH_TIMEOUT(
        m_main->progress->Label_print_wait->text().startsWith(QStringLiteral("读不到打印机队列，等待中：")), TestWait::Ceiling);
    QVERIFY(m_main->progress->Label_print_state->text().startsWith(QStringLiteral("当前:1/2  快递单-淘宝:2")));
    QVERIFY(m_run->isRunning());
    QCOMPARE(printed(), 0);
    QVERIFY(m_main->messages.isEmpty());
}

void TstPrintRun::firstWaybillGuide()
{
    addOrders(3);
    usePrinter(TestQueues::Pdf);
    m_main->flags[5] = QStringLiteral("0");
    const int before = TestQueues::lastJobId();
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(waitForEnd(*m_run, TestWait::Ceiling));
    QCOMPARE(m_main->messages.size(), 1);
    QCOMPARE(m_main->messages.at(0),
             QStringLiteral("下面将要调整打印偏移。\r\n调整方法：\r\n[1]在快递面单空白处点鼠标右键；\r\n"
                            "[2]在弹出的右键菜单点[快递单打印偏移调整]。\r\n[3]将显示项目调整到与打印出来的一样，保存。"
                            "|64|Velto打单无障碍引导"));
    QCOMPARE(m_main->flags[5], QStringLiteral("1"));
    QCOMPARE(m_main->saves, 1);
    QCOMPARE(m_main->guideStep, 0);
    // The run has ended and its poll stopped: nothing more can be sent.
    QVERIFY(!m_run->isRunning());
    QCOMPARE(m_run->Timer_PrintStatus->Interval(), 0);
    QCOMPARE(TestQueues::jobsSince(before).size(), 1);
    QCOMPARE(printed(), 0);
    QVERIFY(!m_run->isRunning());
}

void TstPrintRun::slotOfAnotherOrderIsNotPrinted()
{
    addOrders(3);
    usePrinter(TestQueues::Pdf);
    // The second document's slot was not rendered to its end.
    m_main->unfinished << QStringLiteral("2");
    const int before = TestQueues::lastJobId();
    m_run->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(waitForEnd(*m_run, TestWait::Ceiling));
    QCOMPARE(m_main->messages,
             QStringList{PrintRun::slotMismatchMessage(QStringLiteral("淘宝:2")) + QStringLiteral("|48|Velto打单")});
    QCOMPARE(TestQueues::jobsSince(before).size(), 1);
    // The first order was printed and booked; the second and third were not.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT group_concat(id) FROM order_data WHERE kd_sign = 1")).toString(),
             QStringLiteral("3"));
}

void TstPrintRun::killedProgramBooksNothing()
{
    // The run in a program of its own that is killed while its first waybill waits.
    addOrders(2);
    usePrinter(TestQueues::Hold);
    QVERIFY(TestQueues::stop(TestQueues::Hold));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQPO_HOME"), m_folder->path());
    env.insert(QStringLiteral("VQPO_PRINT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childRun")});
    QVERIFY(child.waitForStarted());
    // The child's waybill reaches the queue.
    QTRY_VERIFY_WITH_TIMEOUT(TestQueues::run(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                                     QStringLiteral("lpstat -o %1 | grep -q .").arg(TestQueues::Hold)}), TestWait::Ceiling);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(TestWait::Ceiling));
    QCOMPARE(printed(), 0);
    TestQueues::clear(TestQueues::Hold);
}

void TstPrintRun::useNotePrinter(const QString &paper)
{
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/Print_fh_default.dat")),
                                   TestQueues::Pdf));
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/Print_set_fh_default.dat")), paper));
    QVERIFY(Cups::setDefaultPrinter(TestQueues::Pdf));
}

void TstPrintRun::deliveryNoteRun()
{
    // Twelve orders, the newest (淘宝:12) with 40 goods lines on A5, one (淘宝:11) without any;
    // two copies of every sub-page; notes of orders already printed are not listed.
    addOrders(12);
    QString many;
    for (int i = 1; i <= 40; ++i)
        many += QStringLiteral("商品%1 1 10.00 0 x 0\r\n").arg(i);
    Database::execute(QStringLiteral("UPDATE order_data SET buy_goods = ? WHERE id = 12"), {many});
    Database::execute(QStringLiteral("UPDATE order_data SET buy_goods = ? WHERE id < 11"),
                      {QStringLiteral("连衣裙 1 128.00 0 x 10")});
    OrderRows::insert({{QStringLiteral("order_sign"), QStringLiteral("淘宝:0")},
                       {QStringLiteral("NumSign"), 0},
                       {QStringLiteral("fh_sign"), 1},
                       {QStringLiteral("dj_type"), 0}});
    useNotePrinter(QStringLiteral("A5|148|210|8391|11906|2|3|2"));
    const int before = TestQueues::lastJobId();
    m_run->Print_check(8);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(m_main->messages.isEmpty());
    QVERIFY(m_run->isRunning());
    QCOMPARE(m_main->paper.size(), 8);
    QCOMPARE(m_run->printer().paper().width, 1480);
    QCOMPARE(m_run->printer().paper().length, 2100);
    QVERIFY(waitForEnd(*m_run, 90000));
    QCOMPARE(m_main->messages, QStringList());

    int pages12 = 0;
    const QList<Cups::Job> jobs = TestQueues::jobsSince(before);
    QStringList titles;
    for (const Cups::Job &j : jobs) {
        titles << j.title;
        QCOMPARE(j.state, Cups::JobState::Completed);
        if (j.title == QStringLiteral("发货单-12-淘宝:12"))
            ++pages12;
    }
    // Every sub-page of the long note twice, in order; the note without goods once per copy.
    QVERIFY2(pages12 >= 4 && pages12 % 2 == 0, qPrintable(QString::number(pages12)));
    QCOMPARE(titles.count(QStringLiteral("发货单-11-淘宝:11")), 2);
    for (int id = 10; id >= 1; --id)
        QCOMPARE(titles.count(QStringLiteral("发货单-%1-淘宝:%1").arg(id)), 2);
    QCOMPARE(titles.size(), pages12 + 22);
    QCOMPARE(titles.first(), QStringLiteral("发货单-12-淘宝:12"));
    QCOMPARE(titles.last(), QStringLiteral("发货单-1-淘宝:1"));
    // Sub-pages 2 and on of the long note were laid out in turn for the print.
    QVERIFY(m_main->subPagesDrawn.contains(QStringLiteral("0:2")));

    // The buyer's name is on the note, moved 2 mm (113 twips) left as the paper says.
    const QString pdf = TestQueues::pdfOf(jobs.last().id);
    const QVector<PdfText::Page> pages = PdfText::pages(pdf);
    QCOMPARE(pages.size(), 1);
    const NoteSlot &note = m_main->notes[1];
    QCOMPARE(note.orderId, QStringLiteral("1"));
    const NoteLabel *buyer = nullptr;
    for (const NoteLabel &l : note.labels)
        if (l.visible && l.caption.contains(QStringLiteral("买家1")))
            buyer = &l;
    QVERIFY(buyer);
    // The label's first word stands where the label begins.
    const PdfText::Word *w = pages.at(0).find(buyer->caption.section(u' ', 0, 0));
    QVERIFY(w);
    QVERIFY2(std::abs(w->xMin - (buyer->left - 113) / 20.0) < 1.0, qPrintable(QString::number(w->xMin)));
    QVERIFY2(std::abs(w->yMin - (buyer->top - 170) / 20.0) < 1.0, qPrintable(QString::number(w->yMin)));

    // Exactly the printed orders are marked; their waybills stay unprinted.
    QCOMPARE(printed("fh_sign"), 13);
    QCOMPARE(printed("fh_print"), 12);
    QCOMPARE(printed("kd_sign"), 0);
    QVERIFY(Database::scalar(QStringLiteral("SELECT count(*) FROM VqpoTj")).toInt() == 0);
}

void TstPrintRun::deliveryNotePaperShiftTooLarge()
{
    addOrders(2);
    useNotePrinter(QStringLiteral("A4|210|297|11904|16840|100.5|0|1"));
    const int before = TestQueues::lastJobId();
    m_run->Print_check(8);
    QTRY_VERIFY_WITH_TIMEOUT(!m_run->isChecking(), TestWait::Ceiling);
    QVERIFY(waitForEnd(*m_run, TestWait::Ceiling));
    QCOMPARE(m_main->messages, QStringList{QStringLiteral("请再设置菜单中设置发货单纸张！|48|Velto打单")});
    QCOMPARE(TestQueues::jobsSince(before).size(), 0);
    QCOMPARE(printed("fh_sign"), 0);
}

// The killed program of killedProgramBooksNothing: starts a run in the program folder it is given
// and waits.
static int childRun()
{
    // The test's own user settings come with its environment: the child makes no folder of its
    // own, which its kill would leave behind.
    ProgramFolder::setRoot(qEnvironmentVariable("VQPO_HOME"));
    if (!Database::open())
        return 2;
    FakeMain main;
    main.options.setWaybillPrinter(TestQueues::Hold);
    PrintRun run(main, main, main.options);
    run.Print_check(2);
    // Runs until the test kills it (the minute only bounds a child left behind).
    QTest::qWait(60000);
    return 0;
}

void TstPrintRun::sentLedgerWritesThrough_data()
{
    QTest::addColumn<QStringList>("steps"); // note:<order>, jobs:<order>=<id>,<id>, settle:<order>
    QTest::addColumn<bool>("folder");       // a folder stands in the file's place
    QTest::addColumn<QString>("refused");   // the steps that failed
    QTest::addColumn<QString>("held");      // what the ledger and its file then hold: <order>[<jobs>] ...

    QTest::newRow("noted before it goes") << QStringList{"note:1"} << false << "" << "1[]";
    QTest::newRow("jobs join their own send")
        << QStringList{"note:1", "note:2", "jobs:2=7,8"} << false << "" << "1[] 2[7,8]";
    QTest::newRow("a booked send leaves at once")
        << QStringList{"note:1", "jobs:1=5", "note:2", "settle:1"} << false << "" << "2[]";
    QTest::newRow("the last one settled") << QStringList{"note:1", "settle:1"} << false << "" << "";
    QTest::newRow("a send not noted changes nothing")
        << QStringList{"note:1", "settle:9"} << true << "note:1" << "";
}

// The ledger of sends not booked: every change is in the file before it counts (a second
// ledger reading the file holds the same), and a change the file does not take is none.
void TstPrintRun::sentLedgerWritesThrough()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, folder);
    QFETCH(QString, refused);
    QFETCH(QString, held);
    if (folder)
        QVERIFY(QDir().mkpath(SentJobs::path()));
    SentJobs ledger;
    QHash<QString, QString> marks; // order -> its send's mark
    QStringList failed;
    for (const QString &step : steps) {
        const QString op = step.section(u':', 0, 0);
        const QString order = step.section(u':', 1).section(u'=', 0, 0);
        bool ok = false;
        if (op == u"note") {
            SentDocument d;
            d.kind = PrintKind::Waybill;
            d.orderId = order.toLongLong();
            d.orderSign = QStringLiteral("淘宝:") + order;
            d.job = QStringLiteral("快递单-淘宝:") + order;
            d.printer = TestQueues::Pdf;
            d.mark = SentJobs::newMark();
            d.documents = 2;
            marks[order] = d.mark;
            WriteFailure why;
            ok = ledger.noteSend(d, &why);
            QCOMPARE(why.failed(), !ok);
            if (!ok)
                QCOMPARE(why.path, SentJobs::path());
        } else if (op == u"jobs") {
            QList<int> ids;
            for (const QString &id : step.section(u'=', 1).split(u','))
                ids << id.toInt();
            ok = ledger.noteJobs(marks.value(order), ids);
        } else {
            ok = ledger.settle(marks.value(order, QStringLiteral("none")));
        }
        if (!ok)
            failed << step;
    }
    QCOMPARE(failed.join(u' '), refused);
    auto shown = [](const QList<SentDocument> &sent) {
        QStringList out;
        for (const SentDocument &d : sent) {
            QStringList ids;
            for (int id : d.jobs)
                ids << QString::number(id);
            out << QString::number(d.orderId) + u'[' + ids.join(u',') + u']';
        }
        return out.join(u' ');
    };
    QCOMPARE(shown(ledger.all()), held);
    QCOMPARE(shown(SentJobs::read()), held);
    SentJobs again;
    QCOMPARE(shown(again.all()), held);
    for (const SentDocument &d : again.all())
        QCOMPARE(d.mark, marks.value(QString::number(d.orderId)));
    if (held.isEmpty() && !folder)
        QVERIFY(!QFile::exists(SentJobs::path()));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("VQPO_PRINT_CHILD"))
        return childRun();
    TstPrintRun test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_run.moc"
