// The settings and help drop-downs of the main menu in the main window: opening and closing,
// hover, what each settings item does, the help items, the search pane's switch; and the
// template list's buttons in the courier picker.
#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainMenu.h"
#include "app/SettingsMenu.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/widgets/Form_PrintSet.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/Form_danju.h"
#include "services/widgets/Services.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/TemplateFiles.h"
#include "waybill/widgets/TemplateList.h"
#include "support/Ceiling.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// Collects the item texts in row order, so that a test can compare a whole combo box against one
// expected list in a single QCOMPARE.
QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// The list-widget twin of the helper above, reading each item's text in row order.
QStringList items(const QListWidget *w)
{
    QStringList l;
    for (int i = 0; i < w->count(); ++i)
        l << w->item(i)->text();
    return l;
}

// Reads a widget's left, top, width and height in twips, so that expected rectangles can be
// written in the units the window's layout uses.
TwipsRect geometry(const QWidget *w)
{
    return Twips::geometry(w);
}

// Plain file names in data/code, sorted so that the result does not depend on directory order; the
// repair test compares it with a list already written in sorted order.
QStringList codeFiles()
{
    QStringList names = QDir(ProgramFolder::file(QStringLiteral("data/code"))).entryList(QDir::Files);
    names.sort();
    return names;
}

// Writes a one-line file at a path relative to the program folder. A QVERIFY failure here records
// the failure and returns from this helper only, so the calling test runs on.
void touch(const QString &relative)
{
    QVERIFY(TextFile::writeOneLine(ProgramFolder::file(relative), QStringLiteral("x")));
}

// Counts courier rows whose name matches exactly. COLLATE BINARY forces a byte comparison whatever
// collation the column declares, so '木棉速递' and '木棉速递 ' (trailing space) are counted apart.
int deliveryRows(const QString &name)
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM Delivery_list WHERE Delivery_Name = ? COLLATE BINARY"),
                            {name})
        .toInt();
}

} // namespace

class TestMainMenus : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void settingsDropDownOpensAndCloses();
    void hoverHighlightsAndClears();
    void settingsItemsOpenTheirPanels();
    void senderListOnHover();
    void repairDeletesOnlyPageDecodingFiles();
    void clearSellerBindings();
    void spreadsheetItemOffersTheProduct();

    void helpItemsShowTheirPages_data();
    void helpItemsShowTheirPages();
    void helpProgram();
    void searchPaneSwitch();

    void templateDeleteRemovesRowsAndFiles();
    void templateDeleteRefusesNamesLeavingTheFolder();
    void templateRefreshOfAnEmptyTableClearsTheLists();

private:
    std::unique_ptr<Form_Main> start();
    std::unique_ptr<MainWindowFixture> m_fx;
};

// Before each test, the fixture seeds two couriers and one sender. The window is not built here;
// each test calls start() itself, after adding any extra rows or files that must exist when the
// window loads.
void TestMainMenus::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    m_fx->seed([] {
        MainWindowFixture::addCouriers({QStringLiteral("木棉速递"), QStringLiteral("青禾快运")});
        MainWindowFixture::addSender(QStringLiteral("淘宝:小店"));
    });
}

// Clears the programs folder that helpProgram points at a temporary directory, so that a later
// test does not look for helpers in a folder that no longer exists.
void TestMainMenus::cleanup()
{
    m_fx.reset();
    ProgramFolder::setPrograms(QString());
}

std::unique_ptr<Form_Main> TestMainMenus::start()
{
    return m_fx->start();
}

// Index 6 of the main menu is the settings button and index 7 is the help button; the two
// drop-downs are never open at the same time.
void TestMainMenus::settingsDropDownOpensAndCloses()
{
    auto f = start();
    SettingsMenu *set = f->settingsMenu();
    HelpMenu *help = f->helpMenu();
    QVERIFY(!set->isVisible());
    QCOMPARE(set->objectName(), QStringLiteral("Picture_set1"));

    // The help drop-down is open: pressing settings opens settings and closes help.
    f->mainMenu()->Picture_menu_Click(7);
    QVERIFY(help->isVisible());
    // Twips rectangle as left, top, width, height: the help drop-down hangs below its button at
    // top 1010.
    QCOMPARE(geometry(help), (TwipsRect{5940, 1010, 1515, 1710}));
    f->mainMenu()->Picture_menu_Click(6);
    QVERIFY(set->isVisible());
    QVERIFY(!help->isVisible());
    QCOMPARE(geometry(set), (TwipsRect{5370, 1020, 2325, 4675}));
    // Every settings label carries its caption from SettingsMenu::caption and has a nonzero
    // height, so none is collapsed out of sight.
    for (int i = 0; i < SettingsMenu::Items; ++i) {
        QCOMPARE(set->Label_set[i]->text(), SettingsMenu::caption(i));
        QCOMPARE(Twips::height(set->Label_set[i]) > 0, true);
    }
    QCOMPARE(set->Label_set[7]->text(), QStringLiteral("  □下载快递模板"));

    // Help while settings is open: settings closes, help opens; a second press keeps it open.
    f->mainMenu()->Picture_menu_Click(7);
    QVERIFY(!set->isVisible());
    QVERIFY(help->isVisible());
    // A second press on help keeps the drop-down open, unlike settings, and only the first help
    // item is visible at this point.
    f->mainMenu()->Picture_menu_Click(7);
    QVERIFY(help->isVisible());
    QVERIFY(help->Label_help_down[0]->isVisible());
    QVERIFY(!help->Label_help_down[1]->isVisible());

    // Settings twice: open, closed; each press closes help.
    f->mainMenu()->Picture_menu_Click(6);
    QVERIFY(set->isVisible());
    QVERIFY(!help->isVisible());
    f->mainMenu()->Picture_menu_Click(6);
    QVERIFY(!set->isVisible());

    // A disabled settings button opens nothing.
    f->mainMenu()->Picture_menu[6]->setStripTop(-960);
    f->mainMenu()->Picture_menu_Click(6);
    QVERIFY(!set->isVisible());
    f->mainMenu()->Picture_menu[6]->setStripTop(-480);

    // Its close mark closes it.
    set->Set_menu_show();
    QVERIFY(set->isVisible());
    TestUi::click(set->Label_SET_CLOSE);
    QVERIFY(!set->isVisible());
}

// Hovering an item highlights only that item. A move over the drop-down's background clears the
// highlight and leaves the close mark in its resting green.
void TestMainMenus::hoverHighlightsAndClears()
{
    auto f = start();
    SettingsMenu *set = f->settingsMenu();
    set->Set_menu_show();
    TestUi::hover(set->Label_set[3]);
    QVERIFY(set->isHighlighted(3));
    QVERIFY(!set->isHighlighted(4));
    set->Picture_set1_MouseMove();
    QVERIFY(!set->isHighlighted(3));
    QCOMPARE(set->Label_SET_CLOSE->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));

    HelpMenu *help = f->helpMenu();
    help->Help_down_show();
    // On the help drop-down, hovering the close mark turns it orange, and a move over the
    // background turns it black again and clears the item highlight.
    help->Label_help_down_MouseMove(2);
    QVERIFY(help->isHighlighted(2));
    help->Label_help_down_close_MouseMove();
    QCOMPARE(help->Label_help_down_close->palette().color(QPalette::WindowText), QColor(0xFF, 0x80, 0));
    help->Picture_help_down_b_MouseMove();
    QVERIFY(!help->isHighlighted(2));
    QCOMPARE(help->Label_help_down_close->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    TestUi::click(help->Label_help_down_close);
    QVERIFY(!help->isVisible());
}

// Each settings item is clicked from a freshly shown drop-down, because every item that acts also
// closes the drop-down.
void TestMainMenus::settingsItemsOpenTheirPanels()
{
    auto f = start();
    SettingsMenu *set = f->settingsMenu();
    BrowserPanes &www = *f->browsers();
    QWidget *turnpage = f->orders()->display().frame().Picture_turnpage;

    // 2: the print-item panel.
    set->Set_menu_show();
    TestUi::click(set->Label_set[2]);
    QVERIFY(!set->isVisible());
    QVERIFY(f->printItems()->isVisible());
    QCOMPARE(geometry(f->printItems()), (TwipsRect{600, 1020, 11175, 6195}));

    // 6: the courier-plan pane.
    set->Set_menu_show();
    TestUi::click(set->Label_set[6]);
    QVERIFY(!set->isVisible());
    QWidget *pane = f->sellers()->planPane();
    QVERIFY(pane->isVisible());
    QCOMPARE(Twips::width(pane), 10575);

    // 7: the download page with both buttons armed.
    set->Set_menu_show();
    turnpage->show();
    TestUi::click(set->Label_set[7]);
    QVERIFY(!set->isVisible());
    QVERIFY(www.Picture_www[0]->isVisible());
    QVERIFY(www.Picture_www[1]->isVisible());
    QVERIFY(!turnpage->isVisible());
    QCOMPARE(www.scts[0]->text(), QStringLiteral("选择之后点此【下载单据】"));
    QCOMPARE(www.scts[1]->text(), QStringLiteral("选择之后点此【下载单据】"));
    // The download caption is animated with a shake; the test checks that it settles back at left
    // 0.
    QCOMPARE(Twips::left(www.scts[0]), 0); // the shake ends where it started

    // 8: the upload page; the download button is disarmed.
    set->Set_menu_show();
    www.Picture_www[0]->hide();
    TestUi::click(set->Label_set[8]);
    QVERIFY(!set->isVisible());
    QVERIFY(www.Picture_www[0]->isVisible());
    QCOMPARE(www.scts[0]->text(), QString());
    QVERIFY(!www.Picture_www[1]->isVisible());

    // 12: the courier picker beside row 0 takes the drop-down's place.
    set->Set_menu_show();
    TestUi::click(set->Label_set[12]);
    QVERIFY(!set->isVisible());

    // 3: the right-click menu files in the program folder.
    set->Set_menu_show();
    TestUi::click(set->Label_set[3]);
    QVERIFY(!set->isVisible());
    QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("vqpo.htm"))));

    // 1, 10 and 11 do nothing on a click.
    for (int i : {1, 10, 11}) {
        set->Set_menu_show();
        TestUi::click(set->Label_set[i]);
        QVERIFY(set->isVisible());
        TestUi::click(TestUi::child(set, QStringLiteral("Label_SET_CLOSE")));
    }
    // 0 and 9: the printer window and the information window, each in place of the main window.
    for (int i : {0, 9}) {
        set->Set_menu_show();
        TestUi::click(set->Label_set[i]);
        QVERIFY(!set->isVisible());
        QVERIFY(!f->isVisible());
        QWidget *opened = i == 0 ? static_cast<QWidget *>(f->printSet()) : static_cast<QWidget *>(f->services()->danju());
        QVERIFY(opened->isVisible());
        opened->hide();
        f->showMainWindow();
    }
    QVERIFY2(TestFolder::errLog().isEmpty(), qPrintable(TestFolder::errLog()));
}

void TestMainMenus::senderListOnHover()
{
    // The two extra senders are written straight into the file before the window starts, and the
    // database is closed again, so that the window loads three senders.
    QVERIFY(Database::open());
    for (const char *key : {"拍拍:大店", "淘宝:三号"})
        Database::execute(QStringLiteral("insert into my_data (my_idh, my_Co) values (?, ?)"),
                          {QString::fromUtf8(key), QString::fromUtf8(key)});
    Database::close();
    auto f = start();
    SettingsMenu *set = f->settingsMenu();
    SellerIdPopup *list = f->sellers()->userList();
    set->Set_menu_show();

    // Item 1: the header of the sender editor and one line per sender under it.
    TestUi::hover(set->Label_set[1]);
    QVERIFY(set->isHighlighted(1));
    QVERIFY(list->isVisible());
    QCOMPARE(list->Label_set_user[0]->text(), QStringLiteral(" □ 增加新的发件人 ..."));
    QStringList lines;
    for (int i = 1; i < list->Label_set_user.size(); ++i)
        lines << list->Label_set_user[i]->text();
    QCOMPARE(lines, (QStringList{QStringLiteral("    淘宝:小店"), QStringLiteral("    拍拍:大店"), QStringLiteral("    淘宝:三号")}));
    const TwipsRect at = geometry(list);
    QCOMPARE((QList<int>{at.left, at.top, at.width}), (QList<int>{7680, 1440, 4065}));
    QCOMPARE(at.height, Twips::top(list->Label_set_user[3]) + 315);

    // Items 10 and 11 keep the lines and change the header and the Top; item 2 leaves the list.
    TestUi::hover(set->Label_set[10]);
    QCOMPARE(list->Label_set_user.size(), 4);
    QCOMPARE(list->Label_set_user[0]->text(), QStringLiteral(" □ 点击下面的用户名，清空重新提取限制..."));
    QCOMPARE(Twips::top(list), 4140);
    TestUi::hover(set->Label_set[2]);
    QVERIFY(list->isVisible());
    TestUi::hover(set->Label_set[11]);
    QCOMPARE(list->Label_set_user[0]->text(), QStringLiteral(" □ 点击下面的用户名设置发货单..."));
    QCOMPARE(Twips::top(list), 4440);

    // Any other item hides it; the close mark closes both.
    TestUi::hover(set->Label_set[3]);
    QVERIFY(!list->isVisible());
    TestUi::hover(set->Label_set[1]);
    QVERIFY(list->isVisible());
    TestUi::click(set->Label_SET_CLOSE);
    QVERIFY(!list->isVisible());
    QVERIFY(!set->isVisible());
}

void TestMainMenus::repairDeletesOnlyPageDecodingFiles()
{
    auto f = start();
    SettingsMenu *set = f->settingsMenu();
    // These four names must survive the repair. The four names below, starting with http)) or
    // https)) in any letter case, with or without an extension, are the ones the repair deletes.
    const QStringList others{QStringLiteral("0123456789ABCDEF0123456789ABCDEF.dat"), QStringLiteral("Area.txt"),
                             QStringLiteral("CODE_id.txt"), QStringLiteral("IE.txt")};
    for (const QString &n : others)
        touch(QStringLiteral("data/code/") + n);
    for (const char *n : {"http))shop)a.dat", "http))shop)a.ver", "HTTPS))shop)b.dat", "Http))x"})
        touch(QStringLiteral("data/code/") + QString::fromUtf8(n));

    // Before a server page loaded: the message, nothing deleted, the drop-down stays.
    set->Set_menu_show();
    TestUi::click(set->Label_set[4]);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("网络不好用，暂时不能修复单据提取功能！|64|Velto打单")});
    QVERIFY(set->isVisible());
    QCOMPARE(codeFiles().size(), 8);

    f->Server_ok = true;
    m_fx->shown.clear();
    TestUi::click(set->Label_set[4]);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("单据提取功能已经修复！|64|Velto打单")});
    QVERIFY(!set->isVisible());
    QCOMPARE(codeFiles(), others);

    // Nothing left to delete: the message all the same.
    m_fx->shown.clear();
    set->Set_menu_show();
    TestUi::click(set->Label_set[4]);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("单据提取功能已经修复！|64|Velto打单")});
}

void TestMainMenus::clearSellerBindings()
{
    auto f = start();
    SettingsMenu *set = f->settingsMenu();
    touch(QStringLiteral("data/idlist.dat"));
    set->Set_menu_show();
    TestUi::click(set->Label_set[13]);
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/idlist.dat"))));
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("我的ID绑定已经清空！|64|Velto打单")});
    QVERIFY(!set->isVisible());

    // Without the file: logged, no message.
    m_fx->shown.clear();
    set->Set_menu_show();
    TestUi::click(set->Label_set[13]);
    QVERIFY(m_fx->shown.isEmpty());
    QVERIFY(!set->isVisible());
    QCOMPARE(TestFolder::errLines().size(), 1);
    QVERIFY(TestFolder::errLines()[0].contains(QStringLiteral("|53|")));
}

void TestMainMenus::spreadsheetItemOffersTheProduct()
{
    auto f = start();
    // The answer No is preset, so the second box, the offer of the other product, is the last one
    // shown; the first asks for a spreadsheet file.
    m_fx->answer = MsgBoxAnswer::No;
    SettingsMenu *set = f->settingsMenu();
    set->Set_menu_show();
    TestUi::click(set->Label_set[5]);
    QVERIFY(!set->isVisible());
    QCOMPARE(m_fx->shown.size(), 2);
    QCOMPARE(m_fx->shown[0], QStringLiteral("请选择Excel文件，而后编制提取文件！|64|Velto打单"));
    QVERIFY(m_fx->shown[1].startsWith(QStringLiteral("Excel导入打印功已整合到新的软件！")));
}

// Help item 1 starts a program rather than a page, so helpProgram covers it apart.
void TestMainMenus::helpItemsShowTheirPages_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("title");
    QTest::newRow("advice") << 0 << QStringLiteral("Velto打单 -  提个建议");
    QTest::newRow("help") << 2 << QStringLiteral("Velto打单 -  典型帮助");
    QTest::newRow("contact") << 3 << QStringLiteral("Velto打单 -  联系客服");
}

void TestMainMenus::helpItemsShowTheirPages()
{
    QFETCH(int, item);
    QFETCH(QString, title);
    auto f = start();
    HelpMenu *help = f->helpMenu();
    BrowserPanes &www = *f->browsers();
    help->Help_down_show();
    TestUi::click(help->Label_help_down[item]);
    QVERIFY(!help->isVisible());
    QVERIFY(www.Picture_www[0]->isVisible());
    QCOMPARE(www.scts[0]->text(), title);
    QVERIFY(!f->orders()->display().frame().Picture_turnpage->isVisible());
    QVERIFY2(TestFolder::errLog().isEmpty(), qPrintable(TestFolder::errLog()));
}

void TestMainMenus::helpProgram()
{
    auto f = start();
    HelpMenu *help = f->helpMenu();
    // An empty temporary programs folder holds no helper. The click logs one line tagged |27|53|
    // and shows no message box.
    QTemporaryDir programs;
    ProgramFolder::setPrograms(programs.path());
    help->Help_down_show();
    help->Label_help_down_Click(1);
    QVERIFY(!help->isVisible());
    QVERIFY(m_fx->shown.isEmpty());
    QCOMPARE(TestFolder::errLines().size(), 1);
    QVERIFY(TestFolder::errLines()[0].contains(QStringLiteral("|27|53|")));

    // A help program beside the main program is started.
    const QString marker = programs.filePath(QStringLiteral("started"));
    const QString program = programs.filePath(QStringLiteral("Vqpo_help"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    script.close();
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    help->Label_help_down_Click(1);
    // The program runs apart from the test, so the test waits for the marker up to the shared
    // ceiling. The error count staying at 1 shows that this start logged nothing new.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), TestWait::Ceiling);
    QCOMPARE(TestFolder::errLines().size(), 1);
}

void TestMainMenus::searchPaneSwitch()
{
    auto f = start();
    FilterBar *bar = f->orders()->filterBar();
    // The pane may start shown (top 0) or hidden (top -420). Reading the top first lets the test
    // press whichever label moves it, then the other label to restore it.
    const int top = Twips::top(bar->Picture_select);
    TestUi::click(bar->Label_sosuo[top == 0 ? 0 : 1]);
    QCOMPARE(Twips::top(bar->Picture_select), top == 0 ? -420 : 0);
    TestUi::click(bar->Label_sosuo[top == 0 ? 1 : 0]);
    QCOMPARE(Twips::top(bar->Picture_select), top);

    // Hover: the tip in the window's balloon, hidden again over the pane.
    TestUi::hover(bar->Label_sosuo[1]);
    QWidget *tip = f->mainMenu()->Pic_help;
    QVERIFY(tip->isVisible());
    QCOMPARE(f->mainMenu()->Label_help->text(), QStringLiteral("点击这里可以进行查找方式的切换"));
    QCOMPARE(Twips::top(tip), 420);
    // The tip balloon sits at top 420 and 6600 twips right of the hovered label, and the label
    // turns bright green. A move over the search pane hides the balloon and returns the label to
    // dark green.
    QCOMPARE(Twips::left(tip), Twips::left(bar->Label_sosuo[1]) + 6600);
    QCOMPARE(bar->Label_sosuo[1]->palette().color(QPalette::WindowText), QColor(0, 0xC0, 0));
    f->orders()->tools()->Picture_select_MouseMove();
    QVERIFY(!tip->isVisible());
    QCOMPARE(bar->Label_sosuo[1]->palette().color(QPalette::WindowText), QColor(0, 0x80, 0));
}

void TestMainMenus::templateDeleteRemovesRowsAndFiles()
{
    // With the two couriers seeded in init, this gives two rows named exactly 木棉速递 and one with a
    // trailing space, shown in the list as rows 0, 2 and 3.
    QVERIFY(Database::open());
    Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values ('木棉速递')"));
    Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values ('木棉速递 ')"));
    Database::close();
    QDir().mkpath(TemplateFiles::folderPath());
    for (const QString &ext : {QStringLiteral(".vqg"), QStringLiteral(".dat")})
        touch(QStringLiteral("data/delivery/木棉速递") + ext);
    touch(QStringLiteral("data/delivery/青禾快运.vqg"));

    auto f = start();
    CourierPicker *picker = f->sellers()->courierPicker();
    QCOMPARE(items(picker->Kdgs_List), (QStringList{"木棉速递", "青禾快运", "木棉速递", "木棉速递 "}));
    QPushButton *del = TestUi::element<QPushButton>(picker, "Command_act_mb", 0);
    QCOMPARE(del->text(), QStringLiteral("删除模版"));
    QCOMPARE(geometry(del), (TwipsRect{60, 60, 975, 345}));

    picker->Kdgs_List->setCurrentRow(0);
    picker->show();
    // Row 0 selected, then delete: every row with exactly that name goes, together with its
    // template files. The near-duplicate with a trailing space, and the other courier's file,
    // stay.
    TestUi::click(del);
    // Both rows of exactly that name, its files (the missing picture passed over); the others stay.
    QCOMPARE(deliveryRows(QStringLiteral("木棉速递")), 0);
    QCOMPARE(deliveryRows(QStringLiteral("木棉速递 ")), 1);
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/delivery/木棉速递.vqg"))));
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("data/delivery/木棉速递.dat"))));
    QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("data/delivery/青禾快运.vqg"))));
    QCOMPARE(items(picker->Kdgs_List), (QStringList{"青禾快运", "木棉速递 "}));
    // The filter combo keeps 所有 first and is set back to it after the list is rebuilt. The plan
    // pane's courier combo drops the deleted name too.
    QCOMPARE(items(f->orders()->filterBar()->Combo_kdgs), (QStringList{"所有", "青禾快运", "木棉速递 "}));
    QCOMPARE(f->orders()->filterBar()->Combo_kdgs->currentText(), QStringLiteral("所有"));
    QCOMPARE(items(f->sellers()->planPane()->Combo_wl_kdgs), (QStringList{"青禾快运", "木棉速递 "}));
    QVERIFY(m_fx->shown.isEmpty());
    QVERIFY2(TestFolder::errLog().isEmpty(), qPrintable(TestFolder::errLog()));
}

void TestMainMenus::templateDeleteRefusesNamesLeavingTheFolder()
{
    // The name climbs out of the delivery folder, so its template path would be data/vqposj.vqg.
    // The delete must keep both that file and the row, show one message naming it and log a line
    // tagged |11|52|.
    QVERIFY(Database::open());
    Database::execute(QStringLiteral("insert into Delivery_list (Delivery_Name) values ('../vqposj')"));
    Database::close();
    auto f = start();
    const QString database = ProgramFolder::file(QStringLiteral("data/vqposj.vqg"));
    touch(QStringLiteral("data/vqposj.vqg"));
    CourierPicker *picker = f->sellers()->courierPicker();
    // Row 2 is the inserted name, after the two couriers seeded in init.
    picker->Kdgs_List->setCurrentRow(2);
    QCOMPARE(picker->Kdgs_List->currentItem()->text(), QStringLiteral("../vqposj"));
    f->templates()->Command_act_mb_Click(0);
    QVERIFY(QFile::exists(database));
    QCOMPARE(deliveryRows(QStringLiteral("../vqposj")), 1);
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY(m_fx->shown[0].contains(QStringLiteral("../vqposj")));
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|11|52|")));
}

void TestMainMenus::templateRefreshOfAnEmptyTableClearsTheLists()
{
    auto f = start();
    // The DELETE reports the 2 seeded couriers removed, so the table is empty before the refresh.
    QVERIFY(Database::execute(QStringLiteral("DELETE FROM Delivery_list")) == 2);
    m_fx->answer = MsgBoxAnswer::Yes;
    // Index 2 refreshes from the now-empty table: it clears the picker, the plan combo and the
    // filter combo (all but 所有) and asks whether to download templates. The preset Yes then opens
    // the armed download page.
    f->templates()->Command_act_mb_Click(2);
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("您还没有下载快递单据模版！现在下载吗？|52|Velto打单-提醒")});
    QCOMPARE(f->sellers()->courierPicker()->Kdgs_List->count(), 0);
    QCOMPARE(items(f->orders()->filterBar()->Combo_kdgs), QStringList{"所有"});
    QCOMPARE(f->sellers()->planPane()->Combo_wl_kdgs->count(), 0);
    // Yes opened the download page.
    QCOMPARE(f->browsers()->scts[0]->text(), TemplateList::armedCaption());
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());

    // Any other index does nothing.
    m_fx->shown.clear();
    f->templates()->Command_act_mb_Click(3);
    QVERIFY(m_fx->shown.isEmpty());
}

QTEST_MAIN(TestMainMenus)
#include "tst_main_menus.moc"
