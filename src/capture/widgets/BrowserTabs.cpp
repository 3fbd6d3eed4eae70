/*
 * Drives the built-in browser's panes. Every watched panel and tab label gets an index property,
 * and the event filter passes their mouse events through a click tracker to the hover map, the
 * toolbar commands, tab selection and tab closing. The current tab is kept as a number in the
 * browser panel's Tag, and each tab's title line and address as a record in its view's Tag. Header
 * colour (white for the selected tab, grey for the rest) is also the selection state that isWhite
 * reads back. Page events keep the title line, the address box and the records in step, and
 * pop-ups open in the next tab. Extract fetches the page text asynchronously, hands it over and
 * then closes the tab.
 */
#include "capture/widgets/BrowserTabs.h"

#include "capture/widgets/BrowserPanes.h"
#include "capture/PageKey.h"
#include "ui/widgets/WebView.h"
#include "common/Delay.h"
#include "common/ErrLog.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/ClickTracker.h"
#include "ui/MainShell.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>

namespace {

// kIndex marks the widgets the filter routes. kTag holds the current tab on the browser panel, the
// hover command on the address box and a tab's record on its view. kBack keeps a header's colour
// so it can be compared later.
const char *kIndex = "wwwIndex";
const char *kTag = "Tag";
const char *kBack = "BackColor";
// Colours are BGR values, turned into QColor by colorFromBgr.
constexpr quint32 White = 0xFFFFFF;
constexpr quint32 Grey = 0xE0E0E0;
// The marker splits a completed record into title line and address, e.g. "Shop[IE]addr" gives
// "Shop" and "addr".
const QString kMarker = QStringLiteral("[IE]");

// nearbyint follows the current rounding mode, which by default is to nearest with ties to even,
// so 12.5 gives 12 and 13.5 gives 14.
int roundHalfEven(double x)
{
    return static_cast<int>(std::nearbyint(x));
}

} // namespace

BrowserTabs::BrowserTabs(MainShell &shell, BrowserPanes &panes, ShowFilterBar showFilterBar, HandOver handOver,
                         QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_panes(panes)
    , m_showFilterBar(std::move(showFilterBar))
    , m_handOver(std::move(handOver))
{
    // Panels keep their own index, while labels get 100 added, so the filter can tell a label (100
    // and up) from a panel.
    for (int i = 0; i < static_cast<int>(panes.Picture_www.size()); ++i) {
        QWidget *w = panes.Picture_www[i];
        if (!w || i == 3)
            continue; // the favourites panel's clicks are the favourites'
        w->setProperty(kIndex, i);
        w->installEventFilter(this);
    }
    // All headers start grey and tab 1 is then made white, matching openUserTabs, which leaves tab
    // 1 current.
    for (int n = 1; n <= BrowserPanes::Tabs; ++n) {
        for (int i : {BrowserPanes::closeMarkIndex(n), BrowserPanes::tabTitleIndex(n)}) {
            panes.Label_ie[i]->setProperty(kIndex, 100 + i);
            panes.Label_ie[i]->installEventFilter(this);
        }
        setHeaderColour(n, Grey);
    }
    setHeaderColour(1, White);
    // Enter in the line edit takes the same path as a key press with code 13.
    connect(panes.Combo_ie->lineEdit(), &QLineEdit::returnPressed, this, [this] { Combo_ie_KeyPress(13); });

    // Slots holding no WebFrame get no hooks.
    for (int i = 0; i <= BrowserPanes::Tabs; ++i) {
        auto *web = qobject_cast<WebFrame *>(panes.WebBrowser_www[i]);
        if (!web)
            continue;
        // The service tab is hooked as well, but NewWindow2 gives null for index 0.
        web->setPopupTarget([this, i] { return NewWindow2(i); });
        // Only user tabs 1..9 feed the title line and the records.
        if (i == 0)
            continue;
        connect(web, &WebFrame::loadFinished, this, [this, i](bool) { DocumentComplete(i); });
        connect(web, &WebFrame::titleChanged, this, [this, i](const QString &t) { TitleChange(i, t); });
    }
}

// ---- state ----------------------------------------------------------------------------------

int BrowserTabs::currentTab() const
{
    // Tag is a string, so an empty or out-of-range value (an empty Tag reads as 0) falls back to
    // tab 1.
    const int tab = m_panes.Picture_www[2]->property(kTag).toString().toInt();
    return tab >= 1 && tab <= BrowserPanes::Tabs ? tab : 1;
}

QWidget *BrowserTabs::view(int tab) const
{
    return m_panes.WebBrowser_www[tab];
}

QString BrowserTabs::record(int tab) const
{
    return view(tab)->property(kTag).toString();
}

void BrowserTabs::setRecord(int tab, const QString &record)
{
    view(tab)->setProperty(kTag, record);
}

bool BrowserTabs::isWhite(int index) const
{
    // A widget whose kBack was never set reads as 0 and so counts as not white.
    return m_panes.Picture_www[index]->property(kBack).toUInt() == White;
}

void BrowserTabs::setHeaderColour(int tab, quint32 bgr)
{
    // The header and its close box always change colour together, and the stored kBack is what
    // isWhite compares.
    for (int i : {BrowserPanes::headerIndex(tab), BrowserPanes::closeBoxIndex(tab)}) {
        m_panes.Picture_www[i]->setProperty(kBack, bgr);
        setBack(m_panes.Picture_www[i], colorFromBgr(bgr));
    }
}

// The title line and the address box from a tab's record. A tab whose navigation has not
// completed yet shows its page as it stands.
void BrowserTabs::showRecord(int tab)
{
    // A record "IE", written while a navigation is pending, has no marker, so the view's live
    // title and URL are shown instead.
    const QString r = record(tab);
    const qsizetype at = r.indexOf(kMarker);
    if (at >= 0) {
        m_panes.Label_ie[0]->setText(r.left(at));
        m_panes.Combo_ie->setEditText(r.mid(at + kMarker.size()));
    } else {
        m_panes.Label_ie[0]->setText(WebView::title(view(tab)));
        m_panes.Combo_ie->setEditText(WebView::locationUrl(view(tab)));
    }
}

// ---- the hover map and the clicks -------------------------------------------------------------

void BrowserTabs::Picture_www_MouseMove(int index, int x, int y)
{
    // Panels 4..21 are the headers (even) and close boxes (odd). Both map to the tab's close mark:
    // header 6 gives 36 and close box 7 gives 37 + 29 = 36, which is tab 2's mark, inked back to
    // the normal button text colour.
    if (index >= 4 && index <= 21) {
        const int mark = index % 2 == 0 ? index + 30 : index + 29;
        setInk(m_panes.Label_ie[mark], QApplication::palette().color(QPalette::ButtonText));
        return;
    }
    QString command;
    // Only y strictly between 420 and 750 twips maps to a button. The first button whose open
    // range holds x wins, so an x on an edge hits none.
    if (y > 420 && y < 750) {
        for (const BrowserPanel::Button &b : BrowserPanel::buttons()) {
            if (x > b.left && x < b.right) {
                command = QString::fromLatin1(b.command);
                break;
            }
        }
    }
    // The command is kept on the address box for the next Picture_www_Click to run. Only the
    // browser panel itself draws it raised, and any other index clears that drawing.
    m_panes.Combo_ie->setProperty(kTag, command);
    m_panes.browserPanel()->setHoverCommand(index == 2 ? command : QString());
}

void BrowserTabs::Picture_www_Click(int index)
{
    // Panels 22 and 23 do their own action and then fall through to runCommand with the last
    // hovered command.
    if (index == 23 && m_panes.Picture_www[23])
        m_panes.Picture_www[23]->hide();
    if (index == 22) {
        m_panes.Picture_www[2]->hide();
        m_showFilterBar();
    }
    if (index >= 4 && index <= 21) {
        // Header 6 and close box 7 both give tab 2. A white header is already the current tab, so
        // clicking it changes nothing.
        const int tab = (index - 2) / 2;
        if (isWhite(index))
            return;
        selectTab(tab);
        return;
    }
    runCommand(m_panes.Combo_ie->property(kTag).toString());
}

void BrowserTabs::selectTab(int tab)
{
    const int c = currentTab();
    view(c)->hide();
    setHeaderColour(c, Grey);
    view(tab)->show();
    setHeaderColour(tab, White);
    // The Tag update is what makes later commands and currentTab act on the new tab.
    m_panes.Picture_www[2]->setProperty(kTag, QString::number(tab));
    showRecord(tab);
}

void BrowserTabs::runCommand(const QString &command)
{
    const int c = currentTab();
    if (command == u"IE_Refresh") {
        // "IE" marks a navigation under way, so showRecord shows the live page until
        // DocumentComplete writes the full record.
        setRecord(c, QStringLiteral("IE"));
        WebView::reload(view(c));
    } else if (command == u"IE_Go") {
        navigateCurrent(m_panes.Combo_ie->currentText());
    } else if (command == u"IE_Favorite") {
        QWidget *favourites = m_panes.Picture_www[3];
        // The favourites panel is placed at fixed twips and raised over the views.
        Twips::setLeft(favourites, 545);
        Twips::setTop(favourites, 1310);
        favourites->show();
        favourites->raise();
    } else if (command == u"IE_Extract") {
        extract();
    }
}

void BrowserTabs::navigateCurrent(const QString &address)
{
    const int c = currentTab();
    setRecord(c, QStringLiteral("IE"));
    // Blanks only: other white space stays part of what was typed.
    QString a = address;
    // For example, "  abc \t " becomes "abc \t": trimming from the end stops at the tab character.
    while (a.startsWith(u' '))
        a.remove(0, 1);
    while (a.endsWith(u' '))
        a.chop(1);
    WebView::navigate(view(c), a);
}

void BrowserTabs::Combo_ie_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        navigateCurrent(m_panes.Combo_ie->currentText());
}

// ---- page events --------------------------------------------------------------------------

void BrowserTabs::DocumentComplete(int index)
{
    // The service tab (0) and indexes out of range are ignored.
    if (index < 1 || index > BrowserPanes::Tabs)
        return;
    // Each statement on its own: one that fails is skipped.
    quietTrap([&] { m_panes.Combo_ie->setEditText(WebView::locationUrl(view(index))); });
    // The record takes the title line as it stands now, so a later showRecord restores it exactly,
    // tab number included.
    quietTrap([&] { setRecord(index, m_panes.Label_ie[0]->text() + kMarker + m_panes.Combo_ie->currentText()); });
}

void BrowserTabs::TitleChange(int index, const QString &text)
{
    if (index < 1 || index > BrowserPanes::Tabs)
        return;
    // The tab number sits between dashes, e.g. "Shop -3- " and then the fixed suffix for tab 3.
    // Any tab's title change rewrites the title line, while the tab's own label gets only the bare
    // title.
    m_panes.Label_ie[0]->setText(text + QStringLiteral(" -") + QString::number(index) +
                                 QStringLiteral("- Microsoft Internet Explorer"));
    m_panes.Label_ie[BrowserPanes::tabTitleIndex(index)]->setText(text);
}

QWidget *BrowserTabs::NewWindow2(int index)
{
    if (index < 1 || index > BrowserPanes::Tabs)
        return nullptr;
    // Pop-ups go to the next tab and wrap from 9 back to 1, e.g. tab 4 opens into tab 5. The
    // target becomes current and white, and the opener is hidden and turned grey.
    const int t = index == BrowserPanes::Tabs ? 1 : index + 1;
    m_panes.Picture_www[2]->setProperty(kTag, QString::number(t));
    view(t)->show();
    m_panes.Picture_www[BrowserPanes::headerIndex(t)]->show();
    setHeaderColour(t, White);
    view(index)->hide();
    setHeaderColour(index, Grey);
    // The strip is laid out again because the target's header may just have appeared.
    layoutTabStrip();
    WebView::preparePage(view(t)); // in the browser's profile, not the one the engine would make
    return view(t);
}

// ---- the tab labels -------------------------------------------------------------------------

void BrowserTabs::tabLabelClick(int index)
{
    // Labels 34..51 are the close marks (even) and titles (odd) of tabs 1..9, e.g. 36 closes tab 2
    // and 37 selects it unless its header is already white.
    if (index < 34 || index > 51)
        return;
    const int tab = (index - 32) / 2;
    if (index % 2 == 0)
        closeTab(tab);
    else if (!isWhite(BrowserPanes::headerIndex(tab)))
        selectTab(tab);
    layoutTabStrip();
}

void BrowserTabs::closeTab(int tab)
{
    m_panes.Label_ie[BrowserPanes::tabTitleIndex(tab)]->clear();
    WebView::navigate(view(tab), QStringLiteral("about:blank"));
    Delay(0.1);
    QWidget *header = m_panes.Picture_www[BrowserPanes::headerIndex(tab)];
    header->hide();
    view(tab)->hide();
    // Only closing the current (white) tab moves the selection. It goes to tab - 1, whose header
    // and view are shown whether or not they were open. Closing tab 1 instead picks the highest
    // tab whose header is still open, else tab 1: with tabs 2 and 5 open, closing 1 picks 5.
    if (isWhite(BrowserPanes::headerIndex(tab))) {
        setHeaderColour(tab, Grey);
        int next = tab - 1;
        if (tab == 1) {
            next = 1;
            for (int n = BrowserPanes::Tabs; n >= 1; --n) {
                if (m_panes.Picture_www[BrowserPanes::headerIndex(n)]->isVisibleTo(m_panes.Picture_www[2])) {
                    next = n;
                    break;
                }
            }
        }
        m_panes.Picture_www[BrowserPanes::headerIndex(next)]->show();
        view(next)->show();
        setHeaderColour(next, White);
        m_panes.Picture_www[2]->setProperty(kTag, QString::number(next));
    }
    showRecord(currentTab());
}

void BrowserTabs::tabLabelMouseMove(int index)
{
    // Only a close mark that has text, meaning its tab is open, turns to the highlight ink. Moving
    // over the tab's header or close box inks it back.
    if (index >= 34 && index <= 51 && index % 2 == 0 && !m_panes.Label_ie[index]->text().isEmpty())
        setInk(m_panes.Label_ie[index], colorFromBgr(0xFF));
}

// ---- the strip ------------------------------------------------------------------------------

BrowserTabs::Strip BrowserTabs::layoutStrip(int width, const std::array<bool, 10> &open, int panelWidth)
{
    // Example: width 1500, panel 5000, three tabs open. The lefts are 600, 2130 and 3660, and x
    // ends at 5190, so the overflow is 190. The next width is round(1500 - 190/2) = 1405, and the
    // second pass fits at 600, 2035 and 3470 with x = 4905.
    Strip s;
    int w = std::max(width, MinHeaderWidth);
    for (;;) {
        int x = 600;
        int k = 0;
        int overflow = 0;
        for (int n = 1; n <= 9; ++n) {
            if (!open[n])
                continue;
            ++k;
            s.left[n] = x;
            x += w + 30;
            // The check comes after the step, so the last header plus its 30-twip gap must also
            // fit.
            if (x > panelWidth) {
                overflow = x - panelWidth;
                break;
            }
        }
        s.width = w;
        if (overflow == 0)
            return s;
        // A first header too wide alone takes what the panel offers; every pass shrinks.
        int next = k > 1 ? roundHalfEven(w - static_cast<double>(overflow) / (k - 1)) : w - overflow;
        // The clamp makes every pass shrink by at least one twip and never go below
        // MinHeaderWidth. Once w is already at the minimum, next >= w and the loop ends.
        next = std::max(std::min(next, w - 1), MinHeaderWidth);
        if (next >= w) {
            // At the narrowest: the rest of the open headers follow on, past the panel's edge.
            for (int n = 1; n <= 9; ++n) {
                // Headers after the one that overflowed still have left 0 and are placed one after
                // another past the edge.
                if (open[n] && s.left[n] == 0) {
                    s.left[n] = x;
                    x += w + 30;
                }
            }
            return s;
        }
        w = next;
        // The lefts are cleared so the next pass, and its follow-on check for zeros, start fresh.
        s.left = {};
    }
}

void BrowserTabs::layoutTabStrip()
{
    std::array<bool, 10> open{};
    for (int n = 1; n <= BrowserPanes::Tabs; ++n)
        open[n] = m_panes.Picture_www[BrowserPanes::headerIndex(n)]->isVisibleTo(m_panes.Picture_www[2]);
    // The first header's current width is the starting width, and both widths are in twips.
    const Strip s = layoutStrip(Twips::width(m_panes.Picture_www[4]), open, Twips::width(m_panes.Picture_www[2]));
    for (int n = 1; n <= BrowserPanes::Tabs; ++n) {
        if (!open[n])
            continue;
        QWidget *header = m_panes.Picture_www[BrowserPanes::headerIndex(n)];
        Twips::setLeft(header, s.left[n]);
        Twips::setWidth(header, s.width);
        m_panes.placeHeaderParts(n);
    }
}

// ---- Extract --------------------------------------------------------------------------------

void BrowserTabs::extract()
{
    // The page text comes back later; the capture takes the tab of the click.
    const int tab = currentTab();
    WebView::pageText(view(tab), this, [this, tab](const QString &text) {
        // finishExtract runs from the event loop after the page-text callback has returned, not
        // inside it.
        QTimer::singleShot(0, this, [this, tab, text] { finishExtract(tab, text); });
    });
}

void BrowserTabs::finishExtract(int tab, const QString &text)
{
    // The checkbox decides whether handing a page over also hides the browser panel.
    if (m_panes.Check_ie->isChecked())
        m_panes.Picture_www[2]->hide();
    m_showFilterBar();
    // The address is read before closeTab sends the view to about:blank.
    const QString address = PageKey::cutAddress(WebView::locationUrl(view(tab)));
    m_handOver(address, QStringLiteral("[MYIE]") + text);
    Delay(0.1);
    closeTab(tab);
    layoutTabStrip();
}

// ---- events ----------------------------------------------------------------------------------

bool BrowserTabs::eventFilter(QObject *watched, QEvent *event)
{
    const QVariant v = watched->property(kIndex);
    // Widgets without kIndex pass through untouched.
    if (!v.isValid())
        return QObject::eventFilter(watched, event);
    const int index = v.toInt();
    const bool label = index >= 100;
    // The pointer gone from the panel: no toolbar button lies under it any more.
    if (event->type() == QEvent::Leave && index == 2)
        Picture_www_MouseMove(2, -1, -1);
    bool consumed = false;
    // The tracker turns raw mouse events into Move or Click and may mark them consumed. Consumed
    // events stop here, and the rest go on to the default filter.
    switch (m_clicks.feed(static_cast<QWidget *>(watched), event, index, &consumed)) {
    case ClickTracker::Event::Move: {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        // Labels get their 100 taken off again, and panel moves are converted from pixels to twips
        // for the hover map.
        if (label)
            tabLabelMouseMove(index - 100);
        else
            Picture_www_MouseMove(index, Twips::fromPx(at.x()), Twips::fromPx(at.y()));
        break;
    }
    case ClickTracker::Event::Click:
        if (label)
            tabLabelClick(index - 100);
        else
            Picture_www_Click(index);
        break;
    case ClickTracker::Event::None:
        break;
    }
    return consumed || QObject::eventFilter(watched, event);
}
