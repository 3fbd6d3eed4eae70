#pragma once

#include "common/CourierPlan.h"
#include "sellers/SenderChannel.h"

#include <QObject>
#include <QPointer>
#include <QString>

class Form_Myinfo;
class Picture_wlfa;
class SellerHost;

// The seller setup of the main window: the sender table's load and accessor, the sender
// editor and its save channel, the courier plan with its pane, and the courier choice.
class SellerSetup : public QObject, public SenderChannel
{
    Q_OBJECT
public:
    explicit SellerSetup(SellerHost &host, QObject *parent = nullptr);
    ~SellerSetup() override;

    // ---- senders -----------------------------------------------------------------------
    // Rebuilds the sender table from the sender recordset and fills the seller lists ("所有"
    // first in the filter). Failures are logged with tag "47".
    void Fjr_List_Load();
    // One cell of the sender table by seller key (see SenderStore::Delivery).
    QString Delivery(QString &Key, int Col, const QString &Value);
    // Adds a my_data row for a seller key met elsewhere (key in my_idh and my_Co, the default
    // delivery-note format, "" elsewhere), then reloads. Throws VbError.
    void addSender(const QString &key);

    // The save channel (SenderChannel); failures are logged with tag "146".
    bool Text_my_save(const QString &command, const QString &prefix, SenderFields &fields) override;
    void showMainWindow() override;
    void setGuideStep(int step) override;
    int msgBox(const QString &prompt, int style, const QString &title) override;

    // The sender editor, made on first use and kept (its shop-type choice stays).
    Form_Myinfo *myinfo();
    // Opens the editor as the seller-ID popup does: key "" for a new sender, its fields taken
    // from the last sender; else that sender, its key fixed. Hides the main window.
    void openSenderEditor(const QString &key);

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
    QString KDFA(QString &message, const QString &address);
    // Gives every order without a courier one, then puts the list back on the list query and
    // shows the page again, also when the run fails (the failure then goes on to the caller).
    void KDFA_All();

private:
    SellerHost &m_host;
    CourierPlan m_plan;
    QPointer<Form_Myinfo> m_myinfo;
    QPointer<Picture_wlfa> m_pane;
};
