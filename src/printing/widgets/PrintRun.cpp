#include "printing/widgets/PrintRun.h"

#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/VbTimer.h"
#include "common/WholeFile.h"
#include "orders/IdList.h"
#include "orders/ListCondition.h"
#include "orders/ListState.h"
#include "orders/OrderListAccess.h"
#include "orders/OrderName.h"
#include "printing/CheckPrinter.h"
#include "printing/OffsetsFile.h"
#include "printing/PrintOptions.h"
#include "printing/QueueReader.h"
#include "printing/SpoolerThread.h"
#include "printing/widgets/PrintProgress.h"
#include "printing/PrinterSettings.h"
#include "printing/PrintingHost.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QDateTime>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

const QString kRunTitle = QStringLiteral("Velto打单");
const QString kRunCrLf = QStringLiteral("\r\n");
const QString kFilePrinter = QStringLiteral("打印到快递文件");
const QString kRunFhPrinterFile = QStringLiteral("data/set/Print_fh_default.dat");

constexpr int kWaybillView = -405;
constexpr int kNoteView = -810;
constexpr int kPollMs = 500;

QString twoLines(const char *first, const char *second)
{
    return QString::fromUtf8(first) + kRunCrLf + QString::fromUtf8(second);
}

// The first line of a settings file that must be there; a missing, unreadable or empty file is
// an error of the check (as reading past its end was).
QString requiredFirstLine(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        throw VbError::fileNotFound(path);
    if (f.size() == 0)
        throw VbError(62, QStringLiteral("Input past end of file"));
    bool ok = false;
    const QString line = TextFile::readFirstLine(path, &ok);
    if (!ok)
        throw VbError::pathAccess(path);
    return line;
}

// A send as messages name it. One noted without its order's name (by an earlier edition, for an
// order without a mark) is named by its order as stored now.
SentDocument named(SentDocument d)
{
    if (Vb::Trim(d.orderSign).isEmpty())
        quietTrap([&] { d.orderSign = OrderName::ofStored(d.orderId); });
    return d;
}

} // namespace

PrintRun::PrintRun(MainShell &shell, PrintingHost &host, PrintOptions &options, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_options(options)
    , m_printer(std::make_unique<PrintSurface>())
{
    Timer_PrintStatus = new VbTimer(this);
    Timer_PrintStatus->setObjectName(QStringLiteral("Timer_PrintStatus"));
    connect(Timer_PrintStatus, &VbTimer::Timer, this, &PrintRun::Timer_PrintStatus_Timer);
    m_watch = new QTimer(this);
    m_watch->setSingleShot(true);
    connect(m_watch, &QTimer::timeout, this, &PrintRun::watchTick);
    m_sendWatch = new QTimer(this);
    m_sendWatch->setInterval(kPollMs);
    connect(m_sendWatch, &QTimer::timeout, this, &PrintRun::sendWatchTick);
    m_reader = new QueueReader(this);
    connect(m_reader, &QueueReader::answered, this, &PrintRun::queueAnswered);
    // A document drawn waits until its order is drawn whole; then they go to the queue together.
    m_printer->setDocumentSink([this](const QByteArray &pdf, const Cups::Paper &paper, QString *) {
        m_drawn.append({pdf, paper});
        return true;
    });
}

PrintRun::~PrintRun() = default;

SpoolerThread &PrintRun::spooler()
{
    return m_reader->spooler();
}

bool PrintRun::isRunning() const
{
    return m_running || m_sending;
}

QString PrintRun::busyMessage()
{
    return QStringLiteral("正在打单，请等这一次打单结束后再打！");
}

bool PrintRun::refuseWhileBusy()
{
    if (!isRunning() && !m_checking)
        return false;
    m_shell.msgBox(busyMessage(), MsgBoxStyle::Exclamation, kRunTitle);
    return true;
}

PrintedDocument PrintRun::lastDocument() const
{
    PrintedDocument d;
    d.kind = Print_kind;
    d.job = Print_job;
    d.orderId = m_printId;
    d.courier = Print_courier;
    d.fileRun = !Print_file_line.isEmpty();
    return d;
}

QString PrintRun::shownJob() const
{
    return PrintKind::shownJob(Print_kind, m_printId, Print_job, m_printName);
}

QString PrintRun::jobFailedMessage(const QString &job, const QString &orderSign, const QString &why)
{
    return QStringLiteral("打印任务[") + job + QStringLiteral("]") + why + QStringLiteral("！") + kRunCrLf +
           QStringLiteral("订单[") + orderSign + QStringLiteral("]没有标记为已打印，打印已停止。");
}

QString PrintRun::notBookedMessage(const QString &job, const QString &orderSign)
{
    return QStringLiteral("打印任务[") + job + QStringLiteral("]已打印，但订单[") + orderSign +
           QStringLiteral("]没能标记为已打印，打印已停止。");
}

QString PrintRun::slotMismatchMessage(const QString &orderSign)
{
    return QStringLiteral("订单[") + orderSign + QStringLiteral("]的预览还没有生成，不能打印。") + kRunCrLf +
           QStringLiteral("打印已停止，请检查快递单模版或发货单格式后再打单！");
}

QString PrintRun::queueUnreadableText(const QString &status)
{
    return QStringLiteral("读不到打印机队列，等待中：") + status;
}

QString PrintRun::noAnswerText()
{
    return QStringLiteral("打印服务没有回应");
}

QString PrintRun::noAnswerWaitText()
{
    return QStringLiteral("等待中：") + noAnswerText();
}

QString PrintRun::unreadableMessage(const QString &job, const QString &orderSign)
{
    return QStringLiteral("打印任务[") + job + QStringLiteral("]的结果读不到！") + kRunCrLf + QStringLiteral("订单[") +
           orderSign + QStringLiteral("]没有标记为已打印，请看一看它打印出来没有。");
}

QString PrintRun::partialMessage(const QString &job, const QString &orderSign, int went, int documents)
{
    return QStringLiteral("打印任务[") + job + QStringLiteral("]只有%1份（共%2份）送进了打印机队列！").arg(went).arg(documents) +
           kRunCrLf + QStringLiteral("订单[") + orderSign + QStringLiteral("]没有标记为已打印，请看一看打印出来的那几份。");
}

QString PrintRun::wentCancelledText(int went, int documents)
{
    return QStringLiteral("已送进打印机队列的%1份（共%2份）已取消。").arg(went).arg(documents);
}

QString PrintRun::wentNotCancelledText(int went, int documents)
{
    return QStringLiteral("已有%1份（共%2份）送进打印机队列，没能取消，请看一看打印出来的那几份。").arg(went).arg(documents);
}

QString PrintRun::ledgerFailedText(const WriteFailure &why)
{
    if (why.diskFull())
        return WriteFailure::diskFullMessage(why.path);
    // The file by its name in the program folder, as the full disk's words name it.
    QString shown = QDir::cleanPath(why.path);
    const QString root = QDir::cleanPath(ProgramFolder::root());
    if (!root.isEmpty() && shown.startsWith(root + u'/'))
        shown = shown.mid(root.size() + 1);
    return QStringLiteral("文件写不进去：") + shown;
}

QString PrintRun::stillPrintingMessage(const QString &job, const QString &orderSign)
{
    return QStringLiteral("打印任务[") + job + QStringLiteral("]还没有打印完！") + kRunCrLf + QStringLiteral("订单[") +
           orderSign + QStringLiteral("]没有标记为已打印，请等它打印完（或取消它）后再打单！");
}

QString PrintRun::refusedText()
{
    return QStringLiteral("打印服务没有接收");
}

QString PrintRun::sendFailedText(const QString &reason)
{
    return QStringLiteral("没有送进打印机队列：") + reason;
}

QString PrintRun::jobAbortedText(const Cups::Job &job)
{
    return QStringLiteral("打印失败") + PrinterStatus::failureWords(job);
}

QString PrintRun::finishedText(int total)
{
    return QStringLiteral("打印完成:") + QString::number(total) + QLatin1Char('/') + QString::number(total);
}

// ---- readiness check ------------------------------------------------------------------------

PrintRun::SpoolerReading PrintRun::readSpooler(const SpoolerQuestion &question)
{
    SpoolerReading r;
    r.question = question;
    // Each read needs the one before; none is made once the print service has not answered.
    r.defaultPrinter = Cups::defaultPrinter();
    if (r.defaultPrinter.isEmpty() && Cups::lastCallUnanswered())
        return r;
    r.answered = SpoolerReading::Default;
    if (!question.chosen.isEmpty()) {
        r.chosenInstalled = Cups::hasPrinter(question.chosen);
        if (!r.chosenInstalled && Cups::lastCallUnanswered())
            return r;
    }
    r.answered = SpoolerReading::Chosen;
    // The queue the check reads: the note printer, the chosen waybill printer when it is
    // installed, else the default.
    r.queuePrinter = question.notes         ? question.notePrinter
                     : !question.chosenFile ? r.defaultPrinter
                     : r.chosenInstalled    ? question.chosen
                                            : QString();
    QString info;
    r.status = CheckPrinter(r.queuePrinter, info, r.jobs);
    if (r.status != PrinterStatus::Retrieved && Cups::lastCallUnanswered())
        return r;
    r.answered = SpoolerReading::Queue;
    r.sentStates = readSentStates(question.sent);
    return r;
}

QList<SentState> PrintRun::readSentStates(const QList<SentDocument> &sent)
{
    QList<SentState> states;
    for (const SentDocument &d : sent)
        states << SentJobs::stateOf(d);
    return states;
}

void PrintRun::settleSend(const QString &mark)
{
    WriteFailure why;
    if (!m_ledger.settle(mark, &why))
        Err_Log(QStringLiteral("171"), why.diskFull() ? 61 : 75, why.description + QLatin1Char(' ') + why.path);
}

QList<int> PrintRun::sentJobs()
{
    const SentDocument *d = m_ledger.find(m_send);
    return d ? d->jobs : QList<int>();
}

QSet<qint64> PrintRun::ordersSentNotBooked()
{
    QSet<qint64> orders;
    for (const SentDocument &d : m_ledger.all())
        orders.insert(d.orderId);
    return orders;
}

void PrintRun::settleSentAtStart()
{
    const QList<SentDocument> sent = m_ledger.all();
    if (sent.isEmpty())
        return;
    m_reader->spooler().call(
        this, [sent] { return readSentStates(sent); },
        [this, sent](const QList<SentState> &states) { applySentStates(sent, states, 0); });
}

bool PrintRun::applySentStates(const QList<SentDocument> &asked, const QList<SentState> &states, int kind)
{
    const bool check = kind == 2 || kind == 8;
    const QString runKind = kind == 2 ? PrintKind::Waybill : PrintKind::DeliveryNote;
    QStringList told;       // whose end cannot be read, or that printed in part: told, and forgotten
    QStringList printing;   // of the run's kind, still printing: the run waits for them
    QString notBooked;      // printed, but the booking failed
    bool diskFull = false;
    QList<qint64> booked;   // of the run's kind: they leave the run's list
    bool anyBooked = false;
    for (qsizetype i = 0; i < asked.size() && i < states.size(); ++i) {
        const SentDocument d = named(asked.at(i));
        // Settled meanwhile (by the start's look, or a check before this one).
        if (!m_ledger.find(d.mark))
            continue;
        const SentState &state = states.at(i);
        switch (state.state) {
        case SentState::Printed:
            try {
                Print_Sign_Tj(d.printed());
                anyBooked = true;
                if (check && d.kind == runKind)
                    booked << d.orderId;
                settleSend(d.mark);
            } catch (const VbError &e) {
                Err_Log(QStringLiteral("169"), e.number(), e.description());
                diskFull = diskFull || DbError::isDiskFull(e);
                if (notBooked.isEmpty())
                    notBooked = notBookedMessage(d.shownJob(), d.orderSign) + kRunCrLf +
                                (DbError::isDiskFull(e) ? QString() : e.description());
            }
            break;
        case SentState::NotPrinted:
            settleSend(d.mark);
            break;
        case SentState::Unreadable:
            told << unreadableMessage(d.shownJob(), d.orderSign);
            settleSend(d.mark);
            break;
        case SentState::Partial:
            told << partialMessage(d.shownJob(), d.orderSign, int(state.jobs.size()), d.documents);
            settleSend(d.mark);
            break;
        case SentState::NotFound:
            // The start's look leaves it: a service that was held may still make its job. The
            // check before a run takes it as never sent.
            if (check)
                settleSend(d.mark);
            break;
        case SentState::Going:
            if (check && d.kind == runKind)
                printing << stillPrintingMessage(d.shownJob(), d.orderSign);
            break;
        case SentState::Unanswered:
            break;
        }
    }
    if (!booked.isEmpty())
        unchoose(booked);
    if (anyBooked)
        quietTrap([&] { m_host.orders().refreshMarks(); });
    if (!told.isEmpty())
        m_shell.msgBox(told.join(kRunCrLf), MsgBoxStyle::Exclamation, kRunTitle);
    if (!notBooked.isEmpty()) {
        if (diskFull)
            DbError::tellDiskFull(notBooked);
        else
            m_shell.msgBox(notBooked, MsgBoxStyle::Exclamation, kRunTitle);
        return false;
    }
    if (!printing.isEmpty()) {
        m_shell.msgBox(printing.join(kRunCrLf), MsgBoxStyle::Exclamation, kRunTitle);
        return false;
    }
    // The run's list was drawn before these were booked: it is drawn again without them, narrowed
    // as it was (the filter is not run again).
    if (check && !booked.isEmpty()) {
        ListState &state = m_host.orders().state();
        if (!state.Select_ids.isEmpty()) {
            state.List_where = ListCondition::chosenOrders(state.Select_ids);
        } else {
            const QString term = kind == 2 ? QStringLiteral("kd_sign = 0") : QStringLiteral("fh_sign = 0");
            if (!state.List_where.mentions(term))
                state.List_where.add(term);
        }
        quietTrap([&] { m_host.orders().Order_ReQuery(); });
    }
    return true;
}

void PrintRun::unchoose(const QList<qint64> &orders)
{
    OrderListAccess &list = m_host.orders();
    QString &chosen = list.state().Select_ids;
    const QString before = chosen;
    for (qint64 id : orders)
        chosen = IdList::remove(chosen, id);
    if (chosen != before)
        quietTrap([&] { list.showTicks(); });
}

QString PrintRun::noServiceMessage()
{
    return noAnswerText() + QStringLiteral("！") + kRunCrLf + QStringLiteral("请检查打印服务后再打单！");
}

void PrintRun::Print_check(int kind)
{
    // A run under way, or its check: another start would drop the answers the run waits for.
    if (refuseWhileBusy())
        return;
    // From here another start is refused (the view switch waits a moment for the window).
    m_checking = true;
    SpoolerQuestion q;
    q.sent = m_ledger.all();
    const bool asked = trap("120", [&] {
        m_host.hideHelpTip();
        m_shell.switchView(kind == 2 ? 1 : 2);
        // What the check needs of the spooler is read off the window's thread first; the files
        // are read again, with their errors, by the check itself.
        q.notes = m_shell.viewTop() == kNoteView;
        const QString kdFile = ProgramFolder::file(StartupFiles::KdDefaultFile);
        q.chosenFile = QFile::exists(kdFile);
        if (q.chosenFile && !q.notes)
            q.chosen = TextFile::readFirstLine(kdFile);
        const QString noteFile = ProgramFolder::file(kRunFhPrinterFile);
        if (q.notes && QFile::exists(noteFile))
            q.notePrinter = Vb::Trim(TextFile::readFirstLine(noteFile));
    });
    if (!asked) {
        m_checking = false;
        return;
    }
    m_reader->spooler().call(
        this, [q] { return readSpooler(q); },
        [this, kind](const SpoolerReading &reading) {
            // Still refusing another start while the check acts (its list drawn again waits a
            // moment for the window).
            checkWith(kind, reading);
            m_checking = false;
        });
}

void PrintRun::checkWith(int kind, const SpoolerReading &spooler)
{
    // Documents an earlier run sent and did not book: booked when they printed, before anything
    // is printed again.
    if (spooler.answered >= SpoolerReading::Queue && !spooler.question.sent.isEmpty() &&
        !applySentStates(spooler.question.sent, spooler.sentStates, kind))
        return;
    bool started = false;
    trap("120", [&] {
        const int view = m_shell.viewTop();
        // The print service did not answer a read the check needs: it says so, not blaming the
        // printer.
        auto answered = [&](SpoolerReading::Read read) {
            if (spooler.answered >= read)
                return true;
            m_shell.msgBox(noServiceMessage(), MsgBoxStyle::Exclamation, kRunTitle);
            return false;
        };
        // Offsets are two whole numbers of twips; a line that is not (edited or damaged) is
        // refused as no adjustment at all, never printed with.
        auto takeOffsets = [&](const QString &line) {
            const auto o = OffsetsFile::parse(line);
            if (!o) {
                m_shell.msgBox(twoLines("您还没进行快递单默认打印机的调整！", "请设置后再打单！"),
                               MsgBoxStyle::Exclamation, kRunTitle);
                m_host.openPrinterDialog(true);
                return false;
            }
            Print_BJ = o->left;
            Print_DJ = o->up;
            return true;
        };

        if (view == kWaybillView) {
            const QString kdFile = ProgramFolder::file(StartupFiles::KdDefaultFile);
            if (!QFile::exists(kdFile)) {
                Print_DJ = 0;
                Print_BJ = 0;
                if (!answered(SpoolerReading::Default))
                    return;
                const QString name = spooler.defaultPrinter;
                if (name.isEmpty()) {
                    m_shell.msgBox(twoLines("您的打印机未能正常联机！", "请检查打印机或更改默认打印机后再打单！"),
                                   MsgBoxStyle::Exclamation, kRunTitle);
                    return;
                }
                m_options.setWaybillPrinter(name);
                // The run sends to that printer by name, whatever becomes the default meanwhile.
                Print_printer = name;
                if (OffsetsFile::exists(name)) {
                    const QString line = requiredFirstLine(OffsetsFile::path(name));
                    if (!OffsetsFile::isFileLine(line) && !takeOffsets(line))
                        return;
                }
            } else {
                const QString chosen = requiredFirstLine(kdFile);
                Print_DJ = 0;
                Print_BJ = 0;
                Print_printer.clear();
                // The waybills go to this printer by name: the user's default stays as it is.
                if (!answered(SpoolerReading::Chosen))
                    return;
                if (spooler.chosenInstalled && spooler.question.chosen == chosen) {
                    Print_printer = chosen;
                    Print_file_line.clear();
                }
                const QString caption = m_options.waybillPrinter();
                if (!OffsetsFile::exists(caption)) {
                    m_shell.msgBox(twoLines("您还没进行快递单默认打印机的调整！", "请设置后再打单！"),
                                   MsgBoxStyle::Exclamation, kRunTitle);
                    m_host.openPrinterDialog(true);
                    return;
                }
                if (Print_printer.isEmpty() && caption != kFilePrinter) {
                    m_shell.msgBox(
                        twoLines("您设置的快递单打印机未能正常联机！", "请检查打印机后或更改默认打印机后再打单！"),
                        MsgBoxStyle::Exclamation, kRunTitle);
                    return;
                }
                const QString line = requiredFirstLine(OffsetsFile::path(caption));
                if (OffsetsFile::isFileLine(line)) {
                    Print_file_line = line;
                } else {
                    Print_file_line.clear();
                    if (!takeOffsets(line))
                        return;
                }
            }
        } else if (view == kNoteView) {
            // The notes go to the delivery-note printer by name, and the poll watches its queue.
            const QString notePrinterFile = ProgramFolder::file(kRunFhPrinterFile);
            const QString notePrinter =
                QFile::exists(notePrinterFile) ? Vb::Trim(requiredFirstLine(notePrinterFile)) : QString();
            if (notePrinter.isEmpty()) {
                m_shell.msgBox(twoLines("您还没设置默认的发货单打印机！", "请设置后再打单！"), MsgBoxStyle::Exclamation,
                               kRunTitle);
                m_host.openPrinterDialog(false);
                return;
            }
            Print_printer = notePrinter;
            // A courier file is a waybill printer's matter: notes always wait for their queue.
            Print_file_line.clear();
            const QString paperFile = ProgramFolder::file(StartupFiles::FhPaperFile);
            if (!QFile::exists(paperFile)) {
                m_shell.msgBox(twoLines("您还没选择发货单的默认纸张！", "请设置后再打单！"), MsgBoxStyle::Exclamation,
                               kRunTitle);
                m_host.openPrinterDialog(false);
                return;
            }
            // The stored paper becomes the notes' paper; one that is not a valid paper string is
            // as good as none.
            const QString line = requiredFirstLine(paperFile);
            if (line != m_host.paperFields().join(QLatin1Char('|')) && !m_host.FHPAPER(line)) {
                m_shell.msgBox(twoLines("您还没选择发货单的默认纸张！", "请设置后再打单！"), MsgBoxStyle::Exclamation,
                               kRunTitle);
                m_host.openPrinterDialog(false);
                return;
            }
            const QStringList fields = m_host.paperFields();
            if (fields.size() < 5)
                throw VbError::subscript();
            const double width = Vb::CDbl(fields.at(3));
            const double height = Vb::CDbl(fields.at(4));
            m_printer->SetPaperSize(1, PrintSurface::tenthsOfMm(height), PrintSurface::tenthsOfMm(width));
            PrintSurface &p = *m_printer;
            p.ScaleLeft = PrintSurface::OriginInside;
            p.ScaleTop = PrintSurface::OriginInside;
            p.ScaleWidth = float(width);
            p.ScaleHeight = float(height);
            p.CurrentX = 0;
            p.CurrentY = 0;
            p.DrawWidth = 1;
        }

        // The copies and the vertical scale are read for every waybill: refuse a run they would
        // break in the middle.
        if (kind == 2) {
            if (!PrintOptions::isCopies(m_options.copies())) {
                m_shell.msgBox(twoLines("快递单的打印份数只能填数字！", "请改正后再打单！"), MsgBoxStyle::Exclamation,
                               kRunTitle);
                return;
            }
            if (!Vb::IsNumeric(Vb::Trim(m_options.heightScale()))) {
                m_shell.msgBox(twoLines("快递单的打印高度比例只能填数字！", "请改正后再打单！"),
                               MsgBoxStyle::Exclamation, kRunTitle);
                return;
            }
        }

        if (Print_file_line.isEmpty()) {
            if (!answered(SpoolerReading::Queue))
                return;
            // The queue read is the default's when no printer is named (and is not this printer's
            // when the settings files changed meanwhile).
            if (Print_printer.isEmpty())
                Print_printer = spooler.queuePrinter;
            const QString &jobs = spooler.jobs;
            if (spooler.status != PrinterStatus::Retrieved || Print_printer != spooler.queuePrinter) {
                m_shell.msgBox(twoLines("请检查您的打印机!", "请检查您的打印机后再打单！"), MsgBoxStyle::Exclamation,
                               QStringLiteral("提示"));
                return;
            }
            if (jobs != PrinterStatus::NoJobs) {
                m_shell.msgBox(QStringLiteral("打印机中有未完成的打印任务：") + kRunCrLf + kRunCrLf + jobs +
                                   QStringLiteral("请您先将上述任务完成！"),
                               MsgBoxStyle::Exclamation, kRunTitle);
                return;
            }
        }

        if (kind == 2)
            Print_kind = PrintKind::Waybill;
        else if (kind == 8)
            Print_kind = PrintKind::DeliveryNote;
        else
            return;
        OrderListAccess &list = m_host.orders();
        Print_total = 0;
        quietTrap([&] { Print_total = list.List_rs().RecordCount(); });
        Print_pos = 0;
        Print_job.clear();
        Print_courier.clear();
        // The view switch above drew page 1 of this very list: document 1 need not draw it again.
        m_pageOneDrawn = list.state().Page_now == 1 && list.state().Open_mode.isEmpty() &&
                         m_shell.viewTop() == (kind == 2 ? kWaybillView : kNoteView);
        list.state().Page_now = 0;
        m_send.clear();
        m_printId = 0;
        m_printName.clear();
        m_documentWhole = false;
        m_progressText.clear();
        m_drawn.clear();
        showWaitText(QString());
        // Each kind to its own printer; a courier-file run, whose pseudo printer is no queue,
        // to the default printer.
        if (Print_printer.isEmpty() && !answered(SpoolerReading::Default))
            return;
        m_target = Print_printer.isEmpty() ? spooler.defaultPrinter : Print_printer;
        ++m_run;
        m_sending = false;
        m_running = true;
        m_booked.clear();
        Timer_PrintStatus->setInterval(kPollMs);
        started = true;
    });
    // The queue was just found empty: the first document goes at once, before anything else runs.
    if (started)
        trap("168", [&] { queueEmptied(); });
}

// ---- the poll -----------------------------------------------------------------------------------

PrintRun::JobsOutcome PrintRun::sentJobsOutcome(const QueueAnswer &answer, QString *why)
{
    for (const SentJob &sent : answer.jobs) {
        if (sent.read == SentJob::Unanswered)
            return JobsOutcome::Waiting;
        if (sent.read == SentJob::Unknown) {
            *why = QStringLiteral("的结果读不到");
            return JobsOutcome::Failed;
        }
        switch (sent.job.state) {
        case Cups::JobState::Completed:
            break;
        case Cups::JobState::Cancelled:
            *why = QStringLiteral("已被取消");
            return JobsOutcome::Failed;
        case Cups::JobState::Aborted:
            *why = jobAbortedText(sent.job);
            return JobsOutcome::Failed;
        default:
            return JobsOutcome::Waiting;
        }
    }
    return JobsOutcome::Completed;
}

void PrintRun::startWatch()
{
    m_watchClock.start();
    m_watch->start(0);
}

bool PrintRun::askQueue(bool queue)
{
    QueueQuestion q;
    q.run = m_run;
    q.printer = Print_printer;
    q.jobs = sentJobs();
    q.queue = queue;
    return m_reader->ask(q);
}

void PrintRun::watchTick()
{
    if (!isRunning())
        return;
    if (!Print_file_line.isEmpty()) {
        Timer_PrintStatus_Timer();
        return;
    }
    // Only the end of every job just sent lets the poll's work start early; the answer says.
    if (!askQueue(false) && m_watchClock.elapsed() < WatchMs)
        m_watch->start(WatchStepMs);
}

void PrintRun::Timer_PrintStatus_Timer()
{
    trap("168", [&] {
        // A courier-file run asks nothing of the spooler.
        if (!Print_file_line.isEmpty()) {
            queueEmptied();
            return;
        }
        // A question still unanswered: the window goes on, and says so once it has waited long.
        if (!askQueue(true) && m_reader->busyFor() >= NoAnswerMs)
            showWaitText(noAnswerWaitText());
    });
}

void PrintRun::queueAnswered(const QueueAnswer &answer)
{
    // An answer for an earlier run or an earlier document is not used.
    // (The jobs compared by their ranges: two empty lists are equal however they were made.)
    const QList<int> &asked = answer.question.jobs;
    const QList<int> sent = sentJobs();
    const bool sameJobs = std::equal(asked.cbegin(), asked.cend(), sent.cbegin(), sent.cend());
    if (answer.question.run != m_run || !sameJobs || !isRunning() || m_sending)
        return;
    trap("168", [&] {
        if (!answer.queueRead) {
            // The jobs just sent are still going: watched a while longer.
            if (answer.timedOut)
                showWaitText(noAnswerWaitText());
            else if (m_watchClock.elapsed() < WatchMs)
                m_watch->start(WatchStepMs);
            return;
        }
        if (Print_printer.isEmpty())
            Print_printer = answer.printer;
        if (answer.status != PrinterStatus::Retrieved) {
            showWaitText(answer.timedOut ? noAnswerWaitText() : queueUnreadableText(answer.status));
            return;
        }
        const bool empty = answer.jobText == PrinterStatus::NoJobs;
        const QString reason = empty ? QString() : PrinterStatus::waitReason(answer.read);
        showWaitText(reason.isEmpty() ? QString() : QStringLiteral("等待中：") + reason);
        if (!empty)
            return;
        QString why;
        switch (sentJobsOutcome(answer, &why)) {
        case JobsOutcome::Waiting:
            if (answer.timedOut)
                showWaitText(noAnswerWaitText());
            return;
        case JobsOutcome::Failed:
            stopRun(jobFailedMessage(shownJob(), m_printName, why));
            return;
        case JobsOutcome::Completed:
            break;
        }
        queueEmptied();
    });
}

void PrintRun::queueEmptied()
{
    Timer_PrintStatus->setInterval(0);
    m_watch->stop();
    // Only an order whose documents went to the queue (and there completed) is booked.
    const SentDocument *sent = m_ledger.find(m_send);
    if (m_host.orders().state().Open_mode.isEmpty() && !Print_job.isEmpty() && m_documentWhole && sent &&
        !sent->jobs.isEmpty()) {
        if (!bookLastDocument())
            return;
        updateProgressBar();
        // The booked order's row shows its new mark.
        quietTrap([&] { m_host.orders().refreshMarks((Print_pos - 1) % OrderListAccess::Rows); });
    }
    PrintDj();
}

bool PrintRun::bookLastDocument()
{
    // A document printed but not booked would be printed again by the next run: the run stops
    // here and names the order, and never says it is done.
    const SentDocument *sent = m_ledger.find(m_send);
    if (!sent)
        return true;
    const SentDocument d = named(*sent);
    QString why;
    bool diskFull = false;
    bool booked = false;
    try {
        Print_Sign_Tj(d.printed());
        m_booked << d.orderId;
        booked = true;
    } catch (const VbError &e) {
        Err_Log(QStringLiteral("169"), e.number(), e.description());
        diskFull = DbError::isDiskFull(e);
        why = e.description();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
        Err_Log(QStringLiteral("169"), -1, why);
    }
    if (booked) {
        // Booked: the send leaves the ledger at once, so that nothing books it again.
        WriteFailure failure;
        if (m_ledger.settle(d.mark, &failure))
            return true;
        Err_Log(QStringLiteral("171"), failure.diskFull() ? 61 : 75, failure.description + QLatin1Char(' ') + failure.path);
        // The next send could not be noted either: the run stops, naming the file.
        if (failure.diskFull())
            DiskFullNotice::told();
        stopRun(QStringLiteral("打印任务[") + d.shownJob() + QStringLiteral("]已打印，订单[") + d.orderSign +
                    QStringLiteral("]已标记为已打印，打印已停止。") + kRunCrLf + ledgerFailedText(failure),
                StopTold::Box, LastSend::Keep);
        return false;
    }
    // It printed: the next start or check books it from the queue once the database takes it.
    const QString message = notBookedMessage(d.shownJob(), d.orderSign);
    if (diskFull)
        stopRun(message + kRunCrLf, StopTold::DiskFull, LastSend::Keep);
    else
        stopRun(message + kRunCrLf + why, StopTold::Box, LastSend::Keep);
    return false;
}

void PrintRun::stopRun(const QString &message, StopTold told, LastSend last)
{
    Timer_PrintStatus->setInterval(0);
    m_watch->stop();
    m_sending = false;
    m_drawn.clear();
    showWaitText(QString());
    Print_job.clear();
    m_documentWhole = false;
    if (last == LastSend::Forget)
        settleSend(m_send);
    m_send.clear();
    endRun(true);
    // The full disk in the words every save that it stopped is told in.
    if (told == StopTold::DiskFull)
        DbError::tellDiskFull(message);
    else
        m_shell.msgBox(message, MsgBoxStyle::Exclamation, kRunTitle);
    emit runEnded();
}

PrintRun::SendResult PrintRun::sendDocuments(SpoolerThread *spooler, const QString &target, const QString &title,
                                             const QString &mark, const QList<DrawnDocument> &documents)
{
    SendResult r;
    const auto goOn = [spooler] { return spooler->goOn(); };
    const auto stalled = [spooler] { spooler->stalled(); };
    // A send that went in part: the documents that went are cancelled, so that the order prints
    // whole or not at all (one that already printed cannot be, and the send stays noted).
    const auto cancelWhatWent = [&r, &target] {
        for (int id : std::as_const(r.jobs)) {
            if (Cups::cancelJob(target, id))
                ++r.cancelled;
        }
    };
    for (const DrawnDocument &d : documents) {
        const Cups::Delivery sent = Cups::deliverPdf(target, title, mark, d.pdf, d.paper, goOn, stalled);
        if (sent.result == Cups::Delivery::Queued) {
            r.jobs << sent.id;
            continue;
        }
        if (sent.result == Cups::Delivery::Abandoned) {
            r.abandoned = true;
            return r;
        }
        r.number = sent.error;
        r.words = sent.errorText;
        if (sent.result == Cups::Delivery::Unknown) {
            r.dropped = true;
            // The service dropped the request unanswered: the job it may have made carries the
            // send's mark, and is looked for once the service answers again.
            for (;;) {
                QList<Cups::Job> found;
                if (Cups::jobsOfSend(target, mark, &found)) {
                    const qsizetype before = r.jobs.size();
                    for (const Cups::Job &job : found) {
                        if (!r.jobs.contains(job.id))
                            r.jobs << job.id;
                    }
                    if (r.jobs.size() > before)
                        break;
                    r.error = noAnswerText();
                    cancelWhatWent();
                    return r;
                }
                if (!spooler->goOn()) {
                    r.abandoned = true;
                    return r;
                }
                if (!Cups::lastCallUnanswered()) {
                    r.number = Cups::lastError();
                    r.words = Cups::lastErrorText();
                    r.error = noAnswerText();
                    cancelWhatWent();
                    return r;
                }
                // Not answering (or not running): asked again a little later.
                spooler->stalled();
                QThread::msleep(250);
            }
            continue;
        }
        // The queue's own reason when it refuses jobs (cupsreject); otherwise the service is
        // named, and its words go to the log.
        r.error = sent.result == Cups::Delivery::Unreached ? noAnswerText() : refusedText();
        Cups::Printer printer;
        if (sent.result == Cups::Delivery::Refused && Cups::readPrinter(target, &printer) && !printer.accepting &&
            !printer.stateMessage.isEmpty())
            r.error = printer.stateMessage;
        cancelWhatWent();
        return r;
    }
    return r;
}

void PrintRun::sendDrawn()
{
    const QList<DrawnDocument> documents = std::exchange(m_drawn, {});
    if (documents.isEmpty()) {
        // Nothing was drawn (no copies): there is nothing to book either.
        m_documentWhole = false;
        documentHandedOver();
        return;
    }
    // Noted before it goes: a close during the send leaves the next start something to ask
    // the queue about. A send the ledger cannot note does not go.
    const PrintedDocument printed = lastDocument();
    SentDocument noted;
    noted.kind = printed.kind;
    noted.orderId = printed.orderId;
    noted.orderSign = m_printName;
    noted.job = printed.job;
    noted.courier = printed.courier;
    noted.fileRun = printed.fileRun;
    noted.printer = m_target;
    noted.mark = SentJobs::newMark();
    noted.documents = int(documents.size());
    WriteFailure unnoted;
    if (!m_ledger.noteSend(noted, &unnoted)) {
        Err_Log(QStringLiteral("171"), unnoted.diskFull() ? 61 : 75, unnoted.description + QLatin1Char(' ') + unnoted.path);
        if (unnoted.diskFull())
            DiskFullNotice::told();
        stopRun(jobFailedMessage(shownJob(), m_printName, QStringLiteral("没有送出")) + kRunCrLf +
                    ledgerFailedText(unnoted),
                StopTold::Box, LastSend::Keep);
        return;
    }
    m_send = noted.mark;
    m_sending = true;
    m_sendWatch->start();
    const int run = m_run;
    const int position = Print_pos;
    SpoolerThread *spooler = &m_reader->spooler();
    m_reader->spooler().call(
        this,
        [spooler, target = m_target, title = Print_job, mark = noted.mark, documents] {
            return sendDocuments(spooler, target, title, mark, documents);
        },
        [this, run, position, mark = noted.mark, total = noted.documents](const SendResult &sent) {
            // The jobs the service made join the send in the ledger, whoever waits for them.
            if (!sent.jobs.isEmpty())
                m_ledger.noteJobs(mark, sent.jobs);
            // A run stopped or started again meanwhile does not take the answer.
            if (!m_sending || run != m_run || position != Print_pos || sent.abandoned)
                return;
            m_sending = false;
            m_sendWatch->stop();
            showWaitText(QString());
            if (!sent.error.isEmpty()) {
                Err_Log(QStringLiteral("170pp"), sent.number,
                        QStringLiteral("打印任务发送失败：") + (sent.words.isEmpty() ? sent.error : sent.words));
                QString message = jobFailedMessage(shownJob(), m_printName, sendFailedText(sent.error));
                const int went = int(sent.jobs.size());
                if (went > 0)
                    message += kRunCrLf + (sent.cancelled == went ? wentCancelledText(went, total)
                                                                  : wentNotCancelledText(went, total));
                // Nothing of it left in the queue: the send is settled. Jobs that went and could
                // not be cancelled keep it noted until they end, and so does a request the
                // service dropped unanswered (it may still make its job): the next check asks.
                if (!sent.dropped && sent.cancelled == went)
                    settleSend(mark);
                stopRun(message, StopTold::Box, LastSend::Keep);
                return;
            }
            documentHandedOver();
        });
}

void PrintRun::sendWatchTick()
{
    if (!m_sending) {
        m_sendWatch->stop();
        return;
    }
    if (m_reader->spooler().callStalled())
        showWaitText(noAnswerWaitText());
}

void PrintRun::showProgressText(const QString &text)
{
    if (PrintProgress *p = m_host.printProgress())
        p->setStateText(text);
}

void PrintRun::showWaitText(const QString &text)
{
    if (PrintProgress *p = m_host.printProgress())
        p->setWaitText(text);
}

void PrintRun::endRun(bool stopped)
{
    m_running = false;
    m_sendWatch->stop();
    if (stopped)
        unchoose(m_booked);
    m_booked.clear();
}

void PrintRun::finishRun()
{
    m_watch->stop();
    endRun(false);
    showWaitText(QString());
    if (Print_total > 0)
        showProgressText(finishedText(Print_total));
    quietTrap([&] { m_host.orders().refreshMarks(); });
    emit runEnded();
}

void PrintRun::updateProgressBar()
{
    PrintProgress *p = m_host.printProgress();
    if (!p || Print_total <= 0)
        return;
    Twips::setWidth(p->Shape_BAR, int(qint64(Twips::width(p)) * Print_pos / Print_total));
}

// ---- the print step ---------------------------------------------------------------------------

void PrintRun::PrintDj()
{
    if (trap("170pp", [&] { printStep(false); }))
        return;
    // A failure abandons the order.
    printStep(true);
}

void PrintRun::printStep(bool resume)
{
    // In the second pass after a failure every statement that fails is skipped.
    auto run = [resume](auto &&statement) {
        if (resume)
            quietTrap(statement);
        else
            statement();
    };
    const bool note = Print_kind == PrintKind::DeliveryNote;
    const bool waybill = Print_kind == PrintKind::Waybill;
    if (!note && !waybill)
        return;
    OrderListAccess &list = m_host.orders();

    ++Print_pos;
    if (Print_pos > Print_total) {
        if (waybill) {
            list.state().Select_ids.clear();
            quietTrap([&] { list.showTicks(); });
        }
        finishRun();
        return;
    }
    const int row = (Print_pos - 1) % OrderListAccess::Rows;
    if (row == 0 && Print_pos == 1 && m_pageOneDrawn)
        list.state().Page_now = 1;
    else if (row == 0)
        run([&] {
            if (waybill)
                list.nextPage();
            else
                m_host.Label_fh_next_Click();
        });
    m_pageOneDrawn = false;

    // A new document: nothing of it is sent yet, and nothing a failed one drew is kept.
    m_printer->abortDocument();
    m_drawn.clear();
    m_send.clear();
    m_documentWhole = false;
    m_printId = 0;
    m_printName.clear();
    Recordset &rs = list.List_rs();
    run([&] { rs.setAbsolutePosition(Print_pos); });
    if (note) {
        run([&] {
            m_printId = rs.value(QStringLiteral("id")).toLongLong();
            Print_job = PrintKind::DeliveryNote + QLatin1Char('-') + rs.text(QStringLiteral("id")) + QLatin1Char('-') +
                        rs.text(QStringLiteral("order_sign"));
        });
    } else {
        quietTrap([&] { m_printId = rs.value(QStringLiteral("id")).toLongLong(); });
        quietTrap([&] { Print_job = PrintKind::Waybill + QLatin1Char('-') + rs.text(QStringLiteral("order_sign")); });
    }
    // Messages name the order as the list shows it (an order without a mark by its buyer).
    OrderName::Shown shown;
    shown.id = m_printId;
    quietTrap([&] { shown = OrderName::shownOf(rs); });
    m_printName = OrderName::of(shown);

    // The preview must show this order: a slot left from another order is never printed.
    if (!slotMatches(row, note)) {
        stopRun(slotMismatchMessage(m_printName));
        return;
    }

    if (note) {
        bool goOn = true;
        run([&] { goOn = printNote(row); });
        if (!goOn) {
            // A note not drawn whole is not printed.
            m_drawn.clear();
            Print_job.clear();
            endRun(true);
            emit runEnded();
            return;
        }
    } else {
        run([&] { printWaybill(row); });
    }
    // The order's documents go to the queue off the window's thread; the step goes on once the
    // queue has taken them.
    sendDrawn();
}

void PrintRun::documentHandedOver()
{
    const bool waybill = Print_kind == PrintKind::Waybill;
    const int row = (Print_pos - 1) % OrderListAccess::Rows;
    // The document named as the messages name it (an order without a mark by its buyer).
    trap("170pp", [&] {
        m_progressText = QStringLiteral("当前:") + QString::number(Print_pos) + QLatin1Char('/') +
                         QString::number(Print_total) + QStringLiteral("  ") + shownJob() + QStringLiteral(" - ") +
                         slotCourier(row);
        showProgressText(m_progressText);
    });
    if (m_documentWhole)
        emit documentSent(Print_pos);

    if (waybill) {
        QStringList &flags = m_shell.softSetFlags();
        if (flags.size() > 5 && flags.at(5) == u"0") {
            m_shell.setGuideStep(5);
            flags[5] = QStringLiteral("1");
            m_shell.SoftSet_Save();
            m_shell.setGuideStep(0);
            m_shell.msgBox(QStringLiteral("下面将要调整打印偏移。") + kRunCrLf + QStringLiteral("调整方法：") + kRunCrLf +
                               QStringLiteral("[1]在快递面单空白处点鼠标右键；") + kRunCrLf +
                               QStringLiteral("[2]在弹出的右键菜单点[快递单打印偏移调整]。") + kRunCrLf +
                               QStringLiteral("[3]将显示项目调整到与打印出来的一样，保存。"),
                           MsgBoxStyle::Information, QStringLiteral("Velto打单无障碍引导"));
            // This waybill is never booked: the next run prints its order again.
            Print_job.clear();
            m_documentWhole = false;
            settleSend(m_send);
            m_send.clear();
            endRun(true);
            emit runEnded();
            return;
        }
    }

    trap("170pp", [&] { keepLastBlockInView(); });
    Timer_PrintStatus->setInterval(kPollMs);
    startWatch();
}

void PrintRun::keepLastBlockInView()
{
    int n = 9;
    if (Print_total - Print_pos < 10) {
        n = Print_total % 10;
        if (Print_pos <= Print_total - n)
            n = 9;
    }
    m_host.orders().keepRowInView(n);
}
