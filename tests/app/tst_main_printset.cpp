// The printer dialog, the print-item panel and the offset adjustment on the real main window,
// with a real database and the private CUPS scheduler's queues.
#include "app/Form_Main.h"
#include "app/PrintWindow.h"
#include "app/MainMenu.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/OffsetsFile.h"
#include "printing/PdfText.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/widgets/PrintRun.h"
#include "printing/TestQueues.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"
#include "support/Ceiling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// Drives the real main window through its printer dialog, print-item panel and offset panel, then
// checks what ends up in the settings files under data/set, in the PrintItem_data row and in the
// queues of a private CUPS scheduler. Each test adds orders and starts a window through the shared
// PrintWindowCase fixture. That fixture's shown list records message boxes as title|icon|text, so
// a refused action is proved by its one message and by files and rows left byte for byte
// unchanged. The helpers at the top read and write those settings files and imitate clicks and
// typing as a user gives them. The printing tests wait for the run to end, and the last one reads
// the printed PDF back to find where the text fell.
QString setFile(const QString &name)
{
    return ProgramFolder::file(QStringLiteral("data/set/") + name);
}

bool fileExists(const QString &name)
{
    return QFile::exists(setFile(name));
}

QString firstLine(const QString &name)
{
    return TextFile::readFirstLine(setFile(name));
}

// A missing or unreadable file gives an empty array, so a file that was absent before and is still
// absent compares equal.
QByteArray bytesOf(const QString &name)
{
    QFile f(setFile(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The click lands at the centre of the item's rectangle on the viewport, so the list's own click
// handling runs as it does for a user. QVERIFY returns from this helper only: a missing item fails
// the test, but the caller carries on.
void clickItem(QListWidget *list, const QString &text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    const QRect r = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

// A box's text replaced as the user does: all of it selected and typed over.
void retype(QLineEdit *box, const QString &text)
{
    // Ctrl+A then Delete empties the box first. The final compare catches a validator that dropped
    // some of the keys.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QCOMPARE(box->text(), text);
}

// A click on a check box's mark.
void tick(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The visible template labels of a slot whose caption holds the text.
int visibleWith(const WaybillSlot &slot, const QString &text)
{
    // This counts matches rather than testing for one, so a caption repeated in several labels is
    // seen; zero means the item is left out of this rendering.
    int n = 0;
    for (const SlotLabel &l : slot.Print_Label)
        n += l.Visible && l.Caption.contains(text);
    return n;
}

} // namespace

// Each slot is one scenario against a fresh window from start(). m_case carries the database, the
// settings folder and the message capture across them.
class TestMainPrintSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void waybillPrinterAndOffsets();
    void damagedOffsetsLine();
    void notePapers_data();
    void notePapers();
    void noteRefusalsWriteNothing_data();
    void noteRefusalsWriteNothing();
    void dialogMessages_data();
    void dialogMessages();
    void printItemsSaved();
    void printItemsRefusedLeaveEverything();
    void printItemPanelDrags();
    void offsetAdjustment();

private:
    std::unique_ptr<Form_Main> start(int orders);

    // initCase runs once for the class, and begin and end run around each test. fx->shown collects
    // the message boxes; tests that check several boxes in turn clear it between steps.
    PrintWindowCase m_case;
};

void TestMainPrintSet::initTestCase()
{
    m_case.initCase();
}

void TestMainPrintSet::init()
{
    // Without the scheduler every test is skipped rather than failed, before any fixture state is
    // begun.
    if (!TestQueues::available())
        QSKIP("the private CUPS scheduler of test.sh is not running");
    m_case.begin();
    // LPDEST is cleared so the CUPS default decides, and Hold is made the default each test starts
    // from. dialogMessages sets LPDEST again for its own row.
    qunsetenv("LPDEST");
    QVERIFY(Cups::setDefaultPrinter(TestQueues::Hold));
}

void TestMainPrintSet::cleanup()
{
    m_case.end();
}

std::unique_ptr<Form_Main> TestMainPrintSet::start(int orders)
{
    // The orders go into the database before the window starts, so its first load already sees
    // them.
    PrintWindowCase::addOrders(orders, true);
    return m_case.fx->start();
}

void TestMainPrintSet::waybillPrinterAndOffsets()
{
    // Opening the settings hides the main window. No waybill printer file exists yet, so the first
    // click on a printer writes that file and also makes the printer the CUPS default.
    auto f = start(1);
    f->show();
    f->openPrinterSettings();
    Form_PrintSet *d = f->printSet();
    QVERIFY(d->isVisible());
    QVERIFY(!f->isVisible());
    QVERIFY(d->Picture_kd_set->isVisible());
    QVERIFY(!fileExists(QStringLiteral("Print_kd_default.dat")));

    // The printers show once the print service has named them.
    QTRY_VERIFY_WITH_TIMEOUT(d->printersRead(), TestWait::Ceiling);
    clickItem(d->List_print_kd, TestQueues::Pdf);
    QCOMPARE(firstLine(QStringLiteral("Print_kd_default.dat")), TestQueues::Pdf);
    QCOMPARE(d->Print_kd_Default_Text->text(), TestQueues::Pdf);
    // The scheduler's default may change only after the click returns, so the compare retries up
    // to the ceiling.
    QTRY_COMPARE_WITH_TIMEOUT(Cups::defaultPrinter(), TestQueues::Pdf, TestWait::Ceiling);
    QVERIFY(m_case.fx->shown.isEmpty());

    // The typed offsets open from their button; a text that is no number is refused.
    QVERIFY(!d->Print_kd_set_Frame->isVisible());
    QTest::mouseClick(d->Command1, Qt::LeftButton);
    QVERIFY(d->Print_kd_set_Frame->isVisible());
    // The refusal comes on the letter: one stop box (icon 16) is shown and the box is left empty,
    // with not even the digit kept.
    QTest::keyClicks(d->Print_DJx_Text, QStringLiteral("1a"));
    QCOMPARE(m_case.fx->shown, QStringList{QStringLiteral("Velto打单|16|只能输入数字。")});
    QCOMPARE(d->Print_DJx_Text->text(), QString());
    m_case.fx->shown.clear();

    // 1 mm up, 2 mm to the right are stored as twips.
    QTest::keyClicks(d->Print_DJx_Text, QStringLiteral("1"));
    QTest::keyClicks(d->Print_BJx_Text, QStringLiteral("-2"));
    // Twips per millimetre are 1440 / 25.4 ≈ 56.69. So 1 gives 56.69 → 57 and -2 gives -113.39 →
    // -113, stored in the order typed and joined by |.
    QTest::mouseClick(d->Print_set_save_Command, Qt::LeftButton);
    QCOMPARE(m_case.fx->shown, QStringList{QStringLiteral("Velto打单|48|【快递单】打印机设置成功!\r\n打印机名称：") + TestQueues::Pdf});
    QCOMPARE(OffsetsFile::readLine(TestQueues::Pdf), QStringLiteral("57|-113"));
    // A successful save closes the dialog, shows the main window again and sets Guide_step to 99.
    // Closing the dialog afterwards resets the step to 0.
    QVERIFY(!d->isVisible());
    QVERIFY(f->isVisible());
    QCOMPARE(f->Guide_step, 99);

    // Closed and opened again: read back from the files.
    d->close();
    QCOMPARE(f->Guide_step, 0);
    f->openPrinterSettings();
    d = f->printSet();
    QCOMPARE(d->Print_kd_Default_Text->text(), TestQueues::Pdf);
    // The millimetre boxes are derived back from the stored twips, while Print_DJ_Text shows the
    // raw 57.
    QCOMPARE(d->Print_DJx_Text->text(), QStringLiteral("1"));
    QCOMPARE(d->Print_BJx_Text->text(), QStringLiteral("-2"));
    QCOMPARE(d->Print_DJ_Text->text(), QStringLiteral("57"));

    // Other values and the twips they are stored as, each typed into the dialog opened again
    // (a save closes it).
    const QList<std::pair<QString, QString>> cases{{"0.5", "28"}, {"1.2", "68"}, {"", "0"}};
    // Worked: 0.5 × 56.69 = 28.3 → 28, 1.2 × 56.69 = 68.03 → 68, and an empty box is stored as 0.
    // The widgets are looked up by name each round because d is replaced whenever the dialog is
    // reopened.
    for (const auto &[mm, twips] : cases) {
        if (!d->isVisible()) {
            f->openPrinterSettings();
            d = f->printSet();
        }
        if (!d->Print_kd_set_Frame->isVisible())
            TestUi::click(TestUi::child<QPushButton>(d, QStringLiteral("Command1")));
        retype(TestUi::child<QLineEdit>(d, QStringLiteral("Print_DJx_Text")), mm);
        retype(TestUi::child<QLineEdit>(d, QStringLiteral("Print_BJx_Text")), QStringLiteral("0"));
        TestUi::click(TestUi::child<QPushButton>(d, QStringLiteral("Print_set_save_Command")));
        QVERIFY(!d->isVisible());
        QCOMPARE(OffsetsFile::readLine(TestQueues::Pdf).section(u'|', 0, 0), twips);
    }
}

void TestMainPrintSet::damagedOffsetsLine()
{
    // A line that is not two whole numbers: empty boxes, and the print check refuses.
    TextFile::writeOneLine(setFile(QStringLiteral("Print_kd_default.dat")), TestQueues::Pdf);
    TextFile::writeOneLine(OffsetsFile::path(TestQueues::Pdf), QStringLiteral("1.5|abc"));
    auto f = start(1);
    Form_PrintSet *d = f->printSet();
    QCOMPARE(d->Print_kd_Default_Text->text(), TestQueues::Pdf);
    for (QLineEdit *e : {d->Print_DJx_Text, d->Print_BJx_Text, d->Print_DJ_Text, d->Print_BJ_Text})
        QCOMPARE(e->text(), QString());
    // The check runs on after the call returns. Once it stops, only the exclamation box (48) has
    // been shown and no run was started.
    f->printRun()->Print_check(2);
    QTRY_VERIFY_WITH_TIMEOUT(!f->printRun()->isChecking(), TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown, QStringList{QStringLiteral("Velto打单|48|您还没进行快递单默认打印机的调整！\r\n请设置后再打单！")});
    QVERIFY(!f->printRun()->isRunning());
    // It opened on the waybill page for the user to set them.
    QVERIFY(d->isVisible());
    QVERIFY(d->Picture_kd_set->isVisible());
    d->close();
}

void TestMainPrintSet::notePapers_data()
{
    // Each row holds the paper as typed, the orientation text and the expected first line of
    // Print_set_fh_default.dat. That line is the name, width and height in mm, the same in twips,
    // then the left 2, top -1 and Combo_fh_fs value 3 the test types.
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("orientation");
    QTest::addColumn<QString>("line");
    const QList<std::tuple<const char *, const char *, const char *>> table{
        {"A4", "210|297|11904|16840", "297|210|16840|11905"}, {"A5", "148|210|8390|11905", "210|148|11905|8390"},
        {"A6", "105|148|5950|8390", "148|105|8390|5950"},     {"A7", "74|105|4195|5950", "105|74|5950|4195"},
        {"A8", "52|74|2950|4195", "74|52|4195|2950"},         {"B5", "176|250|9980|14175", "250|176|14175|9980"},
        {"B6", "125|176|7085|9980", "176|125|9980|7085"},     {"B7", "88|125|4990|7085", "125|88|7085|4990"},
        {"B8", "62|88|3515|4990", "88|62|4990|3515"}};
    // Landscape rows are the portrait ones with width and height swapped in both units.
    for (const auto &[name, portrait, landscape] : table) {
        QTest::addRow("%s portrait", name) << name << "纵向"
                                           << QStringLiteral("%1|%2|2|-1|3").arg(name, portrait);
        QTest::addRow("%s landscape", name) << name << "横向"
                                            << QStringLiteral("%1|%2|2|-1|3").arg(name, landscape);
    }
    // 00 is the perforated paper, which has no orientation. The typed 241 × 140 mm is stored 139.7
    // high, and 241 × 56.69 ≈ 13663 and 139.7 × 56.69 ≈ 7920 twips.
    QTest::newRow("perforated 241 x 140") << "00" << "" << "00|241|139.7|13663|7920|2|-1|3";
}

void TestMainPrintSet::notePapers()
{
    QFETCH(QString, paper);
    QFETCH(QString, orientation);
    QFETCH(QString, line);
    auto f = start(1);
    f->show();
    // View 2 is the notes view. Its settings page opens with Combo_fh_fs at 1, the landscape
    // orientation and a left margin of 0.
    f->switchView(2);
    f->openNotePrinterSettings();
    Form_PrintSet *d = f->printSet();
    QVERIFY(d->Picture_fh_set->isVisible());
    QVERIFY(!d->Picture_kd_set->isVisible());
    QCOMPARE(d->Combo_fh_fs->currentText(), QStringLiteral("1"));
    QCOMPARE(d->Combo_fh_zzfx->currentText(), QStringLiteral("横向"));
    QCOMPARE(d->Text_fh_left->text(), QStringLiteral("0"));

    QTRY_VERIFY_WITH_TIMEOUT(d->printersRead(), TestWait::Ceiling);
    // Chosen from the list, as a click on it chooses (the printer box, left with a typed name
    // that is a printer of its list, takes that printer again and shows its stored paper).
    d->List_print_fh->setCurrentIndex(d->List_print_fh->findText(TestQueues::Pdf));
    QCOMPARE(d->List_print_fh->currentText(), TestQueues::Pdf);
    // The handler is called directly once the index is set, and it writes the chosen name to
    // Print_fh_default.dat.
    d->List_print_fh_Click();
    QCOMPARE(firstLine(QStringLiteral("Print_fh_default.dat")), TestQueues::Pdf);
    if (paper == u"00") {
        // Option_zzlx[0] picks perforated paper and shows only its width and height boxes.
        // Option_zzlx[1] is the standard paper chosen by name.
        QTest::mouseClick(d->Option_zzlx[0], Qt::LeftButton);
        QVERIFY(d->Picture_fahuoshezhi[0]->isVisible());
        QVERIFY(!d->Picture_fahuoshezhi[1]->isVisible());
        d->Text_fh_yk_kg[0]->setText(QStringLiteral("241"));
        d->Text_fh_yk_kg[1]->setText(QStringLiteral("140"));
    } else {
        d->Combo_fh_papersize->setEditText(paper);
        d->Combo_fh_zzfx->setEditText(orientation);
    }
    d->Text_fh_left->setText(QStringLiteral("2"));
    d->Text_fh_top->setText(QStringLiteral("-1"));
    d->Combo_fh_fs->setEditText(QStringLiteral("3"));
    // The save shows exactly one exclamation box whose text starts with the printer name; the rest
    // of its text is not checked.
    QTest::mouseClick(d->Command_PRINT_FH_SET, Qt::LeftButton);
    QCOMPARE(m_case.fx->shown.size(), 1);
    QVERIFY2(m_case.fx->shown.at(0).startsWith(QStringLiteral("Velto打单|48|【发货单】发货单打印机设置成功!\r\n打印机名称：") + TestQueues::Pdf),
             qPrintable(m_case.fx->shown.at(0)));
    QCOMPARE(firstLine(QStringLiteral("Print_set_fh_default.dat")), line);
    // The note view takes the new paper at once.
    QCOMPARE(f->notes()->Paper_fields().join(u'|'), line);
    QVERIFY(!d->isVisible());
    QVERIFY(f->isVisible());
    // The dialog replaces the typed 140 with the 139.7 it stored.
    if (paper == u"00")
        QCOMPARE(d->Text_fh_yk_kg[1]->text(), QStringLiteral("139.7"));

    // Loaded again from the file.
    d->close();
    f->openNotePrinterSettings();
    d = f->printSet();
    if (paper == u"00") {
        QVERIFY(d->Option_zzlx[0]->isChecked());
        QCOMPARE(d->Text_fh_yk_kg[1]->text(), QStringLiteral("139.7"));
    } else {
        QVERIFY(d->Option_zzlx[1]->isChecked());
        QCOMPARE(d->Combo_fh_papersize->currentText(), paper);
        QCOMPARE(d->Combo_fh_zzfx->currentText(), orientation);
    }
    QCOMPARE(d->Text_fh_left->text(), QStringLiteral("2"));
    QCOMPARE(d->Combo_fh_fs->currentText(), QStringLiteral("3"));
    d->close();
}

void TestMainPrintSet::dialogMessages_data()
{
    // What the user does on the dialog, and the box it shows: title, icon (16 stop, 48
    // exclamation, +4 Yes and No) and text.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    // Icon 52 is 48 plus 4: an exclamation box with Yes and No. The note page's box carries its
    // own title.
    QTest::newRow("note page saved without a printer")
        << "save notes" << "发货单打印机设置|16|打印机和纸张类型都不能空！";
    QTest::newRow("a printer that cannot print waybills")
        << "pick Fax" << "Velto打单|16|您选择的打印机不正确，请重新选择！";
    QTest::newRow("waybill page saved with no printer at all")
        << "save waybills without printers" << "Velto打单|16|您没有安装打印机!安装之后再来设置！";
    QTest::newRow("another printer than the default, in the guide")
        << "pick VqpoPdf in the guide" << "Velto打单|52|您选择的打印机不是您的默认打印机。真的要选择这打印机吗？";
}

void TestMainPrintSet::dialogMessages()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    const QString fax = QStringLiteral("Fax");
    // lpadmin -p with -E adds and enables a queue named Fax whose device discards its output.
    if (action == u"pick Fax")
        QVERIFY(TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), fax, QStringLiteral("-E"),
                                                           QStringLiteral("-v"), QStringLiteral("file:/dev/null")}));
    // The destructor runs however the test leaves, even through an early return from a failed
    // QVERIFY. It unsets LPDEST and removes the Fax queue, so neither is left for the next row.
    struct Undo
    {
        QString queue;
        ~Undo()
        {
            qunsetenv("LPDEST");
            if (!queue.isEmpty())
                TestQueues::run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue});
        }
    } undo{action == u"pick Fax" ? fax : QString()};
    // No default printer: the start-up leaves the dialog's waybill printer empty.
    if (action == u"save waybills without printers")
        qputenv("LPDEST", "NoSuchPrinter");

    auto f = start(1);
    if (action == u"save notes") {
        f->openNotePrinterSettings();
        QTest::mouseClick(f->printSet()->Command_PRINT_FH_SET, Qt::LeftButton);
    } else {
        f->openPrinterSettings();
        Form_PrintSet *d = f->printSet();
        QTRY_VERIFY_WITH_TIMEOUT(d->printersRead(), TestWait::Ceiling);
        if (action == u"pick Fax") {
            clickItem(d->List_print_kd, fax);
        } else if (action == u"pick VqpoPdf in the guide") {
            // With the guide at step 5, choosing a printer other than the default Hold asks first
            // with a Yes/No box.
            f->Guide_step = 5;
            clickItem(d->List_print_kd, TestQueues::Pdf);
        } else {
            // No waybill printer chosen and no default printer to take instead.
            QTest::mouseClick(d->Print_set_save_Command, Qt::LeftButton);
        }
    }
    // The box may come only after the printer click is handled, so the compare retries. Exactly
    // one box is expected.
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown, QStringList{message}, TestWait::Ceiling);
    f->printSet()->close();
}

void TestMainPrintSet::noteRefusalsWriteNothing_data()
{
    QTest::addColumn<QString>("paper"); // typed paper name, or "00 w h" for perforated
    QTest::addColumn<QString>("message");
    // a4 in lower case is refused just as no paper is, so the name must match as written.
    QTest::newRow("lower-case paper") << "a4" << "发货单打印机设置|16|纸张类型都不能空！";
    QTest::newRow("no paper") << "" << "发货单打印机设置|16|纸张类型都不能空！";
    QTest::newRow("perforated, height no number") << "00 241 -" << "发货单打印机设置|16|纸张的宽高只能填数字！";
}

void TestMainPrintSet::noteRefusalsWriteNothing()
{
    QFETCH(QString, paper);
    QFETCH(QString, message);
    // Both files hold a valid setting before start, so a refusal is proved by their bytes staying
    // the same.
    TextFile::writeOneLine(setFile(QStringLiteral("Print_fh_default.dat")), TestQueues::Hold);
    TextFile::writeOneLine(setFile(QStringLiteral("Print_set_fh_default.dat")), QStringLiteral("B5|250|176|14175|9980|2|-1|3"));
    const QByteArray printerBefore = bytesOf(QStringLiteral("Print_fh_default.dat"));
    const QByteArray paperBefore = bytesOf(QStringLiteral("Print_set_fh_default.dat"));
    auto f = start(1);
    f->openNotePrinterSettings();
    Form_PrintSet *d = f->printSet();
    QCOMPARE(d->Combo_fh_papersize->currentText(), QStringLiteral("B5"));
    QCOMPARE(d->Combo_fh_zzfx->currentText(), QStringLiteral("横向"));
    QCOMPARE(d->Text_fh_top->text(), QStringLiteral("-1"));
    // A printer shown in the label but not yet saved with its paper.
    d->Print_fh_Default_Text->setText(TestQueues::Pdf);
    if (paper.startsWith(QStringLiteral("00 "))) {
        d->Option_zzlx[0]->click();
        d->Text_fh_yk_kg[0]->setText(paper.section(u' ', 1, 1));
        d->Text_fh_yk_kg[1]->setText(paper.section(u' ', 2, 2));
    } else {
        d->Combo_fh_papersize->setEditText(paper);
    }
    // The handler is called directly; a refusal must also keep the dialog open.
    d->Command_PRINT_FH_SET_Click();
    QCOMPARE(m_case.fx->shown, QStringList{message});
    QCOMPARE(bytesOf(QStringLiteral("Print_fh_default.dat")), printerBefore);
    QCOMPARE(bytesOf(QStringLiteral("Print_set_fh_default.dat")), paperBefore);
    QVERIFY(d->isVisible());
    d->close();
}

void TestMainPrintSet::printItemsSaved()
{
    auto f = start(1);
    f->show();
    f->switchView(1);
    // The first order's telephone is visible in the rendered slot before anything is switched off.
    QVERIFY(visibleWith(f->orders()->display().slot(0), QStringLiteral("13800000001")) > 0);
    f->openPrintItemPanel();
    PrintItemPanel *p = f->printItems();
    QVERIFY(p->isVisible());
    // The panel opens 600 twips from the left of its parent.
    QCOMPARE(Twips::geometry(p).left, 600);

    // 19 then 20: 19 is cleared.
    tick(p->Check_Print_YN[19]);
    QVERIFY(p->Check_Print_YN[19]->isChecked());
    tick(p->Check_Print_YN[20]);
    QVERIFY(!p->Check_Print_YN[19]->isChecked());
    QVERIFY(p->Check_Print_YN[20]->isChecked());
    // The buyer's first telephone off, the send date off with 2 days, the 快递 button off.
    tick(p->Check_Print_YN[11]);
    tick(p->Check_Print_YN[0]);
    p->Text_SYS_Day->setText(QStringLiteral("2"));
    tick(p->Check_Menu_set[1]);
    p->Combo_fh_font->setEditText(QStringLiteral("大三号"));
    p->Text_print_height_bs->setText(QStringLiteral("1.20"));
    p->Text_jgf[0]->setText(QStringLiteral(";"));
    p->Text_jgf[1]->setText(QStringLiteral("/"));
    p->Option_jgf[0]->setChecked(true);
    p->Check_hb->setChecked(true);
    // A save with valid values shows no box and closes the panel.
    QTest::mouseClick(p->Command_printItem_save, Qt::LeftButton);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QVERIFY(!p->isVisible());

    // The row keeps 0 for the switched-off phone, 101 in ORDER_DATA_buy_end and 10002 for the send
    // date switched off with 2 days. Menu_set holds one digit per menu box, and the second digit
    // is now 0.
    QCOMPARE(Database::scalar(QStringLiteral("SELECT ORDER_DATA_buy_phone1 FROM PrintItem_data")).toInt(), 0);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT ORDER_DATA_buy_end FROM PrintItem_data")).toInt(), 101);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT SYS_Day FROM PrintItem_data")).toInt(), 10002);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT Menu_set FROM PrintItem_data")).toString(),
             QStringLiteral("101111111111"));
    // Jgf.dat joins with [JGF] the two separator texts, the two option states and the merge box as
    // 1. Print_set_fh_font.dat is a 3 for the typed font followed by the scale 1.20.
    QCOMPARE(firstLine(QStringLiteral("Jgf.dat")), QStringLiteral(";[JGF]/[JGF]True[JGF]False[JGF]1"));
    QCOMPARE(firstLine(QStringLiteral("Print_set_fh_font.dat")), QStringLiteral("31.20"));
    // Switching off menu box 1 hides Picture_menu[2] of the main menu.
    QVERIFY(!f->mainMenu()->Picture_menu[2]->isVisible());
    // The next rendering leaves the switched-off item out.
    QCOMPARE(visibleWith(f->orders()->display().slot(0), QStringLiteral("13800000001")), 0);
}

void TestMainPrintSet::printItemsRefusedLeaveEverything()
{
    // A non-default Jgf.dat is written first, so an unchanged file after a refusal can be told
    // apart from a freshly written default.
    TextFile::writeOneLine(setFile(QStringLiteral("Jgf.dat")), QStringLiteral(",[JGF];[JGF]False[JGF]True[JGF]0"));
    auto f = start(1);
    f->show();
    const QString menuBefore = Database::scalar(QStringLiteral("SELECT Menu_set FROM PrintItem_data")).toString();
    const QByteArray jgfBefore = bytesOf(QStringLiteral("Jgf.dat"));
    f->openPrintItemPanel();
    PrintItemPanel *p = f->printItems();
    auto *save = TestUi::child<QPushButton>(p, QStringLiteral("Command_printItem_save"));
    // These changes would alter Jgf.dat, the Menu_set digits and the menu picture if any save got
    // through.
    p->Check_Print_YN[0]->setChecked(false);
    p->Text_jgf[0]->setText(QStringLiteral("|"));
    p->Check_Menu_set[1]->setChecked(false);
    // Each pair carries one bad value: an empty day, a day that is no number, or a scale that is
    // no number. Each must give exactly one box and change nothing.
    const QList<std::pair<QString, QString>> cases{
        {"", "1.00"}, {"两天", "1.00"}, {"2", "一点二"}};
    for (const auto &[day, scale] : cases) {
        m_case.fx->shown.clear();
        // With its signals blocked, the box's own change handling does not run, so the refusal
        // seen comes from the save.
        p->Text_SYS_Day->blockSignals(true);
        p->Text_SYS_Day->setText(day);
        p->Text_SYS_Day->blockSignals(false);
        p->Text_print_height_bs->setText(scale);
        TestUi::click(save);
        QCOMPARE(m_case.fx->shown.size(), 1);
        QVERIFY(p->isVisible());
        QCOMPARE(bytesOf(QStringLiteral("Jgf.dat")), jgfBefore);
        // This test never writes Print_set_fh_font.dat, so it must still not exist.
        QVERIFY(!fileExists(QStringLiteral("Print_set_fh_font.dat")));
        QCOMPARE(Database::scalar(QStringLiteral("SELECT Menu_set FROM PrintItem_data")).toString(), menuBefore);
        QVERIFY(f->mainMenu()->Picture_menu[2]->isVisible());
    }
    // Good values, but a settings file that cannot be written: the row and the other file
    // stay as they were.
    m_case.fx->shown.clear();
    p->Text_SYS_Day->setText(QStringLiteral("2"));
    p->Text_print_height_bs->setText(QStringLiteral("1.00"));
    // A directory made at the file's path makes the write fail after the values have passed their
    // checks.
    QVERIFY(QDir().mkpath(setFile(QStringLiteral("Print_set_fh_font.dat"))));
    TestUi::click(save);
    QVERIFY(p->isVisible());
    QCOMPARE(m_case.fx->shown, QStringList{QStringLiteral("Velto打单|16|打印项目没有保存，请稍后再试！")});
    QCOMPARE(bytesOf(QStringLiteral("Jgf.dat")), jgfBefore);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT Menu_set FROM PrintItem_data")).toString(), menuBefore);
    QVERIFY(f->mainMenu()->Picture_menu[2]->isVisible());
    // The failed save also adds a line to ERR.TXT.
    QVERIFY(TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT"))).contains(QStringLiteral("|17|")));
    // The directory is removed again so the path is a free file name once more.
    QVERIFY(QDir(setFile(QStringLiteral("Print_set_fh_font.dat"))).removeRecursively());

    // Closing keeps the panel's values unsaved.
    QTest::mouseClick(p->Command_set_printitem_close, Qt::LeftButton);
    QVERIFY(!p->isVisible());
    QCOMPARE(bytesOf(QStringLiteral("Jgf.dat")), jgfBefore);
}

void TestMainPrintSet::printItemPanelDrags()
{
    // No orders are needed. The window is made large and waited on until exposed, so the panel has
    // room and real geometry.
    auto f = start(0);
    f->resize(1200, 900);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get(), TestWait::Ceiling));
    f->openPrintItemPanel();
    PrintItemPanel *p = f->printItems();
    const QPoint start = p->pos();
    // A free spot of the panel (between the print boxes and the menu boxes).
    const QPoint grip(p->width() - 20, p->height() - 8);
    // A right-button press starts the drag, and each move then shifts the panel by the same amount
    // as the pointer.
    QTest::mousePress(p, Qt::RightButton, {}, grip);
    QTest::mouseMove(p, grip + QPoint(30, 20));
    QCOMPARE(p->pos(), start + QPoint(30, 20));
    // Far past the window's right and bottom edges: the panel stays inside.
    QTest::mouseMove(p, grip + QPoint(3000, 3000));
    // The clamp puts the panel's right and bottom edges exactly on the window's edges.
    QCOMPARE(p->x() + p->width(), f->width());
    QCOMPARE(p->y() + p->height(), f->height());
    QTest::mouseRelease(p, Qt::RightButton, {}, grip);
    // After the release, moves no longer shift the panel.
    const QPoint left = p->pos();
    QTest::mouseMove(p, grip + QPoint(-50, -50));
    QCOMPARE(p->pos(), left);
    // Opened again: back home.
    f->openPrintItemPanel();
    QCOMPARE(p->pos(), start);
}

void TestMainPrintSet::offsetAdjustment()
{
    // One waybill printed with no offsets and the scale 1.00; the preview then moved 4 steps
    // up, 2 steps left and stretched 2 %: the printer gets -60|-30 and the scale 0.98.
    TextFile::writeOneLine(setFile(QStringLiteral("Print_kd_default.dat")), TestQueues::Pdf);
    QVERIFY(OffsetsFile::write(TestQueues::Pdf, QStringLiteral("0"), QStringLiteral("0")));
    TextFile::writeOneLine(setFile(QStringLiteral("Print_set_fh_font.dat")), QStringLiteral("21.00"));
    auto f = start(1);
    f->show();
    f->SoftSet_flags[5] = QStringLiteral("1");
    PrintRun *run = f->printRun();
    QSignalSpy ended(run, &PrintRun::runEnded);
    run->Print_check(2);
    // This is a real print to the PDF queue. It must finish without any box and leave Adjust_scale
    // at 1.0.
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), 60000);
    QVERIFY2(m_case.fx->shown.isEmpty(), qPrintable(m_case.fx->shown.join(u'\n')));
    QCOMPARE(run->Adjust_scale, 1.0);

    // The print marks are cleared on every order so the list renders order 1 again in slot 0.
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 0, kd_print = 0"));
    f->switchView(1);
    const WaybillSlot &slot = f->orders()->display().slot(0);
    QVERIFY(slot.isRenderedFor(QStringLiteral("1")));
    // Label positions are copied before the panel moves them, so they can be compared afterwards.
    std::array<std::pair<float, float>, WaybillSlot::Labels> before{};
    for (int i = 0; i < WaybillSlot::Labels; ++i)
        before[i] = {slot.Print_Label[i].Left, slot.Print_Label[i].Top};

    OffsetPanel *panel = f->offsetPanel();
    panel->setProperty("Tag", QStringLiteral("0"));
    panel->show();
    // Each click of button 0 moves 15 twips up, button 2 moves 15 left and button 6 adds 1 %. So 4
    // × -15 = -60, 2 × -15 = -30 and 100 + 2 = 102.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(panel->Command_print_set[0], Qt::LeftButton);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(panel->Command_print_set[2], Qt::LeftButton);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(panel->Command_print_set[6], Qt::LeftButton);
    QCOMPARE(panel->Label_print_set[0]->text(), QStringLiteral("-60"));
    QCOMPARE(panel->Label_print_set[1]->text(), QStringLiteral("-30"));
    QCOMPARE(panel->Label_print_set[2]->text(), QStringLiteral("102"));
    // Each preview label moves 30 left, and its top is shifted by -60 and then scaled by 1.02.
    // Tops are floats, so a tolerance of 0.01 is used.
    for (int i = 0; i < WaybillSlot::Labels; ++i) {
        QCOMPARE(slot.Print_Label[i].Left, before[i].first - 30);
        QVERIFY(std::abs(slot.Print_Label[i].Top - (before[i].second - 60) * 1.02) < 0.01);
    }

    // Saved from the main menu's print item: the adjustment is saved before the run.
    const int first = TestQueues::lastJobId();
    QTest::mouseClick(f->mainMenu()->Picture_menu[2], Qt::LeftButton);
    // The click gives two boxes: the offset confirmation first, then a second box whose text is
    // not checked.
    QTRY_COMPARE_WITH_TIMEOUT(m_case.fx->shown.size(), 2, TestWait::Ceiling);
    QCOMPARE(m_case.fx->shown.at(0), QStringLiteral("Velto打单|48|打印机偏移设置完成。\r\n下一次您打印的时候，快递面单上的位置就可以了。"));
    // Shown in mm, -60 / 56.69 ≈ -1.06 becomes -1.1 and -30 / 56.69 ≈ -0.53 becomes -0.5. The font
    // line keeps its leading 2 and takes the scale 0.98.
    QCOMPARE(OffsetsFile::readLine(TestQueues::Pdf), QStringLiteral("-60|-30"));
    QCOMPARE(firstLine(QStringLiteral("Print_set_fh_font.dat")), QStringLiteral("20.98"));
    QCOMPARE(f->printItems()->Text_print_height_bs->text(), QStringLiteral("0.98"));
    QCOMPARE(f->printSet()->Print_DJx_Text->text(), QStringLiteral("-1.1"));
    QCOMPARE(f->printSet()->Print_BJx_Text->text(), QStringLiteral("-0.5"));
    QVERIFY(!panel->isVisible());
    // The panel closes, and its scale label resets to 100.
    QCOMPARE(panel->Label_print_set[2]->text(), QStringLiteral("100"));

    // The next print applies them: 30 twips further right, 60 lower, shrunk to 0.98.
    QVERIFY(ended.wait(60000));
    QCOMPARE(m_case.fx->shown.size(), 2);
    const QList<Cups::Job> jobs = TestQueues::jobsSince(first);
    QStringList sent;
    for (const Cups::Job &j : jobs)
        sent << QStringLiteral("%1 %2 %3").arg(j.id).arg(j.printer, j.title);
    // Exactly one new job must be sent; on failure the ids, queues and titles are listed.
    QVERIFY2(jobs.size() == 1, qPrintable(sent.join(u'/')));
    const QVector<PdfText::Page> pages = PdfText::pages(TestQueues::pdfOf(jobs.at(0).id));
    // The buyer's name is found on the job's first PDF page, and its position is checked against
    // the slot with the offsets -60|-30 and the scale 0.98.
    const PdfText::Word *name = pages.at(0).find(QStringLiteral("买家1"));
    QVERIFY(name);
    QVERIFY(PrintWindowCase::printedWhereSlotSays(*name, f->orders()->display().slot(0), -60, -30, 0.98));
}

QTEST_MAIN(TestMainPrintSet)
#include "tst_main_printset.moc"
