/*
 * Builds and runs a two-page printer-setup dialog in code, with every control placed in twips: one
 * page picks the waybill printer and its print offsets, the other picks the delivery-note printer
 * and its paper. Loading fills the controls from PrintOptions and the settings files, while the
 * printer list is read from the print service on the SpoolerThread and comes back through
 * printersAnswered. The flags m_checking and m_writing stop edits made by the code from triggering
 * the offset-box check, or from overwriting the millimetre boxes during a save. The flags
 * m_printersAsked, m_printersRead, m_saveWhenRead and m_tellNoAnswer link the single outstanding
 * printer query to a waiting save and to the warning given once per opening. Closing unloads
 * everything, so the next opening reads the files again.
 */
#include "printing/widgets/Form_PrintSet.h"

#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "printing/Cups.h"
#include "printing/OffsetsFile.h"
#include "printing/PrintOptions.h"
#include "printing/PrintSetHost.h"
#include "printing/PrinterSettings.h"
#include "printing/PrinterSetup.h"
#include "printing/QueueReader.h"
#include "printing/SpoolerThread.h"
#include "printing/widgets/PrintRun.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>

namespace {

const QString kTitle = QStringLiteral("Velto打单");
const QString kNoteTitle = QStringLiteral("发货单打印机设置");
const QString kCrLf = QStringLiteral("\r\n");
const QString kFhPrinterFile = QStringLiteral("data/set/Print_fh_default.dat");
const QString kLandscape = QStringLiteral("横向");
const QString kPortrait = QStringLiteral("纵向");

// Printers the waybill page refuses (choices of another platform's virtual printers).
const QStringList kWrongPrinters{QStringLiteral("Microsoft Office Document Image Writer"), QStringLiteral("Fax"),
                                 QStringLiteral("Microsoft XPS Document Writer")};

// Makes a label 300 twips high at a twips position; the parent owns it, and the returned pointer
// is ignored by most callers.
QLabel *caption(QWidget *parent, const QString &text, int left, int top, int width = 4000)
{
    auto *l = new QLabel(text, parent);
    Twips::setGeometry(l, left, top, width, 300);
    return l;
}

// Makes a named line edit 315 twips high, 900 twips wide by default, owned by the parent.
QLineEdit *box(QWidget *parent, const QString &name, int left, int top, int width = 900)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    Twips::setGeometry(e, left, top, width, 315);
    return e;
}

// Editable but with NoInsert, so typed text never becomes a list entry; callers use setEditText to
// show values that are not in the list, such as an empty paper size.
QComboBox *combo(QWidget *parent, const QString &name, int left, int top, int width)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometry(c, left, top, width, 330);
    return c;
}

// Returns false when the file under the program folder is missing or the read reports failure; for
// a missing file *line is not touched, so callers that need it empty must clear it themselves.
bool fileLine(const QString &relative, QString *line)
{
    const QString path = ProgramFolder::file(relative);
    if (!QFile::exists(path))
        return false;
    bool ok = false;
    *line = TextFile::readFirstLine(path, &ok);
    return ok;
}

} // namespace

Form_PrintSet::Form_PrintSet(MainShell &shell, PrintSetHost &host, PrintOptions &options, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_shell(shell)
    , m_host(host)
    , m_options(options)
{
    setObjectName(QStringLiteral("Form_PrintSet"));
    setWindowTitle(QStringLiteral("Velto打单-打印机设置"));
    // Print-service calls go through this spooler: a worker lambda runs there and its result comes
    // back to a callback on this object (see readPrinters and makeDefault).
    m_spooler = new SpoolerThread(QueueReader::TimeoutMs, this);
    // While the print service does not answer, the open dialog asks it again now and then.
    m_askAgain = new QTimer(this);
    // Single-shot timer that printersAnswered restarts after each unanswered query while the
    // dialog is visible, so at most one retry is pending and retries come about 500 ms apart.
    m_askAgain->setSingleShot(true);
    m_askAgain->setInterval(500);
    connect(m_askAgain, &QTimer::timeout, this, [this] {
        // Checked again when the timer fires, because the dialog may have closed, or another read
        // may have succeeded, since the timer started.
        if (isVisible() && !m_printersRead)
            readPrinters();
    });
    build();
    DialogPlace::attach(this);
    // Print_kd_Default_Text only exists after build(), so this connect must come after it; from
    // then on the label follows every change to the waybill printer in PrintOptions.
    connect(&m_options, &PrintOptions::waybillPrinterChanged, Print_kd_Default_Text, &QLabel::setText);
    connect(&m_options, &PrintOptions::offsetsChanged, this, &Form_PrintSet::showOffsets);
}

// ---- building ---------------------------------------------------------------------------------

void Form_PrintSet::build()
{
    auto *whole = makePanel(this, QStringLiteral("Picture_printset"));
    // The panel and the dialog are both 8400 x 7260 twips; setFixedSize freezes that size so the
    // absolutely placed controls cannot be stretched.
    Twips::setGeometry(whole, 0, 0, 8400, 7260);
    Twips::setGeometry(this, 0, 0, 8400, 7260);
    setFixedSize(size());

    const std::array<const char *, 2> tabs{"快递单打印机设置", "发货单打印机设置"};
    for (int i = 0; i < 2; ++i) {
        QWidget *top = makePanel(whole, arrayName("Picture_printset_top", i));
        // Two tab headers side by side: i=0 starts at 120 twips, i=1 at 120+2520=2640, each 2460
        // wide, leaving a 60-twip gap between them.
        Twips::setGeometry(top, 120 + i * 2520, 120, 2460, 420);
        setBack(top, 0xF4E8DC);
        auto *tab = new ClickLabel(QString::fromUtf8(tabs[i]), top);
        tab->setObjectName(i == 0 ? QStringLiteral("Command_kd_qh") : QStringLiteral("Command_fh_qh"));
        tab->setAlignment(Qt::AlignCenter);
        tab->setCursor(Qt::PointingHandCursor);
        Twips::setGeometry(tab, 0, 0, 2460, 420);
        (i == 0 ? Command_kd_qh : Command_fh_qh) = tab;
    }
    connect(Command_kd_qh, &ClickLabel::clicked, this, &Form_PrintSet::Command_kd_qh_Click);
    connect(Command_fh_qh, &ClickLabel::clicked, this, &Form_PrintSet::Command_fh_qh_Click);

    // Both pages fill the same rectangle; only one is shown at a time, chosen by the tab handlers
    // and openOnPage.
    Picture_fh_set = makePanel(whole, QStringLiteral("Picture_fh_set"));
    Twips::setGeometry(Picture_fh_set, 120, 540, 8160, 6000);
    Picture_kd_set = makePanel(whole, QStringLiteral("Picture_kd_set"));
    Twips::setGeometry(Picture_kd_set, 120, 540, 8160, 6000);
    setBack(Picture_fh_set, 0xFFFFFF);
    setBack(Picture_kd_set, 0xFFFFFF);
    buildNotePage();
    buildWaybillPage();

    Print_set_save_Command = new QPushButton(QStringLiteral("保存"), whole);
    Print_set_save_Command->setObjectName(QStringLiteral("Print_set_save_Command"));
    Twips::setGeometry(Print_set_save_Command, 6600, 6660, 1500, 450);
    connect(Print_set_save_Command, &QPushButton::clicked, this, &Form_PrintSet::Print_set_save_Command_Click);

    // Print_Sx[0] and Print_Sx[1] are created inside the two page builders, so this loop must run
    // after both of them.
    for (int i = 0; i < 2; ++i)
        connect(Print_Sx[i], &ClickLabel::clicked, this, [this, i] { Print_Sx_Click(i); });
    // resetControls touches widgets from both pages, so it must run last.
    resetControls();
}

void Form_PrintSet::buildWaybillPage()
{
    Frame2 = new QGroupBox(QStringLiteral("选择[快递单]默认打印机"), Picture_kd_set);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Twips::setGeometry(Frame2, 120, 120, 7920, 5760);
    caption(Frame2, QStringLiteral("请点击下面列表选择打印机："), 240, 360);
    List_print_kd = new QListWidget(Frame2);
    List_print_kd->setObjectName(QStringLiteral("List_print_kd"));
    Twips::setGeometry(List_print_kd, 240, 690, 4500, 1440);
    // The clicked text is stored before the handler runs, because List_print_kd_Click reads the
    // pick through kdListText, not through the list's current item.
    connect(List_print_kd, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        m_kdListText = item->text();
        List_print_kd_Click();
    });
    Command1 = new QPushButton(QStringLiteral("=》打开旧版偏移设置"), Frame2);
    Command1->setObjectName(QStringLiteral("Command1"));
    Twips::setGeometry(Command1, 4980, 690, 2700, 420);
    connect(Command1, &QPushButton::clicked, this, &Form_PrintSet::Command1_Click);

    caption(Frame2, QStringLiteral("默认快递单打印机:"), 240, 4500, 1800);
    Print_kd_Default_Text = makeLabel(Frame2, QStringLiteral("Print_kd_Default_Text"), QString());
    Print_kd_Default_Text->setStyleSheet(QStringLiteral("color: #c00000;"));
    Twips::setGeometry(Print_kd_Default_Text, 2040, 4500, 5700, 300);
    caption(Frame2, QStringLiteral("如果没有您需要的打印机，请在安装后点【刷新】，再选。"), 240, 4980, 6000);
    Print_Sx[0] = new ClickLabel(QStringLiteral("【刷新】"), Frame2);
    Print_Sx[0]->setObjectName(arrayName("Print_Sx", 0));
    Print_Sx[0]->setStyleSheet(QStringLiteral("color: #0000c0;"));
    Print_Sx[0]->setCursor(Qt::PointingHandCursor);
    Twips::setGeometry(Print_Sx[0], 6300, 4980, 1000, 300);

    Print_kd_set_Frame = new QGroupBox(QStringLiteral("打印内容偏移设置"), Picture_kd_set);
    Print_kd_set_Frame->setObjectName(QStringLiteral("Print_kd_set_Frame"));
    Twips::setGeometry(Print_kd_set_Frame, 270, 2250, 7620, 2100);
    caption(Print_kd_set_Frame, QStringLiteral("内容上下移："), 240, 480, 1300);
    Print_DJx_Text = box(Print_kd_set_Frame, QStringLiteral("Print_DJx_Text"), 1560, 450);
    Print_DJx_Text->setToolTip(QStringLiteral("打印内容向上移动的距离，正数向上移动，负数向下移动，单位毫米。"));
    caption(Print_kd_set_Frame, QStringLiteral("毫米    上移为正数，下移为负数。"), 2580, 480, 4800);
    caption(Print_kd_set_Frame, QStringLiteral("内容左右移："), 240, 1140, 1300);
    Print_BJx_Text = box(Print_kd_set_Frame, QStringLiteral("Print_BJx_Text"), 1560, 1110);
    Print_BJx_Text->setToolTip(QStringLiteral("打印内容向左移动的距离，正数向左移动，负数向右移动，单位毫米。"));
    caption(Print_kd_set_Frame, QStringLiteral("毫米    左移为正数，右移为负数。"), 2580, 1140, 4800);
    // Hidden boxes that hold the raw twips text from PrintOptions; showOffsets fills them, and the
    // visible boxes show the same values in millimetres.
    Print_DJ_Text = box(Print_kd_set_Frame, QStringLiteral("Print_DJ_Text"), 6000, 1500);
    Print_BJ_Text = box(Print_kd_set_Frame, QStringLiteral("Print_BJ_Text"), 6960, 1500);
    Print_DJ_Text->hide();
    Print_BJ_Text->hide();
    // Each keystroke is checked by offsetBoxChanged unless m_checking is set.
    for (QLineEdit *b : {Print_DJx_Text, Print_BJx_Text})
        connect(b, &QLineEdit::textChanged, this, [this, b] { offsetBoxChanged(b); });
}

void Form_PrintSet::buildNotePage()
{
    auto *frame1 = new QGroupBox(QStringLiteral("选择[发货单]默认打印机"), Picture_fh_set);
    frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::setGeometry(frame1, 120, 120, 7920, 2040);
    caption(frame1, QStringLiteral("请点击下面列表选择打印机："), 240, 360);
    List_print_fh = combo(frame1, QStringLiteral("List_print_fh"), 240, 690, 4500);
    // Read-only edit: the user can only pick a printer from the list, but setEditText can still
    // show a name that is not in the list.
    List_print_fh->lineEdit()->setReadOnly(true);
    // activated fires only when the user picks an entry, not when showPrinterLists clears and
    // refills the combo.
    connect(List_print_fh, &QComboBox::activated, this, [this] { List_print_fh_Click(); });
    caption(frame1, QStringLiteral("默认发货单打印机:"), 240, 1140, 1800);
    Print_fh_Default_Text = makeLabel(frame1, QStringLiteral("Print_fh_Default_Text"), QString());
    Print_fh_Default_Text->setStyleSheet(QStringLiteral("color: #c00000;"));
    Twips::setGeometry(Print_fh_Default_Text, 2040, 1140, 5700, 300);
    caption(frame1, QStringLiteral("如果没有您需要的打印机，请在安装后点【刷新】，再选。"), 240, 1560, 6000);
    Print_Sx[1] = new ClickLabel(QStringLiteral("【刷新】"), frame1);
    Print_Sx[1]->setObjectName(arrayName("Print_Sx", 1));
    Print_Sx[1]->setStyleSheet(QStringLiteral("color: #0000c0;"));
    Print_Sx[1]->setCursor(Qt::PointingHandCursor);
    Twips::setGeometry(Print_Sx[1], 6300, 1560, 1000, 300);

    auto *paper = new QGroupBox(QStringLiteral("发货单纸张设置"), Picture_fh_set);
    paper->setObjectName(QStringLiteral("Print_fh_set_Frame"));
    Twips::setGeometry(paper, 120, 2280, 7920, 3600);
    caption(paper, QStringLiteral("纸张类型"), 240, 390, 1000);
    // Index 1 is the standard (glossy) paper and index 0 the perforated paper; each index matches
    // Picture_fahuoshezhi, so Option_zzlx_Click(i) shows the panel with the same index.
    Option_zzlx[1] = new QRadioButton(QStringLiteral("光面纸"), paper);
    Option_zzlx[0] = new QRadioButton(QStringLiteral("有孔纸"), paper);
    for (int i = 0; i < 2; ++i) {
        Option_zzlx[i]->setObjectName(arrayName("Option_zzlx", i));
        Twips::setGeometry(Option_zzlx[i], i == 1 ? 1320 : 2820, 360, 1400, 330);
        connect(Option_zzlx[i], &QRadioButton::clicked, this, [this, i] { Option_zzlx_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        // Both panels sit at the same spot in the paper frame; only the one matching the chosen
        // paper type is visible.
        Picture_fahuoshezhi[i] = makePanel(paper, arrayName("Picture_fahuoshezhi", i));
        Twips::setGeometry(Picture_fahuoshezhi[i], 240, 840, 7440, 1200);
    }
    QWidget *standard = Picture_fahuoshezhi[1];
    caption(standard, QStringLiteral("选择纸张大小:"), 0, 60, 1400);
    Combo_fh_papersize = combo(standard, QStringLiteral("Combo_fh_papersize"), 1440, 30, 1500);
    caption(standard, QStringLiteral("方向:"), 3240, 60, 700);
    Combo_fh_zzfx = combo(standard, QStringLiteral("Combo_fh_zzfx"), 3960, 30, 1500);
    caption(standard, QStringLiteral("提示：请选择您打印发货单的纸张。"), 0, 600, 6000);
    QWidget *perforated = Picture_fahuoshezhi[0];
    caption(perforated, QStringLiteral("宽度(毫米)："), 0, 60, 1400);
    Text_fh_yk_kg[0] = box(perforated, arrayName("Text_fh_yk_kg", 0), 1440, 30, 1200);
    caption(perforated, QStringLiteral("高度(毫米)："), 3240, 60, 1400);
    Text_fh_yk_kg[1] = box(perforated, arrayName("Text_fh_yk_kg", 1), 4680, 30, 1200);
    caption(perforated, QStringLiteral("高度按半英寸(12.7毫米)取整。"), 0, 600, 6000);

    caption(paper, QStringLiteral("发货单内容左移[毫米]"), 240, 2070, 2200);
    Text_fh_left = box(paper, QStringLiteral("Text_fh_left"), 2520, 2040);
    caption(paper, QStringLiteral("发货单内容上移[毫米]"), 3840, 2070, 2200);
    Text_fh_top = box(paper, QStringLiteral("Text_fh_top"), 6120, 2040);
    for (QLineEdit *b : {Text_fh_left, Text_fh_top})
        connect(b, &QLineEdit::textChanged, this, [this, b] { offsetBoxChanged(b); });
    caption(paper, QStringLiteral("打印份数"), 240, 2640, 1000);
    Combo_fh_fs = combo(paper, QStringLiteral("Combo_fh_fs"), 1320, 2610, 1000);
    Command_PRINT_FH_SET = new QPushButton(QStringLiteral("保存"), paper);
    Command_PRINT_FH_SET->setObjectName(QStringLiteral("Command_PRINT_FH_SET"));
    Twips::setGeometry(Command_PRINT_FH_SET, 6180, 3030, 1500, 450);
    connect(Command_PRINT_FH_SET, &QPushButton::clicked, this, &Form_PrintSet::Command_PRINT_FH_SET_Click);
}

// The controls as the dialog is built: nothing chosen, both offsets panels closed.
void Form_PrintSet::resetControls()
{
    // Held for the whole reset, so clearing and refilling the offset boxes does not run the
    // numeric check.
    m_checking = true;
    Print_kd_Default_Text->clear();
    // Clears the default printer recorded at loading; printersAnswered records it again only while
    // m_printersRead is false.
    Print_kd_Default_Text->setProperty("loadDefault", QString());
    for (QLineEdit *e : {Print_DJx_Text, Print_BJx_Text, Print_DJ_Text, Print_BJ_Text})
        e->clear();
    List_print_kd->clear();
    m_kdListText.clear();
    Print_kd_set_Frame->hide();
    Command1->setText(QStringLiteral("=》打开旧版偏移设置"));
    Print_fh_Default_Text->clear();
    List_print_fh->clear();
    Combo_fh_papersize->clear();
    Combo_fh_zzfx->clear();
    Combo_fh_fs->clear();
    Text_fh_yk_kg[0]->clear();
    Text_fh_yk_kg[1]->clear();
    Text_fh_left->setText(QStringLiteral("0"));
    Text_fh_top->setText(QStringLiteral("0"));
    Option_zzlx[1]->setChecked(true);
    Picture_fahuoshezhi[1]->show();
    Picture_fahuoshezhi[0]->hide();
    m_checking = false;
}

// ---- loading ----------------------------------------------------------------------------------

void Form_PrintSet::ensureLoaded()
{
    if (!m_loaded)
        load();
}

void Form_PrintSet::load()
{
    // Set first, so calls below that go through ensureLoaded (Command_kd_qh_Click) do not start
    // load again.
    m_loaded = true;
    // Makes the next answer count as the first read after loading, so the default printer is
    // recorded afresh.
    m_printersRead = false;
    resetControls();
    // Options must be loaded before waybillPrinter and showOffsets read from them.
    m_options.ensureLoaded();
    Print_kd_Default_Text->setText(m_options.waybillPrinter());
    showOffsets();
    // Shows whatever m_printers already holds (possibly empty) and asks the service; the
    // readPrinters inside Command_kd_qh_Click is then dropped, because this query is still
    // pending.
    Fill_printer_lists();
    Command_kd_qh_Click();
    // The paper size starts empty, the copy count (1 to 8) starts at 1 and the orientation starts
    // at landscape, until a saved note setting replaces them.
    Combo_fh_papersize->addItems(PrinterSettings::offeredPapers());
    Combo_fh_papersize->setEditText(QString());
    for (int i = 1; i <= 8; ++i)
        Combo_fh_fs->addItem(QString::number(i));
    Combo_fh_fs->setEditText(QStringLiteral("1"));
    Combo_fh_zzfx->addItems({kLandscape, kPortrait});
    Combo_fh_zzfx->setEditText(kLandscape);
}

void Form_PrintSet::Load_kd_set()
{
    // Unlike Fill_printer_lists, this reloads the options from their files first; the waybill
    // page's refresh uses it.
    m_options.load();
    showPrinterLists();
    readPrinters();
}

void Form_PrintSet::Fill_printer_lists()
{
    showPrinterLists();
    readPrinters();
}

void Form_PrintSet::readPrinters()
{
    // Only one query runs at a time; calls made while it is pending are dropped and rely on the
    // pending answer.
    if (m_printersAsked)
        return;
    m_printersAsked = true;
    struct Read
    {
        QStringList names;
        QString defaultPrinter;
        bool answered = true;
    };
    m_spooler->call(
        this,
        [] {
            Read r;
            r.names = Cups::printerNames();
            if (r.names.isEmpty() && Cups::lastCallUnanswered()) {
                r.answered = false;
                return r;
            }
            r.defaultPrinter = Cups::defaultPrinter();
            // The same rule applies to the default printer: an empty name from a call that was
            // answered means there is no default, not that the service failed.
            r.answered = !(r.defaultPrinter.isEmpty() && Cups::lastCallUnanswered());
            return r;
        },
        [this](const Read &r) { printersAnswered(r.names, r.defaultPrinter, r.answered); });
}

void Form_PrintSet::printersAnswered(const QStringList &names, const QString &defaultPrinter, bool answered)
{
    // Cleared first, so calls made from this handler or after it can start a new query.
    m_printersAsked = false;
    const QString noAnswer =
        PrintRun::noAnswerText() + QStringLiteral("！") + kCrLf + QStringLiteral("请检查打印服务后再来设置！");
    if (!answered) {
        // Asked again while the box below is open: the lists fill as soon as the service answers.
        if (isVisible())
            m_askAgain->start();
        // Printers read before are not known any more.
        if (m_printersRead) {
            m_printersRead = false;
            m_printers.clear();
            m_defaultPrinter.clear();
            // showPrinterLists refills both lists as empty but keeps the texts that were chosen.
            showPrinterLists();
        }
        // The seller is told once per opening (the save's own words when a save waits).
        if (isVisible() && std::exchange(m_tellNoAnswer, false) && !m_saveWhenRead)
            refusal(noAnswer, kTitle);
    } else {
        // An answer ends the warning for this opening, so a later failure in the same opening is
        // not reported until tellWhenUnanswered or a refresh arms it again.
        m_tellNoAnswer = false;
    }
    if (answered) {
        m_printers = names;
        m_defaultPrinter = defaultPrinter;
        // The default printer at loading, which the guide compares the pick with.
        if (!m_printersRead)
            Print_kd_Default_Text->setProperty("loadDefault", defaultPrinter);
        m_printersRead = true;
        showPrinterLists();
    }
    // The pending save is cleared before it runs, so Print_set_save_Command_Click cannot go back
    // to waiting. For example: the waybill printer is empty, the save waits, the answer brings
    // default "X", and the save goes on with "X". Without an answer, the save is refused with the
    // no-answer text.
    if (std::exchange(m_saveWhenRead, false)) {
        m_tellNoAnswer = false;
        if (answered)
            Print_set_save_Command_Click();
        else
            refusal(noAnswer, kTitle);
    }
}

void Form_PrintSet::showPrinterLists()
{
    // Each list is refilled from m_printers while keeping its chosen text: the waybill list
    // selects the stored text again if it is still listed, and the note combo keeps its edit text
    // even when that printer is gone.
    const QString kd = kdListText();
    List_print_kd->clear();
    List_print_kd->addItems(m_printers);
    setKdListText(kd);
    const QString fh = List_print_fh->currentText();
    List_print_fh->clear();
    List_print_fh->addItems(m_printers);
    List_print_fh->setEditText(fh);
}

// Asks the service, on the spooler thread, to make the name the system default; only a failure is
// reported back, with the error number and text.
void Form_PrintSet::makeDefault(const QString &name)
{
    struct Made
    {
        bool ok = false;
        int number = 0;
        QString error;
    };
    m_spooler->call(
        this,
        [name] {
            Made m;
            m.ok = Cups::setDefaultPrinter(name, &m.error);
            m.number = Cups::lastError();
            return m;
        },
        [this](const Made &m) {
            if (!m.ok)
                showDefaultPrinterFailure(m_shell, m.number, m.error);
        });
}

void Form_PrintSet::readOffsets()
{
    m_options.loadOffsets();
}

void Form_PrintSet::showOffsets()
{
    const QString up = m_options.offsetUp();
    const QString left = m_options.offsetLeft();
    // PrintOptions keeps the offsets as twips text; this converts them to millimetres for display,
    // and an empty value stays empty instead of becoming a number.
    auto mm = [](const QString &twips) {
        return twips.isEmpty() ? QString() : PrinterSettings::twipsToMmText(Vb::Val(twips));
    };
    // m_checking is saved and restored rather than cleared, because showOffsets can run through
    // offsetsChanged while a caller already holds it set.
    const bool checking = m_checking;
    m_checking = true;
    Print_DJ_Text->setText(up);
    Print_BJ_Text->setText(left);
    // During a save, setOffsets emits offsetsChanged; without this guard, the millimetre text the
    // user typed would be replaced by text converted back from twips.
    if (!m_writing) {
        Print_DJx_Text->setText(mm(up));
        Print_BJx_Text->setText(mm(left));
    }
    m_checking = checking;
}

QString Form_PrintSet::waybillPrinter() const
{
    // The label follows PrintOptions through the constructor's connect, so this returns the stored
    // waybill printer.
    return Print_kd_Default_Text->text();
}

QString Form_PrintSet::kdListText() const
{
    return m_kdListText;
}

void Form_PrintSet::setKdListText(const QString &text)
{
    m_kdListText = text;
    // Exact, case-sensitive match. When the name is not listed, m_kdListText still keeps it, so a
    // later refill can select it, and the list shows no selection until then.
    const auto found = List_print_kd->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    List_print_kd->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    if (found.isEmpty())
        List_print_kd->clearSelection();
}

// ---- opening and closing --------------------------------------------------------------------

void Form_PrintSet::tellWhenUnanswered()
{
    // Every opening asks again (a dialog hidden by its save keeps what it read): a service that
    // stopped meanwhile is told, and printers gone are not offered.
    m_tellNoAnswer = true;
    // Dropped if a query is already pending; that pending answer still sees m_tellNoAnswer set.
    readPrinters();
}

void Form_PrintSet::open()
{
    ensureLoaded();
    tellWhenUnanswered();
    show();
    raise();
    activateWindow();
    // The main window stays hidden while the dialog is open; closeEvent and both saves show it
    // again.
    m_shell.hideMainWindow();
}

// Unlike open, this does not activate the window, and the note page is only shown here, without
// reloading the saved note printer and paper.
void Form_PrintSet::openOnPage(bool waybillPage)
{
    ensureLoaded();
    tellWhenUnanswered();
    show();
    raise();
    m_shell.hideMainWindow();
    if (waybillPage) {
        Picture_fh_set->hide();
        showWaybillPage();
    } else {
        Picture_kd_set->hide();
        Print_set_save_Command->hide();
        Picture_fh_set->show();
        markTab(false);
    }
}

// Leaves the main window as it is and goes through Command_fh_qh_Click, which reads the saved note
// printer and paper.
void Form_PrintSet::fh()
{
    ensureLoaded();
    tellWhenUnanswered();
    show();
    raise();
    Command_fh_qh_Click();
}

void Form_PrintSet::closeEvent(QCloseEvent *event)
{
    // Closing unloads: the next use reads everything from the files again.
    m_loaded = false;
    // The saves call hide(), which sends no close event, so this unloading and the guide step
    // reset to 0 happen only when the window is really closed.
    m_options.unload();
    event->accept();
    m_shell.showMainWindow();
    m_shell.setGuideStep(0);
}

void Form_PrintSet::refusal(const QString &text, const QString &title)
{
    m_shell.msgBox(text, MsgBoxStyle::Critical, title);
}

// Returns false after unsaved has reported the failure, so the caller can stop.
bool Form_PrintSet::writeOrSay(const QString &path, const QString &line)
{
    WriteFailure why;
    if (TextFile::writeOneLine(path, line, &why))
        return true;
    unsaved(why);
    return false;
}

void Form_PrintSet::unsaved(const WriteFailure &why)
{
    // A full disk gets its own message followed by DiskFullNotice::told(); any other failure shows
    // the file's path.
    if (why.diskFull()) {
        refusal(WriteFailure::diskFullMessage(why.path), kTitle);
        DiskFullNotice::told();
        return;
    }
    refusal(QStringLiteral("设置文件写不进去，没有保存：") + kCrLf + why.path, kTitle);
}

// ---- the waybill page -----------------------------------------------------------------------

void Form_PrintSet::markTab(bool waybill)
{
    // The page's tab joins the white page; the other stays in the frame's colour.
    setBack(Command_kd_qh->parentWidget(), waybill ? 0xFFFFFF : 0xF4E8DC);
    setBack(Command_fh_qh->parentWidget(), waybill ? 0xF4E8DC : 0xFFFFFF);
}

void Form_PrintSet::showWaybillPage()
{
    // raise puts the waybill page and the shared save button above the note page; that button
    // belongs to the waybill page alone, so the note page hides it.
    markTab(true);
    Picture_kd_set->show();
    Picture_kd_set->raise();
    Print_set_save_Command->show();
    Print_set_save_Command->raise();
}

void Form_PrintSet::Command_kd_qh_Click()
{
    ensureLoaded();
    showWaybillPage();
    quietTrap([&] { readOffsets(); });
    quietTrap([&] {
        showPrinterLists();
        readPrinters();
    });
    // The selection is set after the lists are refilled, so it matches the stored waybill printer.
    setKdListText(m_options.waybillPrinter());
}

void Form_PrintSet::List_print_kd_Click()
{
    const QString picked = kdListText();
    // Only a name from the last successful read is accepted. It becomes the system default and is
    // written to the waybill default file; a failed write is reported, but the choice is still
    // stored in PrintOptions, and the offsets are read again.
    if (m_printers.contains(picked)) {
        makeDefault(picked);
        writeOrSay(ProgramFolder::file(StartupFiles::KdDefaultFile), picked);
        m_options.setWaybillPrinter(picked);
        Print_kd_set_Frame->setTitle(QStringLiteral("打印机 ") + picked + QStringLiteral(" 打印内容偏移设置"));
        readOffsets();
    }
    const QString name = m_options.waybillPrinter();
    // The check uses the stored printer, so a refused name has already been stored by the block
    // above; clicking an unlisted entry checks the printer already stored.
    if (kWrongPrinters.contains(name)) {
        refusal(QStringLiteral("您选择的打印机不正确，请重新选择！"), kTitle);
        return;
    }
    // Asked only at guide step 5, and only when the chosen printer differs from the default
    // recorded at loading; the yes/no answer is not used here.
    if (m_host.guideStep() == 5 && name != Print_kd_Default_Text->property("loadDefault").toString())
        m_shell.msgBox(QStringLiteral("您选择的打印机不是您的默认打印机。真的要选择这打印机吗？"),
                       MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation, kTitle);
}

void Form_PrintSet::Print_set_save_Command_Click()
{
    // If either box is empty, both are set to 0: for example, 5 and empty are saved as 0 and 0.
    if (Print_DJx_Text->text().isEmpty() || Print_BJx_Text->text().isEmpty()) {
        m_checking = true;
        Print_DJx_Text->setText(QStringLiteral("0"));
        Print_BJx_Text->setText(QStringLiteral("0"));
        m_checking = false;
    }
    QString name = m_options.waybillPrinter();
    if (name.isEmpty() && !m_printersRead) {
        // The default printer is not known yet: the save goes on once the print service answers.
        m_saveWhenRead = true;
        readPrinters();
        return;
    }
    // Falls back to the system default read from the service; if both are empty, no printer is
    // installed.
    if (name.isEmpty())
        name = m_defaultPrinter;
    if (name.isEmpty()) {
        refusal(QStringLiteral("您没有安装打印机!安装之后再来设置！"), kTitle);
        return;
    }
    // A box that passed the typing check but is no number ("-", "1-2"), or an offset beyond
    // what the file can hold, is refused: nothing is written.
    int up = 0, left = 0;
    try {
        up = PrinterSettings::mmToTwips(Vb::CDbl(Print_DJx_Text->text()));
        left = PrinterSettings::mmToTwips(Vb::CDbl(Print_BJx_Text->text()));
    } catch (const VbError &) {
        refusal(QStringLiteral("偏移只能填-578到578之间的数字（毫米）！"), kTitle);
        return;
    }
    // Brackets setOffsets, so showOffsets leaves the millimetre boxes as the user typed them.
    m_writing = true;
    m_options.setWaybillPrinter(name);
    m_options.setOffsets(QString::number(up), QString::number(left));
    m_writing = false;
    // The file is written from the twips text just stored; if the write fails, the dialog stays
    // open and the options in memory already hold the new values.
    if (WriteFailure why; !OffsetsFile::write(name, m_options.offsetUp(), m_options.offsetLeft(), &why)) {
        unsaved(why);
        return;
    }
    // hide, not close: closeEvent does not run, so the loaded state is kept and the guide step
    // becomes 99 instead of 0.
    hide();
    m_shell.msgBox(QStringLiteral("【快递单】打印机设置成功!") + kCrLf + QStringLiteral("打印机名称：") + name,
                   MsgBoxStyle::Exclamation, kTitle);
    m_shell.showMainWindow();
    m_shell.setGuideStep(99);
}

void Form_PrintSet::Command1_Click()
{
    // The button's text holds the frame's open or closed state; the frame is moved back to 270,
    // 2250 twips each time it opens.
    if (Command1->text() == u"=》打开旧版偏移设置") {
        Twips::setLeft(Print_kd_set_Frame, 270);
        Twips::setTop(Print_kd_set_Frame, 2250);
        Print_kd_set_Frame->show();
        Print_kd_set_Frame->raise();
        Command1->setText(QStringLiteral("=》关闭旧版偏移设置"));
    } else {
        Command1->setText(QStringLiteral("=》打开旧版偏移设置"));
        Print_kd_set_Frame->hide();
    }
}

void Form_PrintSet::offsetBoxChanged(QLineEdit *b)
{
    if (m_checking)
        return;
    const QString t = b->text();
    // Empty text and anything IsSignedNumber accepts is allowed. Any other text is cleared under
    // m_checking, so the clear itself is not checked, and then the user is told.
    if (t.isEmpty() || PrinterSettings::IsSignedNumber(t))
        return;
    m_checking = true;
    b->clear();
    m_checking = false;
    refusal(QStringLiteral("只能输入数字。"), kTitle);
}

void Form_PrintSet::Print_Sx_Click(int index)
{
    // A refresh always re-arms the warning, so a silent service is reported even if this opening
    // already had an answer.
    m_tellNoAnswer = true;
    // Index 0 is the waybill page's refresh, which also reloads the options; index 1 only
    // refreshes the lists.
    if (index == 0)
        quietTrap([&] { Load_kd_set(); });
    else
        quietTrap([&] { Fill_printer_lists(); });
}

// ---- the delivery-note page -----------------------------------------------------------------

void Form_PrintSet::Command_fh_qh_Click()
{
    ensureLoaded();
    Picture_fh_set->show();
    Picture_kd_set->hide();
    Print_set_save_Command->hide();
    markTab(false);
    QString name;
    if (!fileLine(kFhPrinterFile, &name))
        name.clear();
    Print_fh_Default_Text->setText(name);
    QString line;
    // The saved paper line is '|'-separated; lines of 3 characters or fewer are ignored and the
    // controls keep their contents. As read here: field 0 is the paper name, or "00" for
    // perforated paper, fields 1 and 2 are the size, 5 is left, 6 is top and 7 is the copy count.
    if (fileLine(StartupFiles::FhPaperFile, &line) && line.size() > 3) {
        const QStringList f = Vb::Split(line, QStringLiteral("|"));
        // The lists are refilled with empty edit texts, so values missing from the line show as
        // blank rather than as the defaults set at loading.
        Combo_fh_papersize->clear();
        Combo_fh_papersize->addItems(PrinterSettings::offeredPapers());
        Combo_fh_papersize->setEditText(QString());
        Combo_fh_fs->clear();
        for (int i = 1; i <= 8; ++i)
            Combo_fh_fs->addItem(QString::number(i));
        Combo_fh_fs->setEditText(QString());
        Combo_fh_zzfx->clear();
        Combo_fh_zzfx->addItems({kLandscape, kPortrait});
        Combo_fh_zzfx->setEditText(QString());
        // The saved offsets are put in under m_checking, so they are not checked while being
        // shown.
        m_checking = true;
        if (f.size() > 5)
            Text_fh_left->setText(f.at(5));
        if (f.size() > 6)
            Text_fh_top->setText(f.at(6));
        m_checking = false;
        if (f.size() > 7)
            Combo_fh_fs->setEditText(f.at(7));
        if (f.at(0) != u"00") {
            Option_zzlx[1]->setChecked(true);
            Option_zzlx_Click(1);
            Combo_fh_papersize->setEditText(f.at(0));
            if (f.size() > 2) {
                quietTrap([&] {
                    // Landscape when field 1 is at least field 2: for example "A4|297|210" gives
                    // landscape and "A4|210|297" gives portrait. If the fields cannot be compared,
                    // the orientation stays empty as cleared above.
                    Combo_fh_zzfx->setEditText(Vb::CLng(f.at(1)) >= Vb::CLng(f.at(2)) ? kLandscape : kPortrait);
                });
            }
        } else {
            Option_zzlx[0]->setChecked(true);
            Option_zzlx_Click(0);
            if (f.size() > 1)
                Text_fh_yk_kg[0]->setText(f.at(1));
            if (f.size() > 2)
                Text_fh_yk_kg[1]->setText(f.at(2));
        }
    }
    // Refilling keeps the combo's old edit text, so the saved printer name is set again
    // afterwards.
    quietTrap([&] { Fill_printer_lists(); });
    List_print_fh->setEditText(name);
}

void Form_PrintSet::List_print_fh_Click()
{
    const QString picked = List_print_fh->currentText();
    // Only a name from the last successful read is accepted; if the file write fails, the label
    // and paper size stay as they were.
    if (!m_printers.contains(picked))
        return;
    makeDefault(picked);
    if (!writeOrSay(ProgramFolder::file(kFhPrinterFile), picked))
        return;
    Print_fh_Default_Text->setText(picked);
    QString line;
    if (fileLine(StartupFiles::FhPaperFile, &line))
        Combo_fh_papersize->setEditText(Vb::Split(line, QStringLiteral("|")).value(0));
    else
        Combo_fh_papersize->setEditText(QStringLiteral("A4"));
}

void Form_PrintSet::Option_zzlx_Click(int index)
{
    // Exactly one panel is visible: index 1 for standard paper, index 0 for perforated paper.
    Picture_fahuoshezhi[1]->setVisible(index == 1);
    Picture_fahuoshezhi[0]->setVisible(index == 0);
}

void Form_PrintSet::Command_PRINT_FH_SET_Click()
{
    const QString printer = Print_fh_Default_Text->text();
    if (Vb::Trim(printer).isEmpty()) {
        refusal(QStringLiteral("打印机和纸张类型都不能空！"), kNoteTitle);
        return;
    }
    // The paper is checked before anything is written: printer and paper are saved together.
    QString paper;
    QString shownPaper;
    const bool perforated = Option_zzlx[0]->isChecked();
    // Standard paper: empty offsets become 0, and numeric offsets over 100 are reset to 0, so 150
    // becomes 0 while -150 passes. Both happen under m_checking so the boxes are not checked while
    // being reset.
    if (!perforated) {
        m_checking = true;
        for (QLineEdit *b : {Text_fh_left, Text_fh_top}) {
            if (b->text().isEmpty())
                b->setText(QStringLiteral("0"));
        }
        for (QLineEdit *b : {Text_fh_left, Text_fh_top}) {
            if (Vb::IsNumeric(b->text()) && Vb::Val(b->text()) > 100)
                b->setText(QStringLiteral("0"));
        }
        m_checking = false;
        // Gives no size when the paper name and orientation are not recognised, and the save stops
        // there.
        const auto size = PrinterSettings::standardPaper(Combo_fh_papersize->currentText(),
                                                         Combo_fh_zzfx->currentText() == kPortrait);
        if (!size) {
            refusal(QStringLiteral("纸张类型都不能空！"), kNoteTitle);
            return;
        }
        // An offset the run cannot read as a number would stop the run later: refuse it now.
        for (QLineEdit *b : {Text_fh_left, Text_fh_top}) {
            if (!Vb::IsNumeric(b->text())) {
                refusal(QStringLiteral("只能输入数字。"), kTitle);
                return;
            }
        }
        paper = PrinterSettings::standardPaperString(*size, Text_fh_left->text(), Text_fh_top->text(),
                                                     Combo_fh_fs->currentText());
        shownPaper = QStringLiteral("打印机纸张： ") + size->name;
    } else {
        QString height;
        const auto line = PrinterSettings::perforatedPaperString(Text_fh_yk_kg[0]->text(), Text_fh_yk_kg[1]->text(),
                                                                 Text_fh_left->text(), Text_fh_top->text(),
                                                                 Combo_fh_fs->currentText(), &height);
        if (!line) {
            refusal(QStringLiteral("纸张的宽高只能填数字！"), kNoteTitle);
            return;
        }
        // The height that perforatedPaperString returns is written back into the box, so the user
        // sees the height that is saved, adjusted by the rule in the caption.
        Text_fh_yk_kg[1]->setText(height);
        paper = *line;
        shownPaper = QStringLiteral("打印机纸张： 有孔纸，宽度：") + Text_fh_yk_kg[0]->text() +
                     QStringLiteral("毫米 高度：") + height + QStringLiteral("毫米");
    }

    // Both or neither: the printer and its paper.
    FileSet files;
    // Both files are written together or not at all; the host receives the new paper string only
    // after that write succeeds.
    files.add(ProgramFolder::file(kFhPrinterFile), TextFile::bytesOf(printer + kCrLf));
    files.add(ProgramFolder::file(StartupFiles::FhPaperFile), TextFile::bytesOf(paper + kCrLf));
    if (WriteFailure why; !files.write(&why)) {
        unsaved(why);
        return;
    }
    m_host.FHPAPER(paper);
    // hide, not close: the dialog keeps its loaded state, and unlike the waybill save, this save
    // does not change the guide step.
    hide();
    m_shell.msgBox(QStringLiteral("【发货单】发货单打印机设置成功!") + kCrLf + QStringLiteral("打印机名称：") + printer +
                       kCrLf + shownPaper + kCrLf + QStringLiteral("打印份数： ") + Combo_fh_fs->currentText(),
                   MsgBoxStyle::Exclamation, kTitle);
    m_shell.showMainWindow();
}
