// Speed of the delivery-note view with 100,000 stored orders: one page of 10 notes of 5 goods
// lines each laid out (showinfo_fh) and all ten sheets painted at screen scale. Prints figures;
// not a test. The layout's own 0.1 s wait for the wait window is left out of the figures.
#include "common/Recordset.h"
#include "delivery_note/DeliveryNoteHost.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/NotePainter.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "support/BenchFolder.h"
#include "support/ListUnderTest.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>

namespace {

// The number of orders the bench folder stores; it is also printed back as the stored count.
constexpr int Orders = 100000;
// Each figure is the median of nine timings, and each timing is taken on a different page.
constexpr int Runs = 9;

// Every override is empty except showinfo_fh, so the timings cover only the notes' layout and
// painting.
class Host : public FakeShell, public OrderListHost, public DeliveryNoteHost
{
public:
    DeliveryNotes *notes = nullptr;
    void setPrintMenuDisabledLook(bool) override {}
    void KDFA_All() override {}
    void showinfo_fh(int page) override
    {
        // The pointer stays null until main builds the DeliveryNotes, so a call made before then
        // is dropped.
        if (notes)
            notes->showinfo_fh(page);
    }
    void hideDeliveryNotePages() override {}
    QString senderFormat(const QString &) override { return {}; }
    void setSenderFormat(const QString &, const QString &) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BenchFolder folder(Orders);
    // Every stored order gets the same five CRLF-separated goods lines, one of them a long name,
    // so each note lays out five goods rows.
    Database::execute(QStringLiteral("update order_data set buy_goods = ?"),
                      {QStringLiteral("连衣裙 1 128.00 0 x 10\r\n腰带 2 15.50 0\r\n纯棉短袖T恤男款夏季宽松上衣 3 39.9 "
                                      "5\r\n袜子 6 5 0\r\n礼品袋 1 0 0")});

    QWidget window;
    window.resize(1280, 960);
    Host host;
    host.view = -810;
    OrderList list(host, host, &window);
    placeListArea(list, 1272, 800);
    list.state().List_where.add(QStringLiteral("kd_sign = 0"));
    list.state().List_caption = QStringLiteral("所有的发货单未打印的订单");
    DeliveryNotes notes(host, host, list);
    host.notes = &notes;
    window.show();
    // The list is queried and events are handled before any timing, so the first run does not pay
    // for the list's first display.
    list.Order_ReQuery();
    QCoreApplication::processEvents();

    // One A4 image (11904 × 16840 twips in pixels) serves all ten slots and is filled white before
    // each sheet.
    QImage sheet(Twips::toPx(11904), Twips::toPx(16840), QImage::Format_RGB32);
    QList<double> layout, painted;
    for (int run = 0; run < Runs; ++run) {
        // Runs start at the middle of the list. With ten orders a page, 100,000 orders make 10,000
        // pages, so the runs take pages 5000 to 5008.
        const int page = list.state().Page_count / 2 + run;
        list.state().Page_now = page;
        QElapsedTimer t;
        t.start();
        notes.showinfo_fh(page);
        // The timer is not restarted here, so the painted figure includes the layout time as well.
        layout << t.nsecsElapsed() / 1e6;
        for (int i = 0; i < DeliveryNotes::Slots; ++i) {
            sheet.fill(Qt::white);
            // Each sheet gets a fresh painter, so the twips-to-pixel scale starts from an identity
            // transform and is never applied twice.
            QPainter p(&sheet);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(1.0 / Twips::PerPixel, 1.0 / Twips::PerPixel);
            NotePainter::paint(p, notes.slot(i));
        }
        painted << t.nsecsElapsed() / 1e6;
    }
    // This counts the finished slots of the last run's page only.
    int rows = 0;
    for (int i = 0; i < DeliveryNotes::Slots; ++i)
        rows += notes.slot(i).finished ? 1 : 0;
    QTextStream out(stdout);
    out << "orders stored: " << Orders << ", listed: " << list.state().File_count
        << ", pages: " << list.state().Page_count << ", notes on the page: " << rows << "\n";
    out << "page of notes laid out: median " << QString::number(BenchFigures::median(layout), 'f', 1) << " ms\n";
    out << "laid out and all ten sheets painted: median " << QString::number(BenchFigures::median(painted), 'f', 1)
        << " ms\n";
    return 0;
}
