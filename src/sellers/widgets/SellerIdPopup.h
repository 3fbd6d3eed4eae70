#pragma once

#include "ui/widgets/ClickTracker.h"

#include <QVector>
#include <QWidget>

class MainShell;
class QLabel;
class SellerHost;
class SellerSetup;

// The seller-ID popup `Picture_user_list` beside the settings drop-down: the seller keys of the
// sender table, one line each, under a header line that names what a click does: open the
// sender editor (the header itself adds a new sender), clear the seller's capture history, or
// open the seller's delivery-note format.
class SellerIdPopup : public QWidget
{
    Q_OBJECT
public:
    static QString editorHeader(); // " □ 增加新的发件人 ..."
    static QString clearHeader();  // " □ 点击下面的用户名，清空重新提取限制..."
    static QString formatHeader(); // " □ 点击下面的用户名设置发货单..."

    SellerIdPopup(MainShell &shell, SellerHost &host, SellerSetup &setup, QWidget *window);

    // 0 the header line, 1.. the sender lines (only ever added).
    QVector<QLabel *> Label_set_user;

    // Opens the popup with a header at a top (twips).
    void User_List_Show(const QString &header, int top);
    // Adds a line for each sender row that has none yet.
    void appendMissingLines();
    // After a sender was deleted: the lines show the table's rows again (the last one blank).
    void refreshLines();
    void Label_set_user_Click(int index);
    void Label_set_user_MouseMove(int index);
    // The settings drop-down's close mark: the drop-down and the popup close; its hover colour.
    void Label_SET_CLOSE_Click();
    static void Label_SET_CLOSE_MouseMove(QLabel *mark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *makeLine(int index);
    void setOpaque(QLabel *line, bool opaque);
    void hideWithMenu();

    MainShell &m_shell;
    SellerHost &m_host;
    SellerSetup &m_setup;
    ClickTracker m_clicks;
};
