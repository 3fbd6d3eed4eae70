// The import on the real main window: a workbook made by the office imported through the
// window's own import into its database, then the order list and the hand entry used as a
// seller uses them.
#include "WorkbookMaker.h"
#include "app/MainMenu.h"
#include "common/Recordset.h"
#include "import/CalcOffice.h"
#include "import/widgets/Form_Excel.h"
#include "import/widgets/Form_sglr.h"
#include "import/widgets/ManualEntry.h"
#include "app/ProgressLine.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderRowPanel.h"
#include "printing/widgets/PrintItemPanel.h"
#include "services/widgets/NoticeLine.h"
#include "services/widgets/ServicePanes.h"
#include "services/widgets/Services.h"
#include "support/MainWindowFixture.h"
#include "support/TestUi.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString column(qint64 id, const char *name)
{
    return Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(QLatin1String(name)), {id})
        .toString();
}

qint64 idOf(const QString &name)
{
    return Database::scalar(QStringLiteral("SELECT min(id) FROM order_data WHERE buy_name = ?"), {name}).toLongLong();
}

} // namespace

class TestImportWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void splitOfAnImportedParcel();
    void mergeOfTheListBetweenTwoImports();
    void foldedLineEditedInTheEditRow();
    void totalsCountHandEnteredOrders();

private:
    // The list row that shows the order (-1: none), and the list's merge of the orders, ticked
    // in this order, by the menu's button.
    int rowOf(qint64 id) const;
    void mergeInTheList(const QList<qint64> &ids);
    // Imports the rows (收货人, 手机, 收货地址, 商品) of a workbook made for the test, mapped as a
    // seller maps them, and waits for the run to end.
    void importRows(const QVector<QVariantList> &rows);

    QTemporaryDir m_dir;
    QTemporaryDir m_profile;
    std::unique_ptr<MainWindowFixture> m_fx;
    std::unique_ptr<Form_Main> m_f;
};

void TestImportWindow::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_profile.isValid());
    CalcOffice::setProfileFolder(m_profile.path());
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
}

void TestImportWindow::cleanupTestCase()
{
    CalcOffice::instance().shutdown();
}

void TestImportWindow::init()
{
    m_fx = std::make_unique<MainWindowFixture>();
    m_fx->seed([] {
        MainWindowFixture::addCouriers({QStringLiteral("圆通")});
        MainWindowFixture::addSender(QStringLiteral("淘宝:小店"));
    });
    m_f = m_fx->start();
    m_f->show();
}

void TestImportWindow::cleanup()
{
    m_f.reset();
    m_fx.reset();
}

void TestImportWindow::importRows(const QVector<QVariantList> &rows)
{
    const QString book = m_dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentTestFunction()));
    QVector<QVariantList> sheet{{QStringLiteral("收货人"), QStringLiteral("手机"), QStringLiteral("收货地址"),
                                 QStringLiteral("商品")}};
    sheet += rows;
    QString why;
    QVERIFY2(WorkbookMaker::make(book, {{QStringLiteral("订单"), sheet}}, {}, &why), qPrintable(why));
    ExcelImport *import = m_f->excelImport();
    import->openWorkbook(book);
    Form_Excel *w = import->form();
    QVERIFY(w && w->isVisible());
    // A sheet of these titles imported before finds its map again.
    if (w->Combo_Excel_label[4]->text().isEmpty()) {
        w->Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
        for (const auto &[row, item] : {std::pair{4, "A-收货人"}, {5, "B-手机"}, {8, "C-收货地址"}, {9, "D-商品"}}) {
            w->Combo_Excel[row]->setEditText(QString::fromUtf8(item));
            w->Combo_Excel_Click(row, QString::fromUtf8(item));
        }
        w->Combo_Excel[13]->setEditText(QStringLiteral("圆通"));
        w->Combo_Excel_Click(13, QStringLiteral("圆通"));
    }
    QCOMPARE(w->Combo_Excel_label[4]->text(), QStringLiteral("A-收货人"));
    QSignalSpy done(import, &ExcelImport::importDone);
    TestUi::click(w->Command_tq_execl);
    QVERIFY(done.wait(TestWait::Ceiling * 3));
    QVERIFY2(m_fx->shown.isEmpty(), qPrintable(m_fx->shown.join(u'\n')));
    QVERIFY(m_f->isVisible());
}

// Three rows of one buyer become one parcel with the red merge mark; a click on the mark keeps
// every goods line in the order.
void TestImportWindow::splitOfAnImportedParcel()
{
    const QString street = QStringLiteral("浙江省杭州市西湖区文三路1号");
    importRows({{QStringLiteral("张三"), 13900000001.0, street, QStringLiteral("杯子 1 15")},
                {QStringLiteral("张三"), 13900000001.0, street, QStringLiteral("碗 2 20")},
                {QStringLiteral("张三"), 13900000001.0, street, QStringLiteral("托盘 1 35")}});
    const qint64 zhang = idOf(QStringLiteral("张三"));
    const QString goods = column(zhang, "buy_goods");
    for (const char *line : {"杯子 1 15", "碗 2 20", "托盘 1 35"})
        QVERIFY2(goods.contains(QString::fromUtf8(line)), qPrintable(goods));

    OrderRowPanel *row = m_f->orders()->display().row(0);
    QCOMPARE(row->tag(), QString::number(zhang));
    QCOMPARE(Twips::left(row->Picture_hb_pic), -570); // the mark shows
    TestUi::clickAtPlace(row->Picture_hb_pic);
    QTRY_COMPARE_WITH_TIMEOUT(column(zhang, "dj_type"), QStringLiteral("0"), TestWait::Ceiling);
    QCOMPARE(column(zhang, "buy_goods"), goods);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 1);
}

int TestImportWindow::rowOf(qint64 id) const
{
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        const OrderRowPanel *row = m_f->orders()->display().row(i);
        if (row->isVisible() && row->tag() == QString::number(id))
            return i;
    }
    return -1;
}

void TestImportWindow::mergeInTheList(const QList<qint64> &ids)
{
    for (qint64 id : ids) {
        const int row = rowOf(id);
        QVERIFY2(row >= 0, qPrintable(QString::number(id)));
        TestUi::clickAtPlace(m_f->orders()->display().row(row)->Check_select);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_f->orders()->state().Select_ids,
                              QStringLiteral("|%1|%2").arg(ids.value(0)).arg(ids.value(1)), TestWait::Ceiling);
    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[3]);
    QTRY_COMPARE_WITH_TIMEOUT(column(ids.value(1), "dj_type"), QStringLiteral("-1"), TestWait::Ceiling);
}

// Two buyers at one address, without number columns, merged in the list; the sheet imported
// again, grown by a row of the main's buyer, with goods joined by "；": the two rows are known
// (the merge rewrote where they came from in the orders), the new row's goods go on a line of
// their own, and the split gives each order its own goods.
void TestImportWindow::mergeOfTheListBetweenTwoImports()
{
    const QString street = QStringLiteral("浙江省杭州市西湖区文三路8号");
    const QVariantList yi{QStringLiteral("冯一"), 13900000011.0, street, QStringLiteral("货N1 1 10")};
    const QVariantList er{QStringLiteral("冯二"), 13900000012.0, street, QStringLiteral("货N2 1 20")};
    importRows({yi, er});
    const qint64 fengYi = idOf(QStringLiteral("冯一"));
    const qint64 fengEr = idOf(QStringLiteral("冯二"));
    mergeInTheList({fengYi, fengEr});
    QCOMPARE(column(fengYi, "buy_goods"), QStringLiteral("货N1 1 10\r\n货N2 1 20"));
    QCOMPARE(column(fengYi, "hb_dj_id"), QStringLiteral("|%1").arg(fengEr));

    PrintItemPanel *join = m_f->printItems();
    join->Option_jgf[1]->setChecked(true);
    join->Text_jgf[1]->setText(QStringLiteral("；"));
    importRows({yi, er, {QStringLiteral("冯一"), 13900000011.0, street, QStringLiteral("货N3 1 30")}});
    QCOMPARE(m_f->progressLine()->Label_prosess_msg->text(),
             QStringLiteral("提示:Excedl中共有订单3个，实提订单0个，合并订单1个，重复订单2个。  "));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
    QCOMPARE(column(fengYi, "buy_goods"), QStringLiteral("货N1 1 10\r\n货N2 1 20\r\n货N3 1 30"));

    const int row = rowOf(fengYi);
    QVERIFY(row >= 0);
    TestUi::clickAtPlace(m_f->orders()->display().row(row)->Picture_hb_pic);
    QTRY_COMPARE_WITH_TIMEOUT(column(fengYi, "dj_type"), QStringLiteral("0"), TestWait::Ceiling);
    QCOMPARE(column(fengYi, "buy_goods"), QStringLiteral("货N1 1 10\r\n货N3 1 30"));
    QCOMPARE(column(fengEr, "buy_goods"), QStringLiteral("货N2 1 20"));
    QCOMPARE(column(fengEr, "dj_type"), QStringLiteral("0"));
}

// Two orders merged in the list; the folded order's line corrected in the edit row, then the
// merge split by a click on its mark: the correction is the folded order's, and its old line
// is nowhere.
void TestImportWindow::foldedLineEditedInTheEditRow()
{
    const QVector<QVariantList> rows{
        {QStringLiteral("张三"), 13900000001.0, QStringLiteral("浙江省杭州市西湖区文三路1号"), QStringLiteral("T恤")},
        {QStringLiteral("李四"), 13900000002.0, QStringLiteral("广东省广州市天河区体育西路1号"), QStringLiteral("帽子 x2")}};
    importRows(rows);
    const qint64 zhang = idOf(QStringLiteral("张三"));
    const qint64 li = idOf(QStringLiteral("李四"));
    mergeInTheList({zhang, li});
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤\r\n帽子 x2"));

    int row = rowOf(zhang);
    QVERIFY(row >= 0);
    OrderEditor *editor = m_f->orders()->editor();
    TestUi::clickAtPlace(editor->buttons(row).E);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->buttons(row).S->isHidden(), TestWait::Ceiling);
    QPlainTextEdit *goods = editor->goodsEditor();
    TestUi::clickAtPlace(goods);
    QTest::keyClick(goods, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(goods, Qt::Key_Backspace);
    QTest::keyClicks(goods, QStringLiteral("3"));
    QCOMPARE(goods->toPlainText(), QStringLiteral("T恤\n帽子 x3"));
    m_fx->answer = MsgBoxAnswer::Yes;
    TestUi::clickAtPlace(editor->buttons(row).S);
    QTRY_COMPARE_WITH_TIMEOUT(column(zhang, "buy_goods"), QStringLiteral("T恤\r\n帽子 x3"), TestWait::Ceiling);
    QCOMPARE(m_fx->shown.size(), 1); // 确定要更改记录吗?

    row = rowOf(zhang);
    QVERIFY(row >= 0);
    TestUi::clickAtPlace(m_f->orders()->display().row(row)->Picture_hb_pic);
    QTRY_COMPARE_WITH_TIMEOUT(column(zhang, "dj_type"), QStringLiteral("0"), TestWait::Ceiling);
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤"));
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("帽子 x3"));

    // The sheet again: its rows are known as they were imported, whatever the list did since.
    m_fx->shown.clear();
    m_fx->messages.clear();
    importRows(rows);
    QCOMPARE(m_f->progressLine()->Label_prosess_msg->text(),
             QStringLiteral("提示:Excedl中共有订单2个，实提订单0个，合并订单0个，重复订单2个。  "));
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤"));
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("帽子 x3"));
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
}

// The totals an import leaves in the notice line count an order entered by hand afterwards.
void TestImportWindow::totalsCountHandEnteredOrders()
{
    importRows({{QStringLiteral("张三"), 13900000001.0, QStringLiteral("浙江省杭州市西湖区文三路1号"),
                 QStringLiteral("杯子 1 15")}});
    NoticeLine *line = m_f->services()->panes().Label_tongzhi;
    QCOMPARE(line->text(), QStringLiteral("总计订单：1  已打印：0  未打印：1    "));

    TestUi::clickAtPlace(m_f->mainMenu()->Picture_menu[0]);
    Form_sglr *form = m_f->manualEntry()->form();
    QTRY_VERIFY_WITH_TIMEOUT(form && form->isVisible(), TestWait::Ceiling);
    form->Text_Me_id_NEW->setText(QStringLiteral("淘宝:小店"));
    form->Text_buy_name_NEW->setText(QStringLiteral("李四"));
    form->Text_buy_address_NEW->setText(QStringLiteral("广东省广州市天河区体育西路1号"));
    form->Combo_kdgs->setEditText(QStringLiteral("圆通"));
    TestUi::clickAtPlace(form->Command_save_close);
    QTRY_VERIFY_WITH_TIMEOUT(m_f->isVisible(), TestWait::Ceiling);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toInt(), 2);
    QCOMPARE(line->text(), QStringLiteral("总计订单：2  已打印：0  未打印：2    "));
}

QTEST_MAIN(TestImportWindow)
#include "tst_import_window.moc"
