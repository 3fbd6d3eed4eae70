#pragma once

#include "printing/PrintSignTj.h"
#include "printing/PrintSurface.h"
#include "printing/SentJobs.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class MainShell;
struct NoteSlot;
class PrintingHost;
class PrintOptions;
class QTimer;
class QueueReader;
class SpoolerThread;
struct QueueAnswer;
class VbTimer;

// A print run: the waybills or the delivery notes of the listed orders, one document after
// another, each sent as CUPS jobs of its own and only when the printer's queue is empty, each
// order booked only when its jobs have completed.
//
// Waybills go to the waybill printer and delivery notes to the delivery-note printer, each by
// its name; the user's default printer is never changed by a run.
//
// `Print_check` checks the printer settings and the queue and starts the poll `Timer_PrintStatus`
// (500 ms). Every tick reads the queue; when it is empty and the jobs of the document sent last
// have all completed, the tick books that document (`Print_Sign_Tj`) and prints the next one
// (`PrintDj`), which starts the poll again. Between ticks the jobs just sent are watched at a
// short interval, so that the next document goes as soon as they have completed; the poll stays
// as the fallback. A job that ends cancelled or aborted (or that the scheduler no longer knows),
// and a document the queue does not take, stop the run with a message naming the order, which
// stays unprinted; a job that failed is named with the queue's reason. While a document waits
// the progress panel says, on a line of its own, what the queue reports (a stopped printer, its
// state reasons, a held job's message, a queue that cannot be read, a print server that does not
// answer); the line goes when the queue moves again.
//
// No call of the spooler runs on the window's thread, so that a print server that stops answering
// (or is not running) never holds the window: the readiness check reads what it needs of the
// spooler first, the documents of an order are sent together once it is drawn, and the queue is
// read, all on the spooler thread of the reader (QueueReader), each read bounded by its time-out.
// A print service that does not answer is named as such, never blamed on the printer.
//
// A document sent waits for the service's answer as long as the service is silent (the waiting
// line says so): a request the service takes late is a job like any other, never sent twice.
// Every send carries a mark of its own (a job attribute), so that its jobs are told apart from
// every other send's, of this program or another, whatever their names. When the service drops
// the request without an answer, the queue is asked for the jobs carrying the send's mark, and
// only when it holds none is the order unsent. The sends not booked are kept by one ledger
// (SentJobs, in the program folder), noted there before anything is sent (a send it cannot note
// does not go: the run stops and says which file could not be written) and taken out as each is
// booked or known not to have printed: a run the program's end cut short is booked by the next
// start or the next run's check, from what the queue says. A send of several documents of which
// only some reached the queue has those cancelled (the message says what went), or stays noted
// until they end. A run that stops takes the orders it booked out of the chosen orders; a
// document of the other kind booked by a check leaves them as they are. One run at a time:
// another start while a run runs or its check waits is refused with a word.
class PrintRun : public QObject
{
    Q_OBJECT
public:
    PrintRun(MainShell &shell, PrintingHost &host, PrintOptions &options, QObject *parent = nullptr);
    ~PrintRun() override;

    // ---- run state (the main window's, as the system names it) -------------------------
    QString Print_kind;      // "快递单" or "发货单"
    int Print_total = 0;     // documents of the run
    int Print_pos = 0;       // documents started so far
    QString Print_job;       // job name of the document sent last
    QString Print_courier;   // courier of the waybill sent last
    int Print_DJ = 0;        // up offset of the waybill printer, twips
    int Print_BJ = 0;        // left offset, twips
    QString Print_file_line; // the offsets line of a courier-file printer, else ""
    QString Print_printer;   // the printer whose queue the poll reads ("" the default)
    // The offsets and scale the last waybill was printed with (the offset adjustment's start).
    double Adjust_DJ = 0;
    double Adjust_BJ = 0;
    double Adjust_scale = 0;
    QString Waybill_height;

    VbTimer *Timer_PrintStatus = nullptr;

    // ---- operations ----------------------------------------------------------------------
    // The readiness check and start of a run: 2 waybills, 8 delivery notes.
    void Print_check(int kind);
    // Says so and returns true while a run runs or its readiness check waits (another start is
    // refused).
    bool refuseWhileBusy();
    // The start-up's look at the documents a run of the last program left sent and not booked:
    // those the queue says printed are booked; the seller is told of those whose end cannot be
    // read.
    void settleSentAtStart();
    // One tick of the poll.
    void Timer_PrintStatus_Timer();
    // The next document of the run.
    void PrintDj();

    // The printer as a drawing surface.
    PrintSurface &printer() { return *m_printer; }
    // The CUPS jobs of the document sent last (as the ledger knows them).
    QList<int> sentJobs();
    // The orders whose documents were sent and are not booked yet (the ledger's).
    QSet<qint64> ordersSentNotBooked();
    // The document sent last, as its booking will see it.
    PrintedDocument lastDocument() const;
    // A run has started and not ended (its check done, documents to go or to be booked).
    bool isRunning() const;
    // The thread of the run's spooler calls, for the window's other calls of the spooler.
    SpoolerThread &spooler();
    // Whether a readiness check waits for the spooler's answer (a second one is not started).
    bool isChecking() const { return m_checking; }

    // Messages of the run that the system does not word itself.
    static QString busyMessage();
    // A document sent before whose end the queue no longer tells (or whose jobs it holds only in
    // part), and one that still waits or prints.
    static QString unreadableMessage(const QString &job, const QString &orderSign);
    // A send of which fewer documents reached the queue than it holds.
    static QString partialMessage(const QString &job, const QString &orderSign, int went, int documents);
    // A send that went in part: the documents that went were cancelled, or could not be.
    static QString wentCancelledText(int went, int documents);
    static QString wentNotCancelledText(int went, int documents);
    // The ledger of sends could not be written: the run stops (with the file's name).
    static QString ledgerFailedText(const WriteFailure &why);
    static QString stillPrintingMessage(const QString &job, const QString &orderSign);
    // The print service refused a document without the queue's own words for it.
    static QString refusedText();
    static QString jobFailedMessage(const QString &job, const QString &orderSign, const QString &why);
    static QString slotMismatchMessage(const QString &orderSign);
    // An order whose document printed but whose mark could not be stored (the reason follows).
    static QString notBookedMessage(const QString &job, const QString &orderSign);
    static QString queueUnreadableText(const QString &status);
    // Why the print server's queue cannot be read while it does not answer.
    static QString noAnswerText();
    // The waiting line while the print service does not answer (one line of the panel).
    static QString noAnswerWaitText();
    // The readiness check's message when the print service does not answer.
    static QString noServiceMessage();
    static QString sendFailedText(const QString &reason);
    // A job the queue ended without printing it, with the queue's reason when it gives one.
    static QString jobAbortedText(const Cups::Job &job);
    static QString finishedText(int total);

    // How long the jobs just sent are watched at a short interval before only the poll is left.
    static constexpr int WatchMs = 3000;
    static constexpr int WatchStepMs = 10;
    // How long a read of the queue may go unanswered before the waiting line says so.
    static constexpr int NoAnswerMs = 2000;

signals:
    // A run ended (after its last document, a stop, or the first-waybill guide).
    void runEnded();
    // A document (all its copies and pages) was handed to the queue.
    void documentSent(int position);

private:
    // What the readiness check asks of the spooler, and what it read.
    struct SpoolerQuestion
    {
        bool notes = false;      // a delivery-note run
        bool chosenFile = false; // the waybill printer file exists
        QString chosen;          // the waybill printer it names
        QString notePrinter;     // the delivery-note printer
        QList<SentDocument> sent; // the documents sent and not booked
    };
    struct SpoolerReading
    {
        enum Read { None, Default, Chosen, Queue };
        QList<SentState> sentStates; // of question.sent, once the queue was read
        SpoolerQuestion question;
        Read answered = None; // the reads answered, in this order (the print service not answering stops them)
        QString defaultPrinter;
        bool chosenInstalled = false;
        QString queuePrinter; // the printer whose queue was read
        QString status;       // CheckPrinter's result and job text
        QString jobs;
    };
    static SpoolerReading readSpooler(const SpoolerQuestion &question);
    // What the service says of the documents sent and not booked.
    static QList<SentState> readSentStates(const QList<SentDocument> &sent);
    // Acts on what the service said of them: books those that printed (and takes them out of the
    // chosen orders), drops those that did not, tells of those whose end cannot be read. For a
    // run's check (kind 2 or 8) a send that never reached the queue is dropped as unsent, and one
    // of the run's kind that still prints refuses the run; false when the run must not start.
    bool applySentStates(const QList<SentDocument> &asked, const QList<SentState> &states, int kind);
    // The readiness check once the spooler has answered.
    void checkWith(int kind, const SpoolerReading &spooler);
    // A document drawn and not sent yet.
    struct DrawnDocument
    {
        QByteArray pdf;
        Cups::Paper paper;
    };
    struct SendResult
    {
        QList<int> jobs;  // the jobs made, in order
        int cancelled = 0; // of them, cancelled again because the send went in part
        bool dropped = false; // the service dropped a request unanswered
        QString error;    // why the next was not taken, as the seller reads it ("" when all were)
        QString words;    // the service's or the system's own words for it (the log's)
        int number = 0;
        bool abandoned = false; // the program ends: nobody waits for the answer
    };
    static SendResult sendDocuments(SpoolerThread *spooler, const QString &target, const QString &title,
                                    const QString &mark, const QList<DrawnDocument> &documents);
    // Sends the documents of the order drawn; a document the queue does not take stops the run.
    void sendDrawn();
    // The order's documents are in the queue: the progress line, the first-waybill guide, and the
    // wait for the queue.
    void documentHandedOver();
    // The outcome of the jobs of the document sent last.
    enum class JobsOutcome { Completed, Waiting, Failed };
    static JobsOutcome sentJobsOutcome(const QueueAnswer &answer, QString *why);
    // Asks the reader about the queue (queue: read it even while the jobs just sent are going);
    // false while an earlier question is not answered.
    bool askQueue(bool queue);
    void queueAnswered(const QueueAnswer &answer);
    // The queue is empty and the document sent last has been printed: it is booked and the
    // next one printed.
    void queueEmptied();
    // Books the document sent last; false when it could not be booked, which stops the run.
    bool bookLastDocument();
    // Who tells the stop: the run's own box, or the database's full-disk notice after `message`.
    enum class StopTold { Box, DiskFull };
    // Whether the order sent last is still to be booked from the queue later (it printed but
    // could not be booked), or is forgotten (it did not print, or the seller was told).
    enum class LastSend { Forget, Keep };
    void stopRun(const QString &message, StopTold told = StopTold::Box, LastSend last = LastSend::Forget);
    // The end of a run however it ends: the orders it booked leave the chosen orders when it
    // stopped, the documents sent and not booked are written down.
    void endRun(bool stopped);
    // The orders booked (by this run, or from the queue) leave the chosen orders, and the tick
    // boxes show it.
    void unchoose(const QList<qint64> &orders);
    // Takes a send out of the ledger (booked, or known not to have printed); a ledger that cannot
    // be written keeps it, and the log says so.
    void settleSend(const QString &mark);
    // Shows that a document being sent waits on a service that does not answer.
    void sendWatchTick();
    // Watching the jobs just sent; their end starts the poll's work at once.
    void startWatch();
    void watchTick();
    // The end of a run: the line says so and the rows show their marks.
    void finishRun();
    void showProgressText(const QString &text);
    void showWaitText(const QString &text);
    void updateProgressBar();
    void keepLastBlockInView();
    // The document of the row (PrintNote.cpp, PrintWaybill.cpp). printNote returns false when
    // the paper message ends the run.
    bool printNote(int row);
    void printWaybill(int row);
    // Whether the row's slot was rendered, to its end, for the order being printed.
    bool slotMatches(int row, bool note) const;
    bool noteSlotMatches(const NoteSlot &slot) const;
    // The courier (template name) the row's waybill slot shows.
    QString slotCourier(int row) const;
    // One pass of the print step; `resume` skips every failing statement.
    void printStep(bool resume);
    // The job of the document printed last as messages name it.
    QString shownJob() const;

    MainShell &m_shell;
    PrintingHost &m_host;
    PrintOptions &m_options;
    std::unique_ptr<PrintSurface> m_printer;
    QString m_target;           // where the documents go
    SentJobs m_ledger;          // the sends not booked, with their jobs
    QString m_send;             // the mark of the send of the order printed last ("" none)
    qint64 m_printId = 0;       // the order of the document printed last
    QString m_printName;        // its order as messages name it (orders/OrderName)
    bool m_documentWhole = false; // every job of that document was sent
    QString m_progressText;     // the progress line without the waiting note
    QList<DrawnDocument> m_drawn; // the documents of the order drawn, not sent yet
    bool m_sending = false;       // they are being sent
    bool m_checking = false;      // a readiness check waits for the spooler
    bool m_running = false;       // a run has started and not ended
    QList<qint64> m_booked;       // the orders this run booked
    QTimer *m_sendWatch = nullptr;
    bool m_pageOneDrawn = false; // the check's view switch has just drawn page 1 of the run's list
    QTimer *m_watch = nullptr;
    QElapsedTimer m_watchClock;
    QueueReader *m_reader = nullptr;
    int m_run = 0; // the run under way, counted: an answer for an earlier one is not used
};
