#include "import/OrderImporter.h"

#include "capture/AreaTable.h"
#include "common/DbBinding.h"
#include "common/ErrLog.h"
#include "common/DbError.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "orders/IdList.h"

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
        throw DbError::fromSql(q.lastError());
}

std::unique_ptr<QSqlQuery> prepared(const QString &sql)
{
    auto q = std::make_unique<QSqlQuery>(Database::conn());
    if (!q->prepare(sql))
        throw DbError::fromSql(q->lastError());
    return q;
}

const QString Fields = QStringLiteral("id, my_id, order_sign, buy_id, buy_phone1, buy_phone2, buy_zipcode, "
                                      "wuliu_code, delivery, buy_end, buy_ly, buy_goods, hb_dj_id, dj_type");

const QString CrLf = QStringLiteral("\r\n");

bool blank(const QString &s)
{
    return Vb::Trim(s).isEmpty();
}

// A stored value stays; an empty one is filled.
QString kept(const QString &stored, const QString &value)
{
    return blank(stored) ? value : stored;
}

// Order marks (and buyer fields) are joined with "/", each mark once.
QString joinMark(const QString &stored, const QString &mark)
{
    if (mark.isEmpty() || stored.split(u'/').contains(mark))
        return stored;
    return stored.isEmpty() ? mark : stored + u'/' + mark;
}

QString joinMessage(const QString &stored, const QString &message)
{
    if (message.isEmpty() || stored.contains(message))
        return stored;
    return stored.isEmpty() ? message : stored + u' ' + message;
}

// Whether `goods` stands in `stored` whole: from a line start or a join to a line end or a join.
bool holdsWhole(const QString &stored, const QString &goods, const QString &join)
{
    const auto endsWithBreak = [&](QStringView head) {
        return head.isEmpty() || head.endsWith(CrLf) || (!join.isEmpty() && head.endsWith(join));
    };
    const auto startsWithBreak = [&](QStringView tail) {
        return tail.isEmpty() || tail.startsWith(CrLf) || (!join.isEmpty() && tail.startsWith(join));
    };
    for (qsizetype at = stored.indexOf(goods); at >= 0; at = stored.indexOf(goods, at + 1)) {
        if (endsWithBreak(QStringView(stored).left(at)) && startsWithBreak(QStringView(stored).mid(at + goods.size())))
            return true;
    }
    return false;
}

} // namespace

OrderImporter::OrderImporter(Options options)
    : m_options(std::move(options))
{}

OrderImporter::~OrderImporter()
{
    if (m_open)
        rollback();
}

QString OrderImporter::sheetRef() const
{
    const qsizetype s = m_options.rowRefPrefix.lastIndexOf(QStringLiteral("|S|"));
    return s < 0 ? m_options.rowRefPrefix : m_options.rowRefPrefix.left(s + 3);
}

void OrderImporter::begin()
{
    // Printed orders and orders a merge of the list absorbed take nothing more.
    m_find = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE buy_name = ? AND buy_address_sheng = ? AND "
                                     "buy_address_shi = ? AND buy_address_xian = ? AND buy_address = ? AND "
                                     "coalesce(kd_sign, 0) = 0 AND coalesce(fh_sign, 0) = 0 AND "
                                     "coalesce(dj_type, 0) >= 0 ORDER BY id LIMIT 1")
                          .arg(Fields));
    m_byId = prepared(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(Fields));
    m_receiver = prepared(QStringLiteral("SELECT buy_name, buy_phone1, buy_phone2, buy_address_sheng, buy_address_shi, "
                                         "buy_address_xian, buy_address, buy_goods, order_sign, buy_id, dj_type "
                                         "FROM order_data WHERE id = ?"));
    m_insert = prepared(QStringLiteral(
        "INSERT INTO order_data (my_id, order_sign, buy_id, buy_name, buy_phone1, buy_phone2, buy_zipcode, wuliu_code, "
        "buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, delivery, buy_end, buy_goods, buy_njpm, "
        "buy_ly, hb_dj_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Name, address and contents name stay as stored: the name and address are the row's own.
    m_merge = prepared(QStringLiteral(
        "UPDATE order_data SET dj_type = coalesce(dj_type, 0) + ?, my_id = ?, order_sign = ?, buy_id = ?, "
        "buy_phone1 = ?, buy_phone2 = ?, buy_zipcode = ?, wuliu_code = ?, delivery = ?, buy_end = ?, buy_goods = ?, "
        "buy_ly = ?, hb_dj_id = ? WHERE id = ?"));
    m_continue = prepared(QStringLiteral("UPDATE order_data SET dj_type = coalesce(dj_type, 0) + ?, order_sign = ?, "
                                         "buy_id = ?, buy_goods = ?, buy_ly = ?, hb_dj_id = ? WHERE id = ?"));
    if (!Database::conn().transaction())
        throw DbError::fromSql(Database::conn().lastError());
    m_open = true;
    loadStored();
}

void OrderImporter::loadStored()
{
    m_byNumber.clear();
    m_bySheetRow.clear();
    // The order numbers of every order, whoever's (a merge goes into any seller's order): the
    // marks and buyer fields, each part of one a merge joined.
    auto numbers = prepared(QStringLiteral("SELECT id, order_sign, buy_id FROM order_data"));
    run(*numbers, {});
    while (numbers->next()) {
        const qint64 id = numbers->value(0).toLongLong();
        for (int c : {1, 2}) {
            for (const QString &part : numbers->value(c).toString().split(u'/', Qt::SkipEmptyParts)) {
                QVector<qint64> &ids = m_byNumber[part];
                if (!ids.contains(id))
                    ids << id;
            }
        }
    }
    // The rows of this sheet already stored: "path|F|sheet|S|letters/letters|L|/2/5...". The
    // letters of the write-back columns may have changed since.
    const QString ref = sheetRef();
    auto rows = prepared(QStringLiteral("SELECT id, hb_dj_id FROM order_data WHERE instr(hb_dj_id, ?) = 1"));
    run(*rows, {ref});
    while (rows->next()) {
        const qint64 id = rows->value(0).toLongLong();
        const QString rest = rows->value(1).toString().mid(ref.size());
        const qsizetype list = rest.indexOf(QStringLiteral("|L|"));
        if (list < 0 || rest.left(list).contains(u'|'))
            continue;
        for (const QString &n : rest.mid(list + 3).split(u'/', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int row = n.toInt(&ok);
            if (ok)
                m_bySheetRow[row] << id;
        }
    }
}

void OrderImporter::commit()
{
    if (!m_open)
        return;
    m_open = false;
    if (!Database::conn().commit())
        throw DbError::fromSql(Database::conn().lastError());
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
    QString *fields[] = {&t.my_id,      &t.order_sign, &t.buy_id,  &t.buy_phone1, &t.buy_phone2, &t.buy_zipcode,
                         &t.wuliu_code, &t.delivery,   &t.buy_end, &t.buy_ly,     &t.buy_goods,  &t.hb_dj_id};
    for (int i = 0; i < 12; ++i)
        *fields[i] = q.value(i + 1).toString();
    t.djType = q.value(13).toInt();
    q.finish();
    return true;
}

bool OrderImporter::isRepeat(int rowNumber, const Record &f)
{
    QVector<qint64> candidates = m_bySheetRow.value(rowNumber);
    for (int code : {1, 2}) {
        if (!f[code].isEmpty())
            candidates += m_byNumber.value(f[code]);
    }
    const QString join = goodsJoin();
    for (qint64 id : std::as_const(candidates)) {
        run(*m_receiver, {id});
        if (!m_receiver->next())
            continue;
        QStringList stored;
        for (int c = 0; c < 11; ++c)
            stored << m_receiver->value(c).toString();
        m_receiver->finish();
        // The row comes back unchanged: each cell it has is as stored. An order several rows
        // went into keeps the phones it had; its marks and goods hold each row's whole.
        const bool gathered = stored[10].toInt() > 0;
        const QStringList marks = stored[8].split(u'/') + stored[9].split(u'/');
        const auto same = [&](int code, int column) { return f[code].isEmpty() || f[code] == stored[column]; };
        const auto phone = [&](int code, int column) {
            return same(code, column) || (gathered && !stored[column].isEmpty());
        };
        if (stored[0].compare(f[3], Qt::CaseInsensitive) == 0 && phone(4, 1) && phone(5, 2) &&
            f[8] == stored[3] && f[9] == stored[4] && f[10] == stored[5] && f[11] == stored[6] &&
            (f[12].isEmpty() || holdsWhole(stored[7], f[12], join)) && (f[1].isEmpty() || marks.contains(f[1])) &&
            (f[2].isEmpty() || marks.contains(f[2])))
            return true;
    }
    return false;
}

QString OrderImporter::goodsJoin() const
{
    // Goods glued without a separator would read as one title.
    return m_options.goodsOnNewLine || m_options.goodsJoin.isEmpty() ? CrLf : m_options.goodsJoin;
}

OrderImporter::Outcome OrderImporter::store(int rowNumber, Record f)
{
    for (QString &v : f)
        v = Vb::Trim(v);
    for (int i : {3, 8, 9, 10, 11})
        f[i].replace(u'\'', u'‘');
    for (int i : {1, 2, 3, 4, 5, 6, 8, 9, 10})
        f[i] = cut(f[i], 100);
    f[7] = cut(f[7], 20);
    f[11] = cut(f[11], 255);

    const bool hasAddress = !(f[8] + f[9] + f[10] + f[11]).isEmpty();
    if (!hasAddress && f[12].isEmpty())
        return Outcome::Skipped;

    Outcome kind = Outcome::New;
    Target t;
    try {
        if (hasAddress) {
            // The address as it will be stored: rows match the stored orders only so.
            if (f[8].isEmpty() && f[9].isEmpty() && f[10].isEmpty())
                Address_Split_Excel(m_options.areas, f[11], f);
            m_afterRepeat = isRepeat(rowNumber, f);
            if (m_afterRepeat) {
                m_lastTarget = 0;
                ++m_repeats;
                return Outcome::Repeat;
            }
            if (m_options.mergeSameReceiver) {
                run(*m_find, {f[3], f[8], f[9], f[10], f[11]});
                if (readTarget(*m_find, t))
                    kind = Outcome::Merged;
            }
        } else {
            if (m_afterRepeat) {
                ++m_repeats;
                return Outcome::Repeat;
            }
            // A continuation row belongs to the order the row above it went to, new or merged;
            // without one it would land in an order of another source.
            if (m_lastTarget == 0) {
                ++m_lost;
                return Outcome::Lost;
            }
            run(*m_byId, {m_lastTarget});
            if (!readTarget(*m_byId, t)) {
                ++m_lost;
                return Outcome::Lost;
            }
            kind = Outcome::Continued;
        }
    } catch (const VbError &) {
        if (hasAddress)
            m_lastTarget = 0; // its continuation rows are lost with it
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
        if (hasAddress)
            m_lastTarget = 0;
        ++m_lost;
        return Outcome::Lost;
    }
    if (kind == Outcome::New)
        ++m_stored;
    else
        ++m_merged;
    if (kind != Outcome::Continued)
        m_lastTarget = kind == Outcome::New ? m_insertedId : t.id;
    return kind;
}

void OrderImporter::write(int rowNumber, Outcome kind, const Target &t, Record &f)
{
    const QString &sender = m_options.sender;
    const QString row = QString::number(rowNumber);
    QString goods = f[12];
    QString message = f[13];
    if (kind != Outcome::New) {
        message = joinMessage(t.buy_ly, f[13]);
        const QString join = goodsJoin();
        if (f[12].isEmpty())
            goods = t.buy_goods;
        else if (!t.buy_goods.isEmpty())
            goods = t.buy_goods + join + f[12];
    }
    // The stored order's reference lists the row when it is one of this sheet's; an order of
    // another source or sheet keeps its own (a merge of the list keeps its ids there).
    const QString rowRef = m_options.rowRefPrefix + u'/' + row;
    QString ref = t.hb_dj_id;
    if (blank(ref))
        ref = rowRef;
    else if (ref.startsWith(sheetRef()))
        ref += u'/' + row;
    // dj_type counts the rows merged in; a main of a merge of the list keeps the count of its
    // own goods lines, which its split keeps.
    const int raise = t.djType > 0 && !IdList::linked(t.hb_dj_id).isEmpty() ? 0 : 1;
    if (kind == Outcome::Continued) {
        // A continuation row's own order number (a cell below merged cells) joins the marks.
        run(*m_continue, {raise, cut(joinMark(t.order_sign, f[1]), 100), cut(joinMark(t.buy_id, f[2]), 100), goods,
                          message, ref, t.id});
        return;
    }

    if (blank(f[15]))
        f[15] = f[8] + u' ' + f[9] + u' ' + f[10];
    // Without a template of the map the courier plan chooses, as for a captured order.
    const auto courier = [&] {
        if (!f[14].isEmpty() || !m_options.courier)
            return f[14];
        return m_options.courier(f[13], f[8] + f[9] + f[10] + f[11]);
    };
    if (kind == Outcome::New) {
        run(*m_insert, {sender, f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], courier(), f[15],
                        goods, QString(), message, rowRef});
        m_insertedId = m_insert->lastInsertId().toLongLong();
        return;
    }
    run(*m_merge,
        {raise, kept(t.my_id, sender), cut(joinMark(t.order_sign, f[1]), 100), cut(joinMark(t.buy_id, f[2]), 100),
         kept(t.buy_phone1, f[4]), kept(t.buy_phone2, f[5]), kept(t.buy_zipcode, f[6]), kept(t.wuliu_code, f[7]),
         blank(t.delivery) ? courier() : t.delivery, kept(t.buy_end, f[15]), goods, message, ref, t.id});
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
