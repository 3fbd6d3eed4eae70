#pragma once

#include "sellers/SenderFields.h"

#include <QWidget>
#include <array>

class ClickLabel;
class QComboBox;
class QLineEdit;
class MainShell;
class QPlainTextEdit;
class SellerSetup;
class StripButton;
class WindowDrag;

// The sender editor: the seller ID and the sender's company, name, handler, phones, postal
// code, address and place of dispatch. It holds no data of its own: its openers fill it, and
// its save and delete go to the seller setup through one request.
class Form_Myinfo : public QWidget
{
    Q_OBJECT
public:
    Form_Myinfo(SellerSetup &setup, MainShell &shell, QWidget *parent = nullptr);

    QWidget *Picture_edit_my = nullptr;
    QWidget *Picture_lr_fjr_dplx = nullptr;
    QComboBox *Combo_shoptype = nullptr;
    QLineEdit *Text_my_idh = nullptr;
    QLineEdit *Text_my_Co = nullptr;
    QLineEdit *Text_my_fjr = nullptr;
    QLineEdit *Text_my_jbr = nullptr;
    QLineEdit *Text_my_phone1 = nullptr;
    QLineEdit *Text_my_phone2 = nullptr;
    QLineEdit *Text_my_zipcode = nullptr;
    QPlainTextEdit *Text_my_address = nullptr;
    QLineEdit *Text_my_start = nullptr;
    ClickLabel *Command_my_save_pre = nullptr;
    ClickLabel *Command_del = nullptr;
    QWidget *Picture_close_min_father = nullptr;
    std::array<StripButton *, 3> Picture_close_min{};

    // The address as stored: lines joined by CR LF.
    QString address() const;
    void setAddress(const QString &text);
    // The fields as typed.
    SenderFields fields() const;

    // The save: refused with a message while the ID or the address is blank. Returns true when
    // the sender was saved (the window is then hidden and the main window shown).
    bool Command_my_save_pre_Click();
    // The delete of the sender shown; no question asked.
    bool Command_del_Click();
    // The title-bar buttons: every one saves; 0 and 2 then close the window even when the save
    // was refused, 1 (minimise) leaves it open.
    void Picture_close_min_Click(int index);

protected:
    void closeEvent(QCloseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *e) override;

private:
    bool request(const QString &command);
    QString prefix() const;
    void showStripPicture(int index);
    void closeToMain();

    SellerSetup &m_setup;
    MainShell &m_shell;
    QWidget *m_savePicture = nullptr;
    QWidget *m_delPicture = nullptr;
    WindowDrag *m_drag;
};
