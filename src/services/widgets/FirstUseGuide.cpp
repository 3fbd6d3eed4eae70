/*
 * Runs the first-use guide from the guide timer: on each tick with no step in progress, GuideRules
 * picks from the saved flags whether to guide the template download, guide the courier plan,
 * introduce the new-user panel or stop. The guided steps share one panel whose four buttons close,
 * finish, explain or act on the current step, with the step held by the host and its completion
 * recorded in the flag list and saved. A click on the second panel offers the offset video and
 * slides the offset panel home.
 */
#include "services/widgets/FirstUseGuide.h"

#include "common/ErrLog.h"
#include "common/VbTimer.h"
#include "services/GuideRules.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/ServicesHost.h"
#include "services/widgets/WebPages.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {

const QString GuideTitle = QStringLiteral("Velto打单无障碍引导");

// The buttons take as many geometries as the layout gives, in order.
void apply(ServicePanes &panes, const GuideRules::PanelLayout &l)
{
    Twips::setGeometry(panes.Picture_SoftSet_tx[0], l.panel);
    for (size_t i = 0; i < l.buttons.size(); ++i)
        Twips::setGeometry(panes.Command_SoftSet_Msg[i], l.buttons[i]);
}

} // namespace

FirstUseGuide::FirstUseGuide(MainShell &shell, ServicesHost &host, ServicePanes &panes, NewUserPanels &newUser)
    : m_shell(shell)
    , m_host(host)
    , m_panes(panes)
    , m_newUser(newUser)
{
    // The index is captured by value so each connection reports its own button.
    for (int i = 0; i < 4; ++i)
        connect(panes.Command_SoftSet_Msg[static_cast<size_t>(i)], &QPushButton::clicked, this,
                [this, i] { Command_SoftSet_Msg_Click(i); });
    for (int i = 0; i < 2; ++i)
        connect(panes.Picture_SoftSet_tx[static_cast<size_t>(i)], &PicturePanel::clicked, this,
                [this, i] { Picture_SoftSet_tx_Click(i); });
    // Laid out once against the window's size at construction; showPanel lays it out again.
    apply(panes, GuideRules::fullLayout(Twips::width(panes.Picture_SoftSet_tx[0]->parentWidget()),
                                        Twips::height(panes.Picture_SoftSet_tx[0]->parentWidget())));
}

void FirstUseGuide::stop()
{
    m_stopped = true;
    // m_stopped makes any later tick return at once, whatever the timer still does.
    m_host.guideTimer().setInterval(0);
}

void FirstUseGuide::Timer_SoftSet_Timer()
{
    trap("1702", [&] {
        // A non-zero step means a guided step or its message is still open, so the tick starts
        // nothing.
        if (m_stopped || m_host.guideStep() != 0)
            return;
        QStringList &flags = m_shell.softSetFlags();
        QLabel *message = m_panes.Label_SoftSet_Msg[0];
        // Each step is set before its message: ticks that come while the message is open
        // find a step in progress and do nothing.
        switch (GuideRules::nextAction(flags)) {
        case GuideRules::Action::GuideTemplates:
            m_panes.Image_tx->hide();
            message->setText(QStringLiteral("提示：软件正式使用前需要下载快递模版。点【确定】下载。"));
            m_shell.setGuideStep(GuideRules::Templates);
            m_shell.msgBox(QStringLiteral("正式使用前需：[1]下载快递模板；[2]设置快递方案。\r\n下面软件引导您下载快递模板。"),
                           MsgBoxStyle::Information, GuideTitle);
            showPanel();
            return;
        case GuideRules::Action::GuidePlan:
            Twips::setLeft(m_panes.Image_tx, 0);
            Twips::setTop(m_panes.Image_tx, 0);
            m_panes.Image_tx->show();
            message->setText(QStringLiteral("提示：软件正式使用前需要设置快递方案。点【确定】开始设置。"));
            m_shell.setGuideStep(GuideRules::Plan);
            m_shell.msgBox(QStringLiteral("下面软件引导您设置快递模板方案。"), MsgBoxStyle::Information, GuideTitle);
            showPanel();
            return;
        case GuideRules::Action::Introduce: {
            // The new-user panel is opened for the first message and closed after the second;
            // between them the introduction is marked done and saved and the step cleared, so
            // later ticks move past it.
            m_shell.setGuideStep(GuideRules::Introduction);
            m_shell.msgBox(QStringLiteral("下面将要为您展开新手入门的界面。\r\n您可以可在【新手入门】中找到帮助。"),
                           MsgBoxStyle::Information, GuideTitle);
            if (!m_newUser.isOpen(0))
                m_newUser.Picture_new_user_Click(0);
            m_panes.Picture_SoftSet_tx[0]->hide();
            // ensureFields comes before the index so the flag list has an entry at that position;
            // step numbers double as flag positions.
            GuideRules::ensureFields(flags);
            flags[GuideRules::Introduction] = QStringLiteral("1");
            m_shell.SoftSet_Save();
            m_shell.setGuideStep(0);
            m_shell.msgBox(QStringLiteral("下面将要打开新手入门的视频教程。再次观看，可在【新手入门】中找到。"),
                           MsgBoxStyle::Information, GuideTitle);
            if (m_newUser.isOpen(0))
                m_newUser.Picture_new_user_Click(0);
            WebPages::openInBrowser(m_host.serverUrl() + GuideRules::introductionVideoPath());
            return;
        }
        case GuideRules::Action::Stop:
            m_host.guideTimer().setInterval(0);
            return;
        }
    });
}

void FirstUseGuide::showPanel()
{
    if (m_newUser.isOpen(0))
        m_newUser.Picture_new_user_Click(0);
    QWidget *panel = m_panes.Picture_SoftSet_tx[0];
    QWidget *window = panel->parentWidget();
    // The full layout is recomputed from the window's current size, so a resize since construction
    // is followed.
    apply(m_panes, GuideRules::fullLayout(Twips::width(window), Twips::height(window)));
    panel->show();
    panel->raise();
}

void FirstUseGuide::stripLayout()
{
    // Unlike the full layout, the strip layout does not depend on the window's size.
    apply(m_panes, GuideRules::stripLayout());
    m_panes.Picture_SoftSet_tx[0]->raise();
}

void FirstUseGuide::closeNewUserPanel()
{
    if (m_newUser.isOpen(0))
        m_newUser.Picture_new_user_Click(0);
}

void FirstUseGuide::Command_SoftSet_Msg_Click(int index)
{
    trap("1703", [&] {
        QWidget *panel = m_panes.Picture_SoftSet_tx[0];
        const int step = m_host.guideStep();
        // 关闭, and any button while no guided step is current (the step was cleared elsewhere
        // and the panel stayed): the panel only goes away.
        if (index == 3 || !GuideRules::isGuidedStep(step)) {
            panel->hide();
            return;
        }
        switch (index) {
        case 1: {
            panel->hide();
            QStringList &flags = m_shell.softSetFlags();
            GuideRules::ensureFields(flags);
            flags[step] = QStringLiteral("1");
            m_shell.SoftSet_Save();
            // The pause comes before the step is cleared, so ticks handled during it still see a
            // step in progress and start nothing.
            m_shell.wait(2);
            m_shell.setGuideStep(0);
            return;
        }
        case 2:
            closeNewUserPanel();
            stripLayout();
            WebPages::openInBrowser(m_host.serverUrl() + GuideRules::stepHelpPath(step));
            return;
        case 0:
            closeNewUserPanel();
            stripLayout();
            // Any guided step other than Templates opens the plan pane.
            if (step == GuideRules::Templates)
                m_host.openTemplateDownload();
            else
                m_host.openPlanPane();
            return;
        default:
            return;
        }
    });
}

void FirstUseGuide::Picture_SoftSet_tx_Click(int index)
{
    if (index != 1)
        return; // the guide panel itself does nothing on a click
    trap("1704", [&] {
        m_panes.Picture_SoftSet_tx[1]->hide();
        if (m_shell.msgBox(QStringLiteral("想看看快递单打印偏移调整的视频吗？"),
                           MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation, QString()) == MsgBoxAnswer::Yes)
            WebPages::openInBrowser(m_host.serverUrl() + GuideRules::offsetVideoPath());
        QWidget *offset = m_host.offsetPanel();
        // The rest of the way to its place beside the waybill, from where it stands.
        const int home = m_host.offsetPanelHomeLeft();
        // Without a panel, from equals home and the loop only waits.
        const int from = offset ? Twips::left(offset) : home;
        for (int k = 1; k <= 5; ++k) {
            m_shell.wait(0.1);
            if (offset)
                Twips::setLeft(offset, static_cast<int>(std::nearbyint(from + k * (home - from) / 5.0)));
        }
    });
}
