/*
 * Connects the main window's hub (SellerHost) to the sender store, the sender editor, the courier
 * plan pane and the courier choice. Each sender change builds a SenderStore over the host's sender
 * table and recordset, then Fjr_List_Load rebuilds the table and refills the seller filter and
 * list. The editor and the plan pane are made on first use and held by QPointer, so one deleted
 * elsewhere is made again on the next call. The plan lives in m_plan: KDFA reads it, and savePlan
 * replaces it and then runs KDFA_All so orders get couriers under the new plan.
 */
#include "sellers/SellerSetup.h"

#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/Vb.h"
#include "sellers/CourierChoice.h"
#include "sellers/Form_Myinfo.h"
#include "sellers/Picture_wlfa.h"
#include "sellers/PlanCaptions.h"
#include "sellers/SellerHost.h"
#include "sellers/SenderStore.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

namespace {

// Added to the filter ahead of every key, so setCurrentIndex(0) always lands on it.
const QString kAll = QStringLiteral("所有");
const QString kKdfaTitle = QStringLiteral("Velto快递单打印软件");

// Only sets an existing entry, never grows the list: index 4 on a list of three entries throws a
// subscript error.
void setFlag(QStringList &flags, int index)
{
    if (index >= flags.size())
        throw VbError::subscript();
    flags[index] = QStringLiteral("1");
}

} // namespace

SellerSetup::SellerSetup(SellerHost &host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{}

SellerSetup::~SellerSetup()
{
    // data() is null when the editor was already deleted, and delete of null does nothing.
    delete m_myinfo.data();
}

// ---- senders ---------------------------------------------------------------------------

void SellerSetup::Fjr_List_Load()
{
    trap("47", [&] {
        Recordset *rs = m_host.senderRecordset();
        // Without the recordset the run fails as a closed object, logged under "47", and both
        // lists keep their old entries.
        if (!rs)
            throw DbError::objectClosed();
        QComboBox *combo = m_host.sellerFilter();
        QListWidget *list = m_host.sellerList();
        // Both lists are cleared before the empty check, so with no senders the filter holds only
        // "所有" and the sender table is left as it was.
        list->clear();
        combo->clear();
        combo->addItem(kAll);
        if (rs->isBOF() && rs->isEOF()) {
            combo->setCurrentIndex(0);
            return;
        }
        // The widest key so far, in twips; the host hears each new maximum, so keys 600, 400 and
        // 900 twips wide report 600 and then 900.
        int widest = 0;
        const QFontMetrics metrics(combo->font());
        SenderStore store(m_host.senderTable(), *rs);
        store.load([&](const QString &key) {
            combo->addItem(key);
            list->addItem(key);
            const int width = Twips::fromPx(metrics.horizontalAdvance(key));
            if (width > widest) {
                widest = width;
                m_host.sellerFilterWidened(widest);
            }
        });
        combo->setCurrentIndex(0);
    });
}

QString SellerSetup::Delivery(QString &Key, int Col, const QString &Value)
{
    // The host's first courier is the answer when a read of column 12 comes back empty.
    return SenderStore::Delivery(m_host.senderTable(), Key, Col, Value, m_host.firstCourier());
}

void SellerSetup::addSender(const QString &key)
{
    // Unlike Fjr_List_Load, nothing here is trapped, so the caller sees the failure.
    Recordset *rs = m_host.senderRecordset();
    if (!rs)
        throw DbError::objectClosed();
    SenderStore(m_host.senderTable(), *rs).addRow(key);
    Fjr_List_Load();
}

bool SellerSetup::Text_my_save(const QString &command, const QString &prefix, SenderFields &fields)
{
    bool done = false;
    // done stays false when the request fails (logged under "146") or when remove refuses an empty
    // ID; that early return also skips the guide flag and the reload.
    trap("146", [&] {
        Recordset *rs = m_host.senderRecordset();
        if (command == u"SAVE" || command == u"DEL") {
            if (!rs)
                throw DbError::objectClosed();
            SenderStore store(m_host.senderTable(), *rs);
            if (command == u"SAVE")
                store.save(prefix, fields);
            else if (!store.remove(prefix, fields.my_idh))
                return;
            done = true;
        }
        // The sender step of the first-use guide is done once a request went through.
        setFlag(m_host.softSetFlags(), 2);
        m_host.SoftSet_Save();
        m_host.setGuideStep(0);
        Fjr_List_Load();
    });
    return done;
}

void SellerSetup::showMainWindow()
{
    if (QWidget *w = m_host.mainWindow())
        w->show();
}

void SellerSetup::setGuideStep(int step)
{
    m_host.setGuideStep(step);
}

int SellerSetup::msgBox(const QString &prompt, int style, const QString &title)
{
    return m_host.msgBox(prompt, style, title);
}

Form_Myinfo *SellerSetup::myinfo()
{
    if (!m_myinfo)
        m_myinfo = new Form_Myinfo(*this);
    return m_myinfo;
}

// With key "" every cell read resolves to the last table row's key, so a new sender starts from
// the last sender's fields; the copy in cell keeps key itself "" for the ID field.
void SellerSetup::openSenderEditor(const QString &key)
{
    Form_Myinfo *f = myinfo();
    const bool isNew = key.isEmpty();
    f->Text_my_idh->setText(key);
    f->Text_my_idh->setEnabled(isNew);
    f->Picture_lr_fjr_dplx->setVisible(isNew);
    auto cell = [&](int col) {
        QString k = key;
        return Delivery(k, col, QString());
    };
    f->Text_my_Co->setText(cell(1));
    f->Text_my_fjr->setText(cell(2));
    f->Text_my_phone1->setText(cell(3));
    f->Text_my_phone2->setText(cell(4));
    f->Text_my_zipcode->setText(cell(5));
    f->setAddress(cell(6));
    f->Text_my_jbr->setText(cell(10));
    f->Text_my_start->setText(cell(11));
    f->Picture_edit_my->setVisible(true);
    f->show();
    if (QWidget *w = m_host.mainWindow())
        w->hide();
}

// ---- courier plan ----------------------------------------------------------------------

void SellerSetup::setCourierPlan(const CourierPlan &plan)
{
    m_plan = plan;
    planPane()->showPlan(plan);
}

Picture_wlfa *SellerSetup::planPane()
{
    if (!m_pane) {
        m_pane = new Picture_wlfa(m_host.mainWindow());
        m_pane->hide();
        m_pane->onSave = [this] { savePlan(); };
        m_pane->onClose = [this] { m_host.setGuideStep(0); };
        m_pane->setCouriers(m_host.courierNames());
    }
    return m_pane;
}

void SellerSetup::openPlanPane()
{
    Picture_wlfa *pane = planPane();
    int width = 0, height = 0;
    if (QWidget *w = pane->parentWidget()) {
        width = Twips::width(w);
        height = Twips::height(w);
    }
    // Centred across and a quarter of the free height down: a parent 20000 by 9000 twips gives
    // Left 4712 and Top 1128.
    Twips::setGeometry(pane, (width - 10575) / 2, (height - 4485) / 4, 10575, 4485);
    pane->setVisible(true);
    pane->raise();
}

void SellerSetup::savePlan()
{
    Picture_wlfa *pane = planPane();
    const QStringList captions = pane->captions();
    // The check comes before anything is stored, so a refused save leaves the settings row and
    // m_plan unchanged.
    if (PlanCaptions::hasUnset(captions)) {
        m_host.msgBox(QStringLiteral("有的省份没有设置快递！"), 16, QStringLiteral("Velto打单"));
        return;
    }
    // The keywords come from the plan in use, so a save from the pane keeps them.
    QString keywordText = m_plan.keywords.join(u':');
    const QString planText = PlanCaptions::planText(pane->searchMessagesFirst(), captions);
    const QString selectKD = PlanCaptions::selectKD(keywordText, planText);
    SettingsRow::saveSelectKD(selectKD);
    // Parsing the stored text keeps m_plan equal to what the settings row now holds.
    m_plan = CourierPlan::parse(selectKD);
    m_host.courierPlanChanged(m_plan);

    pane->Kdgs_close_Command_Click(1);
    m_host.setGuideStep(0);
    // When KDFA_All throws, the failure leaves here before flag 4 is set and saved.
    KDFA_All();
    setFlag(m_host.softSetFlags(), 4);
    m_host.SoftSet_Save();
    m_host.setGuideStep(0);
}

// ---- courier choice --------------------------------------------------------------------

QString SellerSetup::KDFA(QString &message, const QString &address)
{
    const QStringList couriers = m_host.courierNames();
    // No couriers opens the template download; no plan opens the pane, but only while it is
    // hidden, so repeated calls with the pane open return "" without another message.
    switch (CourierChoice::missing(couriers, m_plan)) {
    case CourierChoice::Missing::Couriers:
        m_host.msgBox(QStringLiteral("您需要下载快递模版！"), 64, kKdfaTitle);
        m_host.openTemplateDownload();
        return {};
    case CourierChoice::Missing::Plan:
        if (planPane()->isHidden()) {
            m_host.msgBox(QStringLiteral("您需要设置快递方案！"), 64, kKdfaTitle);
            openPlanPane();
        }
        return {};
    case CourierChoice::Missing::Nothing:
        break;
    }
    QString result;
    // A failure inside the choice is logged under "1528" and the courier stays "".
    trap("1528", [&] { result = CourierChoice::choose(message, address, m_plan, couriers); });
    return result;
}

void SellerSetup::KDFA_All()
{
    // The list is refreshed on both paths, and a failure is rethrown after the refresh.
    try {
        CourierChoice::fillMissing([this](QString &message, const QString &address) { return KDFA(message, address); });
    } catch (...) {
        m_host.refreshList();
        throw;
    }
    m_host.refreshList();
}
