#include "printing/CheckPrinter.h"
#include "printing/Cups.h"
#include "printing/OffsetsFile.h"

#include "common/VbError.h"
#include "printing/StandInSocket.h"
#include "printing/TestQueues.h"
#include "support/TestFolder.h"
#include "waybill/Scrambler.h"

#include <QDateTime>
#include <QThread>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

using Cups::JobState;

namespace {

// Each call of the print service, true when it got what it asked for.
using Call = std::pair<const char *, std::function<bool()>>;
QList<Call> everyCall(const QString &queue, int job)
{
    return {
        {"hasPrinter", [=] { return Cups::hasPrinter(queue); }},
        {"openPrinter", [=] { return Cups::openPrinter(queue); }},
        {"readPrinter", [=] { Cups::Printer p; return Cups::readPrinter(queue, &p); }},
        {"activeJobs", [=] { QList<Cups::Job> jobs; return Cups::activeJobs(queue, &jobs); }},
        {"jobById", [=] { Cups::Job j; return Cups::jobById(job, &j); }},
        {"jobsOfSend", [=] { QList<Cups::Job> jobs; return Cups::jobsOfSend(queue, QStringLiteral("m"), &jobs); }},
        {"sendPdf", [=] { return Cups::sendPdf(queue, QStringLiteral("快递单-H2"), "%PDF-1.4\n", {}) > 0; }},
        {"cancelJob", [=] { return Cups::cancelJob(queue, job); }},
        {"defaultPrinter", [] { return !Cups::defaultPrinter().isEmpty(); }},
        {"printerNames", [] { return !Cups::printerNames().isEmpty(); }},
        {"setDefaultPrinter", [=] { return Cups::setDefaultPrinter(queue); }},
        {"CheckPrinter", [=] {
             QString name = queue, info, jobs;
             return CheckPrinter(name, info, jobs) == PrinterStatus::Retrieved;
         }},
    };
}

} // namespace

class TstCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void printerWords_data();
    void printerWords();
    void jobLine_data();
    void jobLine();
    void failureWords_data();
    void failureWords();
    void connectionFailureWords_data();
    void connectionFailureWords();

    void offsetsFileName();
    void offsetsParse_data();
    void offsetsParse();

    void emptyQueue();
    void missingPrinter();
    void waitingAndHeldJobs();
    void sentJobCompletes();
    void defaultPrinter();
    void callsEndWhileTheSchedulerIsStopped();
    void callsWithoutAnAnswerSaySo_data();
    void callsWithoutAnAnswerSaySo();
    void deliveryWaitsForALateAnswer();
    void deliveryReadsAnAnswerHeldAtAnyStep_data();
    void deliveryReadsAnAnswerHeldAtAnyStep();
    void sendsAreToldApartByTheirMark();
};

void TstCups::initTestCase()
{
    VQPO_NEED_PRINT_TOOLS();
    TestQueues::isolateUserSettings();
}

void TstCups::printerWords_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QString>("words");
    QTest::newRow("idle") << 3 << QStringList{QStringLiteral("none")} << "Ready";
    QTest::newRow("processing") << 4 << QStringList{} << "Printing  ";
    QTest::newRow("stopped") << 5 << QStringList{QStringLiteral("paused")} << "Paused  ";
    QTest::newRow("paper out") << 3 << QStringList{QStringLiteral("media-empty-error")} << "Paper Out  ";
    QTest::newRow("jam while printing")
        << 4 << QStringList{QStringLiteral("media-jam-error")} << "Paper Jam  Printing  ";
    QTest::newRow("door") << 5 << QStringList{QStringLiteral("door-open-report")} << "Printer Door Open  Paused  ";
    QTest::newRow("toner") << 3 << QStringList{QStringLiteral("toner-low-warning"), QStringLiteral("toner-empty-error")}
                           << "No Toner  Toner Low  ";
    QTest::newRow("offline") << 3 << QStringList{QStringLiteral("offline-report")} << "Off Line  ";
    QTest::newRow("other error") << 3 << QStringList{QStringLiteral("fuser-over-temp-error")} << "Printer Error  ";
    QTest::newRow("unknown") << 3 << QStringList{QStringLiteral("fuser-over-temp-warning")}
                             << "Unknown Status of 16777216";
    QTest::newRow("cups' own notes") << 3 << QStringList{QStringLiteral("cups-waiting-for-job-completed")}
                                     << "Ready";
}

void TstCups::printerWords()
{
    QFETCH(int, state);
    QFETCH(QStringList, reasons);
    QFETCH(QString, words);
    QCOMPARE(PrinterStatus::printerWords(PrinterStatus::printerBits(state, reasons)), words);
}

void TstCups::jobLine_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    QTest::newRow("waiting") << "快递单-A1" << 3 << "" << "任务:快递单-A1  待打印!  \r\n\r\n";
    QTest::newRow("printing") << "快递单-A1" << 5 << "" << "任务:快递单-A1  正在打印  \r\n";
    QTest::newRow("held") << "x" << 4 << "" << "任务:x  已暂停  \r\n";
    QTest::newRow("stopped") << "x" << 6 << "" << "任务:x  错误  \r\n";
    QTest::newRow("spooler's message") << "x" << 5 << "Printing page 1" << "任务:x  Printing page 1\r\n";
    QTest::newRow("no title") << "" << 5 << "" << "任务:   正在打印  \r\n";
    QTest::newRow("not an active state") << "x" << 9 << "" << "任务:x  不可识别的状态之 9\r\n";
}

void TstCups::jobLine()
{
    QFETCH(QString, title);
    QFETCH(int, state);
    QFETCH(QString, message);
    QFETCH(QString, line);
    Cups::Job job;
    job.id = 1;
    job.title = title;
    job.state = JobState(state);
    job.printerStateMessage = message;
    QCOMPARE(PrinterStatus::jobLine(job), line);
}

void TstCups::failureWords_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("printerReasons");
    QTest::addColumn<QStringList>("jobReasons");
    QTest::addColumn<QString>("words");
    const QStringList stopPoint{QStringLiteral("processing-to-stop-point")};
    QTest::newRow("message and reason") << "paper jam" << QStringList{QStringLiteral("media-jam-error")} << stopPoint
                                        << "：paper jam（media-jam-error）";
    QTest::newRow("message only") << "Unable to open device" << QStringList{QStringLiteral("none")} << stopPoint
                                  << "：Unable to open device";
    QTest::newRow("reasons only")
        << "" << QStringList{QStringLiteral("media-empty-error"), QStringLiteral("cover-open-warning")} << stopPoint
        << "（media-empty-error, cover-open-warning）";
    QTest::newRow("the job's own reason") << "" << QStringList{QStringLiteral("none")}
                                          << QStringList{QStringLiteral("aborted-by-system")} << "（aborted-by-system）";
    QTest::newRow("nothing said") << "" << QStringList{QStringLiteral("none")} << stopPoint << "";
}

void TstCups::failureWords()
{
    QFETCH(QString, message);
    QFETCH(QStringList, printerReasons);
    QFETCH(QStringList, jobReasons);
    QFETCH(QString, words);
    Cups::Job job;
    job.id = 1;
    job.state = JobState::Aborted;
    job.printerStateMessage = message;
    job.printerReasons = printerReasons;
    job.reasons = jobReasons;
    QCOMPARE(PrinterStatus::failureWords(job), words);
}

void TstCups::connectionFailureWords_data()
{
    QTest::addColumn<int>("httpStatus");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("words");
    const QString closed = QStringLiteral("The print server closed the connection without an answer.");
    // A service that ends after taking the request closes the connection without a word (read
    // as nothing, or as a broken pipe): never "Success".
    QTest::newRow("closed") << -1 << 0 << closed;
    QTest::newRow("closed while writing") << -1 << int(EPIPE) << closed;
    QTest::newRow("reset") << -1 << int(ECONNRESET) << QString::fromLocal8Bit(std::strerror(ECONNRESET));
    QTest::newRow("an HTTP answer") << 500 << 0 << QStringLiteral("HTTP 500 Internal Server Error");
}

void TstCups::connectionFailureWords()
{
    QFETCH(int, httpStatus);
    QFETCH(int, error);
    QFETCH(QString, words);
    QCOMPARE(Cups::connectionFailureText(httpStatus, error), words);
}

void TstCups::offsetsFileName()
{
    // Names that fit keep the coded form the stored files carry.
    for (const QString &name : {QStringLiteral("HP LaserJet"), QStringLiteral("得力打印机"), QString(35, u'打')}) {
        QCOMPARE(OffsetsFile::fileName(name), Str_Encode(name) + QStringLiteral(".dat"));
        QVERIFY(OffsetsFile::fileName(name).toUtf8().size() <= 255);
    }
    // Beyond the limit: a short, stable form that does not meet another name's.
    const QString longName(36, u'打');
    QVERIFY((Str_Encode(longName) + QStringLiteral(".dat")).toUtf8().size() > 255);
    const QString shortForm = OffsetsFile::fileName(longName);
    QVERIFY(shortForm.toUtf8().size() <= 255);
    QCOMPARE(OffsetsFile::fileName(longName), shortForm);
    QVERIFY(shortForm.startsWith(Str_Encode(longName).left(200)));
    QVERIFY(OffsetsFile::fileName(QString(36, u'打') + u'印') != shortForm);
    QVERIFY(OffsetsFile::fileName(QString(5000, u'x')).toUtf8().size() <= 255);

    // The file itself is written and read under that name.
    TestFolder folder(TestFolder::WithoutDatabase);
    QVERIFY(!OffsetsFile::exists(longName));
    QVERIFY(OffsetsFile::write(longName, QStringLiteral(" 57"), QStringLiteral("-113 ")));
    QVERIFY(OffsetsFile::exists(longName));
    QCOMPARE(OffsetsFile::readLine(longName), QStringLiteral("57|-113"));
    QVERIFY(QFile::exists(folder.file(QStringLiteral("data/set/") + shortForm)));
}

void TstCups::offsetsParse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("left");
    QTest::newRow("example") << "120|-56" << true << 120 << -56;
    QTest::newRow("zeros") << "0|0" << true << 0 << 0;
    QTest::newRow("16-bit ends") << "-32768|32767" << true << -32768 << 32767;
    QTest::newRow("beyond 16 bits") << "40000|0" << false << 0 << 0;
    QTest::newRow("decimals") << "2.5|3.5" << false << 0 << 0;
    QTest::newRow("not a number") << "abc|1" << false << 0 << 0;
    QTest::newRow("no bar") << "120" << false << 0 << 0;
    QTest::newRow("empty left") << "120|" << false << 0 << 0;
    QTest::newRow("blanks") << " 57|1" << false << 0 << 0;
    QTest::newRow("courier-file marker") << "||" << false << 0 << 0;
    QTest::newRow("three fields") << "1|2|3" << false << 0 << 0;
}

void TstCups::offsetsParse()
{
    QFETCH(QString, line);
    QFETCH(bool, valid);
    QFETCH(int, up);
    QFETCH(int, left);
    const auto o = OffsetsFile::parse(line);
    QCOMPARE(o.has_value(), valid);
    if (valid) {
        QCOMPARE(o->up, up);
        QCOMPARE(o->left, left);
    }
}

void TstCups::emptyQueue()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    TestQueues::clear(TestQueues::Pdf);
    QVERIFY(TestQueues::waitForEmpty(TestQueues::Pdf));
    QString name = TestQueues::Pdf;
    QString info, jobs;
    QCOMPARE(CheckPrinter(name, info, jobs), PrinterStatus::Retrieved);
    QCOMPARE(jobs, PrinterStatus::NoJobs);
    const QStringList lines = info.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QStringLiteral("Printer Status = Ready"));
    QCOMPARE(lines.at(1), QStringLiteral("Printer Name = ") + TestQueues::Pdf);
    QVERIFY(lines.at(2).startsWith(QStringLiteral("Printer Driver Name = ")));
    QCOMPARE(lines.at(3), QStringLiteral("Printer Port Name = vqpotest:") + TestQueues::outFolder());
}

void TstCups::missingPrinter()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    QString name = QStringLiteral("NoSuchPrinter");
    QString info = QStringLiteral("before"), jobs = QStringLiteral("kept");
    const QString result = CheckPrinter(name, info, jobs);
    QVERIFY2(result.startsWith(QStringLiteral("Cannot open printer NoSuchPrinter, Error: ")), qPrintable(result));
    QVERIFY(result.mid(42).toInt() > 0);
    QCOMPARE(info, QStringLiteral("before"));
    QCOMPARE(jobs, QStringLiteral("kept"));
}

void TstCups::waitingAndHeldJobs()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    TestQueues::clear(TestQueues::Hold);
    QVERIFY(TestQueues::stop(TestQueues::Hold));
    const int waiting = Cups::sendPdf(TestQueues::Hold, QStringLiteral("快递单-W1"), "%PDF-1.4\n", {});
    QVERIFY2(waiting > 0, qPrintable(Cups::lastErrorText()));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
    }
    QVERIFY(TestQueues::run(QStringLiteral("lp"), {QStringLiteral("-d"), TestQueues::Hold, QStringLiteral("-H"),
                                                  QStringLiteral("hold"), QStringLiteral("-t"),
                                                  QStringLiteral("发货单-3-X"), file}));

    QString name = TestQueues::Hold;
    QString info, jobs;
    QCOMPARE(CheckPrinter(name, info, jobs), PrinterStatus::Retrieved);
    QVERIFY2(info.startsWith(QStringLiteral("Printer Status = Paused  \r\n")), qPrintable(info));
    QCOMPARE(jobs, QStringLiteral("任务:快递单-W1  待打印!  \r\n\r\n任务:发货单-3-X  已暂停  \r\n"));

    QVERIFY(Cups::cancelJob(TestQueues::Hold, waiting));
    QCOMPARE(TestQueues::waitForEnd(waiting), JobState::Cancelled);
    TestQueues::clear(TestQueues::Hold);
    QVERIFY(TestQueues::start(TestQueues::Hold));
    QVERIFY(TestQueues::waitForEmpty(TestQueues::Hold));
}

void TstCups::sentJobCompletes()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    const QByteArray pdf = "%PDF-1.4\n% a test document\n";
    Cups::Paper paper;
    paper.width = 2286;
    paper.length = 1397;
    QCOMPARE(Cups::mediaKeyword(paper), QStringLiteral("Custom.228.6x139.7mm"));
    const int id = Cups::sendPdf(TestQueues::Pdf, QStringLiteral("快递单-淘宝:123"), pdf, paper);
    QVERIFY2(id > 0, qPrintable(Cups::lastErrorText()));
    QCOMPARE(TestQueues::waitForEnd(id), JobState::Completed);
    QFile out(TestQueues::pdfOf(id));
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), pdf);
    QCOMPARE(TestQueues::titleOf(id), QStringLiteral("快递单-淘宝:123"));
    Cups::Job job;
    QVERIFY(Cups::jobById(id, &job));
    QCOMPARE(job.title, QStringLiteral("快递单-淘宝:123"));

    // A queue that is not there takes no job.
    QCOMPARE(Cups::sendPdf(QStringLiteral("NoSuchPrinter"), QStringLiteral("x"), pdf, paper), 0);
    QVERIFY(Cups::lastError() > 0);
    QVERIFY(!Cups::jobById(999999, &job));
}

void TstCups::defaultPrinter()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    QVERIFY(Cups::printerNames().contains(TestQueues::Pdf));
    QVERIFY(Cups::hasPrinter(TestQueues::Hold));
    QVERIFY(!Cups::hasPrinter(QStringLiteral("vqpopdf"))); // exact names only
    QVERIFY(Cups::setDefaultPrinter(TestQueues::Hold));
    QCOMPARE(Cups::defaultPrinter(), TestQueues::Hold);
    QVERIFY(Cups::setDefaultPrinter(TestQueues::Pdf));
    QCOMPARE(Cups::defaultPrinter(), TestQueues::Pdf);
    QString error;
    QVERIFY(!Cups::setDefaultPrinter(QStringLiteral("NoSuchPrinter"), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(Cups::defaultPrinter(), TestQueues::Pdf);

    // An empty printer name reads the default queue and keeps its name.
    QString name, info, jobs;
    QCOMPARE(CheckPrinter(name, info, jobs), PrinterStatus::Retrieved);
    QCOMPARE(name, TestQueues::Pdf);
}

void TstCups::callsEndWhileTheSchedulerIsStopped()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    // A short time-out keeps the test short; the default one ends the calls the same way.
    Cups::setTimeout(500);
    struct Restore
    {
        ~Restore() { Cups::setTimeout(Cups::DefaultTimeoutMs); }
    } restore;
    const QString queue = TestQueues::OwnScheduler::Hold;
    QVERIFY(TestQueues::stop(queue));
    const int job = Cups::sendPdf(queue, QStringLiteral("快递单-H1"), "%PDF-1.4\n", {});
    QVERIFY2(job > 0, qPrintable(Cups::lastErrorText()));

    QVERIFY(own.stop());
    // Each call gives up while the scheduler is still stopped, and says that it got no answer.
    const QList<Call> calls = everyCall(queue, job);
    for (const auto &[name, call] : calls) {
        QVERIFY2(!call(), name);
        QVERIFY2(own.isStopped(), qPrintable(QStringLiteral("%1 answered only once the scheduler went on").arg(QLatin1String(name))));
        QVERIFY2(Cups::lastCallTimedOut(), name);
        QVERIFY2(Cups::lastCallUnanswered(), name);
        QCOMPARE(Cups::lastError(), int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    }

    // Going on, the scheduler answers the next calls: nothing of a call given up is left over.
    QVERIFY(own.resume());
    Cups::Job j;
    QVERIFY2(Cups::jobById(job, &j), qPrintable(Cups::lastErrorText()));
    QCOMPARE(j.title, QStringLiteral("快递单-H1"));
    QVERIFY(Cups::hasPrinter(queue));
    // (The cancel given up above may have reached the scheduler once it went on.)
    Cups::cancelJob(queue, job);
    QCOMPARE(TestQueues::waitForEnd(job), JobState::Cancelled);

    // An answer about a printer is not taken for no answer.
    QVERIFY(!Cups::hasPrinter(QStringLiteral("VqpoNoSuchQueue")));
    QVERIFY(!Cups::lastCallUnanswered());

    // A scheduler that is gone answers nothing either: each call says so, as one that got no
    // answer, not as an answer about the printer.
    QVERIFY(own.end());
    for (const auto &[name, call] : calls) {
        QVERIFY2(!call(), name);
        QVERIFY2(Cups::lastCallUnanswered(), name);
    }
}

void TstCups::callsWithoutAnAnswerSaySo_data()
{
    QTest::addColumn<bool>("refused"); // a port that refuses connections; else a scheduler that closes them
    QTest::newRow("a refused port") << true;
    QTest::newRow("a closed connection") << false;
}

// A print server that refuses the connection, and one that takes the request and closes the
// connection without an answer: each call says that it got no answer (not that the printer or
// the job is not there), in the connection's own words; a document sent is not reached, or its
// fate unknown.
void TstCups::callsWithoutAnAnswerSaySo()
{
    QFETCH(bool, refused);
    StandIn::RefusingPort port;
    StandIn::Closing closing;
    QVERIFY(port.isUp() && closing.isUp());
    const QString server = refused ? port.server() : closing.server();
    const QString words = refused ? QStringLiteral("Unable to connect to the print server: ") +
                                        QString::fromLocal8Bit(std::strerror(ECONNREFUSED))
                                  : QStringLiteral("The print server closed the connection without an answer.");
    // Each on a thread of its own, named to that server, while this thread serves the stand-in.
    auto onItsThread = [&](const std::function<void()> &work) {
        std::unique_ptr<QThread> t(QThread::create([&] {
            cupsSetServer(server.toUtf8().constData());
            work();
        }));
        t->start();
        return QTest::qWaitFor([&] { return t->isFinished(); }, TestWait::Ceiling);
    };
    for (const auto &[name, call] : everyCall(QStringLiteral("VqpoAny"), 1)) {
        bool got = true, unanswered = false, timedOut = true;
        QString said;
        const auto asked = [&, call = call] {
            got = call();
            unanswered = Cups::lastCallUnanswered();
            timedOut = Cups::lastCallTimedOut();
            said = Cups::lastErrorText();
        };
        QVERIFY2(onItsThread(asked), name);
        QVERIFY2(!got, name);
        QVERIFY2(unanswered, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), said)));
        QVERIFY2(!timedOut, name);
        QCOMPARE(said, words);
    }
    Cups::Delivery sent;
    QVERIFY(onItsThread([&] {
        sent = Cups::deliverPdf(QStringLiteral("VqpoAny"), QStringLiteral("快递单-"), QStringLiteral("m"), "%PDF-1.4\n",
                                {}, [] { return true; });
    }));
    QCOMPARE(sent.result, refused ? Cups::Delivery::Unreached : Cups::Delivery::Unknown);
    QCOMPARE(sent.errorText, words);
    if (!refused)
        QVERIFY(closing.closed() > int(everyCall({}, 0).size()));
}

// A document sent while the scheduler is stopped: the delivery waits past the time-out (and says
// so), and the scheduler's answer, once it goes on, is the job's id; the job is found by the
// send's mark. A sender that gives up leaves a request the scheduler
// may still take, once; a scheduler that is gone is not reached.
void TstCups::deliveryWaitsForALateAnswer()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    TestQueues::OwnScheduler own;
    QVERIFY2(own.isUp(), "the test's own scheduler did not start");
    const QString queue = TestQueues::OwnScheduler::Hold;
    QVERIFY(TestQueues::stop(queue));
    const QByteArray pdf = "%PDF-1.4\n";
    // Sent on a thread of its own, as the print run's spooler thread sends.
    auto deliver = [&](const QString &title, std::atomic_bool &goOn, std::atomic_bool &stalled, Cups::Delivery &out) {
        return QThread::create([&, title] {
            Cups::setTimeout(500);
            out = Cups::deliverPdf(queue, title, QStringLiteral("mark-") + title, pdf, {}, [&] { return goOn.load(); },
                                   [&] { stalled = true; });
        });
    };
    const qint64 since = QDateTime::currentSecsSinceEpoch();

    QVERIFY(own.stop());
    std::atomic_bool goOn = true;
    std::atomic_bool stalled = false;
    Cups::Delivery late;
    std::unique_ptr<QThread> sender(deliver(QStringLiteral("快递单-L1"), goOn, stalled, late));
    sender->start();
    QVERIFY(QTest::qWaitFor([&] { return stalled.load(); }, TestWait::Ceiling));
    QVERIFY2(own.isStopped(), "the delivery said it waited only once the scheduler went on");
    QVERIFY(sender->isRunning());
    QVERIFY(own.resume());
    QVERIFY(sender->wait(TestWait::Ceiling));
    QCOMPARE(late.result, Cups::Delivery::Queued);
    Cups::Job job;
    QVERIFY(Cups::jobById(late.id, &job));
    QCOMPARE(job.title, QStringLiteral("快递单-L1"));
    QVERIFY(job.created >= since);

    QList<Cups::Job> found;
    QVERIFY(Cups::jobsOfSend(queue, QStringLiteral("mark-快递单-L1"), &found));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().id, late.id);
    QCOMPARE(found.first().sendMark, QStringLiteral("mark-快递单-L1"));
    QVERIFY(Cups::jobsOfSend(queue, QStringLiteral("mark-快递单-L9"), &found));
    QVERIFY(found.isEmpty());

    // The sender gives up while the scheduler is stopped: the request went out, and the scheduler
    // may still make its job once it goes on (or drop the request of a connection that went):
    // never more than one.
    QVERIFY(own.stop());
    stalled = false;
    Cups::Delivery given;
    sender.reset(deliver(QStringLiteral("快递单-L2"), goOn, stalled, given));
    sender->start();
    QVERIFY(QTest::qWaitFor([&] { return stalled.load(); }, TestWait::Ceiling));
    goOn = false;
    QVERIFY(sender->wait(TestWait::Ceiling));
    QCOMPARE(given.result, Cups::Delivery::Abandoned);
    QVERIFY(own.isStopped());
    QVERIFY(own.resume());
    QVERIFY(Cups::jobsOfSend(queue, QStringLiteral("mark-快递单-L2"), &found));
    QVERIFY(found.size() <= 1);

    // A scheduler that is gone: nothing reaches it.
    QVERIFY(own.end());
    goOn = true;
    Cups::Delivery gone;
    sender.reset(deliver(QStringLiteral("快递单-L3"), goOn, stalled, gone));
    sender->start();
    QVERIFY(sender->wait(TestWait::Ceiling));
    QCOMPARE(gone.result, Cups::Delivery::Unreached);
}

void TstCups::deliveryReadsAnAnswerHeldAtAnyStep_data()
{
    QTest::addColumn<int>("hold"); // StandIn::Relay::Hold
    QTest::addColumn<bool>("giveUp");
    QTest::newRow("the request taken late") << int(StandIn::Relay::Request) << false;
    QTest::newRow("the answer late") << int(StandIn::Relay::Answer) << false;
    // The scheduler syncs the job's files to disk between its status line and its IPP message.
    QTest::newRow("the answer's message after its status line") << int(StandIn::Relay::AfterHead) << false;
    QTest::newRow("the rest of the answer's message") << int(StandIn::Relay::InsideBody) << false;
    QTest::newRow("the sender gives up after the status line") << int(StandIn::Relay::AfterHead) << true;
}

// The scheduler pauses at a chosen step of a document's delivery (a relay in front of it holds
// what comes after that step): the delivery waits through the pause, asking whether to go on, and
// reads the answer that comes after it as the scheduler's answer, with the job's id; a sender that
// gives up meanwhile has abandoned a request the scheduler took. The job, made once, carries the
// send's mark.
void TstCups::deliveryReadsAnAnswerHeldAtAnyStep()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    QFETCH(int, hold);
    QFETCH(bool, giveUp);
    StandIn::Relay relay(qEnvironmentVariable("CUPS_SERVER"), StandIn::Relay::Hold(hold));
    QVERIFY(relay.isUp());
    const QString queue = TestQueues::Hold;
    const QString mark = QStringLiteral("held-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::atomic_int asked = 0;
    std::atomic_bool goOn = true;
    Cups::Delivery sent;
    std::unique_ptr<QThread> sender(QThread::create([&] {
        cupsSetServer(relay.server().toUtf8().constData());
        sent = Cups::deliverPdf(queue, QStringLiteral("快递单-"), mark, "%PDF-1.4\n", {}, [&] {
            ++asked;
            return goOn.load();
        });
    }));
    sender->start();
    QVERIFY(QTest::qWaitFor([&] { return relay.isHolding() || sender->isFinished(); }, TestWait::Ceiling));
    QVERIFY2(relay.isHolding(), "the delivery ended before the scheduler came to the step");
    // Two more steps of the delivery's patience pass at the step.
    const int before = asked;
    QVERIFY(QTest::qWaitFor([&] { return asked >= before + 2 || sender->isFinished(); }, TestWait::Ceiling));
    QVERIFY2(!sender->isFinished(), "the delivery ended while the scheduler paused");
    if (giveUp)
        goOn = false;
    else
        relay.letGo();
    QVERIFY(QTest::qWaitFor([&] { return sender->isFinished(); }, TestWait::Ceiling));
    QCOMPARE(sent.result, giveUp ? Cups::Delivery::Abandoned : Cups::Delivery::Queued);
    QList<Cups::Job> found;
    QVERIFY(Cups::jobsOfSend(queue, mark, &found));
    QCOMPARE(found.size(), 1);
    if (!giveUp)
        QCOMPARE(found.first().id, sent.id);
}

// Sends of one title (orders without a number), one of them dropped before the scheduler made its
// job, behind more jobs than the scheduler answers at once: each send finds its own jobs and none
// of another's, whatever the time, and the dropped one finds none.
void TstCups::sendsAreToldApartByTheirMark()
{
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    const QString queue = TestQueues::Hold;
    QVERIFY(TestQueues::stop(queue));
    struct Start
    {
        ~Start()
        {
            TestQueues::clear(TestQueues::Hold);
            TestQueues::start(TestQueues::Hold);
        }
    } start;
    const QByteArray pdf = "%PDF-1.4\n";
    // More jobs than one answer of the scheduler holds (500), before the sends.
    for (int i = 0; i < 510; ++i)
        QVERIFY(Cups::sendPdf(queue, QStringLiteral("快递单-"), pdf, {}) > 0);
    const auto never = [] { return true; };
    // Marks of this run's own: the queue keeps the ended jobs of earlier runs of this program (the
    // sanitizer build's among them).
    const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString markX = QStringLiteral("send-x-") + run, markY = QStringLiteral("send-y-") + run,
                  markZ = QStringLiteral("send-z-") + run;
    const Cups::Delivery y = Cups::deliverPdf(queue, QStringLiteral("快递单-"), markY, pdf, {}, never);
    QCOMPARE(y.result, Cups::Delivery::Queued);
    QList<Cups::Job> found;
    QVERIFY(Cups::jobsOfSend(queue, markY, &found));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().id, y.id);
    // Two documents of one send.
    QList<int> twice;
    for (int i = 0; i < 2; ++i) {
        const Cups::Delivery z = Cups::deliverPdf(queue, QStringLiteral("快递单-"), markZ, pdf, {}, never);
        QCOMPARE(z.result, Cups::Delivery::Queued);
        twice << z.id;
    }
    QVERIFY(Cups::jobsOfSend(queue, markZ, &found));
    QCOMPARE(found.size(), 2);
    QCOMPARE(QList<int>({found.at(0).id, found.at(1).id}), twice);
    // The send whose request was dropped: the same title, the same second, no job of its own.
    QVERIFY(Cups::jobsOfSend(queue, markX, &found));
    QVERIFY(found.isEmpty());
    // Once ended, a send's job is still its own.
    QVERIFY(Cups::cancelJob(queue, y.id));
    QVERIFY(Cups::jobsOfSend(queue, markY, &found));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().state, Cups::JobState::Cancelled);
}

QTEST_GUILESS_MAIN(TstCups)
#include "tst_cups.moc"
