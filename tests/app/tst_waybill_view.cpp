// The waybill view on the real main window and a real database: every listed order drawn from
// its courier's template (the three samples) with its sender's and its own values; a missing form
// picture fetched again from the stand-in server once; templates past a slot's limits; and
// pictures of the view (saved to $VQPO_SHOT_DIR when set, to look at).
#include "VendorServer.h"
#include "app/Form_Main.h"
#include "app/ViewTabs.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "waybill/MobanTemplate.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"
#include "support/Ceiling.h"

#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString Sender = QStringLiteral("淘宝:山竹");
const QStringList Couriers{QStringLiteral("木棉速递"), QStringLiteral("青禾快运"), QStringLiteral("山竹快递")};
const QStringList Ids{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")};

QString content()
{
    return QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content");
}

QString board(const QString &file)
{
    return content() + QStringLiteral("/vqpo/board/") + file;
}

void installSamples()
{
    QDir().mkpath(TemplateFiles::folderPath());
    for (int k = 0; k < Couriers.size(); ++k) {
        for (const char *ext : {".vqg", ".vqm", ".dat"}) {
            const QString e = QString::fromLatin1(ext);
            QVERIFY(QFile::copy(board(Ids[k] + e + QStringLiteral(".txt")), TemplateFiles::filePath(Couriers[k], e)));
        }
        TestFolder::insertRow(QStringLiteral("Delivery_list"), {{QStringLiteral("Delivery_Name"), Couriers[k]}});
    }
}

void addSender()
{
    TestFolder::insertRow(QStringLiteral("my_data"),
                          {{QStringLiteral("my_idh"), Sender},
                           {QStringLiteral("my_Co"), QStringLiteral("山竹商行")},
                           {QStringLiteral("my_fjr"), QStringLiteral("李四")},
                           {QStringLiteral("my_phone1"), QStringLiteral("021-55550000")},
                           {QStringLiteral("my_phone2"), QStringLiteral("13900139000")},
                           {QStringLiteral("my_zipcode"), QStringLiteral("200120")},
                           {QStringLiteral("my_address"), QStringLiteral("上海市浦东新区张江路1号")},
                           {QStringLiteral("my_jbr"), QStringLiteral("王五")},
                           {QStringLiteral("my_start"), QStringLiteral("上海")}});
}

const QStringList Names{QStringLiteral("王小明"), QStringLiteral("赵敏"),   QStringLiteral("钱多多"),
                        QStringLiteral("孙悟空"), QStringLiteral("周芷若"), QStringLiteral("吴用"),
                        QStringLiteral("郑成功"), QStringLiteral("冯唐"),   QStringLiteral("陈圆圆"),
                        QStringLiteral("褚遂良"), QStringLiteral("卫青"),   QStringLiteral("蒋干")};

// Order n (1 ...) of the list, its courier the n-th of the given ones in turn. The list shows the
// highest NumSign first, so order n is on row (count - n).
void addOrders(const QStringList &couriers, int count)
{
    for (int n = 1; n <= count; ++n) {
        TestFolder::insertRow(
            QStringLiteral("order_data"),
            {{QStringLiteral("my_id"), Sender},
             {QStringLiteral("order_sign"), QStringLiteral("淘宝:2026%1").arg(n, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("NumSign"), n},
             {QStringLiteral("buy_id"), QStringLiteral("buyer%1").arg(n)},
             {QStringLiteral("buy_name"), Names[(n - 1) % Names.size()]},
             {QStringLiteral("buy_phone1"), QStringLiteral("1380013%1").arg(n, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("buy_phone2"), QStringLiteral("010-6666%1").arg(n, 4, 10, QLatin1Char('0'))},
             {QStringLiteral("buy_zipcode"), QStringLiteral("100080")},
             {QStringLiteral("buy_address_sheng"), QStringLiteral("北京")},
             {QStringLiteral("buy_address_shi"), QStringLiteral("北京市")},
             {QStringLiteral("buy_address_xian"), QStringLiteral("海淀区")},
             {QStringLiteral("buy_address"), QStringLiteral("中关村大街%1号科技大厦B座1201室").arg(n)},
             {QStringLiteral("buy_end"), QStringLiteral("北京")},
             {QStringLiteral("buy_goods"), QStringLiteral("T恤 2 35.00 0 10\r\n袜子 3 5 0 0")},
             {QStringLiteral("buy_njpm"), QStringLiteral("")},
             {QStringLiteral("buy_ly"), n % 2 ? QStringLiteral("请发顺丰，谢谢") : QStringLiteral("")},
             {QStringLiteral("seller_mem"), QStringLiteral("易碎")},
             {QStringLiteral("delivery"), couriers[(n - 1) % couriers.size()]},
             {QStringLiteral("kd_sign"), 0},
             {QStringLiteral("fh_sign"), 0},
             {QStringLiteral("dj_type"), 0}});
    }
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

class TstWaybillView : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyRowDrawsItsWaybill();
    void missingPictureFetchedOnce();
    void slotLimitsAndBadNames();

private:
    std::unique_ptr<Form_Main> start();
    void shoot(Form_Main &f, const QString &name);
    void showWaybills(Form_Main &f);

    std::unique_ptr<MainWindowFixture> m_fx;
};



void TstWaybillView::init()
{
    // The database stays open for the test's rows until the window starts.
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitlePrompt, MainWindowFixture::Areas::Missing);
    QVERIFY(Database::open());
}

void TstWaybillView::cleanup()
{
    m_fx.reset();
}

std::unique_ptr<Form_Main> TstWaybillView::start()
{
    Database::close();
    return m_fx->start();
}

void TstWaybillView::showWaybills(Form_Main &f)
{
    QTest::mouseClick(f.viewTabs()->Label_mode[1], Qt::LeftButton);
}

void TstWaybillView::shoot(Form_Main &f, const QString &name)
{
    const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR");
    QApplication::processEvents();
    const QImage shot = f.grab().toImage();
    QVERIFY(!shot.isNull());
    if (!dir.isEmpty())
        QVERIFY(shot.save(QDir(dir).filePath(name + QStringLiteral(".png"))));
}

void TstWaybillView::everyRowDrawsItsWaybill()
{
    installSamples();
    addSender();
    addOrders(Couriers, 12);
    auto f = start();
    showWaybills(*f);
    QCOMPARE(f->currentView(), 1);
    QVERIFY(m_fx->shown.isEmpty());
    ListDisplay &list = f->orders()->display();
    Recordset &rs = f->orders()->List_rs();
    rs.setAbsolutePage(1);
    for (int i = 0; i < ListDisplay::Rows; ++i, rs.MoveNext()) {
        const QString id = rs.text(QStringLiteral("id"));
        const QString courier = rs.text(QStringLiteral("delivery"));
        const WaybillSlot &slot = list.slot(i);
        QVERIFY2(slot.isRenderedFor(id, courier), qPrintable(QString::number(i)));
        QCOMPARE(slot.Tag, courier);
        QVERIFY(list.row(i)->Print_Picture->isVisible());
        QCOMPARE(list.row(i)->Print_Picture->size(), slot.Picture.size());
        const int name = courier == Couriers[2] ? 12 : (courier == Couriers[0] ? 11 : 10);
        QCOMPARE(slot.Print_Label[size_t(name)].Caption, rs.text(QStringLiteral("buy_name")));
        // The custom items of the courier's file.
        if (courier == Couriers[0])
            QCOMPARE(slot.Label_zdy[0].Caption, QStringLiteral("易碎物品 小心轻放"));
    }
    // 山竹快递, the sample with every kind: the sender, the date, the barcodes, frames and lines.
    const WaybillSlot &s = list.slot(0); // order 12: the third courier
    QCOMPARE(s.Tag, Couriers[2]);
    QCOMPARE(s.Print_Label[1].Caption, QStringLiteral("李四"));
    QCOMPARE(s.Print_Label[13].Caption, QStringLiteral("13800130012  010-66660012"));
    QCOMPARE(s.Print_Label[26].Caption, QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日")));
    QCOMPARE(s.Print_Label[29].Caption, QStringLiteral("VT13800130012"));
    QVERIFY(s.Print_Label[29].isBarcode());
    QVERIFY(s.Print_Shape[0].Visible && s.Print_Shape[1].Visible && s.Print_Line[1].Visible);
    shoot(*f, QStringLiteral("waybill_view_1"));
    // Further down the page, and the next page.
    QScrollBar *bar = list.frame().VScroll;
    bar->setValue(bar->minimum() + 150 * 6);
    shoot(*f, QStringLiteral("waybill_view_2"));
    QTest::mouseClick(list.frame().Lab_nextpage, Qt::LeftButton);
    QVERIFY(list.slot(1).isRenderedFor(QStringLiteral("1")));
    QVERIFY(list.slot(2).orderId.isEmpty() && !list.slot(2).finished);
    shoot(*f, QStringLiteral("waybill_view_page2"));
}

// A form picture deleted: one message, one request for the template, the files back; the rows
// after it were not rendered meanwhile, and the next waybill view draws them all.
void TstWaybillView::missingPictureFetchedOnce()
{
    VendorServer server(content());
    QVERIFY(server.listen() != 0);
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("g_url.dat")), server.baseUrl().toString()));
    installSamples();
    addSender();
    addOrders(Couriers, 9);
    const QByteArray picture = bytesOf(TemplateFiles::pictureFile(Couriers[0]));
    QVERIFY(QFile::remove(TemplateFiles::pictureFile(Couriers[0])));
    auto f = start();
    // Which rows hold a rendering when the message shows: the two before the missing template.
    QList<int> rendered;
    m_fx->answerWith = [&](const ShownMessage &) {
        if (m_fx->shown.size() == 1) {
            for (int i = 0; i < 9; ++i) {
                if (!f->orders()->display().slot(i).Print_Label[1].Caption.isEmpty())
                    rendered << i;
            }
        }
        return MsgBoxAnswer::OK;
    };
    showWaybills(*f);
    // Rows: orders 9, 8, ...; order 7 (row 2) is the first of 木棉速递.
    QCOMPARE(rendered, (QList<int>{0, 1}));
    QCOMPARE(m_fx->shown,
             QStringList{QStringLiteral("Velto打单-提醒|快递单据模版-木棉速递 文件丢失，点[确定]后,软件将尝试下载！")});
    QCOMPARE(f->currentView(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_fx->shown.size(), 2, TestWait::Ceiling);
    QCOMPARE(m_fx->shown.last(), QStringLiteral("Velto打单|快递模版：木棉速递已经成功下载，点[确定]后，继续刚才的工作！"));
    QCOMPARE(server.requests().filter(QStringLiteral("qu_id.asp")).size(), 1);
    QCOMPARE(bytesOf(TemplateFiles::pictureFile(Couriers[0])), picture);
    QCOMPARE(f->Kdgs_loaded, QStringLiteral("0"));

    // The courier filter shows the first row's courier now; with all couriers every row renders.
    f->orders()->filterBar()->setCourierFilterText(QStringLiteral("所有"));
    showWaybills(*f);
    QCOMPARE(m_fx->shown.size(), 2);
    QCOMPARE(f->orders()->List_rs().RecordCount(), 9);
    for (int i = 0; i < 9; ++i)
        QVERIFY(f->orders()->display().slot(i).finished);
}

// A template of 42 pieces with six frames and a wrap "M^", and an order whose courier is "../x":
// the page renders, the slots keep to themselves, nothing hangs.
void TstWaybillView::slotLimitsAndBadNames()
{
    installSamples();
    addSender();
    QStringList pieces{QString()};
    for (int i = 1; i <= 41; ++i)
        pieces << QStringLiteral("Y{F}N{F}C|项%1{F}项{F}宋体{F}9{F}0{F}LT^%2^%3^900^300{F}M^")
                      .arg(i)
                      .arg(300 + (i % 4) * 3000)
                      .arg(900 + (i / 4) * 450);
    for (int k = 0; k < 6; ++k)
        pieces[size_t(30 + k)] =
            QStringLiteral("Y{F}N{F}F|{F}框{F}{F}{F}{F}LT^%1^6000^1500^600{F}N^").arg(300 + 1800 * k);
    QVERIFY(TemplateFiles::writeItemText(QStringLiteral("大模版"), pieces.join(MobanTemplate::RecordSeparator),
                                         QStringLiteral("t")));
    QVERIFY(QFile::copy(board(QStringLiteral("103.vqm.txt")), TemplateFiles::pictureFile(QStringLiteral("大模版"))));
    addOrders({QStringLiteral("大模版"), Couriers[1]}, 4);
    auto f = start();
    showWaybills(*f);
    ListDisplay &list = f->orders()->display();
    QVERIFY(m_fx->shown.isEmpty());
    const WaybillSlot &big = list.slot(0); // order 4: 青禾快运; order 3: 大模版
    QCOMPARE(big.Tag, Couriers[1]);
    const WaybillSlot &limits = list.slot(1);
    QVERIFY(limits.finished);
    QCOMPARE(limits.Print_Label[40].Caption, QStringLiteral("项40"));
    QCOMPARE(limits.shapeTag, QStringLiteral("5"));
    // The next slot is 青禾快运's own.
    QVERIFY(list.slot(2).Print_Label[1].Tag.startsWith(Couriers[1] + u'|'));
    shoot(*f, QStringLiteral("waybill_view_limits"));

    // A courier that names no file of the folder counts as missing; nothing outside is asked for.
    Database::execute(QStringLiteral("update order_data set delivery = '../x' where NumSign = 4"));
    f->orders()->filterBar()->setCourierFilterText(QStringLiteral("所有"));
    showWaybills(*f);
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY(m_fx->shown.first().contains(QStringLiteral("快递单据模版-../x 文件丢失")));
    QCOMPARE(f->currentView(), 0);
    QVERIFY(!list.slot(0).finished);
}

QTEST_MAIN(TstWaybillView)
#include "tst_waybill_view.moc"
