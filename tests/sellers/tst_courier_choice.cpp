// The courier plan's stored string and captions, the courier choice of one order and the run
// that gives a courier to every order without one.
#include "common/CourierPlan.h"
#include "common/SettingsRow.h"
#include "common/VbError.h"
#include "sellers/CourierChoice.h"
#include "sellers/PlanCaptions.h"
#include "support/TestFolder.h"

#include <QtTest>

namespace {

// A plan with every region at one courier, the given ones set apart.
QString planText(const QString &flag, const QString &all, const QMap<int, QString> &set = {})
{
    // Region i takes the courier set[i] when one is given, else all; the flag T passes true to
    // PlanCaptions::planText.
    QStringList captions;
    for (int i = 0; i < 34; ++i)
        captions << CourierPlan::regions()[i] + u':' + set.value(i, all);
    return PlanCaptions::planText(flag == u"T", captions);
}

CourierPlan plan(const QString &flag, const QString &keywords = QStringLiteral("圆通:申通:EMS"))
{
    // The keywords come first, then a bar, then the plan: region 0 at 京快, region 25 at 粤快 and all
    // the other regions at 韵达.
    return CourierPlan::parse(
        keywords + u'|' +
        planText(flag, QStringLiteral("韵达"), {{0, QStringLiteral("京快")}, {25, QStringLiteral("粤快")}}));
}

void addOrder(const QVariantMap &columns)
{
    TestFolder::insertRow(QStringLiteral("order_data"), columns);
}

QStringList couriersByOrder()
{
    QStringList out;
    // Ordering by id makes the list follow the order of the addOrder calls; a Null courier shows
    // as <null>.
    QSqlQuery q = Database::query(QStringLiteral("SELECT order_sign, delivery FROM order_data ORDER BY id"));
    while (q.next())
        out << q.value(0).toString() + u'=' + (q.value(1).isNull() ? QStringLiteral("<null>") : q.value(1).toString());
    return out;
}

} // namespace

class TstCourierChoice : public QObject
{
    Q_OBJECT
private slots:
    void storedPlanRoundTrip();
    void defaultListAndEmptyKeywords();
    void captionEdits_data();
    void captionEdits();
    void badTargetFails();

    void choose_data();
    void choose();
    void missingSetup();
    void planTooShortFails();

    void fillMissing();
    void fillMissingEndsWithoutAnswer();
    void fillMissingStopsOnFailure();
    void anyMissing_data();
    void anyMissing();
};

void TstCourierChoice::storedPlanRoundTrip()
{
    TestFolder db;
    QVERIFY(db.isOpen());
    SettingsRow first;
    first.load();
    // A freshly loaded row holds the default list in SelectKD.
    QCOMPARE(first.SelectKD, CourierPlan::defaultList());

    QStringList captions;
    for (int i = 0; i < 34; ++i)
        captions << CourierPlan::initialRegionCaption(i);
    // Target -1 gives every caption the courier 圆通.
    PlanCaptions::apply(captions, QStringLiteral("-1"), QStringLiteral("圆通"));
    QString keywords = first.plan.keywords.join(u':');
    // selectKD joins the keyword text with the plan text; keywords is passed by reference and may
    // be filled in, as the next test shows.
    const QString text = PlanCaptions::selectKD(keywords, PlanCaptions::planText(false, captions));
    SettingsRow::saveColumn(QStringLiteral("SelectKD"), text);

    SettingsRow again;
    again.load();
    QCOMPARE(again.SelectKD, text);
    // The keyword part stays as it was read; the plan has 69 fields, 北京 first and 广西 last.
    QCOMPARE(again.plan.keywords, first.plan.keywords);
    // The 69 fields are the flag plus 34 region and courier pairs, so the last index is 68.
    QCOMPARE(again.plan.plan.size(), 69);
    QCOMPARE(again.plan.planUBound, 68);
    QCOMPARE(again.plan.plan.mid(0, 3), QStringList({"F", "北京", "圆通"}));
    QCOMPARE(again.plan.plan.mid(67), QStringList({"广西", "圆通"}));
    // planText(false, ...) wrote the flag F, which reads back here as false.
    QCOMPARE(again.plan.searchMessagesFirst(), std::optional<bool>(false));
    for (int i = 0; i < 34; ++i)
        QCOMPARE(*again.plan.regionCaption(i), captions[i]);
}

void TstCourierChoice::defaultListAndEmptyKeywords()
{
    TestFolder db;
    const CourierPlan p = CourierPlan::parse(CourierPlan::defaultList());
    // The default list has 28 keywords, one of them twice. Its upper bound 27 is kept as text, and
    // because the list has no plan part, planUBound is -1.
    QCOMPARE(p.keywords.size(), 28);
    QCOMPARE(p.keywords.count(QStringLiteral("鑫飞鸿")), 2);
    QCOMPARE(p.keywordUBound, QStringLiteral("27"));
    QCOMPARE(p.planUBound, qint16(-1));

    // An empty keyword part gets the default list at the next save; a settings table without
    // its row gets one.
    Database::execute(QStringLiteral("DELETE FROM PrintItem_data"));
    QString keywords;
    // Empty keywords take the default list, which ends in a bar: text is that list plus T, and
    // keywords becomes the list without its last character.
    const QString text = PlanCaptions::selectKD(keywords, QStringLiteral("T"));
    QCOMPARE(text, CourierPlan::defaultList() + u'T');
    QCOMPARE(keywords + u'|', CourierPlan::defaultList());
    SettingsRow::saveColumn(QStringLiteral("SelectKD"), text);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT SelectKD FROM PrintItem_data")).toString(), text);
}

void TstCourierChoice::captionEdits_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("pendingExpected");
    const QStringList start{"北京:圆通", "天津:点此配置快递", "重庆:点此配置快递"};
    // The last column is what a pending choice does with the same target and courier.
    const QStringList one{"北京:圆通", "天津:EMS", "重庆:点此配置快递"};
    const QStringList zero{"北京:EMS", "天津:点此配置快递", "重庆:点此配置快递"};
    QTest::newRow("one region") << "1"
                                << "EMS" << one << one;
    QTest::newRow("region 0") << "0"
                              << "EMS" << zero << zero;
    // Target -1 sets every region, and -3 sets only the regions still at 点此配置快递. Any other
    // negative, an empty target or an empty courier changes nothing. A pending choice applies only
    // a region index that exists.
    QTest::newRow("every region") << "-1"
                                  << "EMS" << QStringList{"北京:EMS", "天津:EMS", "重庆:EMS"} << start;
    QTest::newRow("the unset ones") << "-3"
                                    << "EMS" << QStringList{"北京:圆通", "天津:EMS", "重庆:EMS"} << start;
    QTest::newRow("other negative") << "-2"
                                    << "EMS" << start << start;
    QTest::newRow("no target") << ""
                               << "EMS" << start << start;
    QTest::newRow("no courier") << "1"
                                << "" << start << start;
}

void TstCourierChoice::captionEdits()
{
    QFETCH(QString, target);
    QFETCH(QString, courier);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, pendingExpected);
    QStringList captions{"北京:圆通", "天津:点此配置快递", "重庆:点此配置快递"};
    QStringList pending = captions;
    PlanCaptions::applyPending(pending, target, courier);
    QCOMPARE(pending, pendingExpected);
    PlanCaptions::apply(captions, target, courier);
    QCOMPARE(captions, expected);
    // hasUnset is true exactly when some caption still holds 点此配置快递.
    QCOMPARE(PlanCaptions::hasUnset(captions), expected.join(QString()).contains(QStringLiteral("点此配置快递")));
    // reset keeps each region name and sets its courier back to 点此配置快递.
    PlanCaptions::reset(captions);
    QCOMPARE(captions, QStringList({"北京:点此配置快递", "天津:点此配置快递", "重庆:点此配置快递"}));
    QCOMPARE(PlanCaptions::regionKept(QStringLiteral("no colon")), QString());
}

void TstCourierChoice::badTargetFails()
{
    QStringList captions{"北京:圆通"};
    // apply throws VbError for an index past the single caption and for a target that is not a
    // number.
    QVERIFY_THROWS_EXCEPTION(VbError, PlanCaptions::apply(captions, QStringLiteral("5"), QStringLiteral("EMS")));
    QVERIFY_THROWS_EXCEPTION(VbError, PlanCaptions::apply(captions, QStringLiteral("x"), QStringLiteral("EMS")));
    // A pending choice never fails: it only applies to a region that exists.
    for (const char *target : {"5", "x", "34"}) {
        PlanCaptions::applyPending(captions, QString::fromLatin1(target), QStringLiteral("EMS"));
        QCOMPARE(captions, QStringList{"北京:圆通"});
    }
}

void TstCourierChoice::choose_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("couriers");
    QTest::addColumn<QString>("courier");
    // Two entries contain EMS, so the result shows which of them the search picks.
    const QStringList emsList{"圆通", "EMS特快", "EMS经济"};
    // EMS is found in the message; of the entries that hold it, the last one, EMS经济, is chosen.
    QTest::newRow("keyword, last entry holding it") << "T"
                                                    << "请发EMS"
                                                    << "上海市" << emsList << "EMS经济";
    // The message is upper-cased before the search, and the caller's string stays upper-cased, as
    // the last check in choose confirms.
    QTest::newRow("message upper-cased") << "T"
                                         << "ems please"
                                         << "上海市" << emsList << "EMS经济";
    // Keywords are tried in the plan's order 圆通:申通:EMS, not by their place in the message, so 圆通
    // wins.
    QTest::newRow("first keyword found wins") << "T"
                                              << "EMS或者圆通"
                                              << "上海市" << emsList << "圆通";
    // 申通 is found first, but no entry holds it, so the address decides and gives region 25's 粤快.
    QTest::newRow("keyword no entry holds: regions decide") << "T"
                                                            << "申通 EMS"
                                                            << "广东省广州市" << emsList << "粤快";
    QTest::newRow("flag F ignores messages") << "F"
                                             << "请发EMS"
                                             << "广东省广州市" << emsList << "粤快";
    // The address names both 广东 and 北京; region 0's 京快 wins, so regions are tried by index.
    QTest::newRow("region order by index") << "F"
                                           << ""
                                           << "广东省广州市北京路1号" << emsList << "京快";
    // An address that matches no region falls back to region 0's courier.
    QTest::newRow("no region: the first region's") << "F"
                                                   << ""
                                                   << "火星" << emsList << "京快";
    QTest::newRow("plain region") << "T"
                                  << ""
                                  << "四川成都" << emsList << "韵达";
}

void TstCourierChoice::choose()
{
    QFETCH(QString, flag);
    QFETCH(QString, message);
    QFETCH(QString, address);
    QFETCH(QStringList, couriers);
    QFETCH(QString, courier);
    const CourierPlan p = plan(flag);
    // With both couriers and a plan present, missing reports Nothing.
    QCOMPARE(CourierChoice::missing(couriers, p), CourierChoice::Missing::Nothing);
    QString m = message;
    QCOMPARE(CourierChoice::choose(m, address, p, couriers), courier);
    QCOMPARE(m, message.toUpper());
}

void TstCourierChoice::missingSetup()
{
    // An empty courier list reports Couriers; the default list has no plan part, so it reports
    // Plan.
    QCOMPARE(CourierChoice::missing({}, plan(QStringLiteral("T"))), CourierChoice::Missing::Couriers);
    QCOMPARE(CourierChoice::missing({QStringLiteral("圆通")}, CourierPlan::parse(CourierPlan::defaultList())),
             CourierChoice::Missing::Plan);
}

void TstCourierChoice::planTooShortFails()
{
    QString m;
    // The plan part ends after 北京 with no courier, and choose throws VbError.
    const CourierPlan p = CourierPlan::parse(QStringLiteral("a|F:北京"));
    QVERIFY_THROWS_EXCEPTION(VbError, CourierChoice::choose(m, QStringLiteral("x"), p, {QStringLiteral("a")}));
}

void TstCourierChoice::fillMissing()
{
    TestFolder db;
    addOrder({{"order_sign", "null courier"}, {"buy_address_sheng", "广东"}, {"buy_address", "广州"}});
    // A delivery made only of blanks counts as missing, as Null and the empty string do.
    addOrder({{"order_sign", "blank courier"}, {"delivery", "   "}, {"buy_ly", "发ems"}, {"buy_address", "北京"}});
    addOrder({{"order_sign", "memo"}, {"delivery", ""}, {"Seller_mem", "EMS"}, {"buy_address_xian", "四川"}});
    addOrder({{"order_sign", "has one"}, {"delivery", "顺丰"}, {"buy_address", "广东"}});
    // An order with dj_type -1 is still asked and written, as its expected 粤快 shows.
    addOrder({{"order_sign", "absorbed"}, {"dj_type", -1}, {"buy_address", "广东"}});
    addOrder({{"order_sign", "no choice"}, {"buy_address", "天津"}});

    QStringList heard;
    // The callback gets the message and address of each order that lacks a courier. It returns the
    // courier to write, an empty string to leave the order unset, or nullopt to stop.
    const int n = CourierChoice::fillMissing([&](QString &message, const QString &address) -> std::optional<QString> {
        heard << message + u'/' + address;
        if (address == u"天津")
            return QString();
        return CourierChoice::choose(message, address, plan(QStringLiteral("T")),
                                     {QStringLiteral("圆通"), QStringLiteral("EMS经济")});
    });
    // Only the orders that get a courier are written.
    QCOMPARE(n, 4);
    // The address is the province text followed by the street text (广东 then 广州), and the memo
    // reaches the callback as the message when buy_ly is empty. The order that holds 顺丰 is not
    // asked.
    QCOMPARE(heard, QStringList({"/广东广州", "发ems/北京", "EMS/四川", "/广东", "/天津"}));
    QCOMPARE(couriersByOrder(), QStringList({"null courier=粤快", "blank courier=EMS经济", "memo=EMS经济",
                                             "has one=顺丰", "absorbed=粤快", "no choice=<null>"}));
}

void TstCourierChoice::fillMissingEndsWithoutAnswer()
{
    TestFolder db;
    for (const char *sign : {"a", "b", "c"})
        addOrder({{"order_sign", sign}, {"buy_address", "广东"}});
    int asked = 0;
    QCOMPARE(CourierChoice::fillMissing([&](QString &, const QString &) -> std::optional<QString> {
                 ++asked;
                 // Returning nullopt at the first order ends the pass: nothing is written and the
                 // result is 0.
                 return std::nullopt;
             }),
             0);
    QCOMPARE(asked, 1);
    QCOMPARE(couriersByOrder(), QStringList({"a=<null>", "b=<null>", "c=<null>"}));
}

void TstCourierChoice::fillMissingStopsOnFailure()
{
    TestFolder db;
    addOrder({{"order_sign", "a"}, {"buy_address", "广东"}});
    addOrder({{"order_sign", "b"}, {"buy_address", "北京"}});
    int calls = 0;
    QVERIFY_THROWS_EXCEPTION(VbError, CourierChoice::fillMissing([&](QString &, const QString &) -> std::optional<QString> {
                                 // The throw at the second order propagates, while the first
                                 // order's 圆通 stays written.
                                 if (++calls == 2)
                                     throw VbError::subscript();
                                 return QStringLiteral("圆通");
                             }));
    QCOMPARE(couriersByOrder(), QStringList({"a=圆通", "b=<null>"}));
}

// The quick question asks of the same orders the fill pass would give a courier.
void TstCourierChoice::anyMissing_data()
{
    QTest::addColumn<QVariantList>("couriers"); // of the stored orders; Null for none
    QTest::addColumn<bool>("missing");
    QTest::newRow("no orders") << QVariantList() << false;
    QTest::newRow("all have one") << QVariantList({"圆通", "EMS"}) << false;
    QTest::newRow("a Null courier") << QVariantList({"圆通", QVariant()}) << true;
    QTest::newRow("an empty one") << QVariantList({"", "圆通"}) << true;
    QTest::newRow("blanks only") << QVariantList({"圆通", "   "}) << true;
    // Only the blank counts as nothing; a tab is a courier of its own.
    QTest::newRow("a tab") << QVariantList({"\t"}) << false;
    QTest::newRow("a tab, then a blank") << QVariantList({"\t", " "}) << true;
}

void TstCourierChoice::anyMissing()
{
    QFETCH(QVariantList, couriers);
    QFETCH(bool, missing);
    TestFolder db;
    int i = 0;
    for (const QVariant &c : couriers)
        addOrder({{"order_sign", QStringLiteral("o%1").arg(++i)}, {"delivery", c}});
    QCOMPARE(CourierChoice::anyMissing(), missing);
    int asked = 0;
    // A callback that stops at once is asked at least once exactly when anyMissing is true, which
    // ties both checks to the same orders.
    CourierChoice::fillMissing([&](QString &, const QString &) -> std::optional<QString> {
        ++asked;
        return std::nullopt;
    });
    QCOMPARE(asked > 0, missing);
}

// No window is created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstCourierChoice)
#include "tst_courier_choice.moc"
