#pragma once

#include "common/Shared.h"

#include <QWidget>

class MainShell;
class QComboBox;
class QPushButton;

// The seller-ID confirmation panel: when a capture cannot tell which of the user's seller keys
// a page belongs to, the user chooses the shop type and the seller ID here and presses "确认".
// The capture waits while the panel shows; the confirmed key goes into `My_id_select`.
class Picture_my_id_select : public QWidget
{
    Q_OBJECT
public:
    // The shop types offered, in list order.
    static const QStringList &shopTypes();

    Picture_my_id_select(MainShell &shell, const SenderTable &senders, QString &myIdSelect, QWidget *window);

    QComboBox *Combo_shoptype = nullptr;
    QComboBox *Combo_fjr = nullptr;
    QPushButton *Command_my_id_select = nullptr;

    // Opens the panel for a page identifier (kept in the button's Tag), presets the shop type
    // and the accounts of that type, and waits until a key is confirmed. Returns it.
    QString ask(const QString &pageId);

    // The page identifier of the last confirmation (the button's Tag).
    QString pageId() const;

    // A shop type was chosen: the accounts of the keys holding it.
    void Combo_shoptype_Click();
    // "确认": refused while the ID is blank; otherwise the key is kept and the panel hides.
    void Command_my_id_select_Click();

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    MainShell &m_shell;
    const SenderTable &m_senders;
    QString &m_myIdSelect;
};
