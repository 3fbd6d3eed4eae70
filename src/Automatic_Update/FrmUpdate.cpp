/*
 * Runs the installer window. The constructor lays out the controls in twips and connects the
 * transfer's state signal. Form_Load fills in the texts, builds the component list, ends the
 * replaced programs and, when asked, starts the walk. Command_refresh_Click, then Command2_Click,
 * then CheckNext picks the next item that needs a download and starts Inet1. Inet1_StateChanged
 * shows each state, and on state 12 completeFile reads the body, keeps it only when whole, and
 * either goes on with CheckNext or starts the setup program and ends. m_item is the shared cursor
 * that stateText and completeFile read.
 */
#include "Automatic_Update/FrmUpdate.h"

#include "Automatic_Update/InetTransfer.h"
#include "Automatic_Update/ProgramCloser.h"
#include "common/ProgramFolder.h"
#include "common/Shared.h"
#include "common/WholeFile.h"
#include "ui/BgrColor.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DiskFullBox.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <cmath>

namespace {

const QString ErrorText = QStringLiteral("与主机通讯时出现了错误");
const QString CompleteText = QStringLiteral("请求已经完成，并且所有数据均已接收到");

// The installer's picture: a parcel.
QPixmap parcelPicture()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor side(0xC8, 0x8E, 0x4E), top(0xE0, 0xAE, 0x6E), front(0xD4, 0x9C, 0x5C);
    // The lid is a diamond. Its lower corner (32,30) is the top corner of both faces below, and
    // each face runs from there down to (32,58).
    QPainterPath lid;
    lid.moveTo(32, 6);
    lid.lineTo(58, 18);
    lid.lineTo(32, 30);
    lid.lineTo(6, 18);
    lid.closeSubpath();
    p.setPen(QPen(QColor(0x7A, 0x52, 0x28), 1.5));
    p.setBrush(top);
    p.drawPath(lid);
    p.setBrush(front);
    p.drawPolygon(QPolygonF{{6, 18}, {32, 30}, {32, 58}, {6, 46}});
    p.setBrush(side);
    p.drawPolygon(QPolygonF{{58, 18}, {32, 30}, {32, 58}, {58, 46}});
    // The tape across the lid and down the front.
    p.setPen(QPen(QColor(0xF4, 0xE4, 0xB0), 4));
    p.drawLine(QPointF(19, 12), QPointF(45, 24));
    p.drawLine(QPointF(19, 24), QPointF(19, 52));
    return pm;
}

} // namespace

FrmUpdate::FrmUpdate(const Edition &edition, const Options &options, QWidget *parent)
    : QWidget(parent)
    , m_edition(edition)
    , m_options(options)
{
    setObjectName(QStringLiteral("FrmUpdate"));
    setWindowTitle(edition.caption);
    // Every geometry below is given in twips, in the same units as this fixed size.
    setFixedSize(Twips::toPx(6600), Twips::toPx(5100));
    setMouseTracking(true);

    Image1 = makeLabel(this, QStringLiteral("Image1"), QString());
    Image1->setPixmap(parcelPicture());
    Twips::setGeometry(Image1, 300, 300, 960, 960);
    Label_v = makeLabel(this, QStringLiteral("Label_v"), QString());
    Twips::setGeometry(Label_v, 1500, 300, 4800, 420);
    QFont big = Label_v->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    Label_v->setFont(big);
    Label4 = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("本安装程序每次安装均为最新版本，不用重新下载！"));
    Twips::setGeometry(Label4, 1500, 780, 4800, 480);
    Label4->setWordWrap(true);
    Label1 = makeLabel(this, QStringLiteral("Label1"), QString());
    Twips::setGeometry(Label1, 300, 1440, 6000, 300);
    // Label5 stays null in the edition without a site line, so any code that uses it must check
    // for null first.
    if (edition.siteLine) {
        Label5 = makeLabel(this, QStringLiteral("Label5"), QStringLiteral("官方网站: ") + Edition::MakerSite);
        Twips::setGeometry(Label5, 300, 1770, 6000, 300);
    }
    Label2 = new ClickLabel(QString(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Twips::setGeometry(Label2, 300, 2100, 3000, 270);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setMouseTracking(true);
    // The filter colours the link while the mouse moves over it; moves over the form itself reset
    // the colour in mouseMoveEvent.
    Label2->installEventFilter(this);
    connect(Label2, &ClickLabel::clicked, this, &FrmUpdate::Label2_Click);

    Command_refresh = new QPushButton(edition.buttonCaption, this);
    Command_refresh->setObjectName(QStringLiteral("Command_refresh"));
    Twips::setGeometry(Command_refresh, 1800, 2520, 3000, 510);
    connect(Command_refresh, &QPushButton::clicked, this, &FrmUpdate::Command_refresh_Click);
    Label3 = makeLabel(this, QStringLiteral("Label3"), QString());
    Twips::setGeometry(Label3, 300, 3180, 6000, 300);

    Picture_http = makePanel(this, QStringLiteral("Picture_http"));
    Twips::setGeometry(Picture_http, 0, 3600, 6600, 1200);
    Label_http_state = makeLabel(Picture_http, QStringLiteral("Label_http_state"), QString());
    Twips::setGeometry(Label_http_state, 300, 60, 4980, 300);
    Label_http_state2 = makeLabel(Picture_http, QStringLiteral("Label_http_state2"), QString());
    Twips::setGeometry(Label_http_state2, 5280, 60, 1020, 300);
    Label_http_state2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *track = makePanel(Picture_http, QStringLiteral("Picture_http_track"));
    Twips::setGeometry(track, 300, 480, 6000, 240);
    setBack(track, QColor(0xE4, 0xE4, 0xE4));
    Picture1 = makePanel(Picture_http, QStringLiteral("Picture1"));
    // The bar starts with zero width at the track's left edge. completeFile widens it in
    // proportion to the bytes received, up to the track's 6000 twips.
    Twips::setGeometry(Picture1, 300, 480, 0, 240);
    setBack(Picture1, QColor(0x3C, 0xA0, 0x50));
    Picture_http->hide();

    Inet1 = new InetTransfer(this);
    connect(Inet1, &InetTransfer::StateChanged, this, &FrmUpdate::Inet1_StateChanged);
}

FrmUpdate::~FrmUpdate() = default;

void FrmUpdate::Form_Load()
{
    Label_v->setText(m_edition.name + QStringLiteral(" 专用安装程序"));
    Label1->setText(m_edition.contactLine);
    show();
    // The setup program's target lies in the program folder's root.
    m_lists = ComponentList::build(m_edition, m_options.downloadServer, ProgramFolder::root());
    // The programs this installer replaces end first; the window takes no input meanwhile.
    for (const QString &caption : m_edition.closeCaptions)
        ProgramCloser::CloseWindowByCaption(caption, m_options.closeWaitMs);
    // The joined arguments must equal "REFRESH" exactly, so "refresh" or "REFRESH x" does not
    // start the walk.
    if (m_edition.readsRefresh && m_options.arguments.join(u' ') == u"REFRESH")
        Command_refresh_Click();
}

void FrmUpdate::Command_refresh_Click()
{
    Label3->setText(QStringLiteral("状态: 正在准备安装 ..."));
    // Nothing in this file enables the button again, so each window runs at most one walk.
    Command_refresh->setEnabled(false);
    Command2_Click();
}

void FrmUpdate::Command2_Click()
{
    // Items are numbered from 1 and CheckNext increments before it reads, so 0 here makes item 1
    // the first one looked at.
    m_item = 0;
    CheckNext();
}

void FrmUpdate::CheckNext()
{
    // Any item not flagged "Z" is downloaded, and so is a "Z" item whose target file is missing. A
    // "Z" item that is present is skipped. With the list from build, count() is 1 and item 1 is
    // "Y", so the setup program downloads at once.
    while (true) {
        ++m_item;
        if (m_item > m_lists.count())
            return; // the walk is over
        const QString &name = m_lists.fileNames[m_item];
        if (m_lists.flags[m_item] != u"Z")
            break;
        Label3->setText(QStringLiteral("状态: 检查 ") + name + QStringLiteral(" ..."));
        if (!QFileInfo(m_lists.targets[m_item]).isFile())
            break;
        // A component that is there: nothing to register on this system.
        Label3->setText(QStringLiteral("状态: 注册 ") + name + QStringLiteral(" ..."));
    }
    Picture_http->show();
    Twips::setWidth(Picture1, 0);
    Inet1->Execute(QUrl(m_lists.addresses[m_item]));
}

QString FrmUpdate::stateText(int state) const
{
    switch (state) {
    case 1:
        return QStringLiteral("正在查询所指定的主机的   IP   地址");
    case 2:
        return QStringLiteral("成功地找到所指定的主机的   IP   地址");
    case 3:
        return QStringLiteral("正在与主机连接");
    case 4:
        return QStringLiteral("已与主机连接成功");
    case 5:
        return QStringLiteral("正在向主机发送请求");
    case 6:
        return QStringLiteral("发送请求已成功");
    case 7:
        return QStringLiteral("在接收主机的响应");
    case 8:
        // value() gives an empty name when m_item is out of range, instead of indexing past the
        // list.
        return m_lists.fileNames.value(m_item) + QStringLiteral("正在下载...");
    case 9:
        return QStringLiteral("正在解除与主机的连接");
    case 10:
        return QStringLiteral("已成功地与主机解除了连接");
    case 11:
        return ErrorText;
    case 12:
        return CompleteText;
    default:
        return {};
    }
}

void FrmUpdate::Inet1_StateChanged(int state)
{
    const QString text = stateText(state);
    // States outside 1 to 12 are ignored. State 11 only shows the error text, so the walk stops
    // there.
    if (text.isEmpty())
        return;
    showState(text);
    if (state == 12)
        completeFile();
}

QString FrmUpdate::percentText(qint64 received, qint64 announced)
{
    // The caller guarantees announced > 0. With the default rounding mode, 1 of 8 bytes gives
    // 12.5, which becomes 12, and 3 of 8 gives 37.5, which becomes 38. More bytes than announced
    // can show over 100%.
    const double percent = std::nearbyint(static_cast<double>(received) * 100.0 / static_cast<double>(announced));
    return QString::number(static_cast<qint64>(percent)) + u'%';
}

void FrmUpdate::completeFile()
{
    // Kept only when the response is 200 and its body exactly as long as announced; anything
    // else is a failed transfer and leaves no file.
    bool numeric = false;
    const qint64 announced = Inet1->GetHeader("Content-Length").trimmed().toLongLong(&numeric);
    // A missing or non-numeric length, zero, a negative value or one above MaxBytes all fail
    // before any byte is read.
    if (Inet1->status() != 200 || !numeric || announced <= 0 || announced > InetTransfer::MaxBytes) {
        transferFailed();
        return;
    }
    const int barLeft = Twips::left(Picture1);
    // The bar's full length is the form width minus the left margin on both sides. For a form 6600
    // twips wide with a margin of 300, that leaves 6000 twips spread over the announced bytes.
    const double widthPerByte = static_cast<double>(Twips::fromPx(width()) - 2 * barLeft) / static_cast<double>(announced);
    showState(CompleteText);
    const QString target = m_lists.targets[m_item];
    QByteArray body;
    body.reserve(announced);
    qint64 received = 0;
    while (true) {
        const QByteArray chunk = Inet1->GetChunk(1024);
        received += chunk.size();
        // min keeps the bar at full width even when more bytes arrive than announced.
        Twips::setWidth(Picture1, static_cast<int>(std::min(received, announced) * widthPerByte));
        Label_http_state2->setText(percentText(received, announced));
        emit percentShown(Label_http_state2->text());
        body += chunk;
        // The chunk is appended before this test, so a final chunk of a single byte is still kept.
        // The loop ends on a chunk of 0 or 1 byte.
        if (chunk.size() <= 1)
            break;
    }
    // The file replaces an older one only whole; a full disk is told, and the older file stays.
    const DiskFullNotice diskFull = diskFullNotice(this);
    // The write is short-circuited, so a body of the wrong length is never written.
    if (received != announced || !WholeFile::write(target, body)) {
        transferFailed();
        return;
    }
    Label_http_state2->setText(QStringLiteral("100%"));
    // A "Z" component continues the walk. Any other item is the setup program, which is started,
    // and then the installer ends.
    if (m_lists.flags[m_item] == u"Z") {
        Picture_http->hide();
        CheckNext();
        return;
    }
    // The owner's execute and read bits are added to whatever permissions the written file already
    // has.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    RunUpdate(target);
    endProgram();
}

void FrmUpdate::transferFailed()
{
    // The walk stops here; only closing the window remains.
    showState(ErrorText);
}

void FrmUpdate::RunUpdate(const QString &path)
{
    // The setup program runs on by itself; what it returns is not looked at.
    QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
}

void FrmUpdate::Label2_Click()
{
    const QUrl site(Edition::MakerSite);
    // Only an http or https address is handed to the desktop.
    if (site.scheme() == u"http" || site.scheme() == u"https")
        QDesktopServices::openUrl(site);
}

void FrmUpdate::showState(const QString &text)
{
    Label_http_state->setText(text);
    emit stateShown(text);
}

bool FrmUpdate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label2 && event->type() == QEvent::MouseMove)
        setInk(Label2, colorFromBgr(0x80FF));
    return QWidget::eventFilter(watched, event);
}

void FrmUpdate::mouseMoveEvent(QMouseEvent *e)
{
    // Off the link: back to the desktop's colour.
    setInk(Label2, palette().color(QPalette::Dark));
    QWidget::mouseMoveEvent(e);
}

void FrmUpdate::endProgram()
{
    // Both completeFile and closeEvent end the program, and this guard makes the cancel and the
    // ended signal happen once.
    if (m_ended)
        return;
    m_ended = true;
    // Stops any transfer still in progress before the window goes.
    Inet1->Cancel();
    hide();
    emit ended();
}

void FrmUpdate::closeEvent(QCloseEvent *e)
{
    // Closing ends the installer at once, a download in progress included.
    endProgram();
    e->accept();
}
