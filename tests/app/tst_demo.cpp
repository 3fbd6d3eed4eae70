// The demonstration as a newcomer runs it (`./run.sh --demo` on a fresh folder), against the
// stand-in vendor server: the folder is what a first start makes, with the sample templates in
// the template folder; 提取 on the demo shop's page stores its orders; the waybill view draws each
// one whole, without asking for a template again. And the sample templates print what a courier
// needs: for each sample template and each demo order, every printed item lies inside the form,
// and every barcode scans from a 300-dpi picture of the printed PDF. A fresh demo's start logs
// nothing. The real demo program holds its folder as the main program does (a second start on it
// opens no second window), leaves an existing folder as the user left it, and ends on TERM
// leaving nothing outside its folder.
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
#include "command/CommandClient.h"
#include "command/CommandServer.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/NoteSlot.h"
#include "orders/widgets/OrderList.h"
#include "printing/PrintSurface.h"
#include "printing/widgets/PrintWaybill.h"
#include "services/widgets/AdvertPanel.h"
#include "services/widgets/Services.h"
#include "support/Ceiling.h"
#include "support/MainWindowFixture.h"
#include "support/OpenFiles.h"
#include "support/TestFolder.h"
#include "support/Tools.h"
#include "ui/Code128.h"
#include "ui/widgets/Form_wait.h"
#include "ui/Twips.h"
#include "waybill/WaybillPainter.h"
#include "waybill/WaybillSlot.h"

#include <QDir>
#include <QDirIterator>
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

#include <csignal>
#include <set>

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


const QString Bin = QStringLiteral(VQPO_BIN_DIR);

// A desktop of the test's own for the real programs: HOME, the XDG folders and the temporary
// folder lie in a folder of the test, so that whatever a program leaves there is seen.
class Desk
{
public:
    Desk()
    {
        for (const char *name : {"home", "tmp", "run"})
            QDir().mkpath(path(QLatin1String(name)));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    // The environment of a program started on it. runtime: with a runtime folder of the desk's
    // (without one, the command socket lies in the cache folder). home: the program folder
    // given to it ("": the program chooses).
    QProcessEnvironment environment(bool runtime, const QString &home = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("home/.local/share")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("home/.cache")));
        env.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        if (runtime)
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        else
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        if (home.isEmpty())
            env.remove(QStringLiteral("VQPO_HOME"));
        else
            env.insert(QStringLiteral("VQPO_HOME"), home);
        return env;
    }

    // Where the main window's command socket lies.
    QString socket(bool runtime) const
    {
        // The socket's own name, as the program forms it for this user.
        const QString name = QFileInfo(CommandServer::socketPath()).fileName();
        return path(runtime ? QStringLiteral("run/vqpo/") + name : QStringLiteral("home/.cache/vqpo/") + name);
    }

    // Every file and folder in it, relative, sorted.
    QStringList contents() const
    {
        QStringList out;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(m_dir.path()).relativeFilePath(it.next());
        out.sort();
        return out;
    }

private:
    QTemporaryDir m_dir;
};

// A real program of the build, its output read line by line (what it says on its error channel
// goes to the test's).
class Program
{
public:
    Program(const QString &name, const QStringList &arguments, const QProcessEnvironment &env)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        });
        m_process.start(Bin + u'/' + name, arguments);
    }
    ~Program()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QProcess &process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    const QStringList &lines() const { return m_lines; }

    // Waits until a line of its output holds `text`; false when it ended, or the ceiling
    // passed, first.
    bool waitForLine(const QString &text)
    {
        return QTest::qWaitFor(
            [&] { return !m_lines.filter(text).isEmpty() || (!running() && !m_process.bytesAvailable()); },
            TestWait::Ceiling) &&
               !m_lines.filter(text).isEmpty();
    }
    // The text after `prefix` on the first line that starts with it.
    QString after(const QString &prefix) const
    {
        for (const QString &l : m_lines)
            if (l.startsWith(prefix))
                return l.mid(prefix.size());
        return {};
    }
    // Asks it to quit over its command socket, as an installer does; true when it ended, with
    // status 0.
    bool quit(const QString &socket)
    {
        return CommandClient::sendQuit(socket) == CommandClient::Result::Accepted &&
               m_process.waitForFinished(TestWait::Ceiling) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }
    // Ends it with TERM; true when it ended by itself, with status 0.
    bool terminate()
    {
        if (!running())
            return false;
        ::kill(static_cast<pid_t>(pid()), SIGTERM);
        return m_process.waitForFinished(TestWait::Ceiling) && m_process.exitStatus() == QProcess::NormalExit &&
               m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QStringList m_lines;
};

// Starts the demo and waits until it is up: its window's first pages asked of the stand-in
// server (the advert page, the shop's order page in the browser).
std::unique_ptr<Program> startDemo(const QProcessEnvironment &env)
{
    auto demo = std::make_unique<Program>(QStringLiteral("vqpo-demo"), QStringList(), env);
    if (!demo->waitForLine(QStringLiteral("GET /vqpo/ad/ad.htm")) ||
        !demo->waitForLine(QStringLiteral("GET /vqpo/demo/shop/orders.html")))
        qWarning("the demo did not come up (%s): %s",
                 demo->running() ? "still running"
                                 : qPrintable(QStringLiteral("ended, %1 %2")
                                                  .arg(demo->process().exitStatus() == QProcess::CrashExit
                                                           ? QStringLiteral("by signal")
                                                           : QStringLiteral("with status"))
                                                  .arg(demo->process().exitCode())),
                 qPrintable(demo->lines().join(u'\n')));
    return demo;
}

// The settings row of the folder's database, every column as text.
QStringList settingsRowOf(const QString &folder)
{
    const QString before = ProgramFolder::root();
    ProgramFolder::setRoot(folder);
    QStringList row;
    if (Database::open()) {
        QSqlQuery q = Database::query(QStringLiteral("SELECT * FROM PrintItem_data"));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row << q.record().fieldName(i) + u'=' + q.value(i).toString();
        Database::close();
    }
    ProgramFolder::setRoot(before);
    return row;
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
    void freshDemoStartLogsNothing();

    // The real program.
    void demoEndsLeavingNothingOutside_data();
    void demoEndsLeavingNothingOutside();
    void existingFolderIsUsedAsItIs();
    void secondStartOnTheDemoFolder_data();
    void secondStartOnTheDemoFolder();
    void withoutADisplay_data();
    void withoutADisplay();

private:
    // The folder as vqpo-demo makes it.
    void prepareDemoFolder();

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<VendorServer> m_server;
};

void TestDemo::initTestCase()
{
    VQPO_NEED_TOOLS("zbarimg", "pdftoppm");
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

// A fresh demo's start (the service tab's list, the start-up request and the advert page, the
// shop's page in the browser) writes nothing to the error log: the demo's pages carry no fault
// but those of the favourites that are there to be tried.
void TestDemo::freshDemoStartLogsNothing()
{
    prepareDemoFolder();
    MainWindowFixture::Start how;
    how.browsers = true;
    how.services = true;
    how.fallbackAddress = m_server->baseUrl().toString() + QStringLiteral("/fallback/url");
    std::unique_ptr<QSignalSpy> advert;
    how.beforeLoad = [&](Form_Main &w) {
        advert = std::make_unique<QSignalSpy>(&w.services()->adverts(), &AdvertPanel::pageHandled);
    };
    auto f = m_fx->start(how);
    QVERIFY(m_fx->started());
    f->capture()->Label_ie_Click(DemoFolder::ShopFavourite);
    const int tab = f->capture()->tabs().currentTab();
    QTRY_VERIFY_WITH_TIMEOUT(advert->count() > 0, TestWait::Ceiling);
    QVERIFY(f->Server_ok); // the vendor's marker was there
    QTRY_VERIFY_WITH_TIMEOUT(f->capture()->tabs().record(tab).contains(QStringLiteral("shop/orders.html")),
                             TestWait::Ceiling);
    QCOMPARE(m_server->requests().filter(QStringLiteral("/vqpo/fallback")), QStringList());
    QCOMPARE(TestFolder::errLines(), QStringList());
    QCOMPARE(m_fx->shown, QStringList());
}

void TestDemo::demoEndsLeavingNothingOutside_data()
{
    QTest::addColumn<bool>("given");   // the program folder given with VQPO_HOME (else its own)
    QTest::addColumn<bool>("runtime"); // a runtime folder for the command socket (else the cache)
    QTest::newRow("own folder, socket in the cache") << false << false;
    QTest::newRow("given folder, socket in the runtime folder") << true << true;
}

// The demo ended with TERM, as a desktop's log-out or `kill` ends it: a folder it made itself
// is gone, a folder given to it stays with its database closed cleanly, and nothing else is
// left (no socket, no web profile or cache in the user's folders, nothing in the temporary
// folder). The web engine's storage lives in the program folder.
void TestDemo::demoEndsLeavingNothingOutside()
{
    QFETCH(bool, given);
    QFETCH(bool, runtime);
    Desk desk;
    QVERIFY(desk.isValid());
    const QString folder = given ? desk.path(QStringLiteral("given")) : QString();
    const QStringList before = desk.contents();
    auto demo = startDemo(desk.environment(runtime, folder));
    QVERIFY(demo->running());
    const QString used = demo->after(QStringLiteral("program folder "));
    if (given)
        QCOMPARE(used, folder);
    else
        QVERIFY2(used.startsWith(desk.path(QStringLiteral("tmp/"))), qPrintable(used));
    QVERIFY(QFileInfo::exists(QDir(used).filePath(QStringLiteral("data/vqposj.running"))));
    QVERIFY2(QFileInfo::exists(desk.socket(runtime)), qPrintable(desk.contents().join(u'\n')));

    QVERIFY(demo->terminate());
    QStringList left = desk.contents();
    if (given) {
        QVERIFY(QFileInfo::exists(QDir(used).filePath(QStringLiteral("data/vqposj.db"))));
        QVERIFY(!QFileInfo::exists(QDir(used).filePath(QStringLiteral("data/vqposj.running"))));
        QVERIFY(!QFileInfo::exists(QDir(used).filePath(QStringLiteral("data/vqposj.db.lock"))));
        // The browser's profile and the pages' storage are in the folder.
        QVERIFY2(!left.filter(QRegularExpression(QStringLiteral("^given/data/browser/."))).isEmpty(),
                 qPrintable(left.join(u'\n')));
        left.erase(std::remove_if(left.begin(), left.end(),
                                  [](const QString &p) { return p == u"given" || p.startsWith(u"given/"); }),
                   left.end());
    }
    QCOMPARE(left, before);
}

// A demo folder the user has worked in (here: the first-use flags and the print items set
// apart, a template deleted) is used as it is by the next start of the demo: its settings row,
// templates, favourites and server address stay, and the stand-in server comes back at the
// folder's address.
void TestDemo::existingFolderIsUsedAsItIs()
{
    Desk desk;
    QVERIFY(desk.isValid());
    const QString folder = desk.path(QStringLiteral("given"));
    const QProcessEnvironment env = desk.environment(true, folder);
    {
        auto first = startDemo(env);
        QVERIFY(first->running());
        QVERIFY(first->terminate());
    }
    const QString before = ProgramFolder::root();
    ProgramFolder::setRoot(folder);
    QVERIFY(Database::open());
    Database::execute(QStringLiteral("UPDATE PrintItem_data SET SoftSet = ?, ORDER_DATA_buy_id = 0, MY_DATA_my_jbr = 0"),
                      {QStringLiteral("24|3|1|1|1|1|1")});
    Database::execute(QStringLiteral("DELETE FROM Delivery_list WHERE Delivery_Name = ?"), {DemoFolder::southCourier()});
    Database::close();
    for (const char *ext : {".vqg", ".vqm", ".dat"})
        QVERIFY(QFile::remove(ProgramFolder::file(QStringLiteral("data/delivery/") + DemoFolder::southCourier() + QLatin1String(ext))));
    const QString gUrl = TextFile::read(ProgramFolder::file(QStringLiteral("g_url.dat")));
    const QString favourites = TextFile::read(ProgramFolder::file(QStringLiteral("data/code/IE.txt")));
    const QStringList templates = QDir(ProgramFolder::file(QStringLiteral("data/delivery"))).entryList(QDir::Files);
    ProgramFolder::setRoot(before);
    const QStringList settings = settingsRowOf(folder);
    QVERIFY(settings.contains(QStringLiteral("SoftSet=24|3|1|1|1|1|1")));

    auto second = startDemo(env);
    QVERIFY(second->running());
    QCOMPARE(second->after(QStringLiteral("vendor server ")) + QStringLiteral("\r\n"), gUrl);
    QVERIFY(second->terminate());
    QCOMPARE(settingsRowOf(folder), settings);
    ProgramFolder::setRoot(folder);
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("g_url.dat"))), gUrl);
    QCOMPARE(TextFile::read(ProgramFolder::file(QStringLiteral("data/code/IE.txt"))), favourites);
    QCOMPARE(QDir(ProgramFolder::file(QStringLiteral("data/delivery"))).entryList(QDir::Files), templates);
    QVERIFY(Database::open());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM Delivery_list WHERE Delivery_Name = ?"),
                              {DemoFolder::southCourier()})
                 .toInt(),
             0);
    Database::close();
    ProgramFolder::setRoot(before);
}

void TestDemo::secondStartOnTheDemoFolder_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("the demo, then the program") << "vqpo-demo" << "vqpo";
    QTest::newRow("the program, then the demo") << "vqpo" << "vqpo-demo";
}

// One main window on a program folder: a program started on the folder that the demo (or the
// program) runs on hands its command to the one running and ends; it never opens the database.
void TestDemo::secondStartOnTheDemoFolder()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    if (QGuiApplication::platformName() == u"offscreen")
        QSKIP("the programs need a screen of at least 1024 pixels (test.sh starts one)");
    Desk desk;
    QVERIFY(desk.isValid());
    const QString folder = desk.path(QStringLiteral("given"));
    const QString database = QDir(folder).filePath(QStringLiteral("data/vqposj.db"));
    const QProcessEnvironment env = desk.environment(true, folder);
    Program running(first, {}, env);
    // Running once its socket answers (asked until it has: an answer seen once is not asked again).
    QVERIFY(QTest::qWaitFor(
        [&] { return CommandClient::send(QString(), desk.socket(true), 1000) == CommandClient::Result::Accepted; },
        TestWait::Ceiling));
    // It holds the database; its own helpers share its open files for the moment between their
    // fork and their start, and are not counted.
    QTRY_COMPARE_WITH_TIMEOUT(holdersOf(database, running.pid()), std::set<qint64>{running.pid()}, TestWait::Ceiling);

    Program next(second, {}, env);
    // Who else holds the database while the second start runs.
    std::set<qint64> others;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (qint64 pid : holdersOf(database, running.pid()))
                if (pid != running.pid())
                    others.insert(pid);
            return !next.running();
        },
        TestWait::Ceiling));
    QCOMPARE(next.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(next.process().exitCode(), 0);
    // Only the first one held the database, and it runs on.
    QCOMPARE(others, std::set<qint64>{});
    QVERIFY(running.running());
    QCOMPARE(next.lines().filter(QStringLiteral("vendor server")), QStringList());
    QVERIFY(running.quit(desk.socket(true)));
}

void TestDemo::withoutADisplay_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("said");
    for (const char *program : {"vqpo-demo", "vqpo"}) {
        QTest::addRow("%s, no display", program) << program << QString() << "DISPLAY is not set";
        // A display number no X server of the machine has.
        QTest::addRow("%s, a display nobody serves", program)
            << program << ":64999" << "the display :64999 does not answer";
    }
}

// Started from a console without a desktop (./run.sh --demo over ssh), the programs say in one
// line that they need a desktop display and end, leaving nothing (no folder of the demo's, no
// socket folders); before, Qt ended them with an abort and the demo's folder stayed.
void TestDemo::withoutADisplay()
{
    QFETCH(QString, program);
    QFETCH(QString, display);
    QFETCH(QString, said);
    Desk desk;
    QVERIFY(desk.isValid());
    const QStringList before = desk.contents();
    QProcessEnvironment env = desk.environment(true);
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(Bin + u'/' + program, {});
    QVERIFY(p.waitForFinished(TestWait::Ceiling));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QCOMPARE(out, QString());
    QCOMPARE(err, QStringLiteral("%1 needs a desktop display: %2\n").arg(program, said));
    QCOMPARE(desk.contents(), before);
}

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
