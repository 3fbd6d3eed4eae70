/*
 * Ties the capture together: it owns the browser panes, their tab behaviour, the favourites, the
 * order store and the service tab, and runs a capture when the host's timer fires. Extract's
 * hand-over stores the page command and text and sets the capture timer to 10. Timer_tq_Timer then
 * takes that text, or else the clipboard, and startRun runs one capture at a time, keeping only
 * the latest start that arrives meanwhile. A run derives a page key, loads the decoding script
 * from disk or fetches it from the server, decodes the page into records and stores them through
 * RuKU. When the server has no script, the service tab's upload form opens and, once loaded, is
 * filled with the key and the page text.
 */
#include "capture/widgets/Capture.h"

#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/CaptureHost.h"
#include "capture/DecodingFiles.h"
#include "capture/DecodingScript.h"
#include "capture/widgets/Favourites.h"
#include "capture/widgets/OrderStore.h"
#include "capture/PageKey.h"
#include "capture/widgets/Picture_my_id_select.h"
#include "capture/widgets/ServiceTab.h"
#include "ui/widgets/WebView.h"
#include "common/ErrLog.h"
#include "common/Http.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/WholeFile.h"
#include "orders/OrderListAccess.h"
#include "sellers/SellerAccess.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTimer>
#include <QUrl>

namespace {

// The error-log tag for the run and its fetch, also handed to decodePage.
const QString kRunTag = QStringLiteral("A19");
constexpr int TimedOut = 35761;    // the transfer took longer than allowed
constexpr int NotReached = 35754;  // the server could not be reached
constexpr int NotUnderstood = 13;  // a reply that is no decoding-file reply

QString percent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

Capture::Capture(MainShell &shell, CaptureHost &host, QWidget *window, bool webViews, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_panes(std::make_unique<BrowserPanes>(window, webViews))
    , m_window(window)
{
    // The hand-over does not run the capture itself: setting the capture timer makes
    // Timer_tq_Timer start it later.
    m_tabs = std::make_unique<BrowserTabs>(
        shell, *m_panes, [this] { m_host.orderList().setFilterBarVisible(true); },
        [this](const QString &address, const QString &text) {
            m_host.pageCommand() = address;
            IE_Text = text;
            m_host.setCaptureTimerInterval(10);
        });
    m_favourites = std::make_unique<Favourites>(shell, host, *m_panes, *m_tabs);
    m_store = std::make_unique<OrderStore>(shell, host);
    // The order store asks for a seller through the seller panel, which is made on first use.
    m_store->askSeller = [this](const QString &pageId) { return sellerPanel()->ask(pageId); };
    m_store->openUploadForm = [this] { openUploadForm(); };

    // The browser button carries the caption of the entry last opened.
    if (QWidget *button = host.browserButton()) {
        // Two shadows under the caption itself.
        static const int offsets[3][2] = {{15, 15}, {-15, -15}, {0, 0}};
        for (int i = 4; i <= 6; ++i) {
            QLabel *l = m_panes->Label_ie[i];
            l->setParent(button);
            l->setAlignment(Qt::AlignCenter);
            QFont f = l->font();
            f.setPixelSize(11);
            f.setBold(true);
            l->setFont(f);
            l->setStyleSheet(i == 6 ? QStringLiteral("color: #1d4f91;") : QStringLiteral("color: rgba(255,255,255,150);"));
            // Label 4 lands at (540, 30), label 5 at (510, 0) and label 6 at (525, 15), each 240
            // by 450 twips; the two translucent white ones sit behind the raised coloured caption.
            Twips::setGeometry(l, 525 + offsets[i - 4][0], 15 + offsets[i - 4][1], 240, 450);
            l->show();
        }
        m_panes->Label_ie[6]->raise();
    }

    // A clickable label covering the whole close box takes its clicks.
    auto *close = new ClickLabel(QStringLiteral("关闭"), m_panes->WWW_Command_CLOSE);
    close->setObjectName(QStringLiteral("Label_www_close"));
    close->setAlignment(Qt::AlignCenter);
    close->setGeometry(m_panes->WWW_Command_CLOSE->rect());
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &ClickLabel::clicked, this, [this] { WWW_Command_CLOSE_Click(); });
    // Pages of the service tab: the id list and the refresh are the service tab's; the
    // upload form is filled here.
    m_serviceTab = std::make_unique<ServiceTab>(shell, host, *m_panes);
    // Finished pages of the service tab that are not its own go to the upload-form filler, and a
    // refreshed script replaces Code_Script.
    connect(m_serviceTab.get(), &ServiceTab::otherPageCompleted, this, &Capture::WebBrowser_www0_DocumentComplete);
    connect(m_serviceTab.get(), &ServiceTab::decodingScriptRefreshed, this,
            [this](const QString &script) { Code_Script = script; });
}

Capture::~Capture()
{
    // The panel is parented to the window but deleted here; if it is already gone, the QPointer is
    // null and the delete does nothing.
    delete m_sellerPanel.data();
}

Picture_my_id_select *Capture::sellerPanel()
{
    // Made on first use, and made again if the QPointer has gone null.
    if (!m_sellerPanel)
        m_sellerPanel = new Picture_my_id_select(m_shell, m_host.sellers().senderTable(), m_store->My_id_select, m_window);
    return m_sellerPanel;
}

int Capture::RuKU(const QString &recordText)
{
    return m_store->RuKU(recordText);
}

void Capture::Label_ie_Click(int index)
{
    m_favourites->Label_ie_Click(index);
}

// ---- the run ------------------------------------------------------------------------------

void Capture::Timer_tq_Timer()
{
    m_host.setCaptureTimerInterval(0);
    // The page text of this start: Extract's, else what the right-click menu put on the clipboard.
    Start s;
    s.command = m_host.pageCommand();
    if (!IE_Text.isEmpty()) {
        s.text = IE_Text;
        IE_Text.clear();
    } else if (const QClipboard *clip = QGuiApplication::clipboard()) {
        // Clipboard text is brought to CRLF line ends.
        s.text = TextFile::toCrLf(clip->text());
    }
    startRun(s);
}

void Capture::startRun(const Start &start)
{
    // A start that arrives while run is still on the stack replaces any earlier pending one. After
    // the run, the pending start is posted through the event loop rather than run from this call.
    if (m_busy) {
        m_pending = start;
        return;
    }
    m_busy = true;
    run(start);
    m_busy = false;
    if (m_pending) {
        const Start next = *m_pending;
        m_pending.reset();
        QTimer::singleShot(0, this, [this, next] { startRun(next); });
    }
}

void Capture::run(const Start &start)
{
    // A file of the run (the decoding file, the seller bindings, the capture history) that the
    // full disk kept from being saved is told when the run ends.
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    QString tag = kRunTag;
    trap(tag, [&] {
        // Commands of five characters or fewer are not pages: "FIRST" (exactly five) shows the
        // greeting and the help, and every such command ends the run.
        if (Vb::Len(start.command) <= 5) {
            if (start.command == u"FIRST") {
                m_shell.msgBox(QStringLiteral("初次使用，看看帮助您马上就会用了。\r\n磨刀不误砍柴功哦   (^v^)"),
                               MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
                m_host.Help_down_show();
            }
            return;
        }
        // The run keeps its own key: another start may change g_cmd while it waits.
        const QString key = PageKey::Code_Key(start.command);
        // The host's page command becomes the key, which the upload form later fills in.
        m_host.pageCommand() = key;
        Text_Source = start.text;
        const QString page = start.text;
        QString script;
        // The script comes from disk first; only a miss goes to the server, and endRun stops the
        // run before decoding.
        if (DecodingFiles::load(key, &script)) {
            Code_Script = script;
        } else {
            bool endRun = false;
            script = fetchScript(key, page, &endRun);
            if (endRun)
                return;
        }
        // A fetch that found no file returns an empty script, and the page is still decoded with
        // it.
        const QString records = DecodingScript::decodePage(page, script, m_host.printDeliveryNotes(), kRunTag);
        RuKU(records);
    });
}

QString Capture::fetchScript(const QString &key, const QString &page, bool *endRun)
{
    m_host.showProgress(QStringLiteral("提示：初次提取本类页面单据，正在搜索解码文件... ..."));
    QUrl url(m_host.serverUrl() + QStringLiteral("/vqpo/code/code_down.asp"));
    url.setQuery(QStringLiteral("ver=%1&f=%2").arg(percent(m_host.programVersion()), percent(key)), QUrl::StrictMode);
    Http http;
    const Http::Reply r = http.get(url, Http::Body::Script, m_timeoutMs);
    QString reply;
    // logged records that a failure was already logged, so the parse below does not log it again;
    // after any failure, reply stays empty.
    bool logged = true;
    if (r.timedOut)
        Err_Log(kRunTag, TimedOut, QStringLiteral("解码文件请求超时：") + key);
    else if (!r.ok)
        Err_Log(kRunTag, NotReached, QStringLiteral("解码文件请求失败：") + r.error);
    else if (r.status != 200)
        Err_Log(kRunTag, r.status, QStringLiteral("解码文件请求失败：HTTP %1").arg(r.status));
    else {
        reply = r.text();
        logged = false;
    }
    // The reply, even an empty one, goes to Server_Reply_Check first, and true ends the run.
    if (m_host.Server_Reply_Check(reply)) {
        *endRun = true;
        return {};
    }

    // Clearing here means only a Found reply leaves a script; every other tag returns empty.
    Code_Script.clear();
    const CodeReply answer = CodeReply::parse(reply);
    switch (answer.tag) {
    case CodeReply::Tag::Found:
        Code_Script = answer.script;
        // A file that cannot be kept is used from memory this once.
        if (WriteFailure why; !DecodingFiles::save(key, answer.version, answer.script, &why))
            Err_Log(kRunTag, why.error().number(), QStringLiteral("解码文件未能保存：") + key);
        else
            m_serviceTab->fileFetched(key);
        // CRLF is removed only from the script in memory, after the file was saved with it.
        Code_Script.remove(QStringLiteral("\r\n"));
        m_host.hideProgress();
        break;
    case CodeReply::Tag::NoFile: {
        // The user's Yes overrides an "N"; only "Y" opens the upload form.
        QString answerYn = PageKey::Sheng_Yn(page);
        if (answerYn == u"N") {
            const int yes = m_shell.msgBox(QStringLiteral("软件检测到刚才您提取的页面没有订单信息！\r\n"
                                                          "如果您认为有订单信息，请点“是”，否则点“否”。"),
                                           MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation,
                                           QStringLiteral("Velto打单-提醒"));
            if (yes == MsgBoxAnswer::Yes)
                answerYn = QStringLiteral("Y");
        }
        if (answerYn == u"Y") {
            m_host.showProgress(QStringLiteral("提示：暂无本类解码文件，请上传网页信息，以便为您编制解码\r\n"
                                               "       文件，编制约需2-24小时。下一次就可以自动提取了。"));
            openUploadForm();
            m_host.hideProgress();
        }
        break;
    }
    case CodeReply::Tag::NoAddress:
        m_shell.msgBox(QStringLiteral("您提取的网页没有买家的地址信息！\r\n请您换个有买家地址信息的页面提取！！"),
                       MsgBoxStyle::Critical, QStringLiteral("Velto打单-提醒"));
        // The browser panel shows again when the address box is not empty.
        if (!m_panes->Combo_ie->currentText().isEmpty())
            m_panes->Picture_www[2]->show();
        // Keys carrying this PageKey marker get a second message and end the run; other keys go on
        // and decode with an empty script.
        if (key.contains(PageKey::TaobaoMarker)) {
            m_shell.msgBox(QStringLiteral("只有在能看到买家地址的页面才能提取！\r\n"
                                          "请在淘宝的【详情页面】、【发货页面】、【批量发货页面】提取订单！"),
                           MsgBoxStyle::Information, QStringLiteral("Velto打单"));
            *endRun = true;
        }
        break;
    case CodeReply::Tag::Other:
        // Only a reply that arrived but matched no known tag is logged, with its first 40
        // characters.
        if (!logged)
            Err_Log(kRunTag, NotUnderstood, QStringLiteral("解码文件请求的回复无法识别：") + Vb::Left(reply, 40));
        break;
    }
    return Code_Script;
}

// ---- the service tab ------------------------------------------------------------------------

void Capture::openUploadForm()
{
    m_panes->Picture_www[0]->show();
    m_panes->Picture_www[0]->raise();
    // The page arrows stay hidden while the service panel is open, and WWW_Command_CLOSE_Click
    // shows them again.
    m_host.orderList().setPageArrowsVisible(false);
    WebView::navigate(m_panes->WebBrowser_www[0], m_host.serverUrl() + QStringLiteral("/vqpo/source/source_tj.html"));
}

void Capture::WebBrowser_www0_DocumentComplete(const QString &url)
{
    // The template re-fetch ("qu_id") and the id list ("refreshcode") are the service
    // panel's own pages; any other page shown to the user gets the upload form filled in.
    if (url.contains(QStringLiteral("qu_id")) || url.contains(QStringLiteral("refreshcode")))
        return;
    trap("163", [&] {
        // Only fills the form while the service panel is showing.
        if (!m_panes->Picture_www[0]->isVisible())
            return;
        // The arguments go in as a compact JSON array, so the key and the note plus source text
        // reach the script as string literals whatever they contain. Fields are found by name and
        // set only if present.
        const QJsonArray args{m_host.pageCommand(), m_store->Ruku_Note + QStringLiteral("\r\n") + Text_Source};
        const QString json = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
        WebView::runScript(m_panes->WebBrowser_www[0],
                           QStringLiteral("(function(a){"
                                          "function first(tag,name){var l=document.getElementsByTagName(tag);"
                                          "for(var i=0;i<l.length;i++){if(l[i].name===name)return l[i];}return null;}"
                                          "var k=first('input','fileid');if(k){k.click();k.value=a[0];}"
                                          "var t=first('textarea','nr');if(t){t.click();t.value=a[1];}"
                                          "})(") +
                               json + QStringLiteral(");"));
    });
}

void Capture::WWW_Command_CLOSE_Click()
{
    trap("164", [&] {
        m_panes->Picture_www[0]->hide();
        m_panes->Picture_www[1]->hide();
        m_host.orderList().setPageArrowsVisible(true);
        // A caption that holds the armed-download text resets the guide to step 0.
        if (m_panes->scts[0]->property("Caption").toString().contains(QStringLiteral("【下载单据】")))
            m_shell.setGuideStep(0);
    });
}
