// The browser's favourites panel and editor, its tab headers, and the seller-ID popup, in the
// main window (web views stand in; no page loads).
#include "app/Form_Main.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "app/MainMenu.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/BrowserTabs.h"
#include "capture/widgets/Capture.h"
#include "capture/CaptureHistory.h"
#include "capture/widgets/Favourites.h"
#include "capture/FavouritesFile.h"
#include "capture/widgets/Form_IE_Favorite.h"
#include "ui/widgets/WebView.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Writes the favourites file as one line. A failing QVERIFY here only leaves this helper; the
// calling test still records the failure but carries on.
void writeFavourites(const QString &line)
{
    QVERIFY(TextFile::writeOneLine(FavouritesFile::path(), line));
}

// Builds `count` favourites records numbered from `from`, each "[IE]title{IEF}url", with no
// separator between records. For example, kept(1, 5) gives only the record for page 5 with url
// 5.htm, so a skipped number shows which records were not loaded.
QString kept(int count, int from = 0)
{
    QString s;
    for (int i = from; i < from + count; ++i)
        s += QStringLiteral("[IE]页面%1{IEF}http://shop.example/%1.htm").arg(i);
    return s;
}

// Left click two pixels in from the widget's top-left corner.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

// Drives the favourites rows, their editor, the browser's tab strip and hover map, and the
// seller-ID popup through a main window built by the fixture. Results are read from widget state,
// the favourites file and the fixture's record of shown messages.
class TestMainFavourites : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadsKeptPages();
    void damagedFileLoadsTheRecordsBeforeIt();
    void eleventhKeepIsRefused();
    void keepCurrentPage();
    void editAndDelete();
    void editorMessages();
    void untickingKeepsTheRows();
    void openingAnEntry();

    void headerClickSelectsTab();
    void closingTabs_data();
    void closingTabs();
    void hoverMapBounds_data();
    void hoverMapBounds();

    void sellerPopupLines();
    void sellerPopupModes();

private:
    std::unique_ptr<Form_Main> start();
    // Rebuilt for each test function by init() and dropped by cleanup(), so every function starts
    // with a fresh fixture and an empty message record.
    std::unique_ptr<MainWindowFixture> m_fx;
};

void TestMainFavourites::init()
{
    // With PromptStyleTitle each message box is recorded in `shown` as "text|style|title", the
    // form the comparisons below expect.
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::PromptStyleTitle,
                                               MainWindowFixture::Areas::Missing);
}

void TestMainFavourites::cleanup()
{
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestMainFavourites::start()
{
    return m_fx->start();
}

void TestMainFavourites::loadsKeptPages()
{
    // The leading "0" is the state of the keep box: the box loads unticked, as the next check
    // shows.
    writeFavourites(QStringLiteral("0") + kept(10));
    auto f = start();
    BrowserPanes &p = *f->browsers();
    QVERIFY(!p.Check_ie->isChecked());
    for (int i = 0; i < 10; ++i) {
        // Kept pages fill the labels from index 24 upwards, with the title as text and the url as
        // the "Tag" property.
        QCOMPARE(p.Label_ie[24 + i]->text(), QStringLiteral("页面%1").arg(i));
        QCOMPARE(p.Label_ie[24 + i]->property("Tag").toString(), QStringLiteral("http://shop.example/%1.htm").arg(i));
    }
    // The list panel grows by 331 twips for each kept row after the first. Ten rows give nine
    // steps here; two rows give one step in the next test.
    QCOMPARE(Twips::height(p.Picture_www[3]), 3128 + 331 * 9 + 795);
    // Saving them again writes the same line.
    f->capture()->favourites().IE_save();
    QCOMPARE(TextFile::readFirstLine(FavouritesFile::path()), QStringLiteral("0") + kept(10));
}

void TestMainFavourites::damagedFileLoadsTheRecordsBeforeIt()
{
    // Two good records, then one with no {IEF} part, then page 5. Loading stops at the damaged
    // record, so page 5 never reaches row 26.
    writeFavourites(QStringLiteral("1") + kept(2) + QStringLiteral("[IE]坏的记录") + kept(1, 5));
    auto f = start();
    BrowserPanes &p = *f->browsers();
    QCOMPARE(p.Label_ie[24]->text(), QStringLiteral("页面0"));
    QCOMPARE(p.Label_ie[25]->text(), QStringLiteral("页面1"));
    QCOMPARE(p.Label_ie[26]->text(), QString());
    QCOMPARE(Twips::height(p.Picture_www[3]), 3128 + 331 + 795);
    // The start-up goes on after the failed loading.
    QVERIFY(f->isVisible());
    // The failure is logged once, under the loader's name.
    QCOMPARE(TestFolder::errLines().filter(QStringLiteral("|IE_F_ZDY|")).size(), 1);
    // A first field that is no number loads nothing.
    writeFavourites(QStringLiteral("x") + kept(2));
    // Reloading clears the rows first, so a file whose first field is not a number leaves row 24
    // empty instead of keeping page 0.
    f->IE_F_ZDY();
    QCOMPARE(p.Label_ie[24]->text(), QString());
}

void TestMainFavourites::eleventhKeepIsRefused()
{
    writeFavourites(QStringLiteral("1") + kept(10));
    auto f = start();
    BrowserPanes &p = *f->browsers();
    p.Picture_www[2]->show();
    // The editor is expected to propose only the leading word of a title that has more text after
    // a space.
    p.Label_ie[0]->setText(QStringLiteral("订单 列表 -1- Microsoft Internet Explorer"));
    p.Combo_ie->setEditText(QStringLiteral("http://shop.example/new.htm"));
    // Label 11 is the keep command; it opens the editor only while the browser panel (picture 2)
    // is shown.
    click(p.Label_ie[11]);
    Form_IE_Favorite *editor = f->capture()->favourites().editor();
    QVERIFY(editor->isVisible());
    // The editor replaces the main window while it is open.
    QVERIFY(!f->isVisible());
    QCOMPARE(editor->Text_title->text(), QStringLiteral("订单"));
    QCOMPARE(editor->Text_link->text(), QStringLiteral("http://shop.example/new.htm"));
    click(editor->Command_save);
    // With ten rows kept, the save is refused with a message, the editor stays open and the file
    // is left untouched.
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("最多收藏10个！请删除没有的，再收藏！|16|Velto打单")});
    QVERIFY(editor->isVisible());
    QCOMPARE(TextFile::readFirstLine(FavouritesFile::path()), QStringLiteral("1") + kept(10));
    // Closing the editor by its frame brings the main window back.
    editor->close();
    QVERIFY(f->isVisible());
}

void TestMainFavourites::keepCurrentPage()
{
    auto f = start();
    BrowserPanes &p = *f->browsers();
    // Only while the browser panel shows.
    click(p.Label_ie[11]);
    QVERIFY(!f->capture()->favourites().editor()->isVisible());
    p.Picture_www[2]->show();
    p.Label_ie[0]->setText(QStringLiteral("已卖出的宝贝"));
    p.Combo_ie->setEditText(QStringLiteral("http://shop.example/sold.htm"));
    click(p.Label_ie[11]);
    Form_IE_Favorite *editor = f->capture()->favourites().editor();
    QCOMPARE(editor->Text_title->text(), QStringLiteral("已卖出的宝贝"));
    // Two spaces and twenty characters. The first 14 characters are the two spaces and twelve
    // characters, and trimming leaves those twelve.
    editor->Text_title->setText(QStringLiteral("  一二三四五六七八九十一二三四五六七八九十"));
    click(editor->Command_save);
    QVERIFY(!editor->isVisible());
    QVERIFY(f->isVisible());
    // Cut to 14 characters, then trimmed.
    QCOMPARE(p.Label_ie[24]->text(), QStringLiteral("一二三四五六七八九十一二"));
    // With no file to start from, the save writes "1" before the one record.
    QCOMPARE(TextFile::readFirstLine(FavouritesFile::path()),
             QStringLiteral("1[IE]一二三四五六七八九十一二{IEF}http://shop.example/sold.htm"));
}

void TestMainFavourites::editAndDelete()
{
    writeFavourites(QStringLiteral("1") + kept(3));
    auto f = start();
    BrowserPanes &p = *f->browsers();
    Favourites &fav = f->capture()->favourites();
    // Hovering a kept row shows its commands beside it.
    QTest::mouseMove(p.Label_ie[25], QPoint(2, 2));
    // The hover handler takes the label index; row 25 is remembered for the edit and delete
    // commands that follow.
    fav.Label_ie_MouseMove(25);
    QCOMPARE(fav.rememberedRow(), 25);
    // Label 7 (delete) and label 10, both commands of the hovered row, are moved to that row's
    // top; label 8 is the edit command clicked below.
    QVERIFY(p.Label_ie[7]->isVisibleTo(p.Picture_www[3]));
    QCOMPARE(Twips::top(p.Label_ie[7]), Twips::top(p.Label_ie[25]));
    QCOMPARE(Twips::top(p.Label_ie[10]), Twips::top(p.Label_ie[25]));
    // A fixed entry hides them.
    fav.Label_ie_MouseMove(14);
    QVERIFY(!p.Label_ie[7]->isVisibleTo(p.Picture_www[3]));
    // Row 25 is hovered again so the commands act on it.
    fav.Label_ie_MouseMove(25);

    click(p.Label_ie[8]);
    Form_IE_Favorite *editor = fav.editor();
    // The editor holds the edited row as text and clears it after a save.
    QCOMPARE(editor->editedRow(), QStringLiteral("25"));
    QCOMPARE(editor->Text_title->text(), QStringLiteral("页面1"));
    // The spaces round the link are trimmed on save.
    editor->Text_link->setText(QStringLiteral(" http://shop.example/changed.htm "));
    click(editor->Command_save);
    QCOMPARE(p.Label_ie[25]->property("Tag").toString(), QStringLiteral("http://shop.example/changed.htm"));
    QCOMPARE(editor->editedRow(), QString());

    // Deleting the second of three: the third moves up.
    m_fx->answer = MsgBoxAnswer::No;
    click(p.Label_ie[7]);
    QCOMPARE(p.Label_ie[25]->text(), QStringLiteral("页面1"));
    m_fx->answer = MsgBoxAnswer::Yes;
    click(p.Label_ie[7]);
    // The confirmation is recorded with its own style and title.
    QCOMPARE(m_fx->shown.last(), QStringLiteral("确定要删除吗?|52|Velto打单-提醒"));
    QCOMPARE(p.Label_ie[24]->text(), QStringLiteral("页面0"));
    QCOMPARE(p.Label_ie[25]->text(), QStringLiteral("页面2"));
    QCOMPARE(p.Label_ie[26]->text(), QString());
    // After the delete, the remembered row becomes 24 and the commands are hidden until the next
    // hover.
    QCOMPARE(fav.rememberedRow(), 24);
    QVERIFY(!p.Label_ie[7]->isVisibleTo(p.Picture_www[3]));
    QCOMPARE(TextFile::readFirstLine(FavouritesFile::path()), QStringLiteral("1") + kept(1) +
                                                                  QStringLiteral("[IE]页面2{IEF}http://shop.example/2.htm"));
}

void TestMainFavourites::editorMessages()
{
    auto f = start();
    BrowserPanes &p = *f->browsers();
    p.Picture_www[2]->show();
    click(p.Label_ie[11]);
    Form_IE_Favorite *editor = f->capture()->favourites().editor();
    // A title of only spaces counts as empty; each refused save adds one message.
    editor->Text_title->setText(QStringLiteral("   "));
    click(editor->Command_save);
    editor->Text_title->setText(QStringLiteral("标题"));
    editor->Text_link->setText(QString());
    click(editor->Command_save);
    QCOMPARE(m_fx->shown, (QStringList{QStringLiteral("标题不能空！|16|Velto打单"), QStringLiteral("链接不能空！|16|Velto打单")}));
    QVERIFY(editor->isVisible());
    // Refused saves write nothing, and the folder started without a favourites file, so none
    // exists.
    QVERIFY(!QFile::exists(FavouritesFile::path()));
    editor->hide();
}

void TestMainFavourites::untickingKeepsTheRows()
{
    writeFavourites(QStringLiteral("1") + kept(2));
    auto f = start();
    BrowserPanes &p = *f->browsers();
    p.Picture_www[2]->show();
    // Clicked near the left edge at mid height, where the box's indicator lies.
    QTest::mouseClick(p.Check_ie, Qt::LeftButton, {}, QPoint(5, p.Check_ie->height() / 2));
    QVERIFY(!p.Check_ie->isChecked());
    // Unticking rewrites the file with "0" and keeps every record.
    QCOMPARE(TextFile::readFirstLine(FavouritesFile::path()), QStringLiteral("0") + kept(2));
    QCOMPARE(p.Label_ie[25]->text(), QStringLiteral("页面1"));
}

void TestMainFavourites::openingAnEntry()
{
    writeFavourites(QStringLiteral("1") + kept(2));
    auto f = start();
    BrowserPanes &p = *f->browsers();
    BrowserTabs &tabs = f->capture()->tabs();
    p.Picture_www[3]->show();
    // Opening row 25 swaps the list panel for the browser panel, loads the url in tab 1's view and
    // stores the row index as the first soft-set flag.
    click(p.Label_ie[25]);
    QVERIFY(p.Picture_www[2]->isVisible());
    QVERIFY(!p.Picture_www[3]->isVisible());
    QCOMPARE(p.Combo_ie->currentText(), QStringLiteral("http://shop.example/1.htm"));
    QCOMPARE(tabs.record(1), QStringLiteral("IE"));
    QCOMPARE(WebView::locationUrl(p.WebBrowser_www[1]), QStringLiteral("http://shop.example/1.htm"));
    QCOMPARE(f->SoftSet_flags.value(0), QStringLiteral("25"));
    // Label 4 shows the first two characters of the title, one per line.
    QCOMPARE(p.Label_ie[4]->text(), QStringLiteral("页\n面"));
    MainMenu *menu = f->mainMenu();
    QVERIFY(menu->Picture_menu[9]->isVisible());
    QVERIFY(!menu->Picture_menu[0]->isVisible());
    QVERIFY(!menu->Picture_menu[1]->isVisible());
    // The browser button reopens it.
    p.Picture_www[2]->hide();
    // The view is blanked first, so the reload is what brings the url back.
    WebView::navigate(p.WebBrowser_www[1], QStringLiteral("about:blank"));
    menu->Picture_menu_Click(9);
    QVERIFY(p.Picture_www[2]->isVisible());
    QCOMPARE(WebView::locationUrl(p.WebBrowser_www[1]), QStringLiteral("http://shop.example/1.htm"));
    // So does the next start.
    f.reset();
    // The new window again shows the same title and menu picture, so the choice outlives the
    // restart.
    f = start();
    QCOMPARE(f->browsers()->Label_ie[4]->text(), QStringLiteral("页\n面"));
    QVERIFY(f->mainMenu()->Picture_menu[9]->isVisible());
}

void TestMainFavourites::headerClickSelectsTab()
{
    auto f = start();
    BrowserPanes &p = *f->browsers();
    BrowserTabs &tabs = f->capture()->tabs();
    p.Picture_www[2]->show();
    // Tab records are "title[IE]url"; tab 1 is current after start-up.
    tabs.setRecord(1, QStringLiteral("甲[IE]http://a/"));
    tabs.setRecord(3, QStringLiteral("丙[IE]http://c/"));
    p.Picture_www[BrowserPanes::headerIndex(3)]->show();
    tabs.layoutTabStrip();
    // A click on the current tab's header changes nothing.
    p.Label_ie[0]->setText(QStringLiteral("unchanged"));
    click(p.Picture_www[BrowserPanes::headerIndex(1)]);
    QCOMPARE(p.Label_ie[0]->text(), QStringLiteral("unchanged"));
    // A click on the grey area of tab 3's close box selects tab 3.
    click(p.Picture_www[BrowserPanes::closeBoxIndex(3)]);
    QCOMPARE(tabs.currentTab(), 3);
    QCOMPARE(p.Label_ie[0]->text(), QStringLiteral("丙"));
    QCOMPARE(p.Combo_ie->currentText(), QStringLiteral("http://c/"));
    QVERIFY(p.WebBrowser_www[3]->isVisibleTo(p.Picture_www[2]));
    QVERIFY(!p.WebBrowser_www[1]->isVisibleTo(p.Picture_www[2]));
    // Colours are compared as numbers: the unselected header turns 0xE0E0E0 and the selected tab's
    // close box turns 0xFFFFFF.
    QCOMPARE(p.Picture_www[BrowserPanes::headerIndex(1)]->property("BackColor").toUInt(), 0xE0E0E0u);
    QCOMPARE(p.Picture_www[BrowserPanes::closeBoxIndex(3)]->property("BackColor").toUInt(), 0xFFFFFFu);
    // A title click selects too.
    click(p.Label_ie[BrowserPanes::tabTitleIndex(1)]);
    QCOMPARE(tabs.currentTab(), 1);
    QCOMPARE(p.Label_ie[0]->text(), QStringLiteral("甲"));
}

void TestMainFavourites::closingTabs_data()
{
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("closed");
    QTest::addColumn<int>("next");
    // Each row gives the open tabs, the current one, the one whose close mark is clicked, and the
    // tab expected to be current afterwards. For example, closing tab 1 with 3 and 5 open leaves
    // tab 5 current.
    QTest::newRow("tab 1 with 3 and 5 open") << QList<int>{1, 3, 5} << 1 << 1 << 5;
    // Tab 4 is closed and tab 3 becomes current, though its header is hidden.
    QTest::newRow("tab 4 shows tab 3 even when closed") << QList<int>{1, 4} << 4 << 4 << 3;
    // Closing the only tab leaves it current, with its header still shown.
    QTest::newRow("the only tab") << QList<int>{1} << 1 << 1 << 1;
    QTest::newRow("another than the current") << QList<int>{1, 2} << 1 << 2 << 1;
}

void TestMainFavourites::closingTabs()
{
    QFETCH(QList<int>, open);
    QFETCH(int, current);
    QFETCH(int, closed);
    QFETCH(int, next);
    auto f = start();
    BrowserPanes &p = *f->browsers();
    BrowserTabs &tabs = f->capture()->tabs();
    p.Picture_www[2]->show();
    // Every tab from 1 to 9 gets a record, but only the listed ones show a header.
    for (int n = 1; n <= 9; ++n) {
        p.Picture_www[BrowserPanes::headerIndex(n)]->setVisible(open.contains(n));
        tabs.setRecord(n, QStringLiteral("页%1[IE]http://t/%1").arg(n));
    }
    // Tab 1 is current after start-up; any other tab is selected by clicking its header.
    if (current != 1)
        click(p.Picture_www[BrowserPanes::headerIndex(current)]);
    QCOMPARE(tabs.currentTab(), current);
    click(p.Label_ie[BrowserPanes::closeMarkIndex(closed)]);
    QCOMPARE(tabs.currentTab(), next);
    // A closed tab's view is sent to about:blank.
    QCOMPARE(WebView::locationUrl(p.WebBrowser_www[closed]), QStringLiteral("about:blank"));
    // The closed tab's header stays visible only when that tab is also the one shown next, as with
    // the only tab.
    QCOMPARE(p.Picture_www[BrowserPanes::headerIndex(closed)]->isVisibleTo(p.Picture_www[2]), closed == next);
    QVERIFY(p.WebBrowser_www[next]->isVisibleTo(p.Picture_www[2]));
    QCOMPARE(p.Label_ie[0]->text(), QStringLiteral("页%1").arg(next));
}

void TestMainFavourites::hoverMapBounds_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("command");
    // Coordinates are twips inside panel 2. The command found is stored as the address box's
    // "Tag", which stays empty outside every area.
    QTest::newRow("favourites") << 1000 << 600 << "IE_Favorite";
    QTest::newRow("refresh") << 2000 << 421 << "IE_Refresh";
    QTest::newRow("go") << 11200 << 749 << "IE_Go";
    QTest::newRow("extract") << 12000 << 600 << "IE_Extract";
    // y 420 finds nothing while 421 finds refresh, and 749 finds go while 750 finds nothing, so
    // the band runs from 421 to 749 inclusive.
    QTest::newRow("top bound") << 1000 << 420 << "";
    QTest::newRow("bottom bound") << 1000 << 750 << "";
    QTest::newRow("address box") << 5000 << 600 << "";
    QTest::newRow("left bound") << 540 << 600 << "";
}

void TestMainFavourites::hoverMapBounds()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, command);
    auto f = start();
    BrowserPanes &p = *f->browsers();
    f->capture()->tabs().Picture_www_MouseMove(2, x, y);
    QCOMPARE(p.Combo_ie->property("Tag").toString(), command);
    // The same map runs over the service panel.
    f->capture()->tabs().Picture_www_MouseMove(0, 1000, 600);
    QCOMPARE(p.Combo_ie->property("Tag").toString(), QStringLiteral("IE_Favorite"));
}

void TestMainFavourites::sellerPopupLines()
{
    // Sender rows are added after the database is created and before the window starts.
    m_fx->seed([] {
        for (const char *key : {"淘宝:一号", "淘宝:二号", "拍拍:三号"})
            MainWindowFixture::addSender(QString::fromUtf8(key));
    });
    auto f = start();
    SellerIdPopup *popup = f->sellers()->userList();
    // The second argument becomes the popup's top in twips, as the geometry check shows.
    popup->User_List_Show(SellerIdPopup::clearHeader(), 4140);
    QVERIFY(popup->isVisible());
    // One header line plus one line per sender: 1 + 3 = 4.
    QCOMPARE(popup->Label_set_user.size(), 4);
    QCOMPARE(popup->Label_set_user[0]->text(), SellerIdPopup::clearHeader());
    QCOMPARE(Twips::top(popup->Label_set_user[0]), 120);
    QCOMPARE(Twips::top(popup->Label_set_user[1]), 390);
    QCOMPARE(Twips::top(popup->Label_set_user[3]), 930);
    // Sender lines are indented by four spaces, unlike the header.
    QCOMPARE(popup->Label_set_user[3]->text(), QStringLiteral("    拍拍:三号"));
    QCOMPARE(Twips::geometry(popup), (TwipsRect{7680, 4140, 4065, 1245}));
    popup->User_List_Show(SellerIdPopup::formatHeader(), 4440);
    // A second showing reuses the lines instead of adding to them.
    QCOMPARE(popup->Label_set_user.size(), 4);
    // The highlight: the line under the pointer, the header stays once highlighted.
    popup->Label_set_user_MouseMove(2);
    popup->Label_set_user_MouseMove(3);
    QVERIFY(popup->Label_set_user[3]->property("opaque").toBool());
    QVERIFY(!popup->Label_set_user[2]->property("opaque").toBool());
    popup->Label_set_user_MouseMove(0);
    popup->Label_set_user_MouseMove(1);
    QVERIFY(popup->Label_set_user[0]->property("opaque").toBool());
}

void TestMainFavourites::sellerPopupModes()
{
    m_fx->seed([] {
        for (const char *key : {"淘宝:abc", "拍拍:xyz"})
            Database::execute(QStringLiteral("INSERT INTO my_data (my_idh, my_Co, my_fjr) VALUES (?, ?, ?)"),
                              {QString::fromUtf8(key), QString::fromUtf8(key), QStringLiteral("发件人")});
    });
    auto f = start();
    SellerIdPopup *popup = f->sellers()->userList();
    // Clear mode: the seller's capture history goes; a second click does nothing.
    const QString history = CaptureHistory::fileOf(QStringLiteral("淘宝:abc"));
    QVERIFY(TextFile::writeOneLine(history, QStringLiteral("|1|2")));
    popup->User_List_Show(SellerIdPopup::clearHeader(), 4140);
    click(popup->Label_set_user[1]);
    QVERIFY(!QFile::exists(history));
    QCOMPARE(m_fx->shown, QStringList{QStringLiteral("淘宝:abc 重新提取限制已经清除！|48|Velto打单")});
    // With the file gone, a second click shows no message and leaves the popup open.
    click(popup->Label_set_user[1]);
    QCOMPARE(m_fx->shown.size(), 1);
    QVERIFY(popup->isVisible());
    // Editor mode, a sender line: that sender with its key fixed.
    popup->User_List_Show(SellerIdPopup::editorHeader(), 1440);
    click(popup->Label_set_user[2]);
    Form_Myinfo *editor = f->sellers()->myinfo();
    QVERIFY(editor->isVisible());
    QVERIFY(!popup->isVisible());
    QCOMPARE(editor->Text_my_idh->text(), QStringLiteral("拍拍:xyz"));
    QVERIFY(!editor->Text_my_idh->isEnabled());
    QVERIFY(!f->isVisible());
    editor->hide();
    // The editor hid the main window, so it is brought back before the popup is shown again.
    f->showMainWindow();
    // The header: a new sender, its fields from the last sender.
    popup->User_List_Show(SellerIdPopup::editorHeader(), 1440);
    click(popup->Label_set_user[0]);
    QCOMPARE(editor->Text_my_idh->text(), QString());
    QVERIFY(editor->Text_my_idh->isEnabled());
    // A new sender takes its other fields from the last sender, while its key is empty and
    // editable.
    QCOMPARE(editor->Text_my_fjr->text(), QStringLiteral("发件人"));
    editor->hide();
    f->showMainWindow();
    // Delivery-note mode: the format editor opens for that seller, in place of the main window.
    popup->User_List_Show(SellerIdPopup::formatHeader(), 4440);
    click(popup->Label_set_user[1]);
    QVERIFY(f->notes()->formatEditor()->isVisible());
    QVERIFY(!f->isVisible());
    QVERIFY(!popup->isVisible());
}

QTEST_MAIN(TestMainFavourites)
#include "tst_main_favourites.moc"
