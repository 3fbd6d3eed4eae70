/*
 * Edits template items in place on the waybill slots. Slot views report mouse actions, which
 * itemMouse turns into a flat index (slot × WaybillSlot::Labels + item for template labels, slot ×
 * WaybillSlot::CustomItems + item for custom ones) and hands to the matching handler. A
 * double-click on a template label fills the property panel from the record in the label's Tag;
 * each panel change sets the label, writes one field back into Tag through Moban_Item_Write and
 * repaints the slot. Saving, or ending a drag, replaces the record last stored in the template
 * file with the new one. Custom items use a second panel whose changes go straight to the label
 * and are stored through CustomItems. The open item's index and its stored record live as "Tag"
 * properties on two tool widgets.
 */
#include "waybill/widgets/TemplateEditor.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "ui/DiskFull.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/CustomItems.h"
#include "waybill/MobanItem.h"
#include "waybill/widgets/Picture_edit_moban_tool.h"
#include "waybill/widgets/Picture_zdy_menu.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillHost.h"
#include "waybill/WaybillSlot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace TemplateEditing {

// Keeps 1 to 9 wherever they stand and 0 only after the first position of the text; anything else
// is dropped, so "012a3" gives "123".
QString countDigits(const QString &text)
{
    QString s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c == u'0' && i > 0) || (c >= u'1' && c <= u'9'))
            s += c;
    }
    return s;
}

bool isCount(const QString &digits)
{
    // Any digit string other than the empty one and "1" passes.
    return !digits.isEmpty() && digits != u"1";
}

std::optional<QString> anchorCode(const QString &boxText)
{
    // The code is the text before the first blank: "LT -左上角对齐" gives "LT"; a text without a blank
    // has no code.
    const qsizetype blank = boxText.indexOf(u' ');
    if (blank < 0)
        return std::nullopt;
    return boxText.left(blank);
}

} // namespace TemplateEditing

namespace {

const QString EditorTitle = QStringLiteral("Velto快递单打印软件");
const QString FieldSeparator = MobanItem::FieldSeparator;
// Colour of an item set not to print; StateGreen marks a hidden one.
constexpr quint32 StateGrey = SlotLabel::ButtonShadow;
constexpr quint32 StateGreen = 0xC0FFC0;

// The record a label's Tag carries after the template name and its "|".
QString recordOfTag(const QString &tag)
{
    // A Tag without "|" has no record, so an empty one comes back.
    const qsizetype bar = tag.indexOf(u'|');
    return bar < 0 ? QString() : tag.mid(bar + 1);
}

QString nameOfTag(const QString &tag)
{
    const qsizetype bar = tag.indexOf(u'|');
    // A Tag without "|" is all name.
    return bar < 0 ? tag : tag.left(bar);
}

QString anchorEntry(const QString &code)
{
    static const QStringList entries{
        QStringLiteral("LT -左上角对齐"), QStringLiteral("LB -左下角对齐"), QStringLiteral("LCH -左侧边居中"),
        QStringLiteral("CC -中间居中"),   QStringLiteral("RT -右上角对齐"), QStringLiteral("RB -右下角对齐"),
        QStringLiteral("RCH -右侧边居中")};
    // The entries are matched by position to MobanItem::anchors(), so both lists must stay in the
    // same order; an unknown code gives an empty entry and the box keeps its text.
    const qsizetype i = MobanItem::anchors().indexOf(code);
    return i < 0 ? QString() : entries.at(i);
}

float single(const QString &text)
{
    // Converted through Vb::CDbl, then narrowed to float.
    return static_cast<float>(Vb::CDbl(text));
}

} // namespace

TemplateEditor::TemplateEditor(MainShell &shell, WaybillHost &host, MissingTemplate missing, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_missing(std::move(missing))
    , m_tool(new Picture_edit_moban_tool(shell.mainWindow()))
    , m_zdy(new Picture_zdy_menu(shell.mainWindow()))
{
    // Only views that exist now are connected; a slot whose view is absent reports nothing to the
    // editor.
    for (int s = 0; s < 10; ++s) {
        if (SlotView *v = m_host.slotView(s))
            connect(v, &SlotView::itemMouse, this, &TemplateEditor::itemMouse);
    }
    Picture_edit_moban_tool *t = m_tool;
    // activated fires only on a user's choice, so setEditText while filling the panel writes
    // nothing; stateChanged of the bold box and textChanged of the count box also fire on
    // setChecked and setText.
    connect(t->Check_Z_edit_sfdy, &QComboBox::activated, this, &TemplateEditor::Check_Z_edit_sfdy_Click);
    connect(t->Check_Z_edit_jc, &QCheckBox::stateChanged, this, &TemplateEditor::Check_Z_edit_jc_Click);
    connect(t->Combo_Z_edit_fonttype, &QComboBox::activated, this, &TemplateEditor::Combo_Z_edit_fonttype_Click);
    connect(t->Combo_Z_edit_fontsize, &QComboBox::activated, this, &TemplateEditor::Combo_Z_edit_fontsize_Click);
    connect(t->Combo_Z_edit_dqfs, &QComboBox::activated, this, &TemplateEditor::Combo_Z_edit_dqfs_Click);
    connect(t->Combo_Z_edit_dw, &QComboBox::activated, this, &TemplateEditor::Combo_Z_edit_dw_Click);
    connect(t->Combo_Z_edit_hh, &QComboBox::activated, this, &TemplateEditor::Combo_Z_edit_hh_Click);
    connect(t->Text_hhcs, &QLineEdit::textChanged, this, &TemplateEditor::Text_hhcs_Change);
    connect(t->Command_edit_moban_save, &QPushButton::clicked, this, &TemplateEditor::Command_edit_moban_save_Click);
    connect(t->Command_zdy_close, &QPushButton::clicked, this, &TemplateEditor::Command_zdy_close_Click);

    Picture_zdy_menu *z = m_zdy;
    // textChanged also fires on setPlainText, which is why applyCustom ignores changes made while
    // filling.
    connect(z->Text_zdy_neirong, &QPlainTextEdit::textChanged, this, &TemplateEditor::Text_zdy_neirong_KeyUp);
    connect(z->Combo_fontname, &QComboBox::activated, this, &TemplateEditor::Combo_fontname_Click);
    connect(z->Combo_fontsize, &QComboBox::activated, this, &TemplateEditor::Combo_fontsize_Click);
    connect(z->Combo_buju, &QComboBox::activated, this, &TemplateEditor::Combo_buju_Click);
    connect(z->Check_dy, &QCheckBox::clicked, this, &TemplateEditor::Check_dy_Click);
    connect(z->Check_jc, &QCheckBox::clicked, this, &TemplateEditor::Check_jc_Click);
    connect(z->Check_xt, &QCheckBox::clicked, this, &TemplateEditor::Check_xt_Click);
    connect(z->Check_xhx, &QCheckBox::clicked, this, &TemplateEditor::Check_xhx_Click);
    connect(z->Check_autosize, &QCheckBox::clicked, this, &TemplateEditor::Check_autosize_Click);
    connect(z->Command_xgkjsx, &QPushButton::clicked, this, &TemplateEditor::Command_xgkjsx_Click);
    connect(z->Command_zdy_close, &QPushButton::clicked, this, &TemplateEditor::Command_zdy_close_Click);

    // The panels are dragged by their own surface.
    m_tool->installEventFilter(this);
    // Both panels share m_drag with the item drags.
    m_zdy->installEventFilter(this);
}

TemplateEditor::~TemplateEditor() = default;

void TemplateEditor::fillChoices()
{
    m_tool->fillChoices();
}

void TemplateEditor::setFontNames(const FontResolver::FontNames &names)
{
    m_tool->setFontNames(names);
    m_zdy->setFontNames(names);
}

int TemplateEditor::currentItem() const
{
    bool ok = false;
    // The index is kept as text; -1 when nothing was opened or the text is no number.
    const int n = m_tool->Check_Z_edit_sfdy->property("Tag").toString().toInt(&ok);
    return ok ? n : -1;
}

QString TemplateEditor::rememberedRecord() const
{
    // The record as last opened or saved, which rewrite looks for in the file to replace it.
    return m_tool->Command_edit_moban_save->property("Tag").toString();
}

// ---- the slots' items --------------------------------------------------------------------

SlotLabel &TemplateEditor::printLabel(int index)
{
    // Ten slots of WaybillSlot::Labels items each: the quotient picks the slot and the remainder
    // the item, so index 2 × Labels + 3 is item 3 of slot 2.
    if (index < 0 || index >= 10 * WaybillSlot::Labels)
        throw VbError::subscript();
    return m_host.slot(index / WaybillSlot::Labels).Print_Label[static_cast<size_t>(index % WaybillSlot::Labels)];
}

SlotLabel &TemplateEditor::customLabel(int index)
{
    // The same split over WaybillSlot::CustomItems per slot.
    if (index < 0 || index >= 10 * WaybillSlot::CustomItems)
        throw VbError::subscript();
    return m_host.slot(index / WaybillSlot::CustomItems)
        .Label_zdy[static_cast<size_t>(index % WaybillSlot::CustomItems)];
}

SlotLabel &TemplateEditor::current()
{
    // No item opened yet: the index is no number.
    const int n = currentItem();
    if (n < 0)
        throw VbError::typeMismatch();
    return printLabel(n);
}

void TemplateEditor::refreshSlot(int slot)
{
    // A slot without a view is not repainted.
    if (SlotView *v = m_host.slotView(slot))
        v->refresh();
}

void TemplateEditor::itemMouse(int slot, const SlotItemMouse &m)
{
    if (m.kind == SlotItemMouse::Kind::Template) {
        // Turns the view's slot and item into the index the handlers and the panels' Tag use.
        const int n = slot * WaybillSlot::Labels + m.item;
        switch (m.type) {
        case QEvent::MouseButtonPress:
            Print_Label_MouseDown(n, m.twips);
            break;
        case QEvent::MouseMove:
            Print_Label_MouseMove(n, m.twips);
            break;
        case QEvent::MouseButtonRelease:
            Print_Label_MouseUp(n);
            break;
        case QEvent::MouseButtonDblClick:
            Print_Label_DblClick(n);
            break;
        default:
            break;
        }
        return;
    }
    const int n = slot * WaybillSlot::CustomItems + m.item;
    switch (m.type) {
    case QEvent::MouseButtonPress:
        Label_zdy_MouseDown(n, m.twips);
        break;
    case QEvent::MouseMove:
        Label_zdy_MouseMove(n, m.twips);
        break;
    case QEvent::MouseButtonRelease:
        Label_zdy_MouseUp(n);
        break;
    case QEvent::MouseButtonDblClick:
        Label_zdy_DblClick(n);
        break;
    default:
        break;
    }
}

// ---- the property panel ------------------------------------------------------------------

void TemplateEditor::applyState(SlotLabel &label, const QString &state)
{
    QComboBox *box = m_tool->Check_Z_edit_sfdy;
    // "Y" also makes the label visible; "N" and "C" only recolour it; any other code changes
    // nothing.
    if (state == u"Y") {
        box->setEditText(QStringLiteral("打印"));
        label.Visible = true;
        label.ForeColor = SlotLabel::ButtonText;
    } else if (state == u"N") {
        box->setEditText(QStringLiteral("不打印"));
        label.ForeColor = StateGrey;
    } else if (state == u"C") {
        box->setEditText(QStringLiteral("隐藏"));
        label.ForeColor = StateGreen;
    }
}

void TemplateEditor::Print_Label_DblClick(int index)
{
    // Cleared after the trap returns; the count box's handler reads it to leave a stored count
    // unreported.
    m_filling = true;
    trap("wmb12", [&] {
        SlotLabel &L = printLabel(index);
        // The panel goes to the top at its current left, at its open size.
        Twips::setGeometry(m_tool, Twips::left(m_tool), 0, Picture_edit_moban_tool::OpenWidth,
                           Picture_edit_moban_tool::OpenHeight);
        m_tool->show();
        m_tool->raise();
        // Opened lets the label be dragged; with AutoSize off it keeps the stored box instead of
        // fitting its text.
        L.Opened = true;
        L.AutoSize = false;
        const QString record = recordOfTag(L.Tag);
        const QString n = QString::number(index);
        // Opening the same item again keeps the remembered record, which is still the line in the
        // file until a save replaces it.
        if (m_tool->Check_Z_edit_sfdy->property("Tag").toString() != n) {
            m_tool->Check_Z_edit_sfdy->setProperty("Tag", n);
            m_tool->Command_edit_moban_save->setProperty("Tag", record);
        }
        const int slot = index / WaybillSlot::Labels;
        // Whatever ends the filling, the slot shows what was done.
        struct Refresh
        {
            TemplateEditor *e;
            int slot;
            ~Refresh() { e->refreshSlot(slot); }
        } refresh{this, slot};

        const QStringList f = Vb::Split(record, FieldSeparator);
        // A record shorter than the field asked for throws a subscript error instead of giving an
        // empty value.
        const auto field = [&f](int i) {
            if (i >= f.size())
                throw VbError::subscript();
            return f.at(i);
        };
        // Until a font is met a failing step ends the filling (and is logged); from the font on
        // a failing step is passed over.
        bool resume = false;
        // Before the font a throw leaves the lambda and the trap ends the filling; once resume is
        // set, quietTrap swallows it and the next step runs.
        const auto step = [&resume](const std::function<void()> &body) {
            if (resume)
                quietTrap(body);
            else
                body();
        };
        Picture_edit_moban_tool *t = m_tool;
        step([&] {
            if (const QString s = field(MobanItem::State); !s.isEmpty())
                applyState(L, s);
        });
        step([&] {
            if (const QString s = field(MobanItem::Bold); !s.isEmpty()) {
                const bool bold = s == u"Y";
                t->Check_Z_edit_jc->setChecked(bold);
                L.FontBold = bold;
            }
        });
        step([&] {
            if (const QString s = field(MobanItem::Name); !s.isEmpty())
                t->Label_bianlaingzhi->setText(s);
        });
        // Read outside any step, so a record too short to hold the font ends the filling here.
        const QString font = field(MobanItem::Font);
        if (!font.isEmpty()) {
            resume = true;
            // Any font name containing 楷体 is set as just 楷体 on the label, while the box shows the
            // full stored name.
            step([&] { L.FontName = font.contains(QStringLiteral("楷体")) ? QStringLiteral("楷体") : font; });
            step([&] {
                t->Combo_Z_edit_fonttype->setEditText(font);
                // The narrow box shows the name's beginning.
                if (QLineEdit *edit = t->Combo_Z_edit_fonttype->lineEdit())
                    edit->setCursorPosition(0);
            });
        }
        step([&] {
            if (const QString s = field(MobanItem::Size); !s.isEmpty()) {
                // Size number and box text are separate steps, so a size that does not convert
                // still shows in the box.
                step([&] { L.FontSize = single(s); });
                step([&] { t->Combo_Z_edit_fontsize->setEditText(s); });
            }
        });
        step([&] {
            const QString s = field(MobanItem::Alignment);
            // Codes 0, 2 and 1 are left, centre and right; any other code leaves label and box as
            // they were.
            if (s == u"0") {
                L.Alignment = 0;
                t->Combo_Z_edit_dqfs->setEditText(QStringLiteral("居左"));
            } else if (s == u"2") {
                L.Alignment = 2;
                t->Combo_Z_edit_dqfs->setEditText(QStringLiteral("居中"));
            } else if (s == u"1") {
                L.Alignment = 1;
                t->Combo_Z_edit_dqfs->setEditText(QStringLiteral("居右"));
            }
        });
        step([&] {
            const QString s = field(MobanItem::Box);
            if (s.isEmpty())
                return;
            // "^"-separated: anchor code, then left, top, width and height, as in
            // "LT^100^200^300^400"; fewer than five parts only set the anchor box.
            const QStringList e = Vb::Split(s, QStringLiteral("^"));
            if (const QString entry = anchorEntry(e.at(0)); !entry.isEmpty())
                t->Combo_Z_edit_dw->setEditText(entry);
            if (e.size() >= 5) {
                // The label covers the item's box exactly, whatever the anchor.
                step([&] { L.Left = single(e.at(1)); });
                step([&] { L.Top = single(e.at(2)); });
                step([&] { L.Width = single(e.at(3)); });
                step([&] { L.Height = single(e.at(4)); });
            }
        });
        step([&] {
            const QString s = field(MobanItem::Wrap);
            if (s.isEmpty())
                return;
            const QStringList e = Vb::Split(s, QStringLiteral("^"));
            // "N" is no wrap, "L" wrap by width, "M" wrap after a count held in the second part,
            // empty when absent; setText there runs the count box's handler while filling is on.
            if (e.at(0) == u"N") {
                t->Combo_Z_edit_hh->setEditText(QStringLiteral("不换行"));
                t->Text_hhcs->hide();
            } else if (e.at(0) == u"L") {
                t->Combo_Z_edit_hh->setEditText(QStringLiteral("长度换行"));
                t->Text_hhcs->hide();
            } else if (e.at(0) == u"M") {
                t->Combo_Z_edit_hh->setEditText(QStringLiteral("字数换行"));
                t->Text_hhcs->show();
                t->Text_hhcs->setText(e.value(1));
            }
        });
    });
    m_filling = false;
}

void TemplateEditor::Check_Z_edit_sfdy_Click()
{
    trap("wmb13", [&] {
        SlotLabel &L = current();
        QComboBox *box = m_tool->Check_Z_edit_sfdy;
        const QString entry = box->currentText();
        const qsizetype bar = L.Tag.indexOf(u'|');
        // The Tag up to and including its "|" goes before the new code, so the written field keeps
        // the name part the split leaves in it.
        const QString head = bar < 0 ? QString() : L.Tag.left(bar + 1);
        const auto ask = [&](const QString &word) {
            return m_shell.msgBox(QStringLiteral("轻易不要选择【") + word +
                                      QStringLiteral("】，生效之后您就在也找不到这个项目了！\r\n真的") + word +
                                      QStringLiteral("吗？"),
                                  MsgBoxStyle::YesNo, EditorTitle) == MsgBoxAnswer::Yes;
        };
        if (entry == u"打印") {
            L.ForeColor = SlotLabel::ButtonText;
            Moban_Item_Write(MobanItem::State, head + QStringLiteral("Y"));
        } else if (entry == u"不打印" || entry == u"隐藏") {
            const bool hide = entry == u"隐藏";
            // Declining resets the box to 打印 and leaves label and record as they were.
            if (ask(entry)) {
                L.ForeColor = hide ? StateGreen : StateGrey;
                Moban_Item_Write(MobanItem::State, head + (hide ? QStringLiteral("C") : QStringLiteral("N")));
            } else {
                box->setEditText(QStringLiteral("打印"));
            }
        }
        refreshSlot(currentItem() / WaybillSlot::Labels);
    });
}

void TemplateEditor::Check_Z_edit_jc_Click()
{
    trap("wmb15", [&] {
        SlotLabel &L = current();
        const bool bold = m_tool->Check_Z_edit_jc->checkState() == Qt::Checked;
        L.FontBold = bold;
        // Stored as "Y" or "N", the codes the filling reads back.
        Moban_Item_Write(MobanItem::Bold, bold ? QStringLiteral("Y") : QStringLiteral("N"));
        refreshSlot(currentItem() / WaybillSlot::Labels);
    });
}

void TemplateEditor::Combo_Z_edit_fonttype_Click()
{
    trap("wmb16", [&] {
        SlotLabel &L = current();
        const QString entry = m_tool->Combo_Z_edit_fonttype->currentText();
        L.FontName = entry;
        // Written as the box shows it, even if the label cannot use that font.
        Moban_Item_Write(MobanItem::Font, entry);
        refreshSlot(currentItem() / WaybillSlot::Labels);
    });
}

void TemplateEditor::Combo_Z_edit_fontsize_Click()
{
    trap("wmb17", [&] {
        SlotLabel &L = current();
        const QString entry = m_tool->Combo_Z_edit_fontsize->currentText();
        // The text is stored as typed while the label takes its numeric value.
        L.FontSize = single(entry);
        Moban_Item_Write(MobanItem::Size, entry);
        refreshSlot(currentItem() / WaybillSlot::Labels);
    });
}

void TemplateEditor::Combo_Z_edit_dqfs_Click()
{
    trap("wmb18", [&] {
        SlotLabel &L = current();
        const QString entry = m_tool->Combo_Z_edit_dqfs->currentText();
        QString code;
        // Same codes as the filling; any other entry returns before writing or repainting.
        if (entry == u"居左")
            L.Alignment = 0, code = QStringLiteral("0");
        else if (entry == u"居中")
            L.Alignment = 2, code = QStringLiteral("2");
        else if (entry == u"居右")
            L.Alignment = 1, code = QStringLiteral("1");
        else
            return;
        Moban_Item_Write(MobanItem::Alignment, code);
        refreshSlot(currentItem() / WaybillSlot::Labels);
    });
}

void TemplateEditor::Combo_Z_edit_dw_Click()
{
    trap("wmb19", [&] {
        SlotLabel &L = current();
        const std::optional<QString> code = TemplateEditing::anchorCode(m_tool->Combo_Z_edit_dw->currentText());
        // An entry without a blank has no code to store; the error raised goes to the trap.
        if (!code)
            throw VbError::invalidCall();
        // The label stays where it is: its rectangle is the item's box.
        Moban_Item_Write(MobanItem::Box, MobanItem::boxText(*code, L.Left, L.Top, L.Width, L.Height));
    });
}

void TemplateEditor::Combo_Z_edit_hh_Click()
{
    trap("wmb14", [&] {
        SlotLabel &L = current();
        const QString entry = m_tool->Combo_Z_edit_hh->currentText();
        // Width wrap stores the label's current width; count wrap only shows the box, whose own
        // handler writes the count.
        if (entry == u"不换行")
            Moban_Item_Write(MobanItem::Wrap, MobanItem::noWrap());
        else if (entry == u"长度换行")
            Moban_Item_Write(MobanItem::Wrap, MobanItem::wrapByWidth(MobanItem::singleText(L.Width)));
        else if (entry == u"字数换行")
            m_tool->Text_hhcs->show();
    });
}

void TemplateEditor::Text_hhcs_Change()
{
    trap("wmb22", [&] {
        QLineEdit *box = m_tool->Text_hhcs;
        const QString text = box->text();
        const QString digits = TemplateEditing::countDigits(text);
        const QString message = QStringLiteral("请输入换行字数，只能是大于1的数字！");
        // Counts nested runs: setText below calls this handler again before it returns, and the
        // guard lowers the count on every way out.
        ++m_countDepth;
        struct Depth
        {
            int &d;
            ~Depth() { --d; }
        } depth{m_countDepth};
        // Typing "1a" sets "1": the inner run, at depth 2, finds no count and stays silent; this
        // run shows the message once and writes nothing, since "1" is no count.
        if (digits != text) {
            // Setting the text runs the check again on the digits, which writes or refuses.
            box->setText(digits);
            m_shell.msgBox(message, MsgBoxStyle::Information, EditorTitle);
        } else if (!TemplateEditing::isCount(digits)) {
            // A corrected text is reported by the run that corrected it; a record's own count
            // shown on opening its item is left as stored.
            if (m_countDepth == 1 && !m_filling)
                m_shell.msgBox(message, MsgBoxStyle::Information, EditorTitle);
            return;
        }
        // After a correction the inner run already wrote the count; this writes the same value
        // again from the corrected text.
        if (TemplateEditing::isCount(box->text()))
            Moban_Item_Write(MobanItem::Wrap, MobanItem::wrapByCount(box->text()));
    });
}

void TemplateEditor::Moban_Item_Write(int fieldIndex, const QString &value)
{
    trap("wmb20", [&] {
        SlotLabel &L = current();
        // A Tag with no field separator is left untouched.
        if (!L.Tag.contains(FieldSeparator))
            return;
        QStringList pieces = Vb::Split(L.Tag, FieldSeparator);
        // The record must hold every field; pieces past MobanItem::FieldCount are dropped on
        // joining.
        if (fieldIndex < 0 || fieldIndex >= pieces.size() || pieces.size() < MobanItem::FieldCount)
            throw VbError::subscript();
        pieces[fieldIndex] = value;
        L.Tag = pieces.mid(0, MobanItem::FieldCount).join(FieldSeparator);
    });
}

void TemplateEditor::rewrite(const QString &name, const QString &newRecord, const char *tag)
{
    // Replaces the remembered record in the template's file with the new one.
    switch (TemplateFiles::replaceRecord(name, rememberedRecord(), newRecord, QString::fromLatin1(tag))) {
    case TemplateFiles::SaveResult::Missing:
        // The callback runs before the error is raised.
        if (m_missing)
            m_missing(name);
        throw VbError::fileNotFound(TemplateFiles::isValidName(name) ? TemplateFiles::itemFile(name) : name);
    case TemplateFiles::SaveResult::Failed:
        throw VbError::pathAccess(name);
    case TemplateFiles::SaveResult::Saved:
        // The new record becomes the remembered one, so the next save finds it in the file.
        m_tool->Command_edit_moban_save->setProperty("Tag", newRecord);
        break;
    }
}

void TemplateEditor::Command_edit_moban_save_Click()
{
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    // The rewrite logs its own failures; a missing file is answered by the re-fetch.
    quietTrap([&] {
        // Only a number goes into the size field: the box may still show its caption.
        const QString size = m_tool->Combo_Z_edit_fontsize->currentText();
        // A text that is no number leaves the stored size as it was.
        if (Vb::IsNumeric(size))
            Moban_Item_Write(MobanItem::Size, size);
        // Rewrites the wrap field so a width wrap takes the label's present width before saving.
        Combo_Z_edit_hh_Click();
        SlotLabel &L = current();
        const QString name = nameOfTag(L.Tag);
        const QString record = recordOfTag(L.Tag);
        // Hidden before the write, so the panel stays closed even when the write throws.
        m_tool->hide();
        rewrite(name, record, "Command_edit_moban_save_Click");
        // Reached only after a successful rewrite: the label stops dragging and fits its text
        // again.
        L.Opened = false;
        L.AutoSize = true;
        refreshSlot(currentItem() / WaybillSlot::Labels);
        // The list again from its first page: every preview from the saved file.
        m_shell.switchView(1);
    });
}

void TemplateEditor::Moban_Save()
{
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    quietTrap([&] {
        // Saves without closing the panel or leaving the item open, so dragging can go on.
        Combo_Z_edit_hh_Click();
        SlotLabel &L = current();
        rewrite(nameOfTag(L.Tag), recordOfTag(L.Tag), "Moban_Save");
    });
}

void TemplateEditor::Print_Label_MouseDown(int index, const QPointF &at)
{
    // Only the opened item drags; a barcode looks alike but is not open.
    if (index != currentItem())
        return;
    quietTrap([&] {
        // An item not marked open does not start a drag.
        if (printLabel(index).Opened)
            m_drag.begin(at);
    });
}

void TemplateEditor::Print_Label_MouseMove(int index, const QPointF &at)
{
    quietTrap([&] {
        SlotLabel &L = printLabel(index);
        if (m_drag.on)
            ItemDrag::follow(L, m_drag, at);
        else
            ItemDrag::hover(L, m_drag, at);
        // Repaints on every move, dragging or not.
        refreshSlot(index / WaybillSlot::Labels);
    });
}

void TemplateEditor::Print_Label_MouseUp(int)
{
    if (!m_drag.on)
        return;
    // Cleared first, so a failing write cannot leave the drag running.
    m_drag.on = false;
    const bool ok = trap("Print_Label_MouseUp", [&] {
        SlotLabel &L = current();
        const QString anchorText = m_tool->Combo_Z_edit_dw->currentText();
        // An empty anchor box writes no box, yet the trap succeeds and the record is still saved.
        if (anchorText.isEmpty())
            return;
        // An anchor box text without a blank has no code to cut: nothing is written.
        const std::optional<QString> code = TemplateEditing::anchorCode(anchorText);
        if (!code)
            throw VbError::invalidCall();
        Moban_Item_Write(MobanItem::Box, MobanItem::boxText(*code, L.Left, L.Top, L.Width, L.Height));
    });
    // Nothing is saved when the trap caught an error.
    if (ok)
        Moban_Save();
}

// ---- custom items -------------------------------------------------------------------------

void TemplateEditor::Label_zdy_DblClick(int index)
{
    trap("Label_zdy_DblClick", [&] {
        // Stores the item already open in the panel before the panel takes the new one.
        if (m_zdy->isVisible())
            Command_xgkjsx_Click();
        SlotLabel &L = customLabel(index);
        Picture_zdy_menu *z = m_zdy;
        m_filling = true;
        struct Filling
        {
            bool &f;
            ~Filling() { f = false; }
        } filling{m_filling};
        z->setProperty("Tag", QString::number(index));
        z->Text_zdy_neirong->setPlainText(L.Caption);
        z->Combo_fontname->setEditText(L.FontName);
        z->Combo_fontsize->clear();
        z->Combo_fontsize->addItems({QStringLiteral("6.75"), QStringLiteral("7.5"), QStringLiteral("9"),
                                     QStringLiteral("10.5"), QStringLiteral("12"), QStringLiteral("14.25"),
                                     QStringLiteral("15"), QStringLiteral("15.75"), QStringLiteral("18"),
                                     QStringLiteral("21.75"), QStringLiteral("24"), QStringLiteral("26"),
                                     QStringLiteral("28"), QStringLiteral("36"), QStringLiteral("48"),
                                     QStringLiteral("60"), QStringLiteral("72"), QStringLiteral("86")});
        z->Combo_fontsize->setEditText(MobanItem::singleText(L.FontSize));
        const QStringList alignments{QStringLiteral("0-左"), QStringLiteral("1-右"), QStringLiteral("2-中")};
        z->Combo_buju->clear();
        z->Combo_buju->addItems(alignments);
        // An alignment outside 0 to 2 leaves the box empty.
        z->Combo_buju->setEditText(alignments.value(L.Alignment));
        z->Check_jc->setChecked(L.FontBold);
        // Ticked means BackStyle 0, the reverse of Check_dy_Click's mapping.
        z->Check_dy->setChecked(L.BackStyle == 0);
        z->Check_xt->setChecked(L.FontItalic);
        z->Check_xhx->setChecked(L.FontUnderline);
        z->Check_autosize->setChecked(L.AutoSize);
        Twips::setGeometry(z, Picture_zdy_menu::OpenLeft, 0, Picture_zdy_menu::OpenWidth,
                           Picture_zdy_menu::OpenHeight);
        z->show();
        z->raise();
    });
}

void TemplateEditor::applyCustom(const std::function<void(SlotLabel &)> &change)
{
    // Fed by textChanged and clicks that fire while the double-click fills the panel.
    if (m_filling)
        return; // filling the panel from the item changes nothing on it
    quietTrap([&] {
        // The item index comes from the panel's "Tag", set when it was opened.
        const int index = Vb::CInt(m_zdy->property("Tag").toString());
        SlotLabel &L = customLabel(index);
        change(L);
        // Each change ends with the label fitted and its slot repainted.
        L.fit();
        refreshSlot(index / WaybillSlot::CustomItems);
    });
}

void TemplateEditor::Text_zdy_neirong_KeyUp()
{
    // The label shows the content text CustomItems derives from the typed text, not the raw text.
    applyCustom([this](SlotLabel &L) { L.Caption = CustomItems::contentText(m_zdy->Text_zdy_neirong->toPlainText()); });
}

void TemplateEditor::Combo_fontname_Click()
{
    applyCustom([this](SlotLabel &L) {
        L.FontName = m_zdy->Combo_fontname->currentText();
        // A font or layout change turns auto-size back on so the label fits again.
        L.AutoSize = true;
    });
}

void TemplateEditor::Combo_fontsize_Click()
{
    applyCustom([this](SlotLabel &L) {
        L.FontSize = single(m_zdy->Combo_fontsize->currentText());
        L.AutoSize = true;
    });
}

void TemplateEditor::Combo_buju_Click()
{
    applyCustom([this](SlotLabel &L) {
        const QString entry = m_zdy->Combo_buju->currentText();
        if (entry == u"0-左")
            L.Alignment = 0;
        else if (entry == u"1-右")
            L.Alignment = 1;
        else if (entry == u"2-中")
            L.Alignment = 2;
        L.AutoSize = true;
    });
}

void TemplateEditor::Check_dy_Click()
{
    // Ticked gives BackStyle 0, unticked 1.
    applyCustom([this](SlotLabel &L) { L.BackStyle = m_zdy->Check_dy->isChecked() ? 0 : 1; });
}

void TemplateEditor::Check_jc_Click()
{
    applyCustom([this](SlotLabel &L) { L.FontBold = m_zdy->Check_jc->isChecked(); });
}

void TemplateEditor::Check_xt_Click()
{
    applyCustom([this](SlotLabel &L) { L.FontItalic = m_zdy->Check_xt->isChecked(); });
}

void TemplateEditor::Check_xhx_Click()
{
    applyCustom([this](SlotLabel &L) { L.FontUnderline = m_zdy->Check_xhx->isChecked(); });
}

void TemplateEditor::Check_autosize_Click()
{
    applyCustom([this](SlotLabel &L) { L.AutoSize = m_zdy->Check_autosize->isChecked(); });
}

void TemplateEditor::Command_xgkjsx_Click()
{
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    QString tag = QStringLiteral("Command_xgkjsx_Click");
    trap(tag, [&] {
        const int index = Vb::CInt(m_zdy->property("Tag").toString());
        const SlotLabel &L = customLabel(index);
        // The slot's Tag names the template whose custom-item file is written.
        const QString name = m_host.slot(index / WaybillSlot::CustomItems).Tag;
        // A file that cannot be read keeps the panel open: nothing was stored.
        if (CustomItems::save(name, index % WaybillSlot::CustomItems, L, tag) == CustomItems::SaveResult::Saved) {
            m_zdy->hide();
            // A text saved where the unused items' hints lie does not cover the next one.
            const int s = index / WaybillSlot::CustomItems;
            WaybillSlot &slot = m_host.slot(s);
            CustomItems::keepHintsClear(slot.Label_zdy, slot.Height);
            refreshSlot(s);
        }
    });
}

void TemplateEditor::Label_zdy_MouseDown(int index, const QPointF &at)
{
    // Unlike template labels, any custom item starts a drag, open or not.
    m_drag.begin(at);
    m_zdyPressed = index;
    quietTrap([&] {
        const SlotLabel &L = customLabel(index);
        // The box at the press, so the release can tell whether the item changed.
        m_zdyPressedBox = QRectF(L.Left, L.Top, L.Width, L.Height);
    });
}

void TemplateEditor::Label_zdy_MouseMove(int index, const QPointF &at)
{
    quietTrap([&] {
        SlotLabel &L = customLabel(index);
        if (m_drag.on)
            ItemDrag::follow(L, m_drag, at);
        else
            ItemDrag::hover(L, m_drag, at);
        refreshSlot(index / WaybillSlot::CustomItems);
    });
}

void TemplateEditor::Label_zdy_MouseUp(int index)
{
    // A release counts as a drag only on the item the press began on.
    const bool dragged = m_drag.on && index == m_zdyPressed;
    m_drag.on = false;
    m_zdyPressed = -1;
    if (!dragged)
        return;
    // A moved or resized item keeps its place, as a template item does: its record in the
    // template's custom-item file takes the new box, nothing else of the item.
    const DiskFullNotice diskFull = diskFullNotice(m_shell);
    QString tag = QStringLiteral("Label_zdy_MouseUp");
    trap(tag, [&] {
        const SlotLabel &L = customLabel(index);
        // An item left where it was writes nothing.
        if (QRectF(L.Left, L.Top, L.Width, L.Height) == m_zdyPressedBox)
            return;
        const QString name = m_host.slot(index / WaybillSlot::CustomItems).Tag;
        CustomItems::savePlace(name, index % WaybillSlot::CustomItems, L, tag);
    });
}

void TemplateEditor::Command_zdy_close_Click()
{
    // Both close buttons share this handler and close both panels.
    m_zdy->hide();
    m_tool->hide();
}

bool TemplateEditor::eventFilter(QObject *watched, QEvent *event)
{
    auto *panel = qobject_cast<QWidget *>(watched);
    if (panel != m_tool && panel != m_zdy)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // The press point in twips, relative to the panel, is kept as the drag's origin.
        m_drag.begin(panel->mapFromGlobal(me->globalPosition()) * Twips::PerPixel);
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_drag.on)
            return false;
        const QPointF at = panel->mapFromGlobal(static_cast<QMouseEvent *>(event)->globalPosition()) * Twips::PerPixel;
        const TwipsRect r = Twips::geometry(panel);
        // The panel moves by the distance from the press point, keeping it under the pointer:
        // pressed at 150 twips and now at 300, its left grows by 150 twips.
        Twips::setGeometry(panel, static_cast<int>(std::lround(r.left + at.x() - m_drag.press.x())),
                           static_cast<int>(std::lround(r.top + at.y() - m_drag.press.y())), r.width, r.height);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_drag.on = false;
        // Press, move and release on a panel are taken here and not passed on to it.
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
