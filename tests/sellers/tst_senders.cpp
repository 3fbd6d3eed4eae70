// Sender profiles: seller keys, the sender table's load and accessor, save, delete and added rows.
#include "common/DbError.h"
#include "delivery_note/DefaultFaHuoSet.h"
#include "sellers/SenderKey.h"
#include "sellers/SenderStore.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// Every column starts empty. The key goes in column 0 and the sender's name in column 2, the
// column load fills from my_fjr.
SenderTable::Row row(const QString &key, const QString &name = {})
{
    SenderTable::Row r{};
    r[0] = key;
    r[2] = name;
    return r;
}

int storedCount()
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM my_data")).toInt();
}

// Each text field carries the tag, so rows from different saves tell apart. The address holds
// "\r\n" to check that line breaks are stored as given.
SenderFields fields(const QString &id, const QString &tag)
{
    SenderFields f;
    f.my_idh = id;
    f.my_Co = tag + QStringLiteral("公司");
    f.my_fjr = tag + QStringLiteral("人");
    f.my_phone1 = QStringLiteral("1");
    f.my_phone2 = QStringLiteral("2");
    f.my_zipcode = QStringLiteral("100000");
    f.my_address = tag + QStringLiteral("街1号\r\n二楼");
    f.my_jbr = tag + QStringLiteral("经办");
    f.my_start = QStringLiteral("杭州");
    return f;
}

} // namespace

// Most slots open their own TestFolder for the database. deliveryOnEmptyTable opens none and works
// on an in-memory table only. No slot builds widgets.
class TstSenders : public QObject
{
    Q_OBJECT
private slots:
    void keyRules_data();
    void keyRules();
    void deliveryReadsAndWrites();
    void deliveryOnEmptyTable();
    void deliveryBadColumnIsLogged();

    void loadFillsTableInOrder();
    void loadPartlyFilledRows();
    void loadOfEmptyTableKeepsTable();

    void saveNewAndExisting();
    void saveKeyMissingFromStore();
    void saveKeyWithQuotes();
    void failedSaveLeavesNothingPending();
    void deleteShiftsRows();
    void deleteRefusals();
    void addedRowHasEmptyDefaults();
};

// prefix is the shop type with its colon, id is the text typed, key is the expected key, and
// idReset tells whether the editor's ID is set back to the default sender's name.
void TstSenders::keyRules_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("idReset");
    QTest::newRow("empty") << ""
                           << ""
                           << "其他:默认发件人" << true;
    // With no prefix, an ID whose only colon ends it is treated like an empty ID and files the
    // default sender.
    QTest::newRow("colon last") << ""
                                << "abc:"
                                << "其他:默认发件人" << true;
    QTest::newRow("prefix, empty id") << "淘宝:"
                                      << ""
                                      << "其他:默认发件人" << true;
    // A bare ID with no prefix is filed under "其他:".
    QTest::newRow("bare id") << ""
                             << "abc"
                             << "其他:abc" << false;
    // With no prefix, an ID holding a colon anywhere but only at its end is taken whole as the
    // key.
    QTest::newRow("whole key typed") << ""
                                     << "淘宝:abc"
                                     << "淘宝:abc" << false;
    QTest::newRow("two colons typed") << ""
                                      << "a:b:"
                                      << "a:b:" << false;
    QTest::newRow("colon first") << ""
                                 << ":abc"
                                 << ":abc" << false;
    // With a prefix given, it always goes in front, even before an ID that looks like a whole key.
    QTest::newRow("prefix before id with colon") << "淘宝:"
                                                 << "拍拍:xyz"
                                                 << "淘宝:拍拍:xyz" << false;
    // The colon-last rule applies only without a prefix: here "x:" is kept and no reset happens.
    QTest::newRow("prefix before id colon last") << "京东:"
                                                 << "x:"
                                                 << "京东:x:" << false;
    QTest::newRow("quotes") << ""
                            << "it's \"q\""
                            << "其他:it's \"q\"" << false;
    // Blanks are not trimmed from the ID.
    QTest::newRow("blanks kept") << "拍拍:"
                                 << " a "
                                 << "拍拍: a " << false;
}

// fileStem must turn every colon of the key into ";", checked against the key itself.
void TstSenders::keyRules()
{
    QFETCH(QString, prefix);
    QFETCH(QString, id);
    QFETCH(QString, key);
    QFETCH(bool, idReset);
    const SenderKey::Result r = SenderKey::forSave(prefix, id);
    QCOMPARE(r.key, key);
    QCOMPARE(r.idReset, idReset);
    // In a file name every ":" is written ";".
    QCOMPARE(SenderKey::fileStem(r.key), QString(r.key).replace(u':', u';'));
}

// Delivery reads a column when the value is empty, answers the row index for "[.INDEX]", and
// otherwise writes the value and answers "OK".
void TstSenders::deliveryReadsAndWrites()
{
    TestFolder db;
    SenderTable t;
    t.rows = {row(QStringLiteral("淘宝:a"), QStringLiteral("甲")), row(QStringLiteral("淘宝:b"), QStringLiteral("乙")),
              row(QStringLiteral("淘宝:a"), QStringLiteral("丙")), row(QStringLiteral("拍拍:c"), QStringLiteral("丁"))};

    // The empty key stands for the last sender and is handed back.
    QString key;
    // The last row is index 3, so column 2 answers 丁 and key is set to 拍拍:c.
    QCOMPARE(SenderStore::Delivery(t, key, 2, QString()), QStringLiteral("丁"));
    QCOMPARE(key, QStringLiteral("拍拍:c"));

    // Two rows with one key: the later one answers, a write changes both.
    key = QStringLiteral("淘宝:a");
    // Rows 0 and 2 share the key; row 2 answers both the read and the index "2".
    QCOMPARE(SenderStore::Delivery(t, key, 2, QString()), QStringLiteral("丙"));
    QCOMPARE(SenderStore::Delivery(t, key, 0, QStringLiteral("[.INDEX]")), QStringLiteral("2"));
    // The write reaches both rows holding the key, checked at columns 0 and 2 below.
    QCOMPARE(SenderStore::Delivery(t, key, 5, QStringLiteral("x")), QStringLiteral("OK"));
    QCOMPARE(t.rows[0][5], QStringLiteral("x"));
    QCOMPARE(t.rows[2][5], QStringLiteral("x"));

    key = QStringLiteral("淘宝:b");
    QCOMPARE(SenderStore::Delivery(t, key, 0, QStringLiteral("[.INDEX]")), QStringLiteral("1"));
    QCOMPARE(SenderStore::Delivery(t, key, 0, QString()), QStringLiteral("淘宝:b"));

    // Keys compare exactly: case and full-width characters count.
    for (const QString &other : {QStringLiteral("淘宝:B"), QStringLiteral("淘宝：b"), QStringLiteral("nobody")}) {
        key = other;
        QCOMPARE(SenderStore::Delivery(t, key, 0, QString()), QString());
        QCOMPARE(SenderStore::Delivery(t, key, 0, QStringLiteral("[.INDEX]")), QString());
        QCOMPARE(SenderStore::Delivery(t, key, 5, QStringLiteral("y")), QString());
    }
    for (const auto &r : t.rows)
        QVERIFY(r[5] != QStringLiteral("y"));

    // Column 12 is never loaded: it answers the first courier listed.
    key = QStringLiteral("淘宝:b");
    // The fifth argument is answered for column 12 whatever the table holds; without it column 12
    // reads empty. Neither case writes a log line.
    QCOMPARE(SenderStore::Delivery(t, key, 12, QString(), QStringLiteral("圆通")), QStringLiteral("圆通"));
    QCOMPARE(SenderStore::Delivery(t, key, 12, QString()), QString());
    QVERIFY(TestFolder::errLines().isEmpty());
}

// On an empty table the empty key stays empty, and a write answers empty without dimensioning the
// table.
void TstSenders::deliveryOnEmptyTable()
{
    SenderTable t;
    QString key;
    QCOMPARE(SenderStore::Delivery(t, key, 2, QString()), QString());
    QCOMPARE(key, QString());
    QCOMPARE(SenderStore::Delivery(t, key, 2, QStringLiteral("x")), QString());
    QVERIFY(!HasRedim(t));
    QCOMPARE(SenderStore::Delivery(t, key, 12, QString(), QStringLiteral("圆通")), QStringLiteral("圆通"));
}

// Column 15 is past the row: the read answers empty and writes one log line, while "[.INDEX]"
// still answers row 1 and adds no second line.
void TstSenders::deliveryBadColumnIsLogged()
{
    TestFolder db;
    SenderTable t;
    t.rows = {row(QStringLiteral("a:1")), row(QStringLiteral("a:2"))};
    QString key = QStringLiteral("a:2");
    QCOMPARE(SenderStore::Delivery(t, key, 15, QString()), QString());
    QCOMPARE(SenderStore::Delivery(t, key, 15, QStringLiteral("[.INDEX]")), QStringLiteral("1"));
    const QStringList lines = TestFolder::errLines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].split(u'|').value(1), QStringLiteral("180"));
}

void TstSenders::loadFillsTableInOrder()
{
    TestFolder db;
    QVERIFY(db.isOpen());
    TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), QStringLiteral("淘宝:a")},
                       {QStringLiteral("my_Co"), QStringLiteral("甲公司")},
                       {QStringLiteral("my_fjr"), QStringLiteral("甲")},
                       {QStringLiteral("my_phone1"), QStringLiteral("1")},
                       {QStringLiteral("my_phone2"), QStringLiteral("2")},
                       {QStringLiteral("my_zipcode"), QStringLiteral("3")},
                       {QStringLiteral("my_address"), QStringLiteral("地址")},
                       {QStringLiteral("my_address_sheng"), QStringLiteral("浙江")},
                       {QStringLiteral("my_jbr"), QStringLiteral("经办")},
                       {QStringLiteral("my_start"), QStringLiteral("始发")},
                       {QStringLiteral("my_Delivery"), QStringLiteral("顺丰")},
                       {QStringLiteral("FaHuoSet"), QStringLiteral("格式")}});
    // This format is an empty string, not Null; it loads as empty, unlike the Null format in
    // loadPartlyFilledRows.
    TestFolder::insertRow(QStringLiteral("my_data"), 
        {{QStringLiteral("my_idh"), QStringLiteral("拍拍:b")}, {QStringLiteral("FaHuoSet"), QString("")}});

    // A larger table from before is cut back to the rows loaded; the renderer's cache is emptied.
    SenderTable t;
    // The table is dimensioned by redim(4) with a column 13 value, so the load has to cut it back
    // to lastRow 1 and clear that value.
    t.redim(4);
    t.rows[0][13] = QStringLiteral("cache");
    Recordset rs;
    rs.Open(SenderStore::selectText());
    QStringList heard;
    // The callback hears each key in load order, the same list the result hands back.
    const SenderStore::Load l = SenderStore(t, rs).load([&](const QString &k) { heard << k; });
    QVERIFY(l.hadRows);
    QCOMPARE(l.keys, QStringList({QStringLiteral("淘宝:a"), QStringLiteral("拍拍:b")}));
    QCOMPARE(heard, l.keys);
    QCOMPARE(t.lastRow(), 1);
    const SenderTable::Row &a = t.rows[0];
    // Load fills columns 0 to 6, 10, 11 and 14 from my_data. my_address_sheng was stored as 浙江,
    // yet column 7 stays empty.
    QCOMPARE(QStringList({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[10], a[11], a[14]}),
             QStringList({"淘宝:a", "甲公司", "甲", "1", "2", "3", "地址", "经办", "始发", "格式"}));
    // Address parts and the default courier are never loaded.
    QCOMPARE(a[7], QString());
    QCOMPARE(a[12], QString());
    QCOMPARE(a[13], QString());
    // An empty format stays empty.
    QCOMPARE(t.rows[1][14], QString());
    // Load reads the recordset through to its end.
    QVERIFY(rs.isEOF());
}

void TstSenders::loadPartlyFilledRows()
{
    TestFolder db;
    // Rows added elsewhere may set only the key, company and format: such a row never stops the load.
    TestFolder::insertRow(QStringLiteral("my_data"), 
        {{QStringLiteral("my_idh"), QStringLiteral("淘宝:a")}, {QStringLiteral("my_Co"), QStringLiteral("淘宝:a")}});
    TestFolder::insertRow(QStringLiteral("my_data"), 
        {{QStringLiteral("my_idh"), QStringLiteral("淘宝:b")}, {QStringLiteral("my_fjr"), QStringLiteral("乙")}});
    TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_fjr"), QStringLiteral("无键")}});
    SenderTable t;
    Recordset rs;
    rs.Open(SenderStore::selectText());
    const SenderStore::Load l = SenderStore(t, rs).load();
    // The row with no my_idh still loads, giving an empty key at the end of the list.
    QCOMPARE(l.keys, QStringList({QStringLiteral("淘宝:a"), QStringLiteral("淘宝:b"), QString()}));
    QCOMPARE(t.lastRow(), 2);
    // A row with only a company has an empty name; the company column holds whatever text was
    // stored.
    QCOMPARE(t.rows[0][1], QStringLiteral("淘宝:a"));
    QCOMPARE(t.rows[0][2], QString());
    QCOMPARE(t.rows[1][2], QStringLiteral("乙"));
    QCOMPARE(t.rows[2][2], QStringLiteral("无键"));
    // A Null format loads as the default one: 21 records of nine fields.
    QCOMPARE(t.rows[0][14], defaultFaHuoSet());
    // The default format is 21 records joined by [FA], and each record has nine fields joined by
    // [FAHUO].
    const QStringList records = defaultFaHuoSet().split(QStringLiteral("[FA]"));
    QCOMPARE(records.size(), 21);
    for (const QString &r : records)
        QCOMPARE(r.split(QStringLiteral("[FAHUO]")).size(), 9);
    QCOMPARE(
        records[0],
        QStringLiteral("标题[FAHUO]某某某店铺发货单[FAHUO]1[FAHUO]宋体[FAHUO]18[FAHUO]居中[FAHUO]0[FAHUO]0[FAHUO]0"));
    QCOMPARE(records[20],
             QStringLiteral("卖家备注[FAHUO][FAHUO]1[FAHUO]宋体[FAHUO]10.5[FAHUO]居左[FAHUO]0[FAHUO]0[FAHUO]0"));
    // Rows with missing columns write nothing to the error log.
    QVERIFY(TestFolder::errLines().isEmpty());
}

void TstSenders::loadOfEmptyTableKeepsTable()
{
    TestFolder db;
    SenderTable t;
    t.rows = {row(QStringLiteral("gone"))};
    Recordset rs;
    rs.Open(SenderStore::selectText());
    // An empty my_data gives hadRows false and leaves the table as it was, the old row included,
    // rather than emptying it.
    const SenderStore::Load l = SenderStore(t, rs).load();
    QVERIFY(!l.hadRows);
    QVERIFY(l.keys.isEmpty());
    QCOMPARE(t.lastRow(), 0);
    QCOMPARE(t.rows[0][0], QStringLiteral("gone"));
}

void TstSenders::saveNewAndExisting()
{
    TestFolder db;
    SenderTable t;
    Recordset rs;
    rs.Open(SenderStore::selectText());
    // One store wraps the table and an open recordset over my_data. save(prefix, fields) returns
    // the key it filed under.
    SenderStore store(t, rs);

    // Into a table never dimensioned: one row, and a stored row with the default format.
    SenderFields f = fields(QStringLiteral("abc"), QStringLiteral("甲"));
    QCOMPARE(store.save(QStringLiteral("淘宝:"), f), QStringLiteral("淘宝:abc"));
    QCOMPARE(t.lastRow(), 0);
    QCOMPARE(t.rows[0][0], QStringLiteral("淘宝:abc"));
    QCOMPARE(t.rows[0][6], QStringLiteral("甲街1号\r\n二楼"));
    // The table's format column stays empty on save, while the stored row gets the default format.
    QCOMPARE(t.rows[0][14], QString());
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("FaHuoSet")), defaultFaHuoSet());
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_address")),
             QStringLiteral("甲街1号\r\n二楼"));
    // Address parts are stored empty by a save.
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_address_sheng")), QString());

    // A second key grows the table at its end.
    SenderFields g = fields(QStringLiteral("拍拍:x"), QStringLiteral("乙"));
    // An empty prefix with an ID that holds a colon files the ID as the whole key.
    QCOMPARE(store.save(QString(), g), QStringLiteral("拍拍:x"));
    QCOMPARE(t.lastRow(), 1);

    // Saving an existing key: only the edited columns of its row change; the stored courier and
    // address parts are emptied, a stored format stays.
    Database::execute(QStringLiteral("UPDATE my_data SET my_Delivery = '顺丰', my_address_shi = '杭州', FaHuoSet = 'F' "
                                     "WHERE my_idh = ?"),
                      {QStringLiteral("淘宝:abc")});
    // Columns 7, 12, 13 and 14 are filled in the table to show that a save of a known key leaves
    // them alone.
    for (int c : {7, 12, 13, 14})
        t.rows[0][c] = QStringLiteral("keep%1").arg(c);
    SenderFields h = fields(QStringLiteral("abc"), QStringLiteral("丙"));
    // The known key updates its row in place: still two stored rows and lastRow 1.
    store.save(QStringLiteral("淘宝:"), h);
    QCOMPARE(storedCount(), 2);
    QCOMPARE(t.lastRow(), 1);
    QCOMPARE(t.rows[0][2], QStringLiteral("丙人"));
    for (int c : {7, 12, 13, 14})
        QCOMPARE(t.rows[0][c], QStringLiteral("keep%1").arg(c));
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_fjr")), QStringLiteral("丙人"));
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_Delivery")), QString());
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_address_shi")), QString());
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("FaHuoSet")), QStringLiteral("F"));

    // The default sender: the ID is set back for the editor.
    SenderFields d = fields(QStringLiteral("oops:"), QStringLiteral("丁"));
    QCOMPARE(store.save(QString(), d), QStringLiteral("其他:默认发件人"));
    // The fields are passed by reference, and the save writes the default name back into my_idh.
    QCOMPARE(d.my_idh, QStringLiteral("默认发件人"));

    // A key differing only in case is another sender.
    SenderFields e = fields(QStringLiteral("ABC"), QStringLiteral("戊"));
    store.save(QStringLiteral("淘宝:"), e);
    // Four rows: 淘宝:abc, 拍拍:x, 其他:默认发件人 and 淘宝:ABC.
    QCOMPARE(storedCount(), 4);
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_fjr")), QStringLiteral("丙人"));
}

void TstSenders::saveKeyMissingFromStore()
{
    TestFolder db;
    // The table holds a key that my_data lacks: the save stores it rather than failing after
    // the table was changed.
    SenderTable t;
    t.rows = {row(QStringLiteral("淘宝:a"), QStringLiteral("old"))};
    Recordset rs;
    rs.Open(SenderStore::selectText());
    SenderFields f = fields(QStringLiteral("a"), QStringLiteral("新"));
    // The table row for 淘宝:a is rewritten in place, and a stored row for it is made.
    SenderStore(t, rs).save(QStringLiteral("淘宝:"), f);
    QCOMPARE(t.lastRow(), 0);
    QCOMPARE(t.rows[0][2], QStringLiteral("新人"));
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:a"), QStringLiteral("my_fjr")), QStringLiteral("新人"));
}

void TstSenders::saveKeyWithQuotes()
{
    TestFolder db;
    SenderTable t;
    Recordset rs;
    rs.Open(SenderStore::selectText());
    SenderStore store(t, rs);
    // Quotes, a semicolon and dashes in the ID must be stored and found as plain text.
    const QString id = QStringLiteral("o'brien \"x\"; --");
    SenderFields f = fields(id, QStringLiteral("甲"));
    store.save(QStringLiteral("淘宝:"), f);
    SenderFields g = fields(id, QStringLiteral("乙"));
    store.save(QStringLiteral("淘宝:"), g);
    // The second save finds the first row by this key, so one row is left, holding the second
    // sender.
    QCOMPARE(storedCount(), 1);
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:") + id, QStringLiteral("my_fjr")), QStringLiteral("乙人"));
    QVERIFY(store.remove(QString(), QStringLiteral("淘宝:") + id));
    QCOMPARE(storedCount(), 0);
}

void TstSenders::failedSaveLeavesNothingPending()
{
    TestFolder db;
    SenderTable t;
    Recordset rs;
    rs.Open(SenderStore::selectText());
    SenderStore store(t, rs);
    SenderFields f = fields(QStringLiteral("a"), QStringLiteral("甲"));
    f.my_Co = QString(300, u'长'); // wider than the column
    // 300 characters overflow my_Co and the save throws VbError. Afterwards the recordset is not
    // left editing, the table was never dimensioned, and nothing is stored.
    QVERIFY_THROWS_EXCEPTION(VbError, store.save(QStringLiteral("淘宝:"), f));
    QVERIFY(!rs.isEditing());
    QVERIFY(!HasRedim(t));
    QCOMPARE(storedCount(), 0);
    // The recordset goes on working.
    SenderFields g = fields(QStringLiteral("a"), QStringLiteral("乙"));
    // The same store saves again after the failure and stores one row.
    store.save(QStringLiteral("淘宝:"), g);
    QCOMPARE(storedCount(), 1);
}

void TstSenders::deleteShiftsRows()
{
    TestFolder db;
    SenderTable t;
    Recordset rs;
    rs.Open(SenderStore::selectText());
    SenderStore store(t, rs);
    for (const char *id : {"a", "b", "c"}) {
        SenderFields f = fields(QString::fromLatin1(id), QString::fromLatin1(id));
        store.save(QStringLiteral("淘宝:"), f);
    }
    QCOMPARE(t.lastRow(), 2);

    // The editor shows an existing sender's whole key with no prefix.
    QVERIFY(store.remove(QString(), QStringLiteral("淘宝:a")));
    QCOMPARE(storedCount(), 2);
    // The removed key's my_fjr reads as "<null>", and two rows remain stored.
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:a"), QStringLiteral("my_fjr")), QStringLiteral("<null>"));
    // Later rows move up one place and the freed last row is emptied, but the table keeps its
    // size, lastRow 2.
    QCOMPARE(t.lastRow(), 2);
    QCOMPARE(t.rows[0][0], QStringLiteral("淘宝:b"));
    QCOMPARE(t.rows[1][0], QStringLiteral("淘宝:c"));
    QCOMPARE(t.rows[1][2], QStringLiteral("c人"));
    QCOMPARE(t.rows[2], SenderTable::Row{});

    // A reload gives the remaining rows in order.
    const SenderStore::Load l = store.load();
    QCOMPARE(l.keys, QStringList({QStringLiteral("淘宝:b"), QStringLiteral("淘宝:c")}));
    QCOMPARE(t.lastRow(), 1);
}

void TstSenders::deleteRefusals()
{
    TestFolder db;
    SenderTable t;
    Recordset rs;
    rs.Open(SenderStore::selectText());
    SenderStore store(t, rs);
    SenderFields f = fields(QStringLiteral("a"), QStringLiteral("甲"));
    store.save(QStringLiteral("淘宝:"), f);

    // Blanks only: nothing at all.
    QVERIFY(!store.remove(QString(), QStringLiteral("   ")));
    // A key my_data lacks: the error of a look-up past the end; nothing deleted.
    try {
        // A key my_data lacks throws VbError with DbError::NoCurrentRecord. The stored row and the
        // table row both stay.
        store.remove(QStringLiteral("淘宝:"), QStringLiteral("zzz"));
        QFAIL("no error");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::NoCurrentRecord);
    }
    QCOMPARE(storedCount(), 1);
    QCOMPARE(t.rows[0][0], QStringLiteral("淘宝:a"));
}

void TstSenders::addedRowHasEmptyDefaults()
{
    TestFolder db;
    SenderTable t;
    Recordset rs;
    rs.Open(SenderStore::selectText());
    SenderStore store(t, rs);
    // addRow answers a positive value. The stored row has the key as its company, an empty sender
    // and courier, and the default format.
    QVERIFY(store.addRow(QStringLiteral("拍拍:new")) > 0);
    QCOMPARE(TestFolder::stored(QStringLiteral("拍拍:new"), QStringLiteral("my_Co")), QStringLiteral("拍拍:new"));
    QCOMPARE(TestFolder::stored(QStringLiteral("拍拍:new"), QStringLiteral("my_fjr")), QString());
    QCOMPARE(TestFolder::stored(QStringLiteral("拍拍:new"), QStringLiteral("my_Delivery")), QString());
    QCOMPARE(TestFolder::stored(QStringLiteral("拍拍:new"), QStringLiteral("FaHuoSet")), defaultFaHuoSet());
    const SenderStore::Load l = store.load();
    QCOMPARE(l.keys, QStringList({QStringLiteral("拍拍:new")}));
    // After the load, contains finds the added key in the table.
    QVERIFY(SenderStore::contains(t, QStringLiteral("拍拍:new")));
}

// No widgets are built here, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TstSenders)
#include "tst_senders.moc"
