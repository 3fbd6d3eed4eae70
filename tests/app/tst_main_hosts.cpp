// The adapters through which the subsystems reach the main window (app/Main*Host): each of their
// methods acts on the real window, on a real SQLite file: what it answers is the window's own,
// and what it does shows in the window.
#include "DemoFolder.h"
#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainCaptureHost.h"
#include "app/MainCommandHost.h"
#include "app/MainDeliveryNoteHost.h"
#include "app/MainImportHost.h"
#include "app/MainManualEntryHost.h"
#include "app/MainMenu.h"
#include "app/MainOrderListHost.h"
#include "app/MainPreviewMenuHost.h"
#include "app/MainPrintingHost.h"
#include "app/MainSellerHost.h"
#include "app/MainServicesHost.h"
#include "app/MainTemplateHost.h"
#include "app/MainWaybillHost.h"
#include "app/ProgressLine.h"
#include "app/SettingsMenu.h"
#include "capture/AreaTable.h"
#include "capture/widgets/BrowserPanes.h"
#include "ui/widgets/WebView.h"
#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/Recordset.h"
#include "common/VbTimer.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "delivery_note/widgets/NotePages.h"
#include "orders/widgets/FilterBar.h"
#include "orders/ListState.h"
#include "orders/widgets/OrderList.h"
#include "printing/widgets/Form_PrintSet.h"
#include "printing/widgets/OffsetPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "printing/PrintOptions.h"
#include "printing/widgets/PrintProgress.h"
#include "printing/widgets/PrintRun.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/PreviewMenus.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/PicturePanel.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/Ceiling.h"
#include "support/MainWindowFixture.h"
#include "support/OpenedUrls.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/WaybillOrder.h"
#include "waybill/widgets/WaybillTemplates.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Sender key shared by the seeded my_data row and by the my_id of every seeded order, so the host
// answers about senders, row sellers and note senders can all be compared with this one value.
const QString Seller = QStringLiteral("淘宝:甲店");

// Reads one column of the order row whose order_sign matches, as text. The column name is spliced
// into the SQL with arg, so it must be a literal column name from this test; the order sign is
// bound as a parameter.
QString column(const QString &orderSign, const QString &name)
{
    return Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE order_sign = ?").arg(name), {orderSign})
        .toString();
}

// The tests seed orders by order_sign, but several hosts take the row id, so this turns a sign
// such as "A1" into that id text.
QString idOf(const QString &orderSign)
{
    return column(orderSign, QStringLiteral("id"));
}

} // namespace

// One slot per host adapter. Qt Test runs init before each slot and cleanup after it, so every
// slot gets a new window over newly seeded data, and no slot depends on what another changed.
class TestMainHosts : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void captureHost();
    void commandHost();
    void deliveryNoteHost();
    void importHost();
    void manualEntryHost();
    void orderListHost();
    void previewMenuHost();
    void printingHost();
    void sellerHost();
    void servicesHost();
    void templateHost();
    void waybillHost();

private:
    // Owns the SQLite fixture and records each message the window shows in shown, which several
    // slots inspect.
    std::unique_ptr<MainWindowFixture> m_fx;
    // The main window started by the fixture, which every host under test wraps.
    std::unique_ptr<Form_Main> f;
    // Collects the URLs the window asks to open, so URL-opening host methods can be checked
    // without a browser.
    std::unique_ptr<OpenedUrls> m_opened;
};

void TestMainHosts::init()
{
    // Created before seeding and starting, because both run through this fixture.
    m_fx = std::make_unique<MainWindowFixture>();
    m_opened = std::make_unique<OpenedUrls>();
    // Everything in this lambda is written before the window starts, so the first list the window
    // builds already holds these rows.
    m_fx->seed([] {
        DemoFolder::installCouriers(QStringLiteral(VQPO_DEMO_CONTENT));
        // my_fjr here is "张甲", the value waybillHost later expects back from Delivery for this
        // sender.
        Database::execute(QStringLiteral("INSERT INTO my_data (my_idh, my_Co, my_fjr) VALUES (?, ?, ?)"),
                          {Seller, QStringLiteral("甲店"), QStringLiteral("张甲")});
        // Three unprinted orders of the seller, one without a courier, and one printed.
        const QList<QStringList> orders{
            {"A1", "木棉速递", "北京市", "北京市", "朝阳区", "望京街道1号", "0"},
            {"A2", "", "广西壮族自治区", "南宁市", "青秀区", "民族大道88号", "0"},
            {"A3", "青禾快运", "江苏省", "苏州市", "昆山市", "前进中路100号", "0"},
            {"A4", "青禾快运", "江苏省", "苏州市", "昆山市", "前进中路101号", "1"},
        };
        // NumSign counts down from 100, so A1 gets 100, A2 99, A3 98 and A4 97.
        int n = 0;
        for (const QStringList &o : orders) {
            // kd_sign comes from the last field, so only A4 is marked printed and the first list
            // holds three rows. fh_sign and dj_type are 0 for all four, and buy_end repeats the
            // city.
            TestFolder::insertRow(QStringLiteral("order_data"),
                                  {{QStringLiteral("my_id"), Seller},
                                   {QStringLiteral("order_sign"), o[0]},
                                   {QStringLiteral("NumSign"), 100 - n++},
                                   {QStringLiteral("buy_id"), QStringLiteral("buyer_") + o[0]},
                                   {QStringLiteral("buy_name"), QStringLiteral("买家") + o[0]},
                                   {QStringLiteral("buy_phone1"), QStringLiteral("13912345678")},
                                   {QStringLiteral("buy_zipcode"), QStringLiteral("100102")},
                                   {QStringLiteral("delivery"), o[1]},
                                   {QStringLiteral("buy_address_sheng"), o[2]},
                                   {QStringLiteral("buy_address_shi"), o[3]},
                                   {QStringLiteral("buy_address_xian"), o[4]},
                                   {QStringLiteral("buy_address"), o[5]},
                                   {QStringLiteral("buy_end"), o[3]},
                                   {QStringLiteral("buy_goods"), QStringLiteral("杯子 2 10.00")},
                                   {QStringLiteral("kd_sign"), o[6].toInt()},
                                   {QStringLiteral("fh_sign"), 0},
                                   {QStringLiteral("dj_type"), 0}});
        }
    });
    // Started only after seeding. The two checks below wait for start-up to finish, so no slot
    // races the window's own start-up work.
    f = m_fx->start();
    // The first list: the three unprinted orders, newest mark first.
    QCOMPARE(f->orders()->List_rs().RecordCount(), 3);
    // The start-up's last work: the service tab sent to the id list once the window painted.
    QTRY_VERIFY_WITH_TIMEOUT(WebView::locationUrl(f->browsers()->WebBrowser_www[0]).contains(QStringLiteral("refreshcode")),
                             TestWait::Ceiling);
}

void TestMainHosts::cleanup()
{
    // The window is destroyed first, while the URL recorder and the fixture it was started from
    // still exist; the fixture goes last.
    f.reset();
    m_opened.reset();
    m_fx.reset();
}

void TestMainHosts::captureHost()
{
    MainCaptureHost h(*f);
    // pageCommand hands back a writable reference, so assigning to it changes the window's g_cmd
    // directly.
    h.pageCommand() = QStringLiteral("http://shop.example/orders");
    QCOMPARE(f->g_cmd, QStringLiteral("http://shop.example/orders"));
    f->g_url = QStringLiteral("http://vendor.example");
    QCOMPARE(h.serverUrl(), QStringLiteral("http://vendor.example"));
    QCOMPARE(h.programVersion(), QStringLiteral("4.18"));

    // A zero interval is passed on unchanged as well as a non-zero one.
    h.setCaptureTimerInterval(25000);
    QCOMPARE(f->Timer_tq->Interval(), 25000);
    h.setCaptureTimerInterval(0);
    QCOMPARE(f->Timer_tq->Interval(), 0);

    h.showProgress(QStringLiteral("提示：正在搜索解码文件"));
    QVERIFY(f->progressLine()->isVisible());
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), QStringLiteral("提示：正在搜索解码文件"));
    // Besides keeping the line shown, this sets Prosess_flag to 1 and arms Timer_ys with 4000.
    h.progressShownForCapture();
    QCOMPARE(f->Prosess_flag, 1);
    QCOMPARE(f->Timer_ys->Interval(), 4000);
    h.hideProgress();
    QVERIFY(!f->progressLine()->isVisible());

    // Start-up leaves Server_ok false, so the reply check below runs while the flag is set only by
    // setServerOk.
    QVERIFY(!h.serverOk());
    h.setServerOk();
    QVERIFY(f->Server_ok);
    QVERIFY(h.serverOk());
    // A reply beginning with "[YE]" is still not accepted by this check.
    QVERIFY(!h.Server_Reply_Check(QStringLiteral("[YE]1|script")));

    QVERIFY(!f->helpMenu()->isVisible());
    h.Help_down_show();
    QVERIFY(f->helpMenu()->isVisible());

    QCOMPARE(&h.orderList(), f->orders());
    QCOMPARE(&h.sellers(), f->sellers());
    QCOMPARE(&h.areaTable(), &f->Area_table);
    // Check_Print_YN[21] is the box behind printDeliveryNotes; both states are tried so the answer
    // cannot be a constant.
    for (bool notes : {false, true}) {
        f->printItems()->Check_Print_YN[21]->setChecked(notes);
        QCOMPARE(h.printDeliveryNotes(), notes);
    }
    // Shows menu button 9 while buttons 0 and 1 are hidden, and browserButton answers with that
    // same button 9.
    h.showBrowserButton();
    MainMenu *menu = f->mainMenu();
    QVERIFY(menu->Picture_menu[9]->isVisible());
    QVERIFY(!menu->Picture_menu[0]->isVisible());
    QVERIFY(!menu->Picture_menu[1]->isVisible());
    QCOMPARE(h.browserButton(), menu->Picture_menu[9]);
    // None of the capture host's calls raised a message box.
    QVERIFY(m_fx->shown.isEmpty());
}

void TestMainHosts::commandHost()
{
    MainCommandHost h(*f);
    QCOMPARE(&h.listState(), &f->orders()->state());
    QVERIFY(f->orders()->display().row(0)->isVisible());
    // The row panels start visible from the first list; this hides them without reloading the
    // list.
    h.hideRowPanels();
    QVERIFY(!f->orders()->display().row(0)->isVisible());

    // Page 1 of the delivery-note view fills note slot 0 with the first listed order, A1, and
    // marks it finished.
    h.showinfo_fh(1);
    QCOMPARE(f->notes()->slot(0).orderSign, QStringLiteral("A1"));
    QVERIFY(f->notes()->slot(0).finished);

    h.setPageCommand(QStringLiteral("FIRST"));
    QCOMPARE(f->g_cmd, QStringLiteral("FIRST"));
    h.setCaptureTimerInterval(10000);
    QCOMPARE(f->Timer_tq->Interval(), 10000);
    // Put back to 0 so the 10000 set through the host does not stay armed for the rest of the
    // slot.
    f->Timer_tq->setInterval(0);

    f->g_url = QStringLiteral("http://vendor.example");
    h.openServerPage(QStringLiteral("/vqpo/help/help.html"));
    QCOMPARE(m_opened->urls, QStringList{QStringLiteral("http://vendor.example/vqpo/help/help.html")});
}

void TestMainHosts::deliveryNoteHost()
{
    MainDeliveryNoteHost h(*f);
    // A sender without a format of its own has the default one.
    QVERIFY(h.senderFormat(Seller).startsWith(QStringLiteral("标题[FAHUO]")));
    const QString format = QStringLiteral("发货单[FAHUO]1[FAHUO]宋体[FA]");
    h.setSenderFormat(Seller, format);
    QCOMPARE(h.senderFormat(Seller), format);
}

void TestMainHosts::importHost()
{
    MainImportHost h(*f);
    QComboBox *couriers = f->orders()->filterBar()->Combo_kdgs;
    // Starts at index 1 because the filter's first entry is not a courier (templateHost shows it
    // is "所有"), so listed holds only template names.
    QStringList listed;
    for (int i = 1; i < couriers->count(); ++i)
        listed << couriers->itemText(i);
    QVERIFY(listed.contains(DemoFolder::northCourier()));
    QCOMPARE(h.courierTemplates(), listed);
    QCOMPARE(h.areaTable(), &f->Area_table);
    // The seller's courier plan chooses.
    QVERIFY(h.courierChoiceReady());
    QString message;
    // KDFA takes the message string by reference as an out parameter and returns the courier
    // chosen for the address.
    QCOMPARE(h.KDFA(message, QStringLiteral("北京市朝阳区")), DemoFolder::northCourier());
    QCOMPARE(h.KDFA(message, QStringLiteral("广西壮族自治区南宁市")), DemoFolder::southCourier());

    PrintItemPanel *p = f->printItems();
    // Check_hb drives mergeSameReceiver. Choosing Option_jgf[1] gives goodsOnNewLine false, and
    // Text_jgf[0] and [1] become cellJoin and goodsJoin.
    p->Check_hb->setChecked(true);
    p->Option_jgf[1]->setChecked(true);
    p->Text_jgf[0]->setText(QStringLiteral("/"));
    p->Text_jgf[1]->setText(QStringLiteral(";"));
    const ImportHost::JoinSettings s = h.joinSettings();
    QVERIFY(s.mergeSameReceiver);
    QVERIFY(!s.goodsOnNewLine);
    QCOMPARE(s.cellJoin, QStringLiteral("/"));
    QCOMPARE(s.goodsJoin, QStringLiteral(";"));

    h.setNoticeLine(QStringLiteral("正在提取第3行"));
    QCOMPARE(f->services()->panes().Label_tongzhi->text(), QStringLiteral("正在提取第3行"));

    // The duration given becomes the Timer_ys interval, here 6000, and Prosess_flag goes to 1 as
    // with the capture host.
    h.showResult(QStringLiteral("提示:实提订单2个"), 6000);
    QVERIFY(f->progressLine()->isVisible());
    QCOMPARE(f->progressLine()->Label_prosess_msg->text(), QStringLiteral("提示:实提订单2个"));
    QCOMPARE(f->Timer_ys->Interval(), 6000);
    QCOMPARE(f->Prosess_flag, 1);

    // Every order, oldest first, the printed one too.
    h.listAllOrders();
    // Four records, because A4, printed and so left out of the first list, is included here.
    QCOMPARE(f->orders()->List_rs().RecordCount(), 4);
    QCOMPARE(f->orders()->display().row(0)->cell("Text_order_sign")->text(), QStringLiteral("A1"));
    QCOMPARE(f->orders()->display().row(3)->cell("Text_order_sign")->text(), QStringLiteral("A4"));
}

void TestMainHosts::manualEntryHost()
{
    MainManualEntryHost h(*f);
    // The seeded my_data row is the only sender, so the key list is exactly Seller.
    QVERIFY(h.hasSenders());
    QCOMPARE(h.senderKeys(), QStringList{Seller});
    // The courier names come back in this fixed order, north before south.
    QCOMPARE(h.deliveryListNames(), (QStringList{DemoFolder::northCourier(), DemoFolder::southCourier()}));
    QString message;
    QCOMPARE(h.KDFA(message, QStringLiteral("北京市朝阳区")), DemoFolder::northCourier());
    QCOMPARE(h.KDFA(message, QStringLiteral("广西壮族自治区南宁市")), DemoFolder::southCourier());
    QCOMPARE(h.areaTable(), &f->Area_table);

    // Shows service pane 0 and points its web view at the template download board under the server
    // URL.
    h.openTemplateDownload();
    BrowserPanes &www = *f->browsers();
    QVERIFY(www.Picture_www[0]->isVisible());
    QVERIFY(WebView::locationUrl(www.WebBrowser_www[0]).endsWith(QStringLiteral("/vqpo/board/down_board.html")));

    // The sender editor opens in place of the main window, which is hidden while it shows.
    h.openSenderEditor();
    QVERIFY(f->sellers()->myinfo()->isVisible());
    QVERIFY(!f->isVisible());
}

void TestMainHosts::orderListHost()
{
    MainOrderListHost h(*f);
    StripButton *print = f->mainMenu()->Picture_menu[2];
    // The print menu strip sits at top -960 when it looks disabled and at -480 when it looks
    // enabled.
    h.setPrintMenuDisabledLook(true);
    QCOMPARE(print->stripTop(), -960);
    h.setPrintMenuDisabledLook(false);
    QCOMPARE(print->stripTop(), -480);

    // The order without a courier gets the plan's.
    QCOMPARE(column(QStringLiteral("A2"), QStringLiteral("delivery")), QString());
    // Runs the plan over all orders. A2, in Guangxi, gets the same courier that KDFA gives for a
    // Nanning address.
    h.KDFA_All();
    QCOMPARE(column(QStringLiteral("A2"), QStringLiteral("delivery")), DemoFolder::southCourier());

    // The note pages stay shown until hideDeliveryNotePages hides them, without leaving the note
    // view.
    h.showinfo_fh(1);
    NotePages *pages = f->notePages();
    QVERIFY(f->notes()->slot(0).finished);
    QVERIFY(!pages->Picture_fahuo[0]->isHidden());
    h.hideDeliveryNotePages();
    QVERIFY(pages->Picture_fahuo[0]->isHidden());

    // Picture_new_user[3] is the panel used as the empty-filter hint.
    PicturePanel *tip = f->services()->panes().Picture_new_user[3];
    h.showEmptyFilterHint();
    QVERIFY(tip->isVisible());
    h.hideEmptyFilterHint();
    QVERIFY(!tip->isVisible());

    // The two numbers are left then top in twips: the balloon lands at left 9000 and top 420.
    h.showTip(QStringLiteral("点击这里可以进行查找方式的切换"), 9000, 420);
    QWidget *balloon = f->mainMenu()->Pic_help;
    QVERIFY(balloon->isVisible());
    QCOMPARE(Twips::top(balloon), 420);
    QCOMPARE(Twips::left(balloon), 9000);
    QVERIFY(f->mainMenu()->Label_help->text().contains(QStringLiteral("查找方式")));

    // A slot rendered from a template, and a custom item loaded from its file.
    WaybillOrder order;
    order.set(QStringLiteral("id"), idOf(QStringLiteral("A1")));
    order.set(QStringLiteral("buy_name"), QStringLiteral("买家A1"));
    // The slot must be begun for this order id and courier before WriteDj, so the render can be
    // recorded against that exact pair.
    f->orders()->display().slot(2).beginOrder(idOf(QStringLiteral("A1")), DemoFolder::northCourier());
    QCOMPARE(h.WriteDj(DemoFolder::northCourier(), Seller, 2, order), WaybillRenderer::Result::Finished);
    QVERIFY(f->orders()->display().slot(2).isRenderedFor(idOf(QStringLiteral("A1")), DemoFolder::northCourier()));
    // The caption is cleared first so the non-empty check below can only pass if Zdy_Load refilled
    // it.
    f->orders()->display().slot(2).Label_zdy[0].Caption.clear();
    // The index 2 * 10 + 0 = 20 addresses slot 2, item 0, whose caption was just cleared.
    h.Zdy_Load(DemoFolder::northCourier(), 2 * 10 + 0);
    QVERIFY(!f->orders()->display().slot(2).Label_zdy[0].Caption.isEmpty());
    // A template missing on the page: the message, then the data view and the re-fetch.
    h.templateMissing(QStringLiteral("不存在快递"));
    QVERIFY(!m_fx->shown.isEmpty());
    QVERIFY(m_fx->shown.last().contains(QStringLiteral("不存在快递 文件丢失")));

    // With no picker open the row is -1. After opening it for row 1 the host reports that row.
    QCOMPARE(h.courierPickerRow(), -1);
    h.openCourierPicker(1, idOf(QStringLiteral("A3")), Seller, QPoint(3000, 2000));
    QVERIFY(f->sellers()->courierPicker()->isVisible());
    QCOMPARE(h.courierPickerRow(), 1);
}

void TestMainHosts::previewMenuHost()
{
    MainPreviewMenuHost h(*f);
    OrderList &list = *f->orders();
    QCOMPARE(h.rowOrderId(0), idOf(QStringLiteral("A1")));
    QCOMPARE(h.rowSellerKey(0), Seller);
    QCOMPARE(h.rowBlock(1), list.display().row(1));
    QCOMPARE(h.listOrderCount(), 3);
    // Switches to the delivery-note view to read a note sender, then showinfo(1) returns to the
    // waybill view for the row checks below.
    f->showinfo_fh(1);
    QCOMPARE(h.noteSenderKey(0), Seller);
    f->showinfo(1);

    QVERIFY(!h.waybillPrintedSinceStart());
    // The answer follows printRun's Adjust_DJ: it is false at start and true once Adjust_DJ is
    // non-zero.
    f->printRun()->Adjust_DJ = 15;
    QVERIFY(h.waybillPrintedSinceStart());
    QCOMPARE(h.offsetPanel(), static_cast<QWidget *>(f->offsetPanel()));
    QCOMPARE(h.offsetPanelHomeLeft(), int(f->Set_print_Left));
    QCOMPARE(h.waybillPrinterName(), f->printSet()->Print_kd_Default_Text->text());

    // Back to "waybill not printed" in the row's order.
    Database::execute(QStringLiteral("UPDATE order_data SET kd_sign = 1 WHERE order_sign = 'A1'"));
    ListState &state = f->orders()->state();
    state.List_where.clear();
    state.List_where.add(QStringLiteral("kd_sign = 1"));
    f->refreshList();
    QCOMPARE(h.rowOrderId(0), idOf(QStringLiteral("A1")));
    // Writes kd_sign 0 back to the table for the order in row 0.
    h.markWaybillUnprinted(0);
    QCOMPARE(column(QStringLiteral("A1"), QStringLiteral("kd_sign")), QStringLiteral("0"));

    for (bool shown : {true, false}) {
        h.showSpacingButtons(shown);
        // isVisibleTo the panel is checked, so the result does not depend on whether the panel
        // itself is on screen.
        QCOMPARE(f->offsetPanel()->Command_print_set[6]->isVisibleTo(f->offsetPanel()), shown);
        QCOMPARE(f->offsetPanel()->Command_print_set[7]->isVisibleTo(f->offsetPanel()), shown);
    }
    h.showOffsetExample();
    QVERIFY(f->services()->panes().Picture_SoftSet_tx[1]->isVisible());
    h.openPrintItems();
    QVERIFY(f->printItems()->isVisible());

    // The waybill run's readiness check speaks: a waybill printer is chosen, but no offsets were
    // set for it. (Every order has its courier, so the waybill view stays.)
    Database::execute(QStringLiteral("UPDATE order_data SET delivery = ? WHERE delivery = ''"), {DemoFolder::southCourier()});
    {
        // Writes the chosen printer name to the start-up file read for the default waybill
        // printer, ending with CRLF; the scope closes the file before the run starts.
        QFile chosen(ProgramFolder::file(StartupFiles::KdDefaultFile));
        QVERIFY(chosen.open(QIODevice::WriteOnly));
        chosen.write("VqpoPdf\r\n");
    }
    f->printOptions().setWaybillPrinter(QStringLiteral("VqpoPdf"));
    // Emptied so the first message recorded can only come from this print run.
    m_fx->shown.clear();
    h.printWaybills();
    // The message may arrive after printWaybills returns, so the check polls up to
    // TestWait::Ceiling.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fx->shown.isEmpty(), TestWait::Ceiling);
    QVERIFY2(m_fx->shown.first().startsWith(QStringLiteral("您还没进行快递单默认打印机的调整！")),
             qPrintable(m_fx->shown.join(u'/')));

    h.openNoteFormat(Seller);
    QVERIFY(f->notes()->formatEditor()->isVisible());
    // The format editor is hidden and the main window shown again before the next call, so the
    // printer settings open from the normal window state.
    f->notes()->formatEditor()->hide();
    f->showMainWindow();
    h.openNotePrinterSettings();
    QVERIFY(f->printSet()->isVisible());
    QVERIFY(f->printSet()->Picture_fh_set->isVisible());
}

void TestMainHosts::printingHost()
{
    MainPrintingHost h(*f);
    QCOMPARE(&h.orders(), f->orders());
    QCOMPARE(h.printProgress(), f->printProgress());
    f->mainMenu()->Pic_help->show();
    h.hideHelpTip();
    QVERIFY(!f->mainMenu()->Pic_help->isVisible());

    // The print settings are the print options': the windows that edit them show what is set
    // there, the offsets in the printer dialog also in millimetres.
    PrintOptions &options = f->printOptions();
    Form_PrintSet *d = f->printSet();
    // Setting a value on the print options shows it in the dialog at once, with no call on the
    // dialog itself.
    options.setWaybillPrinter(QStringLiteral("VqpoPdf"));
    QCOMPARE(d->waybillPrinter(), QStringLiteral("VqpoPdf"));
    options.setOffsets(QStringLiteral("283"), QStringLiteral("-57"));
    QCOMPARE(d->Print_DJ_Text->text(), QStringLiteral("283"));
    QCOMPARE(d->Print_BJ_Text->text(), QStringLiteral("-57"));
    // Given the raw offsets 283 and -57, the millimetre fields show 5 and -1.
    QCOMPARE(d->Print_DJx_Text->text(), QStringLiteral("5"));
    QCOMPARE(d->Print_BJx_Text->text(), QStringLiteral("-1"));
    options.setCopies(QStringLiteral("3"));
    QCOMPARE(f->previewMenus()->Text_print_fs->text(), QStringLiteral("3"));
    options.setHeightScale(QStringLiteral("0.98"));
    QCOMPARE(f->printItems()->Text_print_height_bs->text(), QStringLiteral("0.98"));

    const QString b5 = QStringLiteral("B5|182|257|10318|14570|0|0|1");
    // A pipe-separated paper is accepted and its fields come back unchanged, while a string
    // without that form is refused.
    QVERIFY(h.FHPAPER(b5));
    QCOMPARE(h.paperFields().join(u'|'), b5);
    QVERIFY(!h.FHPAPER(QStringLiteral("not a paper")));

    // Slots 0 through 9 exist. Index 10 and -1 both give nullptr instead of a slot.
    QCOMPARE(h.waybillSlot(0), &f->orders()->display().slot(0));
    QCOMPARE(h.previewSlot(9), &f->orders()->display().slot(9));
    QCOMPARE(h.waybillSlot(10), nullptr);
    QCOMPARE(h.previewSlot(-1), nullptr);
    h.repaintSlot(0); // nothing to see but that it reaches the row

    f->showinfo_fh(1);
    QCOMPARE(h.noteSlot(0), &f->notes()->slot(0));
    // With one order on the page the caption reads "1/1", and the next-page click leaves Page_now
    // unchanged.
    QVERIFY(h.Fh_page(0, 1));
    QCOMPARE(f->notes()->slot(0).pageCaption, QStringLiteral("1/1"));
    const int pageBefore = f->orders()->state().Page_now;
    h.Label_fh_next_Click(); // one page only: stays
    QCOMPARE(f->orders()->state().Page_now, pageBefore);

    // guideStep reads the window's Guide_step as it stands; it is set back to 0 so the guide does
    // not stay at step 4.
    f->Guide_step = 4;
    QCOMPARE(h.guideStep(), 4);
    f->Guide_step = 0;
    h.setMenuButtonVisible(8, false);
    QVERIFY(!f->mainMenu()->Picture_menu[8]->isVisible());
    h.setMenuButtonVisible(8, true);
    QVERIFY(f->mainMenu()->Picture_menu[8]->isVisible());

    // The view shown is drawn again with what the table holds now.
    Database::execute(QStringLiteral("UPDATE order_data SET buy_name = '新名字' WHERE order_sign = 'A1'"));
    // In the note view the refresh keeps A1 in slot 0. After switching to view 0, a second refresh
    // shows the new buyer name in row 0.
    h.refreshView();
    QCOMPARE(f->notes()->slot(0).orderSign, QStringLiteral("A1"));
    f->switchView(0);
    Database::execute(QStringLiteral("UPDATE order_data SET buy_name = '又一个名字' WHERE order_sign = 'A1'"));
    h.refreshView();
    QCOMPARE(f->orders()->display().row(0)->cell("Text_buy_name")->text(), QStringLiteral("又一个名字"));

    f->printRun()->Adjust_DJ = 10;
    f->printRun()->Adjust_BJ = -20;
    f->printRun()->Adjust_scale = 0.99;
    // adjustBase copies printRun's Adjust_DJ, Adjust_BJ and Adjust_scale into up, left and scale.
    const OffsetPanelHost::Base base = h.adjustBase();
    QCOMPARE(base.up, 10.0);
    QCOMPARE(base.left, -20.0);
    QCOMPARE(base.scale, 0.99);

    f->g_url = QStringLiteral("http://vendor.example");
    h.openHelpVideo();
    QCOMPARE(m_opened->urls, QStringList{QStringLiteral("http://vendor.example/vqpo/help/Videohelp_setprinter.html")});
    h.showOffsetExample();
    QVERIFY(f->services()->panes().Picture_SoftSet_tx[1]->isVisible());
    // Starting from the example hides the example picture that showOffsetExample just showed.
    h.startFromExample();
    QVERIFY(!f->services()->panes().Picture_SoftSet_tx[1]->isVisible());

    // Passing true opens the printer dialog on its waybill part, Picture_kd_set.
    h.openPrinterDialog(true);
    QVERIFY(f->printSet()->isVisible());
    QVERIFY(f->printSet()->Picture_kd_set->isVisible());
}

void TestMainHosts::sellerHost()
{
    MainSellerHost h(*f);
    QCOMPARE(&h.senderTable(), &f->Sender_table);
    // The first row's first cell is the seeded sender key.
    QCOMPARE(h.senderTable().rows.value(0)[0], Seller);
    QCOMPARE(h.senderRecordset(), f->Fjr_rs.get());

    // The keys reach the list's seller boxes, and the filter bar is laid out again.
    FilterBar *bar = f->orders()->filterBar();
    const int placed = Twips::left(bar->Combo_kdgs);
    // The courier box is moved 600 twips out of place, so the check below can show showSellerKeys
    // laying the bar out again.
    Twips::setLeft(bar->Combo_kdgs, placed + 600);
    h.showSellerKeys({Seller});
    // The seller combo holds a leading entry plus the one key, while the seller list holds only
    // the key.
    QCOMPARE(bar->Combo_my_id->count(), 2);
    QCOMPARE(bar->Combo_my_id->itemText(1), Seller);
    QCOMPARE(bar->List_my_id->count(), 1);
    QCOMPARE(Twips::left(bar->Combo_kdgs), placed);

    QVariantList values;
    // listCondition returns the list's SQL condition and fills values with its bound values, both
    // taken from the list state.
    QCOMPARE(h.listCondition(values), f->orders()->state().List_where.sql());
    QCOMPARE(values, f->orders()->state().List_where.values());
    QCOMPARE(h.listPage(), f->orders()->state().Page_now);

    f->settingsMenu()->Set_menu_show();
    QVERIFY(f->settingsMenu()->isVisible());
    h.hideSettingsMenu();
    QVERIFY(!f->settingsMenu()->isVisible());

    h.openTemplateDownload();
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());

    // An empty second argument still opens the format editor and returns true.
    QVERIFY(h.openDeliveryNoteFormat(Seller, QString()));
    QVERIFY(f->notes()->formatEditor()->isVisible());
}

void TestMainHosts::servicesHost()
{
    MainServicesHost h(*f);
    h.setServerUrl(QStringLiteral("http://other.example"));
    QCOMPARE(f->g_url, QStringLiteral("http://other.example"));
    QCOMPARE(h.serverUrl(), QStringLiteral("http://other.example"));
    QCOMPARE(h.programVersion(), QStringLiteral("4.18"));
    // vendorPage is item 3 of the window's UpdMsg record.
    QCOMPARE(h.vendorPage(), f->UpdMsg.value(3));
    h.setOnline();
    QVERIFY(f->Server_ok);
    f->Guide_step = 2;
    QCOMPARE(h.guideStep(), 2);
    // The host hands out the window's own timer, Timer_SoftSet, not a copy.
    QCOMPARE(&h.guideTimer(), f->Timer_SoftSet);
    QCOMPARE(&h.browserPanes(), f->browsers());
    QWidget *arrows = f->orders()->display().frame().Picture_turnpage;
    arrows->show();
    h.hidePageArrows();
    QVERIFY(arrows->isHidden());
    QCOMPARE(h.offsetPanel(), static_cast<QWidget *>(f->offsetPanel()));
    QCOMPARE(h.offsetPanelHomeLeft(), int(f->Set_print_Left));

    h.openPlanPane();
    QVERIFY(f->sellers()->planPane()->isVisible());
    h.openTemplateDownload();
    QVERIFY(f->browsers()->Picture_www[0]->isVisible());
    QVERIFY(WebView::locationUrl(f->browsers()->WebBrowser_www[0]).endsWith(QStringLiteral("/vqpo/board/down_board.html")));

    // Closing through the host leaves the main window hidden.
    h.closeMainWindow();
    QVERIFY(!f->isVisible());
}

void TestMainHosts::templateHost()
{
    MainTemplateHost h(*f);
    QCOMPARE(h.courierRecordset(), f->Kdgs_rs.get());
    QCOMPARE(h.courierPanel(), static_cast<QWidget *>(f->sellers()->courierPicker()));

    // Two couriers fill the picker with two rows. The filter gets three, its leading entry plus
    // the two, and stays on "所有".
    h.showCourierLists({QStringLiteral("木棉速递"), QStringLiteral("青禾快运")});
    QListWidget *picked = f->sellers()->courierPicker()->Kdgs_List;
    QCOMPARE(picked->count(), 2);
    QComboBox *filter = f->orders()->filterBar()->Combo_kdgs;
    QCOMPARE(filter->count(), 3);
    QCOMPARE(filter->itemText(2), QStringLiteral("青禾快运"));
    QCOMPARE(filter->currentText(), QStringLiteral("所有"));
    // With no picker row selected the answer is empty. Selecting row 1 gives that row's courier.
    QCOMPARE(h.selectedTemplate(), QString());
    picked->setCurrentRow(1);
    QCOMPARE(h.selectedTemplate(), QStringLiteral("青禾快运"));

    // Marks the lists stale by setting Kdgs_loaded to "0".
    h.markCourierListsStale();
    QCOMPARE(f->Kdgs_loaded, QStringLiteral("0"));

    // Settings item 1, the print-item panel.
    h.Label_set_Click(2);
    QVERIFY(f->printItems()->isVisible());

    BrowserPanes &www = *f->browsers();
    // The service panel parts are browser pane 0, its strip Picture_www[1] and web view 0.
    const ServicePanelParts parts = h.servicePanel();
    QCOMPARE(parts.panel, www.Picture_www[0]);
    QCOMPARE(parts.strip, www.Picture_www[1]);
    QCOMPARE(parts.view, www.WebBrowser_www[0]);
    f->g_url = QStringLiteral("http://vendor.example");
    QCOMPARE(h.serverUrl(), QStringLiteral("http://vendor.example"));
    // Navigation loads the given URL as it is, into service tab 0's web view.
    h.navigateServiceTab(h.serverUrl() + QStringLiteral("/vqpo/board/down_board.html"));
    QCOMPARE(WebView::locationUrl(www.WebBrowser_www[0]), QStringLiteral("http://vendor.example/vqpo/board/down_board.html"));
    QWidget *arrows = f->orders()->display().frame().Picture_turnpage;
    arrows->show();
    h.hidePageArrows();
    QVERIFY(arrows->isHidden());
    www.Picture_www[0]->show();
    h.closeServicePanel();
    QVERIFY(!www.Picture_www[0]->isVisible());
    QCOMPARE(h.updateRecord(), f->UpdMsg);
    // A plain "OK" reply is not accepted by this check.
    QVERIFY(!h.Server_Reply_Check(QStringLiteral("OK")));
}

void TestMainHosts::waybillHost()
{
    MainWaybillHost h(*f);
    PrintItemPanel *p = f->printItems();
    // Switch 3 is turned off and switch 2 left as it was, so the settings show both states.
    p->Check_Print_YN[3]->setChecked(false);
    // The day offset comes through as the text typed, not as a number.
    p->Text_SYS_Day->setText(QStringLiteral("2"));
    const RenderSettings s = h.renderSettings();
    QVERIFY(!s.printSwitches[3]);
    QVERIFY(s.printSwitches[2]);
    QCOMPARE(s.dayOffset, QStringLiteral("2"));
    QCOMPARE(s.userFont, p->Combo_Font_Type->currentText());
    QCOMPARE(s.sizeStep, p->Combo_Font_size->currentText());

    QString key = Seller;
    // The key is passed by non-const reference. For this sender, field 2 returns my_fjr as seeded,
    // "张甲".
    QCOMPARE(h.Delivery(key, 2, QString()), QStringLiteral("张甲"));
    QCOMPARE(&h.slot(4), &f->orders()->display().slot(4));
    // slotView is row 4's Print_Picture, the widget the slot is drawn on.
    QCOMPARE(h.slotView(4), f->orders()->display().row(4)->Print_Picture);
    f->g_url = QStringLiteral("http://vendor.example");
    QCOMPARE(h.serverUrl(), QStringLiteral("http://vendor.example"));
    // Kdgs_loaded is set to "1" first, so the reset to "0" after a stored template is visible.
    f->Kdgs_loaded = QStringLiteral("1");
    h.templateStored(QStringLiteral("木棉速递"));
    QCOMPARE(f->Kdgs_loaded, QStringLiteral("0"));
}

// Builds the test executable's main, which runs each private slot between init and cleanup.
QTEST_MAIN(TestMainHosts)
#include "tst_main_hosts.moc"
