#pragma once

#include "import/EntryAddress.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Form_sglr;
class MainShell;
class ManualEntryHost;
class OrderListAccess;

// Manual entry of an order: the main menu's first item opens the entry window `Form_sglr`,
// whose save buttons store the typed order through `addinfo` and show it in the list.
class ManualEntry : public QObject
{
    Q_OBJECT
public:
    ManualEntry(MainShell &shell, ManualEntryHost &host, OrderListAccess &list, QObject *parent = nullptr);
    ~ManualEntry() override;

    // The entry window, made on first use and kept.
    Form_sglr *form();

    // Main-menu item 0: without a sender profile asks to set one up; else fills the sender and
    // courier lists (asking for a template download when none is installed), shows the entry
    // window and hides the main window.
    void Menu_manual_entry();

    // Stores the order typed into the entry window as a new order (addinfo): the sender, buyer,
    // address (split when no region is typed, see EntryAddress), destination (the address's when
    // none is typed), courier (the courier plan's for the split address when none is chosen),
    // contents name and goods. Every value is checked against its column first: a value that
    // does not fit brings the entry window back with a message naming the field and its limit,
    // and nothing is stored. A list narrowed to one seller shows every seller afterwards; the
    // list is queried again. Failures are logged with tag "177"; the entry window then shows
    // again with what was typed.
    void addinfo();

private:
    void showFormAgain();

    MainShell &m_shell;
    ManualEntryHost &m_host;
    OrderListAccess &m_list;
    QPointer<Form_sglr> m_form;
    // What the last split put into the entry window's address boxes.
    EntryAddress m_address;
};
