/*
 * Builds the SQL text of the local database's layout as lists of statements: the CREATE TABLE
 * statements for a new file, the ALTER TABLE steps that bring an older file up to date, and the
 * indexes. Each list is built once, on its first call, and handed out by reference, so every
 * caller shares the one copy. Both the create list and the upgrade list build their columns
 * through textColumn and memoColumn, so a column that the upgrade adds to an old file gets the
 * same type, collation and width check as one created in a new file.
 */
#include "common/Schema.h"

// The name is used twice through the one %1. For example, ("kd_code", 50) gives "kd_code
// varchar(50) COLLATE NOCASE CHECK (length(kd_code) <= 50)". SQLite does not enforce a varchar
// length itself, so the CHECK is what rejects a longer value.
QString Schema::textColumn(const QString &name, int width)
{
    return QStringLiteral("%1 varchar(%2) COLLATE NOCASE CHECK (length(%1) <= %2)").arg(name).arg(width);
}

// There is no width and no check, so a memo takes text of any length. For example, "buy_goods"
// gives "buy_goods TEXT COLLATE NOCASE".
QString Schema::memoColumn(const QString &name)
{
    return QStringLiteral("%1 TEXT COLLATE NOCASE").arg(name);
}

namespace {

// The multi-argument arg() fills %1 and %2 in one pass, so a "%" inside a column definition is
// never substituted again. Names go in unquoted, so they must be plain identifiers.
QString table(const QString &name, const QStringList &columns)
{
    return QStringLiteral("CREATE TABLE %1(%2)").arg(name, columns.join(QStringLiteral(", ")));
}

// SQLite refuses ADD COLUMN for a column that already exists. The upgrade list counts on that
// failure to make a repeated step harmless.
QString addColumn(const QString &table, const QString &definition)
{
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, definition);
}

// Eight text columns of width 50 and no id column. The create list and the upgrade list both use
// it, so a file that gains the table later gets the same layout. In the upgrade list it is a plain
// CREATE TABLE, which fails once the table exists.
QString deliveryList()
{
    QStringList cols;
    for (const char *c : {"Delivery_Name", "Delivery_StartCode", "Delivery_Taobao_code", "Delivery_Taobao_id",
                          "Delivery_Taobao_name", "Delivery_Paipai_code", "Delivery_Paipai_id", "Delivery_Paipai_name"})
        cols << Schema::textColumn(QString::fromLatin1(c), 50);
    return table(QStringLiteral("Delivery_list"), cols);
}

// order_data, my_data and VqpoTj start with this column; PrintItem_data and Delivery_list have
// none.
const QString kId = QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT");
// SQLite takes a function call as a column default only inside parentheses. 'localtime' gives the
// local time rather than UTC.
const QString kNow = QStringLiteral("(datetime('now','localtime'))");

} // namespace

// The lambda runs once, at the first call. C++ static initialisation makes that one run hold
// across threads. The tables come in this order: order_data, my_data, PrintItem_data,
// Delivery_list, VqpoTj.
const QStringList &Schema::createStatements()
{
    static const QStringList list = [] {
        auto t = &Schema::textColumn;
        auto m = &Schema::memoColumn;
        // For example, n("kd_sign") gives "kd_sign INTEGER DEFAULT 0", so an insert that leaves
        // out a flag column reads back 0 rather than Null.
        auto n = [](const char *c) { return QStringLiteral("%1 INTEGER DEFAULT 0").arg(QString::fromLatin1(c)); };
        QStringList out;

        // The courier column takes its width from Schema::CourierWidth, so code that checks a
        // courier's length can use the same number. time_get is filled by the database at insert
        // time.
        out << table(QStringLiteral("order_data"), {kId,
                                                    t(QStringLiteral("my_id"), 50),
                                                    t(QStringLiteral("order_sign"), 100),
                                                    QStringLiteral("NumSign REAL"),
                                                    t(QStringLiteral("buy_id"), 100),
                                                    t(QStringLiteral("buy_name"), 100),
                                                    t(QStringLiteral("buy_phone1"), 100),
                                                    t(QStringLiteral("buy_phone2"), 100),
                                                    t(QStringLiteral("buy_zipcode"), 100),
                                                    t(QStringLiteral("buy_address_sheng"), 100),
                                                    t(QStringLiteral("buy_address_shi"), 100),
                                                    t(QStringLiteral("buy_address_xian"), 100),
                                                    t(QStringLiteral("buy_address"), 255),
                                                    t(QStringLiteral("buy_end"), 255),
                                                    m(QStringLiteral("buy_goods")),
                                                    t(QStringLiteral("buy_njpm"), 255),
                                                    m(QStringLiteral("buy_ly")),
                                                    m(QStringLiteral("Seller_mem")),
                                                    t(QStringLiteral("wuliu_code"), 20),
                                                    t(QStringLiteral("delivery"), CourierWidth),
                                                    n("kd_sign"),
                                                    n("kd_print"),
                                                    n("fh_sign"),
                                                    n("fh_print"),
                                                    n("dj_type"),
                                                    m(QStringLiteral("hb_dj_id")),
                                                    n("cf_sign"),
                                                    QStringLiteral("time_get DATETIME DEFAULT ") + kNow,
                                                    t(QStringLiteral("kd_code"), 50),
                                                    t(QStringLiteral("Delivery_code"), 50)});

        // Thirteen sender columns of width 255, then one memo.
        QStringList my{kId};
        for (const char *c :
             {"my_idh", "my_Co", "my_fjr", "my_phone1", "my_phone2", "my_zipcode", "my_address", "my_address_sheng",
              "my_address_shi", "my_address_xian", "my_jbr", "my_start", "my_Delivery"})
            my << t(QString::fromLatin1(c), 255);
        my << m(QStringLiteral("FaHuoSet"));
        out << table(QStringLiteral("my_data"), my);

        // Twenty INTEGER columns with no DEFAULT, so a row added without them holds Null.
        // SettingsRow::addNewRow gives each one a value.
        QStringList items;
        for (const char *c : {"ORDER_DATA_buy_id",     "ORDER_DATA_buy_name",    "ORDER_DATA_buy_phone1",
                              "ORDER_DATA_buy_phone2", "ORDER_DATA_buy_zipcode", "ORDER_DATA_buy_address",
                              "ORDER_DATA_buy_njpm",   "ORDER_DATA_buy_end",     "ORDER_DATA_my_id",
                              "MY_DATA_my_Co",         "MY_DATA_my_fjr",         "MY_DATA_my_phone1",
                              "MY_DATA_my_phone2",     "MY_DATA_my_zipcode",     "MY_DATA_my_address",
                              "MY_DATA_my_jbr",        "MY_DATA_my_start",       "SYS_Day",
                              "Combo_Font_Type",       "Combo_Font_Size"})
            items << QStringLiteral("%1 INTEGER").arg(QString::fromLatin1(c));
        // Menu_set allows 15 characters, one digit for each menu flag.
        items << t(QStringLiteral("SoftSet"), 255) << t(QStringLiteral("Menu_set"), 15)
              << m(QStringLiteral("SelectKD"));
        out << table(QStringLiteral("PrintItem_data"), items);

        out << deliveryList();

        out << table(QStringLiteral("VqpoTj"),
                     {kId, QStringLiteral("Type INTEGER"), t(QStringLiteral("Type_Name"), 255), n("print_zs"),
                      n("print_zs_df"), n("print_file"), n("print_file_df")});
        return out;
    }();
    return list;
}

// A file from any earlier layout gets every step in turn. A step already applied fails on an
// existing column or table, and the later steps still run. A step that adds a column must give the
// same definition as createStatements, or old and new files would differ.
const QStringList &Schema::upgradeStatements()
{
    static const QStringList list{
        addColumn(QStringLiteral("order_data"), QStringLiteral("NumSign REAL")),
        addColumn(QStringLiteral("PrintItem_data"), memoColumn(QStringLiteral("SelectKD"))),
        addColumn(QStringLiteral("PrintItem_data"), textColumn(QStringLiteral("SoftSet"), 255)),
        addColumn(QStringLiteral("PrintItem_data"), textColumn(QStringLiteral("Menu_set"), 15)),
        addColumn(QStringLiteral("my_data"), memoColumn(QStringLiteral("FaHuoSet"))),
        deliveryList(),
        addColumn(QStringLiteral("order_data"), textColumn(QStringLiteral("kd_code"), 50)),
        addColumn(QStringLiteral("order_data"), textColumn(QStringLiteral("Delivery_code"), 50)),
        addColumn(QStringLiteral("order_data"), memoColumn(QStringLiteral("Seller_mem"))),
        addColumn(QStringLiteral("order_data"), textColumn(QStringLiteral("wuliu_code"), 20)),
    };
    return list;
}

// IF NOT EXISTS makes each statement do nothing once its index is there. The upgrade list works
// the other way and relies on failure. The find indexes start with NumSign and dj_type, the two
// columns the list query tests.
const QStringList &Schema::indexStatements()
{
    static const QStringList list{
        // The list query: a print state, newest mark first, absorbed orders left out.
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_list ON order_data(kd_sign, NumSign, dj_type)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_numsign ON order_data(NumSign, dj_type)"),
        // The filters and searches of the list, newest mark first: each reads one narrow index
        // that holds every column it tests, and needs neither the rows nor a sort.
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_find_seller ON order_data(NumSign, dj_type, kd_sign, fh_sign, "
                       "my_id, delivery, kd_code, order_sign)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_find_buyer ON order_data(NumSign, dj_type, kd_sign, fh_sign, "
                       "buy_id, buy_name)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_find_phone ON order_data(NumSign, dj_type, kd_sign, fh_sign, "
                       "buy_phone1, buy_phone2, buy_zipcode)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS order_data_find_address ON order_data(NumSign, dj_type, kd_sign, fh_sign, "
            "buy_address, buy_address_sheng, buy_address_shi, buy_address_xian)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_find_goods ON order_data(NumSign, dj_type, kd_sign, fh_sign, "
                       "buy_goods)"),
        // The duplicate check of captured orders.
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_order_sign ON order_data(order_sign)"),
        // The courier fill pass: the orders without a courier.
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_delivery ON order_data(delivery)"),
        // One seller's unprinted orders (the list after a capture, the seller filter).
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_seller ON order_data(my_id, kd_sign, NumSign)"),
        // The capture's buyer merge also takes the unprinted orders at the same address.
        QStringLiteral("CREATE INDEX IF NOT EXISTS order_data_address ON order_data(buy_address)"),
        // The spreadsheet import's search for a stored order of the same receiver goes through
        // the index of the receiver's name as typed (common/ImportedRows.h).
    };
    return list;
}
