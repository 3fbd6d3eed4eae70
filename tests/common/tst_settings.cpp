// The settings row with its codecs and courier plan, and the start-up settings files.
#include "common/CourierPlan.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using Opt = std::optional<int>;
// Lets QTest columns and QFETCH carry std::optional<int>; an empty Opt is a box the stored value
// leaves as it was.
Q_DECLARE_METATYPE(Opt)

class TstSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newRowIsCreated();
    void withoutTableOrDatabase_data();
    void withoutTableOrDatabase();
    void storedValuesDecode();
    void writersRoundTrip();
    void writerIntoAnEmptyTable_data();
    void writerIntoAnEmptyTable();
    void njpmCodec_data();
    void njpmCodec();
    void buyEndCodec_data();
    void buyEndCodec();
    void sysDayCodec_data();
    void sysDayCodec();
    void menuAndSoftSetCodecs();
    void fontCodes();
    void courierPlan_data();
    void courierPlan();

    void filesMissing();
    void updateRecord_data();
    void updateRecord();
    void fhFontFile_data();
    void fhFontFile();
    void paperFile_data();
    void paperFile();
    void jgfFile_data();
    void jgfFile();
    void writersOfFiles();

private:
    // Replaced in every init(), with ProgramFolder rooted in it, so each test starts with no
    // database and no settings files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    ProgramFolder::setRoot(m_dir->path());
    // ensureFolders must follow setRoot so the folders are made under the new temporary root.
    QVERIFY(ProgramFolder::ensureFolders());
}

void TstSettings::cleanup()
{
    // Without this the database would stay open into the next test; the "no database" row of
    // withoutTableOrDatabase never opens one.
    Database::close();
}

void TstSettings::newRowIsCreated()
{
    // load() on an empty table inserts a row, so created is true and found false.
    QVERIFY(Database::open());
    SettingsRow row;
    row.load();
    QVERIFY(row.created);
    QVERIFY(!row.found);
    // This start shows fixed values: box 19 clear although the row stores 11.
    for (int box = 0; box < SettingsRow::BoxCount; ++box)
        QCOMPARE(row.Check_Print_YN[box], Opt(box == 19 || box == 20 ? 0 : 1));
    // The SYS_Day box is shown with text "0".
    QCOMPARE(row.Text_SYS_Day, std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(row.SoftSet_flags, QStringList({"0", "0", "0", "0", "0", "0", "0"}));
    for (const Opt &m : row.Check_Menu_set)
        QCOMPARE(m, Opt(1));
    QCOMPARE(row.fontTypeEntry, 0);
    QCOMPARE(row.fontSizeName, QStringLiteral("正常大小"));
    QCOMPARE(row.SelectKD, CourierPlan::defaultList());
    // The default list gives 28 keywords (upper bound 27) and no region pairs (upper bound -1).
    QCOMPARE(row.plan.keywordUBound, QStringLiteral("27"));
    QCOMPARE(row.plan.planUBound, qint16(-1));

    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM PrintItem_data")).toInt(), 1);
    // 11 is what decodeBuyEnd reads as boxes 18 and 19 ticked and 20 clear ("new row 11" in
    // buyEndCodec). This is why the next start shows box 19 ticked.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT ORDER_DATA_buy_end FROM PrintItem_data")).toInt(), 11);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT SelectKD FROM PrintItem_data")).toString(),
             CourierPlan::defaultList());

    // The next start reads the stored row: box 18 and box 19 ticked.
    SettingsRow next;
    next.load();
    QVERIFY(next.found && !next.created);
    QCOMPARE(next.Check_Print_YN[18], Opt(1));
    QCOMPARE(next.Check_Print_YN[19], Opt(1));
    QCOMPARE(next.Check_Print_YN[20], Opt(0));
    QCOMPARE(next.Check_Print_YN[14], Opt(1));
    QCOMPARE(next.Check_Print_YN[21], Opt(1));
    QCOMPARE(next.Check_Print_YN[15], Opt(1));
    QCOMPARE(next.Check_Print_YN[0], Opt(1));
    QCOMPARE(next.Text_SYS_Day, std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(next.SelectKD, CourierPlan::defaultList());
    // A second load finds the row and adds none.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM PrintItem_data")).toInt(), 1);
}

void TstSettings::withoutTableOrDatabase_data()
{
    QTest::addColumn<bool>("withDatabase");
    QTest::newRow("file without PrintItem_data") << true;
    QTest::newRow("no database") << false;
}

void TstSettings::withoutTableOrDatabase()
{
    QFETCH(bool, withDatabase);
    if (withDatabase) {
        QVERIFY(Database::open());
        Database::execute(QStringLiteral("DROP TABLE PrintItem_data"));
        Database::close();
        QVERIFY(Database::open()); // the upgrade does not bring the table back
    }
    SettingsRow row;
    row.load();
    // Neither created nor found: load falls back to the same shown values a first start uses and
    // writes nothing.
    QVERIFY(!row.created && !row.found);
    QCOMPARE(row.Check_Print_YN[19], Opt(0));
    QCOMPARE(row.Check_Print_YN[18], Opt(1));
    QCOMPARE(row.Check_Print_YN[0], Opt(1));
    QCOMPARE(row.Text_SYS_Day, std::optional<QString>(QStringLiteral("0")));
    QCOMPARE(row.SoftSet_flags.size(), 7);
    QCOMPARE(row.fontTypeEntry, 0);
    QCOMPARE(row.fontSizeName, QStringLiteral("正常大小"));
    // 28 keywords, the default list parsed.
    QCOMPARE(row.plan.keywords.size(), 28);
}

void TstSettings::storedValuesDecode()
{
    QVERIFY(Database::open());
    // The row is made first so the UPDATE below has a row to change.
    SettingsRow().load();
    Database::execute(
        QStringLiteral(
            "UPDATE PrintItem_data SET ORDER_DATA_buy_id = 5, ORDER_DATA_buy_name = 0, MY_DATA_my_start = 2, "
            "ORDER_DATA_buy_njpm = 111, ORDER_DATA_buy_end = 110, SYS_Day = 10003, Combo_Font_Type = 7, "
            "Combo_Font_Size = -2, Menu_set = ?, SoftSet = ?, SelectKD = ?"),
        {QStringLiteral("0121x"), QStringLiteral("1|2|0"), QStringLiteral("圆通:申通|T:北京:圆通")});
    SettingsRow row;
    row.load();
    QVERIFY(row.found);
    QCOMPARE(row.Check_Print_YN[10], Opt()); // 5 does not fit a check box
    QCOMPARE(row.Check_Print_YN[16], Opt(0));
    // MY_DATA_my_start 2 comes back as 2, while buy_id 5 comes back empty.
    QCOMPARE(row.Check_Print_YN[9], Opt(2));
    QCOMPARE(row.Check_Print_YN[14], Opt(1));
    QCOMPARE(row.Check_Print_YN[15], Opt(0));
    QCOMPARE(row.Check_Print_YN[21], Opt(0));
    QCOMPARE(row.Check_Print_YN[18], Opt());
    QCOMPARE(row.Check_Print_YN[19], Opt(0));
    QCOMPARE(row.Check_Print_YN[20], Opt(1));
    QCOMPARE(row.Check_Print_YN[0], Opt(0));
    QCOMPARE(row.Text_SYS_Day, std::optional<QString>(QStringLiteral("3")));
    // Combo_Font_Type 7 lies outside the four entries, so the entry falls back to 0, as
    // fontTypeEntryOf(7) shows in fontCodes.
    QCOMPARE(row.fontTypeEntry, 0);
    QCOMPARE(row.fontSizeName, QStringLiteral("大二号"));
    QCOMPARE(row.SoftSet_flags, QStringList({"1", "2", "0"}));
    // For Menu_set "0121x", the digits fill boxes 0 to 3 and the 'x' and positions past the text
    // stay empty.
    const std::array<Opt, 12> menu{0, 1, 2, 1, Opt(), Opt(), Opt(), Opt(), Opt(), Opt(), Opt(), Opt()};
    QVERIFY(row.Check_Menu_set == menu);
    // Two keywords give upper bound "1", and "T" plus one pair gives a plan upper bound of 2, as
    // in courierPlan's matching row.
    QCOMPARE(row.plan.keywordUBound, QStringLiteral("1"));
    QCOMPARE(row.plan.planUBound, qint16(2));
}

void TstSettings::writersRoundTrip()
{
    QVERIFY(Database::open());
    // The first-use flags add the row when the table is empty.
    SettingsRow::saveColumn(QStringLiteral("SoftSet"),
                            SettingsRow::encodeSoftSet({"1", "0", "1", "0", "0", "0", "1"}));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT SoftSet FROM PrintItem_data")).toString(),
             QStringLiteral("1|0|1|0|0|0|1"));

    SettingsRow::PrintItems items;
    items.boxes.fill(1);
    items.boxes[0] = 0;
    items.boxes[3] = 0;
    items.boxes[14] = 0;
    items.boxes[21] = 0; // delivery notes not printed
    items.boxes[18] = 1;
    items.boxes[19] = 0;
    items.boxes[20] = 1;
    items.sysDayText = QStringLiteral("2");
    // Entries 0 and 3 share a name, so fontName is set to the unique entry 2, and fontTypeEntry
    // reads back 2.
    items.fontNames = QStringList{"AR PL UKai CN", "WenQuanYi Zen Hei", "AR PL UMing CN", "AR PL UKai CN"};
    items.fontName = QStringLiteral("AR PL UMing CN");
    items.fontSizeName = QStringLiteral("小一号");
    items.menu.fill(1);
    items.menu[7] = 0;
    // With boxes 14, 21 and 15 at 0, 0 and 1, njpm encodes to 10. With text "2" and box 0 clear,
    // SYS_Day encodes to 10002.
    SettingsRow::savePrintItems(items);
    SettingsRow::saveColumn(QStringLiteral("SelectKD"), QStringLiteral("EMS|F:北京:EMS"));

    QCOMPARE(Database::scalar(QStringLiteral("SELECT ORDER_DATA_buy_njpm FROM PrintItem_data")).toInt(), 10);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT SYS_Day FROM PrintItem_data")).toInt(), 10002);
    SettingsRow row;
    row.load();
    for (int box = 0; box < SettingsRow::BoxCount; ++box)
        QCOMPARE(row.Check_Print_YN[box], Opt(items.boxes[box]));
    QCOMPARE(row.Text_SYS_Day, std::optional<QString>(QStringLiteral("2")));
    QCOMPARE(row.fontTypeEntry, 2);
    QCOMPARE(row.fontSizeName, QStringLiteral("小一号"));
    for (int k = 0; k < SettingsRow::MenuCount; ++k)
        QCOMPARE(row.Check_Menu_set[k], Opt(items.menu[k]));
    QCOMPARE(row.SoftSet_flags.join(u'|'), QStringLiteral("1|0|1|0|0|0|1"));
    // The F flag in "EMS|F:北京:EMS" makes searchMessagesFirst false.
    QCOMPARE(row.plan.searchMessagesFirst(), std::optional<bool>(false));
}

void TstSettings::writerIntoAnEmptyTable_data()
{
    // What a writer stores before any start made the row: the row a first start makes, with the
    // writer's column changed.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::newRow("first-use flags") << "SoftSet" << "24|0|0|1|1|0|1";
    QTest::newRow("courier plan") << "SelectKD" << "EMS|F:北京:EMS";
}

void TstSettings::writerIntoAnEmptyTable()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QVERIFY(Database::open());
    // The table is still empty here; the writer must create the row itself.
    SettingsRow::saveColumn(column, value);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM PrintItem_data")).toInt(), 1);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT %1 FROM PrintItem_data").arg(column)).toString(), value);
    // No column of the row is left Null but the plan, which the next start fills.
    QSqlQuery q = Database::query(QStringLiteral("SELECT * FROM PrintItem_data"));
    QVERIFY(q.next());
    for (int i = 0; i < q.record().count(); ++i) {
        const QString name = q.record().fieldName(i);
        // id is the key, and SelectKD is allowed Null unless it is the column written.
        if (name.compare(QStringLiteral("id"), Qt::CaseInsensitive) == 0 || name == u"SelectKD")
            continue;
        QVERIFY2(!q.value(i).isNull(), qPrintable(name));
    }
    SettingsRow row;
    row.load();
    QVERIFY(row.found);
    for (int box = 0; box < SettingsRow::BoxCount; ++box)
        QCOMPARE(row.Check_Print_YN[box], Opt(box == 20 ? 0 : 1));
    for (const Opt &m : row.Check_Menu_set)
        QCOMPARE(m, Opt(1));
    QCOMPARE(row.Text_SYS_Day, std::optional<QString>(QStringLiteral("0")));
}

void TstSettings::njpmCodec_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<Opt>("box14");
    QTest::addColumn<int>("box21");
    QTest::addColumn<int>("box15");
    // In every row, box 14 follows the units digit, box 21 is ticked when the tens digit is 0, and
    // box 15 when the hundreds digit is 0. For example, 10 gives 0, 0, 1.
    QTest::newRow("111") << 111 << Opt(1) << 0 << 0;
    QTest::newRow("0") << 0 << Opt(0) << 1 << 1;
    QTest::newRow("new row 1") << 1 << Opt(1) << 1 << 1;
    QTest::newRow("10") << 10 << Opt(0) << 0 << 1;
    QTest::newRow("101") << 101 << Opt(1) << 1 << 0;
    // The units digit 5 is neither 0 nor 1, so box 14 comes back empty and the round-trip check
    // below is skipped.
    QTest::newRow("105: box 14 keeps its state") << 105 << Opt() << 1 << 0;
}

void TstSettings::njpmCodec()
{
    QFETCH(int, stored);
    QFETCH(Opt, box14);
    QFETCH(int, box21);
    QFETCH(int, box15);
    const SettingsRow::Njpm d = SettingsRow::decodeNjpm(stored);
    QCOMPARE(d.box14, box14);
    QCOMPARE(d.box21, Opt(box21));
    QCOMPARE(d.box15, Opt(box15));
    // Only rows with a decoded box 14 are encoded back, since an empty box has no value to encode.
    if (box14)
        QCOMPARE(SettingsRow::encodeNjpm(*box14, box21, box15), stored);
}

void TstSettings::buyEndCodec_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<Opt>("box18");
    QTest::addColumn<int>("box19");
    QTest::addColumn<int>("box20");
    // In the other rows, box 18 follows the units digit, box 19 the tens and box 20 the hundreds.
    QTest::newRow("new row 11") << 11 << Opt(1) << 1 << 0;
    QTest::newRow("1") << 1 << Opt(1) << 0 << 0;
    QTest::newRow("101") << 101 << Opt(1) << 0 << 1;
    QTest::newRow("100") << 100 << Opt(0) << 0 << 1;
    // 110 is the one row that does not round-trip: it decodes to box 18 empty, 19 clear and 20
    // ticked.
    QTest::newRow("110: 19 and 20 were both ticked") << 110 << Opt() << 0 << 1;
}

void TstSettings::buyEndCodec()
{
    QFETCH(int, stored);
    QFETCH(Opt, box18);
    QFETCH(int, box19);
    QFETCH(int, box20);
    const SettingsRow::BuyEnd d = SettingsRow::decodeBuyEnd(stored);
    QCOMPARE(d.box18, box18);
    QCOMPARE(d.box19, Opt(box19));
    QCOMPARE(d.box20, Opt(box20));
    if (box18)
        QCOMPARE(SettingsRow::encodeBuyEnd(*box18, box19, box20), stored);
    // Both boxes ticked encode as 110, which reads back as above.
    QCOMPARE(SettingsRow::encodeBuyEnd(0, 1, 1), 110);
}

void TstSettings::sysDayCodec_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("box0");
    QTest::addColumn<QString>("text");
    // Values of 10000 and up mean box 0 clear with text = value − 10000, so 10003 gives "3". Lower
    // values tick box 0 and keep the text as is.
    QTest::newRow("10003") << "10003" << 0 << "3";
    QTest::newRow("10000") << "10000" << 0 << "0";
    QTest::newRow("2") << "2" << 1 << "2";
    QTest::newRow("9999") << "9999" << 1 << "9999";
    // Text that is not a number is kept unchanged with box 0 clear, and the round-trip check skips
    // it.
    QTest::newRow("not a number") << "abc" << 0 << "abc";
    QTest::newRow("empty") << "" << 0 << "";
}

void TstSettings::sysDayCodec()
{
    QFETCH(QString, stored);
    QFETCH(int, box0);
    QFETCH(QString, text);
    const SettingsRow::SysDay d = SettingsRow::decodeSysDay(stored);
    QCOMPARE(d.box0, box0);
    QCOMPARE(d.text, text);
    if (stored != u"abc" && !stored.isEmpty())
        QCOMPARE(SettingsRow::encodeSysDay(text, box0), stored.toInt());
}

void TstSettings::menuAndSoftSetCodecs()
{
    std::array<int, 12> menu{1, 0, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
    const QString text = SettingsRow::encodeMenuSet(menu);
    // Each box becomes one digit in order, with no separator.
    QCOMPARE(text, QStringLiteral("101100111011"));
    const auto back = SettingsRow::decodeMenuSet(text);
    for (int k = 0; k < 12; ++k)
        QCOMPARE(back[k], Opt(menu[k]));
    // Characters other than digits leave their box as it was.
    QCOMPARE(SettingsRow::decodeMenuSet(QStringLiteral("1 3"))[1], Opt());
    // Index 2 holds '3' and still comes back empty, while storedValuesDecode keeps a '2'.
    QCOMPARE(SettingsRow::decodeMenuSet(QStringLiteral("1 3"))[2], Opt());

    const QStringList flags{"2", "15", "1", "1", "0", "1", "1"};
    // Flags are joined with '|', so a two-digit flag such as "15" survives the round trip.
    QCOMPARE(SettingsRow::decodeSoftSet(SettingsRow::encodeSoftSet(flags)), flags);
}

void TstSettings::fontCodes()
{
    const QStringList names{"楷体", "黑体", "宋体", "隶书"};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(SettingsRow::fontTypeCode(names[k], names), k);
    QCOMPARE(SettingsRow::fontTypeCode(QStringLiteral("WenQuanYi Zen Hei"),
                                       {"AR PL UKai CN", "WenQuanYi Zen Hei", "Noto Serif CJK SC", "AR PL UKai CN"}),
             1);
    // A name not in the list gives 0.
    QCOMPARE(SettingsRow::fontTypeCode(QStringLiteral("Unknown"), names), 0);
    QCOMPARE(SettingsRow::fontTypeEntryOf(7), 0);
    QCOMPARE(SettingsRow::fontTypeEntryOf(3), 3);
    // Out-of-range codes and a null value both give entry 0.
    QCOMPARE(SettingsRow::fontTypeEntryOf(QVariant()), 0);
    for (int code = -2; code <= 2; ++code)
        QCOMPARE(SettingsRow::fontSizeCode(SettingsRow::fontSizeNameOf(code)), code);
    QCOMPARE(SettingsRow::fontSizeNameOf(-1), QStringLiteral("大一号"));
    // An unknown size code gives the normal-size name.
    QCOMPARE(SettingsRow::fontSizeNameOf(9), QStringLiteral("正常大小"));
}

void TstSettings::courierPlan_data()
{
    QTest::addColumn<QString>("selectKD");
    QTest::addColumn<QString>("keywordUBound");
    QTest::addColumn<int>("planUBound");
    QTest::addColumn<int>("searchFirst");  // -1 none
    QTest::addColumn<QString>("caption0"); // "" none
    QTest::newRow("default list") << CourierPlan::defaultList() << "27" << -1 << -1 << "";
    // Two keywords, the T flag and one pair give upper bounds "1" and 2, and searchMessagesFirst
    // true.
    QTest::newRow("two keywords, T, one pair") << "圆通:申通|T:北京:圆通"
                                               << "1" << 2 << 1 << "北京:圆通";
    // A flag with no pairs gives plan upper bound 0 and no caption.
    QTest::newRow("flag only") << "圆通|F"
                               << "0" << 0 << 0 << "";
    // Without a bar, one text serves as both parts: split on ':' it gives three keywords (upper
    // bound "2") and the plan T plus 北京:EMS.
    QTest::newRow("no bar: the text is both") << "T:北京:EMS"
                                              << "2" << 2 << 1 << "北京:EMS";
    // An empty list gives upper bound "-1" for both.
    QTest::newRow("empty") << ""
                           << "-1" << -1 << -1 << "";
}

void TstSettings::courierPlan()
{
    QFETCH(QString, selectKD);
    QFETCH(QString, keywordUBound);
    QFETCH(int, planUBound);
    QFETCH(int, searchFirst);
    QFETCH(QString, caption0);
    const CourierPlan p = CourierPlan::parse(selectKD);
    QCOMPARE(p.keywordUBound, keywordUBound);
    QCOMPARE(int(p.planUBound), planUBound);
    QCOMPARE(p.searchMessagesFirst(), searchFirst < 0 ? std::optional<bool>() : std::optional<bool>(searchFirst == 1));
    QCOMPARE(p.regionCaption(0), caption0.isEmpty() ? std::optional<QString>() : std::optional<QString>(caption0));
    // Regions the plan does not reach keep their initial caption.
    QCOMPARE(p.regionCaption(1), std::optional<QString>());
    QCOMPARE(CourierPlan::initialRegionCaption(0), QStringLiteral("北京:点此配置快递"));
    // The table lists 34 regions.
    QCOMPARE(CourierPlan::regions().size(), 34);
}

void TstSettings::filesMissing()
{
    // The folder is fresh, so none of the start-up files exist and every value is built in.
    StartupFiles f;
    f.load();
    QCOMPARE(f.g_url, StartupFiles::BuiltInServer);
    QCOMPARE(f.UpdMsg.size(), 5);
    QCOMPARE(f.UpdMsg[0], QStringLiteral("4.18"));
    QCOMPARE(f.UpdMsg[1], QStringLiteral("23"));
    QCOMPARE(f.UpdMsg[3], f.g_url);
    QCOMPARE(f.Fh_font_step, QStringLiteral("0"));
    QCOMPARE(f.heightScale, QStringLiteral("1.00"));
    QCOMPARE(f.paper, StartupFiles::DefaultPaper);
    QVERIFY(!f.kdDefaultExists);
    // The jgf optionals are empty, so their controls keep their own state.
    QVERIFY(!f.Text_jgf[0] && !f.Text_jgf[1] && !f.Option_jgf0 && !f.Check_hb);
}

void TstSettings::updateRecord_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QStringList>("fields");
    // g_url written by the test; in kept records it replaces field 3.
    const QString url = QStringLiteral("http://127.0.0.1:8099");
    // Fields are split on "[U]". With four or more, field 0 becomes the program's version 4.18 and
    // field 3 becomes g_url, while the rest are kept.
    QTest::newRow("five fields") << QByteArray("1.0[U]24[U]http://u.example[U]http://old[U]x\r\n") << true
                                 << QStringList{"4.18", "24", "http://u.example", url, "x"};
    QTest::newRow("four fields") << QByteArray("1.0[U]24[U]http://u.example[U]old\r\n") << true
                                 << QStringList{"4.18", "24", "http://u.example", url};
    // Fewer than four fields, no marker and an empty file all count as bad records: the file is
    // removed and the built-in record is used.
    QTest::newRow("three fields") << QByteArray("1.0[U]24[U]http://u.example\r\n") << false << QStringList();
    QTest::newRow("no marker") << QByteArray("garbage\r\n") << false << QStringList();
    QTest::newRow("empty file") << QByteArray() << false << QStringList();
}

void TstSettings::updateRecord()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, kept);
    QFETCH(QStringList, fields);
    TextFile::writeOneLine(ProgramFolder::file(StartupFiles::GUrlFile), QStringLiteral("http://127.0.0.1:8099"));
    QFile file(ProgramFolder::file(StartupFiles::UpdateFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    StartupFiles f;
    f.load();
    QCOMPARE(f.g_url, QStringLiteral("http://127.0.0.1:8099"));
    // The file existed before load(), so a false here means load() removed it.
    QCOMPARE(QFileInfo::exists(file.fileName()), kept);
    if (kept) {
        QCOMPARE(f.UpdMsg, fields);
    } else {
        // The second built-in record, with the program's version and base URL.
        QStringList b = StartupFiles::builtInRecordB();
        b[0] = QStringLiteral("4.18");
        b[3] = f.g_url;
        QCOMPARE(f.UpdMsg, b);
    }
}

void TstSettings::fhFontFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("name");
    // The first character is the step and the rest is the height scale.
    QTest::newRow("3 and 1.20") << "31.20"
                                << "3"
                                << "1.20"
                                << "大三号";
    QTest::newRow("digit only") << "3"
                                << "3"
                                << "1.00"
                                << "大三号";
    // A step outside the known names keeps its text but maps to the normal-size name.
    QTest::newRow("out of range step") << "9"
                                       << "9"
                                       << "1.00"
                                       << "正常大小";
    // An empty file gives an empty step, unlike a missing file, which gives "0" in filesMissing.
    QTest::newRow("empty") << ""
                           << ""
                           << "1.00"
                           << "正常大小";
}

void TstSettings::fhFontFile()
{
    QFETCH(QString, line);
    QFETCH(QString, step);
    QFETCH(QString, scale);
    QFETCH(QString, name);
    QFile file(ProgramFolder::file(StartupFiles::FhFontFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (!line.isEmpty())
        file.write(line.toUtf8() + "\r\n");
    file.close();
    StartupFiles f;
    f.load();
    QCOMPARE(f.Fh_font_step, step);
    QCOMPARE(f.heightScale, scale);
    QCOMPARE(StartupFiles::fhFontStepName(f.Fh_font_step), name);
}

void TstSettings::paperFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("paper");
    const QString a5 = QStringLiteral("A5|148|210|8392|11907|0|0|1");
    QTest::newRow("eight fields") << "Print_set_fh_default.dat" << a5 << a5;
    // Both spellings of the file name are read.
    QTest::newRow("spelled with a capital D") << "Print_set_fh_Default.dat" << a5 << a5;
    // Fewer than the eight '|'-separated fields fall back to DefaultPaper.
    QTest::newRow("malformed") << "Print_set_fh_default.dat"
                               << "A5|148|210" << StartupFiles::DefaultPaper;
    QTest::newRow("empty") << "Print_set_fh_default.dat"
                           << "" << StartupFiles::DefaultPaper;
}

void TstSettings::paperFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, line);
    QFETCH(QString, paper);
    // The file name varies by row, so the path is built under data/set directly.
    QVERIFY(TextFile::writeOneLine(m_dir->filePath(QStringLiteral("data/set/") + fileName), line));
    StartupFiles f;
    f.load();
    QCOMPARE(f.paper, paper);
}

void TstSettings::jgfFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text0"); // "-" keeps the control
    QTest::addColumn<QString>("text1");
    QTest::addColumn<bool>("option0");
    QTest::addColumn<int>("checkHb"); // -1 keeps the control
    // Fields split on "[JGF]" are text 0, text 1, option 0 (True/False) and then, at index 4, the
    // check box as a number; field 3 is not checked here.
    QTest::newRow("comma, semicolon, False, True, 0") << ",[JGF];[JGF]False[JGF]True[JGF]0"
                                                      << ","
                                                      << ";" << false << 0;
    QTest::newRow("line break chosen") << "+[JGF]*[JGF]True[JGF]False[JGF]1"
                                       << "+"
                                       << "*" << true << 1;
    // A missing field 4 leaves the check box at 1, and a missing option 0 leaves it true.
    QTest::newRow("three fields") << "a[JGF]b[JGF]False"
                                  << "a"
                                  << "b" << false << 1;
    QTest::newRow("two fields") << "a[JGF]b"
                                << "a"
                                << "b" << true << 1;
    // In an empty file both texts stay empty, so their controls keep what they hold.
    QTest::newRow("empty file") << ""
                                << "-"
                                << "-" << true << 1;
    // A field 4 that is not a number leaves the check box empty.
    QTest::newRow("field 4 not a number") << "a[JGF]b[JGF]True[JGF]False[JGF]x"
                                          << "a"
                                          << "b" << true << -1;
}

void TstSettings::jgfFile()
{
    QFETCH(QString, line);
    QFETCH(QString, text0);
    QFETCH(QString, text1);
    QFETCH(bool, option0);
    QFETCH(int, checkHb);
    QFile file(ProgramFolder::file(StartupFiles::JgfFile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (!line.isEmpty())
        file.write(line.toUtf8() + "\r\n");
    file.close();
    StartupFiles f;
    f.load();
    // "-" in a text column means no value and maps to an empty optional.
    auto opt = [](const QString &s) { return s == u"-" ? std::optional<QString>() : std::optional<QString>(s); };
    QCOMPARE(f.Text_jgf[0], opt(text0));
    QCOMPARE(f.Text_jgf[1], opt(text1));
    QCOMPARE(f.Option_jgf0, std::optional<bool>(option0));
    QCOMPARE(f.Check_hb, checkHb < 0 ? Opt() : Opt(checkHb));
}

void TstSettings::writersOfFiles()
{
    QVERIFY(StartupFiles::writeJgf(QStringLiteral("，"), QStringLiteral(" "), false, true, 0));
    QVERIFY(StartupFiles::writeFhFont(QStringLiteral("2"), QStringLiteral("0.95")));
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(StartupFiles::KdDefaultFile), QStringLiteral("PDF")));
    QCOMPARE(TextFile::read(ProgramFolder::file(StartupFiles::JgfFile)),
             QStringLiteral("，[JGF] [JGF]False[JGF]True[JGF]0\r\n"));
    StartupFiles f;
    f.load();
    QCOMPARE(f.Text_jgf[0], std::optional<QString>(QStringLiteral("，")));
    QCOMPARE(f.Text_jgf[1], std::optional<QString>(QStringLiteral(" ")));
    QCOMPARE(f.Option_jgf0, std::optional<bool>(false));
    QCOMPARE(f.Check_hb, Opt(0));
    QCOMPARE(f.Fh_font_step, QStringLiteral("2"));
    QCOMPARE(f.heightScale, QStringLiteral("0.95"));
    // Only the file's existence is checked; its "PDF" content is not.
    QVERIFY(f.kdDefaultExists);
}

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
