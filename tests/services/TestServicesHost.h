#pragma once

// A hub stand-in for the online services: it keeps the state the main window would (server
// address, update record, online flag, guide timer), makes the browser panes and the panels the
// services open in a window of its own, and records what the services asked of it.
#include "capture/widgets/BrowserPanes.h"
#include "common/VbTimer.h"
#include "services/ServicesHost.h"
#include "support/FakeShell.h"

#include <QStringList>
#include <QWidget>
#include <memory>

class TestServicesHost : public ServicesHost
{
public:
    explicit TestServicesHost(FakeShell &shell)
        : m_shell(shell)
    {
        window.resize(1280, 900);
        panes = std::make_unique<BrowserPanes>(&window, false);
        turnPage = new QWidget(&window);
        offset = new QWidget(&window);
        shell.setWindow(&window);
    }

    QString url = QStringLiteral("http://127.0.0.1:1");
    QStringList updMsg{QStringLiteral("4.18"), QStringLiteral("23"), QString(), QStringLiteral("http://vendor.example")};
    bool online = false;
    VbTimer timer;
    QStringList calls;
    QWidget window;
    std::unique_ptr<BrowserPanes> panes;
    QWidget *turnPage = nullptr;
    QWidget *offset = nullptr;
    int homeLeft = 0;

    QString serverUrl() override { return url; }
    void setServerUrl(const QString &u) override
    {
        url = u;
        calls << QStringLiteral("url ") + u;
    }
    QString programVersion() override { return updMsg.value(0); }
    QString vendorPage() override { return updMsg.value(3); }
    void setOnline() override { online = true; }
    int guideStep() override { return m_shell.guideStep < 0 ? 0 : m_shell.guideStep; }
    VbTimer &guideTimer() override { return timer; }
    void openTemplateDownload() override { calls << QStringLiteral("template download"); }
    void openPlanPane() override { calls << QStringLiteral("plan pane"); }
    BrowserPanes &browserPanes() override { return *panes; }
    void hidePageArrows() override { turnPage->hide(); }
    QWidget *offsetPanel() override { return offset; }
    int offsetPanelHomeLeft() override { return homeLeft; }
    void closeMainWindow() override { calls << QStringLiteral("close"); }

private:
    FakeShell &m_shell;
};
