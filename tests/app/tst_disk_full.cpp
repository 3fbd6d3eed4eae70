// A full disk under the program folder (a small file system of the test's own, filled to the
// last byte): the start-up says the disk is full and never calls the sound database damaged or
// advises moving it away; a capture that cannot store its orders says so and does not count
// them as stored; and every writer of the program leaves its old file as it was, byte for
// byte (a pair of files as a pair), reports the failure, and the user is told of the full disk
// where the save was the user's own.
#include "SellerPanelAnswer.h"
#include "VendorServer.h"
#include "app/FolderStart.h"
#include "app/ProgressLine.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/CaptureHistory.h"
#include "capture/DecodingFiles.h"
#include "capture/FavouritesFile.h"
#include "capture/PageKey.h"
#include "capture/SellerBindings.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/Capture.h"
#include "capture/widgets/Favourites.h"
#include "capture/widgets/Form_IE_Favorite.h"
#include "capture/widgets/OrderStore.h"
#include "capture/widgets/ServiceTab.h"
#include "command/MainLock.h"
#include "common/ErrLog.h"
#include "common/Http.h"
#include "common/RegistryIni.h"
#include "common/RunMarker.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "door/FileAssociations.h"
#include "door/MenuFiles.h"
#include "import/CalcOffice.h"
#include "import/ColumnMap.h"
#include "import/OfficeProfile.h"
#include "import/widgets/ExcelImport.h"
#include "import/widgets/Form_Excel.h"
#include "orders/ContentsNames.h"
#include "printing/OffsetsFile.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "services/NoticeRules.h"
#include "services/widgets/NoticeTicker.h"
#include "services/widgets/Services.h"
#include "support/MainWindowFixture.h"
#include "support/SchemaShapes.h"
#include "support/SmallDisk.h"
#include "support/TestUi.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"
#include "waybill/CustomItems.h"
#include "waybill/Scrambler.h"
#include "waybill/TemplateFiles.h"
#include "waybill/TemplatePair.h"
#include "waybill/WaybillSlot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <unistd.h>

namespace {

QByteArray digestOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

QString inFolder(const QString &relative)
{
    return QDir(ProgramFolder::root()).filePath(relative);
}

// Puts a file as it stood before the save (the disk still has room).
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(), qPrintable(path));
}

// Every file under the program folder, with its bytes (the filler of the small disk left out).
QMap<QString, QByteArray> snapshot()
{
    QMap<QString, QByteArray> files;
    QDirIterator it(ProgramFolder::root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(ProgramFolder::root()).relativeFilePath(path);
        // The filler, the database with its log (SQLite keeps them itself), and what the
        // desktop's tools make of the file types (they are not the program's writers).
        if (name == u"filler" || name.startsWith(QStringLiteral("data/vqposj.db")) ||
            (name.startsWith(QStringLiteral("xdg/mime/")) && !name.startsWith(QStringLiteral("xdg/mime/packages/"))) ||
            name == u"xdg/applications/mimeinfo.cache" || name.startsWith(QStringLiteral("config/")))
            continue;
        QFile f(path);
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// Room for the failure log on the full disk: ERR.TXT holds one short line, and its last block
// takes a few more (a line fits in the block the file already has).
void roomForLog()
{
    put(inFolder(QStringLiteral("ERR.TXT")), "2024/1/1 0:00:00|start|0|\r\n");
}

bool logged(const QString &what)
{
    return TestFolder::errLog().contains(what);
}

bool toldDiskFull(const MainWindowFixture &fx)
{
    for (const ShownMessage &m : fx.messages) {
        if (m.prompt.contains(QStringLiteral("磁盘已满")))
            return true;
    }
    return false;
}

QByteArray pngPicture()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QString Seller = QStringLiteral("淘宝:abcdef");
const QString TemplateName = QStringLiteral("测试快递");

// What a writer case may use: the fixture, the window (for the cases that need one, started
// before the disk fills) and a stand-in server.
struct WriterCase
{
    explicit WriterCase(MainWindowFixture &f)
        : fx(f)
    {}
    MainWindowFixture &fx;
    std::unique_ptr<Form_Main> window;
    VendorServer server;
};

struct Writer
{
    const char *name;
    bool window = false;
    // The files as they stand before the save, written while the disk has room.
    std::function<void(WriterCase &)> prepare;
    // The save on the full disk; true when the failure was reported (a false result, a thrown
    // error, a line in the log, a message).
    std::function<bool(WriterCase &)> save;
};

const QVector<Writer> &writers()
{
    static const QVector<Writer> all{
        {"text file", false,
         [](WriterCase &) { put(inFolder(QStringLiteral("data/set/Print_kd_default.dat")), "PDF\r\n"); },
         [](WriterCase &) {
             return !TextFile::write(inFolder(QStringLiteral("data/set/Print_kd_default.dat")),
                                     QStringLiteral("另一台打印机的名字\r\n"));
         }},
        {"failure log line", false,
         [](WriterCase &) {
             // The log's last block has ten bytes left: a longer line does not fit.
             put(inFolder(QStringLiteral("ERR.TXT")), QByteArray(4084, 'x') + "\r\n");
         },
         [](WriterCase &) {
             Err_Log(QStringLiteral("disk"), 5, QString(200, u'y'));
             return true;
         }},
        {"decoding file pair", false,
         [](WriterCase &) { QVERIFY(DecodingFiles::save(QStringLiteral("http))shop-example)a-htm"), QStringLiteral("1"), QStringLiteral("OLD"))); },
         [](WriterCase &) {
             return !DecodingFiles::save(QStringLiteral("http))shop-example)a-htm"), QStringLiteral("2"),
                                         QStringLiteral("NEW SCRIPT\r\nSECOND LINE"));
         }},
        {"seller bindings", false,
         [](WriterCase &) { QVERIFY(SellerBindings::append(QStringLiteral("page1"), Seller)); },
         [](WriterCase &) { return !SellerBindings::append(QStringLiteral("page2"), QStringLiteral("拍拍:uvwxyz")); }},
        {"capture history", false,
         [](WriterCase &) {
             CaptureHistory h;
             h.contains(Seller, QStringLiteral("1001"));
             h.add(Seller, QStringLiteral("1001"));
             QVERIFY(h.write().isEmpty());
         },
         [](WriterCase &) {
             CaptureHistory h;
             h.contains(Seller, QStringLiteral("1002"));
             h.add(Seller, QStringLiteral("1002"));
             return h.write() == QStringList{Seller};
         }},
        {"column map pair", false,
         [](WriterCase &) { QVERIFY(ColumnMap::save(QStringLiteral("mapkey"), QStringLiteral("OLD MAP"), "disk")); },
         [](WriterCase &) { return !ColumnMap::save(QStringLiteral("mapkey"), QStringLiteral("NEW MAP|1|2|3"), "disk"); }},
        {"printer offsets", false,
         [](WriterCase &) { QVERIFY(OffsetsFile::write(QStringLiteral("PDF"), QStringLiteral("57"), QStringLiteral("-113"))); },
         [](WriterCase &) { return !OffsetsFile::write(QStringLiteral("PDF"), QStringLiteral("1200"), QStringLiteral("-1300")); }},
        {"note font", false,
         [](WriterCase &) { QVERIFY(StartupFiles::writeFhFont(QStringLiteral("0"), QStringLiteral("1.00"))); },
         [](WriterCase &) { return !StartupFiles::writeFhFont(QStringLiteral("3"), QStringLiteral("1.25")); }},
        {"separators", false,
         [](WriterCase &) { QVERIFY(StartupFiles::writeJgf(QStringLiteral(","), QStringLiteral(";"), true, false, 1)); },
         [](WriterCase &) { return !StartupFiles::writeJgf(QStringLiteral("、、"), QStringLiteral("//"), false, true, 2); }},
        {"server address", false,
         [](WriterCase &) { QVERIFY(StartupFiles::writeGUrl(QStringLiteral("http://127.0.0.1:1"))); },
         [](WriterCase &) { return !StartupFiles::writeGUrl(QStringLiteral("http://vendor.example:8080/base")); }},
        {"template items", false,
         [](WriterCase &) { QVERIFY(TemplateFiles::writeItemText(TemplateName, QStringLiteral("OLD ITEMS"), QStringLiteral("disk"))); },
         [](WriterCase &) {
             return !TemplateFiles::writeItemText(TemplateName, QStringLiteral("NEW ITEMS, LONGER"), QStringLiteral("disk"));
         }},
        {"custom items", false,
         [](WriterCase &) {
             SlotLabel l;
             l.Caption = QStringLiteral("旧的");
             QCOMPARE(CustomItems::save(TemplateName, 3, l, QStringLiteral("disk")), CustomItems::SaveResult::Saved);
         },
         [](WriterCase &) {
             SlotLabel l;
             l.Caption = QStringLiteral("新的自定义文字");
             return CustomItems::save(TemplateName, 3, l, QStringLiteral("disk")) == CustomItems::SaveResult::Failed;
         }},
        {"contents names", false,
         [](WriterCase &) { ContentsNameFile::writeLine(Seller, QStringLiteral("0[NJF]衣服")); },
         [](WriterCase &) {
             try {
                 ContentsNameFile::writeLine(Seller, QStringLiteral("1[NJF]衣服 裤子 鞋子"));
             } catch (const VbError &) {
                 return true;
             }
             return false;
         }},
        {"area table, missing", false,
         [](WriterCase &) { QFile::remove(inFolder(AreaTable::relativePath())); },
         [](WriterCase &) { return !AreaTable::installDefault(); }},
        {"registry file", false,
         [](WriterCase &) { QVERIFY(RegistryIni::setDefaultValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\A"), QStringLiteral("old"))); },
         [](WriterCase &) {
             return !RegistryIni::setDefaultValue(QStringLiteral("HKEY_CURRENT_USER\\Software\\B"), QStringLiteral("a new value"));
         }},
        {"right-click menu files", false,
         [](WriterCase &) { MenuFiles::write(ProgramFolder::root(), ProgramFolder::root(), MenuFiles::Writer::Launcher); },
         [](WriterCase &) {
             try {
                 MenuFiles::write(ProgramFolder::root(), ProgramFolder::root(), MenuFiles::Writer::MainProgram);
             } catch (const VbError &) {
                 return true;
             }
             return false;
         }},
        {"run marker", false,
         [](WriterCase &) { put(RunMarker::defaultPath(), "4242 2024-01-01T00:00:00\r\n"); },
         [](WriterCase &) {
             RunMarker marker;
             return !marker.lay();
         }},
        {"office profile", false,
         [](WriterCase &) {
             put(inFolder(QStringLiteral("office/user/registrymodifications.xcu")),
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\">\n</oor:items>\n");
         },
         [](WriterCase &) {
             QString why;
             return !OfficeProfile::keepOffline(inFolder(QStringLiteral("office")), &why) && !why.isEmpty();
         }},
        {"download", false,
         [](WriterCase &c) {
             QVERIFY(c.server.listen());
             c.server.setFixedReply(QStringLiteral("/vqpo/big.txt"), QByteArray(3000, 'n'));
             put(inFolder(QStringLiteral("AD/download.txt")), "old download\r\n");
         },
         [](WriterCase &c) {
             Http http;
             return !http.download(QUrl(c.server.baseUrl().toString() + QStringLiteral("/vqpo/big.txt")),
                                   inFolder(QStringLiteral("AD/download.txt")), Http::Body::Script);
         }},
        {"template download", false,
         [](WriterCase &c) {
             QVERIFY(c.server.listen());
             c.server.setFixedReply(QStringLiteral("/vqpo/board/T1.vqg.txt"), Str_Encode(QStringLiteral("NEW ITEMS OF THE TEMPLATE")).toUtf8());
             c.server.setFixedReply(QStringLiteral("/vqpo/board/T1.vqm.txt"), pngPicture());
             QVERIFY(TemplateFiles::writeItemText(TemplateName, QStringLiteral("OLD ITEMS"), QStringLiteral("disk")));
             put(TemplateFiles::pictureFile(TemplateName), pngPicture() + "old");
             QVERIFY(Database::open());
         },
         [](WriterCase &c) {
             Http http;
             const QString why = TemplatePair::download(http, c.server.baseUrl().toString(),
                                                        {TemplateName, QStringLiteral("T1"), QStringLiteral("^a^b^c")});
             Database::close();
             return !why.isEmpty();
         }},
        {"waiting picture, missing", false,
         [](WriterCase &) {
             QFile::remove(inFolder(QStringLiteral("ad/ss.gif")));
             roomForLog();
         },
         [](WriterCase &) {
             Form_wait::ensureAnimation();
             return logged(QStringLiteral("|Form_wait|61|"));
         }},
        {"file associations", false,
         [](WriterCase &) {
             qputenv("XDG_DATA_HOME", QFile::encodeName(inFolder(QStringLiteral("xdg"))));
             qputenv("XDG_CONFIG_HOME", QFile::encodeName(inFolder(QStringLiteral("config"))));
             FileAssociations::file_gl(inFolder(QStringLiteral("Vqpo_do")));
         },
         [](WriterCase &) {
             FileAssociations::file_gl(inFolder(QStringLiteral("other/Vqpo_do")));
             qunsetenv("XDG_DATA_HOME");
             qunsetenv("XDG_CONFIG_HOME");
             return true;
         }},
        // Saves of the window.
        {"favourites (editor)", true,
         [](WriterCase &c) {
             QVERIFY(TextFile::writeOneLine(FavouritesFile::path(), QStringLiteral("1[IE]旧页面{IEF}http://shop.example/1.htm")));
             c.window->IE_F_ZDY();
         },
         [](WriterCase &c) {
             Favourites &fav = c.window->capture()->favourites();
             Form_IE_Favorite *editor = fav.editor();
             editor->Text_title->setText(QStringLiteral("新页面"));
             editor->Text_link->setText(QStringLiteral("http://shop.example/2.htm"));
             editor->show();
             QTest::mouseClick(editor->Command_save, Qt::LeftButton);
             // The editor stays open with what was typed; the panel shows what the file holds.
             return toldDiskFull(c.fx) && editor->isVisible() && c.window->browsers()->Label_ie[25]->text().isEmpty();
         }},
        {"print items", true,
         [](WriterCase &c) {
             QVERIFY(StartupFiles::writeJgf(QStringLiteral(","), QStringLiteral(";"), true, false, 1));
             QVERIFY(StartupFiles::writeFhFont(QStringLiteral("0"), QStringLiteral("1.00")));
             c.window->openPrintItemPanel();
         },
         [](WriterCase &c) {
             PrintItemPanel *p = c.window->printItems();
             p->Text_jgf[0]->setText(QStringLiteral("、"));
             p->Text_print_height_bs->setText(QStringLiteral("1.30"));
             QTest::mouseClick(p->Command_printItem_save, Qt::LeftButton);
             return toldDiskFull(c.fx) && p->isVisible();
         }},
        {"note printer and paper", true,
         [](WriterCase &c) {
             put(inFolder(QStringLiteral("data/set/Print_fh_default.dat")), "OLD\r\n");
             put(inFolder(StartupFiles::FhPaperFile), "B5|250|176|14175|9980|2|-1|3\r\n");
             c.window->openNotePrinterSettings();
         },
         [](WriterCase &c) {
             Form_PrintSet *d = c.window->printSet();
             d->Print_fh_Default_Text->setText(QStringLiteral("PDF"));
             d->Combo_fh_papersize->setEditText(QStringLiteral("A4"));
             QTest::mouseClick(d->Command_PRINT_FH_SET, Qt::LeftButton);
             const bool told = toldDiskFull(c.fx) && d->isVisible();
             d->close();
             return told;
         }},
        {"print offsets panel", false,
         [](WriterCase &c) {
             QVERIFY(OffsetsFile::write(QStringLiteral("PDF"), QStringLiteral("57"), QStringLiteral("-113")));
             QVERIFY(StartupFiles::writeFhFont(QStringLiteral("0"), QStringLiteral("1.00")));
             put(inFolder(StartupFiles::KdDefaultFile), "PDF\r\n");
             c.window = c.fx.start();
         },
         [](WriterCase &c) {
             OffsetPanel *panel = c.window->offsetPanel();
             panel->Label_print_set[0]->setText(QStringLiteral("300"));
             return !panel->Command_print_set_Click(4) && toldDiskFull(c.fx);
         }},
        {"notice cache", true,
         [](WriterCase &) {
             put(inFolder(NoticeRules::CacheFile), "2024-01-01[OEMAD]old notice\r\n");
             roomForLog();
         },
         [](WriterCase &c) {
             c.window->services()->notices().WebBrowser_tongzhi_DocumentComplete(
                 QStringLiteral("http://127.0.0.1/oem/x/ad.txt"), QStringLiteral("x|新通知|http://shop.example/\r\n第二条|http://shop.example/2"));
             return logged(QStringLiteral("|1709|61|"));
         }},
        {"decoding file list", true,
         [](WriterCase &) {
             put(inFolder(QStringLiteral("data/code/CODE_id.txt")), "old list\r\n");
             roomForLog();
         },
         [](WriterCase &c) {
             c.window->capture()->serviceTab().idListPage(QStringLiteral("a new list of decoding files"));
             return logged(QStringLiteral("|61|"));
         }},
    };
    return all;
}

// A capture of `page` through the capture timer, as Extract starts it.
void capture(Form_Main &f, const QString &page)
{
    f.g_cmd = page;
    f.capture()->IE_Text = QStringLiteral("[MYIE]page text");
    f.Timer_tq->setInterval(10);
}

// A decoding file whose stage one gives `orders` orders of a seller the program does not know
// (the seller panel asks whose they are).
QString scriptFor(int orders)
{
    QString script;
    for (int i = 0; i < orders; ++i)
        script += QStringLiteral("SET^0^=^天猫:xyz{|}SET^1^=^D%1{|}SET^2^=^buyer%1{|}SET^3^=^张三{|}"
                                 "SET^11^=^北京市朝阳区望京街道%1号{|}SETALL^")
                      .arg(i);
    return script;
}

// The program's own message boxes (the real ones: no test handler answers them), answered as a
// user does, at the box: a click on its button, Return, space on its button, or the window's
// close (the desktop's close button, Alt+F4). What each said and where it stood are noted, and
// so is each box that did not take the answer (it is closed then, so that the test goes on).
class BoxAnswerer : public QObject
{
public:
    enum How { Click, Return, Space, Close };
    explicit BoxAnswerer(How how = Click)
        : m_how(how)
    {
        setMsgBoxHandler({});
        connect(&m_look, &QTimer::timeout, this, &BoxAnswerer::look);
        m_look.start(5);
    }

    QStringList said;
    QList<QRect> places;
    QStringList unanswered;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        said << box->text();
        places << box->geometry();
        QAbstractButton *button = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok) : box->buttons().value(0);
        switch (m_how) {
        case Click:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case Return:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Space:
            QTest::keyClick(button, Qt::Key_Space);
            break;
        case Close:
            box->windowHandle()->close();
            break;
        }
        if (box->isVisible()) {
            unanswered << box->text();
            box->hide(); // not closed, which a box that takes no input refuses too: hidden
        }
    }

    How m_how;
    QTimer m_look;
};

// A workbook of one order, kept outside the program folder.
QString orderSheet(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("orders.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QStringLiteral("订单号,收货人,电话,收货地址,商品\r\n1001,张三,13800000000,北京市朝阳区望京街道1号,T恤\r\n")
                .toUtf8());
    return path;
}

// A workbook of `count` orders, each to a buyer of its own, kept outside the program folder.
QString manyOrders(const QTemporaryDir &folder, int count)
{
    const QString path = folder.filePath(QStringLiteral("many.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = QStringLiteral("订单号,收货人,电话,收货地址,商品\r\n").toUtf8();
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("SG%1,买家%1,139%2,浙江省杭州市西湖区文三路%1号,商品%1 1 15\r\n")
                    .arg(i)
                    .arg(i, 8, 10, QLatin1Char('0'))
                    .toUtf8();
    f.write(text);
    return path;
}

} // namespace

class TestDiskFull : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void startOnAFullDisk();
    void startOnAFullFolderShowsWhatIsStored_data();
    void startOnAFullFolderShowsWhatIsStored();
    void secondStartOnAFullFolderHandsOver();
    void importOnAFullDiskTakesTheAnswers_data();
    void importOnAFullDiskTakesTheAnswers();
    void importOnADiskThatFills_data();
    void importOnADiskThatFills();
    void officeProfileOnAFullDisk_data();
    void officeProfileOnAFullDisk();
    void captureOnAFullDisk();
    void writersKeepTheOldFile_data();
    void writersKeepTheOldFile();
    void favouritesOptionOnAFullDisk();
    void captureKeepsItsFilesOnAFullDisk();
    void decodingFileWithoutRoomIsTold();
    void emptyKeptDecodingFileIsFetchedAgain();

private:
    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<SmallDisk> m_disk;
    // The office's profile while it starts with room (outside the small disks), and the
    // workbooks.
    QTemporaryDir m_office;
    QTemporaryDir m_books;
};

void TestDiskFull::initTestCase()
{
    QVERIFY(m_office.isValid() && m_books.isValid());
    CalcOffice::setProfileFolder(m_office.path());
}

void TestDiskFull::cleanupTestCase()
{
    CalcOffice::instance().shutdown();
}

void TestDiskFull::init()
{
    if (!ownMounts())
        QSKIP(noOwnMounts());
    m_fx = std::make_unique<MainWindowFixture>();
    m_disk = std::make_unique<SmallDisk>();
    QVERIFY(m_disk->mount(m_fx->path()));
    QVERIFY(ProgramFolder::ensureFolders());
    QVERIFY(AreaTable::installDefault());
    m_fx->seed([] {
        MainWindowFixture::addSender(Seller);
        MainWindowFixture::addCouriers({QStringLiteral("木棉速递")});
    });
}

void TestDiskFull::cleanup()
{
    // The small disk comes off (lazily: the window's files may still be open) before its
    // folder goes.
    m_disk.reset();
    m_fx.reset();
}

// A sound database on a full disk: the message says the disk is full, advises no restore and
// no moving the file away, and the file stays as it was.
void TestDiskFull::startOnAFullDisk()
{
    const QString db = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    const QByteArray before = digestOf(db);
    m_disk->fill();
    auto f = m_fx->start();
    QCOMPARE(m_fx->messages.size(), 1);
    const QString prompt = m_fx->messages.first().prompt;
    QVERIFY2(prompt.contains(QStringLiteral("磁盘已满")), qPrintable(prompt));
    QVERIFY2(!prompt.contains(QStringLiteral("恢复它")) && !prompt.contains(QStringLiteral("将它移走")), qPrintable(prompt));
    QVERIFY2(!prompt.contains(QStringLiteral("损坏")), qPrintable(prompt));
    f.reset();
    Database::close();
    QCOMPARE(digestOf(db), before);
}

// A start on a full disk reads what it can: after the message (in the middle of the screen,
// where the window opens) the stored orders are listed, and the first-use guide, whose steps
// are stored as done, asks nothing.
void TestDiskFull::startOnAFullFolderShowsWhatIsStored_data()
{
    // The database of this version, or of the version before the import's look-ups: the work
    // that brings it up to this one cannot be written and waits for a start with room.
    QTest::addColumn<bool>("earlier");
    QTest::newRow("this version's database") << false;
    QTest::newRow("an earlier version's database") << true;
}

void TestDiskFull::startOnAFullFolderShowsWhatIsStored()
{
    QFETCH(bool, earlier);
    VendorServer server;
    QVERIFY(server.listen());
    m_fx->seedOrders(3);
    m_fx->seed([] { SettingsRow::saveColumn(QStringLiteral("SoftSet"), QStringLiteral("0|0|0|1|1|0|1")); });
    if (earlier)
        m_fx->seed([] { SchemaShapes::shape(SchemaShapes::Shape::Before); });
    const auto lookUps = [] {
        return Database::scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                               "('order_data_name_key', 'order_data_joined_marks')"))
            .toInt();
    };
    m_disk->fill();
    BoxAnswerer answer;
    MainWindowFixture::Start how;
    how.services = true;
    how.fallbackAddress = server.baseUrl().toString() + QStringLiteral("/fallback/url");
    auto f = m_fx->start(how);
    QTRY_COMPARE_WITH_TIMEOUT(f->Timer_SoftSet->Interval(), 0, TestWait::Ceiling);
    QCOMPARE(answer.said.size(), 1);
    QVERIFY2(answer.said.first().contains(QStringLiteral("磁盘已满")), qPrintable(answer.said.first()));
    const QRect screen = f->screen()->availableGeometry();
    QVERIFY2((answer.places.first().center() - screen.center()).manhattanLength() <= 4,
             qPrintable(QStringLiteral("the box stood at %1,%2 %3x%4")
                            .arg(answer.places.first().x())
                            .arg(answer.places.first().y())
                            .arg(answer.places.first().width())
                            .arg(answer.places.first().height())));
    QCOMPARE(f->orders()->state().File_count, 3);
    if (!earlier)
        return;
    QCOMPARE(lookUps(), 0);
    // With room, the next start makes them.
    f.reset();
    m_disk->free();
    f = m_fx->start(how);
    QCOMPARE(lookUps(), 2);
    QCOMPARE(f->orders()->state().File_count, 3);
}

// The program holds its folder on a full disk, where no lock file can be written: the real
// program started a second time on it hands its start over to the window and ends, opening
// nothing of the folder.
void TestDiskFull::secondStartOnAFullFolderHandsOver()
{
    m_disk->fill();
    MainLock lock;
    QVERIFY(FolderStart::take(lock, QString()));
    QVERIFY(!QFileInfo::exists(MainLock::defaultPath()));
    auto f = m_fx->start();
    QVERIFY(toldDiskFull(*m_fx));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQPO_HOME"), m_fx->path());
    second.setProcessEnvironment(env);
    second.setChildProcessModifier([] { ::setsid(); });
    struct Ender
    {
        QProcess &p;
        ~Ender()
        {
            if (p.state() != QProcess::NotRunning) {
                ::kill(-pid_t(p.processId()), SIGKILL);
                p.waitForFinished();
            }
        }
    } ender{second};
    second.start(QStringLiteral(VQPO_BIN_DIR "/vqpo"), {});
    QVERIFY(second.waitForStarted(TestWait::Ceiling));
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, TestWait::Ceiling);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(lock.isTaken());
}

void TestDiskFull::importOnAFullDiskTakesTheAnswers_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("click") << int(BoxAnswerer::Click);
    QTest::newRow("Return") << int(BoxAnswerer::Return);
    QTest::newRow("space") << int(BoxAnswerer::Space);
    QTest::newRow("window closed") << int(BoxAnswerer::Close);
}

// An import on a full disk: every box it shows (the column map that cannot be kept, before the
// run and during it) takes the user's answer, and the import ends with the window usable.
void TestDiskFull::importOnAFullDiskTakesTheAnswers()
{
    QFETCH(int, how);
    const QString sheet = orderSheet(m_books);
    auto f = m_fx->start();
    ExcelImport *import = f->excelImport();
    import->openWorkbook(sheet);
    Form_Excel *w = import->form();
    QVERIFY(w && w->isVisible());
    w->Combo_shopName->setEditText(Seller);
    for (const auto &[row, item] :
         {std::pair{4, QStringLiteral("B-收货人")}, std::pair{8, QStringLiteral("D-收货地址")}}) {
        w->Combo_Excel_Click(row, item);
        w->Combo_Excel[row]->setEditText(item);
    }
    m_disk->fill();
    BoxAnswerer answer{BoxAnswerer::How(how)};
    QTest::mouseClick(w->Command_tq_execl, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(import->Timer_excel_tq->Interval() == 0 && !import->isBusy(), TestWait::Ceiling);
    QVERIFY2(
        answer.unanswered.isEmpty(),
        qPrintable(QStringLiteral("not answered: ") +
                   answer.unanswered.join(QStringLiteral(" / ")).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    // The column map, kept before the run and in it.
    const QStringList full =
        answer.said.filter(QRegularExpression(QStringLiteral("^磁盘已满，文件无法保存：data/code/\\w+\\.ver")));
    QVERIFY2(full.size() == 2,
             qPrintable(answer.said.join(QStringLiteral(" / ")).replace(QStringLiteral("\r\n"), QStringLiteral(" "))));
    // The orders the full disk kept out are told as such, in the words of every other save.
    const QStringList stored = answer.said.filter(QStringLiteral("保存订单时出错，没有提取任何订单！"));
    QVERIFY2(stored.size() == 1 && stored.first().contains(QStringLiteral("磁盘已满，文件无法保存：data/vqposj.db")),
             qPrintable(stored.join(QStringLiteral(" / "))));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 0);
    QVERIFY(f->isVisible() && f->isEnabled());
}

void TestDiskFull::importOnADiskThatFills_data()
{
    QTest::addColumn<bool>("startedFull"); // the program started on the full folder
    QTest::addColumn<bool>("asked");       // a row resembles a stored order: the seller takes it
    QTest::newRow("the disk fills during the run") << false << false;
    QTest::newRow("started on a full folder, room for part of the run") << true << false;
    QTest::newRow("the seller asked and taking the row, then the disk fills") << false << true;
}

// An import the full disk stops midway: nothing of it stays (no row stored on its own after the
// engine gave the transaction up), the user is told in the words of every other save, the list
// shows what is stored, and no row counts as lost. With room again the same sheet is imported
// whole: no row of the run that failed is known as imported.
void TestDiskFull::importOnADiskThatFills()
{
    QFETCH(bool, startedFull);
    QFETCH(bool, asked);
    constexpr int Rows = 6000;
    const QString sheet = manyOrders(m_books, Rows);
    m_fx->seedOrders(3);
    const int before = asked ? 4 : 3;
    if (asked) {
        // Another buyer's order under the number of the sheet's first row.
        m_fx->seed([] { OrderRows::insert({{QStringLiteral("order_sign"), QStringLiteral("SG1")},
                                           {QStringLiteral("buy_name"), QStringLiteral("另一个买家")}}); });
        m_fx->answerWith = [](const ShownMessage &m) {
            return m.prompt.contains(QStringLiteral("与已存的订单相似")) ? int(MsgBoxAnswer::Yes) : int(MsgBoxAnswer::OK);
        };
    }
    if (startedFull)
        m_disk->fill();
    auto f = m_fx->start();
    if (startedFull) {
        QVERIFY(toldDiskFull(*m_fx));
        m_fx->messages.clear();
        // The connection's settings are those of a start with room.
        QCOMPARE(Database::scalar(QStringLiteral("pragma cache_size")).toInt(), -65536);
        QCOMPARE(Database::scalar(QStringLiteral("pragma synchronous")).toInt(), 1);
        m_disk->free();
    } else {
        // The engine writes to its log during a transaction once its page cache is full: with a
        // small one (as a start on a full folder had) the disk fills in the middle of the run.
        Database::execute(QStringLiteral("pragma cache_size = 100"));
    }
    const int listed = f->orders()->state().File_count;
    ExcelImport *import = f->excelImport();
    const auto run = [&] {
        import->openWorkbook(sheet);
        Form_Excel *w = import->form();
        QVERIFY(w && w->isVisible());
        // Mapped once; the map comes back for the same sheet.
        if (w->Combo_Excel_label[4]->text().isEmpty()) {
            w->Combo_shopName->setEditText(Seller);
            for (const auto &[row, item] :
                 {std::pair{1, QStringLiteral("A-订单号")}, std::pair{4, QStringLiteral("B-收货人")},
                  std::pair{5, QStringLiteral("C-电话")}, std::pair{8, QStringLiteral("D-收货地址")},
                  std::pair{9, QStringLiteral("E-商品")}, std::pair{13, QStringLiteral("木棉速递")}}) {
                w->Combo_Excel_Click(row, item);
                w->Combo_Excel[row]->setEditText(item);
            }
        }
        TestUi::clickAtPlace(w->Command_tq_execl);
        QCOMPARE(import->Timer_excel_tq->Interval(), 10); // the run is armed
        QTRY_VERIFY_WITH_TIMEOUT(import->Timer_excel_tq->Interval() == 0 && !import->isBusy(), TestWait::Ceiling * 3);
    };
    m_disk->fillAllBut(400 * 1024);
    run();
    const QStringList stored = m_fx->shown.filter(QStringLiteral("保存订单时出错，没有提取任何订单！"));
    QVERIFY2(stored.size() == 1 && stored.first().contains(QStringLiteral("磁盘已满，文件无法保存：data/vqposj.db")),
             qPrintable(m_fx->shown.join(QStringLiteral(" / "))));
    QVERIFY2(m_fx->shown.filter(QStringLiteral("丢失")).isEmpty(), qPrintable(m_fx->shown.join(QStringLiteral(" / "))));
    QVERIFY(!f->progressLine()->Label_prosess_msg->text().contains(QStringLiteral("丢失")));
    QCOMPARE(m_fx->shown.filter(QStringLiteral("与已存的订单相似")).size(), asked ? 1 : 0);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), before);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM import_rows")).toInt(), 0);
    QCOMPARE(f->orders()->state().File_count, listed);
    QVERIFY(f->isVisible() && f->isEnabled());

    m_disk->free();
    m_fx->messages.clear();
    m_fx->shown.clear();
    run();
    QCOMPARE(m_fx->shown.size(), asked ? 1 : 0);
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(),
             QStringLiteral("提示:Excedl中共有订单%1个，实提订单%1个，合并订单0个%2。  ")
                 .arg(Rows)
                 .arg(asked ? QStringLiteral("，相似订单1个（已作为新订单导入）") : QString()));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), Rows + before);
}

void TestDiskFull::officeProfileOnAFullDisk_data()
{
    QTest::addColumn<bool>("settingsKept"); // the profile holds the program's settings already
    QTest::newRow("no profile yet") << false;
    QTest::newRow("profile with the settings") << true;
}

// The office cannot write its profile in the program folder on a full disk (the program's
// settings in it, or the office's own files): the import says the disk is full (not that the
// office cannot start), and leaves no empty profile folder.
void TestDiskFull::officeProfileOnAFullDisk()
{
    QFETCH(bool, settingsKept);
    const QString sheet = orderSheet(m_books);
    CalcOffice::instance().shutdown();
    CalcOffice::setProfileFolder(QString());
    struct Back
    {
        QString folder;
        ~Back() { CalcOffice::setProfileFolder(folder); }
    } back{m_office.path()};
    auto f = m_fx->start();
    if (settingsKept)
        QVERIFY(OfficeProfile::keepOffline(inFolder(QStringLiteral("office"))));
    m_disk->fill();
    f->excelImport()->openWorkbook(sheet);
    QCOMPARE(m_fx->messages.size(), 1);
    const QString told = m_fx->messages.first().prompt;
    QVERIFY2(told.startsWith(QStringLiteral("磁盘已满，文件无法保存：office")) &&
                 !told.contains(QStringLiteral("LibreOffice")),
             qPrintable(told));
    QCOMPARE(QFileInfo::exists(inFolder(QStringLiteral("office"))), settingsKept);
    QVERIFY(!f->excelImport()->isBusy());
    // With room again the office starts on the profile and the workbook opens.
    m_disk->free();
    f->excelImport()->openWorkbook(sheet);
    QVERIFY2(f->excelImport()->form() && f->excelImport()->form()->isVisible(), qPrintable(m_fx->shown.join(u' ')));
    f->excelImport()->form()->close();
    CalcOffice::instance().shutdown();
}

// A capture whose orders cannot be written: the user is told the disk is full, and no order is
// counted as stored.
void TestDiskFull::captureOnAFullDisk()
{
    const QString page = QStringLiteral("http://shop.example/orders.htm");
    QString script;
    for (int i = 0; i < 300; ++i)
        script += QStringLiteral("SET^0^=^淘宝:abcdef{|}SET^1^=^D%1{|}SET^2^=^buyer%1{|}SET^3^=^张三{|}"
                                 "SET^11^=^北京市朝阳区望京街道%1号{|}SETALL^")
                      .arg(i);
    QVERIFY(DecodingFiles::save(PageKey::Code_Key(page), QStringLiteral("1"), script));
    auto f = m_fx->start();
    QVERIFY(m_fx->messages.isEmpty());
    m_disk->fill();
    Capture *c = f->capture();
    f->g_cmd = page;
    c->IE_Text = QStringLiteral("[MYIE]page");
    f->Timer_tq->setInterval(10);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fx->messages.isEmpty() && !c->isBusy(), TestWait::Ceiling);
    // (The courier choice may ask for its plan first.)
    const QString told = m_fx->messages.last().prompt;
    QVERIFY2(told.contains(QStringLiteral("已保存0个")) && told.contains(QStringLiteral("磁盘已满")), qPrintable(told));
    QCOMPARE(c->store().lastCounts().stored, 0);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 0);
}

void TestDiskFull::writersKeepTheOldFile_data()
{
    QTest::addColumn<int>("writer");
    for (int i = 0; i < writers().size(); ++i)
        QTest::newRow(writers().at(i).name) << i;
}

// Each writer of the program saving on a full disk: every file of the program folder stays as
// it was (an old file byte for byte, a missing one missing, no half pair and no leftover), and
// the failure is reported.
void TestDiskFull::writersKeepTheOldFile()
{
    QFETCH(int, writer);
    const Writer &w = writers().at(writer);
    WriterCase c(*m_fx);
    if (w.window)
        c.window = m_fx->start();
    w.prepare(c);
    if (QTest::currentTestFailed())
        return;
    m_fx->messages.clear();
    const QMap<QString, QByteArray> before = snapshot();
    m_disk->fill();
    const bool reported = w.save(c);
    const QMap<QString, QByteArray> after = snapshot();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (it.key() == u"ERR.TXT" && after.value(it.key()).startsWith(it.value()))
            continue; // a whole line may go into the room the log had
        QVERIFY2(after.contains(it.key()), qPrintable(it.key() + QStringLiteral(" is gone")));
        QVERIFY2(after.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2 bytes before, %3 after")
                                .arg(it.key())
                                .arg(it.value().size())
                                .arg(after.value(it.key()).size())));
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        QVERIFY2(before.contains(it.key()), qPrintable(it.key() + QStringLiteral(" was left behind")));
    QVERIFY2(reported, "the failure was not reported");
    // Whatever went into the log went in as whole lines.
    const QByteArray log = after.value(QStringLiteral("ERR.TXT"));
    QVERIFY2(log.isEmpty() || log.endsWith("\r\n"), log.right(80).constData());
    c.window.reset();
}

// Ticking 提取订单后关闭 on a full disk: the favourites stay as they were, the box shows the
// stored option again, and the user is told the disk is full.
void TestDiskFull::favouritesOptionOnAFullDisk()
{
    const QString line = QStringLiteral("1[IE]页面0{IEF}http://shop.example/0.htm[IE]页面1{IEF}http://shop.example/1.htm");
    QVERIFY(TextFile::writeOneLine(FavouritesFile::path(), line));
    const QByteArray before = digestOf(FavouritesFile::path());
    auto f = m_fx->start();
    BrowserPanes &p = *f->browsers();
    p.Picture_www[2]->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.Check_ie->window(), TestWait::Ceiling));
    QVERIFY(p.Check_ie->isChecked());
    m_disk->fill();
    QTest::mouseClick(p.Check_ie, Qt::LeftButton, {}, QPoint(5, p.Check_ie->height() / 2));
    QCOMPARE(digestOf(FavouritesFile::path()), before);
    QVERIFY(p.Check_ie->isChecked());
    QCOMPARE(p.Label_ie[25]->text(), QStringLiteral("页面1"));
    QCOMPARE(m_fx->messages.size(), 1);
    QVERIFY2(m_fx->messages.first().prompt.contains(QStringLiteral("磁盘已满")) &&
                 m_fx->messages.first().prompt.contains(QStringLiteral("data/code/IE.txt")),
             qPrintable(m_fx->messages.first().prompt));
    // With room again the click goes through.
    m_disk->free();
    QTest::mouseClick(p.Check_ie, Qt::LeftButton, {}, QPoint(5, p.Check_ie->height() / 2));
    QVERIFY(!p.Check_ie->isChecked());
    QCOMPARE(TextFile::readFirstLine(FavouritesFile::path()), QStringLiteral("0") + line.mid(1));
}

// A first capture of a kind of page on a full disk: the decoding file is fetched but cannot be
// kept, the seller bindings stay as they were, and the user is told the disk is full. Once
// there is room again, the next capture of that page fetches the file again and stores the
// orders.
void TestDiskFull::captureKeepsItsFilesOnAFullDisk()
{
    const QString page = QStringLiteral("http://shop.example/sold.htm");
    const QString key = PageKey::Code_Key(page);
    VendorServer server;
    QVERIFY(server.listen());
    server.setFixedReply(QStringLiteral("/vqpo/code/code_down.asp"), (QStringLiteral("[YE]3|") + scriptFor(3)).toUtf8());
    QVERIFY(StartupFiles::writeGUrl(server.baseUrl().toString()));
    QVERIFY(SellerBindings::append(QStringLiteral("其他页面"), QStringLiteral("拍拍:uvwxyz")));
    const QByteArray bindings = digestOf(SellerBindings::path());
    auto f = m_fx->start();
    Capture *c = f->capture();

    m_disk->fill();
    answerSellerPanel(*f, QStringLiteral("淘宝"), QStringLiteral("abcdef"));
    capture(*f, page);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 1 && !c->isBusy(), TestWait::Ceiling);
    QVERIFY(!QFile::exists(DecodingFiles::datPath(key)));
    QVERIFY(!QFile::exists(DecodingFiles::verPath(key)));
    QCOMPARE(digestOf(SellerBindings::path()), bindings);
    QVERIFY2(toldDiskFull(*m_fx), qPrintable(m_fx->shown.join(u'\n')));

    m_disk->free();
    m_fx->messages.clear();
    answerSellerPanel(*f, QStringLiteral("淘宝"), QStringLiteral("abcdef"));
    capture(*f, page);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 2 && !c->isBusy(), TestWait::Ceiling);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data WHERE my_id = ?"), {Seller}).toInt(), 3);
    QVERIFY(QFileInfo(DecodingFiles::datPath(key)).size() > 0);
    QCOMPARE(TextFile::readFirstLine(DecodingFiles::verPath(key)), QStringLiteral("3"));
}

// A decoding file fetched for a page without orders on a full disk: nothing else is saved, so
// the message is the decoding file's own; no empty pair is left.
void TestDiskFull::decodingFileWithoutRoomIsTold()
{
    const QString page = QStringLiteral("http://shop.example/empty.htm");
    const QString key = PageKey::Code_Key(page);
    VendorServer server;
    QVERIFY(server.listen());
    server.setFixedReply(QStringLiteral("/vqpo/code/code_down.asp"), QByteArray("[YE]1|SET^9^=^nothing{|}"));
    QVERIFY(StartupFiles::writeGUrl(server.baseUrl().toString()));
    auto f = m_fx->start();
    Capture *c = f->capture();
    m_disk->fill();
    capture(*f, page);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 1 && !c->isBusy(), TestWait::Ceiling);
    QVERIFY(!QFile::exists(DecodingFiles::datPath(key)));
    QVERIFY(!QFile::exists(DecodingFiles::verPath(key)));
    QCOMPARE(m_fx->messages.size(), 1);
    const QString told = m_fx->messages.first().prompt;
    QVERIFY2(told.contains(QStringLiteral("磁盘已满")) && told.contains(QStringLiteral("data/code/")), qPrintable(told));
}

// An empty decoding file kept from an earlier full disk counts as missing: the capture fetches
// the file again and stores the orders.
void TestDiskFull::emptyKeptDecodingFileIsFetchedAgain()
{
    const QString page = QStringLiteral("http://shop.example/kept.htm");
    const QString key = PageKey::Code_Key(page);
    put(DecodingFiles::datPath(key), {});
    put(DecodingFiles::verPath(key), {});
    VendorServer server;
    QVERIFY(server.listen());
    server.setFixedReply(QStringLiteral("/vqpo/code/code_down.asp"), (QStringLiteral("[YE]2|") + scriptFor(2)).toUtf8());
    QVERIFY(StartupFiles::writeGUrl(server.baseUrl().toString()));
    auto f = m_fx->start();
    Capture *c = f->capture();
    answerSellerPanel(*f, QStringLiteral("淘宝"), QStringLiteral("abcdef"));
    capture(*f, page);
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() == 1 && !c->isBusy(), TestWait::Ceiling);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
    QCOMPARE(TextFile::readFirstLine(DecodingFiles::verPath(key)), QStringLiteral("2"));
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    TestDiskFull test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_disk_full.moc"
