#pragma once

#include "common/CourierPlan.h"
#include "common/Shared.h"
#include "sellers/SellerAccess.h"
#include "sellers/SenderFields.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

class CourierPicker;
class Form_Myinfo;
class MainShell;
class Picture_wlfa;
class SellerIdPopup;
class SellerHost;

// The seller setup of the main window: the sender table's load and accessor, the sender
// editor and its save channel, the installed couriers with the courier picker, the courier plan
// with its pane, and the courier choice. A capture run reaches it through SellerAccess.
class SellerSetup : public QObject, public SellerAccess
{
    Q_OBJECT
public:
    SellerSetup(MainShell &shell, SellerHost &host, QObject *parent = nullptr);
    ~SellerSetup() override;

    // ---- senders -----------------------------------------------------------------------
    // Rebuilds the sender table from the sender recordset and fills the seller lists ("所有"
    // first in the filter). Failures are logged with tag "47".
    void Fjr_List_Load();
    // The sender table the start-up and the save channel keep (rows by sender, 15 columns).
    const SenderTable &senderTable() override;
    // One cell of the sender table by seller key (see SenderStore::Delivery).
    QString Delivery(QString &Key, int Col, const QString &Value) override;
    // Adds a my_data row for a seller key met elsewhere (key in my_idh and my_Co, the default
    // delivery-note format, "" elsewhere), then reloads. Throws VbError.
    void addSender(const QString &key) override;

    // The sender editor's save channel (the hidden text box `Text_my_save` of the system).
    // command "SAVE" saves the fields under the seller key that prefix (shop type and ":", or "")
    // and the ID give; "DEL" deletes the sender prefix & ID; any other word only marks the sender
    // step of the first-use guide as done and reloads the senders. Returns true when the request
    // was carried out and the editor may close. May change fields.my_idh (the default sender's
    // ID). Failures are logged with tag "146".
    bool Text_my_save(const QString &command, const QString &prefix, SenderFields &fields);

    // `Fjr_Add_Api`: a sender from one text of ten blank-separated fields (shop type, ID,
    // company, sender, handler, phone 1 and 2, postal code, address, place of dispatch), stored
    // under shop type ":" ID and shown in the editor (the main window hides). A known key asks
    // first; No leaves the stored sender as it is and shows it. Fewer than ten fields store
    // nothing. Failures are logged with tag "65API".
    void Fjr_Add_Api(const QString &record);

    // The sender editor, made on first use and kept (its shop-type choice stays).
    Form_Myinfo *myinfo();
    // Opens the editor as the seller-ID popup does: key "" for a new sender, its fields taken
    // from the last sender; else that sender, its key fixed. Hides the main window.
    void openSenderEditor(const QString &key) override;
    // The seller-ID popup of the settings drop-down, made on first use.
    SellerIdPopup *userList();

    // ---- couriers ----------------------------------------------------------------------
    // The installed couriers, in the order of the courier list: the picker and the plan pane
    // list them; the first one is every sender's default courier.
    void setCouriers(const QStringList &names);
    QStringList courierNames();
    QString firstCourier();
    // The courier picker of one order, made on first use as a child of the main window.
    CourierPicker *courierPicker();
    // Opens the picker for list row `row` showing order `orderId` of seller `sellerKey`, its top
    // left at `atTwips` in the main window: the default box unticked and captioned with the key.
    void openCourierPicker(int row, const QString &orderId, const QString &sellerKey, const QPoint &atTwips);
    // The row whose picker is showing, -1 while it is hidden.
    int courierPickerRow();
    // A double-click on a courier (tag "50"): the order the picker was opened for gets it; with
    // the default box ticked it also becomes the seller's default courier (my_Delivery); the
    // seller's listed orders with an empty courier get it too; the page is drawn again.
    void Kdgs_List_DblClick();
    // The picker's buttons (tag "49"): 0 closes it, 2 opens the courier plan.
    void Kdgs_close_Command_Click(int index);

    // ---- courier plan ------------------------------------------------------------------
    // The plan as start-up parsed it: kept, and shown on the pane.
    void setCourierPlan(const CourierPlan &plan);
    const CourierPlan &courierPlan() const { return m_plan; }
    // The pane, made on first use as a child of the main window.
    Picture_wlfa *planPane();
    // Opens the pane: 10575 x 4485 twips, centred across, a quarter of the free height down.
    void openPlanPane();
    // The pane's save: refused with a message while a region is unset; else the plan is
    // stored, parsed again and given to every order without a courier.
    void savePlan();

    // ---- courier choice ----------------------------------------------------------------
    // The courier of an order from its message and address; "" when none can be chosen
    // (with the message that says what to set up). message is upper-cased in place.
    QString KDFA(QString &message, const QString &address) override;
    // The plan's courier for an order, failures logged ("1528"): "" then.
    QString chooseCourier(QString &message, const QString &address, const QStringList &couriers);
    // Whether KDFA can choose without asking the user first (couriers and a plan are set up).
    bool courierChoiceReady() override;
    // Gives every order without a courier one, then puts the list back on the list query and
    // shows the page again, also when the run fails (the failure then goes on to the caller).
    void KDFA_All();

signals:
    // The courier picker was closed; its row's courier button loses its highlight.
    void courierPickerClosed(int row);

private:
    MainShell &m_shell;
    SellerHost &m_host;
    CourierPlan m_plan;
    QPointer<Form_Myinfo> m_myinfo;
    QPointer<Picture_wlfa> m_pane;
    QPointer<CourierPicker> m_picker;
    QPointer<SellerIdPopup> m_userList;
};
