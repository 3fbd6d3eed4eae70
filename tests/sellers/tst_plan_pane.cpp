// The courier-plan pane on real widgets, its save, and the courier choice with its messages.
#include "TestHost.h"
#include "common/SettingsRow.h"
#include "common/VbError.h"
#include "sellers/CourierChoice.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/PlanCaptions.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/Twips.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

namespace {

using TestUi::child;
using TestUi::click;

// Clicks an entry of a list box as the user does.
void clickEntry(QListWidget *list, const QString &text)
{
    // A failing QVERIFY returns from this helper only, so the calling test goes on; the click
    // lands at the centre of the entry's rectangle in the viewport.
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    const QRect r = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

QString caption(Picture_wlfa *pane, int i)
{
    // Region captions are ClickLabel children named Label_wl_sheng(i), with i running over the 34
    // regions.
    return child<ClickLabel>(pane, QStringLiteral("Label_wl_sheng(%1)").arg(i))->text();
}

// Builds the plan text in which every one of the 34 regions, in CourierPlan::regions() order, has
// the same courier. Callers that need another prefix drop its first character with mid(1) and put
// their own in front.
QString all(const QString &courier, bool search)
{
    QStringList captions;
    for (int i = 0; i < 34; ++i)
        captions << CourierPlan::regions()[i] + u':' + courier;
    return PlanCaptions::planText(search, captions);
}

// The title that KDFA's messages end with after the icon number.
const QString kTitle = QStringLiteral("Velto快递单打印软件");

} // namespace

class TstPlanPane : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void startupPlanOnPane();
    void editAndSave();
    void unsetRegionRefusesSave();
    void pendingChoiceAppliedBySave();
    void backgroundClickAndDrag();
    void courierListOpensInsidePane_data();
    void courierListOpensInsidePane();
    void longCaptionsElidedWithTip();

    void kdfaMessages();
    void kdfaAllRestoresListOnFailure();
    void kdfaAllAsksOncePerPass();

private:
    std::unique_ptr<TestFolder> m_db;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<SellerSetup> m_setup;
};

void TstPlanPane::init()
{
    m_db = std::make_unique<TestFolder>();
    QVERIFY(m_db->isOpen());
    m_host = std::make_unique<TestHost>();
    m_setup = std::make_unique<SellerSetup>(*m_host, *m_host);
    m_setup->setCouriers({"圆通", "EMS", "申通"});
    SettingsRow row;
    // The pane starts from whatever plan the settings row holds; in a new folder there is none, so
    // startupPlanOnPane sees planUBound -1.
    row.load();
    m_setup->setCourierPlan(row.plan);
    // The window is shown so that isVisible on the pane and its list reflects their own state;
    // children of a hidden window never report visible.
    m_host->main.show();
}

void TstPlanPane::cleanup()
{
    m_setup.reset();
    m_host.reset();
    m_db.reset();
}

void TstPlanPane::startupPlanOnPane()
{
    Picture_wlfa *pane = m_setup->planPane();
    QCOMPARE(pane->objectName(), QStringLiteral("Picture_wlfa"));
    // No plan yet: the captions ask for a courier.
    QCOMPARE(caption(pane, 0), QStringLiteral("北京:点此配置快递"));
    QCOMPARE(caption(pane, 33), QStringLiteral("广西:点此配置快递"));
    // -1 is the upper bound of an empty plan list.
    QCOMPARE(m_setup->courierPlan().planUBound, qint16(-1));
    QVERIFY(pane->isHidden());

    // A stored plan with fewer regions than the pane: the missing ones keep their captions.
    m_setup->setCourierPlan(CourierPlan::parse(QStringLiteral("a|F:北京:圆通:天津:EMS")));
    QCOMPARE(caption(pane, 0), QStringLiteral("北京:圆通"));
    QCOMPARE(caption(pane, 1), QStringLiteral("天津:EMS"));
    QCOMPARE(caption(pane, 2), QStringLiteral("重庆:点此配置快递"));
    // Flag F shows as option 1 checked, the option editAndSave clicks to get the text that
    // all(..., false) builds.
    QVERIFY(child<QRadioButton>(pane, QStringLiteral("Option_wl_ly(1)"))->isChecked());

    // The opening geometry, from the main window's size.
    m_setup->openPlanPane();
    QVERIFY(pane->isVisible());
    // Centred across the 15000-twip width and a quarter down the 9000-twip height: left (15000 -
    // 10575) / 2 = 2212, top (9000 - 4485) / 4 = 1128 after integer division.
    QCOMPARE(pane->geometry(), Twips::rectToPx((15000 - 10575) / 2, (9000 - 4485) / 4, 10575, 4485));
    auto *list = child<QListWidget>(pane, QStringLiteral("Combo_wl_kdgs"));
    QCOMPARE(list->count(), 3);
    QVERIFY(list->isHidden());
}

void TstPlanPane::editAndSave()
{
    TestHost &h = *m_host;
    Picture_wlfa *pane = m_setup->planPane();
    m_setup->openPlanPane();
    auto *list = child<QListWidget>(pane, QStringLiteral("Combo_wl_kdgs"));
    auto button = [&](int i) { return child<QPushButton>(pane, QStringLiteral("Command_wl_fa(%1)").arg(i)); };

    // One region: the list opens beside its label and the click sets it.
    click(child<ClickLabel>(pane, QStringLiteral("Label_wl_sheng(25)")));
    QVERIFY(list->isVisible());
    // The list's tag holds the region index it was opened for and is still set after the choice.
    QCOMPARE(pane->Combo_wl_kdgs_Tag, QStringLiteral("25"));
    clickEntry(list, QStringLiteral("EMS"));
    QCOMPARE(caption(pane, 25), QStringLiteral("广东:EMS"));
    QVERIFY(list->isHidden());
    QCOMPARE(pane->Combo_wl_kdgs_Tag, QStringLiteral("25"));

    // The remaining regions, then every region.
    click(button(3));
    // Button 3 (the remaining regions) tags the list "-3" and leaves region 25, set just before,
    // as it was.
    QCOMPARE(pane->Combo_wl_kdgs_Tag, QStringLiteral("-3"));
    clickEntry(list, QStringLiteral("申通"));
    QCOMPARE(caption(pane, 25), QStringLiteral("广东:EMS"));
    QCOMPARE(caption(pane, 0), QStringLiteral("北京:申通"));
    click(button(1));
    clickEntry(list, QStringLiteral("圆通"));
    for (int i = 0; i < 34; ++i)
        QCOMPARE(caption(pane, i), CourierPlan::regions()[i] + QStringLiteral(":圆通"));

    // Orders without a courier get one at the save.
    Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, buy_address) VALUES ('a', '广东')"));
    Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, delivery) VALUES ('b', ' ')"));
    click(child<QRadioButton>(pane, QStringLiteral("Option_wl_ly(1)")));
    // Button 0 saves: SelectKD becomes the default list followed by the plan text.
    click(button(0));
    const QString stored = Database::scalar(QStringLiteral("SELECT SelectKD FROM PrintItem_data")).toString();
    QCOMPARE(stored, CourierPlan::defaultList() + all(QStringLiteral("圆通"), false));
    // 68 is the upper bound of the plan list: one flag entry plus 34 region/courier pairs gives 69
    // entries.
    QCOMPARE(m_setup->courierPlan().planUBound, qint16(68));
    QCOMPARE(m_setup->courierPlan().planText, all(QStringLiteral("圆通"), false));
    QVERIFY(pane->isHidden());
    QCOMPARE(h.guideStep, 0);
    // A successful save sets the fifth host flag to "1", ends the guide (step 0), and saves and
    // refreshes the host once each.
    QCOMPARE(h.flags[4], QStringLiteral("1"));
    QCOMPARE(h.saves, 1);
    QCOMPARE(h.refreshes, 1);
    // The flag is stored before the refresh, whose wait lets the guide's timer tick.
    const qsizetype flagSaved = h.calls.indexOf(QStringLiteral("save 0|0|0|0|1|0|0"));
    QVERIFY(flagSaved >= 0);
    QVERIFY(flagSaved < h.calls.indexOf(QStringLiteral("refresh")));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE delivery = '圆通'")).toInt(), 2);
    QVERIFY(h.messages.isEmpty());
    QVERIFY(TestFolder::errLines().isEmpty());
}

void TstPlanPane::unsetRegionRefusesSave()
{
    TestHost &h = *m_host;
    Picture_wlfa *pane = m_setup->planPane();
    m_setup->setCourierPlan(CourierPlan::parse(CourierPlan::defaultList() + all(QStringLiteral("圆通"), true)));
    m_setup->openPlanPane();
    const QString before = Database::scalar(QStringLiteral("SELECT SelectKD FROM PrintItem_data")).toString();

    // Reset, then save: refused, nothing stored, the pane stays.
    click(child<QPushButton>(pane, QStringLiteral("Command_wl_fa(2)")));
    QCOMPARE(caption(pane, 7), QStringLiteral("吉林:点此配置快递"));
    click(child<QPushButton>(pane, QStringLiteral("Command_wl_fa(0)")));
    // The refusal is a message with icon 16; SelectKD, the fifth flag and the setup's plan, whose
    // entry 2 is the first region's courier, all stay as they were.
    QCOMPARE(h.messages, QStringList({"有的省份没有设置快递！|16|Velto打单"}));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT SelectKD FROM PrintItem_data")).toString(), before);
    QVERIFY(pane->isVisible());
    QCOMPARE(h.flags[4], QStringLiteral("0"));
    QCOMPARE(m_setup->courierPlan().plan.value(2), QStringLiteral("圆通"));

    // The "X" closes it.
    h.guideStep = 4;
    click(child<QPushButton>(pane, QStringLiteral("Kdgs_close_Command(1)")));
    QVERIFY(pane->isHidden());
    QCOMPARE(h.guideStep, 0);
}

void TstPlanPane::pendingChoiceAppliedBySave()
{
    Picture_wlfa *pane = m_setup->planPane();
    // Keywords "k" and flag T in front of the 34 region pairs.
    m_setup->setCourierPlan(CourierPlan::parse(QStringLiteral("k|T") + all(QStringLiteral("圆通"), true).mid(1)));
    m_setup->openPlanPane();
    auto *list = child<QListWidget>(pane, QStringLiteral("Combo_wl_kdgs"));
    // Region 0 takes EMS; then region 0 again with EMS already selected: no click is reported.
    click(child<ClickLabel>(pane, QStringLiteral("Label_wl_sheng(0)")));
    clickEntry(list, QStringLiteral("EMS"));
    QCOMPARE(caption(pane, 0), QStringLiteral("北京:EMS"));
    // Reset so region 0 shows the prompt while the list's current entry is still EMS.
    click(child<QPushButton>(pane, QStringLiteral("Command_wl_fa(2)")));
    click(child<ClickLabel>(pane, QStringLiteral("Label_wl_sheng(0)")));
    clickEntry(list, QStringLiteral("EMS"));
    QCOMPARE(caption(pane, 0), QStringLiteral("北京:点此配置快递"));
    // Any button applies the pending choice first.
    click(child<QPushButton>(pane, QStringLiteral("Command_wl_fa(3)")));
    QCOMPARE(caption(pane, 0), QStringLiteral("北京:EMS"));
    clickEntry(list, QStringLiteral("申通"));
    click(child<QPushButton>(pane, QStringLiteral("Command_wl_fa(0)")));
    const CourierPlan saved =
        CourierPlan::parse(Database::scalar(QStringLiteral("SELECT SelectKD FROM PrintItem_data")).toString());
    QCOMPARE(saved.keywords, QStringList({"k"}));
    // The saved list starts with the flag, then pairs: region 0 got the pending EMS and the others
    // got 申通.
    QCOMPARE(saved.plan.mid(0, 5), QStringList({"T", "北京", "EMS", "天津", "申通"}));
}

void TstPlanPane::backgroundClickAndDrag()
{
    Picture_wlfa *pane = m_setup->planPane();
    m_setup->openPlanPane();
    auto *list = child<QListWidget>(pane, QStringLiteral("Combo_wl_kdgs"));
    click(child<ClickLabel>(pane, QStringLiteral("Label_wl_sheng(3)")));
    QVERIFY(list->isVisible());
    const QPoint at = pane->pos();
    const QPoint press(5, 5);
    // A press on the background at 5,5 px, away from every child.
    QTest::mousePress(pane, Qt::LeftButton, {}, press);
    // Built by hand so the move carries the held left button; the pane must follow by the same
    // 20,10 px.
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(20, 10)),
                     pane->mapToGlobal(QPointF(press + QPoint(20, 10))), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(pane, &move);
    QCOMPARE(pane->pos(), at + QPoint(20, 10));
    // A release with no further move after the drag still counts as a background click.
    QTest::mouseRelease(pane, Qt::LeftButton, {}, press);
    // The release is a click on the background: the edit ends.
    QVERIFY(list->isHidden());
    QCOMPARE(pane->Combo_wl_kdgs_Tag, QString());
}

void TstPlanPane::courierListOpensInsidePane_data()
{
    // Openers are the two group buttons and two region labels at the edges of the grid, where a
    // list placed beside the opener would run past the pane.
    QTest::addColumn<QString>("opener");
    QTest::newRow("设置所有省份为...") << "Command_wl_fa(1)";
    QTest::newRow("设置其他省份为...") << "Command_wl_fa(3)";
    QTest::newRow("region label of the last row") << "Label_wl_sheng(8)";
    QTest::newRow("region label of the last column") << "Label_wl_sheng(31)";
}

void TstPlanPane::courierListOpensInsidePane()
{
    QFETCH(QString, opener);
    // Twenty couriers are more than the list can show at once, so its scroll bar must appear.
    QStringList couriers;
    for (int i = 0; i < 20; ++i)
        couriers << QStringLiteral("快递%1").arg(i);
    m_setup->setCouriers(couriers);
    Picture_wlfa *pane = m_setup->planPane();
    m_setup->openPlanPane();
    auto *list = child<QListWidget>(pane, QStringLiteral("Combo_wl_kdgs"));
    QWidget *source = child<QWidget>(pane, opener);
    click(source);
    QVERIFY(list->isVisible());
    // Whole inside the pane, with a scroll bar for the couriers it cannot show at once; a button
    // that opened it stays uncovered.
    QVERIFY2(pane->rect().contains(list->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(list->x()).arg(list->y()).arg(list->width()).arg(list->height())));
    QVERIFY(list->verticalScrollBar()->isVisible());
    // A label is allowed to be covered, but a button that opened the list must stay uncovered.
    if (qobject_cast<QPushButton *>(source))
        QVERIFY(!list->geometry().intersects(source->geometry()));
    clickEntry(list, QStringLiteral("快递1"));
    QVERIFY(pane->captions().join(u'|').contains(QStringLiteral(":快递1")));
}

void TstPlanPane::longCaptionsElidedWithTip()
{
    Picture_wlfa *pane = m_setup->planPane();
    // Region 4's courier name is the long one; the other four are short.
    m_setup->setCourierPlan(
        CourierPlan::parse(QStringLiteral("a|F:北京:圆通:天津:EMS:重庆:EMS:上海:EMS:河北:中外运全一快递经济型")));
    m_setup->openPlanPane();
    auto *longOne = child<ClickLabel>(pane, QStringLiteral("Label_wl_sheng(4)"));
    QCOMPARE(longOne->text(), QStringLiteral("河北:中外运全一快递经济型"));
    QVERIFY(longOne->isElided());
    QCOMPARE(longOne->toolTip(), QStringLiteral("河北:中外运全一快递经济型"));
    auto *shortOne = child<ClickLabel>(pane, QStringLiteral("Label_wl_sheng(0)"));
    QVERIFY(!shortOne->isElided());
    // A short caption keeps the prompt as its tooltip, not its own text.
    QCOMPARE(shortOne->toolTip(), QStringLiteral("点此配置快递"));
}

void TstPlanPane::kdfaMessages()
{
    TestHost &h = *m_host;
    // No courier installed: the template message and the download page.
    m_setup->setCouriers({});
    // KDFA takes the message by reference and may change it.
    QString message = QStringLiteral("ems");
    QCOMPARE(m_setup->KDFA(message, QStringLiteral("北京")), QString());
    // Icon 64 with the title, and the template download page opened once.
    QCOMPARE(h.messages, QStringList({"您需要下载快递模版！|64|" + kTitle}));
    QCOMPARE(h.templateDownloads, 1);

    // No plan: the plan message and the pane opens; while it is open, no message.
    m_setup->setCouriers({"圆通", "EMS特快", "EMS经济"});
    QCOMPARE(m_setup->KDFA(message, QStringLiteral("北京")), QString());
    QCOMPARE(h.messages.last(), "您需要设置快递方案！|64|" + kTitle);
    QVERIFY(m_setup->planPane()->isVisible());
    // The pane is open, so this call adds no second plan message.
    QCOMPARE(m_setup->KDFA(message, QStringLiteral("北京")), QString());
    QCOMPARE(h.messages.size(), 2);

    // With a plan: the keyword step, the message upper-cased for the caller.
    m_setup->setCourierPlan(
        CourierPlan::parse(QStringLiteral("圆通:EMS|T") + all(QStringLiteral("申通"), true).mid(1)));
    message = QStringLiteral("请发ems");
    // The message is upper-cased in place. Its keyword EMS wins over the region's 申通, and of the
    // two installed couriers containing EMS the answer is EMS经济.
    QCOMPARE(m_setup->KDFA(message, QStringLiteral("北京")), QStringLiteral("EMS经济"));
    QCOMPARE(message, QStringLiteral("请发EMS"));

    // A plan too short to answer: logged with its tag, no courier.
    m_setup->setCourierPlan(CourierPlan::parse(QStringLiteral("a|F:北京")));
    QCOMPARE(m_setup->KDFA(message, QStringLiteral("x")), QString());
    const QStringList lines = TestFolder::errLines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].split(u'|').value(1), QStringLiteral("1528"));
    QCOMPARE(h.messages.size(), 2);
}

void TstPlanPane::kdfaAllRestoresListOnFailure()
{
    TestHost &h = *m_host;
    // A courier name too long for the order's column makes the write fail mid-run.
    const QString tooLong(60, u'快');
    m_setup->setCourierPlan(CourierPlan::parse(QStringLiteral("x|F:北京:圆通:天津:") + tooLong));
    Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, buy_address) VALUES ('a', '北京')"));
    Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, buy_address) VALUES ('b', '天津')"));
    // KDFA_All throws VbError and still refreshes the list once. Order a, written before the
    // failure, keeps 圆通, while order b stays NULL, so the earlier writes are not undone.
    QVERIFY_THROWS_EXCEPTION(VbError, m_setup->KDFA_All());
    QCOMPARE(h.refreshes, 1);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT delivery FROM order_data WHERE order_sign = 'a'")).toString(),
             QStringLiteral("圆通"));
    QVERIFY(Database::scalar(QStringLiteral("SELECT delivery FROM order_data WHERE order_sign = 'b'")).isNull());
}

void TstPlanPane::kdfaAllAsksOncePerPass()
{
    TestHost &h = *m_host;
    for (int i = 0; i < 30; ++i)
        Database::execute(QStringLiteral("INSERT INTO order_data(order_sign, buy_address) VALUES (?, '北京')"),
                          {QStringLiteral("o%1").arg(i)});
    // No courier installed: one message and one download page for the whole pass.
    m_setup->setCouriers({});
    // Thirty orders, yet only one message and one download page for the whole pass, and no courier
    // written.
    m_setup->KDFA_All();
    QCOMPARE(h.messages, QStringList({"您需要下载快递模版！|64|" + kTitle}));
    QCOMPARE(h.templateDownloads, 1);
    QCOMPARE(h.refreshes, 1);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE delivery IS NULL")).toInt(), 30);

    // Couriers but no plan: one message, the pane opens.
    m_setup->setCouriers({"圆通", "EMS"});
    // The second pass gives one plan message for all thirty orders and opens the pane.
    m_setup->KDFA_All();
    QCOMPARE(h.messages.size(), 2);
    QCOMPARE(h.messages.last(), "您需要设置快递方案！|64|" + kTitle);
    QVERIFY(m_setup->planPane()->isVisible());

    // With a plan every order gets its courier.
    m_setup->setCourierPlan(CourierPlan::parse(QStringLiteral("x|F") + all(QStringLiteral("EMS"), false).mid(1)));
    m_setup->KDFA_All();
    QCOMPARE(h.messages.size(), 2);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE delivery = 'EMS'")).toInt(), 30);
}

QTEST_MAIN(TstPlanPane)
#include "tst_plan_pane.moc"
