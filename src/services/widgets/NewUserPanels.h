#pragma once

#include <QObject>
#include <QString>
#include <array>

class MainShell;
class ServicePanes;
class ServicesHost;

// The two slide-out panels at the window's left edge (新手入门 and 改进建议) with the new-user
// panel's links and their hover marks, the tip of an empty filtered list, and the help pages
// shown in the service tab.
class NewUserPanels : public QObject
{
    Q_OBJECT
public:
    NewUserPanels(MainShell &shell, ServicesHost &host, ServicePanes &panes);

    // A click on panel 0 or 1 slides it open or closed (decided by its Height); a click on the
    // tip (3) closes it and counts the closing in first-use flag 6. A click on a panel that is
    // sliding already is ignored.
    void Picture_new_user_Click(int index);
    // Whether a panel is open, as the guide and the help pages decide it: its Left is 0.
    bool isOpen(int index) const;
    void Picture_new_user_MouseMove(int index);
    void Label_SoftSet_Msg_Click(int index);
    void Label_SoftSet_Msg_MouseMove(int index);

    // Shows a page in the service tab under a title (the help menu's pages).
    void Help_Show(const QString &title, const QString &address);
    // The tip of an empty filtered list.
    void showEmptyListTip();
    // Takes the tip away from a list that has rows; only the user's click counts as closing it.
    void hideEmptyListTip();

    static constexpr int ClosedLeft = -12255;
    static constexpr int ClosedHeight = 930;
    static constexpr int OpenHeight = 6720;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void slide(int index);
    void unmark(const QString &tag);

    MainShell &m_shell;
    ServicesHost &m_host;
    ServicePanes &m_panes;
    std::array<bool, 2> m_sliding{};
};
