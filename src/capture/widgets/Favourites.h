#pragma once

#include "ui/widgets/ClickTracker.h"

#include <QObject>
#include <QPointer>

class BrowserPanes;
class BrowserTabs;
class CaptureHost;
class Form_IE_Favorite;
class MainShell;

// The favourites panel of the built-in browser: six marketplace pages, a blank page and up to
// ten kept pages (data/code/IE.txt, which also holds the option "提取订单后关闭"), with commands
// to keep the current page, edit and delete a kept page; the editor `Form_IE_Favorite`.
class Favourites : public QObject
{
    Q_OBJECT
public:
    Favourites(MainShell &shell, CaptureHost &host, BrowserPanes &panes, BrowserTabs &tabs,
               QObject *parent = nullptr);
    ~Favourites() override;

    // Loads the file into the kept rows and the option.
    void IE_F_ZDY();
    // Writes the file from the kept rows and the option, reloads, hides the editor and shows
    // the main window. A file that cannot be written stays as it was and is loaded again (a
    // full disk is told); false then.
    bool IE_save();
    // The favourites' part of the labels' click and hover (the tab labels are the browser's).
    void Label_ie_Click(int index);
    void Label_ie_MouseMove(int index);
    void Check_ie_Click();
    // The editor's save button.
    void Command_save_Click();

    // The editor, made on first use.
    Form_IE_Favorite *editor();
    // The row last hovered (the Tag of "[删除]").
    int rememberedRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openEntry(int index);
    void remember(int index);

    MainShell &m_shell;
    CaptureHost &m_host;
    BrowserPanes &m_panes;
    BrowserTabs &m_tabs;
    QPointer<Form_IE_Favorite> m_editor;
    ClickTracker m_clicks;
};
