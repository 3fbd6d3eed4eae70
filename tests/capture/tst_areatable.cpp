/*
 * Tests AreaTable, which loads a table of provinces, cities and counties and uses it in
 * Address_Split to cut those names off the front of an address. Address_Split leaves the rest of
 * the address, with blanks removed, in the address argument and reports an end place. As the tests
 * read it, the table text is split at "[S]" into sections. Section 0 lists provinces after a
 * header field as name/section/mark triples. Each province's section splits at "[D]": part 0 lists
 * cities as name/part/mark triples, and the numbered parts list the counties. init gives every
 * test a new empty program folder, and errLog reads the errors that the table code logged there.
 */
#include "capture/AreaTable.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "support/TestFolder.h"

#include <QtTest>

class TstAreaTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void installsShippedTableOnce();
    void everyShippedCountySplitsToItself();
    void placesNamedFirstGiveTheirProvince();
    void realAddresses_data();
    void realAddresses();
    void rules_data();
    void rules();
    void missingTableOnlyRemovesBlanks();
    void malformedTable_data();
    void malformedTable();

private:
    // The error lines logged in the current test folder; each line is split by '|', and the tests
    // read an error code from its second field.
    QStringList errLog() const { return TestFolder::errLines(); }
    // Replaced in init before each test, which destroys the previous folder, so no test sees files
    // left by another.
    std::unique_ptr<TestFolder> m_dir;
};

void TstAreaTable::init()
{
    m_dir = std::make_unique<TestFolder>(TestFolder::WithoutDatabase);
}

void TstAreaTable::installsShippedTableOnce()
{
    // The table's place inside the program folder; a new test folder starts without it.
    const QString path = ProgramFolder::file(AreaTable::relativePath());
    QVERIFY(!QFile::exists(path));
    QVERIFY(AreaTable::installDefault());
    QVERIFY(QFile::exists(path));
    // The file holds the shipped text with its line breaks dropped, which is how loadText is given
    // the text elsewhere in these tests.
    QCOMPARE(TextFile::readLines(path).join(QString()), AreaTable::shippedText().remove(u'\n'));
    // A table the user already has stays as it is.
    QVERIFY(TextFile::write(path, QStringLiteral("省份/甲省/0/Z")));
    // Installing again still succeeds but does not overwrite a table that is already there.
    QVERIFY(AreaTable::installDefault());
    QCOMPARE(TextFile::readFirstLine(path), QStringLiteral("省份/甲省/0/Z"));
}

void TstAreaTable::everyShippedCountySplitsToItself()
{
    // Province, city and county in full, as order pages write them, for every entry of the table.
    const QStringList sections = AreaTable::shippedText().remove(u'\n').split(QStringLiteral("[S]"));
    // Field 0 is a header; from index 1 each province takes three fields: name, section number,
    // mark. Requiring k + 2 < size skips a trailing triple that is incomplete.
    const QStringList provinces = sections.at(0).split(u'/');
    AreaTable table;
    table.loadText(AreaTable::shippedText().remove(u'\n'));
    QStringList wrong;
    int tried = 0;
    for (qsizetype k = 1; k + 2 < provinces.size(); k += 3) {
        // Part 0 of a province's section is its city list; a city's part number selects the part
        // that holds its counties.
        const QStringList parts = sections.at(provinces.at(k + 1).toInt()).split(QStringLiteral("[D]"));
        const QStringList cities = parts.at(0).split(u'/');
        for (qsizetype c = 1; c + 2 < cities.size(); c += 3) {
            const int part = cities.at(c + 1).toInt();
            const QStringList counties =
                part ? parts.at(part).split(u'/') : QStringList{QString(), QString(), QString()};
            // A county needs its name and its number, hence n + 1 < size.
            for (qsizetype n = 1; n + 1 < counties.size(); n += 3) {
                // Written with blanks, as order pages do; a correct split leaves only "1号", with
                // the blanks removed.
                QString address =
                    provinces.at(k) + u' ' + cities.at(c) + u' ' + counties.at(n) + QStringLiteral(" 1号");
                QString province, city, county, endPlace;
                table.Address_Split(address, province, city, county, endPlace);
                ++tried;
                // Each part must come back as it was written, nothing but "1号" may remain, and an
                // end place must be found.
                if (province != provinces.at(k) || city != cities.at(c) || county != counties.at(n) ||
                    address != QStringLiteral("1号") || endPlace.isEmpty())
                    wrong << QStringList{province, city, county, endPlace, address}.join(u'|');
            }
        }
    }
    // Guards against a table that parses into almost nothing and so passes with no failures.
    QVERIFY(tried > 6000);
    // Only the first 20 failures are printed, to keep the message readable.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u'\n')));
}

void TstAreaTable::placesNamedFirstGiveTheirProvince()
{
    // Every city, and every county of three characters or more with a county-level suffix,
    // written first with no province: the one place that bears the name, or nothing when
    // several do (a city written in full and short shares its counties: one place).
    const QString text = AreaTable::shippedText().remove(u'\n');
    const QStringList sections = text.split(QStringLiteral("[S]"));
    const QStringList provinces = sections.at(0).split(u'/');
    struct Place
    {
        QString province, city, county, key, section;
    };
    // Each name maps to every place that bears it, in the order the table lists them.
    QMap<QString, QList<Place>> named;
    QSet<QString> sectionsSeen;
    for (qsizetype k = 1; k + 2 < provinces.size(); k += 3) {
        // Several province names can share one section, for example a full and a short form. Only
        // the first name of a section reads it, so each place is listed once; section "0" has no
        // cities.
        if (provinces.at(k + 1) == u"0" || sectionsSeen.contains(provinces.at(k + 1)))
            continue;
        sectionsSeen.insert(provinces.at(k + 1));
        const QStringList parts = sections.at(provinces.at(k + 1).toInt()).split(QStringLiteral("[D]"));
        const QStringList cities = parts.at(0).split(u'/');
        // Cities written in full and short share one county part; only the first city to list the
        // part reads its counties, so they are not counted twice.
        QMap<QString, QString> cityOfPart; // the first city listing a county part
        for (qsizetype c = 1; c + 2 < cities.size(); c += 3) {
            const QString part = cities.at(c + 1);
            // Two entries are the same place when their keys match: the province plus the county
            // part, or plus the city name when there is no part. A full and a short city name
            // sharing a part therefore count as one place.
            const QString key = provinces.at(k) + u'|' + (part == u"0" ? cities.at(c) : part);
            named[cities.at(c)] << Place{provinces.at(k), cities.at(c), QString(), key, provinces.at(k + 1)};
            if (part == u"0" || cityOfPart.contains(part))
                continue;
            cityOfPart.insert(part, cities.at(c));
            const QStringList counties = parts.at(part.toInt()).split(u'/');
            for (qsizetype n = 1; n < counties.size(); n += 3) {
                const QString &name = counties.at(n);
                // Only counties of at least three characters that end in 区, 县, 市 or 旗 are tested.
                // Development zones and 高新区 are left out, since generic zones match only when
                // written whole.
                if (name.size() >= 3 && QStringLiteral("区县市旗").contains(name.back()) &&
                    !name.endsWith(QStringLiteral("开发区")) && name != QStringLiteral("高新区"))
                    named[name] << Place{provinces.at(k), cities.at(c), name, key, provinces.at(k + 1)};
            }
        }
    }
    AreaTable table;
    table.loadText(text);
    QStringList wrong;
    int unique = 0, shared = 0;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        const QString &name = it.key();
        // A municipality's own name is its province, cut off the front as any province.
        if (name.size() < 3 || provinces.indexOf(name) > 0)
            continue;
        // The name is unique only when every place bearing it has the key of the first.
        bool one = true;
        for (const Place &p : it.value())
            one = one && p.key == it.value().first().key;
        // A city that names a county of its own is the city.
        Place expected = it.value().first();
        // The last entry with no county, if any, replaces the first, so the expected split is the
        // city rather than a county of that name.
        for (const Place &p : it.value())
            if (p.county.isEmpty())
                expected = p;
        // A name that begins with its own province's ("吉林市", "香港岛") keeps that province as
        // written.
        for (qsizetype k = 1; k + 2 < provinces.size(); k += 3) {
            // For example "吉林市" starts with the province entry "吉林", which uses the same section,
            // so the expected province is "吉林" as written.
            if (name.startsWith(provinces.at(k)) && provinces.at(k + 1) == expected.section) {
                expected.province = provinces.at(k);
                break;
            }
        }
        // A unique name must be split with only "1号" left; a shared name must split into nothing,
        // leaving the address whole with its blank removed: name + "1号".
        QString address = name + QStringLiteral(" 1号"), province, city, county, endPlace;
        table.Address_Split(address, province, city, county, endPlace);
        const QStringList got{province, city, county, address};
        const QStringList want = one ? QStringList{expected.province, expected.city, expected.county, QStringLiteral("1号")}
                                     : QStringList{QString(), QString(), QString(), name + QStringLiteral("1号")};
        (one ? unique : shared)++;
        if (got != want)
            wrong << name + QStringLiteral(": ") + got.join(u'|') + QStringLiteral(" for ") + want.join(u'|');
    }
    // Both counts must be large, so both branches of the check are really exercised.
    QVERIFY(unique > 3000);
    QVERIFY(shared > 20);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 20).join(u'\n')));
    QVERIFY(errLog().isEmpty());
}

void TstAreaTable::realAddresses_data()
{
    QTest::addColumn<QString>("address");
    // The end place follows the rows: the city for a county in 区, the county itself for one in 县,
    // and for a municipality or a special region the province as written.
    QTest::addColumn<QStringList>("expected"); // province, city, county, end place, rest

    auto row = [](const char *name, const QString &address, const QStringList &expected) {
        QTest::newRow(name) << address << expected;
    };
    row("full names, county ending in 区", "浙江省 杭州市 西湖区 文三路 100号",
        {"浙江省", "杭州市", "西湖区", "杭州市", "文三路100号"});
    row("municipality written twice", "北京 北京市 朝阳区 建国路 88号",
        {"北京", "北京市", "朝阳区", "北京", "建国路88号"});
    row("municipality without its city", "北京市朝阳区建国路88号",
        {"北京市", "北京市", "朝阳区", "北京市", "建国路88号"});
    // Even a county ending in 县 gives the municipality as the end place here.
    row("municipality's county", "重庆 重庆市 忠县 忠州镇", {"重庆", "重庆市", "忠县", "重庆", "忠州镇"});
    row("city written without 市", "广东省 深圳 南山区 科技园", {"广东省", "深圳", "南山区", "深圳", "科技园"});
    row("county found through its city", "湖北省 江夏区 文化大道 1号",
        {"湖北省", "武汉市", "江夏区", "武汉市", "文化大道1号"});
    row("county ending in 县 is the end place", "四川省 阿坝州 九寨沟县 漳扎镇",
        {"四川省", "阿坝州", "九寨沟县", "九寨沟县", "漳扎镇"});
    row("autonomous prefecture in full", "湖北省恩施土家族苗族自治州恩施市舞阳大道",
        {"湖北省", "恩施土家族苗族自治州", "恩施市", "恩施市", "舞阳大道"});
    row("short names throughout", "浙江 杭州 西湖 文三路", {"浙江", "杭州", "西湖", "西湖", "文三路"});
    // A county-level city directly under its province is taken as the city: the county stays empty
    // and the city is the end place.
    row("county-level city under the province", "河南省 济源市 天坛路", {"河南省", "济源市", "", "济源市", "天坛路"});
    row("city without counties keeps the end place", "广东省东莞市长安镇 长青路",
        {"广东省", "东莞市", "长安镇", "东莞市", "长青路"});
    row("short region name", "内蒙古 呼和浩特市 新城区 兴安路",
        {"内蒙古", "呼和浩特市", "新城区", "呼和浩特市", "兴安路"});
    row("special administrative region", "香港特别行政区 九龙 油尖旺区 弥敦道",
        {"香港特别行政区", "九龙", "油尖旺区", "香港特别行政区", "弥敦道"});
    row("names again later", "浙江省杭州市西湖区浙江省杭州市人民政府",
        {"浙江省", "杭州市", "西湖区", "杭州市", "浙江省人民政府"});
    // When no province is recognised, nothing is split and only the blanks are removed.
    row("unknown province", "火星 奥林帕斯山 1号", {"", "", "", "", "火星奥林帕斯山1号"});
    // Two-character areas are never cut to one character that matches anywhere.
    row("Hong Kong area in traditional script", "香港九龍旺角彌敦道100號",
        {"香港", "", "", "香港", "九龍旺角彌敦道100號"});
    // The area is recognised as the city while the next name, which is not a county, stays in the
    // rest.
    row("Hong Kong area", "香港 九龙 旺角 弥敦道", {"香港", "九龙", "", "香港", "旺角弥敦道"});
    row("Hong Kong district", "香港新界沙田区沙田正街", {"香港", "新界", "沙田区", "香港", "沙田正街"});
    row("Macao", "澳门特别行政区 离岛 路氹填海区 金光大道", {"澳门特别行政区", "离岛", "路氹填海区", "澳门特别行政区", "金光大道"});
    // A generic zone name matches only whole and never becomes the destination.
    row("generic zone written short", "河南省郑州市高新区科学大道100号",
        {"河南省", "郑州市", "", "郑州市", "高新区科学大道100号"});
    row("generic zone written whole", "河南省 郑州市 经济技术开发区 第八大街",
        {"河南省", "郑州市", "经济技术开发区", "郑州市", "第八大街"});
    // Without its city, a generic zone can be placed nowhere: only the province is cut off and the
    // end place stays empty.
    row("generic zone without its city", "山东省高新技术开发区舜华路", {"山东省", "", "", "", "高新技术开发区舜华路"});
    row("named zone of its city", "河南省郑州市郑州高新技术产业开发区长椿路",
        {"河南省", "郑州市", "郑州高新技术产业开发区", "郑州市", "长椿路"});
    // A city named like a province.
    row("city named like its province", "吉林市船营区北京路1号", {"吉林", "吉林市", "船营区", "吉林市", "北京路1号"});
    row("province and its namesake city", "吉林省吉林市丰满区吉丰东路", {"吉林省", "吉林市", "丰满区", "吉林市", "吉丰东路"});
    // 海南 is also a province name, but the whole name "海南州" is a prefecture, which gives its own
    // province.
    row("prefecture named like another province", "海南州共和县恰卜恰镇",
        {"青海省", "海南州", "共和县", "共和县", "恰卜恰镇"});
    row("the province itself", "海南省海口市美兰区海甸岛", {"海南省", "海口市", "美兰区", "海口市", "海甸岛"});
    row("short province before a city", "海南 三亚市 吉阳区 迎宾路", {"海南", "三亚市", "吉阳区", "三亚市", "迎宾路"});
    // No province written: a city or county that only one place bears gives its province.
    row("city first", "杭州市西湖区文三路90号东部软件园2号楼",
        {"浙江省", "杭州市", "西湖区", "杭州市", "文三路90号东部软件园2号楼"});
    row("city first, county found through the city", "苏州市昆山市前进中路100号",
        {"江苏省", "苏州市", "昆山市", "昆山市", "前进中路100号"});
    row("county first", "余杭区文一西路969号", {"浙江省", "杭州市", "余杭区", "杭州市", "文一西路969号"});
    row("county-level city first", "昆山市 前进中路 100号", {"江苏省", "苏州市", "昆山市", "昆山市", "前进中路100号"});
    row("autonomous county first", "九寨沟县漳扎镇", {"四川省", "阿坝藏族羌族自治州", "九寨沟县", "九寨沟县", "漳扎镇"});
    // Written with no province, the municipality's county gives the municipality as province, city
    // and end place.
    row("municipality's county first", "浦东新区世纪大道100号", {"上海市", "上海市", "浦东新区", "上海市", "世纪大道100号"});
    row("municipality's county, municipality written", "上海市浦东新区世纪大道100号",
        {"上海市", "上海市", "浦东新区", "上海市", "世纪大道100号"});
    row("municipality's own name as the city", "上海市上海市浦东新区世纪大道100号",
        {"上海市", "上海市", "浦东新区", "上海市", "世纪大道100号"});
    // A place whose name begins with a province's.
    row("county named like another province", "河北区 金纬路 1号", {"天津市", "天津市", "河北区", "天津市", "金纬路1号"});
    row("autonomous county named like another province", "河南蒙古族自治县优干宁镇",
        {"青海省", "黄南藏族自治州", "河南蒙古族自治县", "河南蒙古族自治县", "优干宁镇"});
    row("area named like its region", "香港岛铜锣湾", {"香港", "香港岛", "", "香港", "铜锣湾"});
    // A name that several places bear tells nothing: the address stays whole.
    row("county of two provinces", "西湖区文三路90号", {"", "", "", "", "西湖区文三路90号"});
    row("county of four cities", "鼓楼区中山北路1号", {"", "", "", "", "鼓楼区中山北路1号"});
    row("county of a municipality and a city", "朝阳区建国路88号", {"", "", "", "", "朝阳区建国路88号"});
    // Streets and towns named like places, and names of two characters, are no places.
    row("street named like a city", "中山路88号", {"", "", "", "", "中山路88号"});
    // 镇 names are no county entries, so a town written first is not looked up.
    row("town of a county list", "虎门镇连升路1号", {"", "", "", "", "虎门镇连升路1号"});
    row("county of two characters", "雄县 雄州路 1号", {"", "", "", "", "雄县雄州路1号"});
    row("city without its 市", "杭州西湖区文三路", {"", "", "", "", "杭州西湖区文三路"});
    // A name ends where the address's word ends: 市场 and 市集 are markets named after a place.
    row("market named after a city", "中山市场东街1号", {"", "", "", "", "中山市场东街1号"});
    row("market named after a county-level city", "义乌市集贸路2号", {"", "", "", "", "义乌市集贸路2号"});
    row("city first, then its street", "中山市孙文中路1号", {"广东省", "中山市", "", "中山市", "孙文中路1号"});
    row("county-level city first, then its street", "义乌市稠城街道",
        {"浙江省", "金华市", "义乌市", "义乌市", "稠城街道"});
    // A town's name cut short is no district of that name (南城街道 is a town of 东莞市; 南城区
    // is none of its list).
    row("district named like a town cut short, city first", "东莞市南城区鸿福路17号",
        {"广东省", "东莞市", "", "东莞市", "南城区鸿福路17号"});
    row("district named like a town cut short", "广东省东莞市南城区鸿福路17号",
        {"广东省", "东莞市", "", "东莞市", "南城区鸿福路17号"});
    row("town written whole", "东莞市南城街道鸿福路17号", {"广东省", "东莞市", "南城街道", "东莞市", "鸿福路17号"});
    row("town written short", "广东省东莞市南城鸿福路17号", {"广东省", "东莞市", "南城", "东莞市", "鸿福路17号"});
    row("another town written short", "广东省东莞市长安长青路", {"广东省", "东莞市", "长安", "东莞市", "长青路"});
}

void TstAreaTable::realAddresses()
{
    // In every row the address is passed in and the rest comes back in the same variable, which is
    // compared as the fifth value.
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    QVERIFY(AreaTable::installDefault());
    AreaTable table;
    // Area_Load reads the table that installDefault wrote into the program folder.
    table.Area_Load();
    QVERIFY(!table.isEmpty());
    // endPlace starts as "old", so rows that expect it empty show that Address_Split clears it
    // rather than leaving it unchanged.
    QString province, city, county, endPlace = QStringLiteral("old");
    table.Address_Split(address, province, city, county, endPlace);
    QCOMPARE((QStringList{province, city, county, endPlace, address}), expected);
    // A split of any address must write no error file.
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("ERR.TXT"))));
}

// A small table that shows each rule on its own.
static const char *const SmallTable = "省份/甲省/1/-/乙省/2/-/丙市/3/Z/丁省/0/-\n"
                                      "[S]甲/甲一市/1/-/甲二市/2/-/甲三市/0/-/甲四市/3/Z\n"
                                      "[D]甲一市/东区/1/-/长名字的一个很长长的县/2/-/小县/3/Z\n"
                                      "[D]甲二市/西区/1/-/北县/2/-\n"
                                      "[D]甲四市/南县/1/-\n"
                                      "[S]乙/乙一市/1/-\n"
                                      "[D]乙一市/中区/1/-\n"
                                      "[S]丙/丙市/1/-\n"
                                      "[D]丙市/内区/1/-\n";

void TstAreaTable::rules_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("expected"); // province, city, county, end place, rest

    auto row = [](const char *name, const QString &address, const QStringList &expected) {
        QTest::newRow(name) << address << expected;
    };
    // In this table 甲省 has four cities: 甲一市 and 甲二市 with counties, 甲三市 with none (part 0) and 甲四市
    // marked Z. 丙市 is a province marked Z, and 丁省 has section 0, so no cities.
    row("province marked Z is the end place", "丙市丙市内区路", {"丙市", "丙市", "内区", "丙市", "路"});
    row("county ending in 区: the city", "甲省甲一市东区路", {"甲省", "甲一市", "东区", "甲一市", "路"});
    row("county: itself", "甲省甲二市北县路", {"甲省", "甲二市", "北县", "北县", "路"});
    row("county marked Z", "甲省甲一市小县路", {"甲省", "甲一市", "小县", "小县", "路"});
    row("city marked Z", "甲省甲四市南县路", {"甲省", "甲四市", "南县", "甲四市", "路"});
    // The city's name without its 市 is found in a second pass.
    row("second city pass", "甲省甲二北县路", {"甲省", "甲二", "北县", "北县", "路"});
    // The county 长名字的一个很长长的县 has 11 characters; cut by up to nine, its shortest form is "长名",
    // which matches here.
    row("county nine characters short", "甲省甲一市长名路", {"甲省", "甲一市", "长名", "长名", "路"});
    // A county cut short that the address goes on with a suffix of a place is another place.
    row("county cut short, then 区", "甲省甲一市长名区路", {"甲省", "甲一市", "", "甲一市", "长名区路"});
    row("county cut short, then 县", "甲省甲一市长名字的一个县路",
        {"甲省", "甲一市", "", "甲一市", "长名字的一个县路"});
    row("county cut short, then 镇", "甲省甲一市长名字镇路", {"甲省", "甲一市", "", "甲一市", "长名字镇路"});
    // 街 is no place suffix, so the shortened county "长名字的" still counts.
    row("county cut short, then its street", "甲省甲一市长名字的街", {"甲省", "甲一市", "长名字的", "长名字的", "街"});
    // 北县 has only two characters: it is never shortened.
    row("two-character county not shortened", "甲省甲二市北路", {"甲省", "甲二市", "", "甲二市", "北路"});
    // With no city written, the county is looked for under every city of the province and brings
    // its own city, 甲二市.
    row("county through another city", "甲省北县路", {"甲省", "甲二市", "北县", "北县", "路"});
    // 甲三市 has no counties, so 西区 is found under 甲二市, which then replaces the city that was
    // written.
    row("city without counties, county of another", "甲省甲三市西区路", {"甲省", "甲二市", "西区", "甲二市", "路"});
    row("city without counties, no county anywhere", "甲省甲三市某路", {"甲省", "甲三市", "", "", "某路"});
    row("city found, county not", "乙省乙一市某路", {"乙省", "乙一市", "", "乙一市", "某路"});
    row("province without cities", "丁省某路", {"丁省", "", "", "", "某路"});
    // A second copy of the city after the county is cut off as well.
    row("city removed twice", "甲省甲一市东区甲一市路", {"甲省", "甲一市", "东区", "甲一市", "路"});
    row("city first", "甲一市东区路", {"甲省", "甲一市", "东区", "甲一市", "路"});
    // Written first, a city is not taken when the 市 begins 市场 or 市集; the whole address then stays
    // as it is.
    row("city first, its 市 the start of 市场", "甲一市场路", {"", "", "", "", "甲一市场路"});
    row("city first, its 市 the start of 市集", "甲四市集路", {"", "", "", "", "甲四市集路"});
}

void TstAreaTable::rules()
{
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    AreaTable table;
    // Newlines are removed first, as with the shipped table.
    table.loadText(QString::fromUtf8(SmallTable).remove(u'\n'));
    QString province, city, county, endPlace;
    table.Address_Split(address, province, city, county, endPlace);
    QCOMPARE((QStringList{province, city, county, endPlace, address}), expected);
}

void TstAreaTable::missingTableOnlyRemovesBlanks()
{
    AreaTable table;
    // With no table file in the folder, loading logs a single error and leaves the table empty.
    table.Area_Load();
    QVERIFY(table.isEmpty());
    QCOMPARE(errLog().size(), 1);
    QCOMPARE(errLog().at(0).section(u'|', 1, 1), QStringLiteral("wmb1"));
    QString address = QStringLiteral("浙江省 杭州市 西湖区"), p, c, x, e;
    table.Address_Split(address, p, c, x, e);
    // With an empty table, only the blanks are removed from the address.
    QCOMPARE(address, QStringLiteral("浙江省杭州市西湖区"));
    QVERIFY(p.isEmpty() && c.isEmpty() && x.isEmpty() && e.isEmpty());
}

void TstAreaTable::malformedTable_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected"); // province, city, county, rest

    // Each malformed table logs one error and splits only as far as it can; in these two rows the
    // province is reported, but the address keeps its whole text with blanks removed.
    QTest::newRow("section that does not exist") << "省份/甲省/5/-" << QStringList{"甲省", "", "", "甲省甲市东区"};
    QTest::newRow("section number not a number") << "省份/甲省/x/-" << QStringList{"甲省", "", "", "甲省甲市东区"};
    // The city triple lacks its mark, yet the city is reported; the rest keeps the city and what
    // follows.
    QTest::newRow("city triple cut short")
        << "省份/甲省/1/-[S]甲/甲市/1" << QStringList{"甲省", "甲市", "", "甲市东区"};
    // The city points to county part 3, but only part 1 exists, so no county is found.
    QTest::newRow("county part missing") << "省份/甲省/1/-[S]甲/甲市/3/-[D]甲市/东区/1/-"
                                         << QStringList{"甲省", "甲市", "", "甲市东区"};
}

void TstAreaTable::malformedTable()
{
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    AreaTable t;
    t.loadText(table);
    QString address = QStringLiteral("甲省 甲市 东区"), p, c, x, e;
    t.Address_Split(address, p, c, x, e);
    QCOMPARE((QStringList{p, c, x, address}), expected);
    // Every malformed table logs exactly one error, with code 12368.
    QCOMPARE(errLog().size(), 1);
    QCOMPARE(errLog().at(0).section(u'|', 1, 1), QStringLiteral("12368"));
}

QTEST_GUILESS_MAIN(TstAreaTable)
#include "tst_areatable.moc"
