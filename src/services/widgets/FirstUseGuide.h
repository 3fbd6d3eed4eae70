#pragma once

#include <QObject>

class MainShell;
class NewUserPanels;
class ServicePanes;
class ServicesHost;

// The first-use guide: on each tick of Timer_SoftSet it guides the first unfinished step
// (courier templates, courier plan, then the introduction) with a message and the guide panel,
// and stops the timer once the three are done. The panel's buttons start a step, mark it done,
// open its help page or close the panel. The print-offset guide picture's click ends the
// offset panel's slide.
class FirstUseGuide : public QObject
{
    Q_OBJECT
public:
    FirstUseGuide(MainShell &shell, ServicesHost &host, ServicePanes &panes, NewUserPanels &newUser);

    void Timer_SoftSet_Timer();
    void Command_SoftSet_Msg_Click(int index);
    void Picture_SoftSet_tx_Click(int index);

    // No further guidance in this run (the program is ending).
    void stop();

private:
    void showPanel();
    void stripLayout();
    void closeNewUserPanel();

    MainShell &m_shell;
    ServicesHost &m_host;
    ServicePanes &m_panes;
    NewUserPanels &m_newUser;
    bool m_stopped = false;
};
