// The texts of in-place editing: the goods tidy of the save, the pasted consignee string and
// the buyer confirmation text; and the store of the fifteen edited columns.
#include "common/DbError.h"
#include "common/Recordset.h"
#include "orders/ConfirmationText.h"
#include "orders/EditFields.h"
#include "orders/PastedAddress.h"
#include "support/OrderRows.h"
#include "support/TestFolder.h"

#include <QtTest>

// Each private slot is run as one test, and a slot ending in _data fills the table that its
// namesake without the suffix runs once per row.
class TstOrderEdit : public QObject
{
    Q_OBJECT
private slots:
    void tidyGoods_data();
    void tidyGoods();
    void pastedAddress_data();
    void pastedAddress();
    void confirmation_data();
    void confirmation();
    void storeAllOrNone();
};

// The rows fix how EditFields::tidyGoods treats line breaks: any run of two or more breaks shrinks
// to one CRLF, and a single break is kept where it stands. For example, "a\r\n\r\n\r\nb" has three
// breaks in a row, so it becomes "a\r\nb".
void TstOrderEdit::tidyGoods_data()
{
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("tidy");
    QTest::newRow("three blank lines") << "毛衣 1\r\n\r\n\r\n\r\n裤子 2"
                                       << "毛衣 1\r\n裤子 2";
    QTest::newRow("two lines, two blank lines") << "a\r\n\r\n\r\nb"
                                                << "a\r\nb";
    QTest::newRow("one break stays") << "a\r\nb"
                                     << "a\r\nb";
    // Single breaks at both ends survive, so the tidy does not trim the text.
    QTest::newRow("break at the start and end stays") << "\r\na\r\n"
                                                      << "\r\na\r\n";
    // Runs at the ends shrink to one break rather than vanishing, so "\r\n\r\na\r\n\r\n" keeps one
    // CRLF before "a" and one after it.
    QTest::newRow("runs at the ends become one") << "\r\n\r\na\r\n\r\n"
                                                 << "\r\na\r\n";
    // A run of bare LFs counts as breaks too, and it comes out as one CRLF, not as one LF.
    QTest::newRow("lone LF counts") << "a\n\n\nb"
                                    << "a\r\nb";
    QTest::newRow("empty") << ""
                           << "";
}

// QTEST compares the result with the "tidy" column of the current row, so only the input column
// needs QFETCH.
void TstOrderEdit::tidyGoods()
{
    QFETCH(QString, goods);
    QTEST(EditFields::tidyGoods(goods), "tidy");
}

// Each row gives the fields PastedAddress::parse must fill from a comma-separated string, whether
// the string starts with the name or with the address. Name, the two phones and the post code come
// back as optionals, so the test can tell an absent field from an empty one, while the address
// column never uses the "-" mark.
void TstOrderEdit::pastedAddress_data()
{
    // "-" marks a field the string leaves as it was.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone1");
    QTest::addColumn<QString>("phone2");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("zipcode");
    const QString beijing = QStringLiteral("北京市朝阳区望京街道阜通东大街6号1201");
    const QString urumqi = QStringLiteral("新疆维吾尔自治区乌鲁木齐市天山区解放北路88号502");
    // With empty text every optional field stays absent, yet the address is set to empty, so a
    // paste always replaces the address.
    QTest::newRow("no text: only the address goes") << ""
                                                    << "-"
                                                    << "-"
                                                    << "-"
                                                    << ""
                                                    << "-";
    // Without a comma, the label up to the full-width colon is dropped and the rest, trimmed of
    // blanks, becomes the name; the address again comes out empty.
    QTest::newRow("no comma: the whole line is the name") << "收货地址： 张三 "
                                                          << "张三"
                                                          << "-"
                                                          << "-"
                                                          << ""
                                                          << "-";

    // Name first.
    QTest::newRow("name, phone, address, post code") << "林小雨，13912345678，" + beijing + "，100102"
                                                     << "林小雨"
                                                     << "13912345678"
                                                     << "" << beijing << "100102";
    // Full-width and ASCII commas split alike, and the blanks padding the address part are
    // trimmed. Phone2 comes out as an empty text, not absent, so a name-first paste also clears an
    // old second phone.
    QTest::newRow("the same with ASCII commas") << "林小雨,13912345678, " + beijing + " ,100102"
                                                << "林小雨"
                                                << "13912345678"
                                                << "" << beijing << "100102";
    // Four parts ending in a six-digit post code read as name, phone, address and post code. In
    // the four-part row without a post code below, the third part becomes phone2 instead.
    QTest::newRow("short address in the phone-2 place") << "张三，13800138000，上海市浦东新区，200120"
                                                        << "张三"
                                                        << "13800138000"
                                                        << ""
                                                        << "上海市浦东新区"
                                                        << "200120";
    // With five parts the third place is phone2 even when it is empty, and the address keeps its
    // inner blanks.
    QTest::newRow("five parts, second phone empty") << "张三，13800138000，，上海 上海市 浦东新区 世纪大道1号，200120"
                                                    << "张三"
                                                    << "13800138000"
                                                    << ""
                                                    << "上海 上海市 浦东新区 世纪大道1号"
                                                    << "200120";
    QTest::newRow("five parts, second phone")
        << "张三，13800138000，021-55556666，上海 上海市 浦东新区 世纪大道1号，200120"
        << "张三"
        << "13800138000"
        << "021-55556666"
        << "上海 上海市 浦东新区 世纪大道1号"
        << "200120";
    QTest::newRow("two phones, address without post code") << "张三，138，021，上海"
                                                           << "张三"
                                                           << "138"
                                                           << "021"
                                                           << "上海"
                                                           << "";
    // With six parts, the parts between the second phone and the post code are joined with one
    // blank into the address: "上海市" and "世纪大道1号" give "上海市 世纪大道1号".
    QTest::newRow("six parts: the middle ones are the address")
        << "张三 ，138 ，021-1 ， 上海市 ， 世纪大道1号 ，200120"
        << "张三"
        << "138"
        << "021-1"
        << "上海市 世纪大道1号"
        << "200120";
    // Blanks on either side of either kind of comma are dropped, while the blank inside "上海 浦东"
    // stays.
    QTest::newRow("ASCII commas and blanks around commas") << "张三 , 13800138000,021-5 ，上海 浦东 ， 200120"
                                                           << "张三"
                                                           << "13800138000"
                                                           << "021-5"
                                                           << "上海 浦东"
                                                           << "200120";
    // A phone with asterisks is kept as written, so a phone part is not required to be all digits.
    QTest::newRow("masked phone") << "张三，138****8000，，上海 上海市 浦东新区 世纪大道1号，200120"
                                  << "张三"
                                  << "138****8000"
                                  << ""
                                  << "上海 上海市 浦东新区 世纪大道1号"
                                  << "200120";
    // When the post code also appears inside the address, its digits are taken out of the address
    // and nothing else changes: "邮编200120 某路" loses "200120" and becomes "邮编 某路".
    QTest::newRow("post code text taken out of the address") << "张三，1，2，邮编200120 某路，200120"
                                                             << "张三"
                                                             << "1"
                                                             << "2"
                                                             << "邮编 某路"
                                                             << "200120";
    // A long name is a name: the parts after it decide, not its length.
    QTest::newRow("Uyghur name") << "买买提·艾力，15909911234，，" + urumqi + "，830002"
                                 << "买买提·艾力"
                                 << "15909911234"
                                 << "" << urumqi << "830002";
    QTest::newRow("compound name") << "欧阳·娜扎尔巴耶夫娜，13800138000，，浙江省杭州市西湖区文三路1号，310000"
                                   << "欧阳·娜扎尔巴耶夫娜"
                                   << "13800138000"
                                   << ""
                                   << "浙江省杭州市西湖区文三路1号"
                                   << "310000";
    // The first two characters of this name also begin a province name, yet the row expects the
    // first part as the name.
    QTest::newRow("name that begins like a province") << "江西明，13800138000，，南昌市红谷滩区1号，330000"
                                                      << "江西明"
                                                      << "13800138000"
                                                      << ""
                                                      << "南昌市红谷滩区1号"
                                                      << "330000";

    // Address first.
    QTest::newRow("address first, phones split at the blank")
        << "上海市浦东新区世纪大道1号，200120，张三，13800138000 021-55556666"
        << "张三"
        << "13800138000"
        << "021-55556666"
        << "上海市浦东新区世纪大道1号"
        << "200120";
    // With the address first, the post code follows it, then the name and the phone. In the row
    // above, one blank in the last part splits it into phone1 and phone2.
    QTest::newRow("address first, short province and blanks")
        << "浙江 杭州市 西湖区 文三路100号，310000，张三，13800138000"
        << "张三"
        << "13800138000"
        << ""
        << "浙江 杭州市 西湖区 文三路100号"
        << "310000";
    // An address that opens with a city instead of a province is still read as address first.
    QTest::newRow("address first, a city first") << "杭州市西湖区文三路100号，310000，张三，13800138000"
                                                 << "张三"
                                                 << "13800138000"
                                                 << ""
                                                 << "杭州市西湖区文三路100号"
                                                 << "310000";
    // Without a post code the order is address, name, phone, and zipcode comes out as an empty
    // text rather than absent.
    QTest::newRow("address first, no post code") << "浙江省杭州市西湖区文三路100号，张三，13800138000"
                                                 << "张三"
                                                 << "13800138000"
                                                 << ""
                                                 << "浙江省杭州市西湖区文三路100号"
                                                 << "";
    // This address has neither a province nor a city, and the row still expects an address-first
    // reading, with the six digits as the post code.
    QTest::newRow("address first, a post code second") << "文三路100号，310000，张三，13800138000"
                                                       << "张三"
                                                       << "13800138000"
                                                       << ""
                                                       << "文三路100号"
                                                       << "310000";

    // Headings, labels and lines.
    QTest::newRow("short heading skipped, later lines ignored")
        << "收货信息\r\n李四，139，，北京 朝阳区，100020\r\n第三行，x，y，z，w"
        << "李四"
        << "139"
        << ""
        << "北京 朝阳区"
        << "100020";
    // A first line of nine characters is read as data and the second line is ignored. The next
    // row's first line of eight characters is skipped as a heading, so the cut lies between eight
    // and nine characters.
    QTest::newRow("first line of nine characters is read") << "欧阳娜娜，1391\r\n李四，139"
                                                           << "欧阳娜娜"
                                                           << "1391"
                                                           << ""
                                                           << ""
                                                           << "";
    // After the skipped heading only the next line is read. Its two parts fill name and phone1,
    // and the address, phone2 and post code come out empty, not absent.
    QTest::newRow("heading of eight characters skipped") << "12345678\r\n李四，139"
                                                         << "李四"
                                                         << "139"
                                                         << ""
                                                         << ""
                                                         << "";
    // Only the text up to the first full-width colon is dropped as a label, so a later colon stays
    // inside the address.
    QTest::newRow("label: only the first colon counts") << "收货地址：王五，137，，地址：某路1号，300000"
                                                        << "王五"
                                                        << "137"
                                                        << ""
                                                        << "地址：某路1号"
                                                        << "300000";
    // Bare LF line ends split lines as CRLF does, and the trailing LF adds no extra line to read.
    QTest::newRow("LF only, from the X11 clipboard") << "收货信息\n李四，139，，北京 朝阳区，100020\n"
                                                     << "李四"
                                                     << "139"
                                                     << ""
                                                     << "北京 朝阳区"
                                                     << "100020";
}

void TstOrderEdit::pastedAddress()
{
    QFETCH(QString, text);
    const PastedAddress a = PastedAddress::parse(text);
    // The lambda maps an absent optional to "-" so that the table can tell absent from empty. The
    // address needs no such mapping because it is never absent.
    auto shown = [](const std::optional<QString> &v) { return v ? *v : QStringLiteral("-"); };
    QTEST(shown(a.name), "name");
    QTEST(shown(a.phone1), "phone1");
    QTEST(shown(a.phone2), "phone2");
    QTEST(a.address, "address");
    QTEST(shown(a.zipcode), "zipcode");
}

// The rows vary only the phones and the goods, and the rest of the text is fixed in
// confirmation(). With both phones, each gets its own numbered line. With one phone, the plain
// label carries it. With none, the label line is still written with nothing after the colon.
void TstOrderEdit::confirmation_data()
{
    QTest::addColumn<QString>("phone1");
    QTest::addColumn<QString>("phone2");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("phoneLines");
    QTest::addColumn<QString>("goodsPart");
    QTest::newRow("both phones") << "138"
                                 << "021"
                                 << "毛衣 1"
                                 << "您的电话1:138\r\n您的电话2:021\r\n"
                                 << "毛衣 1\r\n";
    QTest::newRow("phone 1 only") << "138"
                                  << ""
                                  << "毛衣 1"
                                  << "您的电话:138\r\n"
                                  << "毛衣 1\r\n";
    QTest::newRow("phone 2 only") << ""
                                  << "021"
                                  << "毛衣 1"
                                  << "您的电话:021\r\n"
                                  << "毛衣 1\r\n";
    QTest::newRow("no phone") << ""
                              << ""
                              << "毛衣 1"
                              << "您的电话:\r\n"
                              << "毛衣 1\r\n";
    // Empty goods adds no line under the goods heading, while any other goods text ends with
    // exactly one CRLF.
    QTest::newRow("empty goods") << "138"
                                 << ""
                                 << ""
                                 << "您的电话:138\r\n"
                                 << "";
    // A break already at the end of the goods is not doubled.
    QTest::newRow("goods ending in a break") << "138"
                                             << ""
                                             << "毛衣 1\r\n"
                                             << "您的电话:138\r\n"
                                             << "毛衣 1\r\n";
    // Inner breaks are kept as they are, and one CRLF is added only at the end.
    QTest::newRow("two goods lines") << "138"
                                     << ""
                                     << "毛衣 1\r\n裤子 2"
                                     << "您的电话:138\r\n"
                                     << "毛衣 1\r\n裤子 2\r\n";
}

void TstOrderEdit::confirmation()
{
    QFETCH(QString, phone1);
    QFETCH(QString, phone2);
    QFETCH(QString, goods);
    QFETCH(QString, phoneLines);
    QFETCH(QString, goodsPart);
    ConfirmationText t;
    t.buyerId = QStringLiteral("buyer1");
    t.name = QStringLiteral(" 张三 "); // cells are taken as they are
    t.phone1 = phone1;
    t.phone2 = phone2;
    t.zipcode = QStringLiteral("200120");
    t.province = QStringLiteral("上海");
    t.city = QStringLiteral("上海市");
    t.county = QStringLiteral("浦东新区");
    t.address = QStringLiteral("世纪大道1号");
    t.courier = QStringLiteral("木棉速递");
    t.goods = goods;
    // The expected text runs as follows: a fixed header, then the buyer fields in a set order,
    // each on a CRLF line, then the row's phone and goods parts, then a fixed closing sentence.
    // Any change of order or separator in ConfirmationText::text fails this comparison. The site
    // comes from vendorSite(), so the test does not fix its value.
    const QString expected =
        QStringLiteral("【以下信息由『Velto打单』软件自动生成】\r\n【官方网站：") + ConfirmationText::vendorSite() +
        QStringLiteral("】\r\n\r\n〓〓需确认的交易信息〓〓\r\n您的ID:buyer1\r\n您的真实姓名: 张三 \r\n") + phoneLines +
        QStringLiteral("您的邮编:200120\r\n您的收货省:上海\r\n您的收货市:上海市\r\n您的收货县:浦东新区\r\n"
                       "您的收货地址:世纪大道1号\r\n物流公司:木棉速递\r\n您购买的商品:\r\n") +
        goodsPart +
        QStringLiteral(
            "〓〓需确认的信息结束〓〓\r\n\r\n请您确认上面的信息是否正确，尤其注意姓名、电话、地址和物流公司。");
    QCOMPARE(t.text(), expected);
    QVERIFY(!t.lacksCourier());
    // A courier made only of blanks counts as missing.
    t.courier = QStringLiteral("   ");
    QVERIFY(t.lacksCourier());
}

// TestFolder gives the test its own database, and the order is inserted with three columns set, so
// the others start as Null. Judged by the inserted values and the failure message, index 3 of the
// loaded values holds the buyer name and index 7 holds the tracking number.
void TstOrderEdit::storeAllOrNone()
{
    TestFolder home;
    QVERIFY(home.isOpen());
    OrderRows::insert({{QStringLiteral("buy_name"), QStringLiteral("张三")},
                       {QStringLiteral("wuliu_code"), QStringLiteral("SF1")},
                       {QStringLiteral("my_id"), QStringLiteral("淘宝:店")}});
    const qint64 id = Database::scalar(QStringLiteral("SELECT max(id) FROM order_data")).toLongLong();
    EditFields::Values v = EditFields::load(id);
    QCOMPARE(v[3], QStringLiteral("张三"));
    QCOMPARE(v[0], QString()); // Null reads as ""
    v[3] = QStringLiteral("李四");
    v[7] = QString(21, u'9'); // one more than the column holds
    // The 21-character store must throw VbError with DbError::EngineFailure. The reload afterwards
    // still shows "张三" at index 3, so the change made to index 3 in the same call was not kept:
    // the store writes all columns or none.
    try {
        EditFields::store(id, v);
        QFAIL("an over-long tracking number was stored");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::EngineFailure);
    }
    QCOMPARE(EditFields::load(id)[3], QStringLiteral("张三"));
    // Twenty characters fit the column exactly, so this store succeeds and both changes are
    // written together.
    v[7] = QString(20, u'9');
    EditFields::store(id, v);
    const EditFields::Values stored = EditFields::load(id);
    QCOMPARE(stored[3], QStringLiteral("李四"));
    QCOMPARE(stored[7], QString(20, u'9'));
    // An empty editor stores an empty text, not Null; columns without an editor stay.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT buy_ly IS NULL FROM order_data WHERE id = ?"), {id}).toInt(), 0);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT my_id FROM order_data WHERE id = ?"), {id}).toString(),
             QStringLiteral("淘宝:店"));
    // id + 100 names no row, and store reports that as DbError::RowNotFoundForUpdate rather than
    // returning as if it had written.
    try {
        EditFields::store(id + 100, v);
        QFAIL("a missing order was written");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), DbError::RowNotFoundForUpdate);
    }
}

QTEST_GUILESS_MAIN(TstOrderEdit)
#include "tst_order_edit.moc"
