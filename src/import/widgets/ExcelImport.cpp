/*
 * Drives importing orders from a workbook: choosing the file, previewing its sheet and title row
 * in Form_Excel, and the timed run that reads the rows, stores them as orders and writes back
 * marker columns. Excel_Open opens the book to fill the sheet list and the column combos, then
 * closes it again. startImport saves the column map and arms Timer_excel_tq, whose tick calls
 * Excel_Import. That run reopens the book, reads rows in blocks through readRecords, classifies
 * and stores them in one transaction through OrderImporter, and saves the workbook on a separate
 * thread. m_busy and the timer's interval keep a second preview or run from starting, and an
 * InputHold is pumped while the office works.
 */
#include "import/widgets/ExcelImport.h"

#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/StartupFiles.h"
#include "common/Vb.h"
#include "common/VbTimer.h"
#include "import/CalcOffice.h"
#include "import/ColumnMap.h"
#include "import/widgets/Form_Excel.h"
#include "import/ImportHost.h"
#include "import/widgets/ImportProgress.h"
#include "import/ImportReport.h"
#include "import/InputHold.h"
#include "import/OrderImporter.h"
#include "import/WorkbookLock.h"
#include "orders/OrderTotals.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <atomic>
#include <optional>
#include <thread>

namespace {

// Rows read from the office in one request.
constexpr int ReadBlock = 2000;

// The title-row number as typed, when it names a row.
std::optional<int> rowNumber(const QString &text)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    // Accepts only integers from 1 through 1048576; anything else, non-numbers included, yields
    // nullopt.
    if (!ok || n < 1 || n > 1048576)
        return std::nullopt;
    return n;
}

// Whether the map text names a courier template for every order.
bool templateChosen(const QString &mapText)
{
    // True as soon as any template field has a non-blank item; the map text is parsed anew on
    // every call.
    for (const ColumnMap::Field &f : ColumnMap::readForRun(mapText).fields)
        if (f.code == ColumnMap::TemplateCode)
            for (const QString &item : f.items)
                if (!Vb::Trim(item).isEmpty())
                    return true;
    return false;
}

// The order-row count of a sheet whose last row is `rows`: "0" when the title row is no number.
QString orderRows(int rows, const QString &titleRow)
{
    if (!Vb::IsNumeric(titleRow))
        return QStringLiteral("0");
    // Example: 120 used rows and title row "1" give "119", the rows that follow the title row.
    return Vb::CStr(double(rows) - Vb::Val(titleRow));
}

} // namespace

ExcelImport::ExcelImport(MainShell &shell, ImportHost &host, QWidget *window)
    : m_shell(shell)
    , m_host(host)
    , m_window(window)
{
    Timer_excel_tq = new VbTimer(this);
    Timer_excel_tq->setObjectName(QStringLiteral("Timer_excel_tq"));
    connect(Timer_excel_tq, &VbTimer::Timer, this, &ExcelImport::Timer_excel_tq_Timer);
    // Picture_td exists only when there is a window, and every later use checks it for null.
    if (window)
        Picture_td = new ImportProgress(window);
    // chooseFile holds the file dialog as a replaceable function, and Menu_import calls it.
    chooseFile = [](QWidget *parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("请选择Excel文件"), QString(),
                                            QStringLiteral("Excel文件 (*.xlsx *.xls *.ods *.csv);;所有文件 (*)"));
    };
}

ExcelImport::~ExcelImport()
{
    // The form goes first, since Form_Excel was built with a reference to this object.
    m_form.reset();
}

QString ExcelImport::titleColumnHeader()
{
    // Gives the title of the marker column that prepareWriteBack finds or adds.
    return QStringLiteral("Velto快递单打印软件[") + StartupFiles::BuiltInServer + u']';
}

void ExcelImport::Menu_import()
{
    // Nothing opens while a preview or run is busy, or while the run's timer is armed (a nonzero
    // interval means a run is pending).
    if (m_busy || Timer_excel_tq->Interval() != 0)
        return;
    const QString path = chooseFile ? chooseFile(m_window) : QString();
    if (!path.isEmpty())
        openWorkbook(path);
}

void ExcelImport::openWorkbook(const QString &path)
{
    if (m_busy || Timer_excel_tq->Interval() != 0)
        return;
    m_form.reset();
    // The path is made absolute before the new form reads it in Form_Load.
    m_state.Excel_Path = QFileInfo(path).absoluteFilePath();
    m_form = std::make_unique<Form_Excel>(*this, m_shell, m_shell.mainWindow());
    m_form->Form_Load();
}

// ---- the workbook --------------------------------------------------------------------------

void ExcelImport::closeBook(bool save)
{
    // Also resets the opened flag and the sheet name; quietTrap swallows any failure of the close.
    if (!m_state.Excel_Opened && !m_state.Excel_Book)
        return;
    if (m_state.Excel_Book)
        quietTrap([&] { m_state.Excel_Book->close(save); });
    m_state.Excel_Book.reset();
    m_state.Excel_Sheet.clear();
    m_state.Excel_Opened = false;
}

// result carries an Opened value as an int; any value not listed, Failed included, gets the
// generic message.
void ExcelImport::reportOpenFailure(int result, const QString &reason)
{
    using Opened = CalcWorkbook::Opened;
    const QString path = m_state.Excel_Path;
    QString message;
    switch (static_cast<Opened>(result)) {
    case Opened::NoOffice:
        // Only a failed office start is written to the error log.
        Err_Log(QStringLiteral("xls1"), CalcWorkbook::AutomationError, reason);
        message = QStringLiteral("无法启动LibreOffice，不能读取Excel文件！");
        break;
    case Opened::DiskFull:
        // As every save the full disk stopped says it.
        m_shell.msgBox(WriteFailure::diskFullMessage(reason), MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
        return;
    case Opened::Missing:
        message = QStringLiteral("找不到Excel文件：\r\n") + path;
        break;
    case Opened::Password:
        message = QStringLiteral("Excel文件设有打开密码，不能提取！\r\n请先取消密码，再提取：\r\n") + path;
        break;
    case Opened::NotSpreadsheet:
        message = QStringLiteral("无法读取Excel文件，文件可能已损坏或不是表格文件：\r\n") + path;
        break;
    default:
        message = QStringLiteral("无法打开Excel文件：\r\n") + path;
        break;
    }
    m_shell.msgBox(message, MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, Form_Excel::title());
}

// Loops until no other program holds the workbook's lock, or until the user cancels; true means
// the file is free to open.
bool ExcelImport::Excel_Close_Running(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    // The program's own profile tells which locks belong to its own office, so those never count
    // as held elsewhere.
    const QString own = CalcOffice::profileUrl();
    for (;;) {
        // A lock left by an office that has ended holds nothing: it goes, as the user would
        // delete it, also when that office ends while the user is asked.
        WorkbookLock::removeStale(path, own);
        if (!WorkbookLock::heldElsewhere(path, own))
            return true;
        const int answer = m_shell.msgBox(QStringLiteral("注意：Excel文件打开时不能提取！\r\n"
                                                         "请先关闭 %1，再点击【确定】；点击【取消】不提取。")
                                              .arg(name),
                                          MsgBoxStyle::OKCancel, QStringLiteral("Velto团购打单"));
        // Any answer other than OK, including closing the box, ends the loop with false.
        if (answer != MsgBoxAnswer::OK)
            return false;
    }
}

// The preview step clears the previous sheet name, title row, map key and headers, opens the book
// to fill the form, and closes it again before the user maps columns.
void ExcelImport::Excel_Open(Form_Excel &w)
{
    if (m_busy)
        return;
    m_busy = true;
    ImportState &s = m_state;
    s.Excel_Sheet_Name.clear();
    s.Excel_Title_Row.clear();
    s.Code_Key.clear();
    s.Excel_Headers.clear();
    w.Label_excel_ts->setText(QStringLiteral("0"));
    w.Frame_tq->setEnabled(false);
    w.Picture_ing->show();
    w.Picture_ing->raise();
    closeBook();

    auto finish = [&] {
        w.Frame_tq->setEnabled(true);
        w.Picture_ing->hide();
        m_busy = false;
    };
    // A workbook that cannot be read gets its message; a window not shown yet stays unshown.
    auto giveUp = [&] {
        finish();
        if (!w.isVisible())
            m_shell.showMainWindow();
    };
    if (!Excel_Close_Running(s.Excel_Path)) {
        giveUp();
        return;
    }
    // Built in place so it can be released before a failure message; the wait hook calls pump()
    // while the office starts or loads.
    std::optional<InputHold> hold(std::in_place);
    CalcOffice::instance().setWaitHook([&] { hold->pump(); });
    const bool opened = [&] {
        hold->pump();
        CalcWorkbook::Opened result = CalcWorkbook::Opened::Failed;
        QString reason;
        s.Excel_Book = CalcWorkbook::open(s.Excel_Path, &result, &reason);
        // The hook is cleared before hold can be reset below, so it never calls pump() on an empty
        // optional.
        CalcOffice::instance().setWaitHook({});
        if (s.Excel_Book)
            return true;
        hold.reset();
        reportOpenFailure(static_cast<int>(result), reason);
        return false;
    }();
    if (!opened) {
        giveUp();
        return;
    }
    s.Excel_Engine = QStringLiteral("LibreOffice");
    CalcWorkbook &book = *s.Excel_Book;

    // Every step below that fails is skipped.
    QStringList names;
    quietTrap([&] { names = book.sheetNames(); });
    // An empty sheet box takes every name and selects the first. A name already typed is kept, and
    // only its letter case is corrected to a matching sheet.
    if (w.Combo_ExcelSheet->currentText().isEmpty()) {
        w.Combo_ExcelSheet->clear();
        w.Combo_ExcelSheet->addItems(names);
        w.Combo_ExcelSheet->setEditText(names.value(0));
    } else {
        for (const QString &n : std::as_const(names))
            if (n.compare(w.Combo_ExcelSheet->currentText(), Qt::CaseInsensitive) == 0)
                w.Combo_ExcelSheet->setEditText(n);
    }
    // Records the sheet and title row the form was filled from, joined by a space.
    w.Command_bmqr_Tag = w.Combo_ExcelSheet->currentText() + u' ' + w.Text_line->text();
    s.Excel_Title_Row = w.Text_line->text();
    s.Excel_Sheet = w.Combo_ExcelSheet->currentText();
    s.Excel_Opened = true;
    // The match is case-sensitive; after the correction above, a typed name can differ only when
    // no sheet matched it.
    const bool sheetThere = names.contains(s.Excel_Sheet);

    int columns = 0;
    int rows = 0;
    if (sheetThere) {
        quietTrap([&] {
            const CalcWorkbook::Used used = book.used(s.Excel_Sheet);
            // Columns are capped at ColumnMap::MaxColumns here; rows are not capped.
            columns = std::min(used.columns, ColumnMap::MaxColumns);
            rows = used.rows;
            w.Label_excel_ts->setText(orderRows(rows, s.Excel_Title_Row));
        });
    }

    for (QComboBox *box : w.Combo_Excel)
        box->clear();
    w.Combo_Excel[ColumnMap::TemplateRow]->addItems(m_host.courierTemplates());

    // Starts with `columns` empty strings, so a missing or unreadable title row leaves every
    // column untitled.
    QStringList titles(columns);
    if (const std::optional<int> titleRow = rowNumber(s.Excel_Title_Row); titleRow && columns > 0)
        quietTrap([&] { titles = book.readRows(s.Excel_Sheet, *titleRow, *titleRow, columns).value(0); });
    for (int c = 1; c <= columns; ++c) {
        const QString title = titles.value(c - 1);
        // Excel_Headers becomes "|title1|title2|…" with one entry per column, empty titles
        // included; the map key is derived from it.
        s.Excel_Headers += u'|' + title;
        const QString item = ColumnMap::item(c, title);
        w.Combo_Excel[ColumnMap::TrackingBackRow]->addItem(item);
        w.Combo_Excel[ColumnMap::CourierBackRow]->addItem(item);
        // Columns already titled as write-back columns are offered only to the two write-back
        // rows, not to field rows 0 through CountyRow.
        if (title != ColumnMap::courierTitle() && title != ColumnMap::trackingTitle())
            for (int i = 0; i <= ColumnMap::CountyRow; ++i)
                w.Combo_Excel[i]->addItem(item);
    }
    for (int i = 0; i < ColumnMap::Rows; ++i)
        w.Combo_Excel[i]->setEditText(ColumnMap::rows()[i].unset);

    s.Code_Key = ColumnMap::mapKey(s.Excel_Headers);
    // A saved mapping is restored only for title row "1" and a key that was saved before; it
    // overwrites the unset texts set just above.
    if (s.Excel_Title_Row == u"1" && ColumnMap::exists(s.Code_Key)) {
        const ColumnMap::Saved saved = ColumnMap::readSaved(ColumnMap::load(s.Code_Key));
        w.Combo_shopName->setEditText(saved.sender);
        for (const auto &[row, mapping] : saved.mappings) {
            w.Combo_Excel[row]->setEditText(mapping);
            w.Combo_Excel_label[row]->setText(mapping);
        }
    }

    w.Label_file->setText(s.Excel_Path);
    w.show();
    w.raise();
    w.activateWindow();
    // The form takes the main window's place, and the book is closed at once, so nothing stays
    // open while the user maps columns.
    m_shell.hideMainWindow();
    closeBook();
    finish();
}

// ---- the run -----------------------------------------------------------------------------

void ExcelImport::startImport(Form_Excel &w)
{
    // The key is recomputed from the preview's headers, and the map text is saved before the run;
    // the DiskFullNotice lives only for that save.
    m_state.Code_Key = ColumnMap::mapKey(m_state.Excel_Headers);
    {
        const DiskFullNotice diskFull = diskFullNotice(m_shell);
        ColumnMap::save(m_state.Code_Key, w.Text_jg->text(), "xls2");
    }
    m_state.Excel_Sheet_Name = w.Combo_ExcelSheet->currentText();
    m_shell.showMainWindow();
    // A 10 ms interval arms the run. The tick sets it back to 0 before calling Excel_Import, so
    // the run happens once.
    Timer_excel_tq->setInterval(10);
}

void ExcelImport::Timer_excel_tq_Timer()
{
    Timer_excel_tq->setInterval(0);
    Excel_Import();
}

void ExcelImport::Excel_Import()
{
    Form_Excel *w = m_form.get();
    if (m_busy || !w)
        return;
    m_busy = true;
    // Clears m_busy on every way out of the run, exceptions included.
    struct Done
    {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_busy};
    ImportState &s = m_state;
    ImportProgress *panel = Picture_td;
    if (panel) {
        panel->Label_hb_zs->setText(QStringLiteral("0"));
        panel->Label_dd_zs->setText(QStringLiteral("0"));
        panel->setBar(0, 0);
    }
    // Closes any book left open by the preview before it is reopened.
    closeBook();

    // Without a template in the map each order's courier comes from the courier plan, as a
    // captured order's does. When couriers or the plan are missing the user is told once,
    // before the run holds the window, and the orders keep no courier (saving the plan gives
    // them one).
    bool planChooses = false;
    if (!templateChosen(w->Text_jg->text())) {
        planChooses = m_host.courierChoiceReady();
        if (!planChooses) {
            QString message;
            // KDFA is called here with an empty address only for the message it shows; its result
            // is not used, and options.courier stays unset.
            m_host.KDFA(message, QString());
        }
    }

    // The lock is checked again, since the file may have been opened elsewhere after the preview.
    if (!Excel_Close_Running(s.Excel_Path))
        return;
    // An office that ends in the middle of the run (killed, crashed) is told as such: it had
    // started, and the run stores nothing.
    const bool officeWasUp = CalcOffice::instance().isConnected();
    const auto officeEnded = [&](const QString &why) {
        Err_Log(QStringLiteral("xls3"), CalcWorkbook::AutomationError, why);
        dropOwnLock();
        m_shell.msgBox(QStringLiteral("LibreOffice意外结束，没有提取任何订单：\r\n") + s.Excel_Path,
                       MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, Form_Excel::title());
    };
    std::optional<InputHold> hold(std::in_place);
    CalcOffice::instance().setWaitHook([&] { hold->pump(); });
    CalcWorkbook::Opened result = CalcWorkbook::Opened::Failed;
    QString reason;
    s.Excel_Book = CalcWorkbook::open(s.Excel_Path, &result, &reason);
    CalcOffice::instance().setWaitHook({});
    if (!s.Excel_Book) {
        hold.reset();
        if (result == CalcWorkbook::Opened::NoOffice && officeWasUp)
            officeEnded(reason);
        else
            reportOpenFailure(static_cast<int>(result), reason);
        return;
    }
    s.Excel_Engine = QStringLiteral("LibreOffice");
    CalcWorkbook &book = *s.Excel_Book;
    bool sheetThere = false;
    quietTrap([&] { sheetThere = book.hasSheet(s.Excel_Sheet_Name); });
    // A missing sheet while the office is no longer connected means the office ended, not that the
    // sheet name is wrong; the book closes unsaved.
    if (!sheetThere && !CalcOffice::instance().isConnected()) {
        hold.reset();
        closeBook(false);
        officeEnded(QStringLiteral("office gone"));
        return;
    }
    if (!sheetThere) {
        hold.reset();
        closeBook();
        m_shell.msgBox(QStringLiteral("Excel文件中没有名为“%1”的工作表！").arg(s.Excel_Sheet_Name),
                       MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, Form_Excel::title());
        return;
    }
    s.Excel_Sheet = s.Excel_Sheet_Name;

    int columns = 0;
    int rows = 0;
    // Unlike the preview, columns is not capped here, because prepareWriteBack appends after the
    // real last used column.
    quietTrap([&] {
        const CalcWorkbook::Used used = book.used(s.Excel_Sheet);
        columns = used.columns;
        rows = used.rows;
    });
    const QString titleRowText = w->Text_line->text();
    const QString orderCount = orderRows(rows, titleRowText);
    if (panel) {
        panel->Label_yt_zs->setText(orderCount);
        panel->Label_st_zs->setText(QStringLiteral("0"));
        panel->Label_dd_zs->setText(QStringLiteral("0"));
        panel->showCentred();
    }
    s.Excel_Opened = true;
    hold->pump();

    // Write-back columns are prepared before the key is computed, since findOrAdd may append to
    // Excel_Headers and so change Code_Key.
    const WriteBack back = prepareWriteBack(*w, columns);
    s.Code_Key = ColumnMap::mapKey(s.Excel_Headers);
    {
        const DiskFullNotice diskFull = diskFullNotice(m_shell);
        ColumnMap::save(s.Code_Key, w->Text_jg->text(), "xls3");
    }
    const ColumnMap::RunMap map = ColumnMap::readForRun(w->Text_jg->text());
    const ImportHost::JoinSettings join = m_host.joinSettings();

    // The order rows, read a block at a time; a sheet that cannot be read stores nothing.
    const int firstRow = Vb::IsNumeric(titleRowText) ? static_cast<int>(Vb::Val(titleRowText)) + 1 : rows + 1;
    QVector<OrderImporter::Record> records;
    QString failure;
    // std::max keeps the first row at 1 or more when the title row is 0 or negative.
    if (!readRecords(map, join.cellJoin, std::max(firstRow, 1), rows, records, failure, *hold)) {
        if (panel)
            panel->hide();
        closeBook(false);
        hold.reset();
        // A read that failed because the office is gone is told as the office's end; any other
        // read failure is logged and told as a read error.
        if (!CalcOffice::instance().isConnected()) {
            officeEnded(failure);
            return;
        }
        Err_Log(QStringLiteral("xls3"), CalcWorkbook::AutomationError, failure);
        m_shell.msgBox(QStringLiteral("读取Excel文件时出错，没有提取任何订单：\r\n") + s.Excel_Path,
                       MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, Form_Excel::title());
        return;
    }

    OrderImporter::Options options;
    options.sender = map.sender;
    options.mergeSameReceiver = join.mergeSameReceiver;
    options.goodsOnNewLine = join.goodsOnNewLine;
    options.goodsJoin = join.goodsJoin;
    // Built from the path, the sheet name and the two write-back column letters, with |F|, |S| and
    // |L| as separators. For example, path p, sheet Sheet1 and columns M and N give
    // "p|F|Sheet1|S|M/N|L|".
    options.rowRefPrefix = s.Excel_Path + QStringLiteral("|F|") + s.Excel_Sheet_Name + QStringLiteral("|S|") +
                           back.first + u'/' + back.second + QStringLiteral("|L|");
    options.areas = m_host.areaTable();
    if (planChooses) {
        options.courier = [this](const QString &message, const QString &address) {
            // Copied because KDFA takes the message by non-const reference.
            QString m = message;
            return m_host.KDFA(m, address);
        };
    }
    options.sentNotBooked = [this] { return m_host.sentNotBooked(); };
    OrderImporter importer(options);
    // The progress bar's total; it is 0 without a numeric title row.
    const int sheetRows = Vb::IsNumeric(titleRowText) ? static_cast<int>(rows - Vb::Val(titleRowText)) : 0;
    bool storedAll = false;
    bool diskFull = false;
    try {
        // Every row is judged before anything is stored; the rows that only resemble a stored
        // order are the seller's to decide, asked once, while no transaction is held (a print
        // run may book its orders meanwhile).
        importer.classify(std::max(firstRow, 1), records);
        if (!importer.nearMatches().isEmpty()) {
            const int answer = m_shell.msgBox(ImportReport::nearQuestion(importer.nearMatches()),
                                              MsgBoxStyle::YesNo | MsgBoxStyle::Question | MsgBoxStyle::DefaultButton2,
                                              Form_Excel::title());
            importer.takeNearMatches(answer == MsgBoxAnswer::Yes);
        }
        importer.begin();
        // Inside the run's transaction the windows only paint: the work of a timer or a signal
        // (a print run booking its printed order, say) waits until the orders are stored, as
        // it would otherwise land in this transaction or fail to open its own.
        QElapsedTimer sincePaint;
        sincePaint.start();
        for (qsizetype i = 0; i < records.size(); ++i) {
            importer.store(std::max(firstRow, 1) + static_cast<int>(i), records[i]);
            // Progress is updated every 64 rows and at the last row. The bar counts every row
            // handled (stored, merged, repeats, repeats of deleted orders and near rows left out)
            // against sheetRows.
            if (panel && (i % 64 == 0 || i + 1 == records.size())) {
                panel->setBar(importer.stored() + importer.merged() + importer.repeats() + importer.repeatsOfDeleted() +
                                  int(importer.nearRowsLeftOut().size()),
                              sheetRows);
                panel->Label_st_zs->setText(QString::number(importer.stored()));
                panel->Label_hb_zs->setText(QString::number(importer.merged()));
                panel->Label_dd_zs->setText(QString::number(importer.lost()));
            }
            // At most every 50 ms, only pending repaint events are delivered; all other posted
            // events stay queued.
            if (sincePaint.elapsed() >= 50) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
                sincePaint.restart();
            }
        }
        importer.commit();
        storedAll = true;
    } catch (const VbError &e) {
        importer.rollback();
        failure = e.description();
        // A full disk is told in its own words below rather than as a generic storing error.
        diskFull = DbError::isDiskFull(e);
    }
    // The added titles and formats are saved only once the orders are stored: an import that
    // failed or was ended leaves the workbook as it was.
    bool unmarked = false;
    if (storedAll) {
        std::atomic<bool> saved{false};
        QString saveFailure;
        // The save runs on its own thread while this one pumps the hold every 10 ms. saved is
        // atomic because the loop reads it while the thread sets it, and the thread is joined
        // before saveFailure is read.
        std::thread saver([&] {
            try {
                book.store();
            } catch (const VbError &e) {
                saveFailure = e.description();
            } catch (...) {
                // Nothing may leave the thread (that would end the program).
                saveFailure = QStringLiteral("the workbook's save failed");
            }
            saved = true;
        });
        while (!saved) {
            hold->pump();
            QThread::msleep(10);
        }
        saver.join();
        if (!saveFailure.isEmpty())
            Err_Log(QStringLiteral("xls3"), CalcWorkbook::AutomationError, saveFailure);
        unmarked = !saveFailure.isEmpty();
    }

    if (panel)
        panel->hide();
    closeBook(false); // saved above
    // An office that ended in the save (killed, crashed) is collected here, on the thread that
    // started it, and its lock goes; the orders stay stored. Any other failed save is logged.
    unmarked = unmarked && !CalcOffice::instance().isConnected();
    if (unmarked) {
        // The office is marked broken and the program's own lock on the workbook is removed.
        CalcOffice::instance().markBroken();
        dropOwnLock();
    }
    // The hold is released before any message box below.
    hold.reset();
    if (!storedAll) {
        // The storing failure is logged under its own code, apart from the office's
        // AutomationError.
        Err_Log(QStringLiteral("xls3"), -2147467259, failure);
        // The full disk is told in the words of every other save that it stopped.
        if (diskFull)
            DbError::tellDiskFull(QStringLiteral("保存订单时出错，没有提取任何订单！\r\n"));
        else
            m_shell.msgBox(QStringLiteral("保存订单时出错，没有提取任何订单！"),
                           MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, Form_Excel::title());
        return;
    }

    // Failures to refresh the notice line and the order list are ignored; the orders are already
    // stored.
    quietTrap([&] { m_host.setNoticeLine(OrderTotals::line()); });
    quietTrap([&] { m_host.listAllOrders(); });
    m_host.showResult(ImportReport::resultLine(orderCount, importer), 5000);
    // The orders are in; only the workbook's new columns are not.
    if (unmarked)
        m_shell.msgBox(QStringLiteral("订单已提取（实提订单%1个，合并订单%2个），但LibreOffice意外结束，"
                                      "Excel文件没能标记（回写列没有保存）：\r\n%3")
                           .arg(importer.stored())
                           .arg(importer.merged())
                           .arg(s.Excel_Path),
                       MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation, Form_Excel::title());
    // Emitted only after the orders were committed.
    emit importDone();
}

ExcelImport::WriteBack ExcelImport::prepareWriteBack(Form_Excel &w, int columns)
{
    // The write-back columns: as mapped, else found by their titles, else added after the last
    // column with their title, width 12 and the text format.
    ImportState &s = m_state;
    CalcWorkbook &book = *s.Excel_Book;
    const std::optional<int> titleRow = rowNumber(s.Excel_Title_Row);
    // Takes the letters before the first '-' of the row's label, so "M-title" gives "M"; a label
    // without '-' means the row is not mapped.
    auto mappedLetters = [&](int row) {
        const QString caption = w.Combo_Excel_label[row]->text();
        const qsizetype dash = caption.indexOf(u'-');
        return dash < 0 ? QString() : Vb::Trim(caption.left(dash));
    };
    // Column 0 means the letters name no column. The format is set once more when reading it back
    // does not give "@", and failures are swallowed.
    auto textFormat = [&](const QString &letters) {
        const int column = ColumnMap::columnOf(letters);
        if (column == 0)
            return;
        quietTrap([&] {
            book.setColumnTextFormat(s.Excel_Sheet, column);
            if (book.columnFormat(s.Excel_Sheet, column) != u"@")
                book.setColumnTextFormat(s.Excel_Sheet, column);
        });
    };
    // An existing title returns its letters through AtoN. A new title goes after the current last
    // column, which `columns` (captured by reference) tracks, so with 10 used columns two new
    // titles land in columns 11 and 12.
    auto findOrAdd = [&](const QString &header) {
        if (s.Excel_Headers.contains(u'|' + header))
            return ColumnMap::AtoN(s.Excel_Headers, header);
        s.Excel_Headers += u'|' + header;
        ++columns;
        const QString letters = ColumnMap::letters(columns);
        quietTrap([&] { book.setColumnWidth(s.Excel_Sheet, columns, 12); });
        textFormat(letters);
        // The title cell is written only when the title row is a valid number.
        if (titleRow)
            quietTrap([&] { book.setCellText(s.Excel_Sheet, columns, *titleRow, header); });
        return letters;
    };
    WriteBack back;
    back.first = mappedLetters(ColumnMap::TrackingBackRow);
    if (back.first.isEmpty())
        back.first = findOrAdd(ColumnMap::courierTitle());
    back.second = mappedLetters(ColumnMap::CourierBackRow);
    if (back.second.isEmpty())
        back.second = findOrAdd(ColumnMap::trackingTitle());
    // The marker column is found or added, but its letters are not returned.
    findOrAdd(titleColumnHeader());
    // Mapped write-back columns get the text format here; added ones already received it in
    // findOrAdd.
    textFormat(back.first);
    textFormat(back.second);
    return back;
}

// Reads rows first through last in blocks and turns each row into a record; it returns false, with
// failure set, when a read throws VbError.
bool ExcelImport::readRecords(const ColumnMap::RunMap &map, const QString &cellJoin, int first, int last,
                              QVector<OrderImporter::Record> &records, QString &failure, InputHold &hold)
{
    // Only the columns the map reads are fetched.
    int readColumns = 0;
    // readColumns is the rightmost column named by any non-literal item; literal items need no
    // cells.
    for (const ColumnMap::Field &f : map.fields)
        for (const QString &item : f.items)
            if (!ColumnMap::isLiteral(f, item))
                readColumns = std::max(readColumns, ColumnMap::columnOf(item));
    if (last >= first)
        records.reserve(last - first + 1);
    for (int top = first; top <= last; top += ReadBlock) {
        // Example: first 2 and last 4500 read the blocks 2–2001, 2002–4001 and 4002–4500.
        const int bottom = std::min(last, top + ReadBlock - 1);
        QVector<QStringList> block;
        // With no column to read, each row still gets a record, built from an empty cell list.
        if (readColumns > 0) {
            try {
                block = m_state.Excel_Book->readRows(m_state.Excel_Sheet, top, bottom, readColumns);
            } catch (const VbError &e) {
                failure = e.description();
                return false;
            }
        }
        for (int r = top; r <= bottom; ++r) {
            // block.value() yields an empty row when the office returned fewer rows than were
            // asked for.
            records << ColumnMap::recordOf(map, block.value(r - top), cellJoin);
        }
        hold.pump();
    }
    return true;
}

void ExcelImport::dropOwnLock()
{
    // The lock of the program's own office, left when that office ended with the workbook open.
    if (!WorkbookLock::removeOwnLeft(m_state.Excel_Path, CalcOffice::profileUrl()))
        Err_Log(QStringLiteral("xls3"), VbErr::PathAccess,
                QStringLiteral("锁定文件未能删除：") + WorkbookLock::lockFile(m_state.Excel_Path));
}

void ExcelImport::Form_QueryUnload()
{
    closeBook();
    m_form.reset();
    // Closing the form also ends the office, once the book and the form are gone.
    CalcOffice::instance().shutdown();
}
