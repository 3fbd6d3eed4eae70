// Saves into the database on a full disk (a small file system of the test's own under the
// program folder, filled to the last byte), made through the running window as a seller makes
// them: each one says that the disk is full, in the words of the file writers, changes nothing,
// and leaves the window with what was typed, so that the same click saves once there is room.
// A print run whose printed order cannot be marked stops at once, names that order and never
// says it is done; the ticks the list shows are the ticks the next run prints.
#include "PrintWindow.h"
#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "common/DbError.h"
#include "common/WholeFile.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "orders/ContentsNames.h"
#include "orders/widgets/ContentsNamePicker.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "orders/widgets/OrderRowPanel.h"
#include "printing/OffsetsFile.h"
#include "printing/SentJobs.h"
#include "printing/widgets/PrintProgress.h"
#include "printing/widgets/PrintRun.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/MainWindowFixture.h"
#include "support/SmallDisk.h"
#include "support/TestUi.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/StripButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <sys/statvfs.h>

namespace {

const QString Sender = QStringLiteral("淘宝:旧店");
const QString OtherSender = QStringLiteral("淘宝:新店");

// The messages that say the disk is full; each must be the database's, in the writers' words.
QStringList diskFullMessages(const MainWindowFixture &fx)
{
    QStringList told;
    for (const ShownMessage &m : fx.messages) {
        if (m.prompt.contains(QStringLiteral("磁盘已满")))
            told << m.prompt;
    }
    return told;
}

QString textOf(const QString &sql)
{
    return Database::scalar(sql).toString();
}

// A save as the seller makes it in the running window.
struct Save
{
    const char *name;
    // Opens the window of the save and types the change (the disk still has room).
    std::function<void(Form_Main &)> prepare;
    // The click that saves.
    std::function<void(Form_Main &)> save;
    // What the database holds of what the save changes.
    std::function<QString()> stored;
    // Whether the window of the save is still there with what was typed.
    std::function<bool(Form_Main &)> kept;
    // A text the one box must hold besides the full disk ("" none).
    QString alsoSays;
    // The user's next try once there is room, when it is not the same click.
    std::function<void(Form_Main &)> retry = {};
};

OrderRowPanel *row(Form_Main &f, int i)
{
    return f.orders()->display().row(i);
}

QLineEdit *nameEditor(Form_Main &f)
{
    return TestUi::child<QLineEdit>(&f, QStringLiteral("Text_buy_name_edit"));
}

const QVector<Save> &saves()
{
    static const QVector<Save> all{
        {"sender editor",
         [](Form_Main &f) {
             f.sellers()->openSenderEditor(Sender);
             Form_Myinfo *e = f.sellers()->myinfo();
             e->Text_my_fjr->setText(QStringLiteral("张三"));
             e->Text_my_address->setPlainText(QStringLiteral("行政街78号"));
         },
         [](Form_Main &f) {
             TestUi::click(f.sellers()->myinfo()->findChild<ClickLabel *>(QStringLiteral("Command_my_save_pre")));
         },
         [] {
             return textOf(QStringLiteral("select coalesce(my_fjr, '') || '|' || coalesce(my_address, '') from my_data "
                                          "where my_idh = '淘宝:旧店'"));
         },
         [](Form_Main &f) {
             Form_Myinfo *e = f.sellers()->myinfo();
             return e->isVisible() && e->Text_my_fjr->text() == u"张三";
         },
         {}},
        {"courier plan",
         [](Form_Main &f) {
             f.sellers()->openPlanPane();
             Picture_wlfa *pane = f.sellers()->planPane();
             TestUi::click(pane->findChild<QPushButton *>(QStringLiteral("Command_wl_fa(1)")));
             const auto found = pane->Combo_wl_kdgs->findItems(QStringLiteral("EMS"), Qt::MatchExactly);
             QVERIFY(!found.isEmpty());
             QTest::mouseClick(pane->Combo_wl_kdgs->viewport(), Qt::LeftButton, {},
                               pane->Combo_wl_kdgs->visualItemRect(found.first()).center());
         },
         [](Form_Main &f) {
             TestUi::click(f.sellers()->planPane()->findChild<QPushButton *>(QStringLiteral("Command_wl_fa(0)")));
         },
         [] { return textOf(QStringLiteral("select coalesce(SelectKD, '') from PrintItem_data")); },
         [](Form_Main &f) {
             Picture_wlfa *pane = f.sellers()->planPane();
             return pane->isVisible() && pane->captions().join(u' ').contains(QStringLiteral("EMS"));
         },
         {}},
        {"manual entry, save and close",
         [](Form_Main &f) {
             TestUi::clickAtPlace(f.mainMenu()->Picture_menu[0]);
             Form_sglr *form = f.manualEntry()->form();
             QVERIFY(form->isVisible());
             form->Text_buy_name_NEW->setText(QStringLiteral("新买家"));
             form->Text_buy_address_NEW->setText(QStringLiteral("浙江省杭州市西湖区文三路100号"));
             form->Combo_kdgs->setEditText(QStringLiteral("EMS"));
         },
         [](Form_Main &f) { TestUi::click(f.manualEntry()->form()->Command_save_close); },
         [] { return textOf(QStringLiteral("select group_concat(buy_name) from order_data")); },
         [](Form_Main &f) {
             Form_sglr *form = f.manualEntry()->form();
             return form->isVisible() && form->Text_buy_name_NEW->text() == u"新买家";
         },
         {}},
        {"ticked orders deleted",
         [](Form_Main &f) { TestUi::clickAtPlace(row(f, 0)->Check_select); },
         [](Form_Main &f) { TestUi::clickAtPlace(f.mainMenu()->Picture_menu[5]); },
         [] { return textOf(QStringLiteral("select group_concat(id) from order_data")); },
         [](Form_Main &f) {
             return f.orders()->state().Select_ids == u'|' + row(f, 0)->tag() && row(f, 0)->Check_select->isChecked();
         },
         {}},
        {"in-place edit",
         [](Form_Main &f) {
             TestUi::click(f.orders()->editor()->buttons(0).E);
             nameEditor(f)->setText(QStringLiteral("改名"));
         },
         [](Form_Main &f) { TestUi::click(f.orders()->editor()->buttons(0).S); },
         [] { return textOf(QStringLiteral("select group_concat(buy_name) from order_data")); },
         [](Form_Main &f) { return nameEditor(f)->isVisible() && nameEditor(f)->text() == u"改名"; },
         {}},
        {"purge by days",
         [](Form_Main &f) {
             TestUi::clickAtPlace(f.mainMenu()->Picture_menu[5]);
             ListTools *tools = f.orders()->tools();
             QVERIFY(tools->Picture_delete->isVisible());
             tools->Text_tq_time->setText(QStringLiteral("0"));
         },
         [](Form_Main &f) { TestUi::clickAtPlace(f.orders()->tools()->Command_delete_ts[1]); },
         [] { return textOf(QStringLiteral("select group_concat(id) from order_data")); },
         [](Form_Main &f) { return f.orders()->tools()->Picture_delete->isVisible(); },
         {}},
        {"order's sender",
         [](Form_Main &) {},
         [](Form_Main &f) {
             TestUi::click(row(f, 0)->cell("Text_Me_id"));
             QListWidget *keys = f.orders()->filterBar()->List_my_id;
             const auto found = keys->findItems(OtherSender, Qt::MatchExactly);
             QVERIFY(!found.isEmpty());
             keys->setCurrentItem(found.first());
             const QPoint at = keys->visualItemRect(found.first()).center();
             QTest::mouseClick(keys->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(keys->viewport(), Qt::LeftButton, {}, at);
         },
         [] { return textOf(QStringLiteral("select group_concat(my_id) from order_data")); },
         [](Form_Main &f) { return row(f, 0)->cell("Text_Me_id")->text() == Sender; },
         {}},
        {"in-place goods pick",
         [](Form_Main &f) {
             ContentsNameFile::writeLine(Sender, QStringLiteral("0") + ContentsNameLine::Marker + QStringLiteral("青花茶杯"));
             TestUi::click(row(f, 0)->Label_buy_njpm);
             ContentsNamePicker *picker = f.orders()->editor()->contentsPicker();
             QVERIFY(picker->isVisible());
             TestUi::click(picker->Text_buy_njpm_bx1[0]);
             QCOMPARE(picker->Text_buy_njpm_edit->text().trimmed(), QStringLiteral("青花茶杯"));
         },
         // Esc closes the picker, which writes the pick into the order.
         [](Form_Main &f) { QTest::keyClick(&f, Qt::Key_Escape); },
         [] { return textOf(QStringLiteral("select group_concat(coalesce(buy_njpm, '')) from order_data")); },
         [](Form_Main &f) {
             ContentsNamePicker *picker = f.orders()->editor()->contentsPicker();
             return picker->isVisible() && picker->Text_buy_njpm_edit->text().trimmed() == u"青花茶杯";
         },
         {},
         // Esc closes the picker shown again without another try; the pick comes back with the
         // next opening, whose close writes it.
         [](Form_Main &f) {
             ContentsNamePicker *picker = f.orders()->editor()->contentsPicker();
             QTest::keyClick(&f, Qt::Key_Escape);
             QVERIFY(!picker->isVisible());
             TestUi::click(row(f, 0)->Label_buy_njpm);
             QVERIFY(picker->isVisible());
             QCOMPARE(picker->Text_buy_njpm_edit->text().trimmed(), QStringLiteral("青花茶杯"));
             QTest::keyClick(&f, Qt::Key_Escape);
         }},
        {"note format",
         [](Form_Main &f) {
             f.notes()->openFormatEditor(Sender);
             Form_fh_set *e = f.notes()->formatEditor();
             QVERIFY(e->isVisible());
             e->Text_Check_title_item->setText(QStringLiteral("新的标题"));
             e->Text_Check_bottom_item[0]->setText(QStringLiteral("卖家姓名:张三"));
             e->Text_Check_bottom_item[1]->setText(QStringLiteral("卖家ID:旧店"));
             e->Text_Check_bottom_item[2]->setText(QStringLiteral("卖家联系电话:13800000000"));
         },
         [](Form_Main &f) { TestUi::click(f.notes()->formatEditor()->Command_save); },
         [] { return textOf(QStringLiteral("select coalesce(FaHuoSet, '') from my_data where my_idh = '淘宝:旧店'")); },
         [](Form_Main &f) {
             Form_fh_set *e = f.notes()->formatEditor();
             return e->isVisible() && e->Text_Check_title_item->text() == u"新的标题";
         },
         QStringLiteral("发货单设置保存失败！")},
    };
    return all;
}

// The failure log ends at the end of a block of its disk: on the full disk a line to it fails
// too, as it does once a disk has filled up (a log with room left in its last block takes a
// line even then). Its size.
qint64 logWithoutRoom()
{
    const QString log = ProgramFolder::file(QStringLiteral("ERR.TXT"));
    struct statvfs disk = {};
    if (::statvfs(QFile::encodeName(ProgramFolder::root()).constData(), &disk) != 0 || disk.f_bsize == 0)
        return -1;
    QFile f(log);
    if (!f.open(QIODevice::Append))
        return -1;
    const qint64 block = static_cast<qint64>(disk.f_bsize);
    const qint64 pad = (block - f.size() % block) % block;
    if (pad == 1)
        f.write("\n");
    else if (pad > 1)
        f.write(QByteArray(pad - 2, '-') + "\r\n");
    f.close();
    return f.size();
}

void writeSetting(const QString &name, const QString &line)
{
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(QStringLiteral("data/set/") + name), line));
}

} // namespace

class TestDiskFullDb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void savesOnAFullDisk_data();
    void savesOnAFullDisk();
    void printRunOnAFullDisk_data();
    void printRunOnAFullDisk();

private:
    PrintWindowCase m_case;
    std::unique_ptr<SmallDisk> m_disk;
};

void TestDiskFullDb::initTestCase()
{
    m_case.initCase();
}

void TestDiskFullDb::init()
{
    if (!ownMounts())
        QSKIP(noOwnMounts());
    m_case.begin();
    m_disk = std::make_unique<SmallDisk>();
    QVERIFY(m_disk->mount(m_case.fx->path()));
    QVERIFY(ProgramFolder::ensureFolders());
}

void TestDiskFullDb::cleanup()
{
    // The small disk comes off (lazily: the window's files may still be open) before its folder
    // goes.
    m_disk.reset();
    m_case.end();
}

void TestDiskFullDb::savesOnAFullDisk_data()
{
    QTest::addColumn<int>("save");
    for (int i = 0; i < saves().size(); ++i)
        QTest::newRow(saves().at(i).name) << i;
}

// Each save on the full disk: one box says the disk is full (naming the database file in the
// words of the file writers), the database holds what it held, and the window keeps what was
// typed. With room again, the same click saves.
void TestDiskFullDb::savesOnAFullDisk()
{
    QFETCH(int, save);
    const Save &s = saves().at(save);
    MainWindowFixture &fx = *m_case.fx;
    fx.seed([] {
        MainWindowFixture::addSender(Sender);
        MainWindowFixture::addSender(OtherSender);
        MainWindowFixture::addCouriers({QStringLiteral("圆通"), QStringLiteral("EMS")});
        for (int i = 1; i <= 3; ++i)
            Database::execute(QStringLiteral("insert into order_data (my_id, order_sign, NumSign, buy_name, "
                                             "buy_address, delivery) values (?, ?, ?, ?, ?, ?)"),
                              {Sender, QStringLiteral("淘宝:%1").arg(i), i, QStringLiteral("买家%1").arg(i),
                               QStringLiteral("北京市朝阳区望京街道%1号").arg(i), QStringLiteral("EMS")});
    });
    // Every question is answered yes (确定要更改记录吗?).
    fx.answer = MsgBoxAnswer::Yes;
    auto f = fx.start();
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling));
    s.prepare(*f);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(fx.shown.isEmpty(), qPrintable(fx.shown.join(u'\n')));
    const QString before = s.stored();

    const qint64 log = logWithoutRoom();
    QVERIFY(log >= 0);
    m_disk->fill();
    s.save(*f);
    // The save's failure could not be logged either.
    QCOMPARE(QFileInfo(ProgramFolder::file(QStringLiteral("ERR.TXT"))).size(), log);
    const QStringList told = diskFullMessages(fx);
    QVERIFY2(told.size() == 1, qPrintable(fx.shown.join(u'\n')));
    QVERIFY2(told.first().contains(DbError::diskFullMessage()), qPrintable(told.first()));
    QVERIFY2(told.first().contains(QStringLiteral("data/vqposj.db")), qPrintable(told.first()));
    if (!s.alsoSays.isEmpty())
        QVERIFY2(told.first().contains(s.alsoSays), qPrintable(told.first()));
    QCOMPARE(s.stored(), before);
    QVERIFY(s.kept(*f));

    m_disk->free();
    fx.messages.clear();
    fx.shown.clear();
    (s.retry ? s.retry : s.save)(*f);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(diskFullMessages(fx).isEmpty(), qPrintable(fx.shown.join(u'\n')));
    QVERIFY2(s.stored() != before, qPrintable(s.stored()));
}

void TestDiskFullDb::printRunOnAFullDisk_data()
{
    QTest::addColumn<int>("menu"); // the main menu's item that starts the run
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("kind"); // the job names' kind
    QTest::addColumn<int>("fillAt");   // the disk fills before the run (0) or as the nth document is sent
    QTest::newRow("waybills, full before the run") << 2 << "kd_sign" << "快递单-" << 0;
    QTest::newRow("delivery notes, full before the run") << 8 << "fh_sign" << "发货单-" << 0;
    QTest::newRow("waybills, full after the first job") << 2 << "kd_sign" << "快递单-" << 2;
    QTest::newRow("delivery notes, full after the first job") << 8 << "fh_sign" << "发货单-" << 2;
}

// Three ticked orders printed while the disk fills: a disk full before the run stops it at the first
// send, which goes nowhere; an order that prints and cannot be marked stops the run at once, naming it; nothing says the run is done. The orders the run booked leave
// the chosen orders (their ticks go), the others stay ticked. With room again the same click books
// the order that printed unmarked from the queue and prints the ticked orders not printed yet, each
// once; after the run the list shows no tick the next run would not use.
void TestDiskFullDb::printRunOnAFullDisk()
{
    QFETCH(int, menu);
    QFETCH(QString, mark);
    QFETCH(QString, kind);
    QFETCH(int, fillAt);
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    MainWindowFixture &fx = *m_case.fx;
    writeSetting(QStringLiteral("Print_kd_default.dat"), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    writeSetting(QStringLiteral("Print_fh_default.dat"), TestQueues::Pdf);
    writeSetting(QStringLiteral("Print_set_fh_default.dat"), QStringLiteral("A5|148|210|8391|11906|0|0|1"));
    PrintWindowCase::addOrders(12);
    auto f = fx.start();
    f->SoftSet_flags[5] = QStringLiteral("1");
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling));
    OrderList *list = f->orders();
    for (int i = 0; i < 3; ++i)
        TestUi::clickAtPlace(list->display().row(i)->Check_select);
    QCOMPARE(list->state().Select_ids, QStringLiteral("|12|11|10"));
    PrintRun *run = f->printRun();
    QLabel *state = f->printProgress()->Label_print_state;
    QSignalSpy ended(run, &PrintRun::runEnded);
    auto jobOf = [&](int id) {
        return kind + (menu == 8 ? QStringLiteral("%1-淘宝:%1").arg(id) : QStringLiteral("淘宝:%1").arg(id));
    };
    auto titlesSince = [](int first) {
        QStringList titles;
        for (const Cups::Job &j : TestQueues::jobsSince(first))
            titles << j.title;
        return titles;
    };
    auto marked = [&] {
        return Database::scalar(
                   QStringLiteral("select group_concat(id) from (select id from order_data where %1 = 1 order by id)")
                       .arg(mark))
            .toString();
    };
    // The order that prints and cannot be marked.
    const int unmarked = 11;

    if (fillAt == 0)
        m_disk->fill();
    else
        connect(run, &PrintRun::documentSent, this, [&, fillAt](int position) {
            if (position == fillAt)
                m_disk->fill();
        });
    const int first = TestQueues::lastJobId();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[menu]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QStringList printed = titlesSince(first);
    QCOMPARE(fx.messages.size(), 1);
    const QString told = fx.messages.first().prompt;
    if (fillAt == 0) {
        // Nothing goes out that the note of sent jobs does not hold: the first send stops the run,
        // naming the file that could not be written.
        QCOMPARE(printed, QStringList());
        QCOMPARE(told, PrintRun::jobFailedMessage(jobOf(12), QStringLiteral("淘宝:12"), QStringLiteral("没有送出")) +
                           QStringLiteral("\r\n") + WriteFailure::diskFullMessage(SentJobs::path()));
    } else {
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed.last(), jobOf(unmarked));
        QVERIFY2(told.startsWith(PrintRun::notBookedMessage(jobOf(unmarked), QStringLiteral("淘宝:%1").arg(unmarked))),
                 qPrintable(told));
        QVERIFY2(told.contains(DbError::diskFullMessage()), qPrintable(told));
    }
    QVERIFY(!run->isRunning());
    QVERIFY2(!state->text().contains(QStringLiteral("打印完成")), qPrintable(state->text()));
    QCOMPARE(marked(), fillAt == 0 ? QString() : QStringLiteral("12"));
    // The ticks shown are the ticks the next run uses: the order booked is no longer chosen.
    QCOMPARE(list->state().Select_ids, fillAt == 0 ? QStringLiteral("|12|11|10") : QStringLiteral("|11|10"));
    QVERIFY(ticksShowTheChosen(list));

    m_disk->free();
    fx.messages.clear();
    fx.shown.clear();
    ended.clear();
    const int second = TestQueues::lastJobId();
    QVERIFY(PrintWindowCase::clickAtItsPlace(f->mainMenu()->Picture_menu[menu]));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QVERIFY2(fx.shown.isEmpty(), qPrintable(fx.shown.join(u'\n')));
    printed = titlesSince(second);
    // The order that printed unmarked is booked from the queue (the run kept its note in the
    // program folder), and not printed again; with the disk full before the run nothing went, and
    // every ticked order prints now.
    QCOMPARE(printed, fillAt == 0 ? QStringList({jobOf(12), jobOf(11), jobOf(10)}) : QStringList{jobOf(10)});
    QCOMPARE(state->text(), PrintRun::finishedText(fillAt == 0 ? 3 : 1));
    QCOMPARE(marked(), QStringLiteral("10,11,12"));
    QVERIFY(ticksShowTheChosen(list));
}

int main(int argc, char *argv[])
{
    // Before any thread: a user namespace can only be entered by a process of one thread.
    ownMounts();
    QApplication app(argc, argv);
    TestDiskFullDb test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_disk_full_db.moc"
