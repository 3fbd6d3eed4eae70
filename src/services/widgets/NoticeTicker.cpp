/*
 * Loads the reseller settings, gets the notice slots and rotates them through the notice line on
 * each tick of Timer_tongzhi. OEMAD_Load runs first: the switch stops the timer, leaves it as it
 * is, or goes on to set notices up. With today's cache the timer starts at once. Otherwise the
 * notice page is loaded into the hidden browser, and its page-complete handler writes the cache
 * and starts the timer. Notice_Index 0 means no notice has been shown yet.
 */
#include "services/widgets/NoticeTicker.h"

#include "ui/widgets/WebView.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/VbError.h"
#include "common/VbTimer.h"
#include "common/WholeFile.h"
#include "services/widgets/NoticeLine.h"
#include "services/NoticeRules.h"
#include "services/widgets/ServicePanes.h"
#include "services/ServicesHost.h"
#include "services/widgets/WebPages.h"
#include "ui/BgrColor.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/Scrambler.h"

#include <QEvent>
#include <QFile>

NoticeTicker::NoticeTicker(MainShell &shell, ServicesHost &host, ServicePanes &panes)
    : m_shell(shell)
    , m_host(host)
    , m_panes(panes)
{
    connect(panes.Timer_tongzhi, &VbTimer::Timer, this, &NoticeTicker::Timer_tongzhi_Timer);
    connect(panes.Label_tongzhi, &ClickLabel::clicked, this, &NoticeTicker::Label_tongzhi_Click);
    panes.Label_tongzhi->installEventFilter(this);
    // When a page has loaded, its body HTML is read asynchronously and then handed to the
    // page-complete handler together with the URL.
    WebPages::onLoaded(panes.WebBrowser_tongzhi, this, [this](const QString &url) {
        WebPages::bodyHtml(m_panes.WebBrowser_tongzhi, this,
                           [this, url](const QString &html) { WebBrowser_tongzhi_DocumentComplete(url, html); });
    });
}

void NoticeTicker::readSettings()
{
    const QString path = ProgramFolder::file(NoticeRules::SettingsFile);
    if (!QFile::exists(path)) {
        // The program as the vendor ships it: the built-in reseller, no notices.
        Reseller_Key = Str_Encode(NoticeRules::BuiltInReseller);
        Notice_Switch.clear();
        return;
    }
    bool ok = false;
    const QString line = TextFile::readFirstLine(path, &ok);
    // A missing settings file is not an error, but a file that exists and cannot be read throws a
    // path-access error inside OEMAD_Load's trap.
    if (!ok)
        throw VbError::pathAccess(path);
    const NoticeRules::Settings s = NoticeRules::parseSettings(line);
    Reseller_Key = s.resellerKey;
    Notice_Switch = s.noticeSwitch;
}

void NoticeTicker::OEMAD_Load()
{
    trap("1708", [&] {
        readSettings();
        switch (NoticeRules::switchOf(Notice_Switch)) {
        case NoticeRules::Switch::Off:
            // Throughout this class an interval of 0 is the timer's stopped state.
            m_panes.Timer_tongzhi->setInterval(0);
            return;
        case NoticeRules::Switch::Unchanged:
            return;
        case NoticeRules::Switch::On:
            break;
        }
        const QString cache = ProgramFolder::file(NoticeRules::CacheFile);
        if (QFile::exists(cache)) {
            // An empty or unreadable cache ends the set-up: no page is asked for in this run.
            Notice_Slots = NoticeRules::slotsOf(TextFile::lineInput(cache));
            // A cache that is not current for today falls through to loading the page again.
            if (NoticeRules::isCurrent(Notice_Slots, today())) {
                Notice_Index = 0;
                m_panes.Timer_tongzhi->setInterval(1000);
                return;
            }
        }
        WebView::navigate(m_panes.WebBrowser_tongzhi, m_host.serverUrl() + NoticeRules::pagePath(Reseller_Key));
    });
}

void NoticeTicker::WebBrowser_tongzhi_DocumentComplete(const QString &url, const QString &htmlText)
{
    trap("1709", [&] {
        // An empty URL or a page that NoticeRules rejects leaves the slots and the timer
        // untouched.
        if (url.isEmpty() || !NoticeRules::accepts(htmlText))
            return;
        const QString line = NoticeRules::cacheLine(htmlText, today());
        const QString cache = ProgramFolder::file(NoticeRules::CacheFile);
        // A failed write throws its error before the slots are taken, so notices are only shown
        // from a page that was cached.
        if (WriteFailure why; !TextFile::writeOneLine(cache, line, &why))
            throw why.error();
        Notice_Slots = NoticeRules::slotsOf(line);
        Notice_Index = 0;
        // The first notice comes after one second; each tick that shows a notice then sets the
        // interval to 3000.
        m_panes.Timer_tongzhi->setInterval(1000);
    });
}

void NoticeTicker::Timer_tongzhi_Timer()
{
    trap("1710", [&] {
        const NoticeRules::Tick t = NoticeRules::tick(Notice_Slots, Notice_Index);
        if (t.kind == NoticeRules::Tick::Nothing)
            return;
        if (t.kind == NoticeRules::Tick::Stop) {
            m_panes.Timer_tongzhi->setInterval(0);
            return;
        }
        m_panes.Timer_tongzhi->setInterval(3000);
        Notice_Index = t.index;
        NoticeLine *line = m_panes.Label_tongzhi;
        // For index n the text is slot 2n - 1 and the link is slot 2n; for example, index 1 uses
        // slots 1 and 2. The link is kept in "Tag" for the click handler.
        line->showNotice(Notice_Slots.at(2 * t.index - 1));
        line->setProperty("Tag", Notice_Slots.at(2 * t.index));
        // The decoded reseller name in the tooltip is what the click handler compares with the
        // built-in name.
        line->setToolTip(Str_Decode(Reseller_Key));
        setInk(line, colorFromBgr(0xFF));
    });
}

void NoticeTicker::Label_tongzhi_Click()
{
    trap("1711", [&] {
        // A line that shows no notice yet has nothing to open.
        if (Notice_Index == 0)
            return;
        NoticeLine *line = m_panes.Label_tongzhi;
        const QString name = line->toolTip();
        const QString link = line->property("Tag").toString();
        if (name != NoticeRules::BuiltInReseller) {
            // The rotation is paused while the message box is open, so the line does not change
            // under it, and it resumes at three seconds afterwards.
            m_panes.Timer_tongzhi->setInterval(0);
            m_shell.msgBox(QStringLiteral("即将弹出OEM商：") + name + QStringLiteral(" 的广告或通知，与软件作者无关！"),
                           MsgBoxStyle::Information, QStringLiteral("Velto打单提醒"));
            m_panes.Timer_tongzhi->setInterval(3000);
        }
        // Opens the link stored with the notice currently shown.
        WebPages::openInBrowser(link);
    });
}

void NoticeTicker::Label_tongzhi_MouseMove()
{
    trap("1712", [&] { setInk(m_panes.Label_tongzhi, colorFromBgr(0x2000)); });
}

bool NoticeTicker::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only recolours the line; every event still goes on to the line.
    if (watched == m_panes.Label_tongzhi && event->type() == QEvent::MouseMove)
        Label_tongzhi_MouseMove();
    // Gone from the line, however the pointer went, the line is red again (as a move over the
    // window makes it).
    if (watched == m_panes.Label_tongzhi && event->type() == QEvent::Leave)
        setInk(m_panes.Label_tongzhi, colorFromBgr(0xFF));
    return QObject::eventFilter(watched, event);
}
