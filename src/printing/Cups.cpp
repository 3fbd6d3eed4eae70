#include "printing/Cups.h"

#include <cups/cups.h>

#include <QElapsedTimer>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct IppDeleter
{
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDeleter>;

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

QByteArray printerUri(const QString &name)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                     utf8(name).constData());
    return QByteArray(uri);
}

QStringList strings(ipp_attribute_t *attr)
{
    QStringList out;
    for (int i = 0; attr && i < ippGetCount(attr); ++i)
        out << text(ippGetString(attr, i, nullptr));
    return out;
}

// Reads the job attributes from `attr` until the end of its job group; leaves attr on the
// separator (or null).
Cups::Job readJob(ipp_attribute_t *&attr, ipp_t *response)
{
    Cups::Job job;
    for (; attr && ippGetGroupTag(attr) == IPP_TAG_JOB; attr = ippNextAttribute(response)) {
        const char *name = ippGetName(attr);
        if (!name)
            break;
        const QByteArray n(name);
        if (n == "job-id" && ippGetValueTag(attr) == IPP_TAG_INTEGER)
            job.id = ippGetInteger(attr, 0);
        else if (n == "job-name")
            job.title = text(ippGetString(attr, 0, nullptr));
        else if (n == "job-state" && ippGetValueTag(attr) == IPP_TAG_ENUM)
            job.state = static_cast<Cups::JobState>(ippGetInteger(attr, 0));
        else if (n == "job-printer-state-message")
            job.printerStateMessage = text(ippGetString(attr, 0, nullptr));
        else if (n == "job-state-reasons")
            job.reasons = strings(attr);
        else if (n == "job-printer-state-reasons")
            job.printerReasons = strings(attr);
        else if (n == "job-printer-uri")
            job.printer = QUrl::fromPercentEncoding(QByteArray(ippGetString(attr, 0, nullptr)).split('/').last());
        else if (n == "time-at-creation" && ippGetValueTag(attr) == IPP_TAG_INTEGER)
            job.created = ippGetInteger(attr, 0);
        else if (n == "job-originating-user-name")
            job.user = text(ippGetString(attr, 0, nullptr));
        else if (n == Cups::SendMarkAttribute)
            job.sendMark = text(ippGetString(attr, 0, nullptr));
    }
    return job;
}

// The error of the last failed call of this thread, kept here so that clean-up calls do not
// replace it.
thread_local int s_error = 0;
thread_local QString s_errorText;
thread_local bool s_timedOut = false;

void setError(int error, const QString &text, bool timedOut = false)
{
    s_error = error;
    s_errorText = text;
    s_timedOut = timedOut;
}

void setTimedOut()
{
    setError(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, QStringLiteral("The print server did not answer in time."), true);
}

// The calling thread's connection to the scheduler: made at the first call, and again after a
// call that left it broken or mid-request (a late answer must never be read as the answer to
// the next request) or when the scheduler's address has changed. Every wait on it for the
// scheduler ends after the thread's time-out: the time-out callback gives up at once.
struct Connection
{
    http_t *http = nullptr;
    QByteArray server;
    int timeoutMs = Cups::DefaultTimeoutMs;

    Connection() = default;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection() { close(); }

    void close()
    {
        if (http)
            httpClose(http);
        http = nullptr;
    }
};
thread_local Connection t_connection;

int giveUp(http_t *, void *)
{
    return 0;
}

// The connection's own error when a connection to the scheduler cannot be made. libcups gives back
// no connection to ask, and what errno holds after its failure is its clean-up's ("Bad file
// descriptor", "Host is down"), so the scheduler's addresses are tried once more: the first one's
// own error ("Connection refused", "No such file or directory"), ETIMEDOUT when it does not answer
// within `msec`, 0 when it is made this time, -1 when the name gives no address.
int connectError(const QByteArray &server, int port, int msec)
{
    const QByteArray service = QByteArray::number(port);
    http_addrlist_t *addresses = httpAddrGetList(server.constData(), AF_UNSPEC, service.constData());
    if (!addresses)
        return -1;
    int first = 0;
    for (http_addrlist_t *a = addresses; a; a = a->next) {
        const int fd = ::socket(httpAddrFamily(&a->addr), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        int error = fd < 0 ? errno : 0;
        if (fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr *>(&a->addr), socklen_t(httpAddrLength(&a->addr))) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                int ready;
                while ((ready = ::poll(&p, 1, msec)) < 0 && errno == EINTR) {
                }
                socklen_t size = sizeof error;
                if (ready <= 0)
                    error = ready == 0 ? ETIMEDOUT : errno;
                else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                    error = errno;
            }
        }
        if (fd >= 0)
            ::close(fd);
        if (error == 0) {
            first = 0;
            break;
        }
        if (first == 0)
            first = error;
    }
    httpAddrFreeList(addresses);
    return first;
}

// A new connection to the scheduler, or null with the last error set: a scheduler that does not
// take the connection within `msec` as one that did not answer in time, any other failure in the
// connection's own words.
http_t *connectTo(const QByteArray &server, int msec)
{
    QElapsedTimer took;
    took.start();
    http_t *http = httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, msec, nullptr);
    if (http)
        return http;
    // Asked again without waiting once the first try took its whole time.
    const int error = connectError(server, ippPort(), took.elapsed() >= msec ? 0 : msec);
    if (error == ETIMEDOUT) {
        setTimedOut();
    } else {
        const QString why = error > 0   ? QString::fromLocal8Bit(std::strerror(error))
                            : error < 0 ? QStringLiteral("no address for ") + QString::fromLocal8Bit(server)
                                        : QString();
        setError(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                 why.isEmpty() ? QStringLiteral("Unable to connect to the print server.")
                               : QStringLiteral("Unable to connect to the print server: ") + why);
    }
    return nullptr;
}

// The connection, or null with the last error set when the scheduler cannot be reached.
http_t *connection()
{
    Connection &c = t_connection;
    const QByteArray server(cupsServer());
    if (c.http && c.server != server)
        c.close();
    if (!c.http) {
        c.server = server;
        c.http = connectTo(server, c.timeoutMs);
        if (!c.http)
            return nullptr;
        httpSetTimeout(c.http, c.timeoutMs / 1000.0, giveUp, nullptr);
    }
    return c.http;
}

// CUPS's words for the failure of the call just made on `http`: a failed connection in the words
// of what answered (Cups::connectionFailureText).
QString failureText(http_t *http)
{
    const QString words = text(cupsLastErrorString());
    if (http && (httpGetStatus(http) == HTTP_STATUS_ERROR || words.isEmpty()))
        return Cups::connectionFailureText(httpGetStatus(http), httpError(http));
    return words;
}

// Notes the failure of the call just made on the connection; always false. A connection the
// call left broken or mid-request is closed. A scheduler that did not answer in time, and one that
// ended the connection (closed, reset) without an answer, gave no answer at all.
bool failed()
{
    Connection &c = t_connection;
    setError(static_cast<int>(cupsLastError()), failureText(c.http));
    if (c.http) {
        const int error = httpError(c.http);
        if (error != 0 || httpGetState(c.http) != HTTP_STATE_WAITING) {
            if (error == ETIMEDOUT || error == EAGAIN || error == EWOULDBLOCK)
                setTimedOut();
            else if (httpGetStatus(c.http) == HTTP_STATUS_ERROR)
                setError(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, s_errorText);
            c.close();
        }
    }
    return false;
}

// A request's answer, or null (the last error set) when it failed or carries an error status.
ipp_t *doRequest(ipp_t *request, const char *resource, int infile = -1)
{
    http_t *http = connection();
    if (!http) {
        ippDelete(request);
        return nullptr;
    }
    ipp_t *response = cupsDoIORequest(http, request, resource, infile, -1);
    if (!response || cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(response);
        failed();
        return nullptr;
    }
    return response;
}

const char *const kJobAttributes[] = {"job-id",
                                      "job-name",
                                      "job-state",
                                      "job-printer-state-message",
                                      "job-state-reasons",
                                      "job-printer-state-reasons",
                                      "job-printer-uri",
                                      "time-at-creation",
                                      "job-originating-user-name",
                                      Cups::SendMarkAttribute};

// The jobs of a Get-Jobs answer, oldest first.
QList<Cups::Job> jobsOfResponse(ipp_t *response)
{
    QList<Cups::Job> out;
    for (ipp_attribute_t *attr = ippFirstAttribute(response); attr; attr = ippNextAttribute(response)) {
        if (ippGetGroupTag(attr) != IPP_TAG_JOB)
            continue;
        const Cups::Job job = readJob(attr, response);
        if (job.id > 0)
            out << job;
        if (!attr)
            break;
    }
    // The scheduler lists the newest first.
    std::sort(out.begin(), out.end(), [](const Cups::Job &a, const Cups::Job &b) { return a.id < b.id; });
    return out;
}

// A Print-Job request for one PDF document, its job marked with `mark` ("" none).
ipp_t *printJobRequest(const QString &printer, const QString &title, const Cups::Paper &paper,
                       const QString &mark = QString())
{
    cups_option_t *options = nullptr;
    int count = 0;
    const QByteArray media = Cups::mediaKeyword(paper).toUtf8();
    if (!media.isEmpty())
        count = cupsAddOption("media", media.constData(), count, &options);
    count = cupsAddOption("orientation-requested", paper.orientation == 2 ? "4" : "3", count, &options);
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, utf8(title).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
    cupsFreeOptions(count, options);
    if (!mark.isEmpty())
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_NAME, Cups::SendMarkAttribute, nullptr, utf8(mark).constData());
    return request;
}

// The document in a file in memory, read from its start (the library sends it with its length);
// -1 with the last error set when it cannot be made.
int documentFile(const QByteArray &pdf)
{
    const int fd = memfd_create("vqpo-job", MFD_CLOEXEC);
    bool written = fd >= 0;
    for (qsizetype at = 0; written && at < pdf.size();) {
        const ssize_t n = ::write(fd, pdf.constData() + at, size_t(pdf.size() - at));
        written = n > 0;
        at += written ? n : 0;
    }
    if (written && ::lseek(fd, 0, SEEK_SET) == 0)
        return fd;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    setError(IPP_STATUS_ERROR_INTERNAL, QString::fromLocal8Bit(std::strerror(error)));
    return -1;
}

// The resource a document for a destination is posted to.
QByteArray printerResource(const QString &printer)
{
    return QByteArrayLiteral("/printers/") + QUrl::toPercentEncoding(printer);
}

// How often a patient call asks whether to go on while the scheduler is silent.
constexpr int kPatienceStepMs = 250;

// An IPP message read from memory.
struct Bytes
{
    const QByteArray &data;
    qsizetype at = 0;
};

ssize_t readBytes(void *context, ipp_uchar_t *buffer, size_t size)
{
    auto *in = static_cast<Bytes *>(context);
    const size_t n = std::min(size, size_t(in->data.size() - in->at));
    std::memcpy(buffer, in->data.constData() + in->at, n);
    in->at += qsizetype(n);
    return ssize_t(n);
}

// Reads the answer to the request just sent on `http` to its end, however long the scheduler
// pauses in it: each wait of the status line, the fields and the body lasts one step of the
// connection's time-out, and its callback decides whether to wait on. (cupsGetResponse waits for
// the IPP message after the status line one step only, without asking: the scheduler syncs the
// job's files to disk between the two, and a slow disk or a scheduler stopped there turned its
// answer into none.) The HTTP status of the answer (HTTP_STATUS_ERROR when the connection ended
// or the callback gave up first); `response` gets the IPP message of an answer that came whole
// and reads as one.
http_status_t readAnswer(http_t *http, ipp_t **response)
{
    *response = nullptr;
    http_status_t status;
    do
        status = httpUpdate(http);
    while (status == HTTP_STATUS_CONTINUE);
    if (status != HTTP_STATUS_OK) {
        if (status != HTTP_STATUS_ERROR)
            httpFlush(http);
        return status;
    }
    QByteArray body;
    char chunk[8192];
    ssize_t n;
    while ((n = httpRead2(http, chunk, sizeof chunk)) > 0)
        body.append(chunk, n);
    // The whole body read leaves the connection waiting for the next request.
    if (n < 0 || httpGetState(http) != HTTP_STATE_WAITING)
        return HTTP_STATUS_ERROR;
    Bytes in{body};
    ipp_t *ipp = ippNew();
    if (ippReadIO(&in, readBytes, 1, nullptr, ipp) != IPP_STATE_DATA) {
        ippDelete(ipp);
        return status;
    }
    *response = ipp;
    return status;
}

// Posts a request with the document of `fd` on `http` and reads its answer (readAnswer). It goes
// again only after an answer that the scheduler takes it only with authentication or encryption,
// which made no job. Frees the request.
http_status_t postDocument(http_t *http, ipp_t *request, const char *resource, int fd, ipp_t **response)
{
    *response = nullptr;
    struct stat file;
    const size_t length = ippLength(request) + (::fstat(fd, &file) == 0 ? size_t(file.st_size) : 0);
    http_status_t status = HTTP_STATUS_ERROR;
    for (int attempt = 0; attempt < 3; ++attempt) {
        status = cupsSendRequest(http, request, resource, length);
        if (status == HTTP_STATUS_CONTINUE && ippGetState(request) == IPP_STATE_DATA) {
            char chunk[32768];
            ssize_t n;
            ::lseek(fd, 0, SEEK_SET);
            while (status == HTTP_STATUS_CONTINUE && (n = ::read(fd, chunk, sizeof chunk)) > 0)
                status = cupsWriteRequestData(http, chunk, size_t(n));
        }
        if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK)
            status = readAnswer(http, response);
        if (status == HTTP_STATUS_UNAUTHORIZED && cupsDoAuthentication(http, "POST", resource) == 0 &&
            httpReconnect2(http, 30000, nullptr) == 0)
            continue;
        if (status == HTTP_STATUS_UPGRADE_REQUIRED && httpReconnect2(http, 30000, nullptr) == 0 &&
            httpEncryption(http, HTTP_ENCRYPTION_REQUIRED) == 0)
            continue;
        break;
    }
    ippDelete(request);
    return status;
}

// The printer-name a queue's scheduler gives for a name, or "" (the last error set) when it has
// no such queue or cannot be asked.
QString queueName(const QString &name)
{
    ipp_t *rq = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(rq, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).constData());
    ippAddString(rq, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
    Ipp response(doRequest(rq, "/"));
    if (!response)
        return {};
    ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME);
    const QString found = a ? text(ippGetString(a, 0, nullptr)) : QString();
    if (found.isEmpty())
        setError(IPP_STATUS_ERROR_NOT_FOUND, QStringLiteral("The printer or class does not exist."));
    return found;
}

} // namespace

namespace Cups {

void setTimeout(int ms)
{
    Connection &c = t_connection;
    if (c.timeoutMs == ms)
        return;
    c.timeoutMs = ms;
    if (c.http)
        httpSetTimeout(c.http, ms / 1000.0, giveUp, nullptr);
}

int lastError()
{
    return s_error;
}

QString lastErrorText()
{
    return s_errorText;
}

bool lastCallTimedOut()
{
    return s_timedOut;
}

QString connectionFailureText(int httpStatus, int connectionError)
{
    if (httpStatus >= HTTP_STATUS_BAD_REQUEST)
        return QStringLiteral("HTTP %1 %2").arg(httpStatus).arg(text(::httpStatus(http_status_t(httpStatus))));
    // The end of a connection the service closed reads as nothing, or as a broken pipe.
    if (connectionError == 0 || connectionError == EPIPE)
        return QStringLiteral("The print server closed the connection without an answer.");
    return QString::fromLocal8Bit(std::strerror(connectionError));
}

bool lastCallUnanswered()
{
    return s_timedOut || s_error == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

QStringList printerNames()
{
    http_t *http = connection();
    if (!http)
        return {};
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(http, &dests);
    if (n == 0)
        failed();
    QStringList names;
    for (int i = 0; i < n; ++i) {
        if (!dests[i].instance) {
            const QString name = text(dests[i].name);
            if (!names.contains(name))
                names << name;
        }
    }
    cupsFreeDests(n, dests);
    return names;
}

bool hasPrinter(const QString &name)
{
    if (name.isEmpty())
        return false;
    // One queue asked for by name, not all of them listed (nor looked for on the network, which
    // libcups does through a connection of its own without a time-out); the name must match
    // exactly.
    return queueName(name) == name;
}

QString defaultPrinter()
{
    http_t *http = connection();
    if (!http)
        return {};
    // Without a name libcups asks only the user's settings and this connection's scheduler.
    cups_dest_t *dest = cupsGetNamedDest(http, nullptr, nullptr);
    if (!dest) {
        failed();
        return {};
    }
    const QString name = text(dest->name);
    cupsFreeDests(1, dest);
    return name;
}

bool setDefaultPrinter(const QString &name, QString *error)
{
    http_t *http = connection();
    if (!http) {
        if (error)
            *error = s_errorText;
        return false;
    }
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(http, &dests);
    cups_dest_t *chosen = name.isEmpty() ? nullptr : cupsGetDest(utf8(name).constData(), nullptr, n, dests);
    if (!chosen) {
        cupsFreeDests(n, dests);
        if (n == 0)
            failed();
        if (n > 0 || !lastCallUnanswered())
            setError(IPP_STATUS_ERROR_NOT_FOUND, QStringLiteral("The printer name is invalid."));
        if (error)
            *error = s_errorText;
        return false;
    }
    for (int i = 0; i < n; ++i)
        dests[i].is_default = 0;
    chosen->is_default = 1;
    const bool ok = cupsSetDests2(http, n, dests) == 0 || failed();
    cupsFreeDests(n, dests);
    if (!ok && error)
        *error = s_errorText;
    return ok;
}

bool openPrinter(const QString &name)
{
    if (name.isEmpty()) {
        setError(IPP_STATUS_ERROR_NOT_FOUND, QStringLiteral("The printer or class does not exist."));
        return false;
    }
    return !queueName(name).isEmpty();
}

bool readPrinter(const QString &name, Printer *printer)
{
    static const char *const attrs[] = {"printer-name",           "printer-state", "printer-state-reasons",
                                        "printer-state-message",  "printer-is-accepting-jobs",
                                        "printer-make-and-model", "device-uri",    "printer-info"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(attrs)),
                  nullptr, attrs);
    Ipp response(doRequest(request, "/"));
    if (!response)
        return false;
    Printer p;
    p.name = name;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME))
        p.name = text(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM))
        p.state = ippGetInteger(a, 0);
    p.reasons = strings(ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD));
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-state-message", IPP_TAG_TEXT))
        p.stateMessage = text(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        p.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-make-and-model", IPP_TAG_TEXT))
        p.makeAndModel = text(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "device-uri", IPP_TAG_URI))
        p.deviceUri = text(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "printer-info", IPP_TAG_TEXT))
        p.info = text(ippGetString(a, 0, nullptr));
    *printer = p;
    return true;
}

bool activeJobs(const QString &name, QList<Job> *jobs)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kJobAttributes)), nullptr, kJobAttributes);
    Ipp response(doRequest(request, "/"));
    if (!response)
        return false;
    *jobs = jobsOfResponse(response.get());
    return true;
}

bool jobsOf(const QString &printer, QList<Job> *jobs)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kJobAttributes)), nullptr, kJobAttributes);
    Ipp response(doRequest(request, "/"));
    if (!response)
        return false;
    *jobs = jobsOfResponse(response.get());
    return true;
}

bool jobsOfSend(const QString &printer, const QString &mark, QList<Job> *jobs)
{
    // The scheduler answers a page of the oldest jobs at a time (500 by default): each page asks
    // for the jobs after the last one read, until one comes back empty.
    QList<Job> out;
    if (mark.isEmpty()) {
        *jobs = out;
        return true;
    }
    int after = 0;
    for (;;) {
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", after + 1);
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(kJobAttributes)), nullptr, kJobAttributes);
        Ipp response(doRequest(request, "/"));
        if (!response)
            return false;
        const QList<Job> page = jobsOfResponse(response.get());
        if (page.isEmpty() || page.last().id <= after)
            break;
        after = page.last().id;
        const QString user = text(cupsUser());
        for (const Job &job : page) {
            if (job.sendMark == mark && (job.user.isEmpty() || job.user == user))
                out << job;
        }
    }
    *jobs = out;
    return true;
}

bool jobById(int id, Job *job)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", id);
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kJobAttributes)), nullptr, kJobAttributes);
    Ipp response(doRequest(request, "/"));
    if (!response)
        return false;
    ipp_attribute_t *attr = ippFirstAttribute(response.get());
    while (attr && ippGetGroupTag(attr) != IPP_TAG_JOB)
        attr = ippNextAttribute(response.get());
    if (!attr) {
        setError(IPP_STATUS_ERROR_NOT_FOUND, QStringLiteral("The job does not exist."));
        return false;
    }
    Job j = readJob(attr, response.get());
    if (j.id == 0)
        j.id = id;
    *job = j;
    return true;
}

QString mediaKeyword(const Paper &paper)
{
    if (paper.width <= 0 || paper.length <= 0)
        return {};
    const QLocale c = QLocale::c();
    return QStringLiteral("Custom.%1x%2mm")
        .arg(c.toString(paper.width / 10.0, 'g', 6), c.toString(paper.length / 10.0, 'g', 6));
}

int sendPdf(const QString &printer, const QString &title, const QByteArray &pdf, const Paper &paper)
{
    // One Print-Job request carries the job and its document: no look-up of the destination and
    // its capabilities, no second request for the document.
    const int fd = documentFile(pdf);
    if (fd < 0)
        return 0;
    Ipp response(doRequest(printJobRequest(printer, title, paper), printerResource(printer).constData(), fd));
    ::close(fd);
    if (!response)
        return 0;
    int id = 0;
    if (ipp_attribute_t *a = ippFindAttribute(response.get(), "job-id", IPP_TAG_INTEGER))
        id = ippGetInteger(a, 0);
    if (id > 0)
        return id;
    setError(IPP_STATUS_ERROR_INTERNAL, QStringLiteral("The scheduler gave no job id."));
    return 0;
}

Delivery deliverPdf(const QString &printer, const QString &title, const QString &mark, const QByteArray &pdf,
                    const Paper &paper, const std::function<bool()> &goOn, const std::function<void()> &stalled)
{
    Delivery d;
    auto failure = [&d](Delivery::Result result) {
        d.result = result;
        d.error = s_error;
        d.errorText = s_errorText;
        return d;
    };
    const int fd = documentFile(pdf);
    if (fd < 0)
        return failure(Delivery::Unreached);
    // A connection of its own: the thread's connection gives up when the scheduler is silent, this
    // one waits for the answer to its request, which must never be read as the answer to another.
    http_t *http = connectTo(QByteArray(cupsServer()), t_connection.timeoutMs);
    if (!http) {
        ::close(fd);
        return failure(Delivery::Unreached);
    }
    struct Patience
    {
        const std::function<bool()> &goOn;
        const std::function<void()> &stalled;
        int silentMs = 0;
        int stalledAfterMs = 0;
        bool told = false;
        bool gaveUp = false;
    } patience{goOn, stalled, 0, t_connection.timeoutMs, false, false};
    httpSetTimeout(
        http, kPatienceStepMs / 1000.0,
        [](http_t *, void *data) -> int {
            auto *p = static_cast<Patience *>(data);
            p->silentMs += kPatienceStepMs;
            if (!p->told && p->silentMs >= p->stalledAfterMs) {
                p->told = true;
                if (p->stalled)
                    p->stalled();
            }
            if (p->goOn && p->goOn())
                return 1;
            p->gaveUp = true;
            return 0;
        },
        &patience);
    ipp_t *response = nullptr;
    const http_status_t answer = postDocument(http, printJobRequest(printer, title, paper, mark),
                                              printerResource(printer).constData(), fd, &response);
    ::close(fd);
    if (response) {
        const int status = int(ippGetStatusCode(response));
        int id = 0;
        if (ipp_attribute_t *a = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            id = ippGetInteger(a, 0);
        ipp_attribute_t *words = ippFindAttribute(response, "status-message", IPP_TAG_TEXT);
        setError(status, words ? text(ippGetString(words, 0, nullptr)) : text(ippErrorString(ipp_status_t(status))));
        ippDelete(response);
        httpClose(http);
        if (status <= IPP_STATUS_OK_EVENTS_COMPLETE && id > 0) {
            d.result = Delivery::Queued;
            d.id = id;
            return d;
        }
        // An answer without a job's id: whether it made one is for the queue to say.
        return failure(status <= IPP_STATUS_OK_EVENTS_COMPLETE ? Delivery::Unknown : Delivery::Refused);
    }
    // An HTTP answer refusing the request is an answer: the scheduler made no job. Without one the
    // connection's own words say what ended it.
    const bool refused = answer >= HTTP_STATUS_BAD_REQUEST;
    if (answer == HTTP_STATUS_OK)
        setError(IPP_STATUS_ERROR_INTERNAL, QStringLiteral("The print server's answer could not be read."));
    else
        setError(refused && answer < HTTP_STATUS_SERVER_ERROR ? IPP_STATUS_ERROR_BAD_REQUEST
                 : refused                                    ? IPP_STATUS_ERROR_INTERNAL
                                                              : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE,
                 Cups::connectionFailureText(answer, httpError(http)));
    httpClose(http);
    if (patience.gaveUp)
        return failure(Delivery::Abandoned);
    return failure(refused ? Delivery::Refused : Delivery::Unknown);
}

bool cancelJob(const QString &printer, int id)
{
    http_t *http = connection();
    if (!http)
        return false;
    return cupsCancelJob2(http, utf8(printer).constData(), id, 0) <= IPP_STATUS_OK_EVENTS_COMPLETE || failed();
}

} // namespace Cups
