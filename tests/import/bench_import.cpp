// Speed of the spreadsheet import against the office's own conversion: a 10,000-row workbook
// (16 mapped columns, Chinese text, one row in ten a continuation row, one in five another
// order of an earlier receiver) imported into a database of 100,000 orders, next to the office
// converting the same workbook to CSV: in the office the import keeps running (the import's
// own case), and as "soffice --headless --convert-to csv" in a process of its own. Then the
// import's parts one by one: the workbook opened and its rows read, the records made, the rows
// judged, stored and committed, the workbook saved and closed. Prints figures; not a test.
//
//   bench_import [rows] [runs]
#include "FakeImportHost.h"
#include "WorkbookMaker.h"
#include "common/ProgramFolder.h"
#include "import/CalcWorkbook.h"
#include "import/ColumnMap.h"
#include "import/OrderImporter.h"
#include "common/VbTimer.h"
#include "common/Recordset.h"
#include "import/CalcOffice.h"
#include "import/widgets/ExcelImport.h"
#include "import/widgets/Form_Excel.h"
#include "support/FakeShell.h"
#include "support/OrderRows.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {

// Builds the title row plus `count` order rows from a seeded generator, so a given count yields
// the same sheet every run. A draw of 0–9 per row decides its kind. A 0 (after row 1) makes a
// continuation row; 1–2 copy an earlier receiver when one exists; anything else makes a new order.
QVector<QVariantList> sheetRows(int count)
{
    QRandomGenerator rng(20261213);
    const QStringList places{
        QStringLiteral("浙江省/杭州市/西湖区/文三路"), QStringLiteral("江苏省/南京市/玄武区/北京东路"),
        QStringLiteral("广东省/深圳市/南山区/科技园路"), QStringLiteral("四川省/成都市/武侯区/人民南路"),
        QStringLiteral("湖北省/武汉市/洪山区/珞喻路")};
    const QStringList goods{QStringLiteral("连衣裙"), QStringLiteral("羽绒服"), QStringLiteral("运动鞋"),
                            QStringLiteral("保温杯"), QStringLiteral("蓝牙耳机")};
    QVector<QVariantList> rows{
        {QStringLiteral("序号"), QStringLiteral("订单编号"), QStringLiteral("收货人"), QStringLiteral("手机"),
         QStringLiteral("电话"), QStringLiteral("邮编"), QStringLiteral("收货地址"), QStringLiteral("宝贝名称"),
         QStringLiteral("数量"), QStringLiteral("买家留言"), QStringLiteral("省"), QStringLiteral("市"),
         QStringLiteral("区"), QStringLiteral("终到地"), QStringLiteral("快递单号"), QStringLiteral("快递公司")}};
    QVector<QVariantList> earlier;
    for (int i = 1; i <= count; ++i) {
        const int kind = int(rng.bounded(10));
        // A continuation row has only the goods and a quantity of 1 to 4 in columns H and I. Its
        // leading cells are empty and the row is only nine cells long.
        if (kind == 0 && i > 1) {
            // A continuation row: more goods of the order above.
            rows.append({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                         goods[rng.bounded(goods.size())], double(rng.bounded(1, 5))});
            continue;
        }
        // A 0 at row 1, or a 1–2 before any receiver has been saved, falls through to a new order.
        if (kind <= 2 && !earlier.isEmpty()) {
            // Another order of an earlier receiver.
            QVariantList again = earlier[rng.bounded(earlier.size())];
            // Serial, order number and goods are replaced, so the copy is a new order with the
            // same receiver, phones and address.
            again[0] = i;
            again[1] = QStringLiteral("T%1").arg(880000000 + i);
            again[7] = goods[rng.bounded(goods.size())];
            rows.append(again);
            continue;
        }
        const QStringList p = places[rng.bounded(places.size())].split(u'/');
        // Even rows keep only the street in the address, with province, city and county in K to M.
        // Odd rows put all four parts in the address and leave K to M empty. For i = 4 the street
        // is the road, a random house number, then 4栋4室, taken from i % 30 and i % 700.
        const bool parts = i % 2 == 0; // half the rows bring province, city and county
        const QString street =
            QStringLiteral("%1%2号%3栋%4室").arg(p[3]).arg(rng.bounded(1, 999)).arg(i % 30).arg(i % 700);
        QVariantList row{i,
                         QStringLiteral("T%1").arg(880000000 + i),
                         QStringLiteral("收货人%1").arg(i),
                         13800000000.0 + i,
                         QStringLiteral("0571-%1").arg(80000000 + i),
                         QStringLiteral("310012"),
                         parts ? street : p[0] + p[1] + p[2] + street,
                         goods[rng.bounded(goods.size())],
                         double(rng.bounded(1, 5)),
                         i % 7 == 0 ? QStringLiteral("请尽快发货，谢谢") : QString(),
                         parts ? p[0] : QString(),
                         parts ? p[1] : QString(),
                         parts ? p[2] : QString(),
                         QVariant(),
                         QVariant(),
                         QVariant()};
        rows.append(row);
        // Only even rows, which have separate region columns, are kept as receivers for later rows
        // to repeat.
        if (parts)
            earlier.append(row);
    }
    return rows;
}

// Every column mapped, as a seller of this export maps it.
void mapAll(Form_Excel &w)
{
    w.Combo_shopName->setEditText(QStringLiteral("淘宝:小店"));
    // Entry i goes to mapping row i. Each entry names a column letter and its title, except the
    // fixed courier 圆通 and the goods entry that joins H and I.
    const std::array<QString, ColumnMap::Rows> map{
        QStringLiteral("N-终到地"),   QStringLiteral("A-序号"),
        QStringLiteral("J-买家留言"), QStringLiteral("B-订单编号"),
        QStringLiteral("C-收货人"),   QStringLiteral("D-手机"),
        QStringLiteral("E-电话"),     QStringLiteral("F-邮编"),
        QStringLiteral("G-收货地址"), QStringLiteral("H-宝贝名称 + I-数量"),
        QStringLiteral("K-省"),       QStringLiteral("L-市"),
        QStringLiteral("M-区"),       QStringLiteral("圆通"),
        QStringLiteral("O-快递单号"), QStringLiteral("P-快递公司")};
    for (int i = 0; i < ColumnMap::Rows; ++i) {
        w.Combo_Excel[i]->setEditText(map[i]);
        w.Combo_Excel_label[i]->setText(map[i]);
    }
}

// Takes the list by value and sorts the copy. With an even count it returns the upper middle
// value, so [10, 20, 30, 40] gives 30. It needs at least one value, so `runs` must be 1 or more.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Row count and runs default to 10000 and 3; an argument that is not a number reads as 0.
    const int rowCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    QTextStream out(stdout);
    QTemporaryDir dir;
    // Program files and the office profile live in the temporary folder, so each bench starts from
    // a new profile.
    ProgramFolder::setRoot(dir.filePath(QStringLiteral("home")));
    ProgramFolder::ensureFolders();
    CalcOffice::setProfileFolder(dir.filePath(QStringLiteral("profile")));
    QString why;
    QElapsedTimer t;
    t.start();
    // This first `ensureRunning` is timed to show how long the office takes to start with a fresh
    // profile.
    if (!CalcOffice::instance().ensureRunning(&why)) {
        out << "office: " << why << Qt::endl;
        return 1;
    }
    out << "office started (new profile) in " << t.elapsed() << " ms" << Qt::endl;

    const QString pristine = dir.filePath(QStringLiteral("orders-pristine.xlsx"));
    t.restart();
    if (!WorkbookMaker::make(pristine, {{QStringLiteral("订单"), sheetRows(rowCount)}}, {}, &why)) {
        out << "workbook: " << why << Qt::endl;
        return 1;
    }
    out << rowCount << "-row workbook made in " << t.elapsed() << " ms" << Qt::endl;

    const QString database = ProgramFolder::file(QStringLiteral("data/vqposj.db"));
    Database::open();
    // The 100,000 orders are filled once and the database file is copied to pristine.db. Every
    // import restores from that copy, so each run starts from the same table.
    OrderRows::fill(100000);
    Database::close();
    QFile::copy(database, dir.filePath(QStringLiteral("pristine.db")));
    out << "database of 100000 orders ready" << Qt::endl;

    // The office's own conversion, in a process of its own with a profile of its own (made by a
    // first run that is not counted).
    const QString convertProfile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("convert-profile"))).toString();
    // Runs soffice as a separate process with its own profile, writing into dir/<format>. Success
    // needs both exit code 0 and the file orders-pristine.<format>.
    auto convert = [&](const QString &format = QStringLiteral("csv")) {
        QProcess p;
        p.start(QStandardPaths::findExecutable(QStringLiteral("soffice")),
                {QStringLiteral("-env:UserInstallation=") + convertProfile, QStringLiteral("--headless"),
                 QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), dir.filePath(format), pristine});
        p.waitForFinished(-1);
        return p.exitCode() == 0 && QFile::exists(dir.filePath(format + QStringLiteral("/orders-pristine.") + format));
    };
    // This first conversion creates the separate profile and is not counted; the timed runs reuse
    // it.
    if (!convert()) {
        out << "convert-to csv failed" << Qt::endl;
        return 1;
    }

    FakeShell shell;
    FakeImportHost host;
    QWidget window;
    shell.setWindow(&window);
    // Each import restores the database and a fresh copy of the pristine workbook, so no run sees
    // what an earlier one changed. Only the click and the timer slot are timed; opening the
    // workbook and mapping the columns are not.
    auto importOnce = [&](const QString &book) -> double {
        QFile::remove(database);
        QFile::copy(dir.filePath(QStringLiteral("pristine.db")), database);
        QFile::remove(book);
        QFile::copy(pristine, book);
        Database::open();
        ExcelImport import(shell, host, &window);
        import.openWorkbook(book);
        Form_Excel &w = *import.form();
        mapAll(w);
        QElapsedTimer run;
        run.start();
        w.Command_tq_execl_Click();
        import.Timer_excel_tq_Timer();
        const double ms = run.elapsed();
        out << "  " << host.result << Qt::endl;
        Database::close();
        return ms;
    };

    QList<double> converts, resaves, imports, running;
    for (int i = 0; i < runs; ++i) {
        // The output folder is removed before each timed conversion so every run writes a new
        // file.
        QDir(dir.filePath(QStringLiteral("csv"))).removeRecursively();
        t.restart();
        convert();
        converts << t.elapsed();
        // For reference: the office's own loading and saving of the workbook as .xlsx.
        QDir(dir.filePath(QStringLiteral("xlsx"))).removeRecursively();
        t.restart();
        convert(QStringLiteral("xlsx"));
        resaves << t.elapsed();
        // The office the import runs, already running: the same workbook to CSV.
        t.restart();
        // The office here was started earlier, so this time contains no start-up.
        if (!WorkbookMaker::convertToCsv(pristine, dir.filePath(QStringLiteral("running.csv")), &why)) {
            out << "conversion in the running office: " << why << Qt::endl;
            return 1;
        }
        running << t.elapsed();
        imports << importOnce(dir.filePath(QStringLiteral("orders.xlsx")));
        out << "run " << i + 1 << ": convert-to csv " << converts.last() << " ms, convert-to xlsx " << resaves.last()
            << " ms, csv in the running office " << running.last() << " ms, import " << imports.last() << " ms"
            << Qt::endl;
    }

    // The import's parts, each timed on its own (the map as the import window made it).
    QString mapText;
    {
        // One untimed pass through the window yields the map text that `Text_jg` holds after the
        // click. The timed parts below reuse it through `ColumnMap::readForRun`.
        QFile::remove(database);
        QFile::copy(dir.filePath(QStringLiteral("pristine.db")), database);
        Database::open();
        ExcelImport import(shell, host, &window);
        const QString book = dir.filePath(QStringLiteral("orders.xlsx"));
        QFile::remove(book);
        QFile::copy(pristine, book);
        import.openWorkbook(book);
        Form_Excel &w = *import.form();
        mapAll(w);
        w.Command_tq_execl_Click();
        mapText = w.Text_jg->text();
        import.Timer_excel_tq->setInterval(0);
        Database::close();
    }
    QList<double> opened, read, recorded, judged, stored, saved;
    for (int i = 0; i < runs; ++i) {
        const QString book = dir.filePath(QStringLiteral("parts.xlsx"));
        QFile::remove(book);
        QFile::copy(pristine, book);
        QFile::remove(database);
        QFile::copy(dir.filePath(QStringLiteral("pristine.db")), database);
        Database::open();
        t.restart();
        CalcWorkbook::Opened result;
        // The open time also includes finding the used range of sheet 订单.
        std::unique_ptr<CalcWorkbook> wb = CalcWorkbook::open(book, &result, &why);
        if (!wb) {
            out << "open: " << why << Qt::endl;
            return 1;
        }
        const CalcWorkbook::Used used = wb->used(QStringLiteral("订单"));
        opened << t.elapsed();
        t.restart();
        QVector<QStringList> cells;
        // Rows are read from row 2, below the titles, in blocks of 2000 over 16 columns. With
        // 10,001 used rows the block tops are 2, 2002, …, 8002, and the last block ends at 10001.
        for (int top = 2; top <= used.rows; top += 2000)
            cells += wb->readRows(QStringLiteral("订单"), top, std::min(used.rows, top + 1999), 16);
        read << t.elapsed();
        t.restart();
        const ColumnMap::RunMap runMap = ColumnMap::readForRun(mapText);
        QVector<OrderImporter::Record> records;
        for (const QStringList &row : std::as_const(cells))
            records << ColumnMap::recordOf(runMap, row, QString());
        recorded << t.elapsed();
        OrderImporter::Options options;
        options.sender = runMap.sender;
        options.rowRefPrefix = book + QStringLiteral("|F|订单|S|Q/R|L|");
        options.areas = host.areaTable();
        OrderImporter importer(options);
        t.restart();
        // Both `classify` and `store` number rows from 2, the first row after the titles, so their
        // row numbers match the sheet.
        importer.classify(2, records);
        judged << t.elapsed();
        t.restart();
        importer.begin();
        for (qsizetype r = 0; r < records.size(); ++r)
            importer.store(2 + int(r), records[r]);
        // The store timing includes the commit that ends the transaction opened by `begin`.
        importer.commit();
        stored << t.elapsed();
        // The database is closed before the save is timed, so `saved` measures only the workbook.
        Database::close();
        t.restart();
        wb->setCellText(QStringLiteral("订单"), 17, 1, QStringLiteral("快递公司"));
        wb->store();
        wb->close(false);
        saved << t.elapsed();
    }

    // The first import of a program run starts the office as well.
    CalcOffice::instance().shutdown();
    t.restart();
    CalcOffice::instance().ensureRunning();
    const double start = t.elapsed();
    const double cold = start + importOnce(dir.filePath(QStringLiteral("orders.xlsx")));

    // The ratios divide the import median by each conversion median; for example, a 3000 ms import
    // over a 1000 ms convert-to prints 3.00.
    const double c = median(converts);
    const double r = median(running);
    const double m = median(imports);
    out << Qt::endl
        << "soffice --convert-to csv (own process, warm profile): median " << c << " ms" << Qt::endl
        << "soffice --convert-to xlsx (for reference):           median " << median(resaves) << " ms" << Qt::endl
        << "csv in the office the import runs (already running): median " << r << " ms" << Qt::endl
        << "import, office running:                              median " << m << " ms  = "
        << QString::number(m / c, 'f', 2) << " x convert-to, " << QString::number(m / r, 'f', 2)
        << " x the running office's conversion" << Qt::endl
        << "import, office started first:                        " << cold << " ms (start " << start
        << " ms) = " << QString::number(cold / c, 'f', 2) << " x conversion" << Qt::endl
        << "parts (medians): open " << median(opened) << " ms, read rows " << median(read) << " ms, records "
        << median(recorded) << " ms, judge " << median(judged) << " ms, store and commit " << median(stored)
        << " ms, save and close " << median(saved) << " ms" << Qt::endl;
    // The office is shut down before exit so none of its processes stay behind.
    CalcOffice::instance().shutdown();
    return 0;
}
