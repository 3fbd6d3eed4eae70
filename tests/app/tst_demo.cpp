// The demonstration as a newcomer runs it (`./run.sh --demo` on a fresh folder), against the
// stand-in vendor server: the folder is what a first start makes, with the sample templates in
// the template folder; 提取 on the demo shop's page stores its orders; the waybill view draws each
// one whole, without asking for a template again. And the sample templates print what a courier
// needs: for each sample template and each demo order, every printed item lies inside the form,
// and every barcode scans from a 300-dpi picture of the printed PDF.
#include "BrowserToolbar.h"
#include "DemoFolder.h"
#include "SellerPanelAnswer.h"
#include "VendorServer.h"
#include "app/Form_Main.h"
#include "app/ViewTabs.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/widgets/Capture.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/NoteSlot.h"
#include "orders/widgets/OrderList.h"
#include "printing/PrintSurface.h"
#include "printing/widgets/PrintWaybill.h"
#include "support/Ceiling.h"
#include "support/MainWindowFixture.h"
#include "ui/Code128.h"
#include "ui/widgets/Form_wait.h"
#include "ui/Twips.h"
#include "waybill/WaybillPainter.h"
#include "waybill/WaybillSlot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Content = QStringLiteral(VQPO_DEMO_CONTENT);

// The sample templates of the stand-in server, by name and board id.
const QList<QPair<QString, QString>> Samples{{QStringLiteral("木棉速递"), QStringLiteral("101")},
                                             {QStringLiteral("青禾快运"), QStringLiteral("102")},
                                             {QStringLiteral("山竹快递"), QStringLiteral("103")}};

// What a row of the list shows, from the database: the order's id and its address parts.
struct Shown
{
    QString id;
    QString address; // province, city, county and the rest, as stored
};

QList<Shown> listedOrders()
{
    QList<Shown> out;
    QSqlQuery q = Database::query(QStringLiteral(
        "SELECT id, buy_address_sheng, buy_address_shi, buy_address_xian, buy_address FROM order_data "
        "WHERE dj_type >= 0 ORDER BY NumSign DESC"));
    while (q.next())
        out << Shown{q.value(0).toString(),
                     q.value(1).toString() + q.value(2).toString() + q.value(3).toString() + q.value(4).toString()};
    return out;
}

// The texts of the slot's items that print something of the address, in item order, with the
// line breaks of their wrapping taken out.
QString addressOnTheWaybill(const WaybillSlot &slot)
{
    QString text;
    for (const SlotLabel &l : slot.Print_Label) {
        if (l.Visible && !l.isBarcode() && l.Tag.contains(QStringLiteral("ORDER_DATA:buy_address")))
            text += QString(l.Caption).remove(QStringLiteral("\r\n"));
    }
    return text;
}

// Where ink of the paper drawing falls outside the form (empty: nowhere). The slot is drawn as
// on paper, with a margin round the form.
QString inkOutsideTheForm(const WaybillSlot &slot)
{
    constexpr double Scale = 150.0 / 1440; // pixels a twip
    constexpr int Margin = 2880;           // twips round the form
    const QSize size(int((slot.Width + 2 * Margin) * Scale) + 1, int((slot.Height + 2 * Margin) * Scale) + 1);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(Scale, Scale);
        WaybillPaintOptions o;
        o.target = WaybillPaintOptions::Target::Paper;
        o.scaleLeft = Margin;
        o.scaleTop = Margin;
        paintWaybillSlot(p, slot, o);
    }
    const QRect form(int(Margin * Scale), int(Margin * Scale), int(slot.Width * Scale) + 1,
                     int(slot.Height * Scale) + 1);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (form.contains(x, y) || qGray(img.pixel(x, y)) > 200)
                continue;
            const QPointF twips(x / Scale - Margin, y / Scale - Margin);
            // Name what lies there, as far as the items' boxes say.
            QStringList near;
            const auto name = [&](const SlotLabel &l, const QString &kind) {
                if (l.Visible && QRectF(l.Left, l.Top, std::max(l.Width, 1.0f), std::max(l.Height, 1.0f))
                                     .adjusted(-300, -300, 300, 300)
                                     .contains(twips))
                    near << kind + QStringLiteral("[%1 at %2,%3 %4x%5]")
                                       .arg(QString(l.Caption).left(20))
                                       .arg(l.Left)
                                       .arg(l.Top)
                                       .arg(l.Width)
                                       .arg(l.Height);
            };
            for (const SlotLabel &l : slot.Print_Label)
                name(l, QStringLiteral("item"));
            for (const SlotLabel &l : slot.Label_zdy)
                name(l, QStringLiteral("custom"));
            return QStringLiteral("ink at %1, %2 twips from the form's corner (%3 wide), near %4")
                .arg(int(twips.x()))
                .arg(int(twips.y()))
                .arg(slot.Width)
                .arg(near.join(QStringLiteral(", ")));
        }
    }
    return {};
}

// The texts the barcodes of the slot carry.
QStringList barcodesOf(const WaybillSlot &slot)
{
    QStringList texts;
    for (const SlotLabel &l : slot.Print_Label) {
        if (l.Visible && l.isBarcode() && !Code128::normalise(l.Caption).isEmpty())
            texts << Code128::normalise(l.Caption);
    }
    texts.sort();
    return texts;
}

// The slot printed as the print run prints it (no offsets), drawn at 300 dpi and read by zbarimg.
QStringList barcodesScanned(const WaybillSlot &slot, const QString &dir, const QString &name)
{
    PrintSurface surface(PrintSurface::Book);
    WaybillPrint::prepare(surface, slot);
    paintWaybillSlot(surface.painter(), slot, WaybillPrint::paperOptions(surface, 0, 0, 1.0));
    surface.EndDoc();
    const QString pdf = QDir(dir).filePath(name + QStringLiteral(".pdf"));
    QFile f(pdf);
    if (!f.open(QIODevice::WriteOnly))
        return {QStringLiteral("<no pdf>")};
    f.write(surface.takeBook());
    f.close();
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, QDir(dir).filePath(name)});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {QStringLiteral("<no picture>")};
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                           QStringLiteral("-Scode128.enable"), QDir(dir).filePath(name + QStringLiteral(".png"))});
    zbar.waitForFinished(60000);
    QStringList lines = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

} // namespace

class TestDemo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void demoFolderIsAFirstStartFolder();
    void captureAndWaybills();

private:
    // The folder as vqpo-demo makes it.
    void prepareDemoFolder();

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<VendorServer> m_server;
};

void TestDemo::initTestCase()
{
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty(), "zbar-tools is needed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty(), "poppler-utils is needed");
}

void TestDemo::init()
{
    m_server = std::make_unique<VendorServer>(Content);
    QVERIFY(m_server->listen() != 0);
    m_fx = std::make_unique<MainWindowFixture>();
}

void TestDemo::cleanup()
{
    m_fx.reset();
    m_server.reset();
}

void TestDemo::prepareDemoFolder()
{
    // As vqpo-demo does it on a fresh folder (the fixture's, with its area table).
    QVERIFY(ProgramFolder::ensureFolders());
    Form_wait::ensureAnimation();
    m_fx->seed([this] { DemoFolder::prepare(m_server->baseUrl().toString(), Content); });
}

void TestDemo::demoFolderIsAFirstStartFolder()
{
    prepareDemoFolder();
    // The two sample templates lie in the template folder, and nothing beside it.
    const QDir data(ProgramFolder::file(QStringLiteral("data")));
    for (const QString &name : {DemoFolder::northCourier(), DemoFolder::southCourier()}) {
        for (const char *ext : {".vqg", ".vqm", ".dat"}) {
            QVERIFY2(QFileInfo(data.filePath(QStringLiteral("delivery/") + name + QLatin1String(ext))).size() > 0,
                     qPrintable(name + QLatin1String(ext)));
        }
    }
    QCOMPARE(data.entryList({QStringLiteral("delivery*")}, QDir::AllEntries), QStringList{QStringLiteral("delivery")});

    // The settings row is the one a first start makes: no print item, menu flag or font left
    // Null; the demo's first-use flags and courier plan on it.
    QVERIFY(Database::open());
    QSqlQuery q = Database::query(QStringLiteral("SELECT * FROM PrintItem_data"));
    QVERIFY(q.next());
    for (int i = 0; i < q.record().count(); ++i)
        QVERIFY2(!q.value(i).isNull(), qPrintable(q.record().fieldName(i)));
    QVERIFY(!q.next());
    SettingsRow row;
    row.load();
    for (int box = 0; box < SettingsRow::BoxCount; ++box)
        QCOMPARE(row.Check_Print_YN[box], std::optional<int>(box == 20 ? 0 : 1));
    QCOMPARE(row.SoftSet_flags.value(0), QString::number(DemoFolder::ShopFavourite));
    QVERIFY(row.SelectKD.contains(QStringLiteral(":北京:木棉速递")));
}

void TestDemo::captureAndWaybills()
{
    prepareDemoFolder();
    // The third sample, too, for the check of the samples.
    for (const char *ext : {"vqg", "vqm", "dat"})
        QVERIFY(QFile::copy(Content + QStringLiteral("/vqpo/board/103.%1.txt").arg(QLatin1String(ext)),
                            ProgramFolder::file(QStringLiteral("data/delivery/山竹快递.%1").arg(QLatin1String(ext)))));
    m_fx->seed([] { MainWindowFixture::addCouriers({QStringLiteral("山竹快递")}); });

    MainWindowFixture::Start how;
    how.browsers = true;
    auto f = m_fx->start(how);
    QVERIFY(m_fx->started());
    // What the demo opens first: the shop's order page in the built-in browser.
    f->capture()->Label_ie_Click(DemoFolder::ShopFavourite);
    const int tab = f->capture()->tabs().currentTab();
    QTRY_VERIFY_WITH_TIMEOUT(f->capture()->tabs().record(tab).contains(QStringLiteral("shop/orders.html")),
                             TestWait::Ceiling);
    answerSellerPanel(*f, QString(), QStringLiteral("qingmu_demo"));
    pressBrowserToolbar(*f, 12000); // 提取
    QTRY_COMPARE_WITH_TIMEOUT(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 5,
                              TestWait::Ceiling);
    QTRY_VERIFY_WITH_TIMEOUT(!f->capture()->isBusy(), TestWait::Ceiling);
    // A new seller: the sender editor came up; back to the list.
    f->showMainWindow();
    m_fx->shown.clear();

    // 快递视图, clicked where it shows.
    QLabel *waybills = f->viewTabs()->Label_mode[1];
    const QPoint at = waybills->mapTo(f.get(), waybills->rect().center());
    QWidget *under = f->childAt(at);
    QVERIFY(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(f.get(), at));
    QTRY_COMPARE_WITH_TIMEOUT(f->currentView(), 1, TestWait::Ceiling);
    const QList<Shown> orders = listedOrders();
    QCOMPARE(orders.size(), 4); // two orders of one buyer became one parcel
    ListDisplay &list = f->orders()->display();
    for (int i = 0; i < orders.size(); ++i) {
        const WaybillSlot &slot = list.slot(i);
        QVERIFY2(slot.isRenderedFor(orders[i].id), qPrintable(orders[i].id));
        // Every waybill prints the whole address.
        QCOMPARE(addressOnTheWaybill(slot), orders[i].address);
    }
    // No template was missing: nothing said, nothing asked of the server again.
    QCOMPARE(m_fx->shown, QStringList());
    QCOMPARE(m_server->requests().filter(QStringLiteral("qu_id.asp")), QStringList());

    // Each sample template for each order.
    QTemporaryDir out;
    for (const auto &[name, id] : Samples) {
        Database::execute(QStringLiteral("UPDATE order_data SET delivery = ?"), {name});
        f->refreshList();
        for (int i = 0; i < orders.size(); ++i) {
            const WaybillSlot &slot = list.slot(i);
            const QString what = name + QStringLiteral(", order ") + orders[i].id;
            QVERIFY2(slot.isRenderedFor(orders[i].id, name), qPrintable(what));
            QVERIFY2(slot.Width > 0 && slot.Height > 0, qPrintable(what));
            QCOMPARE(addressOnTheWaybill(slot), orders[i].address);
            const QString outside = inkOutsideTheForm(slot);
            QVERIFY2(outside.isEmpty(), qPrintable(what + QStringLiteral(": ") + outside));
            const QStringList expected = barcodesOf(slot);
            QVERIFY2(!expected.isEmpty(), qPrintable(what));
            const QStringList scanned = barcodesScanned(slot, out.path(), id + QLatin1Char('-') + orders[i].id);
            QVERIFY2(scanned == expected, qPrintable(what + QStringLiteral(": scanned ") + scanned.join(u',') +
                                                     QStringLiteral(", printed ") + expected.join(u',')));
        }
    }
    // The delivery notes count the goods the capture read: each note's total in capitals.
    const QMap<QString, QString> totals{{QStringLiteral("202603010004"), QStringLiteral("壹佰陆拾捌元整")},
                                        {QStringLiteral("202603010002"), QStringLiteral("陆拾伍元整")},
                                        {QStringLiteral("202603010003"), QStringLiteral("壹佰贰拾元整")},
                                        {QStringLiteral("202603010005"), QStringLiteral("叁拾陆元整")}};
    QLabel *notes = f->viewTabs()->Label_mode[2];
    const QPoint notesAt = notes->mapTo(f.get(), notes->rect().center());
    QWidget *notesTab = f->childAt(notesAt);
    QVERIFY(notesTab);
    QTest::mouseClick(notesTab, Qt::LeftButton, {}, notesTab->mapFrom(f.get(), notesAt));
    QTRY_COMPARE_WITH_TIMEOUT(f->currentView(), 2, TestWait::Ceiling);
    // The note view lists the unprinted notes of the courier the waybill view showed first
    // (all of them now).
    int laidOut = 0;
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        const NoteSlot &note = f->notes()->slot(i);
        if (!note.finished)
            continue;
        ++laidOut;
        QString captions;
        for (const NoteLabel &l : note.labels)
            if (l.visible)
                captions += l.caption + u'|';
        QVERIFY2(captions.contains(totals.value(note.orderSign, QStringLiteral("?"))),
                 qPrintable(note.orderSign + QStringLiteral(": ") + captions));
    }
    QCOMPARE(laidOut, f->orders()->List_rs().RecordCount());
    QVERIFY(laidOut > 0);
    QCOMPARE(m_fx->shown, QStringList());
}

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
