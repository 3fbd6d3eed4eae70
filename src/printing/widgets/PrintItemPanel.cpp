/*
 * Builds the print item settings panel: 22 print item boxes, a date offset, fonts, the height
 * scale, 12 menu boxes, line separators and order merging, and lets the user drag the panel inside
 * the window. Values come in through setFontNames, showSettingsRow and showSeparators. The save
 * button first checks the two numeric boxes, then gathers every control into a
 * SettingsRow::PrintItems record with the separator line and the delivery-note font line, and
 * saves them in one trapped call. Only after that succeeds are the host's menu buttons shown or
 * hidden and its view refreshed. The height scale box is tied both ways to the print options, so a
 * scale saved by the offset panel shows up here.
 */
#include "printing/widgets/PrintItemPanel.h"

#include "common/ErrLog.h"
#include "common/SettingsRow.h"
#include "common/StartupFiles.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "common/WholeFile.h"
#include "printing/PrintItemHost.h"
#include "printing/PrintOptions.h"
#include "ui/widgets/Controls.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

void setBox(QCheckBox *box, const std::optional<int> &v)
{
    // An empty optional means the stored value was missing or unreadable.
    if (!v)
        return; // a value that does not fit leaves the box as it was
    // Only 2 makes the box tristate, so a user's clicks cycle through the partial state only on
    // boxes that were saved in it; 0 is unchecked, 1 checked, and any other value partially
    // checked.
    box->setTristate(*v == 2);
    box->setCheckState(*v == 0 ? Qt::Unchecked : *v == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

QComboBox *makeCombo(QWidget *parent, const QString &name, int top)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    // Editable, so showSettingsRow can show a stored name that is not among the entries.
    c->setEditable(true);
    Twips::setGeometry(c, 7440, top, 3000, 330);
    return c;
}

int boxValue(const QCheckBox *box)
{
    // The reverse of setBox: unchecked 0, checked 1, partially checked 2, the numbers the save
    // writes.
    switch (box->checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    default:
        return 2;
    }
}

// The delivery-note font step of a Combo_fh_font name: 正常大小 0, 大一号 1 … 大五号 5, else 0.
QString fhFontStep(const QString &name)
{
    const QStringList steps{QStringLiteral("正常大小"), QStringLiteral("大一号"), QStringLiteral("大二号"),
                            QStringLiteral("大三号"), QStringLiteral("大四号"), QStringLiteral("大五号")};
    const qsizetype i = steps.indexOf(name);
    // A name outside the list, such as a typed one, counts as step 0; "大三号" gives "3".
    return QString::number(i < 0 ? 0 : i);
}

} // namespace

PrintItemPanel::PrintItemPanel(MainShell &shell, PrintItemHost &host, PrintOptions &options, QWidget *window)
    : QWidget(window)
    , m_shell(shell)
    , m_host(host)
    , m_options(options)
{
    setObjectName(QStringLiteral("Picture_set_printitem"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#Picture_set_printitem { background: white; border: 1px solid #9ab0c8; }"));
    Twips::setGeometry(this, 600, 1020, 11175, 6195);
    // The array index is the box index: items.boxes[i] on save, row.Check_Print_YN[i] on load, and
    // 19 and 20 are the pair Check_Print_YN_Click keeps exclusive.
    const std::array<const char *, 22> printCaptions{"发件日期",
                                                     "我的ID",
                                                     "我的公司名",
                                                     "发件人姓名",
                                                     "我的电话1",
                                                     "我的电话2",
                                                     "我的邮编",
                                                     "我的地址或其他信息",
                                                     "经办人",
                                                     "始发地",
                                                     "买家ID[收件人公司]",
                                                     "买家电话1",
                                                     "买家电话2",
                                                     "买家邮编",
                                                     "内件品名[商品名]",
                                                     "[商品内容打印时简化]",
                                                     "买家留言",
                                                     "卖家备注",
                                                     "终到地",
                                                     "终到地使用省市县全称",
                                                     "终到地使用市县",
                                                     "[打印发货单]"};
    for (int i = 0; i < 22; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(printCaptions[i]), this);
        c->setObjectName(arrayName("Check_Print_YN", i));
        // Two columns of 11, 3600 twips apart: box 13 lands in the second column, third row, at
        // left 3840 and top 900.
        Twips::setGeometry(c, 240 + (i / 11) * 3600, 240 + (i % 11) * 330, 2400, 300);
        Check_Print_YN[i] = c;
    }
    // Captions of the boxes beside the print items.
    const std::array<std::pair<const char *, int>, 5> captions{
        {{"快递单字体:", 270}, {"字体大小:", 690}, {"发货单字号:", 1110}, {"打印高度比例:", 1530}, {"连接字符:", 4830}}};
    for (const auto &[text, top] : captions) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        Twips::setGeometry(l, 6120, top, 1290, 300);
    }
    auto *days = new QLabel(QStringLiteral("天"), this);
    Twips::setGeometry(days, 2460, 270, 300, 300);
    Text_SYS_Day = new QLineEdit(QStringLiteral("0"), this);
    Text_SYS_Day->setObjectName(QStringLiteral("Text_SYS_Day"));
    Twips::setGeometry(Text_SYS_Day, 1800, 240, 600, 300);
    // Each edit is checked as typed by Text_SYS_Day_Change; the save checks it again in
    // checkValues.
    connect(Text_SYS_Day, &QLineEdit::textChanged, this, &PrintItemPanel::Text_SYS_Day_Change);
    Combo_Font_Type = makeCombo(this, QStringLiteral("Combo_Font_Type"), 240);
    Combo_Font_size = makeCombo(this, QStringLiteral("Combo_Font_size"), 660);
    Combo_fh_font = makeCombo(this, QStringLiteral("Combo_fh_font"), 1080);
    // The box edits the print options' vertical scale and shows it as others set it.
    Text_print_height_bs = new QLineEdit(m_options.heightScale(), this);
    Text_print_height_bs->setObjectName(QStringLiteral("Text_print_height_bs"));
    Twips::setGeometry(Text_print_height_bs, 7440, 1500, 1200, 300);
    connect(Text_print_height_bs, &QLineEdit::textChanged, &m_options, &PrintOptions::setHeightScale);
    // The comparison stops the echo: without it, setText would emit textChanged, which writes the
    // scale back into the options again.
    connect(&m_options, &PrintOptions::heightScaleChanged, Text_print_height_bs, [this](const QString &text) {
        if (Text_print_height_bs->text() != text)
            Text_print_height_bs->setText(text);
    });
    const std::array<const char *, 12> menuCaptions{"录单", "快递", "粗线一", "细线一", "发货",   "合并",
                                                    "选择", "删除", "设置",   "粗线二", "细线二", "帮助"};
    for (int i = 0; i < 12; ++i) {
        auto *c = new QCheckBox(QString::fromUtf8(menuCaptions[i]), this);
        c->setObjectName(arrayName("Check_Menu_set", i));
        Twips::setGeometry(c, 240 + i * 900, 4200, 870, 300);
        // Every menu box starts checked, so every menu button shows until a saved row says
        // otherwise.
        c->setChecked(true);
        Check_Menu_set[i] = c;
    }
    for (int i = 0; i < 2; ++i) {
        Text_jgf[i] = new QLineEdit(this);
        Text_jgf[i]->setObjectName(arrayName("Text_jgf", i));
        Twips::setGeometry(Text_jgf[i], 7440 + i * 1500, 4800, 1200, 300);
    }
    Option_jgf[0] = new QRadioButton(QStringLiteral("换行"), this);
    Option_jgf[1] = new QRadioButton(QStringLiteral("不换行，使用下面字符连接"), this);
    for (int i = 0; i < 2; ++i) {
        Option_jgf[i]->setObjectName(arrayName("Option_jgf", i));
        Twips::setGeometry(Option_jgf[i], 240 + i * 1500, 4800, 1500 + i * 2400, 300);
    }
    // Replaces the loop's left of 1740 (240 + 1500) with 1800 and keeps its width of 3900.
    Twips::setLeft(Option_jgf[1], 1800);
    // Joining with the characters is the starting choice; showSeparators can change it.
    Option_jgf[1]->setChecked(true);
    Check_hb = new QCheckBox(QStringLiteral("自动合并收货人名址相同订单"), this);
    Check_hb->setObjectName(QStringLiteral("Check_hb"));
    Check_hb->setChecked(true);
    Twips::setGeometry(Check_hb, 240, 5300, 4500, 300);
    for (int i = 0; i < 22; ++i)
        connect(Check_Print_YN[i], &QCheckBox::clicked, this, [this, i] { Check_Print_YN_Click(i); });
    Command_printItem_save = new QPushButton(QStringLiteral("保存"), this);
    Command_printItem_save->setObjectName(QStringLiteral("Command_printItem_save"));
    Twips::setGeometry(Command_printItem_save, 7440, 5520, 1500, 420);
    connect(Command_printItem_save, &QPushButton::clicked, this, [this] { Command_printItem_save_Click(); });
    Command_set_printitem_close = new QPushButton(QStringLiteral("关闭窗口"), this);
    Command_set_printitem_close->setObjectName(QStringLiteral("Command_set_printitem_close"));
    Twips::setGeometry(Command_set_printitem_close, 9120, 5520, 1500, 420);
    connect(Command_set_printitem_close, &QPushButton::clicked, this,
            &PrintItemPanel::Command_set_printitem_close_Click);
    hide();
    new PopupCloser(this, Command_set_printitem_close);
}

void PrintItemPanel::open()
{
    // Each opening puts the panel back at its home place, undoing any earlier drag.
    Twips::setGeometry(this, HomeLeft, HomeTop, HomeWidth, HomeHeight);
    show();
    raise();
}

void PrintItemPanel::Check_Print_YN_Click(int index)
{
    // 全称 and 市县 are two forms of the destination, so checking either one clears the other;
    // unchecking one leaves the other as it is.
    if (index == 19 && Check_Print_YN[19]->isChecked())
        Check_Print_YN[20]->setChecked(false);
    else if (index == 20 && Check_Print_YN[20]->isChecked())
        Check_Print_YN[19]->setChecked(false);
}

bool PrintItemPanel::checkValues()
{
    const QString title = QStringLiteral("Velto打单");
    const QString day = Vb::Trim(Text_SYS_Day->text());
    bool dayOk = Vb::IsNumeric(day);
    if (dayOk)
        dayOk = quietTrap([&] { SettingsRow::encodeSysDay(day, 0); });
    if (!dayOk) {
        m_shell.msgBox(QStringLiteral("发件日期的偏移天数只能填数字！"), MsgBoxStyle::Critical, title);
        Text_SYS_Day->setFocus();
        return false;
    }
    if (!Vb::IsNumeric(Vb::Trim(Text_print_height_bs->text()))) {
        m_shell.msgBox(QStringLiteral("快递单的打印高度比例只能填数字！"), MsgBoxStyle::Critical, title);
        Text_print_height_bs->setFocus();
        return false;
    }
    return true;
}

bool PrintItemPanel::Command_printItem_save_Click()
{
    if (!checkValues())
        return false;
    // Set up before the save so that a full disk met inside the trapped call can be told in its
    // own words afterwards.
    DiskFullNotice diskFull = diskFullNotice(m_shell);
    const bool saved = trap("17", [&] {
        SettingsRow::PrintItems items;
        for (int i = 0; i < SettingsRow::BoxCount; ++i)
            items.boxes[i] = boxValue(Check_Print_YN[i]);
        items.sysDayText = Vb::Trim(Text_SYS_Day->text());
        items.fontName = Combo_Font_Type->currentText();
        for (int i = 0; i < Combo_Font_Type->count(); ++i)
            items.fontNames << Combo_Font_Type->itemText(i);
        items.fontSizeName = Combo_Font_size->currentText();
        for (int i = 0; i < SettingsRow::MenuCount; ++i)
            items.menu[i] = boxValue(Check_Menu_set[i]);

        // The font line pairs the delivery-note step with the scale box text, the same line the
        // offset panel rewrites with its own scale.
        SettingsRow::savePrintItemSet(items,
                                      StartupFiles::jgfLine(Text_jgf[0]->text(), Text_jgf[1]->text(),
                                                            Option_jgf[0]->isChecked(), Option_jgf[1]->isChecked(),
                                                            boxValue(Check_hb)),
                                      StartupFiles::fhFontLine(fhFontStep(Combo_fh_font->currentText()),
                                                               Text_print_height_bs->text()));
    });
    if (!saved) {
        // A full disk is told as such; any other failure as the panel always told it.
        if (diskFull.seen())
            diskFull.tellNow();
        else
            m_shell.msgBox(QStringLiteral("打印项目没有保存，请稍后再试！"), MsgBoxStyle::Critical, QStringLiteral("Velto打单"));
        return false;
    }
    for (const auto &[box, button] : MenuButtons)
        m_host.setMenuButtonVisible(button, boxValue(Check_Menu_set[box]) == 1);
    hide();
    // Refreshed after the save, so the view uses the values just written.
    m_host.refreshView();
    return true;
}

void PrintItemPanel::Command_set_printitem_close_Click()
{
    trap("20", [&] { hide(); });
}

void PrintItemPanel::mousePressEvent(QMouseEvent *e)
{
    m_dragging = true;
    // Kept in the panel's own coordinates; each move adds the pointer's travel since the press to
    // the panel's position.
    m_pressAt = e->position().toPoint();
    e->accept();
}

void PrintItemPanel::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging)
        return;
    // A press at (100, 20) and a move to (130, 50) shift the panel by 30 twips-free pixels right
    // and down from where it is.
    QPoint to = pos() + e->position().toPoint() - m_pressAt;
    // Unlike a free drag, the panel never leaves the window: it could not be reached again.
    if (const QWidget *w = parentWidget()) {
        // With a window 800 wide and the panel 745 wide, x stays between 0 and 55; a panel wider
        // than the window stays at 0.
        to.setX(std::clamp(to.x(), 0, std::max(0, w->width() - width())));
        to.setY(std::clamp(to.y(), 0, std::max(0, w->height() - height())));
    }
    move(to);
    e->accept();
}

void PrintItemPanel::mouseReleaseEvent(QMouseEvent *e)
{
    m_dragging = false;
    e->accept();
}

void PrintItemPanel::setFontNames(const FontResolver::FontNames &names)
{
    Combo_Font_Type->clear();
    // The list is rebuilt from scratch each time; a name already added is skipped, so duplicates
    // in names show once.
    for (const QString &n : names) {
        if (Combo_Font_Type->findText(n) < 0)
            Combo_Font_Type->addItem(n);
    }
    widenListToEntries(Combo_Font_Type);
}

void PrintItemPanel::showSettingsRow(const SettingsRow &row, const FontResolver::FontNames &fontNames)
{
    for (int i = 0; i < SettingsRow::BoxCount; ++i)
        setBox(Check_Print_YN[i], row.Check_Print_YN[i]);
    if (row.Text_SYS_Day)
        Text_SYS_Day->setText(*row.Text_SYS_Day);
    for (int i = 0; i < SettingsRow::MenuCount; ++i)
        setBox(Check_Menu_set[i], row.Check_Menu_set[i]);
    // The stored entry is held between 0 and 3: an entry of 7 shows fontNames[3], and -1 shows
    // fontNames[0].
    Combo_Font_Type->setEditText(fontNames[std::clamp(row.fontTypeEntry, 0, 3)]);
    Combo_Font_size->clear();
    // The size list is refilled on each call, and the stored name is then put in the edit text
    // even when it is not among the entries.
    Combo_Font_size->addItems(SettingsRow::fontSizeNames());
    Combo_Font_size->setEditText(row.fontSizeName);
}

void PrintItemPanel::showSeparators(const StartupFiles &f)
{
    for (int i = 0; i < 2; ++i) {
        if (f.Text_jgf[i])
            Text_jgf[i]->setText(*f.Text_jgf[i]);
    }
    if (f.Option_jgf0) {
        if (*f.Option_jgf0) {
            Option_jgf[0]->setChecked(true);
        } else {
            // Clearing element 0 leaves element 1 as it was (selected when the window opens).
            Option_jgf[0]->setAutoExclusive(false);
            Option_jgf[0]->setChecked(false);
            Option_jgf[0]->setAutoExclusive(true);
        }
    }
    if (f.Check_hb)
        setBox(Check_hb, f.Check_hb);
}

void PrintItemPanel::Text_SYS_Day_Change()
{
    trap("148", [&] {
        // Spaces are removed as they are typed: " 3" becomes "3".
        const QString trimmed = Vb::Trim(Text_SYS_Day->text());
        if (trimmed != Text_SYS_Day->text())
            Text_SYS_Day->setText(trimmed); // raises this handler once more
        const QString t = Text_SYS_Day->text();
        // An empty box is allowed while the user types; the message shows only for non-numeric
        // text.
        if (!t.isEmpty() && !Vb::IsNumeric(t))
            m_shell.msgBox(QStringLiteral("只能输入数字。"), MsgBoxStyle::OKOnly | MsgBoxStyle::Critical,
                           QStringLiteral("Velto打单"));
    });
}
