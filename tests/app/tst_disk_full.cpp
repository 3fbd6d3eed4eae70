// A full disk under the program folder (a small file system of the test's own, filled to the
// last byte): the start-up says the disk is full and never calls the sound database damaged or
// advises moving it away; a capture that cannot store its orders says so and does not count
// them as stored.
#include "app/Form_Main.h"
#include "capture/widgets/Capture.h"
#include "capture/DecodingFiles.h"
#include "capture/widgets/OrderStore.h"
#include "capture/PageKey.h"
#include "support/MainWindowFixture.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Whether this process may mount a file system of its own: it is root, or it went into a user
// namespace of its own (which must happen before any thread starts); its mounts are its own
// either way, and go with it.
bool ownMounts()
{
    static const bool can = [] {
        if (::geteuid() != 0) {
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return false;
            auto write = [](const char *file, const QByteArray &text) {
                QFile f(QString::fromLatin1(file));
                return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
            };
            if (!write("/proc/self/setgroups", "deny") ||
                !write("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
                !write("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
                return false;
        } else if (::unshare(CLONE_NEWNS) != 0) {
            return false;
        }
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }();
    return can;
}

// A small file system (tmpfs) on a folder, and the file that fills it.
class SmallDisk
{
public:
    bool mount(const QString &folder)
    {
        m_folder = folder;
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=16m,mode=0700") == 0;
        return m_mounted;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    // Writes until the disk has no byte left.
    void fill()
    {
        const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/filler"));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        const QByteArray block(64 * 1024, 'f');
        for (qsizetype n = block.size(); n > 0;) {
            if (::write(fd, block.constData(), static_cast<size_t>(n)) < 0)
                n /= 2; // the last blocks, smaller and smaller
        }
        ::close(fd);
    }

private:
    QString m_folder;
    bool m_mounted = false;
};

QByteArray digestOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

} // namespace

class TestDiskFull : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startOnAFullDisk();
    void captureOnAFullDisk();

private:
    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<SmallDisk> m_disk;
};

void TestDiskFull::init()
{
    if (!ownMounts())
        QSKIP("no file system of the test's own can be mounted here (neither root nor a user namespace)");
    m_fx = std::make_unique<MainWindowFixture>();
    m_disk = std::make_unique<SmallDisk>();
    QVERIFY(m_disk->mount(m_fx->path()));
    QVERIFY(ProgramFolder::ensureFolders());
    QVERIFY(AreaTable::installDefault());
    m_fx->seed([] {
        MainWindowFixture::addSender(QStringLiteral("淘宝:abcdef"));
        MainWindowFixture::addCouriers({QStringLiteral("木棉速递")});
    });
}

void TestDiskFull::cleanup()
{
    // The small disk comes off (lazily: the window's files may still be open) before its
    // folder goes.
    m_disk.reset();
    m_fx.reset();
}

// A sound database on a full disk: the message says the disk is full, advises no restore and
// no moving the file away, and the file stays as it was.
void TestDiskFull::startOnAFullDisk()
{
    const QString db = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    const QByteArray before = digestOf(db);
    m_disk->fill();
    auto f = m_fx->start();
    QCOMPARE(m_fx->messages.size(), 1);
    const QString prompt = m_fx->messages.first().prompt;
    QVERIFY2(prompt.contains(QStringLiteral("磁盘已满")), qPrintable(prompt));
    QVERIFY2(!prompt.contains(QStringLiteral("恢复它")) && !prompt.contains(QStringLiteral("将它移走")), qPrintable(prompt));
    QVERIFY2(!prompt.contains(QStringLiteral("损坏")), qPrintable(prompt));
    f.reset();
    Database::close();
    QCOMPARE(digestOf(db), before);
}

// A capture whose orders cannot be written: the user is told the disk is full, and no order is
// counted as stored.
void TestDiskFull::captureOnAFullDisk()
{
    const QString page = QStringLiteral("http://shop.example/orders.htm");
    QString script;
    for (int i = 0; i < 300; ++i)
        script += QStringLiteral("SET^0^=^淘宝:abcdef{|}SET^1^=^D%1{|}SET^2^=^buyer%1{|}SET^3^=^张三{|}"
                                 "SET^11^=^北京市朝阳区望京街道%1号{|}SETALL^")
                      .arg(i);
    QVERIFY(DecodingFiles::save(PageKey::Code_Key(page), QStringLiteral("1"), script));
    auto f = m_fx->start();
    QVERIFY(m_fx->messages.isEmpty());
    m_disk->fill();
    Capture *c = f->capture();
    f->g_cmd = page;
    c->IE_Text = QStringLiteral("[MYIE]page");
    f->Timer_tq->setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fx->messages.isEmpty() && !c->isBusy(), TestWait::Ceiling);
    // (The courier choice may ask for its plan first.)
    const QString told = m_fx->messages.last().prompt;
    QVERIFY2(told.contains(QStringLiteral("已保存0个")) && told.contains(QStringLiteral("磁盘已满")), qPrintable(told));
    QCOMPARE(c->store().lastCounts().stored, 0);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 0);
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    TestDiskFull test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_disk_full.moc"
