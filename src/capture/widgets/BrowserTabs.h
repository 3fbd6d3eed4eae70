#pragma once

#include "ui/widgets/ClickTracker.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class BrowserPanes;
class MainShell;
class QWidget;

// The built-in tabbed browser's behaviour over its panes: the toolbar's hover map and
// commands, the address box, the nine user tabs with their headers (select, close, pop-ups
// into the next tab), the title line and address box that follow the pages, and Extract, which
// hands the current page to the capture.
class BrowserTabs : public QObject
{
    Q_OBJECT
public:
    // Extract hands over the page address (cut) and "[MYIE]" & the page text.
    using HandOver = std::function<void(const QString &address, const QString &text)>;

    // The order list's filter bar shows again when the browser closes or hands a page over.
    using ShowFilterBar = std::function<void()>;

    BrowserTabs(MainShell &shell, BrowserPanes &panes, ShowFilterBar showFilterBar, HandOver handOver,
                QObject *parent = nullptr);

    // The current tab (the browser panel's Tag), 1..9.
    int currentTab() const;
    // A tab's record: title line & "[IE]" & address once its page completed, "IE" while a
    // navigation started here is under way.
    QString record(int tab) const;
    void setRecord(int tab, const QString &record);

    void Picture_www_MouseMove(int index, int xTwips, int yTwips);
    void Picture_www_Click(int index);
    // Enter in the address box.
    void Combo_ie_KeyPress(int keyAscii);
    // A page of a user tab completed loading; its title changed; it opens a pop-up.
    void DocumentComplete(int index);
    void TitleChange(int index, const QString &text);
    QWidget *NewWindow2(int index);
    // The tab labels: close mark 2n+32, title 2n+33.
    void tabLabelClick(int index);
    void tabLabelMouseMove(int index);

    // Runs a toolbar command on the current tab ("IE_Favorite", "IE_Refresh", "IE_Go",
    // "IE_Extract"; others do nothing).
    void runCommand(const QString &command);
    // Loads an address into the current tab (the favourites and the address box).
    void navigateCurrent(const QString &address);

    // The tab strip's layout: every open header one after the other from 600 twips, 30 apart,
    // all as wide as the first; when they do not fit the panel the width shrinks (never below
    // MinHeaderWidth, always by at least one twip a pass) and the strip is placed again.
    static constexpr int MinHeaderWidth = 600;
    struct Strip
    {
        int width = 0;
        std::array<int, 10> left{}; // by tab number
    };
    static Strip layoutStrip(int width, const std::array<bool, 10> &open, int panelWidth);
    void layoutTabStrip();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *view(int tab) const;
    bool isWhite(int index) const;
    void setHeaderColour(int tab, quint32 bgr);
    void showRecord(int tab);
    void selectTab(int tab);
    void closeTab(int tab);
    void extract();
    void finishExtract(int tab, const QString &text);

    MainShell &m_shell;
    BrowserPanes &m_panes;
    ShowFilterBar m_showFilterBar;
    HandOver m_handOver;
    ClickTracker m_clicks;
};
