#pragma once

#include <QDate>
#include <QObject>
#include <QStringList>
#include <functional>

class MainShell;
class ServicePanes;
class ServicesHost;

// The reseller notice ticker: the notices of the reseller's notice page, kept a day in the
// cache AD/ad.txt, shown in turn in the notice line (the first a second after loading, then one
// every three seconds); a click opens the notice's link.
class NoticeTicker : public QObject
{
    Q_OBJECT
public:
    NoticeTicker(MainShell &shell, ServicesHost &host, ServicePanes &panes);

    // Reads the reseller settings and sets the notices up: from today's cache, or by loading
    // the notice page into the hidden browser. Once per run.
    void OEMAD_Load();
    // A page of the hidden browser loaded with this HTML text (from WebBrowser_tongzhi's
    // page-complete handler, which reads the page).
    void WebBrowser_tongzhi_DocumentComplete(const QString &url, const QString &htmlText);
    void Timer_tongzhi_Timer();
    void Label_tongzhi_Click();
    void Label_tongzhi_MouseMove();

    QString Reseller_Key;
    QString Notice_Switch;
    QStringList Notice_Slots;
    int Notice_Index = 0;
    // Today's date (tests set another day).
    std::function<QDate()> today = [] { return QDate::currentDate(); };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readSettings();

    MainShell &m_shell;
    ServicesHost &m_host;
    ServicePanes &m_panes;
};
