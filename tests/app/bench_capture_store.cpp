// Speed of the capture: (1) storing 200 captured orders into a database of 100,000 (duplicate
// tests, seller step, address splits, courier choice, inserts, history, buyer merge, list), with
// this version's look-ups of order_data beside those of earlier versions (support/SchemaShapes.h);
// (2) a page of about 1 MB in a real web view, from 提取 to the stored orders, with its parts
// (page text from the web view, page script, storing). Prints figures; not a test. The list
// display's own 0.1 s wait (a Delay by design) is left out.
#include "DemoFolder.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/DecodingFiles.h"
#include "capture/DecodingScript.h"
#include "capture/PageKey.h"
#include "capture/SellerBindings.h"
#include "capture/WebEngineStart.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/widgets/Capture.h"
#include "ui/widgets/WebView.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "support/OrderRows.h"
#include "support/SchemaShapes.h"
#include "ui/Twips.h"
#include "VendorServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace {

constexpr int Stored = 100000;
constexpr int Captured = 200;
constexpr int Runs = 5;
const QString Seller = QStringLiteral("淘宝:abcdef");

// The main window without the list display's wait.
class BenchMain : public Form_Main
{
public:
    using Form_Main::Form_Main;
    void wait(double) override {}
};

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

// 200 orders of one page: addresses in one piece (split), one buyer in eight with two orders.
QString records(int run)
{
    static const QStringList addresses{
        QStringLiteral("北京市朝阳区望京街道阜通东大街6号"), QStringLiteral("广西壮族自治区南宁市青秀区民族大道88号"),
        QStringLiteral("江苏省苏州市昆山市前进中路100号"),   QStringLiteral("浙江省杭州市西湖区文三路90号"),
        QStringLiteral("上海市浦东新区张江路88弄6号"),       QStringLiteral("四川省成都市武侯区人民南路四段1号")};
    QString text;
    for (int i = 0; i < Captured; ++i) {
        QStringList f(15);
        f[0] = Seller;
        f[1] = QStringLiteral("%1%2").arg(700000 + run).arg(i, 4, 10, QLatin1Char('0'));
        f[2] = QStringLiteral("buyer%1_%2").arg(run).arg(i % 8 == 1 ? i - 1 : i);
        f[3] = QStringLiteral("买家%1").arg(i);
        f[4] = QStringLiteral("1390000%1").arg(i, 4, 10, QLatin1Char('0'));
        f[6] = QStringLiteral("100000");
        f[11] = addresses.at(i % addresses.size());
        f[12] = QStringLiteral("商品%1 1 25.00").arg(i);
        f[13] = i % 5 == 0 ? QStringLiteral("请发顺丰") : QString();
        text += QStringLiteral("{|D|}") + f.join(QStringLiteral("{|B|}"));
    }
    return text;
}

// A shop page of about 1 MB: a long notice, then 200 orders in the demo shop's format.
QString bigPage(int orders)
{
    QString html =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>大页面</title></head><body>"
                       "<div>卖家：青木小铺</div><div>");
    const QString notice = QStringLiteral("本店所有商品均为手工制作，颜色以实物为准，发货前会再次检查包装。");
    while (html.toUtf8().size() < 900 * 1024)
        html += notice;
    html += QStringLiteral("</div>");
    for (int i = 0; i < orders; ++i) {
        html += QStringLiteral(
                    "<div>订单号：8800 %1　成交时间：2026-03-01 09:12:33</div>"
                    "<div>手工陶瓷杯 米白 350ml ¥48.00 ×%2</div><div>买家：page_buyer%1</div>"
                    "<div>收货信息：林小雨，13912345678，北京市朝阳区望京街道阜通东大街6号院3号楼1201，100102</div>"
                    "<div>买家留言：</div><div>卖家备注：</div>")
                    .arg(i, 4, 10, QLatin1Char('0'))
                    .arg(i % 5 + 1);
    }
    return html + QStringLiteral("</body></html>");
}

int orderCount()
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt();
}

} // namespace

int main(int argc, char *argv[])
{
    // As the program starts its web engine.
    WebEngineStart::apply();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir home;
    ProgramFolder::setRoot(home.path());
    ProgramFolder::ensureFolders();
    AreaTable::installDefault();
    if (!Database::open())
        qFatal("cannot open the database");
    OrderRows::fill(Stored);
    DemoFolder::installCouriers(QStringLiteral(VQPO_DEMO_CONTENT));
    Database::execute(QStringLiteral("INSERT INTO my_data (my_idh, my_Co) VALUES (?, ?)"), {Seller, Seller});
    Database::close();

    Form_Main::Options o;
    o.screenWidthTwips = Twips::fromPx(1280);
    o.screenHeightTwips = Twips::fromPx(1024);
    BenchMain f(o);
    f.Form_Load();
    QCoreApplication::processEvents();

    // (1) storing, with this version's look-ups of order_data and with those of the version
    // before them (e21d4ff) and of the version that kept marks by triggers, in turns.
    using SchemaShapes::Shape;
    const QList<Shape> shapes{Shape::Before, Shape::Triggers, Shape::Now};
    QHash<Shape, QList<double>> store;
    for (int run = 0; run < Runs * int(shapes.size()); ++run) {
        const Shape s = shapes[(run + run / int(shapes.size())) % shapes.size()];
        SchemaShapes::shape(s);
        Database::execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString text = records(run);
        QElapsedTimer t;
        t.start();
        const int n = f.capture()->RuKU(text);
        store[s] << t.nsecsElapsed() / 1e6;
        if (n != Captured)
            qFatal("stored %d of %d", n, Captured);
    }
    SchemaShapes::shape(Shape::Now);
    out << "orders in the table: " << Stored << ", captured per run: " << Captured << "\n";
    for (Shape s : shapes) {
        const QList<double> &v = store[s];
        out << "RuKU of 200 orders (duplicate tests, splits, couriers, inserts, merge, list), " << SchemaShapes::name(s)
            << ": median " << QString::number(median(v), 'f', 1) << " ms (min "
            << QString::number(*std::min_element(v.begin(), v.end()), 'f', 1) << ", max "
            << QString::number(*std::max_element(v.begin(), v.end()), 'f', 1) << "), x"
            << QString::number(median(v) / median(store[Shape::Before]), 'f', 2) << " of e21d4ff\n";
    }
    out.flush();

    // (2) a 1 MB page in the browser, served on 127.0.0.1 (the browser opens web addresses only)
    constexpr int PageOrders = 200;
    const QByteArray page = bigPage(PageOrders).toUtf8();
    VendorServer server;
    server.addHandler([&page](const QString &path, const QUrlQuery &, VendorServer::Answer *a) {
        if (path != u"/shop/big.html")
            return false;
        a->body = page;
        a->contentType = "text/html; charset=utf-8";
        return true;
    });
    if (!server.listen())
        qFatal("the page server cannot listen");
    const QString url = server.baseUrl().toString() + QStringLiteral("/shop/big.html");
    const QString script =
        TextFile::readLines(QStringLiteral(VQPO_DEMO_CONTENT "/vqpo/code/down/vqpo)demo)shop)orders-html.txt"))
            .join(QString())
            .mid(6); // after "[YE]1|"
    DecodingFiles::save(PageKey::Code_Key(url), QStringLiteral("1"), script);
    SellerBindings::append(QStringLiteral("淘宝:青木小铺"), Seller);

    BrowserPanes &p = *f.browsers();
    BrowserTabs &tabs = f.capture()->tabs();
    QList<double> total, textMs, scriptMs;
    double bytes = 0;
    for (int run = 0; run < 3; ++run) {
        Database::execute(QStringLiteral("DELETE FROM order_data WHERE order_sign LIKE '8800%'"));
        QFile::remove(ProgramFolder::file(QStringLiteral("data/淘宝;abcdef.dat")));
        p.Picture_www[2]->show();
        tabs.navigateCurrent(url);
        if (!QTest::qWaitFor([&] { return tabs.record(tabs.currentTab()).endsWith(QStringLiteral("big.html")); },
                             30000))
            qFatal("the page did not load");

        QString text;
        QElapsedTimer t;
        t.start();
        WebView::pageText(p.WebBrowser_www[tabs.currentTab()], &f, [&](const QString &s) { text = s; });
        if (!QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000))
            qFatal("no page text");
        textMs << t.nsecsElapsed() / 1e6;
        bytes = text.toUtf8().size();
        t.restart();
        const QString rec = DecodingScript::decodePage(QStringLiteral("[MYIE]") + text, script, false);
        scriptMs << t.nsecsElapsed() / 1e6;
        if (rec.count(QStringLiteral("{|D|}")) != PageOrders)
            qFatal("the page script found %d orders", int(rec.count(QStringLiteral("{|D|}"))));

        const int before = orderCount();
        t.restart();
        tabs.runCommand(QStringLiteral("IE_Extract"));
        if (!QTest::qWaitFor([&] { return orderCount() == before + PageOrders && !f.capture()->isBusy(); }, 60000))
            qFatal("the page was not stored");
        total << t.nsecsElapsed() / 1e6;
    }
    out << "page text: " << QString::number(bytes / 1024 / 1024, 'f', 2) << " MB (UTF-8), " << PageOrders
        << " orders\n";
    out << "  text from the web view: median " << QString::number(median(textMs), 'f', 1) << " ms\n";
    out << "  page script: median " << QString::number(median(scriptMs), 'f', 1) << " ms\n";
    out << "  提取 to stored orders (text, page script, storing into 100,000, and the 0.1 s wait of 提取): median "
        << QString::number(median(total), 'f', 1) << " ms\n";
    return 0;
}
