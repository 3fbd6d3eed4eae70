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
#include "orders/widgets/OrderRowPanel.h"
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
    void totalsCountHandEnteredOrders();

private:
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
    w->Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    for (const auto &[row, item] : {std::pair{4, "A-收货人"}, {5, "B-手机"}, {8, "C-收货地址"}, {9, "D-商品"}}) {
        w->Combo_Excel[row]->setEditText(QString::fromUtf8(item));
        w->Combo_Excel_Click(row, QString::fromUtf8(item));
    }
    w->Combo_Excel[13]->setEditText(QStringLiteral("圆通"));
    w->Combo_Excel_Click(13, QStringLiteral("圆通"));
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
