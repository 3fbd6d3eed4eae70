// Saves pictures of the spreadsheet import: the import window on a workbook made by the office,
// the same window mapped, the run's panel, the main window after the run, and the question about
// rows that resemble stored orders with the main window after its answer. Usage:
//   shot_import OUTDIR
#include "WorkbookMaker.h"
#include "app/Form_Main.h"
#include "capture/AreaTable.h"
#include "capture/WebEngineStart.h"
#include "common/ProgramFolder.h"
#include "common/Recordset.h"
#include "common/VbTimer.h"
#include "import/CalcOffice.h"
#include "import/widgets/ExcelImport.h"
#include "import/widgets/Form_Excel.h"
#include "import/widgets/ImportProgress.h"
#include "support/TestFolder.h"
#include "ui/Twips.h"
#include "ui/widgets/Form_wait.h"
#include "ui/widgets/MsgBox.h"

#include <QApplication>
#include <QScreen>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    // As the program starts its web engine.
    WebEngineStart::apply();
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: shot_import OUTDIR\n");
        return 2;
    }
    const QDir out(app.arguments().at(1));
    QTemporaryDir home;
    ProgramFolder::setRoot(home.path());
    ProgramFolder::ensureFolders();
    AreaTable::installDefault(); // as the program's main() does
    Form_wait::ensureAnimation();
    setMsgBoxHandler([](const QString &p, int, const QString &) {
        std::printf("message: %s\n", qPrintable(p));
        return 1;
    });
    Database::open();
    for (const char *name : {"圆通", "申通快递"})
        TestFolder::insertRow(QStringLiteral("Delivery_list"),
                              {{QStringLiteral("Delivery_Name"), QString::fromUtf8(name)}});
    Database::close();

    const QString book = home.filePath(QStringLiteral("订单.xlsx"));
    QVector<QVariantList> rows{{QStringLiteral("序号"), QStringLiteral("收货人"), QStringLiteral("手机"),
                                QStringLiteral("收货地址"), QStringLiteral("宝贝"), QStringLiteral("留言"),
                                QStringLiteral("快递公司")}};
    for (int i = 1; i <= 24; ++i)
        rows.append({i, QStringLiteral("收货人%1").arg(i), 13800000000.0 + i,
                     QStringLiteral("浙江省杭州市西湖区文三路%1号").arg(i), QStringLiteral("连衣裙"),
                     i % 3 ? QString() : QStringLiteral("请尽快发货")});
    // An order without a number, of long names.
    const QString longAddress = QStringLiteral("新疆维吾尔自治区乌鲁木齐市天山区解放北路八十八号国际大厦二十三层二三零一室");
    rows.append({QVariant(), QStringLiteral("欧阳诸葛长名字的老客户"), 13800000099.0, longAddress,
                 QStringLiteral("加厚保暖羽绒服 1 899")});
    QString why;
    if (!WorkbookMaker::make(book, {{QStringLiteral("订单"), rows}, {QStringLiteral("Sheet2"), {}}}, {}, &why)) {
        std::fprintf(stderr, "workbook: %s\n", qPrintable(why));
        return 1;
    }

    Form_Main::Options o;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    o.screenWidthTwips = Twips::fromPx(screen.width());
    o.screenHeightTwips = Twips::fromPx(screen.height());
    o.browsers = false;
    Form_Main form(o);
    form.Form_Load();
    form.show();
    ExcelImport &import = *form.excelImport();
    import.openWorkbook(book);
    Form_Excel &w = *import.form();
    QApplication::processEvents();
    w.grab().save(out.filePath(QStringLiteral("form_excel.png")));

    w.Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    for (const auto &[row, item] : std::initializer_list<std::pair<int, const char *>>{
             {1, "A-序号"}, {4, "B-收货人"}, {5, "C-手机"}, {8, "D-收货地址"}, {9, "E-宝贝"}, {2, "F-留言"}}) {
        w.Combo_Excel[row]->setEditText(QString::fromUtf8(item));
        w.Combo_Excel_Click(row, QString::fromUtf8(item));
    }
    w.Combo_Excel[9]->setEditText(QStringLiteral("E-宝贝"));
    w.Combo_Excel_Click(9, QStringLiteral("A-序号"));
    QApplication::processEvents();
    w.grab().save(out.filePath(QStringLiteral("form_excel_mapped.png")));

    ImportProgress &panel = *import.Picture_td;
    panel.Label_yt_zs->setText(QStringLiteral("24"));
    panel.Label_st_zs->setText(QStringLiteral("10"));
    panel.Label_hb_zs->setText(QStringLiteral("2"));
    panel.setBar(12, 24);
    panel.showCentred();
    QApplication::processEvents();
    form.grab().save(out.filePath(QStringLiteral("import_panel.png")));
    panel.hide();

    w.Command_tq_execl_Click();
    import.Timer_excel_tq_Timer();
    QApplication::processEvents();
    form.grab().save(out.filePath(QStringLiteral("import_done.png")));

    // The workbook again, the first order deleted in the list, twelve phones corrected (and the
    // phone of the order without a number), a goods row above every order and a new order below:
    // the question lists the rows that resemble stored orders (a picture of it, then 否), and the
    // result line counts repeats, the deleted order's row, the rows left out (named), the lost
    // row and the new order.
    Database::execute(QStringLiteral("DELETE FROM order_data WHERE id = (SELECT min(id) FROM order_data)"));
    for (int r = 3; r <= 14; ++r)
        rows[r][2] = 13900000000.0 + r;
    rows[25][2] = 13900000099.0;
    rows.move(25, 1); // first in the question
    // Real boxes from here: each is pictured when it is the question, and answered with Enter.
    setMsgBoxHandler({});
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("pictured").toBool())
            return;
        box->setProperty("pictured", true);
        std::printf("message: %s\n", qPrintable(box->text()));
        QTimer::singleShot(500, box, [box, &out] {
            if (box->text().contains(QStringLiteral("与已存的订单相似"))) {
                box->grab().save(out.filePath(QStringLiteral("import_question.png")));
                QGuiApplication::primaryScreen()->grabWindow(0).save(out.filePath(QStringLiteral("import_question_screen.png")));
            }
            QTest::keyClick(box, Qt::Key_Return); // the default: 否 for the question
        });
    });
    boxes.start(100);
    rows.insert(1, {QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("赠品")});
    rows.append({25, QStringLiteral("欧阳诸葛长名字的收货人"), 13800000025.0,
                 QStringLiteral("新疆维吾尔自治区乌鲁木齐市天山区解放北路八十八号国际大厦二十三层二三零一室"),
                 QStringLiteral("加厚保暖羽绒服 2 899"), QStringLiteral("请在周末下午送货上门并提前电话联系")});
    if (!WorkbookMaker::make(book, {{QStringLiteral("订单"), rows}, {QStringLiteral("Sheet2"), {}}}, {}, &why)) {
        std::fprintf(stderr, "workbook: %s\n", qPrintable(why));
        return 1;
    }
    import.openWorkbook(book);
    import.form()->Command_tq_execl_Click();
    import.Timer_excel_tq_Timer();
    QApplication::processEvents();
    form.grab().save(out.filePath(QStringLiteral("import_again.png")));
    QSqlQuery q = Database::query(QStringLiteral(
        "SELECT buy_address_sheng, buy_address_shi, buy_address_xian, buy_address, buy_end FROM order_data LIMIT 1"));
    if (q.next())
        std::printf("first order: %s|%s|%s|%s|%s\n", qPrintable(q.value(0).toString()),
                    qPrintable(q.value(1).toString()), qPrintable(q.value(2).toString()),
                    qPrintable(q.value(3).toString()), qPrintable(q.value(4).toString()));
    std::printf("saved to %s\n", qPrintable(out.absolutePath()));
    CalcOffice::instance().shutdown();
    return 0;
}
