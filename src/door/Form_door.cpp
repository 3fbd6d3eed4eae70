#include "door/Form_door.h"

#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "command/MainLock.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/Shared.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/VbTimer.h"
#include "common/WholeFile.h"
#include "door/FileAssociations.h"
#include "door/MenuFiles.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/widgets/MsgBox.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <unistd.h>

namespace {

const QString Title = QStringLiteral("Velto打单-提醒");
const QString MenuBuilt = MenuFiles::rebuiltMessage();
const QString FilesAssociated = QStringLiteral("快递单文件、发货单文件关联成功！");
// The program files beside the launcher.
const QString MainProgram = QStringLiteral("vqpo");
const QString HelpProgram = QStringLiteral("Vqpo_help");
const QString Updater = QStringLiteral("vqpo_update");
// The command word of a new updater, as the update programs pass it.
const QString UpdateWord = QStringLiteral("vqpo_update.exe");
// The failure of a hand-over when no main program runs (the DDE initiate found nobody).
constexpr int NoProgram = 282;
// Tag of the launcher's lines in the failure log.
const char *LogTag = "Vqpo_do";

} // namespace

Form_door::Form_door(const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
{
    setObjectName(QStringLiteral("Form_door"));
    setWindowTitle(QStringLiteral("Velto打单-小贴士"));
    setFixedSize(Twips::toPx(7140), Twips::toPx(2265));
    // Opens where the program's windows open, and stays in front of the main window, which
    // comes to the front for what the launcher hands it.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    DialogPlace::attach(this);
    setBack(this, Qt::white);

    Label_ts = makeLabel(this, QStringLiteral("Label_ts"), QStringLiteral("《Velto打单》正在为您提取订单信息，请稍候 ..."));
    Twips::setGeometry(Label_ts, 360, 300, 6420, 360);
    QFont header = Label_ts->font();
    header.setBold(true);
    Label_ts->setFont(header);
    Label4 = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("小贴士："));
    Twips::setGeometry(Label4, 360, 960, 1020, 300);
    setInk(Label4, QColor(0xC0, 0x50, 0x00));
    Label2 = makeLabel(this, QStringLiteral("Label2"), QString());
    Twips::setGeometry(Label2, 1380, 960, 5400, 600);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3 = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("详情见文字版帮助"));
    Twips::setGeometry(Label3, 4380, 1800, 2400, 300);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInk(Label3, QColor(0x80, 0x80, 0x80));

    Timer_end = new VbTimer(this);
    Timer_end->setObjectName(QStringLiteral("Timer_end"));
    Timer_ys = new VbTimer(this);
    Timer_ys->setObjectName(QStringLiteral("Timer_ys"));
    connect(Timer_end, &VbTimer::Timer, this, &Form_door::Timer_end_Timer);
    connect(Timer_ys, &VbTimer::Timer, this, &Form_door::Timer_ys_Timer);
    Timer_end->setInterval(8000);

    // The installer asks a running launcher to end before it replaces the programs.
    m_quitServer = new CommandServer(this);
    if (m_quitServer->listen(socketPath()))
        connect(m_quitServer, &CommandServer::quitRequested, this, &Form_door::endProgram);
}

Form_door::~Form_door() = default;

QString Form_door::commandText(const QStringList &arguments)
{
    return Vb::Trim(arguments.join(u' '));
}

const QStringList &Form_door::Door_Tips()
{
    static const QStringList tips{
        QStringLiteral("只要有买家地址的页面都可以提取呀"),
        QStringLiteral("可以一键与买家核对收件人信息"),
        QStringLiteral("打印机位置调整只需要进行一次啦"),
        QStringLiteral("发件人信息设置必须在提取之后进行呀"),
        QStringLiteral("设置默认单据更Velto呀"),
        QStringLiteral("选择一个订单,可以只打印一张啦"),
        QStringLiteral("通过[筛选]状态是[所有]的,能找到打印过的呀"),
        QStringLiteral("提取的同一个买家的订单会自动合并呀"),
        QStringLiteral("提取的订单是可以编辑的"),
        QStringLiteral("可以连续打印快递单呀"),
        QStringLiteral("打印后的订单会自动标记为已打印呀"),
        QStringLiteral("软件会解码文件自动下载的呀"),
        QStringLiteral("下载单据中没有的单据把扫描件发给我们吧"),
        QStringLiteral("可以打印发货单呀"),
        QStringLiteral("可以帮助别人打印快递单呀"),
        QStringLiteral("数据 快递 发货三个视图可以随意切换呀"),
        QStringLiteral("手工填单只在没有解码文件的时候使用呀"),
        QStringLiteral("解码文件是提取单据时使用的文件"),
        QStringLiteral("软件可以根据需要自动下载解码文件"),
        QStringLiteral("合并后的订单可以进行拆分呀"),
    };
    return tips;
}

QString Form_door::socketPath()
{
    const QString path = CommandServer::socketPath(QStringLiteral("Vqpo_door"), QStringLiteral("Form_door"));
    return path.isEmpty() ? path : path + u'.' + QString::number(::getpid());
}

void Form_door::Form_Load()
{
    TxtDDE = commandText(m_options.arguments);
    // From here on a failing step is passed over and the next one runs; nothing is reported,
    // but for a full disk: that is told, in the place of the message that the files were written.
    DiskFullNotice diskFull([this](const QString &message) {
        if (!m_ended)
            MsgBox(this, message, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, Title);
    });
    auto step = [this](auto &&body) {
        if (!m_ended)
            quietTrap(body);
    };
    auto written = [&](const QString &message) {
        if (diskFull.seen())
            diskFull.tellNow();
        else
            showMessage(message);
    };
    const QString command = TxtDDE;
    if (command == u"CSH") {
        step([&] { IE_Menu_Create(); });
        step([&] { file_gl(); });
        step([&] { written(MenuBuilt + QStringLiteral("\r\n") + FilesAssociated); });
    } else if (command.isEmpty()) {
        step([&] { makeDataFolders(); });
        step([&] { IE_Menu_Create(); });
        step([&] { file_gl(); });
        step([&] { StartMain(); });
    } else if (command == u"FIRST") {
        step([&] { makeDataFolders(); });
        step([&] { clearCodeFolder(); });
        step([&] { IE_Menu_Create(); });
        step([&] { file_gl(); });
        step([&] { diskFull.tellNow(); });
        wait(10);
        step([&] { startHelp(); });
        wait(3);
        endProgram();
        return;
    } else if (command == u"SETUP") {
        step([&] { startHelp(); });
    } else if (command == u"GL") {
        step([&] { file_gl(); });
        step([&] { written(FilesAssociated); });
    } else if (command == u"YJ") {
        step([&] { IE_Menu_Create(); });
        step([&] { written(MenuBuilt); });
    } else if (command == UpdateWord) {
        wait(2);
        step([&] { replaceUpdater(); });
    } else {
        // A page address or a data file: a tip while it is handed over, 50 ms from now.
        step([&] {
            const int index = static_cast<int>(QRandomGenerator::global()->generateDouble() * Door_Tips().size());
            Label2->setText(Door_Tips().value(index));
            Timer_ys->setInterval(50);
        });
        return;
    }
    wait(0.5);
}

void Form_door::IE_Menu_Create()
{
    const QString system = GetSpecialFolder(37);
    // Nothing here asks the user to allow a registry change: the files are written at once and
    // the words of the run's message say so.
    MenuFiles::write(system, ProgramFolder::programs(), MenuFiles::Writer::Launcher);
    MenuFiles::import(system);
}

void Form_door::file_gl()
{
    // The entry starts this launcher by its own name in the programs folder. A launcher that
    // cannot read its own path (/proc/self/exe not resolving, as in a mount namespace of its own
    // inside a chroot) writes no entry rather than one that starts the folder.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (self.isEmpty()) {
        Err_Log(QString::fromLatin1(LogTag), VbErr::FileNotFound,
                QStringLiteral("The launcher's own path cannot be read: its file types are not associated"));
        return;
    }
    FileAssociations::file_gl(QDir(ProgramFolder::programs()).filePath(self));
}

void Form_door::StartMain()
{
    const QString text = TxtDDE;
    // The socket carries a command of limited length: a longer one is refused whole, never cut.
    if (text.toUtf8().size() > CommandServer::MaxCommandBytes) {
        message(QStringLiteral("要交给主程序的内容超过%1字节，无法交给主程序！").arg(CommandServer::MaxCommandBytes),
                MsgBoxStyle::OKOnly + MsgBoxStyle::Critical, Title);
        return;
    }
    try {
        SendToMain(text);
        return;
    } catch (const VbError &e) {
        // A program that runs but refused the text or did not answer in time is busy: a second
        // main program must not start on its folder. The user is told; nothing was handed over.
        if (e.number() != NoProgram) {
            message(MainLock::BusyText, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, MainLock::BusyTitle);
            return;
        }
    }
    {
        // No socket answered, yet a program may hold the folder: one still starting, or one
        // whose queue of connections is full. It gets the text (or the user is told it is
        // busy); a second main program is started only on a folder nobody holds.
        MainLock lock;
        if (lock.take() == MainLock::Taken::HeldElsewhere) {
            switch (lock.handOver(text)) {
            case MainLock::HandOver::Accepted:
                return;
            case MainLock::HandOver::Busy:
                message(MainLock::BusyText, MsgBoxStyle::OKOnly + MsgBoxStyle::Exclamation, MainLock::BusyTitle);
                return;
            case MainLock::HandOver::Taken:
                break; // it ended meanwhile
            }
        }
    } // let go before the program starts
    const QString main = ProgramFolder::program(MainProgram);
    if (QFileInfo(main).isFile())
        QProcess::startDetached(main, {text}); // not waited for; a failed start is not looked at
    else
        showMessage(QStringLiteral("主程序Vqpo.exe丢失！请重新安装软件！"));
}

void Form_door::SendToMain(const QString &text)
{
    const QString path = CommandServer::socketPath();
    if (path.isEmpty())
        throw VbError::pathAccess(QStringLiteral("Vqpo|Form_Main"));
    // The main program answers at once; a busy one within the wait, or not at all.
    switch (CommandClient::send(text, path, MainLock::AnswerWaitMs)) {
    case CommandClient::Result::Accepted:
        return;
    case CommandClient::Result::NoServer:
        throw VbError(NoProgram, QStringLiteral("No foreign application responded to a DDE initiate"));
    case CommandClient::Result::Refused:
        throw VbError(285, QStringLiteral("Foreign application won't perform DDE method or operation"));
    case CommandClient::Result::Failed:
        throw VbError(286, QStringLiteral("Timeout while waiting for DDE response"));
    }
}

void Form_door::Timer_ys_Timer()
{
    Timer_ys->setInterval(0);
    quietTrap([&] { StartMain(); });
}

void Form_door::Timer_end_Timer()
{
    if (TxtDDE == u"FIRST")
        return;
    if (m_messagesOpen > 0) {
        // The seller has not read it yet: the run ends when it is closed.
        Timer_end->setInterval(0);
        m_endDue = true;
        return;
    }
    endProgram();
}

void Form_door::makeDataFolders()
{
    for (const char *name : {"data/set", "data/delivery", "data/code"}) {
        const QString path = ProgramFolder::file(QString::fromLatin1(name));
        if (!QFileInfo::exists(path))
            QDir().mkdir(path);
    }
}

void Form_door::clearCodeFolder()
{
    // Every file of data/code, but only while that folder lies inside the program folder; a
    // link among the files goes, never what it points to.
    const QString code = ProgramFolder::file(QStringLiteral("data/code"));
    if (!ProgramFolder::holds(code))
        throw VbError::pathAccess(code);
    const QDir dir(code);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : files) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isSymLink() || QFileInfo(path).isFile())
            QFile::remove(path);
    }
}

void Form_door::startHelp()
{
    // The help program lies outside the system: started when it is there.
    const QString help = ProgramFolder::program(HelpProgram);
    if (!QFileInfo(help).isFile() || !QProcess::startDetached(help, {}))
        Err_Log(QString::fromLatin1(LogTag), VbErr::FileNotFound, VbError::fileNotFound(help).description());
}

void Form_door::replaceUpdater()
{
    const QString source = QDir(ProgramFolder::programs()).filePath(QStringLiteral("temp/") + Updater);
    const QString target = ProgramFolder::program(Updater);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        Err_Log(QString::fromLatin1(LogTag), VbErr::FileNotFound, VbError::fileNotFound(source).description());
        return;
    }
    const QByteArray data = in.readAll();
    const QFileDevice::Permissions permissions = in.permissions();
    in.close();
    // The new updater replaces the old one whole, or the old one stays as it was (a full
    // disk); the one in temp goes even when that fails.
    WholeFile::write(target, data, nullptr, permissions);
    QFile::remove(source);
}

void Form_door::showMessage(const QString &text)
{
    message(text, MsgBoxStyle::OKOnly + MsgBoxStyle::Information, Title);
}

void Form_door::message(const QString &text, int style, const QString &title)
{
    ++m_messagesOpen;
    MsgBox(this, text, style, title);
    --m_messagesOpen;
    if (m_endDue && m_messagesOpen == 0)
        endProgram();
}

void Form_door::wait(double seconds)
{
    if (m_ended)
        return;
    if (m_options.wait) {
        m_options.wait(seconds);
        return;
    }
    // The launcher's own Delay: window events go on; the end of the run cuts it short.
    QElapsedTimer clock;
    clock.start();
    const qint64 ms = static_cast<qint64>(seconds * 1000);
    while (!m_ended && clock.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(std::min<qint64>(ms - clock.elapsed(), 20)), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void Form_door::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    Timer_end->setInterval(0);
    Timer_ys->setInterval(0);
    m_quitServer->close();
    hide();
    emit ended();
}

void Form_door::closeEvent(QCloseEvent *e)
{
    endProgram();
    e->accept();
}
