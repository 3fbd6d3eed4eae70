/*
 * Drives manual order entry between the main shell, the host's senders and couriers, the entry
 * window and the order list. Menu_manual_entry checks that senders exist, fills the sender and
 * courier combos, shows the window and hides the main one. The window's save signal runs addinfo,
 * which checks the required fields, works out the contents name, address parts, destination and
 * courier, and checks every value against its column width. Only then does it insert one
 * order_data row with bound values and query the list again. Any stop brings the window back
 * through showFormAgain. m_form is a QPointer because the window deletes itself on close; form()
 * then builds a new one.
 */
#include "import/widgets/ManualEntry.h"

#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "import/EntryAddress.h"
#include "import/ManualEntryHost.h"
#include "import/widgets/Form_sglr.h"
#include "orders/ContentsNames.h"
#include "orders/OrderListAccess.h"
#include "orders/OrderRecord.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString Hint = QStringLiteral("提示");
const QString MsgTitle = QStringLiteral("Velto打单-提醒");

// One column of the new order, its value, and the name of the field the user knows it by.
struct Value
{
    const char *column;
    QString value;
    const char *field;
};

} // namespace

ManualEntry::ManualEntry(MainShell &shell, ManualEntryHost &host, OrderListAccess &list, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_list(list)
{}

ManualEntry::~ManualEntry()
{
    // The pointer is null if the window already deleted itself on close, and deleting null does
    // nothing.
    delete m_form.data();
}

Form_sglr *ManualEntry::form()
{
    if (!m_form) {
        // Parented to the main window, yet it is a separate top-level window because Form_sglr
        // uses Qt::Dialog.
        m_form = new Form_sglr(m_shell.mainWindow());
        connect(m_form, &Form_sglr::saveRequested, this, [this](bool close) {
            if (close) {
                // Hidden before storing, so addinfo's messages appear over the main window; a
                // failed check brings the form back.
                m_form->hide();
                m_shell.showMainWindow();
            }
            addinfo();
        });
        // After a user close the window is deleted, so the next form() call builds an empty one.
        connect(m_form, &Form_sglr::closed, this, [this] { m_shell.showMainWindow(); });
    }
    return m_form;
}

void ManualEntry::Menu_manual_entry()
{
    // Without senders the window never opens. "Yes" only opens the sender editor.
    if (!m_host.hasSenders()) {
        const int answer = m_shell.msgBox(QStringLiteral("初次使用，您需要设置发件人信息！\r\n"
                                                         "如果您现在设置，请点“是”，否则点“否”。"),
                                          MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation, MsgTitle);
        if (answer == MsgBoxAnswer::Yes)
            m_host.openSenderEditor();
        return;
    }
    Form_sglr *f = form();
    const QStringList keys = m_host.senderKeys();
    f->Combo_fjr->clear();
    f->Combo_fjr->addItems(keys);
    // Index 0 when there are keys, none otherwise. The sender field is copied by hand because a
    // change from code does not fire textActivated.
    f->Combo_fjr->setCurrentIndex(keys.isEmpty() ? -1 : 0);
    f->Text_Me_id_NEW->setText(f->Combo_fjr->currentText());
    f->Text_Me_id_NEW->setCursorPosition(0);

    const QStringList couriers = m_host.deliveryListNames();
    // With no names, the old items stay, a download is offered, and the window opens anyway.
    if (!couriers.isEmpty()) {
        f->Combo_kdgs->clear();
        f->Combo_kdgs->addItems(couriers);
        // No courier chosen yet: the courier plan decides unless the user picks one.
        f->Combo_kdgs->setCurrentIndex(-1);
        // The editable combo could still show typed text after the index is cleared, so the edit
        // text is emptied as well.
        f->Combo_kdgs->setEditText(QString());
    } else {
        const int answer = m_shell.msgBox(QStringLiteral("您还没有下载快递单据模版！现在下载吗？"),
                                          MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation, MsgTitle);
        if (answer == MsgBoxAnswer::Yes)
            m_host.openTemplateDownload();
    }
    f->show();
    f->raise();
    m_shell.hideMainWindow();
}

void ManualEntry::showFormAgain()
{
    form()->show();
    form()->raise();
    m_shell.hideMainWindow();
}

void ManualEntry::addinfo()
{
    Form_sglr *f = form();
    bool handled = false;
    // handled turns true only once the row is inserted, so a failure in the later message or
    // requery does not bring the window back.
    const bool ok = trap("177", [&] {
        if (Vb::Trim(f->Text_Me_id_NEW->text()).isEmpty())
            f->Text_Me_id_NEW->setText(f->Combo_fjr->currentText());
        if (Vb::Trim(f->Text_Me_id_NEW->text()).isEmpty()) {
            showFormAgain();
            m_shell.msgBox(QStringLiteral("请选择发件人ID，再保存!"), MsgBoxStyle::Exclamation, Hint);
            return;
        }
        if (Vb::Trim(f->Text_buy_address_NEW->text()).isEmpty() || Vb::Trim(f->Text_buy_name_NEW->text()).isEmpty()) {
            showFormAgain();
            m_shell.msgBox(QStringLiteral("买家地址和姓名都不能为空,请填完整再保存!"), MsgBoxStyle::Exclamation, Hint);
            return;
        }
        const QString sender = f->Text_Me_id_NEW->text();
        const QString goods = f->goodsText();
        // Reads the seller's contents-name file. An unreadable file throws and ends the save with
        // nothing stored.
        const QString contents = Njpm_ForOrder(sender, goods);

        // The address is split when no region was typed (or the regions an earlier split filled
        // in belong to another address); the window then shows the parts.
        EntryAddress::Boxes boxes{f->Text_buy_address_sheng->text(), f->Text_buy_address_shi->text(),
                                  f->Text_buy_address_xian->text(), f->Text_buy_address_NEW->text()};
        const QString destination = m_address.settle(boxes, m_host.areaTable());
        for (auto [box, text] :
             {std::pair{f->Text_buy_address_sheng, &boxes.province}, std::pair{f->Text_buy_address_shi, &boxes.city},
              std::pair{f->Text_buy_address_xian, &boxes.county}, std::pair{f->Text_buy_address_NEW, &boxes.address}}) {
            // Only boxes whose text differs from the settled parts are rewritten.
            if (box->text() != *text)
                box->setText(*text);
        }
        // An empty destination box takes the one of the address, as a captured order's does.
        QString endPlace = f->Text_end->text();
        if (Vb::Trim(endPlace).isEmpty())
            endPlace = destination;

        // The courier plan reads the address as split.
        QString courier = Vb::Trim(f->Combo_kdgs->currentText());
        if (courier.isEmpty()) {
            QString message;
            // Asked with the destination box as typed, followed by the split parts; the message it
            // returns is not shown.
            courier =
                m_host.KDFA(message, f->Text_end->text() + boxes.province + boxes.city + boxes.county + boxes.address);
        }

        // One table drives both the width check and the insert, so their columns and values stay
        // in the same order.
        const std::array<Value, 16> values{{
            {"buy_njpm", contents, "内件品名"},
            {"my_id", f->Text_Me_id_NEW->text(), "发件人ID号"},
            {"order_sign", f->Text_order_sign_NEW->text(), "订单标志"},
            {"buy_id", f->Text_buy_id_NEW->text(), "买家ID号"},
            {"buy_name", f->Text_buy_name_NEW->text(), "买家姓名"},
            {"buy_phone1", f->Text_buy_phone1_NEW->text(), "买家电话1"},
            {"buy_phone2", f->Text_buy_phone2_NEW->text(), "买家电话2"},
            {"buy_zipcode", f->Text_buy_zipcode_NEW->text(), "邮政编码"},
            {"delivery", courier, "快递模版"},
            {"buy_address_sheng", f->Text_buy_address_sheng->text(), "收件省份"},
            {"buy_address_shi", f->Text_buy_address_shi->text(), "收货市"},
            {"buy_address_xian", f->Text_buy_address_xian->text(), "收货区"},
            {"buy_end", endPlace, "终到地"},
            {"buy_address", f->Text_buy_address_NEW->text(), "收货详址"},
            {"wuliu_code", f->Text_order_wuliu_code->text(), "快递单号"},
            {"buy_goods", goods, "商品内容"},
        }};
        // Every value is checked before anything is stored: an insert that fails after the
        // window was hidden would lose the order without a word.
        for (const Value &v : values) {
            const int limit = OrderRecord::width(QString::fromLatin1(v.column));
            // A limit of 0 or less means the width is not checked. With a limit of 20, a
            // 25-character name stops the save with a message naming 20 and 25.
            if (limit > 0 && Vb::Len(v.value) > limit) {
                showFormAgain();
                m_shell.msgBox(QString::fromUtf8(v.field) +
                                   QStringLiteral("最多只能填%1个字，现在是%2个字，请修改后再保存!")
                                       .arg(limit)
                                       .arg(Vb::Len(v.value)),
                               MsgBoxStyle::Exclamation, Hint);
                return;
            }
        }
        // Column names come from the fixed literals above; typed text goes only into bound values,
        // not into the statement text.
        QStringList columns, marks;
        QVariantList bound;
        for (const Value &v : values) {
            columns << QString::fromLatin1(v.column);
            marks << QStringLiteral("?");
            bound << v.value;
        }
        Database::execute(QStringLiteral("INSERT INTO order_data(%1) VALUES (%2)")
                              .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          bound);
        handled = true;
        m_shell.msgBox(QStringLiteral("增加成功!"), MsgBoxStyle::Exclamation, Hint);

        m_list.requeryWithoutSellerTerm();
    });
    // A failed store keeps what was typed in front of the user.
    if (!ok && !handled)
        showFormAgain();
}
