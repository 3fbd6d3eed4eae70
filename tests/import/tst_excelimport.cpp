// The spreadsheet import end to end against a real headless office: workbooks made by the
// office, read into the import window, mapped, imported into a real database, and written back.
#include "FakeImportHost.h"
#include "OwnOffice.h"
#include "ShortSheets.h"
#include "WorkbookMaker.h"
#include "common/Md5.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/VbTimer.h"
#include "import/CalcOffice.h"
#include "import/CalcWorkbook.h"
#include "import/ColumnMap.h"
#include "import/OfficeProfile.h"
#include "import/WorkbookLock.h"
#include "import/widgets/ExcelImport.h"
#include "import/widgets/Form_Excel.h"
#include "import/widgets/ImportProgress.h"
#include "orders/EditFields.h"
#include "orders/ListCondition.h"
#include "orders/OrderDeletion.h"
#include "printing/PrintSignTj.h"
#include "orders/OrderMerge.h"
#include "support/Ceiling.h"
#include "support/FakeShell.h"
#include "support/RealInput.h"
#include "support/Tools.h"
#include "support/TestFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <thread>
#include <poll.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <unistd.h>

using ShortSheets::shortBook;
using ShortSheets::tableDump;

namespace {

// A shell whose message boxes can be answered one by one.
class Shell : public FakeShell
{
public:
    std::function<int(const QString &prompt)> reply;
    int msgBox(const QString &prompt, int style, const QString &title) override
    {
        const int fallback = FakeShell::msgBox(prompt, style, title);
        return reply ? reply(prompt) : fallback;
    }
};

QVariantList titleRow()
{
    QVariantList t{QStringLiteral("序号"),     QVariant(),
                   QStringLiteral("收货人"),   QStringLiteral("电话"),
                   QStringLiteral("收货地址"), QStringLiteral("商品"),
                   QStringLiteral("留言"),     QStringLiteral("快递公司"),
                   QStringLiteral("下单日期"), QStringLiteral("数量")};
    for (int c = 11; c <= 27; ++c)
        t << QStringLiteral("列%1").arg(c);
    t << QStringLiteral("备注");
    return t;
}

QVariantList order(const QVariant &sign, const QString &name, const QVariant &phone, const QString &address,
                   const QString &goods, const QString &message)
{
    return {sign, QVariant(), name, phone, address, goods, message, QVariant(), QDate(2024, 1, 5), 2};
}

QVector<WorkbookMaker::Sheet> ordersBook()
{
    QVector<QVariantList> rows{titleRow(),
                               order(1001, QStringLiteral("张三"), 13800138000.0,
                                     QStringLiteral("浙江省杭州市西湖区文三路100号"), QStringLiteral("T恤"),
                                     QStringLiteral("加急")),
                               {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("袜子")},
                               order(1003, QStringLiteral("李四"), QStringLiteral("021-12345678"),
                                     QStringLiteral("中关村大街1号"), QStringLiteral("帽子"), QString()),
                               order(1004, QStringLiteral("李四"), QStringLiteral("021-12345678"),
                                     QStringLiteral("中关村大街1号"), QStringLiteral("围巾"), QStringLiteral("周末送")),
                               {},
                               order(1006, QStringLiteral("O'Brien"), 13900000000.0,
                                     QStringLiteral("上海市浦东新区世纪大道8号"), QStringLiteral("书"), QString())};
    rows.last() << QVariantList(17) << QStringLiteral("备注AB");
    return {{QStringLiteral("订单"), rows}, {QStringLiteral("Sheet2"), {{QStringLiteral("别的")}}}};
}

// A sheet with the address in parts on some rows and whole on others, a continuation row and
// two rows of one receiver.
QVector<WorkbookMaker::Sheet> partsBook()
{
    const QString wangjing = QStringLiteral("望京街道阜通东大街6号1201");
    return {
        {QStringLiteral("订单"),
         {{QStringLiteral("订单号"), QStringLiteral("收货人"), QStringLiteral("电话"), QStringLiteral("省"),
           QStringLiteral("市"), QStringLiteral("区"), QStringLiteral("地址"), QStringLiteral("商品")},
          {QStringLiteral("TB1"), QStringLiteral("林小雨"), 13912345678.0, QStringLiteral("北京市"),
           QStringLiteral("北京市"), QStringLiteral("朝阳区"), wangjing, QStringLiteral("玩具收纳筐 x2")},
          {QStringLiteral("TB2"), QStringLiteral("王五"), 13700000000.0, QVariant(), QVariant(), QVariant(),
           QStringLiteral("浙江省杭州市西湖区文三路100号"), QStringLiteral("北欧风棉麻靠垫")},
          {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
           QStringLiteral("袜子 3")},
          {QStringLiteral("TB4"), QStringLiteral("林小雨"), 13912345678.0, QStringLiteral("北京市"),
           QStringLiteral("北京市"), QStringLiteral("朝阳区"), wangjing, QStringLiteral("北欧风棉麻抱枕")},
          {QStringLiteral("TB5"), QStringLiteral("张三"), 13800000000.0, QVariant(), QVariant(), QVariant(),
           QStringLiteral("上海市浦东新区世纪大道8号"), QStringLiteral("T恤 2 35")},
          {QStringLiteral("TB6"), QStringLiteral("李四"), 13600000000.0, QStringLiteral("广东省"),
           QStringLiteral("广州市"), QStringLiteral("天河区"), QStringLiteral("体育西路1号"), QStringLiteral("书")}}}};
}

// Fifty rows of ten buyers, five rows each, with the address in one column as most exports
// have it; the order numbers in column A.
QVector<WorkbookMaker::Sheet> fiftyRowsBook()
{
    QVector<QVariantList> rows{{QStringLiteral("订单号"), QStringLiteral("收货人"), QStringLiteral("手机"),
                                QStringLiteral("收货地址"), QStringLiteral("商品")}};
    for (int r = 0; r < 50; ++r) {
        const int buyer = r / 5;
        const QString street = buyer % 2 ? QStringLiteral("广东省广州市天河区体育西路%1号")
                                         : QStringLiteral("浙江省杭州市西湖区文三路%1号");
        rows.append({QStringLiteral("SG202412140%1").arg(r, 2, 10, QLatin1Char('0')),
                     QStringLiteral("买家%1").arg(buyer), 13900000000.0 + buyer, street.arg(buyer + 1),
                     QStringLiteral("商品%1 1").arg(r)});
    }
    return {{QStringLiteral("订单"), rows}};
}


// The map row of importShort's numbers that maps 订单号 as 序号 and 编号 as 买家公司或订单编号.
constexpr int BothNumbers = -1;


// Every column of every stored order, one line per order.
QStringList orderTable()
{
    QStringList out;
    QSqlQuery q = Database::query(QStringLiteral("SELECT * FROM order_data ORDER BY id"));
    while (q.next()) {
        QStringList values;
        for (int c = 0; c < q.record().count(); ++c)
            values << q.value(c).toString();
        out << values.join(u'|');
    }
    return out;
}

QString column(qint64 id, const char *name)
{
    return Database::scalar(QStringLiteral("SELECT %1 FROM order_data WHERE id = ?").arg(QLatin1String(name)), {id})
        .toString();
}

qint64 orderCount()
{
    return Database::scalar(QStringLiteral("SELECT count(*) FROM order_data")).toLongLong();
}

qint64 idOf(const QString &name)
{
    return Database::scalar(QStringLiteral("SELECT min(id) FROM order_data WHERE buy_name = ?"), {name}).toLongLong();
}

// Counts the key releases the program gets.
class KeyCounter : public QObject
{
public:
    explicit KeyCounter(int &released)
        : m_released(released)
    {}
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::KeyRelease && watched->isWidgetType() && !static_cast<QKeyEvent *>(e)->isAutoRepeat())
            ++m_released;
        return false;
    }

private:
    int &m_released;
};

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(int &paints)
        : m_paints(paints)
    {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++m_paints;
        return false;
    }

private:
    int &m_paints;
};

} // namespace

class TestExcelImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void mappingWithoutWorkbook();
    void startChecks_data();
    void startChecks();
    void listsSheetsAndColumns();
    void sameTitlesSameKeyAndRestore();
    void importsOrders_data();
    void importsOrders();
    void secondImportChangesNothing();
    void fiftyRowsTwice_data();
    void fiftyRowsTwice();
    void mergeIntoTypedOrder_data();
    void mergeIntoTypedOrder();
    void secondImportIntoAnotherSellersOrder();
    void splitOfImportedOrders();
    void importIntoAMergeOfTheList();
    void goodsOnlyRowsFollowTheRowAbove();
    void enterInAMappingBox();
    void listChoiceMapsTheColumn_data();
    void listChoiceMapsTheColumn();
    void printBookingWaitsForTheRun();
    void officeKilledDuringTheRun();
    void officeKilledAtTheWriteBack_data();
    void officeKilledAtTheWriteBack();
    void officeKilledWhileTheSellerIsAsked();
    void courierPlanOnClick_data();
    void courierPlanOnClick();
    void workbookOpenElsewhere();
    void lockOwners_data();
    void lockOwners();
    void lockWhileAnotherOfficeRuns_data();
    void lockWhileAnotherOfficeRuns();
    void lockOfAKilledOffice_data();
    void lockOfAKilledOffice();
    void ordersNotStoredLeaveTheWorkbookAsItWas();
    void unreadableWorkbooks_data();
    void unreadableWorkbooks();
    void emptySheet();
    void mapFileThatCannotBeWritten();
    void hundredThousandRows();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void make(const QString &name, const QVector<WorkbookMaker::Sheet> &sheets, const QString &password = {});
    Form_Excel &open(const QString &name);
    void pick(Form_Excel &w, int row, const QString &item);
    void mapOrders(Form_Excel &w);
    // The seller 淘宝:小店 and each (row, column) of `map`, picked and typed as a user does.
    void mapColumns(Form_Excel &w, const QList<QPair<int, QString>> &map);
    // Makes a short sheet (shortBook) and imports it, its order numbers mapped to `numberRow`
    // (0: not mapped; BothNumbers) and its orders under `sender`.
    void importShort(const QString &name, const QStringList &orders, int numberRow = 1,
                     const QString &sender = QStringLiteral("淘宝:小店"));

    QTemporaryDir m_dir;
    QTemporaryDir m_profile;
    std::unique_ptr<TestFolder> m_home;
    std::unique_ptr<Shell> m_shell;
    std::unique_ptr<FakeImportHost> m_host;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<ExcelImport> m_import;
};

void TestExcelImport::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_profile.isValid());
    CalcOffice::setProfileFolder(m_profile.path());
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
    make(QStringLiteral("orders.xlsx"), ordersBook());
    make(QStringLiteral("orders.ods"), ordersBook());
}

void TestExcelImport::cleanupTestCase()
{
    CalcOffice::instance().shutdown();
}

void TestExcelImport::init()
{
    m_home = std::make_unique<TestFolder>();
    QVERIFY(m_home->isOpen());
    m_shell = std::make_unique<Shell>();
    m_host = std::make_unique<FakeImportHost>();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_shell->setWindow(m_window.get());
    m_import = std::make_unique<ExcelImport>(*m_shell, *m_host, m_window.get());
}

void TestExcelImport::cleanup()
{
    m_import.reset();
    m_window.reset();
    m_host.reset();
    m_shell.reset();
    m_home.reset();
}

void TestExcelImport::make(const QString &name, const QVector<WorkbookMaker::Sheet> &sheets, const QString &password)
{
    QString why;
    QVERIFY2(WorkbookMaker::make(path(name), sheets, password, &why), qPrintable(why));
}

Form_Excel &TestExcelImport::open(const QString &name)
{
    m_import->openWorkbook(path(name));
    return *m_import->form();
}

void TestExcelImport::pick(Form_Excel &w, int row, const QString &item)
{
    QVERIFY2(w.Combo_Excel[row]->findText(item) >= 0, qPrintable(item));
    w.Combo_Excel_Click(row, item);
}

void TestExcelImport::mapOrders(Form_Excel &w)
{
    w.Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    pick(w, 1, QStringLiteral("A-序号"));
    pick(w, 2, QStringLiteral("G-留言"));
    pick(w, 2, QStringLiteral("I-下单日期"));
    pick(w, 4, QStringLiteral("C-收货人"));
    pick(w, 5, QStringLiteral("D-电话"));
    pick(w, 8, QStringLiteral("E-收货地址"));
    pick(w, 9, QStringLiteral("F-商品"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("E-收货地址"));
    pick(w, 13, QStringLiteral("圆通"));
    pick(w, 13, QStringLiteral("申通快递"));
    w.Combo_Excel[13]->setEditText(QStringLiteral("申通快递"));
}

void TestExcelImport::mapColumns(Form_Excel &w, const QList<QPair<int, QString>> &map)
{
    w.Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    for (const auto &[row, item] : map) {
        pick(w, row, item);
        w.Combo_Excel[row]->setEditText(item);
    }
}

void TestExcelImport::importShort(const QString &name, const QStringList &orders, int numberRow,
                                  const QString &sender)
{
    make(name, shortBook(orders));
    Form_Excel &w = open(name);
    // A sheet of these titles imported before finds its map again.
    if (w.Combo_Excel_label[4]->text().isEmpty()) {
        QList<QPair<int, QString>> map{{4, "B-收货人"}, {5, "C-手机"}, {8, "D-收货地址"}, {9, "E-商品"}};
        if (numberRow == BothNumbers)
            map << QPair<int, QString>{1, "A-订单号"} << QPair<int, QString>{3, "F-编号"};
        else if (numberRow > 0)
            map.prepend({numberRow, "A-订单号"});
        mapColumns(w, map);
        w.Combo_shopName->setEditText(sender);
        pick(w, 13, QStringLiteral("圆通"));
    }
    if (numberRow != 0)
        QCOMPARE(w.Combo_Excel_label[std::max(numberRow, 1)]->text(), QStringLiteral("A-订单号"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
}

void TestExcelImport::mappingWithoutWorkbook()
{
    Form_Excel w(*m_import, *m_shell);
    for (QComboBox *box : w.Combo_Excel)
        box->addItems({QStringLiteral("A-姓名"), QStringLiteral("C-名"), QStringLiteral("D-数量=2")});
    w.Combo_Excel_Click(4, QStringLiteral("A-姓名"));
    w.Combo_Excel_Click(4, QStringLiteral("C-名"));
    QCOMPARE(w.Combo_Excel_label[4]->text(), QStringLiteral("A-姓名 + C-名"));
    QCOMPARE(ColumnMap::record(4, w.mappings()[4]), QStringLiteral("|||4 Notes:买家姓名 = A-姓名 + C-名///3 = A + C"));
    // The template row keeps only its last choice.
    w.Combo_Excel_Click(13, QStringLiteral("圆通"));
    w.Combo_Excel_Click(13, QStringLiteral("申通快递"));
    QCOMPARE(w.Combo_Excel_label[13]->text(), QStringLiteral("申通快递"));
    // A title holding a separator of the map is refused with a message.
    w.Combo_Excel_Click(4, QStringLiteral("D-数量=2"));
    QCOMPARE(w.Combo_Excel_label[4]->text(), QStringLiteral("A-姓名 + C-名"));
    QCOMPARE(m_shell->messages.size(), 1);
    QVERIFY(m_shell->messages[0].endsWith(QStringLiteral("|16|Excel提取编辑")));
    // "清空" empties the mapping and leaves the box text.
    w.Combo_Excel[4]->setEditText(QStringLiteral("C-名"));
    w.Command_excel_xm_cz_Click(4);
    QCOMPARE(w.Combo_Excel_label[4]->text(), QString());
    QCOMPARE(w.Combo_Excel[4]->currentText(), QStringLiteral("C-名"));
}

void TestExcelImport::startChecks_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("addressRow"); // -1: every address row unset
    QTest::addColumn<bool>("chosen");    // the address row's column chosen, not only shown in its box
    QTest::addColumn<bool>("templates");
    QTest::addColumn<QString>("message"); // "": starts
    QTest::newRow("no sender") << "" << 8 << true << true
                               << "[发货人公司\\店名\\ID]不能空，如果选项中没有，请直接填写！";
    QTest::newRow("no address") << "店" << -1 << true << true << "地址不能空，请匹配！";
    QTest::newRow("address shown in its box, never chosen") << "店" << 8 << false << true << "地址不能空，请匹配！";
    QTest::newRow("no template at all") << "店" << 10 << true << false << "请选择快递单模版，如果没有，请先下载模版！";
    QTest::newRow("province only, no template: the courier plan chooses") << "店" << 10 << true << true << "";
}

void TestExcelImport::startChecks()
{
    QFETCH(QString, sender);
    QFETCH(int, addressRow);
    QFETCH(bool, chosen);
    QFETCH(bool, templates);
    QFETCH(QString, message);
    Form_Excel w(*m_import, *m_shell);
    m_import->state().Excel_Headers = QStringLiteral("|姓名|省");
    w.Combo_ExcelSheet->setEditText(QStringLiteral("Sheet1"));
    if (templates)
        w.Combo_Excel[13]->addItems({QStringLiteral("圆通"), QStringLiteral("申通快递")});
    for (int i = 0; i < ColumnMap::Rows; ++i)
        w.Combo_Excel[i]->setEditText(ColumnMap::rows()[i].unset);
    if (addressRow >= 0) {
        w.Combo_Excel[addressRow]->setEditText(QStringLiteral("B-省"));
        if (chosen)
            w.Combo_Excel_label[addressRow]->setText(QStringLiteral("B-省"));
    }
    w.Combo_shopName->setEditText(sender);
    w.show();
    w.Command_tq_execl_Click();
    const QString key = ColumnMap::mapKey(QStringLiteral("|姓名|省"));
    if (!message.isEmpty()) {
        QCOMPARE(m_shell->messages, QStringList{message + QStringLiteral("|16|Excel提取编辑")});
        QVERIFY(w.isVisible());
        QVERIFY(!ColumnMap::exists(key));
        QCOMPARE(m_import->Timer_excel_tq->Interval(), 0);
        return;
    }
    QVERIFY(m_shell->messages.isEmpty());
    QVERIFY(!w.isVisible());
    QCOMPARE(w.Combo_Excel_label[13]->text(), QString());
    QCOMPARE(w.Combo_Excel[13]->currentText(), QStringLiteral("请选择..."));
    QCOMPARE(m_import->state().Code_Key, key);
    QCOMPARE(m_import->state().Excel_Sheet_Name, QStringLiteral("Sheet1"));
    QCOMPARE(ColumnMap::load(key), w.Text_jg->text());
    QVERIFY(w.Text_jg->text().startsWith(QStringLiteral("店|||0 Notes:终到地 = ///15 = |||")));
    QVERIFY(w.Text_jg->text().contains(QStringLiteral("|||13 Notes:快递模板 = ///14 = |||")));
    QCOMPARE(m_import->Timer_excel_tq->Interval(), 10);
    m_import->Timer_excel_tq->setInterval(0);
}

void TestExcelImport::listsSheetsAndColumns()
{
    Form_Excel &w = open(QStringLiteral("orders.xlsx"));
    QVERIFY(w.isVisible());
    QVERIFY(m_shell->calls.contains(QStringLiteral("hide")));
    QVERIFY(w.Frame_tq->isEnabled());
    QVERIFY(!w.Picture_ing->isVisible());
    QCOMPARE(w.Label_file->text(), path(QStringLiteral("orders.xlsx")));
    QCOMPARE(w.Combo_ExcelSheet->count(), 2);
    QCOMPARE(w.Combo_ExcelSheet->itemText(1), QStringLiteral("Sheet2"));
    QCOMPARE(w.Combo_ExcelSheet->currentText(), QStringLiteral("订单"));
    QCOMPARE(w.Command_bmqr_Tag, QStringLiteral("订单 1"));
    QCOMPARE(w.Label_excel_ts->text(), QStringLiteral("6"));

    const ImportState &s = m_import->state();
    QVERIFY(s.Excel_Headers.startsWith(
        QStringLiteral("|序号||收货人|电话|收货地址|商品|留言|快递公司|下单日期|数量|列11|")));
    QVERIFY(s.Excel_Headers.endsWith(QStringLiteral("|列27|备注")));
    QCOMPARE(s.Code_Key, MD5_String(QStringLiteral("Excel") + s.Excel_Headers));
    QCOMPARE(s.Excel_Engine, QStringLiteral("LibreOffice"));
    QVERIFY(!s.Excel_Opened);
    QVERIFY(!s.Excel_Book);

    // 28 columns: the write-back rows offer all, the others all but "快递公司".
    QCOMPARE(w.Combo_Excel[14]->count(), 28);
    QCOMPARE(w.Combo_Excel[15]->count(), 28);
    QCOMPARE(w.Combo_Excel[0]->count(), 27);
    QCOMPARE(w.Combo_Excel[12]->count(), 27);
    QCOMPARE(w.Combo_Excel[4]->itemText(1), QStringLiteral("B-"));
    QCOMPARE(w.Combo_Excel[4]->itemText(26), QStringLiteral("AB-备注"));
    QVERIFY(w.Combo_Excel[4]->findText(QStringLiteral("H-快递公司")) < 0);
    QCOMPARE(w.Combo_Excel[14]->itemText(7), QStringLiteral("H-快递公司"));
    QCOMPARE(w.Combo_Excel[13]->count(), 2);
    QCOMPARE(w.Combo_Excel[13]->itemText(0), QStringLiteral("圆通"));
    QCOMPARE(w.Combo_Excel[0]->currentText(), QString());
    for (int i = 1; i <= 13; ++i)
        QCOMPARE(w.Combo_Excel[i]->currentText(), QStringLiteral("请选择..."));
    QCOMPARE(w.Combo_Excel[14]->currentText(), QStringLiteral("默认不用选择"));
    QCOMPARE(w.Combo_Excel[15]->currentText(), QStringLiteral("默认不用选择"));

    // Another sheet chosen: read again when a mapping box gets the focus.
    w.Combo_ExcelSheet->setEditText(QStringLiteral("sheet2"));
    w.Combo_Excel_GotFocus(3);
    QCOMPARE(w.Combo_ExcelSheet->currentText(), QStringLiteral("Sheet2"));
    QCOMPARE(w.Command_bmqr_Tag, QStringLiteral("Sheet2 1"));
    QCOMPARE(w.Combo_Excel[4]->count(), 1);
    QCOMPARE(w.Combo_Excel[4]->itemText(0), QStringLiteral("A-别的"));
    // A sheet name that names no sheet leaves the lists empty.
    w.Combo_ExcelSheet->setEditText(QStringLiteral("没有"));
    w.Command_bmqr_Click();
    QCOMPARE(w.Combo_Excel[4]->count(), 0);
    QCOMPARE(w.Label_excel_ts->text(), QStringLiteral("0"));
    QCOMPARE(m_import->state().Code_Key, MD5_String(QStringLiteral("Excel")));
}

void TestExcelImport::sameTitlesSameKeyAndRestore()
{
    Form_Excel &x = open(QStringLiteral("orders.xlsx"));
    const QString key = m_import->state().Code_Key;
    mapOrders(x);
    QVERIFY(ColumnMap::save(key, ColumnMap::text(QStringLiteral("淘宝:小店"), x.mappings()), "test"));

    // The same titles in another workbook and format: the same key, and the map comes back.
    Form_Excel &o = open(QStringLiteral("orders.ods"));
    QCOMPARE(m_import->state().Code_Key, key);
    QCOMPARE(o.Combo_shopName->currentText(), QStringLiteral("淘宝:小店"));
    QCOMPARE(o.Combo_Excel_label[4]->text(), QStringLiteral("C-收货人"));
    QCOMPARE(o.Combo_Excel[4]->currentText(), QStringLiteral("C-收货人"));
    QCOMPARE(o.Combo_Excel_label[2]->text(), QStringLiteral("G-留言 + I-下单日期"));
    QCOMPARE(o.Combo_Excel_label[13]->text(), QStringLiteral("申通快递"));

    // Titles in rows 1 and 2 alike: the same key for title row 2, but no map restored there.
    make(QStringLiteral("twice.ods"), {{QStringLiteral("S"), {titleRow(), titleRow()}}});
    Form_Excel &t = open(QStringLiteral("twice.ods"));
    QCOMPARE(m_import->state().Code_Key, key);
    QCOMPARE(t.Combo_Excel_label[4]->text(), QStringLiteral("C-收货人"));
    for (QLabel *l : t.Combo_Excel_label)
        l->clear();
    t.Combo_shopName->setEditText(QString());
    t.Text_line->setText(QStringLiteral("2"));
    t.Command_bmqr_Click();
    QCOMPARE(m_import->state().Code_Key, key);
    QCOMPARE(t.Combo_Excel_label[4]->text(), QString());
    QCOMPARE(t.Combo_shopName->currentText(), QString());
    QCOMPARE(t.Label_excel_ts->text(), QStringLiteral("0"));
}

void TestExcelImport::importsOrders_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("xlsx") << QStringLiteral("run.xlsx");
    QTest::newRow("ods") << QStringLiteral("run.ods");
}

void TestExcelImport::importsOrders()
{
    QFETCH(QString, name);
    make(name, ordersBook());
    TestFolder::insertRow(QStringLiteral("order_data"),
                          {{QStringLiteral("buy_name"), QStringLiteral("旧订单")}, {QStringLiteral("kd_sign"), 1}});
    Form_Excel &w = open(name);
    mapOrders(w);
    w.Command_tq_execl_Click();
    QVERIFY(m_shell->messages.isEmpty());
    QCOMPARE(m_import->Timer_excel_tq->Interval(), 10);
    m_import->Timer_excel_tq_Timer();
    QCOMPARE(m_import->Timer_excel_tq->Interval(), 0);
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));

    // Rows 2 to 7: three new orders, row 3 continues row 2's, row 5 merges into row 4's, row 6
    // is empty.
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单6个，实提订单3个，合并订单2个。  "));
    QCOMPARE(m_host->resultMs, 5000);
    QCOMPARE(m_host->notice, QStringLiteral("总计订单：4  已打印：1  未打印：3    "));
    QCOMPARE(m_host->listed, 1);
    QCOMPARE(orderCount(), 4);
    QVERIFY(!m_import->Picture_td->isVisible());
    QCOMPARE(m_import->Picture_td->Label_dd_zs->text(), QStringLiteral("0"));

    const QString ref = path(name) + QStringLiteral("|F|订单|S|H/AC|L|");
    const qint64 zhang = idOf(QStringLiteral("张三"));
    QCOMPARE(column(zhang, "my_id"), QStringLiteral("淘宝:小店"));
    QCOMPARE(column(zhang, "order_sign"), QStringLiteral("1001"));
    QCOMPARE(column(zhang, "buy_phone1"), QStringLiteral("13800138000"));
    QCOMPARE(column(zhang, "buy_address_sheng"), QStringLiteral("浙江省"));
    QCOMPARE(column(zhang, "buy_address_shi"), QStringLiteral("杭州市"));
    QCOMPARE(column(zhang, "buy_address_xian"), QStringLiteral("西湖区"));
    QCOMPARE(column(zhang, "buy_address"), QStringLiteral("文三路100号"));
    QCOMPARE(column(zhang, "buy_end"), QStringLiteral("浙江省 杭州市 西湖区"));
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤；袜子"));
    QCOMPARE(column(zhang, "buy_ly"), QStringLiteral("加急 2024/1/5"));
    QCOMPARE(column(zhang, "delivery"), QStringLiteral("申通快递"));
    QCOMPARE(column(zhang, "dj_type"), QStringLiteral("1"));
    QCOMPARE(column(zhang, "hb_dj_id"), ref + QStringLiteral("/2/3"));

    const qint64 li = idOf(QStringLiteral("李四"));
    QCOMPARE(column(li, "order_sign"), QStringLiteral("1003/1004"));
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("帽子；围巾"));
    QCOMPARE(column(li, "buy_ly"), QStringLiteral("2024/1/5 周末送 2024/1/5"));
    QCOMPARE(column(li, "buy_address"), QStringLiteral("中关村大街1号"));
    QCOMPARE(column(li, "hb_dj_id"), ref + QStringLiteral("/4/5"));

    const qint64 obrien = idOf(QStringLiteral("O‘Brien"));
    QVERIFY(obrien > 0);
    QCOMPARE(column(obrien, "buy_address_sheng"), QStringLiteral("上海市"));
    QVERIFY(column(obrien, "buy_address").endsWith(QStringLiteral("世纪大道8号")));

    // The write-back columns: "快递公司" found (H), "快递单号" and the title column added after
    // the last one, as text, and saved with the workbook.
    QVERIFY(
        m_import->state().Excel_Headers.endsWith(QStringLiteral("|备注|快递单号|") + ExcelImport::titleColumnHeader()));
    QVERIFY(!m_import->state().Excel_Opened);
    {
        QString why;
        auto book = CalcWorkbook::open(path(name), nullptr, &why);
        QVERIFY2(book, qPrintable(why));
        QCOMPARE(book->used(QStringLiteral("订单")).columns, 30);
        QCOMPARE(book->cellText(QStringLiteral("订单"), 29, 1), QStringLiteral("快递单号"));
        QCOMPARE(book->cellText(QStringLiteral("订单"), 30, 1), ExcelImport::titleColumnHeader());
        QCOMPARE(book->columnFormat(QStringLiteral("订单"), 29), QStringLiteral("@"));
        QCOMPARE(book->columnFormat(QStringLiteral("订单"), 30), QStringLiteral("@"));
        QCOMPARE(book->columnFormat(QStringLiteral("订单"), 8), QStringLiteral("@"));
        QCOMPARE(book->cellText(QStringLiteral("订单"), 3, 2), QStringLiteral("张三"));
        book->close(false);
    }
    // The map is kept under the layout's new key too: the written-back sheet finds it again.
    QVERIFY(ColumnMap::exists(ColumnMap::mapKey(m_import->state().Excel_Headers)));
    Form_Excel &again = open(name);
    QCOMPARE(again.Combo_shopName->currentText(), QStringLiteral("淘宝:小店"));
    QCOMPARE(again.Combo_Excel_label[4]->text(), QStringLiteral("C-收货人"));
    QCOMPARE(again.Combo_Excel[14]->count(), 30);

    // A second run adds no column: its headers are there already.
    mapOrders(again);
    again.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY(
        m_import->state().Excel_Headers.endsWith(QStringLiteral("|备注|快递单号|") + ExcelImport::titleColumnHeader()));
    QString why;
    auto book = CalcWorkbook::open(path(name), nullptr, &why);
    QVERIFY2(book, qPrintable(why));
    QCOMPARE(book->used(QStringLiteral("订单")).columns, 30);
}

void TestExcelImport::secondImportChangesNothing()
{
    make(QStringLiteral("parts.xlsx"), partsBook());
    m_host->join.goodsJoin.clear(); // no joiner chosen: merged goods go on lines of their own
    Form_Excel &w = open(QStringLiteral("parts.xlsx"));
    w.Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    const QStringList items{"A-订单号", "B-收货人", "C-电话", "D-省", "E-市", "F-区", "G-地址", "H-商品"};
    const int rows[] = {1, 4, 5, 10, 11, 12, 8, 9};
    for (int k = 0; k < 8; ++k) {
        pick(w, rows[k], items[k]);
        w.Combo_Excel[rows[k]]->setEditText(items[k]);
    }
    pick(w, 13, QStringLiteral("圆通"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单6个，实提订单4个，合并订单2个。  "));
    const qint64 lin = idOf(QStringLiteral("林小雨"));
    QCOMPARE(column(lin, "order_sign"), QStringLiteral("TB1/TB4"));
    QCOMPARE(column(lin, "buy_goods"), QStringLiteral("玩具收纳筐 x2\r\n北欧风棉麻抱枕"));
    QCOMPARE(column(idOf(QStringLiteral("王五")), "buy_goods"), QStringLiteral("北欧风棉麻靠垫\r\n袜子 3"));
    const QStringList first = orderTable();
    QCOMPARE(first.size(), 4);

    // The same sheet again, its map restored: every row is a repeat and no order changes.
    Form_Excel &again = open(QStringLiteral("parts.xlsx"));
    QCOMPARE(again.Combo_Excel_label[1]->text(), QStringLiteral("A-订单号"));
    again.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单6个，实提订单0个，合并订单0个，重复订单6个。  "));
    QCOMPARE(orderTable(), first);
}

void TestExcelImport::fiftyRowsTwice_data()
{
    QTest::addColumn<int>("numberRow"); // the mapping row the order numbers go to
    QTest::newRow("order numbers as 序号") << 1;
    QTest::newRow("order numbers as 买家公司或订单编号") << 3;
}

// Rows of one buyer become one parcel, and the same workbook imported again changes nothing.
void TestExcelImport::fiftyRowsTwice()
{
    QFETCH(int, numberRow);
    make(QStringLiteral("orders50.xlsx"), fiftyRowsBook());
    Form_Excel &w = open(QStringLiteral("orders50.xlsx"));
    mapColumns(w, {{numberRow, "A-订单号"}, {4, "B-收货人"}, {5, "C-手机"}, {8, "D-收货地址"}, {9, "E-商品"}});
    pick(w, 13, QStringLiteral("圆通"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单50个，实提订单10个，合并订单40个。  "));
    QCOMPARE(orderCount(), 10);
    const qint64 last = idOf(QStringLiteral("买家9"));
    QCOMPARE(column(last, "buy_address_sheng"), QStringLiteral("广东省"));
    QCOMPARE(column(last, "buy_address"), QStringLiteral("体育西路10号"));
    QCOMPARE(column(last, "buy_goods"), QStringLiteral("商品45 1；商品46 1；商品47 1；商品48 1；商品49 1"));
    QCOMPARE(column(last, numberRow == 1 ? "order_sign" : "buy_id"),
             QStringLiteral("SG20241214045/SG20241214046/SG20241214047/SG20241214048/SG20241214049"));
    const QStringList first = tableDump();

    Form_Excel &again = open(QStringLiteral("orders50.xlsx"));
    QCOMPARE(again.Combo_Excel_label[numberRow]->text(), QStringLiteral("A-订单号"));
    again.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单50个，实提订单0个，合并订单0个，重复订单50个。  "));
    QCOMPARE(tableDump(), first);
}

void TestExcelImport::mergeIntoTypedOrder_data()
{
    QTest::addColumn<QString>("state"); // a print mark of the typed order, "" when none
    QTest::newRow("not printed: merged") << "";
    QTest::newRow("waybill printed: an order of its own") << "kd_sign";
    QTest::newRow("delivery note printed: an order of its own") << "fh_sign";
}

// An order typed in by hand and a sheet row of the same receiver, taken at the seller's word: the
// merge adds the row's goods and replaces or clears nothing; a printed order is never merged
// into.
void TestExcelImport::mergeIntoTypedOrder()
{
    QFETCH(QString, state);
    QVariantMap typed{{"my_id", "淘宝:小店"},         {"order_sign", "SG20241214002"},   {"buy_name", "林小雨"},
                      {"buy_phone1", "13912345678"},  {"buy_address_sheng", "浙江省"},   {"buy_address_shi", "杭州市"},
                      {"buy_address_xian", "西湖区"}, {"buy_address", "文三路90号"},     {"buy_end", "杭州"},
                      {"buy_goods", "玩具熊 1"},      {"wuliu_code", "YT1234567890123"}, {"delivery", "青禾快运"}};
    if (!state.isEmpty())
        typed.insert(state, 1);
    TestFolder::insertRow(QStringLiteral("order_data"), typed);
    const QStringList before = tableDump();
    make(QStringLiteral("lin.xlsx"),
         {{QStringLiteral("订单"),
           {{QStringLiteral("收货人"), QStringLiteral("手机"), QStringLiteral("单号"), QStringLiteral("收货地址"),
             QStringLiteral("商品"), QStringLiteral("省"), QStringLiteral("市"), QStringLiteral("区")},
            {QStringLiteral("林小雨"), 13700000000.0, QVariant(), QStringLiteral("文三路90号"),
             QStringLiteral("北欧风棉麻靠垫 1"), QStringLiteral("浙江省"), QStringLiteral("杭州市"),
             QStringLiteral("西湖区")}}}});
    Form_Excel &w = open(QStringLiteral("lin.xlsx"));
    mapColumns(w, {{1, "C-单号"}, {4, "A-收货人"}, {5, "B-手机"}, {8, "D-收货地址"},
                   {9, "E-商品"}, {10, "F-省"}, {11, "G-市"}, {12, "H-区"}});
    pick(w, 13, QStringLiteral("圆通"));
    // The row, without a number, resembles the typed order: the seller takes it.
    m_shell->reply = [](const QString &prompt) {
        return prompt.contains(QStringLiteral("与已存的订单相似")) ? MsgBoxAnswer::Yes : MsgBoxAnswer::OK;
    };
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QCOMPARE(m_shell->messages.size(), 1);
    QVERIFY2(m_shell->messages[0].contains(QStringLiteral("像订单[SG20241214002]，") +
                                           (state.isEmpty() ? QStringLiteral("未打印") : QStringLiteral("已打印"))),
             qPrintable(m_shell->messages[0]));
    const qint64 lin = idOf(QStringLiteral("林小雨"));
    const QString taken = QStringLiteral("，相似订单1个（已作为新订单导入）");
    if (!state.isEmpty()) {
        QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单1个，实提订单1个，合并订单0个%1。  ").arg(taken));
        QCOMPARE(orderCount(), 2);
        QCOMPARE(tableDump().first(), before.first());
        QCOMPARE(column(lin + 1, "buy_phone1"), QStringLiteral("13700000000"));
        QCOMPARE(column(lin + 1, "buy_goods"), QStringLiteral("北欧风棉麻靠垫 1"));
        return;
    }
    // The question said where it goes, and the result line that it went there.
    QVERIFY2(m_shell->messages[0].contains(QStringLiteral("点“是”将并入这个订单")), qPrintable(m_shell->messages[0]));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单1个，实提订单0个，合并订单1个，相似订单1个（已并入订单：第2行）。  "));
    QCOMPARE(orderCount(), 1);
    QCOMPARE(column(lin, "buy_phone1"), QStringLiteral("13912345678"));
    QCOMPARE(column(lin, "wuliu_code"), QStringLiteral("YT1234567890123"));
    QCOMPARE(column(lin, "order_sign"), QStringLiteral("SG20241214002"));
    QCOMPARE(column(lin, "delivery"), QStringLiteral("青禾快运"));
    QCOMPARE(column(lin, "buy_end"), QStringLiteral("杭州"));
    QCOMPARE(column(lin, "buy_goods"), QStringLiteral("玩具熊 1；北欧风棉麻靠垫 1"));
}

// A row merged into an order another seller typed in by hand, imported again from a copy of
// the sheet: a repeat, the goods not doubled.
void TestExcelImport::secondImportIntoAnotherSellersOrder()
{
    TestFolder::insertRow(QStringLiteral("order_data"),
                          {{"my_id", "淘宝:hand_shop"},      {"buy_name", "陈大海"},         {"buy_phone1", "13700000000"},
                           {"buy_address_sheng", "浙江省"},  {"buy_address_shi", "杭州市"}, {"buy_address_xian", "西湖区"},
                           {"buy_address", "文三路90号"},    {"buy_goods", "充电器 1 29"}});
    const QStringList rows{"OD001|王小二|13900000001|广东省广州市天河区体育西路1号|杯子 1 15",
                           "OD002|陈大海|13900000002|浙江省杭州市西湖区文三路90号|耳机 1 99"};
    importShort(QStringLiteral("mixed.xlsx"), rows, 1, QStringLiteral("淘宝:demo_shop"));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单2个，实提订单1个，合并订单1个。  "));
    const qint64 chen = idOf(QStringLiteral("陈大海"));
    QCOMPARE(column(chen, "buy_goods"), QStringLiteral("充电器 1 29；耳机 1 99"));
    QCOMPARE(column(chen, "my_id"), QStringLiteral("淘宝:hand_shop"));
    const QStringList first = tableDump();

    QVERIFY(QFile::copy(path(QStringLiteral("mixed.xlsx")), path(QStringLiteral("mixed_day2.xlsx"))));
    Form_Excel &w = open(QStringLiteral("mixed_day2.xlsx"));
    QCOMPARE(w.Combo_Excel_label[1]->text(), QStringLiteral("A-订单号"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单2个，实提订单0个，合并订单0个，重复订单2个。  "));
    QCOMPARE(column(chen, "buy_goods"), QStringLiteral("充电器 1 29；耳机 1 99"));
    QCOMPARE(tableDump(), first);
}

// A split of an order the import merged rows into, or of a merge of the list that took such an
// order in, leaves every goods line in exactly one order.
void TestExcelImport::splitOfImportedOrders()
{
    m_host->join.goodsJoin.clear(); // merged goods on lines of their own
    importShort(QStringLiteral("three.xlsx"), {"A1|张三|13900000001|浙江省杭州市西湖区文三路1号|杯子 1 15",
                                               "A2|张三|13900000001|浙江省杭州市西湖区文三路1号|碗 2 20",
                                               "A3|张三|13900000001|浙江省杭州市西湖区文三路1号|托盘 1 35",
                                               "B1|李四|13900000002|广东省广州市天河区体育西路1号|茶壶 1 80"});
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单4个，实提订单2个，合并订单2个。  "));
    const qint64 zhang = idOf(QStringLiteral("张三"));
    const qint64 li = idOf(QStringLiteral("李四"));
    const QString zhangGoods = QStringLiteral("杯子 1 15\r\n碗 2 20\r\n托盘 1 35");
    QCOMPARE(column(zhang, "buy_goods"), zhangGoods);
    QCOMPARE(column(zhang, "dj_type"), QStringLiteral("2")); // the merge mark shows
    const QString ref = column(zhang, "hb_dj_id");

    QVERIFY(OrderMerge::split(zhang).done);
    QCOMPARE(column(zhang, "buy_goods"), zhangGoods);
    QCOMPARE(column(zhang, "dj_type"), QStringLiteral("0"));
    QCOMPARE(column(zhang, "hb_dj_id"), ref); // the sheet's rows still known as stored

    // 张三's order merged into 李四's by the list, then split: each order gets its own back.
    QCOMPARE(Database::execute(QStringLiteral("UPDATE order_data SET dj_type = 2 WHERE id = ?"), {zhang}), 1);
    QVERIFY(OrderMerge::merge(li, {zhang}, ListCondition()).done);
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("茶壶 1 80\r\n") + zhangGoods);
    QCOMPARE(column(zhang, "buy_goods"), zhangGoods);
    QCOMPARE(column(li, "hb_dj_id"), QStringLiteral("|%1").arg(zhang));
    QVERIFY(OrderMerge::split(li).done);
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("茶壶 1 80"));
    QCOMPARE(column(zhang, "buy_goods"), zhangGoods);
    QCOMPARE(column(zhang, "dj_type"), QStringLiteral("0"));
}

// Goods imported into an order the list merged go on a line of their own, whatever the join of
// merged goods: its split gives the folded order its line back, and the main keeps the new one.
void TestExcelImport::importIntoAMergeOfTheList()
{
    importShort(QStringLiteral("a.xlsx"), {"A1|张三|13900000001|浙江省杭州市西湖区文三路1号|T恤",
                                           "B1|李四|13900000002|广东省广州市天河区体育西路1号|帽子"});
    const qint64 zhang = idOf(QStringLiteral("张三"));
    const qint64 li = idOf(QStringLiteral("李四"));
    QVERIFY(OrderMerge::merge(zhang, {li}, ListCondition()).done);
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤\r\n帽子"));
    QCOMPARE(m_host->join.goodsJoin, QStringLiteral("；"));
    importShort(QStringLiteral("b.xlsx"), {"A2|张三|13900000001|浙江省杭州市西湖区文三路1号|袜子"});
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单1个，实提订单0个，合并订单1个。  "));
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤\r\n帽子\r\n袜子"));
    QVERIFY(OrderMerge::split(zhang).done);
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤\r\n袜子"));
    QCOMPARE(column(li, "buy_goods"), QStringLiteral("帽子"));
}

// Rows 张三, 李四, 张三 again, then a row of goods and its own order number only (cells below
// merged cells): the goods go with the row above, into 张三's parcel. A goods-only row with no
// order above it is counted as lost.
void TestExcelImport::goodsOnlyRowsFollowTheRowAbove()
{
    importShort(QStringLiteral("below.xlsx"), {"OD000||||手机壳 1 9",
                                               "OD001|张三|13900000001|浙江省杭州市西湖区文三路1号|T恤 1 50",
                                               "OD002|李四|13900000002|广东省广州市天河区体育西路1号|帽子 1 30",
                                               "OD003|张三|13900000001|浙江省杭州市西湖区文三路1号|裤子 1 80",
                                               "OD003b||||袜子 3 15"});
    QCOMPARE(m_host->result,
             QStringLiteral("提示:Excedl中共有订单5个，实提订单2个，合并订单2个，丢失订单1个。  "));
    const qint64 zhang = idOf(QStringLiteral("张三"));
    QCOMPARE(column(zhang, "buy_goods"), QStringLiteral("T恤 1 50；裤子 1 80；袜子 3 15"));
    QCOMPARE(column(zhang, "order_sign"), QStringLiteral("OD001/OD003/OD003b"));
    QCOMPARE(column(idOf(QStringLiteral("李四")), "buy_goods"), QStringLiteral("帽子 1 30"));
    QCOMPARE(orderCount(), 2);
}

// Enter in a mapping box whose map was restored, or leaving the box, maps its column once.
void TestExcelImport::enterInAMappingBox()
{
    VQPO_NEED_TOOLS("xdotool");
    importShort(QStringLiteral("enter.xlsx"), {"A1|辛八|13900000001|浙江省杭州市西湖区文三路1号|杯子 1 15"});
    Form_Excel &w = open(QStringLiteral("enter.xlsx"));
    QComboBox *box = w.Combo_Excel[4];
    QCOMPARE(w.Combo_Excel_label[4]->text(), QStringLiteral("B-收货人"));
    QCOMPARE(box->currentText(), QStringLiteral("B-收货人"));
    QTRY_VERIFY_WITH_TIMEOUT(w.isActiveWindow(), TestWait::Ceiling);
    int released = 0;
    KeyCounter counter(released);
    qApp->installEventFilter(&counter);
    for (int round = 0; round < 2; ++round) {
        QVERIFY(RealInput::click(box->lineEdit()->mapToGlobal(box->lineEdit()->rect().center())));
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), TestWait::Ceiling);
        // Each key is waited for until the window has had it.
        for (const char *key : {"Return", "KP_Enter", "Tab"}) {
            const int before = released;
            QVERIFY(RealInput::key(QString::fromLatin1(key)));
            QTRY_VERIFY_WITH_TIMEOUT(released > before, TestWait::Ceiling);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!box->hasFocus(), TestWait::Ceiling);
    }
    qApp->removeEventFilter(&counter);
    QCOMPARE(w.Combo_Excel_label[4]->text(), QStringLiteral("B-收货人"));

    // A column chosen from the list is joined on.
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWait::Ceiling);
    const QModelIndex phone = list->model()->index(box->findText(QStringLiteral("C-手机")), 0);
    list->scrollTo(phone);
    QVERIFY(RealInput::click(list->viewport()->mapToGlobal(list->visualRect(phone).center())));
    QTRY_COMPARE_WITH_TIMEOUT(w.Combo_Excel_label[4]->text(), QStringLiteral("B-收货人 + C-手机"), TestWait::Ceiling);
}

void TestExcelImport::listChoiceMapsTheColumn_data()
{
    QTest::addColumn<QString>("key"); // the key that takes the item; "": a click on it
    QTest::newRow("Down to it, then Return") << QStringLiteral("Return");
    QTest::newRow("Down to it, then the keypad's Enter") << QStringLiteral("KP_Enter");
    QTest::newRow("a click on it") << QString();
}

// A column chosen from a mapping box's list, opened by a click on its arrow, maps the column,
// whether the item is taken with a key or with a click; 提取Excel reads the mappings.
void TestExcelImport::listChoiceMapsTheColumn()
{
    QFETCH(QString, key);
    make(QStringLiteral("keys.xlsx"), shortBook({"K1|辛九|13900000009|浙江省杭州市西湖区文三路9号|杯子 1 15"}));
    Form_Excel &w = open(QStringLiteral("keys.xlsx"));
    QTRY_VERIFY_WITH_TIMEOUT(w.isActiveWindow(), TestWait::Ceiling);
    w.Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    const auto choose = [&](int row, const QString &item) {
        QComboBox *box = w.Combo_Excel[row];
        QAbstractItemView *list = box->view();
        QVERIFY(RealInput::click(box->mapToGlobal(QPoint(box->width() - 6, box->height() / 2))));
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), TestWait::Ceiling);
        const int wanted = box->findText(item);
        QVERIFY(wanted >= 0);
        if (key.isEmpty()) {
            const QModelIndex at = list->model()->index(wanted, 0);
            list->scrollTo(at);
            QVERIFY(RealInput::click(list->viewport()->mapToGlobal(list->visualRect(at).center())));
        } else {
            // Down, one item at a time, each waited for, then the key.
            QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), TestWait::Ceiling);
            while (list->currentIndex().row() != wanted) {
                const int before = list->currentIndex().row();
                QVERIFY(before < wanted);
                QVERIFY(RealInput::key(QStringLiteral("Down")));
                QTRY_VERIFY_WITH_TIMEOUT(list->currentIndex().row() != before, TestWait::Ceiling);
            }
            QVERIFY(RealInput::key(key));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), TestWait::Ceiling);
        QTRY_COMPARE_WITH_TIMEOUT(w.Combo_Excel_label[row]->text(), item, TestWait::Ceiling);
        QCOMPARE(box->currentText(), item);
    };
    for (const auto &[row, item] : {std::pair{4, "B-收货人"}, {8, "D-收货地址"}, {9, "E-商品"}}) {
        choose(row, QString::fromUtf8(item));
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(w.Combo_Excel_label[4]->text(), QStringLiteral("B-收货人"));
    QSignalSpy done(m_import.get(), &ExcelImport::importDone);
    QVERIFY(RealInput::click(w.Command_tq_execl->mapToGlobal(w.Command_tq_execl->rect().center())));
    QVERIFY(done.wait(TestWait::Ceiling));
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单1个，实提订单1个，合并订单0个。  "));
    const qint64 id = idOf(QStringLiteral("辛九"));
    QCOMPARE((QStringList{column(id, "buy_address_sheng"), column(id, "buy_address"), column(id, "buy_goods")}),
             (QStringList{QStringLiteral("浙江省"), QStringLiteral("文三路9号"), QStringLiteral("杯子 1 15")}));
    const QString saved = ColumnMap::load(m_import->state().Code_Key);
    QVERIFY2(saved.contains(QStringLiteral("= D-收货地址///")), qPrintable(saved));
}

// A print run books its printed order from a timer or a signal: during an import that work
// waits for the run's orders to be stored, and the booking lands.
void TestExcelImport::printBookingWaitsForTheRun()
{
    TestFolder::insertRow(QStringLiteral("order_data"), {{"order_sign", "已打印"}, {"buy_name", "打印中"}});
    const qint64 printed = Database::scalar(QStringLiteral("SELECT max(id) FROM order_data")).toLongLong();
    QStringList rows;
    for (int i = 0; i < 3000; ++i)
        rows << QStringLiteral("N%1|买家%1|1390000%2|浙江省杭州市西湖区文三路%1号|杯子 1 15").arg(i).arg(i, 4, 10, QLatin1Char('0'));
    sqlite3 *db = *static_cast<sqlite3 *const *>(Database::conn().driver()->handle().constData());
    int insideRun = 0;
    int failed = 0;
    QTimer booking;
    booking.setInterval(0);
    connect(&booking, &QTimer::timeout, [&] {
        if (!sqlite3_get_autocommit(db))
            ++insideRun;
        try {
            Print_Sign_Tj({PrintKind::Waybill, QStringLiteral("快递单-已打印"), printed, QStringLiteral("圆通"), false});
        } catch (const std::exception &) {
            ++failed;
        }
    });
    booking.start();
    importShort(QStringLiteral("many.xlsx"), rows);
    booking.stop();
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单3000个，实提订单3000个，合并订单0个。  "));
    QCOMPARE(insideRun, 0);
    QCOMPARE(failed, 0);
    QCOMPARE(column(printed, "kd_sign"), QStringLiteral("1"));
}

// The office killed while it opens the workbook for the run: the seller is told that it ended
// and that nothing was stored, not that it could not be started.
void TestExcelImport::officeKilledDuringTheRun()
{
    QVector<QVariantList> rows{{QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("商品")}};
    for (int i = 1; i <= 20000; ++i)
        rows.append({QStringLiteral("买家%1").arg(i), QStringLiteral("江苏省南京市玄武区北京东路%1号").arg(i),
                     QStringLiteral("商品%1").arg(i % 50)});
    make(QStringLiteral("killed.xlsx"), {{QStringLiteral("Sheet1"), rows}});
    Form_Excel &w = open(QStringLiteral("killed.xlsx"));
    w.Combo_shopName->setEditText(QStringLiteral("店"));
    pick(w, 4, QStringLiteral("A-姓名"));
    pick(w, 8, QStringLiteral("B-地址"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("B-地址"));
    pick(w, 9, QStringLiteral("C-商品"));
    w.Command_tq_execl_Click();
    QVERIFY(!OwnOffice::processes().isEmpty());
    // Once the office has the workbook open (its lock file is there) it is killed.
    const QString lock = WorkbookLock::lockFile(path(QStringLiteral("killed.xlsx")));
    QVERIFY(!QFileInfo::exists(lock));
    std::atomic<int> killed{0};
    std::thread killer([&] {
        QDeadlineTimer ceiling(TestWait::Ceiling);
        while (!ceiling.hasExpired() && !QFileInfo::exists(lock))
            QThread::msleep(1);
        for (pid_t pid : OwnOffice::processes())
            killed += ::kill(pid, SIGKILL) == 0 ? 1 : 0;
    });
    m_import->Timer_excel_tq_Timer();
    killer.join();
    QVERIFY(killed > 0);
    QCOMPARE(m_shell->messages.size(), 1);
    QVERIFY2(m_shell->messages[0].startsWith(QStringLiteral("LibreOffice意外结束，没有提取任何订单：")),
             qPrintable(m_shell->messages[0]));
    QCOMPARE(orderCount(), 0);
    // The lock the killed office left goes with it.
    QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock));
    // The next use starts the office again.
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
}

void TestExcelImport::officeKilledAtTheWriteBack_data()
{
    QTest::addColumn<bool>("whileWriting"); // killed once it writes into the workbook's folder
    QTest::newRow("killed once the orders are committed") << false;
    QTest::newRow("killed while it saves the workbook") << true;
}

// The office ends after the orders are stored, as the workbook is saved with its write-back
// columns: the program goes on, says what was stored and that the workbook is not marked, and
// the lock its office left beside the workbook goes.
void TestExcelImport::officeKilledAtTheWriteBack()
{
    QFETCH(bool, whileWriting);
    QVector<QVariantList> rows{{QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("商品")}};
    for (int i = 1; i <= 20000; ++i)
        rows.append({QStringLiteral("买家%1").arg(i), QStringLiteral("江苏省南京市玄武区北京东路%1号").arg(i),
                     QStringLiteral("商品%1").arg(i % 50)});
    const QString name = QStringLiteral("writeback%1.xlsx").arg(whileWriting ? 2 : 1);
    make(name, {{QStringLiteral("Sheet1"), rows}});
    Form_Excel &w = open(name);
    w.Combo_shopName->setEditText(QStringLiteral("店"));
    pick(w, 4, QStringLiteral("A-姓名"));
    pick(w, 8, QStringLiteral("B-地址"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("B-地址"));
    pick(w, 9, QStringLiteral("C-商品"));
    w.Command_tq_execl_Click();
    const QString lock = WorkbookLock::lockFile(path(name));

    // What happens in the workbook's folder, from the orders' commit on (the office's reading
    // of the workbook before it is passed over).
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    auto closeWatch = qScopeGuard([&] { ::close(watch); });
    QVERIFY(inotify_add_watch(watch, QFile::encodeName(m_dir.path()).constData(),
                              IN_CREATE | IN_OPEN | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE) >= 0);
    struct Run
    {
        int watch;
        bool whileWriting;
        std::atomic<bool> committed{false};
        std::atomic<bool> over{false};
        std::atomic<int> killed{0};
        int commits = 0;
    } run{watch, whileWriting};
    sqlite3 *db = *static_cast<sqlite3 *const *>(Database::conn().driver()->handle().constData());
    QVERIFY(db);
    sqlite3_commit_hook(
        db,
        [](void *p) {
            auto &r = *static_cast<Run *>(p);
            if (r.commits++ > 0)
                return 0;
            char drain[4096];
            while (::read(r.watch, drain, sizeof drain) > 0) {
            }
            if (!r.whileWriting)
                r.killed += OwnOffice::kill();
            r.committed = true;
            return 0;
        },
        &run);
    auto unhook = qScopeGuard([&] { sqlite3_commit_hook(db, nullptr, nullptr); });
    std::thread killer([&] {
        if (!whileWriting)
            return;
        // The import before the commit takes what the machine gives it (20,000 rows, under the
        // sanitizers on a loaded machine many times a quiet one's): the ceiling counts from the
        // commit.
        while (!run.committed && !run.over)
            QThread::msleep(1);
        QDeadlineTimer ceiling(TestWait::Ceiling);
        // The first file the office touches in the folder after the commit (its lock aside).
        while (!ceiling.hasExpired() && !run.over) {
            pollfd p{watch, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t n = ::read(watch, buffer, sizeof buffer);
            bool touched = false;
            for (ssize_t at = 0; at < n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
                if (e->len == 0 || !QByteArray(e->name).startsWith(".~lock."))
                    touched = true;
                at += ssize_t(sizeof(inotify_event)) + e->len;
            }
            if (touched) {
                run.killed += OwnOffice::kill();
                return;
            }
        }
    });
    m_import->Timer_excel_tq_Timer();
    run.over = true;
    killer.join();
    unhook.dismiss();
    sqlite3_commit_hook(db, nullptr, nullptr);

    QVERIFY(run.killed > 0);
    QCOMPARE(orderCount(), 20000);
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单20000个，实提订单20000个，合并订单0个。  "));
    QCOMPARE(m_host->listed, 1);
    QCOMPARE(m_shell->messages.size(), 1);
    QCOMPARE(m_shell->messages[0],
             QStringLiteral("订单已提取（实提订单20000个，合并订单0个），但LibreOffice意外结束，"
                            "Excel文件没能标记（回写列没有保存）：\r\n%1|48|%2")
                 .arg(path(name), Form_Excel::title()));
    QVERIFY2(!QFileInfo::exists(lock), qPrintable(lock));
    QVERIFY(!m_import->state().Excel_Opened);
    QVERIFY(!m_import->isBusy());
    QVERIFY(TestFolder::errLog().contains(QStringLiteral("|xls3|440|")));
    // The office starts again, and the workbook opens with its orders.
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
    Form_Excel &again = open(name);
    QVERIFY(again.isVisible());
    QCOMPARE(again.Label_excel_ts->text(), QStringLiteral("20000"));
}

// The office ends while the seller is asked about a row that resembles a stored order: the rows
// were read before, so the answer still counts and the orders are stored; the workbook is not
// marked, and the seller is told so.
void TestExcelImport::officeKilledWhileTheSellerIsAsked()
{
    importShort(QStringLiteral("asked.xlsx"), {"1|甲一|13900000101|浙江省杭州市西湖区文三路101号|杯子"});
    const QStringList before = tableDump();
    make(QStringLiteral("asked.xlsx"), shortBook({"1|丁四|13900000104|广东省广州市天河区体育西路4号|伞",
                                                 "2|戊五|13900000105|广东省广州市天河区体育西路5号|帽"}));
    Form_Excel &w = open(QStringLiteral("asked.xlsx"));
    QCOMPARE(w.Combo_Excel_label[1]->text(), QStringLiteral("A-订单号"));
    int killed = 0;
    bool gone = false;
    m_shell->reply = [&](const QString &prompt) {
        if (!prompt.contains(QStringLiteral("与已存的订单相似")))
            return MsgBoxAnswer::OK;
        killed = OwnOffice::kill();
        gone = QTest::qWaitFor([] { return OwnOffice::processes().isEmpty(); }, TestWait::Ceiling);
        return MsgBoxAnswer::Yes;
    };
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY(killed > 0 && gone);
    QCOMPARE(m_host->result,
             QStringLiteral("提示:Excedl中共有订单2个，实提订单2个，合并订单0个，相似订单1个（已作为新订单导入）。  "));
    const QStringList after = tableDump();
    QCOMPARE(after.mid(0, before.size()), before);
    QCOMPARE(after.size(), before.size() + 2);
    QCOMPARE(m_shell->messages.size(), 2);
    QVERIFY2(m_shell->messages[1].startsWith(QStringLiteral("订单已提取（实提订单2个，合并订单0个），但LibreOffice意外结束")),
             qPrintable(m_shell->messages[1]));
    QVERIFY(!QFileInfo::exists(WorkbookLock::lockFile(path(QStringLiteral("asked.xlsx")))));
    QString why;
    QVERIFY2(CalcOffice::instance().ensureRunning(&why), qPrintable(why));
}

void TestExcelImport::courierPlanOnClick_data()
{
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QStringList>("couriers"); // of 张三 (广东), 李四 (浙江), 王五 (广东)
    QTest::addColumn<QStringList>("told");
    QTest::newRow("a plan: its courier by region") << QStringLiteral("EMS|F:北京:圆通:广东:申通快递")
                                                   << QStringList{"申通快递", "圆通", "申通快递"} << QStringList{};
    QTest::newRow("keywords of the message first") << QStringLiteral("圆通|T:北京:申通快递:广东:申通快递")
                                                   << QStringList{"圆通", "申通快递", "申通快递"} << QStringList{};
    QTest::newRow("no plan: told once, no courier")
        << QString() << QStringList{"", "", ""} << QStringList{"您需要设置快递方案！"};
}

// The template left at 请选择: each order gets its courier from the courier plan.
void TestExcelImport::courierPlanOnClick()
{
    QFETCH(QString, plan);
    QFETCH(QStringList, couriers);
    QFETCH(QStringList, told);
    m_host->plan = plan;
    make(QStringLiteral("plan.ods"),
         {{QStringLiteral("订单"),
           {{QStringLiteral("收货人"), QStringLiteral("地址"), QStringLiteral("商品"), QStringLiteral("留言")},
            {QStringLiteral("张三"), QStringLiteral("广东省广州市天河区体育西路1号"), QStringLiteral("书"),
             QStringLiteral("请发圆通")},
            {QStringLiteral("李四"), QStringLiteral("浙江省杭州市西湖区文三路1号"), QStringLiteral("笔")},
            {QStringLiteral("王五"), QStringLiteral("广东省深圳市南山区科技园1号"), QStringLiteral("帽子")}}}});
    Form_Excel &w = open(QStringLiteral("plan.ods"));
    QVERIFY(QTest::qWaitForWindowExposed(&w, TestWait::Ceiling));
    mapColumns(w, {{2, "D-留言"}, {4, "A-收货人"}, {8, "B-地址"}, {9, "C-商品"}});
    QCOMPARE(w.Combo_Excel[13]->currentText(), QStringLiteral("请选择..."));
    QSignalSpy done(m_import.get(), &ExcelImport::importDone);
    QTest::mouseClick(w.Command_tq_execl, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(done.wait(TestWait::Ceiling));
    QVERIFY2(m_shell->messages.isEmpty(), qPrintable(m_shell->messages.join(u'\n')));
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单3个，实提订单3个，合并订单0个。  "));
    QStringList got;
    for (const char *name : {"张三", "李四", "王五"})
        got << column(idOf(QString::fromUtf8(name)), "delivery");
    QCOMPARE(got, couriers);
    QCOMPARE(m_host->kdfaTold, told);
    // The map keeps no template: the next import of the layout asks the plan again.
    QVERIFY(ColumnMap::load(m_import->state().Code_Key).contains(QStringLiteral("|||13 Notes:快递模板 = ///14 = |||")));
}

void TestExcelImport::workbookOpenElsewhere()
{
    make(QStringLiteral("locked.xlsx"), ordersBook());
    const QByteArray before = [&] {
        QFile f(path(QStringLiteral("locked.xlsx")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    QFile lock(WorkbookLock::lockFile(path(QStringLiteral("locked.xlsx"))));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write("王五,ww,desk,12.12.2024 10:00,file:///home/ww/.config/libreoffice/4;");
    lock.close();

    // Cancelled: nothing read, nothing ended, the main window back.
    m_shell->reply = [](const QString &) { return MsgBoxAnswer::Cancel; };
    m_import->openWorkbook(path(QStringLiteral("locked.xlsx")));
    QCOMPARE(m_shell->messages.size(), 1);
    QCOMPARE(m_shell->messages[0],
             QStringLiteral(
                 "注意：Excel文件打开时不能提取！\r\n请先关闭 locked.xlsx，再点击【确定】；点击【取消】不提取。|1|"
                 "Velto团购打单"));
    QVERIFY(!m_import->form()->isVisible());
    QVERIFY(m_shell->calls.contains(QStringLiteral("show")));
    QVERIFY(lock.exists());

    // Asked again while it stays open; read once the user has closed it.
    int asked = 0;
    m_shell->reply = [&](const QString &) {
        if (++asked == 2)
            lock.remove();
        return MsgBoxAnswer::OK;
    };
    m_import->openWorkbook(path(QStringLiteral("locked.xlsx")));
    QCOMPARE(asked, 2);
    QVERIFY(m_import->form()->isVisible());
    QCOMPARE(m_import->form()->Combo_Excel[14]->count(), 28);
    QFile f(path(QStringLiteral("locked.xlsx")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before); // only read: the file is as it was
}

// A lock is told stale only while no office of this user runs but the ones the program started.
// Tests run side by side start such offices of their own (this test's stand-ins among them):
// a check of a stale lock waits until none is left.
static bool noOtherOfficeRuns()
{
    return QTest::qWaitFor([] { return !WorkbookLock::officeRunning(QStringLiteral("file:///nowhere")); },
                           TestWait::Ceiling);
}

// Does `what` (a reading of a lock's state, a removal of a stale one) at a moment no other office
// runs: one may start between a wait for none and the reading, so a reading counts only when no
// office ran before it nor runs after it.
template <typename What>
static bool whileNoOtherOfficeRuns(What what)
{
    return QTest::qWaitFor(
        [&] {
            if (WorkbookLock::officeRunning(QStringLiteral("file:///nowhere")))
                return false;
            what();
            return !WorkbookLock::officeRunning(QStringLiteral("file:///nowhere"));
        },
        TestWait::Ceiling);
}

void TestExcelImport::lockOwners_data()
{
    // A lock file's line, with HOST, USER, GONE (a profile no office runs on) and OWN (the
    // program's office) put in.
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("state");
    const int held = int(WorkbookLock::State::Held);
    const int stale = int(WorkbookLock::State::Stale);
    QTest::newRow("this machine and user, its office gone") << "王五,USER,HOST,12.12.2024 10:00,GONE;" << stale;
    QTest::newRow("the machine's short name") << ",USER,HOST.lan,12.12.2024 10:00,GONE;" << stale;
    QTest::newRow("escaped separators in the name") << "王\\,五\\;,USER,HOST,12.12.2024 10:00,GONE;" << stale;
    QTest::newRow("another machine") << ",USER,desk,12.12.2024 10:00,GONE;" << held;
    QTest::newRow("another user") << ",USERx,HOST,12.12.2024 10:00,GONE;" << held;
    QTest::newRow("no profile named") << ",USER,HOST,12.12.2024 10:00,;" << held;
    QTest::newRow("not a lock line") << "garbage" << held;
    QTest::newRow("the program's own office") << ",USER,HOST,12.12.2024 10:00,OWN;" << int(WorkbookLock::State::Own);
}

void TestExcelImport::lockOwners()
{
    QFETCH(QString, line);
    QFETCH(int, state);
    QTemporaryDir gone;
    line.replace(QStringLiteral("HOST"), QSysInfo::machineHostName().section(u'.', 0, 0))
        .replace(QStringLiteral("USER"), QString::fromLocal8Bit(getpwuid(geteuid())->pw_name))
        .replace(QStringLiteral("GONE"), QUrl::fromLocalFile(gone.path()).toString())
        .replace(QStringLiteral("OWN"), CalcOffice::profileUrl());
    const QString book = path(QStringLiteral("owned.xlsx"));
    QFile lock(WorkbookLock::lockFile(book));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(line.toUtf8());
    lock.close();
    int read = -1;
    QVERIFY(whileNoOtherOfficeRuns([&] { read = int(WorkbookLock::state(book, CalcOffice::profileUrl())); }));
    QCOMPARE(read, state);
    bool removed = false;
    QVERIFY(whileNoOtherOfficeRuns([&] { removed = WorkbookLock::removeStale(book, CalcOffice::profileUrl()); }));
    QVERIFY(removed);
    QCOMPARE(lock.exists(), state != int(WorkbookLock::State::Stale));
    lock.remove();
}

void TestExcelImport::lockWhileAnotherOfficeRuns_data()
{
    // A lock of this user on this machine names a profile (GONE) while an office of this user
    // runs, started with `arguments` and `environment` (UserInstallation) as given; OTHER is
    // another profile's URL, PIPE(x) the pipe the program's office takes for profile x.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<bool>("held");
    QTest::newRow("profile named by the environment") << QStringList{"--headless"} << "GONE" << true;
    QTest::newRow("profile named through a bootstrap variable")
        << QStringList{"--headless", "-env:UserInstallation=$SYSUSERCONFIG/vqpo-lock"} << "" << true;
    QTest::newRow("the default profile") << QStringList{"--headless"} << "" << true;
    QTest::newRow("another profile named") << QStringList{"-env:UserInstallation=OTHER"} << "" << true;
    QTest::newRow("an office of the program on that profile")
        << QStringList{"-env:UserInstallation=GONE", "--accept=pipe,name=PIPE(GONE);urp;StarOffice.ComponentContext"}
        << "" << true;
    QTest::newRow("an office of the program on another profile")
        << QStringList{"-env:UserInstallation=OTHER", "--accept=pipe,name=PIPE(OTHER);urp;StarOffice.ComponentContext"}
        << "" << false;
    QTest::newRow("another office naming the program's pipe of another profile")
        << QStringList{"-env:UserInstallation=OTHER", "--accept=pipe,name=PIPE(GONE);urp;"} << "" << true;
}

// Which office took a lock can be told only of an office the program started: while any other
// office of this user runs the seller is asked, and the lock stays.
void TestExcelImport::lockWhileAnotherOfficeRuns()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(bool, held);
    QTemporaryDir gone, bin;
    QVERIFY(gone.isValid() && bin.isValid());
    const QString goneUrl = QUrl::fromLocalFile(gone.path()).toString();
    const QString otherUrl = QUrl::fromLocalFile(bin.filePath(QStringLiteral("other"))).toString();
    auto placed = [&](QString text) {
        return text.replace(QStringLiteral("PIPE(GONE)"), OfficeProfile::pipeName(goneUrl))
            .replace(QStringLiteral("PIPE(OTHER)"), OfficeProfile::pipeName(otherUrl))
            .replace(QStringLiteral("GONE"), goneUrl)
            .replace(QStringLiteral("OTHER"), otherUrl);
    };
    // A stand-in office: a shell under the office's program name, waiting on its input.
    const QString office = bin.filePath(QStringLiteral("soffice.bin"));
    QVERIFY(QFile::link(QStandardPaths::findExecutable(QStringLiteral("bash")), office));
    QProcess standIn;
    QStringList standInArguments{QStringLiteral("-c"), QStringLiteral("read -r line"), QStringLiteral("soffice.bin")};
    for (const QString &a : arguments)
        standInArguments << placed(a);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!environment.isEmpty())
        env.insert(QStringLiteral("UserInstallation"), placed(environment));
    standIn.setProcessEnvironment(env);
    QVERIFY(noOtherOfficeRuns());
    standIn.start(office, standInArguments);
    QVERIFY(standIn.waitForStarted(TestWait::Ceiling));
    auto end = qScopeGuard([&] {
        standIn.kill();
        standIn.waitForFinished(TestWait::Ceiling);
    });

    const QString name = QStringLiteral("running.xlsx");
    QFile::remove(path(name));
    QVERIFY(QFile::copy(path(QStringLiteral("orders.xlsx")), path(name)));
    QFile lock(WorkbookLock::lockFile(path(name)));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.write(QStringLiteral(",%1,%2,12.12.2024 10:00,%3;")
                   .arg(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name), QSysInfo::machineHostName(), goneUrl)
                   .toUtf8());
    lock.close();

    m_shell->reply = [](const QString &) { return MsgBoxAnswer::Cancel; };
    m_import->openWorkbook(path(name));
    QCOMPARE(lock.exists(), held);
    QCOMPARE(m_shell->messages.size(), held ? 1 : 0);
    QCOMPARE(m_import->form()->isVisible(), !held);
    lock.remove();
}

void TestExcelImport::lockOfAKilledOffice_data()
{
    QTest::addColumn<bool>("whileAsked"); // the office is ended while the user is asked
    QTest::newRow("ended before the import") << false;
    QTest::newRow("ended while the user is asked") << true;
}

// The lock file of an office that was killed is left beside the workbook: it holds nothing,
// and the import goes on.
// A killed office leaves the pipes it made in /tmp behind: the one that keeps a second office
// of its profile from starting (named after the profile's address: the hexadecimal digits of
// the MD5 of its UTF-16 text, without leading zeros) and the one it accepted connections on.
static void removeKilledOfficePipes(const QString &profile, const QString &accepted)
{
    const QString url = QUrl::fromLocalFile(profile).toString();
    QByteArray text;
    for (const QChar c : url) {
        text.append(char(c.unicode() & 0xFF));
        text.append(char(c.unicode() >> 8));
    }
    QString hash;
    for (const char b : QCryptographicHash::hash(text, QCryptographicHash::Md5))
        hash += QString::number(uchar(b), 16);
    const QString prefix = QStringLiteral("/tmp/OSL_PIPE_%1_").arg(::getuid());
    QFile::remove(prefix + QStringLiteral("SingleOfficeIPC_") + hash);
    QFile::remove(prefix + accepted);
}

void TestExcelImport::lockOfAKilledOffice()
{
    QFETCH(bool, whileAsked);
    const QString name = whileAsked ? QStringLiteral("asked.xlsx") : QStringLiteral("before.xlsx");
    const QString book = path(name);
    make(name, fiftyRowsBook());
    QTemporaryDir profile;
    QVERIFY(profile.isValid());
    // Another office opens the workbook. A new profile makes it end once with 81 (start me
    // again), as its launcher knows.
    QProcess office;
    const QStringList arguments{
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("--accept=pipe,name=vqpo_lock_%1;urp;").arg(QCoreApplication::applicationPid()),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
        book};
    const QString lock = WorkbookLock::lockFile(book);
    int starts = 0;
    const bool locked = QTest::qWaitFor(
        [&] {
            if (office.state() == QProcess::NotRunning && (starts == 0 || office.exitCode() == 81) && starts < 3) {
                office.start(CalcOffice::program(), arguments);
                ++starts;
            }
            return QFileInfo(lock).size() > 0;
        },
        // Two starts of an office (the first makes its new profile), each up to the ceiling.
        2 * TestWait::Ceiling);
    QVERIFY2(
        locked,
        qPrintable(QStringLiteral("the office (%1 starts, exit %2) left no lock").arg(starts).arg(office.exitCode())));
    // While that office runs the workbook is held.
    QCOMPARE(WorkbookLock::state(book, CalcOffice::profileUrl()), WorkbookLock::State::Held);
    const auto end = [&] {
        office.kill();
        office.waitForFinished(TestWait::Ceiling);
        removeKilledOfficePipes(profile.path(), QStringLiteral("vqpo_lock_%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(noOtherOfficeRuns());
    };
    if (!whileAsked) {
        end();
        QVERIFY(QFileInfo::exists(lock));
        WorkbookLock::State read = WorkbookLock::State::None;
        QVERIFY(whileNoOtherOfficeRuns([&] { read = WorkbookLock::state(book, CalcOffice::profileUrl()); }));
        QCOMPARE(read, WorkbookLock::State::Stale);
    }
    int asked = 0;
    m_shell->reply = [&](const QString &) {
        ++asked;
        end();
        return asked > 2 ? MsgBoxAnswer::Cancel : MsgBoxAnswer::OK;
    };
    Form_Excel &w = open(name);
    QCOMPARE(asked, whileAsked ? 1 : 0);
    QVERIFY(w.isVisible());
    QCOMPARE(w.Label_excel_ts->text(), QStringLiteral("50"));

    // The run, too, reads and writes the workbook.
    w.Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    pick(w, 4, QStringLiteral("B-收货人"));
    pick(w, 8, QStringLiteral("D-收货地址"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("D-收货地址"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QCOMPARE(asked, whileAsked ? 1 : 0);
    QCOMPARE(orderCount(), 10);
    QVERIFY(!QFileInfo::exists(lock));
    QString why;
    auto opened = CalcWorkbook::open(book, nullptr, &why);
    QVERIFY2(opened, qPrintable(why));
    QCOMPARE(opened->cellText(QStringLiteral("订单"), 7, 1), QStringLiteral("快递单号"));
    opened->close(false);
}

// The write-back columns are saved only with stored orders: an import whose orders did not
// reach the database (its commit failed, as when the program is ended in the middle) leaves the
// workbook as it was.
void TestExcelImport::ordersNotStoredLeaveTheWorkbookAsItWas()
{
    make(QStringLiteral("held.xlsx"), ordersBook());
    const auto bytes = [&] {
        QFile f(path(QStringLiteral("held.xlsx")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    Form_Excel &w = open(QStringLiteral("held.xlsx"));
    mapOrders(w);
    w.Command_tq_execl_Click();
    // The database turns the import's commit into a rollback.
    sqlite3 *db = *static_cast<sqlite3 *const *>(Database::conn().driver()->handle().constData());
    QVERIFY(db);
    sqlite3_commit_hook(
        db, [](void *) { return 1; }, nullptr);
    m_import->Timer_excel_tq_Timer();
    sqlite3_commit_hook(db, nullptr, nullptr);
    QCOMPARE(m_shell->messages,
             QStringList{QStringLiteral("保存订单时出错，没有提取任何订单！|16|") + Form_Excel::title()});
    QCOMPARE(orderCount(), 0);
    QVERIFY(!m_import->state().Excel_Opened);
    QVERIFY(bytes() == before);
}

void TestExcelImport::unreadableWorkbooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // "password": made by the office with one
    QTest::addColumn<QString>("message");
    QTest::newRow("damaged") << "damaged.xlsx" << QByteArray("PK\x03\x04 broken")
                             << "无法读取Excel文件，文件可能已损坏或不是表格文件：";
    QTest::newRow("password") << "secret.ods" << QByteArray("password") << "Excel文件设有打开密码，不能提取！";
    QTest::newRow("missing") << "gone.xlsx" << QByteArray() << "找不到Excel文件：";
}

void TestExcelImport::unreadableWorkbooks()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    if (bytes == "password") {
        make(name, ordersBook(), QStringLiteral("secret"));
    } else if (!bytes.isEmpty()) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    m_import->openWorkbook(path(name));
    QCOMPARE(m_shell->messages.size(), 1);
    QVERIFY2(m_shell->messages[0].startsWith(message), qPrintable(m_shell->messages[0]));
    QVERIFY(m_shell->messages[0].endsWith(QStringLiteral("|16|Excel提取编辑")));
    QVERIFY(!m_import->form()->isVisible());
    QVERIFY(m_shell->calls.contains(QStringLiteral("show")));
    QVERIFY(!m_import->state().Excel_Opened);

    // The run refuses it the same way, storing nothing.
    Form_Excel &w = *m_import->form();
    w.Combo_shopName->setEditText(QStringLiteral("店"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("A-x"));
    w.Combo_Excel_label[8]->setText(QStringLiteral("A-x"));
    w.Combo_Excel[13]->addItem(QStringLiteral("圆通"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QCOMPARE(m_shell->messages.size(), 2);
    QVERIFY(m_shell->messages[1].startsWith(message));
    QCOMPARE(orderCount(), 0);
    QCOMPARE(m_host->listed, 0);
}

void TestExcelImport::emptySheet()
{
    make(QStringLiteral("empty.ods"), {{QStringLiteral("空"), {}}});
    Form_Excel &w = open(QStringLiteral("empty.ods"));
    QVERIFY(w.isVisible());
    QCOMPARE(w.Label_excel_ts->text(), QStringLiteral("0"));
    QCOMPARE(w.Combo_Excel[4]->count(), 1);
    QCOMPARE(w.Combo_Excel[4]->itemText(0), QStringLiteral("A-"));
    w.Combo_shopName->setEditText(QStringLiteral("店"));
    pick(w, 8, QStringLiteral("A-"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("A-"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY(m_shell->messages.isEmpty());
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单0个，实提订单0个，合并订单0个。  "));
    QCOMPARE(orderCount(), 0);
}

void TestExcelImport::mapFileThatCannotBeWritten()
{
    make(QStringLiteral("small.ods"), {{QStringLiteral("S"),
                                        {{QStringLiteral("姓名"), QStringLiteral("地址")},
                                         {QStringLiteral("张三"), QStringLiteral("北京市东城区1号")}}}});
    Form_Excel &w = open(QStringLiteral("small.ods"));
    // A file where the map folder should be: no map can be written.
    QDir(ProgramFolder::file(QStringLiteral("data/code"))).removeRecursively();
    QFile blocker(ProgramFolder::file(QStringLiteral("data/code")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    w.Combo_shopName->setEditText(QStringLiteral("店"));
    pick(w, 4, QStringLiteral("A-姓名"));
    pick(w, 8, QStringLiteral("B-地址"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("B-地址"));
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    QVERIFY(m_shell->messages.isEmpty());
    QCOMPARE(orderCount(), 1);
    const QString log = TestFolder::errLog();
    QVERIFY2(log.contains(QStringLiteral("|xls2|75|")) && log.contains(QStringLiteral("|xls3|75|")), qPrintable(log));
}

void TestExcelImport::hundredThousandRows()
{
    constexpr int Rows = 100000;
    QVector<QVariantList> rows{
        {QStringLiteral("姓名"), QStringLiteral("地址"), QStringLiteral("商品"), QStringLiteral("电话")}};
    rows.reserve(Rows + 1);
    for (int i = 1; i <= Rows; ++i)
        rows.append({QStringLiteral("买家%1").arg(i), QStringLiteral("江苏省南京市玄武区北京东路%1号").arg(i),
                     QStringLiteral("商品%1").arg(i % 50), 13800000000.0 + i});
    QElapsedTimer t;
    t.start();
    make(QStringLiteral("big.xlsx"), {{QStringLiteral("Sheet1"), rows}});
    qInfo("made a %d-row workbook in %lld ms", Rows, t.restart());
    Form_Excel &w = open(QStringLiteral("big.xlsx"));
    QCOMPARE(w.Label_excel_ts->text(), QString::number(Rows));
    w.Combo_shopName->setEditText(QStringLiteral("店"));
    pick(w, 4, QStringLiteral("A-姓名"));
    pick(w, 8, QStringLiteral("B-地址"));
    w.Combo_Excel[8]->setEditText(QStringLiteral("B-地址"));
    pick(w, 9, QStringLiteral("C-商品"));
    pick(w, 5, QStringLiteral("D-电话"));
    // While the run goes on, its panel paints and a click is dropped.
    m_window->show();
    auto *button = new QPushButton(QStringLiteral("x"), m_window.get());
    button->show();
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    int paints = 0;
    PaintCounter counter(paints);
    m_import->Picture_td->Shape_tq->installEventFilter(&counter);
    QTimer::singleShot(200, button, [&] { QTest::mouseClick(button, Qt::LeftButton); });
    w.Command_tq_execl_Click();
    m_import->Timer_excel_tq_Timer();
    qInfo("imported in %lld ms, %d paints of the bar", t.elapsed(), paints);
    QVERIFY(paints > 1);
    QCOMPARE(clicks, 0);
    QVERIFY(m_shell->messages.isEmpty());
    QCOMPARE(orderCount(), Rows);
    QCOMPARE(m_host->result, QStringLiteral("提示:Excedl中共有订单%1个，实提订单%1个，合并订单0个。  ").arg(Rows));
    const qint64 last = idOf(QStringLiteral("买家%1").arg(Rows));
    QCOMPARE(column(last, "buy_address_xian"), QStringLiteral("玄武区"));
    QCOMPARE(column(last, "buy_address"), QStringLiteral("北京东路%1号").arg(Rows));
    QCOMPARE(column(last, "buy_phone1"), QString::number(13800000000LL + Rows));
}

QTEST_MAIN(TestExcelImport)
#include "tst_excelimport.moc"
