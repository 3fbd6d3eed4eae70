/*
 * Builds the import window and routes its events to the import. The constructor lays out, in
 * twips, the sheet and title-row controls, one mapping row per ColumnMap row, the sender box and
 * the start button. Loading, "确认" and a mapping box that gains focus after the sheet or title row
 * changed all pass the window to ExcelImport::Excel_Open to read the workbook. A column picked
 * from a mapping box's list goes into that row's label. The event filter records which list made
 * the pick, so only real list choices count. "提取Excel" checks the sender and the mapping, hides
 * the window, puts the map text in Text_jg and calls startImport.
 */
#include "import/widgets/Form_Excel.h"

#include "common/Vb.h"
#include "import/widgets/ExcelImport.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QAbstractItemView>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Window size in twips; Twips::toPx turns it into the fixed pixel size.
constexpr int Width = 10080;
constexpr int Height = 9000;
// Mapping row i sits at RowTop + i * RowStep twips; for example, row 2 is at 1380 + 720 = 2100.
constexpr int RowTop = 1380;
constexpr int RowStep = 360;

// A plain caption placed in twips, 285 twips high unless told otherwise.
QLabel *text(QWidget *parent, const QString &s, int left, int top, int width, int height = 285)
{
    auto *l = new QLabel(s, parent);
    Twips::setGeometry(l, left, top, width, height);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int left, int top, int width,
                    int height = 330)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // With auto-default off, a focused button does not become the one that Enter presses, so Enter
    // stays with the mapping lists.
    b->setAutoDefault(false);
    Twips::setGeometry(b, left, top, width, height);
    return b;
}

} // namespace

Form_Excel::Form_Excel(ExcelImport &import, MainShell &shell, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_import(import)
    , m_shell(shell)
{
    setObjectName(QStringLiteral("Form_Excel"));
    setWindowTitle(QStringLiteral("Excel文件提取"));
    // Closing only hides the window. ExcelImport owns it through m_form, and the run reads its
    // fields while it is hidden.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(Twips::toPx(Width), Twips::toPx(Height));
    DialogPlace::attach(this);
    // Esc closes it as its close box does: nothing is imported.
    new PopupCloser(this, [this] { close(); }, PopupCloser::OnEscape);
    setBack(this, QColor(0xf4, 0xf7, 0xfb));

    Label_file = makeLabel(this, QStringLiteral("Label_file"), QString());
    setInk(Label_file, QColor(0x20, 0x50, 0x90));
    Twips::setGeometry(Label_file, 180, 120, Width - 360, 285);

    Frame_tq = new QFrame(this);
    Frame_tq->setObjectName(QStringLiteral("Frame_tq"));
    Frame_tq->setFrameShape(QFrame::StyledPanel);
    Twips::setGeometry(Frame_tq, 120, 480, Width - 240, Height - 600);

    text(Frame_tq, QStringLiteral("请选择表名："), 120, 150, 1260);
    Combo_ExcelSheet = new QComboBox(Frame_tq);
    Combo_ExcelSheet->setObjectName(QStringLiteral("Combo_ExcelSheet"));
    Combo_ExcelSheet->setEditable(true);
    Twips::setGeometry(Combo_ExcelSheet, 1380, 105, 2280, 330);
    text(Frame_tq, QStringLiteral("Excel中的标题在第"), 3840, 150, 1740);
    // The title row starts at 1, the sheet's first line.
    Text_line = new QLineEdit(QStringLiteral("1"), Frame_tq);
    Text_line->setObjectName(QStringLiteral("Text_line"));
    Text_line->setAlignment(Qt::AlignCenter);
    Twips::setGeometry(Text_line, 5580, 105, 480, 330);
    text(Frame_tq, QStringLiteral("行。"), 6120, 150, 420);
    Command_bmqr = button(Frame_tq, QStringLiteral("Command_bmqr"), QStringLiteral("确认"), 6600, 90, 900, 360);
    text(Frame_tq, QStringLiteral("Excel中共有订单条数："), 7620, 150, 1860);
    Label_excel_ts = makeLabel(Frame_tq, QStringLiteral("Label_excel_ts"), QStringLiteral("0"));
    setInk(Label_excel_ts, QColor(255, 0, 0));
    Twips::setGeometry(Label_excel_ts, 9480, 150, 360, 285);

    text(Frame_tq, QStringLiteral("发货人公司\\店名\\ID="), 120, 630, 2040);
    Combo_shopName = new QComboBox(Frame_tq);
    Combo_shopName->setObjectName(QStringLiteral("Combo_shopName"));
    Combo_shopName->setEditable(true);
    Twips::setGeometry(Combo_shopName, 2220, 585, 3600, 330);

    auto *head1 = text(Frame_tq, QStringLiteral("快递项目名称"), 120, 1050, 2040);
    head1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    text(Frame_tq, QStringLiteral("Excel中数据列"), 2220, 1050, 2400);

    const auto &rows = ColumnMap::rows();
    for (int i = 0; i < ColumnMap::Rows; ++i) {
        const int top = RowTop + i * RowStep;
        Label_vqpo[i] = makeLabel(Frame_tq, arrayName("Label_vqpo", i), rows[i].caption);
        Label_vqpo[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The row's code is kept in the label's "Tag" property next to its caption.
        Label_vqpo[i]->setProperty("Tag", rows[i].code);
        if (i == 1 || i == ColumnMap::TemplateRow)
            setInk(Label_vqpo[i], QColor(0x80, 0x80, 0x80));
        Twips::setGeometry(Label_vqpo[i], 120, top, 2040, 300);

        Combo_Excel[i] = new QComboBox(Frame_tq);
        Combo_Excel[i]->setObjectName(arrayName("Combo_Excel", i));
        Combo_Excel[i]->setEditable(true);
        // Typed text is never added to the list. The list keeps only what the workbook reading
        // puts there.
        Combo_Excel[i]->setInsertPolicy(QComboBox::NoInsert);
        Combo_Excel[i]->setMaxVisibleItems(20);
        // The box's own filter catches FocusIn. The view and viewport filters catch the mouse
        // release or Enter that picks an item.
        Combo_Excel[i]->installEventFilter(this);
        // After the list's own filters, so that this one sees a choice first.
        Combo_Excel[i]->view()->installEventFilter(this);
        Combo_Excel[i]->view()->viewport()->installEventFilter(this);
        Twips::setGeometry(Combo_Excel[i], 2220, top - 30, 2400, 330);
        // activated also fires for Enter in the edit field or for leaving the box. Only a pick
        // flagged by eventFilter maps a column, and the flag is cleared either way.
        connect(Combo_Excel[i], &QComboBox::activated, this, [this, i](int index) {
            const bool chosen = m_listChoice == i;
            m_listChoice = -1;
            if (chosen)
                Combo_Excel_Click(i, Combo_Excel[i]->itemText(index));
        });

        Combo_Excel_label[i] = makeLabel(Frame_tq, arrayName("Combo_Excel_label", i), QString());
        Combo_Excel_label[i]->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #b8c4d4; "
                                                           "padding-left: 3px; }"));
        Twips::setGeometry(Combo_Excel_label[i], 4740, top - 15, 4020, 300);

        Command_excel_xm_cz[i] =
            button(Frame_tq, arrayName("Command_excel_xm_cz", i), QStringLiteral("清空"), 8880, top - 30, 840);
        connect(Command_excel_xm_cz[i], &QPushButton::clicked, this, [this, i] { Command_excel_xm_cz_Click(i); });
    }

    // The notes start 90 twips below the slot after the last mapping row.
    const int notesTop = RowTop + ColumnMap::Rows * RowStep + 90;
    auto *notes = text(Frame_tq,
                       QStringLiteral("说明：确认您的表名和标题所在行是否正确，如果修改，请点“确认”。\r\n"
                                      "尽最大可能匹配快递项目和Excel中的列，如果确实不能匹配，可以不匹配。"),
                       120, notesTop, 7500, 600);
    notes->setWordWrap(true);
    setInk(notes, QColor(0x30, 0x60, 0x30));
    auto *many = text(Frame_tq, QStringLiteral("快递项目名称可以由多个Excel数据列组成。"), 120, notesTop + 630, 7500);
    setInk(many, QColor(0x30, 0x60, 0x30));
    Command_tq_execl = button(Frame_tq, QStringLiteral("Command_tq_execl"), QStringLiteral("提取Excel"), 7860,
                              notesTop + 60, 1860, 600);
    QFont bold = Command_tq_execl->font();
    bold.setBold(true);
    Command_tq_execl->setFont(bold);

    Picture_ing = makePanel(Frame_tq, QStringLiteral("Picture_ing"));
    Picture_ing->setStyleSheet(
        QStringLiteral("QWidget#Picture_ing { background: #fffbe8; border: 1px solid #d09a20; }"));
    Twips::setGeometry(Picture_ing, 2280, 3300, 5400, 900);
    auto *wait = text(Picture_ing, QStringLiteral("正在打开Excel文件，请稍候... ..."), 0, 0, 5400, 900);
    wait->setAlignment(Qt::AlignCenter);
    // The wait notice starts hidden.
    Picture_ing->hide();

    // Hidden field that first holds the checked sender and then the whole map text for the run.
    Text_jg = new QLineEdit(this);
    Text_jg->setObjectName(QStringLiteral("Text_jg"));
    Text_jg->hide();

    connect(Command_bmqr, &QPushButton::clicked, this, &Form_Excel::Command_bmqr_Click);
    connect(Command_tq_execl, &QPushButton::clicked, this, &Form_Excel::Command_tq_execl_Click);
}

void Form_Excel::Form_Load()
{
    m_import.Excel_Open(*this);
}

// Handles only picks from the list, which eventFilter has flagged. Indices outside the mapping
// rows are ignored.
void Form_Excel::Combo_Excel_Click(int i, const QString &item)
{
    if (i < 0 || i >= ColumnMap::Rows)
        return;
    // The map keeps titles between its own separators: a title holding one cannot be kept.
    const qsizetype dash = item.indexOf(u'-');
    // The heading is the text after the first '-'. For example, "C-电话" gives "电话". The template
    // row and items without '-' give an empty heading, which is not checked.
    const QString heading = i == ColumnMap::TemplateRow || dash < 0 ? QString() : item.mid(dash + 1);
    if (ColumnMap::hasSeparator(heading)) {
        m_shell.msgBox(QStringLiteral("列标题“%1”含有“|||”、“///”、“ + ”或“=”，不能匹配。\r\n"
                                      "请修改Excel中的标题，再点“确认”。")
                           .arg(heading),
                       MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, title());
        return;
    }
    QLabel *label = Combo_Excel_label[i];
    // Rows other than the template row build up: a label "A-姓名" plus a pick "B-电话" becomes "A-姓名 +
    // B-电话". The template row is always replaced.
    if (label->text().isEmpty() || i == ColumnMap::TemplateRow)
        label->setText(item);
    else
        label->setText(label->text() + QStringLiteral(" + ") + item);
}

void Form_Excel::Combo_Excel_GotFocus(int)
{
    // The tag holds "sheet row", for example "Sheet1 1", from the last reading. Any difference
    // re-reads the workbook before a column is chosen.
    if (Command_bmqr_Tag != Combo_ExcelSheet->currentText() + u' ' + Text_line->text())
        m_import.Excel_Open(*this);
}

void Form_Excel::Command_excel_xm_cz_Click(int i)
{
    Combo_Excel_label[i]->setText(QString());
}

void Form_Excel::Command_bmqr_Click()
{
    m_import.Excel_Open(*this);
}

// A label left at the ColumnMap::choose() placeholder counts as unset, the same as an empty or
// blank one.
bool Form_Excel::isUnset(int row) const
{
    // The mapping, not the box's text: a box may show a column that was never chosen.
    const QString t = Vb::Trim(Combo_Excel_label[row]->text());
    return t.isEmpty() || t == ColumnMap::choose();
}

void Form_Excel::refuse(const QString &message)
{
    m_shell.msgBox(message, MsgBoxStyle::OKOnly | MsgBoxStyle::Critical, title());
}

std::array<QString, ColumnMap::Rows> Form_Excel::mappings() const
{
    std::array<QString, ColumnMap::Rows> out;
    for (int i = 0; i < ColumnMap::Rows; ++i)
        out[i] = Combo_Excel_label[i]->text();
    return out;
}

void Form_Excel::Command_tq_execl_Click()
{
    // Cleared first, so a refused start leaves no sender behind.
    Text_jg->clear();
    const QString sender = Combo_shopName->currentText();
    if (sender.isEmpty()) {
        refuse(QStringLiteral("[发货人公司\\店名\\ID]不能空，如果选项中没有，请直接填写！"));
        return;
    }
    // The sender is the map text's first field and the orders' seller key (50 characters).
    if (sender.contains(QStringLiteral("|||")) || sender.size() > 50) {
        refuse(QStringLiteral("[发货人公司\\店名\\ID]不能含有“|||”，也不能超过50个字！"));
        return;
    }
    Text_jg->setText(sender);
    // Refused only when all four address rows are unset. Any one of them is enough.
    if (isUnset(ColumnMap::AddressRow) && isUnset(ColumnMap::ProvinceRow) && isUnset(ColumnMap::CityRow) &&
        isUnset(ColumnMap::CountyRow)) {
        refuse(QStringLiteral("地址不能空，请匹配！"));
        return;
    }
    if (isUnset(ColumnMap::TemplateRow)) {
        // An empty template list means no template exists to fall back on.
        if (Combo_Excel[ColumnMap::TemplateRow]->count() == 0) {
            refuse(QStringLiteral("请选择快递单模版，如果没有，请先下载模版！"));
            return;
        }
        // No template chosen: each order gets its courier from the courier plan in the run.
        Combo_Excel_label[ColumnMap::TemplateRow]->clear();
    }
    // Hidden, not closed, so closeEvent does not bring the main window back and the run can still
    // read the fields.
    hide();
    // Replaces the sender with the full map text built from the sender and each row's label.
    Text_jg->setText(ColumnMap::text(sender, mappings()));
    m_import.startImport(*this);
}

bool Form_Excel::eventFilter(QObject *watched, QEvent *event)
{
    // Only the mapping boxes themselves match here. Their lists' FocusIn events fall through.
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < ColumnMap::Rows; ++i)
            if (watched == Combo_Excel[i])
                Combo_Excel_GotFocus(i);
    }
    // The list takes Enter at its shortcut check, before the key is pressed.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    const bool pick = event->type() == QEvent::MouseButtonRelease ||
                      (key && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                               static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
    if (pick) {
        for (int i = 0; i < ColumnMap::Rows; ++i) {
            if (watched == Combo_Excel[i]->view() || watched == Combo_Excel[i]->view()->viewport()) {
                // The list reports its choice while it handles this event; an event that chose
                // nothing (no current item) leaves no choice behind for a later Enter.
                m_listChoice = i;
                // The zero-delay timer runs after this event is fully handled. If no activated
                // signal used the flag by then, it is cleared, so a later Enter in the edit field
                // is not taken as a pick.
                QTimer::singleShot(0, this, [this, i] {
                    if (m_listChoice == i)
                        m_listChoice = -1;
                });
            }
        }
    }
    // The event is never consumed here. The boxes and lists still handle it normally.
    return QWidget::eventFilter(watched, event);
}

void Form_Excel::closeEvent(QCloseEvent *event)
{
    // Closing by the close box or Esc returns to the main window without starting a run.
    m_shell.showMainWindow();
    QWidget::closeEvent(event);
}
