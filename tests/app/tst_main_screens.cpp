// The screens beyond the main road as a seller meets them, on the real main window at the two
// screen sizes a seller has (1280 x 1024 and 1920 x 1080) with long Chinese values: nothing lies
// over a control of the list, text controls are as high as their lines, panels open inside the
// window and close on Esc or a click elsewhere, the wait window never hides a message, the
// empty-list tip only over an empty filtered list, the keyboard works as on any desktop.
// Pictures of each screen go to $VQPO_SHOT_DIR when set, to look at.
#include "app/Form_Main.h"
#include "app/MainImportHost.h"
#include "app/MainMenu.h"
#include "app/SettingsMenu.h"
#include "app/ViewTabs.h"
#include "common/Recordset.h"
#include "common/SettingsRow.h"
#include "common/TextFile.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "delivery_note/widgets/NotePages.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "orders/widgets/ContentsNamePicker.h"
#include "orders/widgets/FilterBar.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderList.h"
#include "orders/widgets/OrderEditor.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/widgets/PrintRun.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/PreviewMenus.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/Ceiling.h"
#include "support/MainWindowFixture.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/FontResolver.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/PictureMenu.h"
#include "ui/widgets/StripButton.h"
#include "ui/Twips.h"
#include "waybill/widgets/Picture_edit_moban_tool.h"
#include "waybill/widgets/Picture_zdy_menu.h"
#include "waybill/widgets/SlotView.h"
#include "waybill/widgets/TemplateEditor.h"
#include "waybill/TemplateFiles.h"
#include "waybill/widgets/WaybillTemplates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

using namespace TestUi;

namespace {

// A seller key with an underscore and descenders (the README's demo account), and one long
// enough to run past any box.
const QString Qingmu = QStringLiteral("淘宝:qingmu_demo");
const QString LongSeller = QStringLiteral("淘宝:青木山货专营店旗舰店_官方直营");

void addSenders()
{
    for (const QString &key : {Qingmu, LongSeller})
        MainWindowFixture::addSender(key);
}

// `count` orders with long Chinese values; order n shows on row count - n of page 1.
void addOrders(int count, const QString &seller = Qingmu)
{
    for (int n = 1; n <= count; ++n) {
        OrderRows::insert({{QStringLiteral("my_id"), n % 2 ? seller : LongSeller},
                           {QStringLiteral("order_sign"), QStringLiteral("淘宝:20260301%1").arg(n, 4, 10, QLatin1Char('0'))},
                           {QStringLiteral("NumSign"), n},
                           {QStringLiteral("buy_id"), QStringLiteral("买家账号_yq%1").arg(n)},
                           {QStringLiteral("buy_name"), QStringLiteral("欧阳青青%1").arg(n)},
                           {QStringLiteral("buy_phone1"), QStringLiteral("1391234%1").arg(n, 4, 10, QLatin1Char('0'))},
                           {QStringLiteral("buy_zipcode"), QStringLiteral("100102")},
                           {QStringLiteral("buy_address_sheng"), QStringLiteral("新疆维吾尔自治区")},
                           {QStringLiteral("buy_address_shi"), QStringLiteral("乌鲁木齐市")},
                           {QStringLiteral("buy_address_xian"), QStringLiteral("沙依巴克区")},
                           {QStringLiteral("buy_address"), QStringLiteral("友好南路阳光花园小区十二号楼三单元五零二室")},
                           {QStringLiteral("buy_goods"), QStringLiteral("北欧风棉麻收纳筐 大号 2 35.00\r\n儿童玩具收纳箱 1 68")},
                           {QStringLiteral("buy_ly"), QStringLiteral("请周末送货，谢谢！")},
                           {QStringLiteral("kd_sign"), 0},
                           {QStringLiteral("fh_sign"), 0},
                           {QStringLiteral("dj_type"), n == count ? 1 : 0}});
    }
}

// A courier whose template draws every kind of item (the stand-in server's sample 103).
const QString Courier = QStringLiteral("山竹快递");


// A mouse move the preview menu takes as the pointer over an entry.
void moveTo(QWidget *w, const QPoint &at)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// The entry of the preview menu at `y` twips from its top, clicked.
void clickEntry(PictureMenu *m, int y)
{
    const QPoint at(Twips::toPx(1000), Twips::toPx(y));
    moveTo(m, at);
    QTest::mouseClick(m, Qt::LeftButton, {}, at);
}

// Runs `then` once, from the event loop, the first time the widget is shown.
class OnFirstShow : public QObject
{
public:
    OnFirstShow(QWidget *w, std::function<void()> then)
        : QObject(w)
        , m_then(std::move(then))
    {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show && m_then) {
            QTimer::singleShot(0, this, std::exchange(m_then, {}));
        }
        return false;
    }

private:
    std::function<void()> m_then;
};

struct ScreenSize
{
    int w;
    int h;
};

// The two screens every check here runs on.
void addSizes()
{
    QTest::addColumn<int>("screenW");
    QTest::addColumn<int>("screenH");
    QTest::newRow("1280x1024") << 1280 << 1024;
    QTest::newRow("1920x1080") << 1920 << 1080;
}

// The window's rectangle of the part of a side tab that shows.
QRect shownPart(QWidget *panel)
{
    const QRect r = placeInWindow(panel);
    return r.intersected(panel->window()->rect());
}

} // namespace

class TestMainScreens : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sideTabsLeaveTheListFree_data();
    void sideTabsLeaveTheListFree();
    void textControlsHoldTheirLines_data();
    void textControlsHoldTheirLines();
    void popUpsCloseOnEscOrAClickElsewhere_data();
    void popUpsCloseOnEscOrAClickElsewhere();
    void keyboardAsOnAnyDesktop();
    void fontListsOfferTheStoredNames();
    void courierPickerInsideTheWindow_data();
    void courierPickerInsideTheWindow();
    void offsetPanelBesideItsWaybill_data();
    void offsetPanelBesideItsWaybill();
    void waitWindowNeverOverAMessage();
    void importEndsInTheDataView();
    void emptyListTipOnlyOverAnEmptyFilteredList_data();
    void emptyListTipOnlyOverAnEmptyFilteredList();

private:
    std::unique_ptr<Form_Main> start(int screenW = 1280, int screenH = 1024);
    void shot(const QString &name);
    OrderRowPanel *row(int i) const { return m_f->orders()->display().row(i); }

    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<Form_Main> m_f;
};

void TestMainScreens::init()
{
    m_fx = std::make_unique<MainWindowFixture>(MainWindowFixture::Shown::TitleStylePrompt);
}

void TestMainScreens::cleanup()
{
    m_f.reset();
    m_fx.reset();
}

std::unique_ptr<Form_Main> TestMainScreens::start(int screenW, int screenH)
{
    MainWindowFixture::Start how;
    how.screenW = screenW;
    how.screenH = screenH;
    auto f = m_fx->start(how);
    // Maximised, as a seller with a large screen works.
    if (screenW > 1280)
        f->resize(screenW, screenH);
    QTest::qWait(0);
    return f;
}

void TestMainScreens::shot(const QString &name)
{
    const QString dir = qEnvironmentVariable("VQPO_SHOT_DIR");
    if (dir.isEmpty() || !m_f)
        return;
    QApplication::processEvents();
    m_f->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// ---- the list beside the side tabs ---------------------------------------------------------

void TestMainScreens::sideTabsLeaveTheListFree_data()
{
    addSizes();
}

// The closed tabs 新手入门 and 改进建议 show their edge beside the first rows: no control of a
// row lies under them, and the tick box of row 1 takes the click at its place.
void TestMainScreens::sideTabsLeaveTheListFree()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    m_fx->seed([] {
        addSenders();
        addOrders(12);
    });
    m_f = start(screenW, screenH);
    shot(QStringLiteral("side_tabs_%1").arg(QTest::currentDataTag()));

    const ServicePanes &panes = m_f->services()->panes();
    const QRect tabs[] = {shownPart(panes.Picture_new_user[0]), shownPart(panes.Picture_new_user[1])};
    QVERIFY(!tabs[0].isEmpty() && !tabs[1].isEmpty());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(row(i)->isVisible());
        const QList<QWidget *> controls = row(i)->findChildren<QWidget *>();
        for (QWidget *c : controls) {
            if (!c->isVisibleTo(m_f.get()))
                continue;
            const QRect r = placeInWindow(c).intersected(placeInWindow(row(i)));
            for (const QRect &tab : tabs)
                QVERIFY2(!r.intersects(tab), qPrintable(nameOf(c)));
        }
        QVERIFY2(reachable(row(i)->Check_select), qPrintable(nameOf(row(i)->Check_select)));
        QVERIFY2(reachable(row(i)->Shape_kd), qPrintable(nameOf(row(i)->Shape_kd)));
        QVERIFY2(reachable(row(i)->Shape_fh), qPrintable(nameOf(row(i)->Shape_fh)));
    }
    clickAtPlace(row(0)->Check_select);
    QVERIFY(row(0)->Check_select->isChecked());
    QVERIFY(m_f->orders()->state().Select_ids.contains(u'|' + row(0)->tag()));
}

// ---- text controls and their lines ------------------------------------------------------------

void TestMainScreens::textControlsHoldTheirLines_data()
{
    addSizes();
}

// Labels as high as their face's line: "qingmu_demo" keeps its descenders and its underscore in
// the contents-name picker and in the settings' sender list.
void TestMainScreens::textControlsHoldTheirLines()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    m_fx->seed([] {
        addSenders();
        addOrders(3);
    });
    QVERIFY(TextFile::writeOneLine(m_fx->home().file(QStringLiteral("data/淘宝;qingmu_demo.njp")),
                                   QStringLiteral("0[NJF]玩具_quality 收纳筐 gypsy_jq 棉麻")));
    m_f = start(screenW, screenH);

    const auto holdsItsLine = [](QWidget *w) {
        const int line = w->fontMetrics().height();
        QVERIFY2(w->height() >= line, qPrintable(QStringLiteral("%1: %2 px for a line of %3 px")
                                                     .arg(nameOf(w))
                                                     .arg(w->height())
                                                     .arg(line)));
    };

    // The picker of row 2, whose seller is qingmu_demo.
    OrderRowPanel *r = row(2);
    QCOMPARE(r->cell("Text_Me_id")->text(), Qingmu);
    clickAtPlace(r->Label_buy_njpm);
    ContentsNamePicker *picker = m_f->orders()->editor()->contentsPicker();
    QTRY_VERIFY_WITH_TIMEOUT(picker->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("contents_picker_%1").arg(QTest::currentDataTag()));
    QVERIFY(picker->Label29->text().contains(Qingmu));
    for (QLabel *l : picker->findChildren<QLabel *>()) {
        if (l->isVisibleTo(picker) && !l->text().isEmpty())
            holdsItsLine(l);
    }
    for (QWidget *o : picker->Option_njpm)
        holdsItsLine(o);
    QTest::keyClick(m_f.get(), Qt::Key_Escape);

    // The sender list beside 发件人信息.
    TestUi::click(m_f->mainMenu()->Picture_menu[6]);
    SettingsMenu *menu = m_f->settingsMenu();
    QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), TestWait::Ceiling);
    hover(menu->Label_set[1]);
    SellerIdPopup *list = m_f->sellers()->userList();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWait::Ceiling);
    shot(QStringLiteral("sender_list_%1").arg(QTest::currentDataTag()));
    bool seen = false;
    for (QLabel *line : list->Label_set_user) {
        holdsItsLine(line);
        seen = seen || line->text().contains(Qingmu);
    }
    QVERIFY(seen);
    for (QLabel *item : menu->Label_set)
        holdsItsLine(item);
}

// ---- pop-ups ----------------------------------------------------------------------------------

void TestMainScreens::popUpsCloseOnEscOrAClickElsewhere_data()
{
    QTest::addColumn<QString>("popUp");
    QTest::addColumn<bool>("escape");
    for (const char *p : {"seller", "contents", "courier", "settings", "help"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, Esc").arg(QLatin1String(p)))) << QString::fromLatin1(p) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, a click elsewhere").arg(QLatin1String(p))))
            << QString::fromLatin1(p) << false;
    }
}

// The seller pop-up of a row's 我的ID, the contents-name picker, the courier picker and the two
// drop-downs of the menu close on Esc and on a click elsewhere in the window; the contents-name
// picker writes what it composed, as its band does.
void TestMainScreens::popUpsCloseOnEscOrAClickElsewhere()
{
    QFETCH(QString, popUp);
    QFETCH(bool, escape);
    m_fx->seed([] {
        addSenders();
        MainWindowFixture::addCouriers({QStringLiteral("圆通")});
        addOrders(3);
    });
    QVERIFY(TextFile::writeOneLine(m_fx->home().file(QStringLiteral("data/淘宝;qingmu_demo.njp")),
                                   QStringLiteral("0[NJF]玩具 收纳筐")));
    m_f = start();
    OrderRowPanel *r = row(2);
    QWidget *shown = nullptr;
    QString composed;
    if (popUp == u"seller") {
        clickAtPlace(r->cell("Text_Me_id"));
        shown = m_f->findChild<QWidget *>(QStringLiteral("Picture_www(23)"));
    } else if (popUp == u"contents") {
        clickAtPlace(r->Label_buy_njpm);
        ContentsNamePicker *p = m_f->orders()->editor()->contentsPicker();
        QTRY_VERIFY_WITH_TIMEOUT(p->isVisible(), TestWait::Ceiling);
        // A candidate clicked: the composed name goes into the order when the picker closes.
        QLabel *line = p->Text_buy_njpm_bx1[0];
        QTest::mouseMove(line, QPoint(3, line->height() / 2));
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(3, line->height() / 2));
        composed = p->Text_buy_njpm_edit->text();
        QCOMPARE(composed.trimmed(), QStringLiteral("玩具"));
        shown = p;
    } else if (popUp == u"courier") {
        clickAtPlace(m_f->orders()->editor()->buttons(2).W);
        shown = m_f->sellers()->courierPicker();
    } else if (popUp == u"settings") {
        TestUi::click(m_f->mainMenu()->Picture_menu[6]);
        shown = m_f->settingsMenu();
    } else {
        TestUi::click(m_f->mainMenu()->Picture_menu[7]);
        shown = m_f->findChild<QWidget *>(QStringLiteral("Picture_help_down_b"));
    }
    QVERIFY(shown);
    QTRY_VERIFY_WITH_TIMEOUT(shown->isVisible(), TestWait::Ceiling);
    if (escape) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_f.get(), Qt::Key_Escape);
    } else {
        // On the status line, away from every pop-up.
        clickAtPlace(m_f->orders()->display().frame().Lblinfo);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isVisible(), TestWait::Ceiling);
    if (popUp == u"contents") {
        // Stored and shown without the joiner's leading blank.
        QCOMPARE(r->cell("Text_buy_njpm")->text(), composed.trimmed());
        QCOMPARE(Database::scalar(QStringLiteral("select buy_njpm from order_data where id = ?"), {r->tag()}).toString(),
                 composed.trimmed());
    }
    if (popUp == u"seller")
        QVERIFY(m_fx->messages.isEmpty()); // closed, not chosen
}

// ---- keyboard -----------------------------------------------------------------------------------

// Tab leaves the goods box of 手工录入 (a tab character is no goods); Enter in the search box
// searches.
void TestMainScreens::keyboardAsOnAnyDesktop()
{
    m_fx->seed([] {
        addSenders();
        addOrders(12);
    });
    m_f = start();

    FilterBar *bar = m_f->orders()->filterBar();
    TestUi::click(bar->Label_sosuo[0]);
    bar->Text_key->setFocus();
    QTest::keyClicks(bar->Text_key, QStringLiteral("yq7"));
    QTest::keyClick(bar->Text_key, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(m_f->orders()->display().frame().Lblinfo->text(),
                              QStringLiteral("[买家ID]含[yq7]  总计1条 共1页 第1页"), TestWait::Ceiling);

    // Esc closes the print-item panel as its 关闭窗口 does.
    TestUi::click(m_f->mainMenu()->Picture_menu[6]);
    QTRY_VERIFY_WITH_TIMEOUT(m_f->settingsMenu()->isVisible(), TestWait::Ceiling);
    TestUi::click(m_f->settingsMenu()->Label_set[2]);
    PrintItemPanel *items = m_f->printItems();
    QTRY_VERIFY_WITH_TIMEOUT(items->isVisible(), TestWait::Ceiling);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : items, Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!items->isVisible(), TestWait::Ceiling);

    // 手工录入: Tab goes on from the goods box to the next field, typing no tab character.
    TestUi::click(m_f->mainMenu()->Picture_menu[0]);
    Form_sglr *entry = m_f->manualEntry()->form();
    QTRY_VERIFY_WITH_TIMEOUT(entry->isVisible(), TestWait::Ceiling);
    entry->activateWindow();
    entry->Text_buy_goods_NEW->setFocus();
    entry->Text_buy_goods_NEW->insertPlainText(QStringLiteral("北欧风棉麻收纳筐 2 35"));
    QTest::keyClick(entry->Text_buy_goods_NEW, Qt::Key_Tab);
    QCOMPARE(entry->Text_buy_goods_NEW->toPlainText(), QStringLiteral("北欧风棉麻收纳筐 2 35"));
    QVERIFY(entry->focusWidget() && entry->focusWidget() != entry->Text_buy_goods_NEW);
    entry->close();
}

// ---- font lists -------------------------------------------------------------------------------

// The font lists of the print items, the template editor, the custom text and the note format
// editor offer the names templates and formats store (楷体, 黑体, 宋体, 隶书), each once, each
// resolved to an installed face, and open wide enough to read every entry.
void TestMainScreens::fontListsOfferTheStoredNames()
{
    m_fx->seed([] { addOrders(1); });
    m_f = start();
    Form_fh_set *notes = m_f->notes()->formatEditor();
    notes->SET_fahuo(Qingmu, QString());
    const QList<QComboBox *> lists{m_f->printItems()->Combo_Font_Type,
                                   m_f->waybills()->editor()->tool()->Combo_Z_edit_fonttype,
                                   m_f->waybills()->editor()->customPanel()->Combo_fontname, notes->Combo_fh_fonttype};
    const QStringList installed = QFontDatabase::families();
    for (QComboBox *box : lists) {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        const QString what = nameOf(box) + QStringLiteral(": ") + entries.join(u',');
        QVERIFY2(entries.removeDuplicates() == 0, qPrintable(what));
        for (const QString &stored : {QStringLiteral("楷体"), QStringLiteral("黑体"), QStringLiteral("宋体"),
                                      QStringLiteral("隶书")}) {
            const auto offered = std::find_if(entries.begin(), entries.end(),
                                              [&](const QString &e) { return e.startsWith(stored.front()); });
            QVERIFY2(offered != entries.end(), qPrintable(what));
            QVERIFY2(installed.contains(FontResolver::family(*offered)), qPrintable(*offered));
        }
        // The open list shows each entry whole.
        const QFontMetrics fm(box->view()->font());
        int widest = 0;
        for (const QString &e : entries)
            widest = std::max(widest, fm.horizontalAdvance(e));
        QVERIFY2(box->view()->minimumWidth() >= widest + 2 * box->view()->frameWidth(),
                 qPrintable(QStringLiteral("%1: list %2 px, widest entry %3 px")
                                .arg(nameOf(box))
                                .arg(box->view()->minimumWidth())
                                .arg(widest)));
    }
    notes->close();
}

// ---- panels inside the window -----------------------------------------------------------------

void TestMainScreens::courierPickerInsideTheWindow_data()
{
    addSizes();
}

// The courier picker opened from the preview menu of the lowest form at the window's bottom
// right lies wholly inside the window, its close box reachable; opened from a row, its tick box
// shows its whole text.
void TestMainScreens::courierPickerInsideTheWindow()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    m_fx->seed([] {
        addSenders();
        addOrders(12);
        MainWindowFixture::installSampleTemplate(Courier);
    });
    m_f = start(screenW, screenH);
    QTest::mouseClick(m_f->viewTabs()->Label_mode[1], Qt::LeftButton);
    ListDisplay &list = m_f->orders()->display();
    // The last form that shows, at its visible bottom-right corner.
    SlotView *view = nullptr;
    QPoint at;
    const QRect area = placeInWindow(list.frame().Picture_main);
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        SlotView *v = list.row(i)->Print_Picture;
        const QRect visible = placeInWindow(v).intersected(area);
        if (v->isVisibleTo(m_f.get()) && !visible.isEmpty()) {
            view = v;
            at = v->mapFrom(m_f.get(), visible.bottomRight() - QPoint(4, 4));
        }
    }
    QVERIFY(view);
    QTest::mouseClick(view, Qt::RightButton, {}, at);
    PictureMenu *menu = m_f->previewMenus()->menu(1);
    QVERIFY(menu->isVisible());
    clickEntry(menu, 200);
    CourierPicker *picker = m_f->sellers()->courierPicker();
    QVERIFY(picker->isVisible());
    shot(QStringLiteral("courier_picker_menu_%1").arg(QTest::currentDataTag()));
    QVERIFY2(m_f->rect().contains(placeInWindow(picker)),
             qPrintable(QStringLiteral("picker at %1,%2 %3x%4 in a window of %5x%6")
                            .arg(placeInWindow(picker).x())
                            .arg(placeInWindow(picker).y())
                            .arg(picker->width())
                            .arg(picker->height())
                            .arg(m_f->width())
                            .arg(m_f->height())));
    QTest::keyClick(picker->Kdgs_List, Qt::Key_Escape);
    QVERIFY(!picker->isVisible());

    // From a row's button.
    QTest::mouseClick(m_f->viewTabs()->Label_mode[0], Qt::LeftButton);
    clickAtPlace(m_f->orders()->editor()->buttons(2).W);
    QVERIFY(picker->isVisible());
    shot(QStringLiteral("courier_picker_row_%1").arg(QTest::currentDataTag()));
    QVERIFY(m_f->rect().contains(placeInWindow(picker)));
    QVERIFY2(picker->Check_mrdj->width() >= picker->Check_mrdj->sizeHint().width(),
             qPrintable(QStringLiteral("%1 px for %2 px").arg(picker->Check_mrdj->width()).arg(picker->Check_mrdj->sizeHint().width())));
    QVERIFY(picker->rect().contains(QRect(picker->Check_mrdj->pos(), picker->Check_mrdj->size())));
}

void TestMainScreens::offsetPanelBesideItsWaybill_data()
{
    addSizes();
}

// The offset panel opened from a form's menu lies beside that form, not over it, inside the
// list, and gives the movements in millimetres beside twips.
void TestMainScreens::offsetPanelBesideItsWaybill()
{
    QFETCH(int, screenW);
    QFETCH(int, screenH);
    m_fx->seed([] {
        addSenders();
        addOrders(12);
        MainWindowFixture::installSampleTemplate(Courier);
    });
    m_f = start(screenW, screenH);
    QTest::mouseClick(m_f->viewTabs()->Label_mode[1], Qt::LeftButton);
    m_f->printRun()->Adjust_DJ = 30; // a waybill printed since the start
    ListDisplay &list = m_f->orders()->display();
    for (int s : {0, 1}) {
        SlotView *view = list.row(s)->Print_Picture;
        QVERIFY(view->isVisibleTo(m_f.get()));
        QTest::mouseClick(view, Qt::RightButton, {}, QPoint(20, 20));
        PictureMenu *menu = m_f->previewMenus()->menu(1);
        QVERIFY(menu->isVisible());
        clickEntry(menu, 900);
        OffsetPanel *panel = m_f->offsetPanel();
        QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), TestWait::Ceiling);
        QCOMPARE(panel->row(), s);
        shot(QStringLiteral("offset_panel_row%1_%2").arg(s).arg(QTest::currentDataTag()));
        const QRect form = placeInWindow(view).intersected(placeInWindow(list.frame().Picture_main));
        const QRect place = placeInWindow(panel);
        QVERIFY2(!place.intersects(form), qPrintable(QStringLiteral("panel %1,%2 %3x%4 over the form %5,%6 %7x%8")
                                                        .arg(place.x())
                                                        .arg(place.y())
                                                        .arg(place.width())
                                                        .arg(place.height())
                                                        .arg(form.x())
                                                        .arg(form.y())
                                                        .arg(form.width())
                                                        .arg(form.height())));
        QVERIFY(m_f->rect().contains(place));
        // 60 twips up: about 1.1 mm.
        QTest::mouseClick(panel->Command_print_set[0], Qt::LeftButton);
        QTest::mouseClick(panel->Command_print_set[0], Qt::LeftButton);
        QCOMPARE(panel->Label_print_set[0]->text(), QStringLiteral("-30"));
        QVERIFY2(panel->Label_print_set_mm[0]->text().contains(QStringLiteral("毫米")),
                 qPrintable(panel->Label_print_set_mm[0]->text()));
        QVERIFY(panel->Label_print_set_mm[0]->text().contains(QStringLiteral("-0.5")));
        QVERIFY(panel->Label_print_set_mm[0]->width() >= panel->Label_print_set_mm[0]->sizeHint().width());
        QTest::keyClick(panel, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!panel->isVisible(), TestWait::Ceiling);
        QCOMPARE(panel->Label_print_set[0]->text(), QStringLiteral("0"));
    }
}

// ---- the wait window ------------------------------------------------------------------------------

// A message asked for while a page is drawn (as the guide's timer asks during the page's short
// wait) is not under the wait window, which stays on top of the program's windows; the wait
// window comes back for the rest of the work and goes with it.
void TestMainScreens::waitWindowNeverOverAMessage()
{
    m_fx->seed([] {
        addSenders();
        addOrders(12);
    });
    m_f = start();
    Form_wait *wait = m_f->waitWindow();
    QVERIFY(!wait->isVisible());
    int boxes = 0;
    bool waitOverTheBox = false;
    m_fx->answerWith = [&](const ShownMessage &) {
        ++boxes;
        waitOverTheBox = wait->isVisible();
        return int(MsgBoxAnswer::OK);
    };
    bool backAfterTheBox = false;
    new OnFirstShow(wait, [&] {
        m_f->msgBox(QStringLiteral("下面软件引导您设置快递模板方案。"), MsgBoxStyle::Information,
                    QStringLiteral("Velto打单无障碍引导"));
        backAfterTheBox = wait->isVisible();
    });
    clickAtPlace(m_f->orders()->display().frame().Lab_nextpage);
    QTRY_COMPARE_WITH_TIMEOUT(boxes, 1, TestWait::Ceiling);
    QVERIFY(!waitOverTheBox);
    QVERIFY(backAfterTheBox);
    QTRY_VERIFY_WITH_TIMEOUT(!wait->isVisible(), TestWait::Ceiling);
    QCOMPARE(m_f->orders()->state().Page_now, 2);
}

// ---- after an import ------------------------------------------------------------------------------

// The end of an import lists every order in data rows: from the delivery-note view the tab strip
// comes back to 数据视图 with it.
void TestMainScreens::importEndsInTheDataView()
{
    m_fx->seed([] {
        addSenders();
        addOrders(3);
    });
    m_f = start();
    QTest::mouseClick(m_f->viewTabs()->Label_mode[2], Qt::LeftButton);
    QCOMPARE(m_f->viewTabs()->viewTop(), viewTop(ListView::DeliveryNote));
    MainImportHost host(*m_f);
    static_cast<ImportHost &>(host).listAllOrders();
    shot(QStringLiteral("after_import"));
    QCOMPARE(m_f->viewTabs()->viewTop(), viewTop(ListView::Data));
    QVERIFY(row(0)->isVisible());
    QVERIFY(row(0)->Picture_item_menu_p->isVisibleTo(m_f.get()));
    QCOMPARE(row(0)->cell("Text_buy_name")->text(), QStringLiteral("欧阳青青1"));
}

// ---- the empty-list tip -------------------------------------------------------------------------

void TestMainScreens::emptyListTipOnlyOverAnEmptyFilteredList_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("tip");
    QTest::newRow("printed orders hidden by the filter") << "printed" << true;
    QTest::newRow("a new database") << "new" << false;
    QTest::newRow("a search without hits") << "search" << false;
    QTest::newRow("a delivery-note file") << "vqf" << false;
}

// The tip "订单到哪里去了？" tells that printed orders show under 所有: it shows over an empty
// list whose filter hides stored orders, and nowhere else.
void TestMainScreens::emptyListTipOnlyOverAnEmptyFilteredList()
{
    QFETCH(QString, situation);
    QFETCH(bool, tip);
    m_fx->seed([&] {
        SettingsRow::saveColumn(QStringLiteral("SoftSet"), QStringLiteral("0|0|0|1|1|0|1"));
        addSenders();
        if (situation != u"new") {
            addOrders(3);
            if (situation == u"printed")
                Database::execute(QStringLiteral("update order_data set kd_sign = 1"));
        }
    });
    MainWindowFixture::Start how;
    const QString file = m_fx->home().file(QStringLiteral("发货.vqf"));
    if (situation == u"vqf") {
        QStringList notes;
        for (int i = 1; i <= 3; ++i)
            notes << QStringLiteral("发货单%1\r\n收件人：欧阳青青%1\r\n商品：北欧风棉麻收纳筐 x%1").arg(i);
        QVERIFY(TextFile::write(file, notes.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n\r\n\r\n")));
        how.arguments = QStringList{file};
    }
    m_f = m_fx->start(how);
    QWidget *hint = m_f->services()->panes().Picture_new_user[3];
    if (situation == u"vqf")
        QTRY_COMPARE_WITH_TIMEOUT(m_f->orders()->state().Open_mode, QStringLiteral("FHFILE"), TestWait::Ceiling);
    if (situation == u"search") {
        FilterBar *bar = m_f->orders()->filterBar();
        TestUi::click(bar->Label_sosuo[0]);
        bar->Text_key->setFocus();
        QTest::keyClicks(bar->Text_key, QStringLiteral("nobody_zz"));
        QTest::keyClick(bar->Text_key, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(m_f->orders()->display().frame().Lblinfo->text().contains(QStringLiteral("总计0条")),
                                 TestWait::Ceiling);
    }
    shot(QStringLiteral("empty_tip_%1").arg(situation));
    QCOMPARE(hint->isVisible(), tip);
    if (situation == u"vqf")
        QVERIFY(m_f->notes()->pages()->Picture_fahuo[0]->isVisible());
}

QTEST_MAIN(TestMainScreens)
#include "tst_main_screens.moc"
