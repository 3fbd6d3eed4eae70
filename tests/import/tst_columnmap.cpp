// Column maps: letters, items, keys, the map text both ways, the map files, and the lock files
// of workbooks open elsewhere.
#include "common/Md5.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "import/ColumnMap.h"
#include "import/WorkbookLock.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace ColumnMap;

class TestColumnMap : public QObject
{
    Q_OBJECT
private slots:
    void columnLetters_data();
    void columnLetters();
    void keysFollowTitles();
    void atoN_data();
    void atoN();
    void separators_data();
    void separators();
    void records_data();
    void records();
    void mapTextBothWays();
    void savedRowsAndBrokenRecords();
    void runRecordsAndLiterals();
    void mapFiles();
    void mapFileThatCannotBeWritten();
    void lockFiles_data();
    void lockFiles();
};

// Rows sit on the edges of the base-26 letters; for example 702 = 26 × 26 + 26 gives "ZZ", the
// last two-letter column, and 27 is the first that needs two letters.
void TestColumnMap::columnLetters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letters");
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("702") << 702 << "ZZ";
}

// Each row is checked both ways: column to letters, then letters back to the same column, in upper
// and lower case alike; item joins the letters and the title with a single "-".
void TestColumnMap::columnLetters()
{
    QFETCH(int, column);
    QFETCH(QString, letters);
    QCOMPARE(ColumnMap::letters(column), letters);
    QCOMPARE(columnOf(letters), column);
    QCOMPARE(columnOf(letters.toLower()), column);
    QCOMPARE(item(column, QStringLiteral("收货人")), letters + QStringLiteral("-收货人"));
}

// The key is the MD5 of "Excel" put before the header text, so the same titles in the same order
// always give the same key, whatever the workbook.
void TestColumnMap::keysFollowTitles()
{
    const QString headers = QStringLiteral("|姓名||地址|快递公司");
    QCOMPARE(mapKey(headers), MD5_String(QStringLiteral("Excel|姓名||地址|快递公司")));
    QCOMPARE(mapKey(headers).size(), 32);
    // Swapping two titles, or adding one empty trailing column, changes the text and so the key.
    QVERIFY(mapKey(headers) != mapKey(QStringLiteral("|地址||姓名|快递公司")));
    QVERIFY(mapKey(headers) != mapKey(headers + u'|'));
    // Text with a digit, three letters, or nothing at all gives column 0 rather than a column.
    QCOMPARE(columnOf(QStringLiteral("A1")), 0);
    QCOMPARE(columnOf(QStringLiteral("ABC")), 0);
    QCOMPARE(columnOf(QString()), 0);
}

// AtoN needs the whole title to match; a missing or only partly matching title gives the column
// after the last header, so "|a|b" with two titles gives "C".
void TestColumnMap::atoN_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letters");
    QTest::newRow("first") << "|快递公司|姓名"
                           << "快递公司"
                           << "A";
    QTest::newRow("third") << "|a|b|快递单号"
                           << "快递单号"
                           << "C";
    QTest::newRow("missing: after the last") << "|a|b"
                                             << "快递单号"
                                             << "C";
    QTest::newRow("only a prefix: after the last") << "|a|快递公司名称"
                                                   << "快递公司"
                                                   << "C";
    // Twenty-six "x" titles come before the wanted one, which puts it at column 27, written "AA".
    QTest::newRow("column 27") << QString(QStringLiteral("|x").repeated(26) + QStringLiteral("|快递公司")) << "快递公司"
                               << "AA";
}

void TestColumnMap::atoN()
{
    QFETCH(QString, headers);
    QFETCH(QString, name);
    QFETCH(QString, letters);
    QCOMPARE(AtoN(headers, name), letters);
}

// hasSeparator refuses a title holding text that the map uses to split records and items: "|||",
// "///", " + " and "=". A lone "-" or "+" without the spaces is allowed.
void TestColumnMap::separators_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain") << "收货人" << false;
    QTest::newRow("dash and plus") << "A-B+C" << false;
    QTest::newRow("|||") << "a|||b" << true;
    QTest::newRow("///") << "a///b" << true;
    QTest::newRow(" + ") << "姓名 + 电话" << true;
    QTest::newRow("=") << "数量=2" << true;
}

void TestColumnMap::separators()
{
    QFETCH(QString, title);
    QFETCH(bool, refused);
    QCOMPARE(hasSeparator(title), refused);
}

// A record is "|||<row> Notes:<caption> = <mapping>///<code> = <letters>", with the letters joined
// by " + ". Row 4 has code 3, so "B-姓名 + D-称呼" becomes "3 = B + D".
void TestColumnMap::records_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("mapping");
    QTest::addColumn<QString>("record");
    QTest::newRow("two columns") << 4 << "B-姓名 + D-称呼"
                                 << "|||4 Notes:买家姓名 = B-姓名 + D-称呼///3 = B + D";
    QTest::newRow("unmapped") << 7 << ""
                              << "|||7 Notes:买家邮编 = ///6 = ";
    // The template row keeps its whole text on both sides; it is not cut down to letters.
    QTest::newRow("template") << 13 << "申通-快递"
                              << "|||13 Notes:快递模板 = 申通-快递///14 = 申通-快递";
    // Row 15 carries code 0, and a two-letter column keeps both letters ("AB").
    QTest::newRow("column AB") << 15 << "AB-快递公司"
                               << "|||15 Notes:快递公司名回写至 = AB-快递公司///0 = AB";
    QTest::newRow("empty title") << 8 << "C-"
                                 << "|||8 Notes:收货地址 = C-///11 = C";
}

void TestColumnMap::records()
{
    QFETCH(int, row);
    QFETCH(QString, mapping);
    QFETCH(QString, record);
    QCOMPARE(ColumnMap::record(row, mapping), record);
}

// mappings is indexed by row; rows left empty still produce a record, with an empty mapping.
void TestColumnMap::mapTextBothWays()
{
    std::array<QString, Rows> mappings;
    mappings[4] = QStringLiteral("A-姓名 + C-名");
    mappings[8] = QStringLiteral("E-地址");
    mappings[13] = QStringLiteral("圆通");
    mappings[14] = QStringLiteral("F-快递单号");
    // text writes the sender first, then the records in row order, starting with row 0, whose code
    // is 15.
    const QString t = text(QStringLiteral("淘宝:小店"), mappings);
    QVERIFY(t.startsWith(QStringLiteral("淘宝:小店|||0 Notes:终到地 = ///15 = |||1 Notes:序号 = ///1 = ")));

    // readSaved gives back every row paired with its mapping text, so a saved text can be read
    // back into the boxes unchanged.
    const Saved saved = readSaved(t);
    QCOMPARE(saved.sender, QStringLiteral("淘宝:小店"));
    QCOMPARE(saved.mappings.size(), Rows);
    for (int i = 0; i < Rows; ++i) {
        QCOMPARE(saved.mappings[i].first, i);
        QCOMPARE(saved.mappings[i].second, mappings[i]);
    }

    // readForRun gives each field its code and the items used while importing: letters for mapped
    // columns, the name for a template.
    const RunMap run = readForRun(t);
    QCOMPARE(run.sender, QStringLiteral("淘宝:小店"));
    QCOMPARE(run.fields.size(), Rows);
    QCOMPARE(run.fields[4].code, 3);
    QCOMPARE(run.fields[4].items, (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    QCOMPARE(run.fields[13].code, 14);
    QCOMPARE(run.fields[13].items, QStringList{QStringLiteral("圆通")});
    QCOMPARE(run.fields[14].code, 7);
    QCOMPARE(run.fields[7].items, QStringList()); // an unmapped row has no items
}

void TestColumnMap::savedRowsAndBrokenRecords()
{
    // Rows are read from the first two characters ("N" dropped); records that name no row are
    // left out; the mapping starts two characters after the caption's "=".
    const Saved s = readSaved(QStringLiteral("店|||10 Notes:收货省 = B-省///8 = B|||1N Notes:序号 = A-号///1 = A"
                                             "|||x Notes:a = b///1 = |||16 Notes:z = y///1 = |||9 Notes:no equals"));
    QCOMPARE(s.sender, QStringLiteral("店"));
    // Of the five records only 10 and 1N count; "x" and "16" are dropped, and so is the record
    // that has no "=".
    QCOMPARE(s.mappings.size(), 2);
    QCOMPARE(s.mappings[0], (QPair<int, QString>(10, QStringLiteral("B-省"))));
    QCOMPARE(s.mappings[1], (QPair<int, QString>(1, QStringLiteral("A-号"))));
    QCOMPARE(readSaved(QString()).mappings.size(), 0);
}

void TestColumnMap::runRecordsAndLiterals()
{
    const RunMap m = readForRun(QStringLiteral("s|||13 Notes:快递模板 = 顺丰///14 = 顺丰|||2 Notes:x = A-a + AB-b"
                                               "///13 = A + AB|||3 Notes:y = ///x = A|||4 Notes:z"));
    // The third record's code "x" and the fourth's missing "=" leave only rows 13 and 2.
    QCOMPARE(m.fields.size(), 2);
    // A template name of two characters stays a name; elsewhere two characters are letters.
    QVERIFY(isLiteral(m.fields[0], QStringLiteral("顺丰")));
    QVERIFY(!isLiteral(m.fields[1], QStringLiteral("AB")));
    QVERIFY(isLiteral(m.fields[1], QStringLiteral("ABC")));
}

// Each TestFolder gives a fresh program folder, so the map starts out absent.
void TestColumnMap::mapFiles()
{
    TestFolder home(TestFolder::WithoutDatabase);
    const QString key = mapKey(QStringLiteral("|姓名|地址"));
    QVERIFY(!exists(key));
    QCOMPARE(load(key), QString());
    // save writes the text to data/code/<key>.dat with a CRLF ending, and writes "1" to the .ver
    // file beside it; the last argument is a tag.
    QVERIFY(save(key, QStringLiteral("店|||0 Notes:终到地 = ///15 = "), "t1"));
    QVERIFY(exists(key));
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("data/code/") + key + QStringLiteral(".dat"))),
             QStringLiteral("店|||0 Notes:终到地 = ///15 = \r\n"));
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("data/code/") + key + QStringLiteral(".ver"))),
             QStringLiteral("1\r\n"));
    // Lines are joined without separator and empty lines are dropped.
    QVERIFY(TextFile::write(datPath(key), QStringLiteral("店|||0 Notes:\r\n\r\n终到地 = ///15 = \r\n")));
    QCOMPARE(load(key), QStringLiteral("店|||0 Notes:终到地 = ///15 = "));
}

void TestColumnMap::mapFileThatCannotBeWritten()
{
    TestFolder home(TestFolder::WithoutDatabase);
    // data/code is removed first so that a plain file can take its name.
    QDir(ProgramFolder::file(QStringLiteral("data/code"))).removeRecursively();
    // A file where the folder should be: nothing can be written there.
    QFile blocker(ProgramFolder::file(QStringLiteral("data/code")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(!save(QStringLiteral("ABC"), QStringLiteral("x"), "xls2"));
    // When save fails, the error log gets a line that holds the tag passed to save.
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|xls2|75|")));
}

void TestColumnMap::lockFiles_data()
{
    QTest::addColumn<QString>("content"); // "-": no lock file
    QTest::addColumn<bool>("held");
    QTest::newRow("no lock") << "-" << false;
    // A lock naming another profile means the workbook is held elsewhere.
    QTest::newRow("another office") << "张三,zs,pc1,12.12.2024 10:00,file:///home/zs/.config/libreoffice/4;" << true;
    // "OWN" is replaced in lockFiles by the URL of our own office folder, so that lock counts as
    // ours and not as held.
    QTest::newRow("our own office") << "x,root,pc,12.12.2024 10:00,OWN;" << false;
    // An empty lock file still counts as held.
    QTest::newRow("empty lock") << "" << true;
}

void TestColumnMap::lockFiles()
{
    QFETCH(QString, content);
    QFETCH(bool, held);
    TestFolder home(TestFolder::WithoutDatabase);
    const QString book = home.file(QStringLiteral("订单 1.xlsx"));
    // Our office is named by its folder's URL in fully encoded form, which is the form the lock
    // line is matched against.
    const QString own = QUrl::fromLocalFile(home.file(QStringLiteral("office"))).toString(QUrl::FullyEncoded);
    // The lock file sits beside the workbook and is named ".~lock." + the file name + "#", spaces
    // kept.
    QCOMPARE(WorkbookLock::lockFile(book), home.file(QStringLiteral(".~lock.订单 1.xlsx#")));
    if (content != u"-") {
        QFile f(WorkbookLock::lockFile(book));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QString(content).replace(QStringLiteral("OWN"), own).toUtf8());
    }
    QCOMPARE(WorkbookLock::heldElsewhere(book, own), held);
}

// The tests need no windows, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestColumnMap)
#include "tst_columnmap.moc"
