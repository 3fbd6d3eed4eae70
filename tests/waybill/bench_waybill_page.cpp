// Speed of the waybill view with 100,000 stored orders: one page turn, from the click to the
// page painted, each of the ten rows rendered from a template of 41 pieces (40 items: texts,
// post-code digits, wraps, two barcodes, frames, lines) with its ten custom items. Also the
// rendering alone and the painting of all ten slots. Prints figures; not a test. The page
// display's own 0.1 s wait for the wait window is left out, as in the list's benchmark.
#include "WaybillFixture.h"
#include "common/Recordset.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/BenchFolder.h"
#include "support/ListUnderTest.h"
#include "ui/Twips.h"
#include "waybill/CustomItems.h"
#include "waybill/MobanTemplate.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillPainter.h"
#include "waybill/WaybillRenderer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>

namespace {

constexpr int Orders = 100000;
constexpr int Runs = 9;
const QString Courier = QStringLiteral("山竹快递");

class Host : public FakeShell, public OrderListHost
{
public:
    TableSenders senders;
    RenderSettings settings = defaultSettings();
    OrderList *list = nullptr;
    double renderMs = 0;

    void setPrintMenuDisabledLook(bool) override {}
    void KDFA_All() override {}
    void showinfo_fh(int) override {}
    void hideDeliveryNotePages() override {}
    WaybillRenderer::Result WriteDj(const QString &name, const QString &sender, int slot,
                                    const WaybillOrder &order) override
    {
        QElapsedTimer t;
        t.start();
        QString key = sender;
        const auto r = WaybillRenderer::WriteDj(list->display().slot(slot), name, key, order, settings, senders);
        renderMs += t.nsecsElapsed() / 1e6;
        return r;
    }
    void Zdy_Load(const QString &courier, int n) override
    {
        CustomItems::Zdy_Load(list->display().slot(n / 10).Label_zdy[size_t(n % 10)], courier, n);
    }
};

// The third sample with five more items: 41 pieces, 40 items.
void installTemplate()
{
    const QString board = QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/");
    QFile::copy(board + QStringLiteral("103.vqm.txt"), TemplateFiles::pictureFile(Courier));
    QFile::copy(board + QStringLiteral("103.dat.txt"), TemplateFiles::customFile(Courier));
    QFile::copy(board + QStringLiteral("103.vqg.txt"), TemplateFiles::itemFile(Courier));
    MobanTemplate t(TemplateFiles::readItemText(Courier));
    for (int k = 0; t.count() < MobanTemplate::SlotPositions; ++k)
        t.appendItem(MobanItem(record("Y", "N", QStringLiteral("C|附加+B|ORDER_DATA:buy_name"), "宋体", "9", "0",
                                      QStringLiteral("LT^%1^7500^1500^300").arg(6700 + 1200 * k), "M^12")));
    TemplateFiles::writeItemText(Courier, t.text(), QStringLiteral("bench"));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchFolder folder(Orders);
    Database::execute(QStringLiteral("update order_data set delivery = ?"), {Courier});
    installTemplate();

    QWidget window;
    window.resize(1280, 960);
    Host host;
    for (const QString &seller : {"淘宝:小店一", "淘宝:小店二", "拍拍:商铺", "京东:旗舰", "其他:默认发件人"})
        host.senders.add(seller);
    OrderList list(host, host, &window);
    host.list = &list;
    host.view = -405; // the waybill view
    placeListArea(list, 1272, 800);
    list.state().List_where.add(QStringLiteral("kd_sign = 0"));
    list.state().List_caption = QStringLiteral("所有的快递单未打印的订单");
    window.show();
    list.Order_ReQuery();
    QCoreApplication::processEvents();

    QList<double> turn, render, paintAll;
    int items = 0;
    for (int run = 0; run < Runs; ++run) {
        list.state().Page_now = 1 + run * 997 % (list.state().Page_count - 1);
        host.renderMs = 0;
        QElapsedTimer t;
        t.start();
        list.Lab_nextpage_Click();
        window.repaint(); // painted: the rows in view
        turn << t.nsecsElapsed() / 1e6;
        render << host.renderMs;

        items = 0;
        QImage sheet(869, 528, QImage::Format_RGB32);
        t.restart();
        for (int i = 0; i < ListDisplay::Rows; ++i) {
            const WaybillSlot &slot = list.display().slot(i);
            for (const SlotLabel &l : slot.Print_Label)
                items += l.Visible ? 1 : 0;
            QPainter p(&sheet);
            p.scale(1.0 / Twips::PerPixel, 1.0 / Twips::PerPixel);
            paintWaybillSlot(p, slot);
        }
        paintAll << t.nsecsElapsed() / 1e6;
    }
    QTextStream out(stdout);
    out << "orders stored: " << Orders << ", listed: " << list.state().File_count
        << ", pages: " << list.state().Page_count << ", items shown on a page: " << items << "\n";
    out << "page turn to painted (10 slots rendered, the rows in view painted): median "
        << QString::number(BenchFigures::median(turn), 'f', 1) << " ms\n";
    out << "of which WriteDj for 10 slots: median " << QString::number(BenchFigures::median(render), 'f', 1) << " ms\n";
    out << "painting all 10 slots at 1/15 px per twip: median "
        << QString::number(BenchFigures::median(paintAll), 'f', 1) << " ms\n";
    return 0;
}
