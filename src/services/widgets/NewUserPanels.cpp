/*
 * Drives the two slide-out panels (0 and 1), the empty-list tip (3) and the links 22 and 40 that
 * sit on panel 0. The constructor connects the PicturePanel signals for the panels, and an event
 * filter keeps the links' mouse events away from the panel beneath them. The hover mark is tracked
 * in panel 0's "Tag" property, which holds the marked link's index as text or is empty. Sliding is
 * a stepwise animation paced by the shell's wait and guarded per panel by m_sliding. Help_Show
 * closes any open panel before it shows a page in the browser pane.
 */
#include "services/widgets/NewUserPanels.h"

#include "capture/widgets/BrowserPanes.h"
#include "ui/widgets/WebView.h"
#include "common/ErrLog.h"
#include "common/Vb.h"
#include "services/GuideRules.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/ServicesHost.h"
#include "services/widgets/WebPages.h"
#include "ui/widgets/Controls.h"
#include "ui/MainShell.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

namespace {

const QColor LinkInk(64, 0, 0);
const QColor MarkedInk(192, 0, 0);

// Marking swaps the link's ink and underlines it; unmarking restores both, so a link is never left
// half marked.
void markLink(QLabel *link, bool marked)
{
    setInk(link, marked ? MarkedInk : LinkInk);
    QFont f = link->font();
    f.setUnderline(marked);
    link->setFont(f);
}

} // namespace

NewUserPanels::NewUserPanels(MainShell &shell, ServicesHost &host, ServicePanes &panes)
    : m_shell(shell)
    , m_host(host)
    , m_panes(panes)
{
    // Only panels 0, 1 and the tip 3 get handlers; each lambda captures its own index.
    for (int i : {0, 1, 3}) {
        PicturePanel *panel = panes.Picture_new_user[static_cast<size_t>(i)];
        connect(panel, &PicturePanel::clicked, this, [this, i] { Picture_new_user_Click(i); });
        connect(panel, &PicturePanel::mouseMoved, this, [this, i] { Picture_new_user_MouseMove(i); });
    }
    // Only the two links that ServicePanes creates get the filter.
    for (int i : {22, 40})
        panes.Label_SoftSet_Msg[static_cast<size_t>(i)]->installEventFilter(this);
}

bool NewUserPanels::isOpen(int index) const
{
    // Left 0 is only reached at the last step of an opening slide, so a closed panel or one still
    // sliding counts as not open.
    return Twips::left(m_panes.Picture_new_user[static_cast<size_t>(index)]) == 0;
}

void NewUserPanels::Picture_new_user_Click(int index)
{
    trap("1705", [&] {
        if (index == 0 || index == 1) {
            slide(index);
            return;
        }
        if (index != 3)
            return;
        m_panes.Picture_new_user[3]->hide();
        QStringList &flags = m_shell.softSetFlags();
        GuideRules::ensureFields(flags);
        // The flag counts the tip's closings: a stored "2" becomes "3" and is saved at once.
        const int closings = Vb::CInt(flags[GuideRules::Introduction]);
        flags[GuideRules::Introduction] = QString::number(Vb::CInt(static_cast<double>(closings) + 1));
        m_shell.SoftSet_Save();
    });
}

void NewUserPanels::slide(int index)
{
    // The flag is a reference, so it is seen by clicks that arrive while wait lets events run; a
    // second click during a slide returns here.
    bool &sliding = m_sliding[static_cast<size_t>(index)];
    if (sliding)
        return;
    // The QPointer becomes null if the panel is destroyed during a wait.
    QPointer<QWidget> panel = m_panes.Picture_new_user[static_cast<size_t>(index)];
    struct Step
    {
        int height, left;
    };
    std::vector<Step> steps;
    // The direction is chosen by height, not by left: any height other than OpenHeight starts an
    // opening.
    if (Twips::height(panel) != OpenHeight) {
        // The suggestions page is loaded afresh each time panel 1 opens.
        if (index == 1)
            WebView::navigate(m_panes.WebBrowser_by[2], m_host.serverUrl() + QStringLiteral("/vqpo/advise/advise.html"));
        // An opening takes 18 steps. It grows in six steps from 930 to 5720 while it stays
        // off-screen at ClosedLeft, then slides right in 1000-twip steps from -11255 to -1255 (11
        // steps), and finally moves to 0.
        for (int h : {930, 1720, 2720, 3720, 4720, 5720})
            steps.push_back({h, ClosedLeft});
        for (int left = -11255; left <= -1255; left += 1000)
            steps.push_back({OpenHeight, left});
        steps.push_back({OpenHeight, 0});
        // Raised so that the opening panel lies over its sibling and the window's other controls.
        panel->raise();
    } else {
        // A closing mirrors the opening in 17 steps: it slides left at full height, then shrinks
        // at ClosedLeft. At ClosedLeft the 12555-wide panel keeps 300 twips on screen.
        for (int left = -1255; left >= -11255; left -= 1000)
            steps.push_back({OpenHeight, left});
        for (int h : {5720, 4720, 3720, 2720, 1720, 930})
            steps.push_back({h, ClosedLeft});
    }
    sliding = true;
    for (const Step &s : steps) {
        // Each step waits 0.042 s, so an opening lasts about 18 × 0.042 ≈ 0.76 s.
        m_shell.wait(0.042);
        if (!panel)
            return; // the window went during the wait
        Twips::setHeight(panel, s.height);
        Twips::setLeft(panel, s.left);
    }
    sliding = false;
}

void NewUserPanels::Picture_new_user_MouseMove(int index)
{
    // Only panel 0 has links. A move over the panel itself, off any link, clears the mark.
    if (index != 0)
        return;
    quietTrap([&] {
        const QString tag = m_panes.Picture_new_user[0]->property("Tag").toString();
        if (tag.isEmpty())
            return;
        unmark(tag);
        m_panes.Picture_new_user[0]->setProperty("Tag", QString());
    });
}

void NewUserPanels::unmark(const QString &tag)
{
    // The tag is turned into a link index. Index 0 (the guide message), indices out of range and
    // empty entries are all ignored.
    const int marked = static_cast<int>(Vb::Val(tag));
    if (marked > 0 && marked < static_cast<int>(m_panes.Label_SoftSet_Msg.size()))
        if (QLabel *link = m_panes.Label_SoftSet_Msg[static_cast<size_t>(marked)])
            markLink(link, false);
}

void NewUserPanels::Label_SoftSet_Msg_MouseMove(int index)
{
    // The hover marks ignore their failures.
    quietTrap([&] {
        QWidget *panel = m_panes.Picture_new_user[0];
        const QString tag = panel->property("Tag").toString();
        // Moving over the link that is already marked does nothing; otherwise the old mark is
        // cleared first, so at most one link is marked.
        if (tag == QString::number(index))
            return;
        if (!tag.isEmpty())
            unmark(tag);
        panel->setProperty("Tag", QString::number(index));
        if (QLabel *link = m_panes.Label_SoftSet_Msg.at(static_cast<size_t>(index)))
            markLink(link, true);
    });
}

void NewUserPanels::Label_SoftSet_Msg_Click(int index)
{
    trap("1706", [&] {
        if (index == 22) {
            WebPages::openInBrowser(m_host.serverUrl() + GuideRules::introductionVideoPath());
            // After opening the video, the panel's click handler slides panel 0 the other way,
            // which closes it when its link was visible.
            Picture_new_user_Click(0);
        } else if (index == 40) {
            WebPages::openInBrowser(m_host.serverUrl() + QStringLiteral("/vqpo/help/help.html"));
        }
    });
}

void NewUserPanels::Help_Show(const QString &title, const QString &address)
{
    trap("1707", [&] {
        // slide returns only after its animation, so each open panel is fully closed before the
        // page shows.
        if (isOpen(0))
            Picture_new_user_Click(0);
        if (isOpen(1))
            Picture_new_user_Click(1);
        BrowserPanes &www = m_host.browserPanes();
        // The bar is moved to the top left and takes the title both as its "Caption" property and,
        // when it is a QLabel, as its text.
        QWidget *bar = www.scts[0];
        Twips::setLeft(bar, 0);
        Twips::setTop(bar, 0);
        www.Picture_www[0]->show();
        m_host.hidePageArrows();
        bar->setProperty("Caption", title);
        if (auto *label = qobject_cast<QLabel *>(bar))
            label->setText(title);
        bar->update();
        WebView::navigate(www.WebBrowser_www[0], address);
    });
}

void NewUserPanels::showEmptyListTip()
{
    QWidget *tip = m_panes.Picture_new_user[3];
    tip->show();
    tip->raise();
}

void NewUserPanels::hideEmptyListTip()
{
    m_panes.Picture_new_user[3]->hide();
}

bool NewUserPanels::eventFilter(QObject *watched, QEvent *event)
{
    // Objects other than the two links fall through to the base filter.
    for (int i : {22, 40}) {
        if (watched != m_panes.Label_SoftSet_Msg[static_cast<size_t>(i)])
            continue;
        // A link keeps its mouse to itself: the panel under it would take a move as leaving
        // the links and a click as its own.
        switch (event->type()) {
        // Enter marks the link but is not swallowed.
        case QEvent::Enter:
            Label_SoftSet_Msg_MouseMove(i);
            break;
        case QEvent::MouseMove:
            Label_SoftSet_Msg_MouseMove(i);
            return true;
        // Presses are swallowed so that the panel under the link never sees a click of its own;
        // the link acts on the release.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::MouseButtonRelease: {
            const auto *me = static_cast<QMouseEvent *>(event);
            auto *link = static_cast<QWidget *>(watched);
            // Only a left-button release inside the link counts, so dragging off the link cancels
            // the click.
            if (me->button() == Qt::LeftButton && link->rect().contains(me->position().toPoint()))
                Label_SoftSet_Msg_Click(i);
            return true;
        }
        default:
            break;
        }
        // Once the matching link has been handled, the loop ends.
        break;
    }
    return QObject::eventFilter(watched, event);
}
