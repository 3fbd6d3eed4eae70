#include "import/OrderImporter.h"

#include "capture/AreaTable.h"
#include "common/DbBinding.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "common/VbError.h"

#include <QSqlError>

namespace {

QString cut(const QString &s, int n)
{
    return s.size() > n ? s.left(n) : s;
}

void run(QSqlQuery &q, const QVariantList &values)
{
    DbBinding::bindAll(q, values);
    if (!q.exec())
        throw VbError(-2147467259, q.lastError().text());
}

std::unique_ptr<QSqlQuery> prepared(const QString &sql)
{
    auto q = std::make_unique<QSqlQuery>(Database::conn());
    if (!q->prepare(sql))
        throw VbError(-2147467259, q->lastError().text());
    return q;
}

const QString Fields = QStringLiteral("id, order_sign, buy_id, buy_ly, buy_goods, hb_dj_id");

} // namespace

OrderImporter::OrderImporter(Options options)
    : m_options(std::move(options))
{}

OrderImporter::~OrderImporter()
{
    if (m_open)
        rollback();
}

void OrderImporter::begin()
{
    m_find = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE buy_name = ? AND buy_address_sheng = ? AND "
                                     "buy_address_shi = ? AND buy_address_xian = ? AND buy_address = ? "
                                     "ORDER BY id LIMIT 1")
                          .arg(Fields));
    m_byId = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(Fields));
    m_insert = prepared(QStringLiteral(
        "INSERT INTO order_data (my_id, order_sign, buy_id, buy_name, buy_phone1, buy_phone2, buy_zipcode, wuliu_code, "
        "buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, delivery, buy_end, buy_goods, buy_njpm, "
        "buy_ly, hb_dj_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    m_merge = prepared(QStringLiteral(
        "UPDATE order_data SET dj_type = coalesce(dj_type, 0) + 1, my_id = ?, order_sign = ?, buy_id = ?, "
        "buy_name = ?, buy_phone1 = ?, buy_phone2 = ?, buy_zipcode = ?, wuliu_code = ?, buy_address_sheng = ?, "
        "buy_address_shi = ?, buy_address_xian = ?, buy_address = ?, delivery = ?, buy_end = ?, buy_goods = ?, "
        "buy_njpm = ?, buy_ly = ?, hb_dj_id = ? WHERE id = ?"));
    m_continue = prepared(QStringLiteral("UPDATE order_data SET dj_type = coalesce(dj_type, 0) + 1, my_id = ?, "
                                         "buy_goods = ?, buy_njpm = ?, buy_ly = ?, hb_dj_id = ? WHERE id = ?"));
    if (!Database::conn().transaction())
        throw VbError(-2147467259, Database::conn().lastError().text());
    m_open = true;
    m_storedMarks.clear();
    auto marks = prepared(QStringLiteral("SELECT order_sign FROM order_data WHERE my_id = ? AND order_sign <> ''"));
    run(*marks, {m_options.sender});
    while (marks->next()) {
        const QString sign = marks->value(0).toString();
        m_storedMarks.insert(sign);
        // A merge of the import stores "old/new".
        if (sign.contains(u'/')) {
            for (const QString &part : sign.split(u'/', Qt::SkipEmptyParts))
                m_storedMarks.insert(part);
        }
    }
}

void OrderImporter::commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (!Database::conn().commit())
        throw VbError(-2147467259, Database::conn().lastError().text());
}

void OrderImporter::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    Database::conn().rollback();
}

bool OrderImporter::readTarget(QSqlQuery &q, Target &t)
{
    if (!q.next())
        return false;
    t.id = q.value(0).toLongLong();
    t.order_sign = q.value(1).toString();
    t.buy_id = q.value(2).toString();
    t.buy_ly = q.value(3).toString();
    t.buy_goods = q.value(4).toString();
    t.hb_dj_id = q.value(5).toString();
    q.finish();
    return true;
}

OrderImporter::Outcome OrderImporter::store(int rowNumber, Record f)
{
    for (QString &v : f)
        v = Vb::Trim(v);
    for (int i : {3, 8, 9, 10, 11})
        f[i].replace(u'\'', u'‘');
    for (int i : {3, 8, 9, 10})
        f[i] = cut(f[i], 100);
    f[11] = cut(f[11], 255);

    const bool hasAddress = !(f[8] + f[9] + f[10] + f[11]).isEmpty();
    const bool continuation = !hasAddress && !f[12].isEmpty();
    const QString mark = cut(f[1], 100);
    if ((hasAddress || continuation) &&
        ((!mark.isEmpty() && m_storedMarks.contains(mark)) || (continuation && m_afterRepeat))) {
        m_afterRepeat = true;
        ++m_repeats;
        return Outcome::Repeat;
    }
    if (hasAddress)
        m_afterRepeat = false;

    Outcome kind = Outcome::New;
    Target t;
    try {
        if (hasAddress) {
            if (m_options.mergeSameReceiver) {
                run(*m_find, {f[3], f[8], f[9], f[10], f[11]});
                if (readTarget(*m_find, t))
                    kind = Outcome::Merged;
            }
        } else if (!f[12].isEmpty()) {
            // A continuation row belongs to the order this run stored last; without one it
            // would land in an order of another source.
            if (m_lastNew == 0) {
                ++m_lost;
                return Outcome::Lost;
            }
            run(*m_byId, {m_lastNew});
            if (!readTarget(*m_byId, t)) {
                ++m_lost;
                return Outcome::Lost;
            }
            kind = Outcome::Continued;
        } else {
            return Outcome::Skipped;
        }
    } catch (const VbError &) {
        ++m_lost;
        return Outcome::Lost;
    }

    Database::execute(QStringLiteral("SAVEPOINT import_row"));
    try {
        write(rowNumber, kind, t, f);
        Database::execute(QStringLiteral("RELEASE import_row"));
    } catch (const std::exception &) {
        quietTrap([] {
            Database::execute(QStringLiteral("ROLLBACK TO import_row"));
            Database::execute(QStringLiteral("RELEASE import_row"));
        });
        ++m_lost;
        return Outcome::Lost;
    }
    if (kind == Outcome::New)
        ++m_stored;
    else
        ++m_merged;
    return kind;
}

void OrderImporter::write(int rowNumber, Outcome kind, const Target &t, Record &f)
{
    const QString &sender = m_options.sender;
    if (kind == Outcome::Merged) {
        f[1] = t.order_sign + u'/' + f[1];
        f[2] = t.buy_id + u'/' + f[2];
    }
    if (kind != Outcome::New) {
        if (Vb::InStr(t.buy_ly, f[13]) > 0)
            f[13] = t.buy_ly;
        else
            f[13] = t.buy_ly + u' ' + f[13];
        // Goods glued without a separator would read as one title.
        const QString join =
            m_options.goodsOnNewLine || m_options.goodsJoin.isEmpty() ? QStringLiteral("\r\n") : m_options.goodsJoin;
        f[12] = t.buy_goods + join + f[12];
    }
    const QString rowRef = m_options.rowRefPrefix + u'/' + QString::number(rowNumber);
    if (kind == Outcome::Continued) {
        run(*m_continue, {sender, f[12], QString(), f[13], rowRef, t.id});
        return;
    }

    for (int i : {1, 2, 4, 5, 6})
        f[i] = cut(f[i], 100);
    f[7] = cut(f[7], 20);
    if (f[8].isEmpty() && f[9].isEmpty() && f[10].isEmpty())
        Address_Split_Excel(m_options.areas, f[11], f);
    if (Vb::Trim(f[15]).isEmpty())
        f[15] = f[8] + u' ' + f[9] + u' ' + f[10];
    const QVariantList common{sender, f[1],  f[2],  f[3],  f[4],  f[5],  f[6],      f[7], f[8],
                              f[9],   f[10], f[11], f[14], f[15], f[12], QString(), f[13]};
    if (kind == Outcome::New) {
        QVariantList values = common;
        values << rowRef;
        run(*m_insert, values);
        m_lastNew = m_insert->lastInsertId().toLongLong();
    } else {
        QVariantList values = common;
        values << t.hb_dj_id + u'/' + QString::number(rowNumber) << t.id;
        run(*m_merge, values);
    }
}

void OrderImporter::Address_Split_Excel(const AreaTable *areas, QString &address, Record &f)
{
    if (!areas) {
        address.remove(u' ');
        return;
    }
    QString endPlace;
    quietTrap([&] { areas->walk(address, f[8], f[9], f[10], endPlace); });
}
