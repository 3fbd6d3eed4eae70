/*
 * Coordinates senders and couriers for the seller setup. Sender rows are loaded and edited through
 * SenderStore over the host's recordset and sender table, and the seller keys are offered back to
 * the host. It creates on first use the sender editor, the seller-ID popup, the courier picker and
 * the plan pane, all on the main window. The picker's list holds the installed courier names, and
 * its Tag holds the first of them, which Delivery hands to SenderStore. Saving the plan writes the
 * SelectKD settings column, parses it back into m_plan and runs KDFA_All, which gives missing
 * orders a courier through CourierChoice and refreshes the list. Handlers run inside trap under a
 * code; helpers they call throw DbError or VbError.
 */
#include "sellers/widgets/SellerSetup.h"

#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/Vb.h"
#include "sellers/CourierChoice.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/PlanCaptions.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/SellerHost.h"
#include "sellers/SenderStore.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

namespace {

const QString kKdfaTitle = QStringLiteral("Velto快递单打印软件");

// The flag list is never grown: an index past its end is a subscript error.
void setFlag(QStringList &flags, int index)
{
    if (index >= flags.size())
        throw VbError::subscript();
    flags[index] = QStringLiteral("1");
}

} // namespace

SellerSetup::SellerSetup(MainShell &shell, SellerHost &host, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
{}

SellerSetup::~SellerSetup()
{
    delete m_myinfo.data();
}

// ---- senders ---------------------------------------------------------------------------

void SellerSetup::Fjr_List_Load()
{
    trap("47", [&] {
        // A missing recordset is raised as a closed-object error.
        Recordset *rs = m_host.senderRecordset();
        if (!rs)
            throw DbError::objectClosed();
        // The keys loaded are offered also when the load fails part way.
        QStringList keys;
        // The guard offers the keys on every way out of the lambda: an empty list on the early
        // return, the keys so far when load throws.
        const auto offer = qScopeGuard([&] { m_host.showSellerKeys(keys); });
        // BOF and EOF together mean the recordset has no rows.
        if (rs->isBOF() && rs->isEOF())
            return;
        SenderStore store(m_host.senderTable(), *rs);
        store.load([&](const QString &key) { keys << key; });
    });
}

const SenderTable &SellerSetup::senderTable()
{
    return m_host.senderTable();
}

QString SellerSetup::Delivery(QString &Key, int Col, const QString &Value)
{
    return SenderStore::Delivery(m_host.senderTable(), Key, Col, Value, firstCourier());
}

void SellerSetup::addSender(const QString &key)
{
    Recordset *rs = m_host.senderRecordset();
    if (!rs)
        throw DbError::objectClosed();
    SenderStore(m_host.senderTable(), *rs).addRow(key);
    // Reloading offers the new key with the others.
    Fjr_List_Load();
}

bool SellerSetup::Text_my_save(const QString &command, const QString &prefix, SenderFields &fields)
{
    bool done = false;
    trap("146", [&] {
        Recordset *rs = m_host.senderRecordset();
        // Only SAVE and DEL touch the store; any other command still sets the guide flag and
        // reloads. A DEL the store refuses returns at once: no flag, no reload, and false is
        // returned. A successful delete redraws the popup's lines if the popup exists.
        if (command == u"SAVE" || command == u"DEL") {
            if (!rs)
                throw DbError::objectClosed();
            SenderStore store(m_host.senderTable(), *rs);
            if (command == u"SAVE")
                store.save(prefix, fields);
            else if (!store.remove(prefix, fields.my_idh))
                return;
            else if (m_userList)
                m_userList->refreshLines();
            done = true;
        }
        // The sender step of the first-use guide is done once a request went through.
        setFlag(m_shell.softSetFlags(), 2);
        m_shell.SoftSet_Save();
        m_shell.setGuideStep(0);
        Fjr_List_Load();
    });
    return done;
}

Form_Myinfo *SellerSetup::myinfo()
{
    if (!m_myinfo)
        m_myinfo = new Form_Myinfo(*this, m_shell, m_shell.mainWindow());
    return m_myinfo;
}

void SellerSetup::openSenderEditor(const QString &key)
{
    Form_Myinfo *f = myinfo();
    // An empty key means a new sender: the key box is editable and Picture_lr_fjr_dplx shows. For
    // a stored key both are off, and columns 1 to 6, 10 and 11 of its row fill the fields, each
    // read with a fresh copy of the key since Delivery takes it by reference.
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
    m_shell.hideMainWindow();
}

void SellerSetup::Fjr_Add_Api(const QString &record)
{
    trap("65API", [&] {
        // The record is split on single spaces, so no field can hold a space. Fields 0 and 1
        // joined by ':' form the key (e.g. "a" and "b" give "a:b"), fields 2 to 9 the profile;
        // fewer than ten fields is a subscript error and extra ones are ignored.
        const QStringList f = Vb::Split(record, QStringLiteral(" "));
        if (f.size() < 10)
            throw VbError::subscript();
        const QString key = f.at(0) + u':' + f.at(1);
        SenderFields given;
        given.my_idh = key;
        given.my_Co = f.at(2);
        given.my_fjr = f.at(3);
        given.my_jbr = f.at(4);
        given.my_phone1 = f.at(5);
        given.my_phone2 = f.at(6);
        given.my_zipcode = f.at(7);
        given.my_address = f.at(8);
        given.my_start = f.at(9);

        QString k = key;
        // A non-empty column 0 means the key is already stored.
        const bool known = !Delivery(k, 0, QString()).isEmpty();
        bool store = true;
        Form_Myinfo *editor = myinfo();
        SenderFields shown = given;
        // For a new key the shop-type combo selects field 0, added first if absent, and the key
        // box shows only field 1.
        if (!known) {
            QComboBox *type = editor->Combo_shoptype;
            if (type->findText(f.at(0)) < 0)
                type->addItem(f.at(0));
            type->setCurrentIndex(type->findText(f.at(0)));
            type->show();
            editor->Picture_lr_fjr_dplx->show();
            editor->Text_my_idh->setText(f.at(1));
        } else {
            const int answer = m_shell.msgBox(QStringLiteral("该发件人信息已经存在，确认修改吗？"),
                                              MsgBoxStyle::YesNo + MsgBoxStyle::Exclamation,
                                              QStringLiteral("Velto打单-提醒"));
            editor->Text_my_idh->setText(key);
            editor->Picture_lr_fjr_dplx->hide();
            // Any answer other than Yes counts as No.
            if (answer != MsgBoxAnswer::Yes) {
                // No keeps the stored profile as it is; the editor shows it.
                store = false;
                const auto cell = [&](int col) {
                    QString kk = key;
                    return Delivery(kk, col, QString());
                };
                shown.my_Co = cell(1);
                shown.my_fjr = cell(2);
                shown.my_phone1 = cell(3);
                shown.my_phone2 = cell(4);
                shown.my_zipcode = cell(5);
                shown.my_address = cell(6);
                shown.my_jbr = cell(10);
                shown.my_start = cell(11);
            }
        }
        editor->Text_my_idh->setEnabled(false);
        editor->Text_my_Co->setText(shown.my_Co);
        editor->Text_my_fjr->setText(shown.my_fjr);
        editor->Text_my_jbr->setText(shown.my_jbr);
        editor->Text_my_phone1->setText(shown.my_phone1);
        editor->Text_my_phone2->setText(shown.my_phone2);
        editor->Text_my_zipcode->setText(shown.my_zipcode);
        editor->setAddress(shown.my_address);
        editor->Text_my_start->setText(shown.my_start);
        // The settings drop-down and the seller-ID popup give way to the editor; a new sender's
        // popup line comes with the next opening of the popup.
        m_host.hideSettingsMenu();
        if (m_userList) {
            m_userList->hide();
            if (!known && HasRedim(m_host.senderTable()))
                m_userList->appendMissingLines();
        }
        editor->Picture_edit_my->setVisible(true);

        // The profile is imported only for a new key or after Yes, once the editor holds the
        // values and before it shows.
        if (store) {
            Recordset *rs = m_host.senderRecordset();
            if (!rs)
                throw DbError::objectClosed();
            SenderStore(m_host.senderTable(), *rs).importProfile(key, given);
        }
        editor->show();
        m_shell.hideMainWindow();
    });
}

SellerIdPopup *SellerSetup::userList()
{
    if (!m_userList)
        m_userList = new SellerIdPopup(m_shell, m_host, *this, m_shell.mainWindow());
    return m_userList;
}

// ---- couriers --------------------------------------------------------------------------

void SellerSetup::setCouriers(const QStringList &names)
{
    // Empty names are skipped. The Tag gets the first name added, or stays empty when there is
    // none, and the plan pane receives the list as read back from the picker.
    QListWidget *list = courierPicker()->Kdgs_List;
    list->clear();
    QString first;
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (list->count() == 0)
            first = name;
        list->addItem(name);
    }
    list->setProperty("Tag", first);
    planPane()->setCouriers(courierNames());
}

QStringList SellerSetup::courierNames()
{
    const QListWidget *list = courierPicker()->Kdgs_List;
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

QString SellerSetup::firstCourier()
{
    return courierPicker()->Kdgs_List->property("Tag").toString();
}

CourierPicker *SellerSetup::courierPicker()
{
    // Creating the picker also creates the plan pane, which fills itself from the picker's list.
    // m_picker is assigned first, so that nested courierPicker() call returns it instead of
    // building another.
    if (!m_picker) {
        m_picker = new CourierPicker(m_shell.mainWindow());
        connect(m_picker, &CourierPicker::courierDoubleClicked, this, &SellerSetup::Kdgs_List_DblClick);
        connect(m_picker, &CourierPicker::closeClicked, this, &SellerSetup::Kdgs_close_Command_Click);
        // A picker: Esc or a press elsewhere closes it as its "X" does; the plan pane it opens
        // is its own.
        auto *closer = new PopupCloser(m_picker, [this] { Kdgs_close_Command_Click(0); });
        closer->addInside(planPane());
    }
    return m_picker;
}

void SellerSetup::openCourierPicker(int row, const QString &orderId, const QString &sellerKey, const QPoint &atTwips)
{
    CourierPicker *p = courierPicker();
    p->setDefaultText(QStringLiteral("双击同时设为[") + sellerKey + QStringLiteral("]的默认模版。"));
    Twips::setLeft(p, atTwips.x());
    Twips::setTop(p, atTwips.y());
    // Opened near the window's edge (the preview menu's place), it stays inside the window.
    Twips::keepInsideParent(p);
    p->show();
    p->raise();
    // The default-courier box starts unchecked at each opening.
    p->Check_mrdj->setChecked(false);
    p->setOrder(row, orderId, sellerKey);
}

int SellerSetup::courierPickerRow()
{
    CourierPicker *p = courierPicker();
    bool isRow = false;
    const int row = p->row().toInt(&isRow);
    // -1 while the picker is hidden or its row is not a number.
    return !p->isHidden() && isRow ? row : -1;
}

void SellerSetup::Kdgs_List_DblClick()
{
    trap("50", [&] {
        CourierPicker *p = courierPicker();
        bool isRow = false;
        // Both the row and the order id must parse as numbers; an update that touches no row
        // raises rowNotFoundForUpdate. Closing through index 0 hides the picker and emits
        // courierPickerClosed for the row.
        p->row().toInt(&isRow);
        if (!isRow)
            throw VbError::typeMismatch();
        const QListWidgetItem *item = p->Kdgs_List->currentItem();
        const QString courier = item ? item->text() : QString();
        // The order the picker was opened for, whatever the list shows now.
        bool isId = false;
        const qint64 id = p->orderId().toLongLong(&isId);
        if (!isId)
            throw VbError::typeMismatch();
        if (Database::execute(QStringLiteral("UPDATE order_data SET delivery = ? WHERE id = ?"), {courier, id}) == 0)
            throw DbError::rowNotFoundForUpdate();
        Kdgs_close_Command_Click(0);

        const QString key = p->sellerKey();
        // With the default box checked and a seller key, the courier is also stored as that
        // sender's default.
        if (p->Check_mrdj->isChecked() && !key.isEmpty()) {
            Recordset *rs = m_host.senderRecordset();
            if (!rs)
                throw DbError::objectClosed();
            SenderStore(m_host.senderTable(), *rs).setDefaultCourier(key, courier);
        }
        // The seller's other listed orders whose courier is the empty text (not Null) get it too.
        QVariantList values{courier, key};
        // The returned condition text goes inside the IN subquery, and the statement binds values
        // as it stands after the call. COLLATE BINARY makes the my_id match exact, and no matching
        // row here is not an error.
        const QString condition = m_host.listCondition(values);
        Database::execute(QStringLiteral("UPDATE order_data SET delivery = ? WHERE my_id = ? COLLATE BINARY AND "
                                         "delivery = '' AND id IN (SELECT id FROM order_data WHERE dj_type >= 0") +
                              condition + QStringLiteral(")"),
                          values);
        m_shell.showinfo(m_host.listPage());
    });
}

void SellerSetup::Kdgs_close_Command_Click(int index)
{
    trap("49", [&] {
        CourierPicker *p = courierPicker();
        // Index 0 closes the picker, 2 opens the plan pane, and any other index does nothing.
        if (index == 0) {
            p->hide();
            bool isRow = false;
            const int row = p->row().toInt(&isRow);
            if (isRow)
                emit courierPickerClosed(row);
        } else if (index == 2) {
            openPlanPane();
        }
    });
}

// ---- courier plan ----------------------------------------------------------------------

void SellerSetup::setCourierPlan(const CourierPlan &plan)
{
    // m_plan is what savePlan takes the keywords from and what courier choice reads.
    m_plan = plan;
    planPane()->showPlan(plan);
}

Picture_wlfa *SellerSetup::planPane()
{
    if (!m_pane) {
        m_pane = new Picture_wlfa(m_shell.mainWindow());
        m_pane->hide();
        connect(m_pane, &Picture_wlfa::saveClicked, this, &SellerSetup::savePlan);
        connect(m_pane, &Picture_wlfa::closed, this, [this] { m_shell.setGuideStep(0); });
        new PopupCloser(m_pane.data(), m_pane->Kdgs_close_Command);
        m_pane->setCouriers(courierNames());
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
    // Centred across, a quarter of the free height down, by integer division. Example: a parent
    // 15000 by 12000 twips gives left (15000 - 10575) / 2 = 2212 and top (12000 - 4485) / 4 =
    // 1878. A parent smaller than the pane, or none (0 by 0), gives negative positions.
    Twips::setGeometry(pane, (width - 10575) / 2, (height - 4485) / 4, 10575, 4485);
    pane->setVisible(true);
    pane->raise();
}

void SellerSetup::savePlan()
{
    Picture_wlfa *pane = planPane();
    const QStringList captions = pane->captions();
    // A single unset region stops the save with a message, and nothing is stored.
    if (PlanCaptions::hasUnset(captions)) {
        m_shell.msgBox(QStringLiteral("有的省份没有设置快递！"), MsgBoxStyle::Critical, QStringLiteral("Velto打单"));
        return;
    }
    // The keyword part is carried over from the current plan; only the region part comes from the
    // pane.
    QString keywordText = m_plan.keywords.join(u':');
    const QString planText = PlanCaptions::planText(pane->searchMessagesFirst(), captions);
    const QString selectKD = PlanCaptions::selectKD(keywordText, planText);
    SettingsRow::saveColumn(QStringLiteral("SelectKD"), selectKD);
    m_plan = CourierPlan::parse(selectKD);

    pane->Kdgs_close_Command_Click(1);
    // The plan counts as set before the orders get their couriers: the list refresh at the end
    // waits, and the first-use guide's timer must not find the plan step still open then.
    setFlag(m_shell.softSetFlags(), 4);
    m_shell.SoftSet_Save();
    m_shell.setGuideStep(0);
    KDFA_All();
}

// ---- courier choice --------------------------------------------------------------------

QString SellerSetup::KDFA(QString &message, const QString &address)
{
    const QStringList couriers = courierNames();
    // Missing couriers brings a message and the template download. A missing plan brings a message
    // and the pane, but only while the pane is hidden. Both return an empty courier.
    switch (CourierChoice::missing(couriers, m_plan)) {
    case CourierChoice::Missing::Couriers:
        m_shell.msgBox(QStringLiteral("您需要下载快递模版！"), MsgBoxStyle::Information, kKdfaTitle);
        m_host.openTemplateDownload();
        return {};
    case CourierChoice::Missing::Plan:
        if (planPane()->isHidden()) {
            m_shell.msgBox(QStringLiteral("您需要设置快递方案！"), MsgBoxStyle::Information, kKdfaTitle);
            openPlanPane();
        }
        return {};
    case CourierChoice::Missing::Nothing:
        break;
    }
    return chooseCourier(message, address, couriers);
}

QString SellerSetup::chooseCourier(QString &message, const QString &address, const QStringList &couriers)
{
    QString result;
    // trap catches a failure of choose and leaves result empty; choose gets message by reference
    // and may change it.
    trap("1528", [&] { result = CourierChoice::choose(message, address, m_plan, couriers); });
    return result;
}

bool SellerSetup::courierChoiceReady()
{
    // The same check KDFA makes, without any message.
    return CourierChoice::missing(courierNames(), m_plan) == CourierChoice::Missing::Nothing;
}

void SellerSetup::KDFA_All()
{
    // The couriers and the plan are the same for every order of the pass: read once. When one
    // of them is missing no order can get a courier: the user is told once, and the pass ends.
    // Asked first: without them nothing is read but whether some order lacks a courier.
    const QStringList couriers = courierNames();
    const bool ready = CourierChoice::missing(couriers, m_plan) == CourierChoice::Missing::Nothing;
    try {
        if (!ready) {
            // KDFA is called here only for its message, once, and only when some order lacks a
            // courier; its empty result is dropped.
            if (CourierChoice::anyMissing()) {
                QString message;
                KDFA(message, QString());
            }
        } else {
            // The courier list read above is reused for each order; chooseCourier traps per order,
            // so a failed choice gives that order an empty text instead of ending the pass.
            CourierChoice::fillMissing([&](QString &message, const QString &address) -> std::optional<QString> {
                return chooseCourier(message, address, couriers);
            });
        }
    } catch (...) {
        // The list is refreshed on failure too, and the exception then goes on to the caller.
        m_shell.refreshList();
        throw;
    }
    m_shell.refreshList();
}
