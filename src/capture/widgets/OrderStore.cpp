#include "capture/widgets/OrderStore.h"

#include "capture/AreaTable.h"
#include "capture/CaptureHistory.h"
#include "capture/CaptureHost.h"
#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "common/WholeFile.h"
#include "orders/ContentsNames.h"
#include "orders/ListState.h"
#include "orders/OrderListAccess.h"
#include "orders/OrderRecord.h"
#include "sellers/SellerAccess.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

#include <QComboBox>
#include <QHash>

namespace {

// The orders of a run go into the table in transactions: one write to disk for the stretch of
// orders between two waits for the user, not one per order. Before anything that may wait
// (the seller panel, a message of the courier choice) or open a transaction of its own (the
// buyer merge), the orders so far are committed; a failure commits what was stored before it.
class Batch
{
public:
    // `stored` counts the orders written so far; `kept` takes its value at each commit.
    Batch(const int &stored, int &kept)
        : m_stored(stored)
        , m_kept(kept)
    {}
    ~Batch() { quietTrap([this] { commit(); }); }
    void begin()
    {
        if (m_open)
            return;
        if (!Database::conn().transaction())
            throw DbError::fromSql(Database::conn().lastError());
        m_open = true;
    }
    void commit()
    {
        if (!m_open)
            return;
        m_open = false;
        if (!Database::conn().commit()) {
            const QSqlError error = Database::conn().lastError();
            Database::conn().rollback();
            throw DbError::fromSql(error);
        }
        m_kept = m_stored;
    }

private:
    const int &m_stored;
    int &m_kept;
    bool m_open = false;
};

const QString kOrderMark = QStringLiteral("{|D|}");
const QString kFieldMark = QStringLiteral("{|B|}");
const QString kStoreTitle = QStringLiteral("Velto打单");

// The columns of one new order, in the order they are written, with the values that fit.
class NewRow
{
public:
    explicit NewRow(QString &note)
        : m_note(note)
    {}

    // A text value; one longer than its limit is left out and noted. Without a limit of its
    // own the column's width applies (so a value never fails the row).
    void text(const QString &column, const QString &value, int limit)
    {
        if (limit <= 0)
            limit = OrderRecord::width(column);
        const qsizetype length = Vb::Len(value);
        if (limit > 0 && length > limit) {
            m_note += OrderRecord::overLengthNote(column, length);
            return;
        }
        set(column, value);
    }
    void set(const QString &column, const QVariant &value)
    {
        m_columns << column;
        m_values << value;
    }
    void insert() const
    {
        const QStringList marks(m_columns.size(), QStringLiteral("?"));
        Database::execute(QStringLiteral("INSERT INTO order_data(%1) VALUES (%2)")
                              .arg(m_columns.join(u','), marks.join(u',')),
                          m_values);
    }

private:
    QString &m_note;
    QStringList m_columns;
    QVariantList m_values;
};

bool orderExists(const QString &orderSign)
{
    return Database::scalar(QStringLiteral("SELECT id FROM order_data WHERE order_sign = ? LIMIT 1"), {orderSign})
        .isValid();
}

} // namespace

OrderStore::OrderStore(MainShell &shell, CaptureHost &host)
    : m_shell(shell)
    , m_host(host)
{}

QString OrderStore::KeepNum(const QString &text)
{
    QString digits;
    trap("A21", [&] {
        // The count was a 16-bit number.
        if (text.size() > 32767)
            throw VbError::overflow();
        for (const QChar c : text) {
            if (c.unicode() >= 48 && c.unicode() <= 57)
                digits += c;
        }
    });
    return digits;
}

QString OrderStore::countsText(const Counts &c)
{
    return QStringLiteral("提示:本次提取订单%1个，重复订单%2个，有效订单%3个。  ")
        .arg(c.stored + c.repeats)
        .arg(c.repeats)
        .arg(c.stored);
}

int OrderStore::RuKU(const QString &recordText)
{
    m_counts = {};
    // The orders that reached the file: a run that fails counts only those.
    int kept = 0;
    int failure = 0;
    QString failureText;
    trap("A20", [&] {
      try {
        Ruku_Note.clear();
        CaptureHistory history;
        QHash<QString, ContentsNameRule> rules;
        QString lastKey;
        QString lastAddress;
        Batch batch(m_counts.stored, kept);
        SellerResolver resolver(m_host.sellers().senderTable(), [&](const QString &pageId) {
            batch.commit();
            return askSeller(pageId);
        });

        const QStringList orders = Vb::Split(recordText, kOrderMark);
        for (qsizetype i = 1; i < orders.size(); ++i) {
            QStringList F = Vb::Split(orders.at(i), kFieldMark);
            if (F.size() < 15) {
                // Not an order record: the others are stored all the same.
                Err_Log(QStringLiteral("A20"), VbErr::Subscript,
                        QStringLiteral("订单字段不足15个：") + Vb::Left(orders.at(i), 60));
                continue;
            }
            batch.begin();
            if (!F[1].isEmpty() && orderExists(F[1])) {
                ++m_counts.skipped;
                continue;
            }
            resolver.resolve(F[0], My_id_select);
            lastKey = F[0];
            lastAddress = F[11];
            if (!F[1].isEmpty() && history.contains(F[0], F[1])) {
                ++m_counts.repeats;
                continue;
            }
            history.add(F[0], F[1]);

            // The seller's contents-name file is read once per run.
            auto rule = rules.find(F[0]);
            if (rule == rules.end())
                rule = rules.insert(F[0], ContentsNameRule::read(F[0]));
            F << rule->nameFor(F[12]); // F(15): the contents name
            if (!m_host.sellers().courierChoiceReady())
                batch.commit();
            batch.begin();
            storeOrder(F);
            ++m_counts.stored;
        }
        batch.commit();

        My_id_select.clear();
        for (const QString &key : history.write())
            Err_Log(QStringLiteral("A20"), VbErr::PathAccess, QStringLiteral("提取记录未能保存：") + key);

        // A run in which no order got a seller filters and merges nothing.
        if (!lastKey.isEmpty()) {
            showSellerList(lastKey);
            mergeBuyers(lastKey, lastAddress);
        }

        OrderListAccess &list = m_host.orderList();
        list.reopenListQuery();
        list.showRowButtons();
        list.showinfo(list.state().Page_now);

        m_host.showProgress(countsText(m_counts));
        m_host.progressShownForCapture();
        m_shell.setGuideStep(1);

        if (m_counts.stored == 0 && m_counts.repeats == 0 && m_counts.skipped != 0)
            m_shell.msgBox(QStringLiteral("提取过的订单有[%1]个不能重复提取，请在软件界面的上部[筛选]里面查找，找到后，勾选，打印！")
                               .arg(m_counts.skipped),
                           MsgBoxStyle::Information, kStoreTitle);

        SellerAccess &sellers = m_host.sellers();
        QString key = lastKey;
        if (!lastKey.isEmpty() && sellers.Delivery(key, 0, QString()).isEmpty()) {
            sellers.addSender(lastKey);
            m_shell.msgBox(QStringLiteral("【无障碍使用软件引导】\r\n\r\n") + lastKey +
                               QStringLiteral(" 的信息没有设置。\r\n点击[确定]马上设置。\r\n\r\n"
                                              "将来如果需要修改，可以在[设置]菜单中的[发件人信息]中修改。"),
                           MsgBoxStyle::Information, kStoreTitle);
            sellers.openSenderEditor(lastKey);
        }

        if (!Ruku_Note.isEmpty()) {
            m_host.showProgress(QStringLiteral("提示：解码文件需要更新，请上传网页信息，以便为您编制解码\r\n"
                                               "       文件，编制约需2-24小时。下一次就可以自动提取了。"));
            if (openUploadForm)
                openUploadForm();
            m_host.hideProgress();
        }
      } catch (const VbError &e) {
          failure = e.number();
          failureText = e.description();
          throw;
      }
    });
    if (failure != 0 && m_counts.stored != kept) {
        // Orders that did not reach the file are not reported as stored; the user is told,
        // also when the log cannot be written (a full disk).
        m_counts.stored = kept;
        m_host.hideProgress();
        const QString why = failure == VbErr::DiskFull
                                ? QStringLiteral("磁盘已满，订单无法保存。请清理磁盘、腾出空间后重新提取。")
                                : QStringLiteral("保存订单时出错：") + failureText;
        m_shell.msgBox(QStringLiteral("本次提取的订单没有全部保存（已保存%1个）。\r\n").arg(kept) + why,
                       MsgBoxStyle::Exclamation, kStoreTitle);
        // The user now knows the disk is full: the run's files say no more about it.
        if (failure == VbErr::DiskFull)
            DiskFullNotice::told();
    }
    return m_counts.stored;
}

void OrderStore::storeOrder(QStringList &F)
{
    NewRow row(Ruku_Note);
    row.text(QStringLiteral("buy_njpm"), Vb::Trim(F[15]), 0);
    auto limited = [&](const char *column, const QString &value) {
        const QString c = QString::fromLatin1(column);
        row.text(c, value, OrderRecord::captureLimit(c));
    };
    limited("my_id", F[0]);
    limited("order_sign", F[1]);
    QString digits = KeepNum(F[14]);
    if (digits.isEmpty())
        digits = KeepNum(F[1]);
    if (!digits.isEmpty()) {
        if (const auto numSign = OrderRecord::numSignOf(digits))
            row.set(QStringLiteral("NumSign"), *numSign);
    }
    limited("buy_id", F[2]);
    row.set(QStringLiteral("buy_ly"), F[13]);
    row.set(QStringLiteral("seller_mem"), F[14]);
    limited("buy_name", F[3]);
    limited("buy_phone1", F[4]);
    limited("buy_phone2", F[5]);
    limited("buy_zipcode", F[6]);
    limited("wuliu_code", F[7]);
    if (F[8].isEmpty() && F[9].isEmpty() && F[10].isEmpty()) {
        // An address in one piece is split; the parts go in without the capture's limits.
        QString endPlace;
        m_host.areaTable().Address_Split(F[11], F[8], F[9], F[10], endPlace);
        row.text(QStringLiteral("buy_address_sheng"), F[8], 0);
        row.text(QStringLiteral("buy_address_shi"), F[9], 0);
        row.text(QStringLiteral("buy_address_xian"), F[10], 0);
        row.text(QStringLiteral("buy_address"), F[11], 0);
        row.text(QStringLiteral("buy_end"), endPlace, 0);
    } else {
        limited("buy_address", F[11]);
        limited("buy_address_sheng", F[8]);
        limited("buy_address_shi", F[9]);
        limited("buy_address_xian", F[10]);
        const QString endPlace = AreaTable::endPlaceOf(F[9], F[10]);
        if (!endPlace.isEmpty())
            row.text(QStringLiteral("buy_end"), endPlace, 0);
    }
    row.set(QStringLiteral("buy_goods"), F[12]);
    QString message = F[13];
    row.text(QStringLiteral("delivery"), m_host.sellers().KDFA(message, F[8] + F[9] + F[10] + F[11]), 0);
    row.insert();
}

void OrderStore::showSellerList(const QString &sellerKey)
{
    m_host.orderList().showSellerUnprinted(sellerKey);
}

void OrderStore::mergeBuyers(const QString &sellerKey, const QString &address)
{
    // The unprinted, never split orders of the seller (or at the address), newest first,
    // grouped by equal buyer account: each group of two or more becomes one parcel.
    m_host.orderList().mergeBuyerOrders(sellerKey, address);
}
