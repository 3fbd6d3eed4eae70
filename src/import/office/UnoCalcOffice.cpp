#include "import/office/UnoCalcOffice.h"

#include "import/OfficeProfile.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <langinfo.h>
#include <mutex>
#include <optional>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace com::sun::star;
using UnoOffice::ou;
using UnoOffice::qs;

namespace {

// How long the office may take to start (a first start also makes its profile).
constexpr int StartSeconds = 90;
// A start that exits with this code asks to be started again (after a profile update).
constexpr int RestartCode = 81;

void endGroup(pid_t group, int signal)
{
    if (group > 0)
        ::kill(-group, signal);
}

void shutdownAtExit()
{
    UnoCalcOffice::instance().shutdown();
}

// The bridge writes to the office's pipe, also from threads of its own: a write that meets an
// office that has just ended (a shutdown, a crash, the watchdog) must fail as a write, not end
// the program with SIGPIPE (nor reach a handler that takes the signal for a crash).
void ignoreBrokenPipes()
{
    ::signal(SIGPIPE, SIG_IGN);
}

// The office's pipes of the profile, in /tmp: the one that keeps a second office of the profile
// from starting (named after the profile's address: the hexadecimal digits of the MD5 of its
// UTF-16 text, each byte without leading zero) and the one it accepts connections on. An office
// ended by a signal leaves them behind; one that no office answers on any more is removed.
void removeDeadPipes(const QString &profileUrl)
{
    QByteArray text;
    for (const QChar c : profileUrl) {
        text.append(char(c.unicode() & 0xFF));
        text.append(char(c.unicode() >> 8));
    }
    QString hash;
    for (const char b : QCryptographicHash::hash(text, QCryptographicHash::Md5))
        hash += QString::number(uchar(b), 16);
    const QString prefix = QStringLiteral("/tmp/OSL_PIPE_%1_").arg(::getuid());
    for (const QString &name : {QStringLiteral("SingleOfficeIPC_") + hash, OfficeProfile::pipeName(profileUrl)}) {
        const QByteArray path = QFile::encodeName(prefix + name);
        sockaddr_un address{};
        if (path.size() >= qsizetype(sizeof(address.sun_path)))
            continue;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        const bool refused = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0 &&
                             errno == ECONNREFUSED;
        ::close(fd);
        if (refused)
            ::unlink(path.constData());
    }
}

// Whether the office that answers fetches nothing a workbook links to: no content provider for
// a network scheme, links from untrusted documents blocked, no link updates (OfficeProfile).
bool keepsOffline(const uno::Reference<uno::XComponentContext> &context, QString *why)
{
    auto setting = [&](const char *path) {
        uno::Reference<lang::XMultiServiceFactory> provider(
            context->getServiceManager()->createInstanceWithContext(
                rtl::OUString("com.sun.star.configuration.ConfigurationProvider"), context),
            uno::UNO_QUERY_THROW);
        uno::Sequence<uno::Any> args(1);
        args.getArray()[0] <<= beans::NamedValue(rtl::OUString("nodepath"), uno::Any(rtl::OUString::createFromAscii(path)));
        return uno::Reference<container::XNameAccess>(
            provider->createInstanceWithArguments(rtl::OUString("com.sun.star.configuration.ConfigurationAccess"), args),
            uno::UNO_QUERY_THROW);
    };
    try {
        const auto providers = setting("/org.openoffice.ucb.Configuration/ContentProviders/Local/SecondaryKeys/Office/ProviderData");
        const uno::Sequence<rtl::OUString> names = providers->getElementNames();
        for (const rtl::OUString &name : names) {
            uno::Reference<beans::XPropertySet> data(providers->getByName(name), uno::UNO_QUERY_THROW);
            rtl::OUString scheme;
            data->getPropertyValue(rtl::OUString("URLTemplate")) >>= scheme;
            if (OfficeProfile::networkSchemes().contains(qs(scheme).toLower())) {
                *why = QStringLiteral("the office reaches %1 addresses").arg(qs(scheme));
                return false;
            }
        }
        bool blocked = false;
        setting("/org.openoffice.Office.Common/Security/Scripting")->getByName(rtl::OUString("BlockUntrustedRefererLinks")) >>= blocked;
        sal_Int32 update = -1;
        setting("/org.openoffice.Office.Calc/Content/Update")->getByName(rtl::OUString("Link")) >>= update;
        if (!blocked || update != 1) {
            *why = QStringLiteral("the office follows links of documents");
            return false;
        }
        return true;
    } catch (const uno::Exception &e) {
        *why = QStringLiteral("the office's settings cannot be read: ") + UnoOffice::describe(e);
        return false;
    }
}

// Whether the file system of a folder (or of its nearest existing parent) has no room left.
bool noRoomIn(const QString &folder)
{
    QString place = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo::exists(place)) {
        const QString up = QFileInfo(place).absolutePath();
        if (up == place)
            return false;
        place = up;
    }
    struct statvfs disk = {};
    return ::statvfs(QFile::encodeName(place).constData(), &disk) == 0 && disk.f_bavail == 0 &&
           (disk.f_flag & ST_RDONLY) == 0;
}

} // namespace

struct UnoCalcOffice::Private
{
    OfficeModule::Office office;
    std::unique_ptr<QProcess> process;
    std::atomic<pid_t> group{0};
    uno::Reference<uno::XComponentContext> local;
    uno::Reference<uno::XComponentContext> remote;
    uno::Reference<frame::XDesktop2> desktop;
    std::atomic<bool> connected{false};
    bool postRoutine = false;
    QString fullDisk;
    std::function<void()> waitHook;

    // The watchdog: one thread that ends the office's process group when a deadline passes.
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    std::vector<std::optional<std::chrono::steady_clock::time_point>> saved;
    bool stopping = false;
    std::thread watchdog;

    void startWatchdog()
    {
        if (watchdog.joinable())
            return;
        watchdog = std::thread([this] {
            std::unique_lock lock(mutex);
            while (!stopping) {
                if (!deadline) {
                    wake.wait(lock);
                    continue;
                }
                if (wake.wait_until(lock, *deadline) == std::cv_status::timeout && deadline &&
                    std::chrono::steady_clock::now() >= *deadline) {
                    deadline.reset();
                    endGroup(group.load(), SIGKILL);
                }
            }
        });
    }

    void stopWatchdog()
    {
        if (!watchdog.joinable())
            return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        watchdog.join();
    }

    void dropReferences()
    {
        desktop.clear();
        remote.clear();
        connected = false;
    }

    void endProcess(int waitMs)
    {
        if (!process)
            return;
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(waitMs)) {
            endGroup(group.load(), SIGTERM);
            if (!process->waitForFinished(3000)) {
                endGroup(group.load(), SIGKILL);
                process->waitForFinished(3000);
            }
        } else {
            // The launcher is gone; whatever it left in its group goes too.
            endGroup(group.load(), SIGKILL);
        }
        group = 0;
        process.reset();
    }
};

UnoCalcOffice &UnoCalcOffice::instance()
{
    static UnoCalcOffice office;
    return office;
}

UnoCalcOffice::UnoCalcOffice()
    : m_d(std::make_unique<Private>())
{}

UnoCalcOffice::~UnoCalcOffice()
{
    // At exit without a clean shutdown, the office must not outlive the program.
    endGroup(m_d->group.load(), SIGKILL);
    m_d->stopWatchdog();
    if (m_d->process)
        (void)m_d->process.release(); // the event system may be gone already
}

void UnoCalcOffice::setOffice(const OfficeModule::Office &office)
{
    m_d->office = office;
}

void UnoCalcOffice::setWaitHook(std::function<void()> hook)
{
    m_d->waitHook = std::move(hook);
}

bool UnoCalcOffice::isConnected() const
{
    return m_d->connected;
}

void UnoCalcOffice::markBroken()
{
    Private &d = *m_d;
    d.dropReferences();
    endGroup(d.group.load(), SIGKILL);
    // The process object lives on the thread that started the office: a call that failed on
    // another thread (the workbook's save) only ends the office; the process is collected
    // there, by the next start, markBroken or shutdown.
    if (d.process && d.process->thread() != QThread::currentThread())
        return;
    d.endProcess(2000);
    removeDeadPipes(d.office.profileUrl);
}

QString UnoCalcOffice::fullDisk() const
{
    return m_d->fullDisk;
}

bool UnoCalcOffice::ensureRunning(QString *why)
{
    Private &d = *m_d;
    d.fullDisk.clear();
    auto fail = [&](const QString &reason) {
        if (why)
            *why = reason;
        markBroken();
        // An office that cannot write its profile does not start: the disk is full.
        if (d.fullDisk.isEmpty() && noRoomIn(d.office.profileFolder))
            d.fullDisk = d.office.profileFolder;
        return false;
    };
    if (d.connected) {
        try {
            Watch watch(20);
            if (d.remote->getServiceManager().is())
                return true;
        } catch (const uno::Exception &) {
        }
        markBroken();
    }

    try {
        if (!d.local.is()) {
            // The office's type library of the application interfaces, beside the URE's own.
            rtl::Bootstrap::set(rtl::OUString("URE_MORE_TYPES"),
                                ou(QUrl::fromLocalFile(QStringLiteral(VQPO_LO_PROGRAM_DIR "/types/offapi.rdb"))
                                       .toString(QUrl::FullyEncoded)));
            d.local = cppu::defaultBootstrap_InitialComponentContext(
                ou(QUrl::fromLocalFile(QStringLiteral(VQPO_LO_PROGRAM_DIR "/unorc")).toString(QUrl::FullyEncoded)));
        }
    } catch (const uno::Exception &e) {
        return fail(QStringLiteral("UNO bootstrap: ") + UnoOffice::describe(e));
    }
    ignoreBrokenPipes();
    d.startWatchdog();
    if (!d.postRoutine) {
        d.postRoutine = true;
        qAddPostRoutine(shutdownAtExit);
    }

    // One pipe name per profile: an office left running on this profile is reached again.
    const QString pipe = OfficeProfile::pipeName(d.office.profileUrl);
    const QString connect = QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe);

    uno::Reference<bridge::XUnoUrlResolver> resolver;
    try {
        resolver = bridge::UnoUrlResolver::create(d.local);
    } catch (const uno::Exception &e) {
        return fail(QStringLiteral("UNO resolver: ") + UnoOffice::describe(e));
    }
    auto tryConnect = [&]() -> bool {
        try {
            uno::Reference<uno::XInterface> x = resolver->resolve(ou(connect));
            d.remote.set(x, uno::UNO_QUERY_THROW);
            d.desktop = frame::Desktop::create(d.remote);
            d.connected = true;
            return true;
        } catch (const connection::NoConnectException &) {
        } catch (const uno::Exception &) {
        }
        return false;
    };
    QString offline;
    if (tryConnect()) {
        if (keepsOffline(d.remote, &offline))
            return true;
        // An office left running on this profile from before it was kept offline: ended, and
        // started again with the settings.
        try {
            Watch watch(15);
            d.desktop->terminate();
        } catch (const uno::Exception &) {
        }
        d.dropReferences();
        QThread::msleep(500);
    }

    // The folders this start makes go again when the profile cannot be written.
    const QString userFolder = QDir(d.office.profileFolder).filePath(QStringLiteral("user"));
    const bool hadFolder = QFileInfo::exists(d.office.profileFolder);
    const bool hadUser = QFileInfo::exists(userFolder);
    QDir().mkpath(d.office.profileFolder);
    if (!OfficeProfile::keepOffline(d.office.profileFolder, &offline, &d.fullDisk)) {
        if (!hadUser)
            QDir().rmdir(userFolder);
        if (!hadFolder)
            QDir().rmdir(d.office.profileFolder);
        return fail(QStringLiteral("the office's profile cannot be kept offline: ") + offline);
    }
    const QStringList arguments{QStringLiteral("--headless"),
                                QStringLiteral("--invisible"),
                                QStringLiteral("--norestore"),
                                QStringLiteral("--nologo"),
                                QStringLiteral("--nodefault"),
                                QStringLiteral("-env:UserInstallation=") + d.office.profileUrl,
                                QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe)};
    auto start = [&]() -> bool {
        d.endProcess(1000);
        d.process = std::make_unique<QProcess>();
        d.process->setProgram(d.office.program);
        d.process->setArguments(arguments);
        d.process->setStandardOutputFile(QProcess::nullDevice());
        d.process->setStandardErrorFile(QProcess::nullDevice());
        // File names are UTF-8 here: under a locale of another code set the office could not
        // reach a workbook named in Chinese.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (qstrcmp(nl_langinfo(CODESET), "UTF-8") != 0)
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("SAL_ENABLE_FILE_LOCKING"), QStringLiteral("1")); // as its start script sets
        d.process->setProcessEnvironment(env);
        // A process group of its own, so that the office and its helpers end together, and an
        // end with the program even when the program is killed.
        d.process->setChildProcessModifier([] {
            ::setsid();
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        d.process->start();
        if (!d.process->waitForStarted(10000))
            return false;
        d.group = static_cast<pid_t>(d.process->processId());
        return true;
    };
    if (!start())
        return fail(QStringLiteral("cannot start %1").arg(d.office.program));

    QDeadlineTimer deadline(StartSeconds * 1000);
    while (!deadline.hasExpired()) {
        if (tryConnect()) {
            // A workbook is never opened by an office that could fetch what it links to.
            if (keepsOffline(d.remote, &offline))
                return true;
            return fail(offline);
        }
        if (d.process && d.process->state() == QProcess::NotRunning) {
            const int code = d.process->exitCode();
            if (code == RestartCode) {
                if (!start())
                    return fail(QStringLiteral("cannot restart %1").arg(d.office.program));
            } else if (code != 0 || d.process->exitStatus() != QProcess::NormalExit) {
                return fail(QStringLiteral("%1 ended with code %2").arg(d.office.program).arg(code));
            }
            // Code 0: it handed its arguments to an office already running on this profile.
        }
        if (d.waitHook)
            d.waitHook();
        // Waiting on the process is also how its end is noticed (no event loop runs here).
        if (d.process && d.process->state() != QProcess::NotRunning)
            d.process->waitForFinished(50);
        else
            QThread::msleep(50);
    }
    return fail(QStringLiteral("%1 did not answer within %2 s").arg(d.office.program).arg(StartSeconds));
}

void UnoCalcOffice::shutdown()
{
    Private &d = *m_d;
    if (d.connected) {
        try {
            Watch watch(15);
            d.desktop->terminate();
        } catch (const uno::Exception &) {
            // An office that ends answers the call with a closed bridge.
        }
    }
    d.dropReferences();
    d.endProcess(10000);
    removeDeadPipes(d.office.profileUrl);
    if (d.local.is()) {
        try {
            uno::Reference<lang::XComponent>(d.local, uno::UNO_QUERY_THROW)->dispose();
        } catch (const uno::Exception &) {
        }
        d.local.clear();
    }
    d.stopWatchdog();
    d.stopping = false;
}

UnoCalcOffice::Watch::Watch(double seconds)
{
    Private &d = UnoCalcOffice::instance().d();
    {
        std::lock_guard lock(d.mutex);
        d.saved.push_back(d.deadline);
        d.deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    }
    d.wake.notify_all();
}

UnoCalcOffice::Watch::~Watch()
{
    Private &d = UnoCalcOffice::instance().d();
    {
        std::lock_guard lock(d.mutex);
        d.deadline = d.saved.back();
        d.saved.pop_back();
    }
    d.wake.notify_all();
}

// ---- the UNO side ------------------------------------------------------------------------

namespace UnoOffice {

uno::Reference<frame::XDesktop2> desktop()
{
    return UnoCalcOffice::instance().d().desktop;
}

uno::Reference<uno::XComponentContext> context()
{
    return UnoCalcOffice::instance().d().remote;
}

uno::Sequence<beans::PropertyValue> properties(std::initializer_list<std::pair<const char *, uno::Any>> list)
{
    uno::Sequence<beans::PropertyValue> out(static_cast<sal_Int32>(list.size()));
    beans::PropertyValue *p = out.getArray();
    for (const auto &[name, value] : list) {
        p->Name = rtl::OUString::createFromAscii(name);
        p->Value = value;
        ++p;
    }
    return out;
}

QString describe(const uno::Exception &e)
{
    return qs(e.Message);
}

} // namespace UnoOffice
