/*
 * Lets the user edit one order in place on a page of order rows. One shared edit panel carries a
 * box for each field, and each row's strip gets copy, courier, edit, address-parse and save
 * buttons. Entering edit mode lays the boxes over the row's labels, fills them and puts "保存" where
 * the pressed button was. The panel's "Tag" property holds the edited order's id, so pageDrawn can
 * move the edit to the row now showing that order, or end it when the order is gone. Saving
 * checks, asks and stores, then redraws the page. The contents-name picker writes its pick on
 * close and keeps a pick whose write failed on a full disk until the picker next opens for that
 * order.
 */
#include "orders/widgets/OrderEditor.h"

#include "common/DbError.h"
#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "orders/ConfirmationText.h"
#include "orders/widgets/ContentsNamePicker.h"
#include "orders/widgets/ListDisplay.h"
#include "orders/widgets/OrderList.h"
#include "orders/OrderListHost.h"
#include "orders/PastedAddress.h"
#include "ui/ButtonArt.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/Shake.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QClipboard>
#include <algorithm>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <utility>

namespace {

const QString MsgTitle = QStringLiteral("Velto打单-提醒");
// Tag that "保存" carries when the address button began the edit; leaveEditMode and pageDrawn
// compare against it to show that button again instead of "编辑".
const QString AddressButtonTag = QStringLiteral("Picture_menu_SB");
// Left edge the edit panel is moved to whenever edit mode ends.
constexpr int ParkedLeft = -19840;
// The edit panel's height beyond the goods editor, and the goods editor's beyond its label.
constexpr int PanelExtra = 1305;
constexpr int GoodsEditorExtra = 250;

// Tells eventFilter which handler a watched object's events go to.
enum class Role { EditLabel, Editor, RowPanel, EditPanel, Delivery, ContentsButton, Button };

struct Watched
{
    Role role;
    int row;
};

// Property names under which watch stores the role and row; eventFilter passes on any object
// lacking the role property.
const char *const WatchRole = "orderEditorRole";
const char *const WatchRow = "orderEditorRow";

// Tags the object with its role and row and routes its events through the filter; Editor boxes get
// row -1 because the marker, not a row, tells which row is edited.
void watch(QObject *o, QObject *filter, Role role, int row)
{
    o->setProperty(WatchRole, static_cast<int>(role));
    o->setProperty(WatchRow, row);
    o->installEventFilter(filter);
}

// Row buttons in the strip: caption, Left and width in twips.
struct ButtonPlace
{
    const char *name;
    const char *caption;
    int left, width;
};
// The order must match RowButtons {C, W, E, SB, S}, since makeButtons hands made[0..4] over in
// that order; "保存" shares "编辑"'s left but is moved onto whichever button it replaces.
constexpr ButtonPlace buttonPlaces[] = {
    {"Picture_menu_C", "复制", 0, 480},    {"Picture_menu_W", "选择物流", 540, 840},
    {"Picture_menu_E", "编辑", 1440, 480}, {"Picture_menu_SB", "识别淘宝地址串", 1980, 1380},
    {"Picture_menu_S", "保存", 1440, 480},
};

} // namespace

// Every editor is built first, then each row's buttons and watches; the edit panel is watched as
// row 10, the index Picture_edit_DblClick treats as the panel.
OrderEditor::OrderEditor(MainShell &shell, OrderListHost &host, OrderList &list, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_list(list)
{
    ListDisplay &d = m_list.display();
    makeEditors();
    watch(d.editPanel(), this, Role::EditPanel, 10);
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        OrderRowPanel *r = d.row(i);
        makeButtons(i);
        watch(r, this, Role::RowPanel, i);
        for (const EditFields::Field &f : EditFields::fields())
            watch(r->cell(f.label), this, Role::EditLabel, i);
        watch(r->cell("Text_delivery"), this, Role::Delivery, i);
        r->cell("Text_delivery")->setCursor(Qt::PointingHandCursor);
        watch(r->Label_buy_njpm, this, Role::ContentsButton, i);
        r->Label_buy_njpm->setCursor(Qt::PointingHandCursor);
    }
    // Without a main window from the shell, the picker's parent is the window that holds the
    // list's main picture.
    QWidget *window = m_shell.mainWindow() ? m_shell.mainWindow() : d.frame().Picture_main->window();
    m_njpm = new ContentsNamePicker(window);
    // The picker's close is where a chosen contents name gets written to the order.
    connect(m_njpm, &ContentsNamePicker::closed, this, &OrderEditor::contentsPickerClosed);
    // Esc or a press elsewhere closes the picker as its band does; another row's button opens it
    // anew for that row.
    auto *closer = new PopupCloser(m_njpm, [this] { m_njpm->dismiss(); });
    // Presses on any row's contents button count as inside, so the closer does not treat them as a
    // press elsewhere.
    for (int i = 0; i < ListDisplay::Rows; ++i)
        closer->addInside(d.row(i)->Label_buy_njpm);
}

OrderEditor::~OrderEditor() = default;

OrderRowPanel *OrderEditor::rowPanel(int row) const
{
    return m_list.display().row(row);
}

// One box per field on the edit panel; only goods is multi-line, and Tab there moves focus instead
// of typing a tab.
void OrderEditor::makeEditors()
{
    QWidget *panel = m_list.display().editPanel();
    const QString look = QStringLiteral("border: 1px solid #7a9cc6; background: #fffbe6; padding: 0px 1px;");
    for (int k = 0; k < EditFields::Count; ++k) {
        const QString name = QString::fromLatin1(EditFields::fields()[k].editor);
        QWidget *w = nullptr;
        if (k == EditFields::Goods) {
            auto *goods = new QPlainTextEdit(panel);
            goods->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(look));
            goods->setLineWrapMode(QPlainTextEdit::NoWrap);
            goods->setTabChangesFocus(true);
            // A QPlainTextEdit gets its mouse events on its viewport, so the viewport is watched
            // too for double-clicks; it has no row property and is read as row 0, which the Editor
            // role ignores.
            goods->viewport()->setProperty(WatchRole, static_cast<int>(Role::Editor));
            goods->viewport()->installEventFilter(this);
            w = goods;
        } else {
            auto *line = new QLineEdit(panel);
            line->setStyleSheet(QStringLiteral("QLineEdit { %1 }").arg(look));
            w = line;
        }
        w->setObjectName(name);
        watch(w, this, Role::Editor, -1);
        m_editors[k] = w;
    }
    m_editors[2]->setProperty("Tag", QString()); // Text_buy_id_edit: the edited-row marker
    // Tab goes through the boxes as they are read on the row: name, phones, postcode, tracking
    // number; the address and destination; buyer ID, message, remark; contents; goods.
    constexpr std::array<int, EditFields::Count> readingOrder{3, 4, 5, 6, 7, 8, 9, 10, 13, 11, 2, 0, 1, 12, 14};
    // Chains each box to the next in readingOrder, so all Count boxes join one tab cycle.
    for (size_t i = 1; i < readingOrder.size(); ++i)
        QWidget::setTabOrder(m_editors[readingOrder[i - 1]], m_editors[readingOrder[i]]);
}

// Builds row `row`'s five strip buttons, named like "Picture_menu_C(3)" for row 3, each 240 twips
// tall at the strip's top.
void OrderEditor::makeButtons(int row)
{
    QWidget *strip = rowPanel(row)->Picture_item_menu_p;
    std::array<StripButton *, 5> made{};
    for (size_t k = 0; k < made.size(); ++k) {
        const ButtonPlace &p = buttonPlaces[k];
        auto *b = new StripButton(strip);
        b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(p.name)).arg(row));
        b->setStrip(ButtonArt::rowStrip(QString::fromUtf8(p.caption), p.width, strip->devicePixelRatioF()));
        Twips::setGeometry(b, p.left, 0, p.width, 240);
        watch(b, this, Role::Button, row);
        made[k] = b;
    }
    RowButtons &rb = m_buttons[row];
    rb = {made[0], made[1], made[2], made[3], made[4]};
    // "保存" starts hidden with no tag; it only appears while this row is edited.
    rb.S->setTag(QString());
    rb.S->hide();
    // Each handler captures its own row, so a click acts on the row whose strip holds the button.
    connect(rb.C, &StripButton::clicked, this, [this, row] { Picture_menu_C_Click(row); });
    connect(rb.W, &StripButton::clicked, this, [this, row] { Picture_menu_W_Click(row); });
    connect(rb.E, &StripButton::clicked, this, [this, row] { Picture_menu_E_Click(row); });
    connect(rb.SB, &StripButton::clicked, this, [this, row] { Picture_menu_SB_Click(row); });
    connect(rb.S, &StripButton::clicked, this, [this, row] { Picture_menu_S_Click(row); });
}

// ---- editors and marker ------------------------------------------------------------------

QPlainTextEdit *OrderEditor::goodsEditor() const
{
    return static_cast<QPlainTextEdit *>(m_editors[EditFields::Goods]);
}

// Goods text comes back with CR LF line ends; every other field is a single-line box.
QString OrderEditor::editorText(int k) const
{
    if (k == EditFields::Goods)
        return TextFile::toCrLf(goodsEditor()->toPlainText());
    return static_cast<QLineEdit *>(m_editors.at(k))->text();
}

void OrderEditor::setEditorText(int k, const QString &text)
{
    if (k == EditFields::Goods) {
        // The editor keeps LF; the order keeps CR LF (editorText gives it back).
        goodsEditor()->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        return;
    }
    static_cast<QLineEdit *>(m_editors.at(k))->setText(text);
}

// Values seen here are empty, a row number as text, or "K" set by the list tools;
// editorDoubleClicked and Picture_edit_DblClick read it.
QString OrderEditor::editedRowMarker() const
{
    return m_editors[2]->property("Tag").toString();
}

void OrderEditor::setEditedRowMarker(const QString &marker)
{
    m_editors[2]->setProperty("Tag", marker);
}

// Id of the order in edit mode, empty when none; all later steps find the order by it rather than
// by row.
QString OrderEditor::editingId() const
{
    return m_list.display().editPanel()->property("Tag").toString();
}

void OrderEditor::shake(QWidget *w)
{
    shakeSideways(w, [this](double seconds) { m_shell.wait(seconds); });
}

// First visible row whose tag equals the id, or -1; hidden rows are skipped so a tag left from an
// earlier page cannot match, and an empty id never matches.
int OrderEditor::rowShowing(const QString &orderId) const
{
    if (orderId.isEmpty())
        return -1;
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        const OrderRowPanel *r = rowPanel(i);
        if (!r->isHidden() && r->tag() == orderId)
            return i;
    }
    return -1;
}

// ---- entering and leaving edit mode ------------------------------------------------------

void OrderEditor::Picture_menu_E_Click(int row)
{
    trap("103", [&] { enterEditMode(row, false); });
}

void OrderEditor::Picture_menu_SB_Click(int row)
{
    trap("104", [&] { enterEditMode(row, true); });
}

// With refill false (reopening after a rejected save) the boxes keep what was typed, nothing
// shakes and no address is parsed.
void OrderEditor::enterEditMode(int row, bool fromAddressButton, bool refill)
{
    OrderRowPanel *r = rowPanel(row);
    QWidget *panel = m_list.display().editPanel();
    // One order at a time: the editors hold only the values of the row entered last.
    if (m_editRow >= 0 && m_editRow != row)
        leaveEditMode(m_editRow);

    Twips::setTop(panel, r->top() + ListDisplay::EditPanelOffset);
    // A goods label 600 twips high gives a goods box of 850 and a panel of 850 + 1305 + the row's
    // lines shift.
    const int goodsHeight = Twips::height(r->cell("Text_buy_goods")) + GoodsEditorExtra;
    // Longer by as much as a message or remark of several lines moved the goods down.
    Twips::setHeight(panel, goodsHeight + PanelExtra + r->linesShift());

    RowButtons &b = m_buttons[row];
    StripButton *pressed = fromAddressButton ? b.SB : b.E;
    if (refill)
        shake(pressed);
    // "保存" remembers which button began the edit, so leaving shows that one again.
    b.S->setTag(fromAddressButton ? QStringLiteral("Picture_menu_SB") : QStringLiteral("Picture_menu_E"));
    Twips::setLeft(b.S, Twips::left(pressed));
    b.S->setStripTop(0);
    b.S->show();
    pressed->hide();
    // From here on the order is known by this id, not by the row.
    panel->setProperty("Tag", r->tag());

    for (int k = 0; k < EditFields::Count; ++k) {
        const QLabel *label = r->cell(EditFields::fields()[k].label);
        // The address button leaves the buyer message and the seller remark as they were.
        if (refill && !(fromAddressButton && k < 2))
            setEditorText(k, label->text());
        const TwipsRect at = Twips::geometry(label);
        // Panel-relative place: the panel sits EditPanelLeft in and EditPanelOffset down from the
        // row, so both are taken off the label's position to put each box over its label.
        Twips::setGeometry(m_editors[k], r->left() + at.left - ListDisplay::EditPanelLeft,
                           at.top - ListDisplay::EditPanelOffset, at.width,
                           k == EditFields::Goods ? goodsHeight : at.height);
    }
    Twips::setLeft(panel, ListDisplay::EditPanelLeft);
    Twips::setWidth(panel, r->widthTwips() - ListDisplay::EditPanelLeft);
    panel->show();
    panel->raise();
    // The marker becomes the row number, which an editor double-click reads to save that row.
    setEditedRowMarker(QString::number(row));
    m_editRow = row;

    // The address button fills the boxes from the clipboard after a short wait through the shell.
    if (fromAddressButton && refill) {
        m_shell.wait(0.3);
        Addr_parse();
    }
}

// Only ends edit mode and returns the order id (empty when none was edited); nothing is saved. A
// row outside 0-9, such as -1, still clears and parks the panel but restores no button.
QString OrderEditor::leaveEditMode(int row)
{
    QWidget *panel = m_list.display().editPanel();
    const QString id = panel->property("Tag").toString();
    if (row >= 0 && row < ListDisplay::Rows) {
        RowButtons &b = m_buttons[row];
        b.S->hide();
        (b.S->tag() == AddressButtonTag ? b.SB : b.E)->show();
    }
    panel->setProperty("Tag", QString());
    Twips::setLeft(panel, ParkedLeft);
    panel->hide();
    m_editRow = -1;
    return id;
}

void OrderEditor::Picture_menu_S_Click(int row)
{
    QString id;
    bool left = false;
    // If this trap fails, `left` stays false and editinfo is never called.
    trap("106", [&] {
        shake(m_buttons.at(row).S);
        // The order is the one edit mode began on, whichever row shows it now.
        id = leaveEditMode(m_editRow >= 0 ? m_editRow : row);
        left = true;
    });
    if (left)
        editinfo(id);
}

// Double-click on one of a row's field labels enters edit mode for that row, as "编辑" does.
void OrderEditor::labelDoubleClicked(int row)
{
    Picture_menu_E_Click(row);
    setEditedRowMarker(QString::number(row));
}

// "K" or an empty marker does not parse as a row, so such a double-click saves nothing.
void OrderEditor::editorDoubleClicked()
{
    bool isRow = false;
    const int row = editedRowMarker().toInt(&isRow);
    if (isRow && row >= 0 && row < ListDisplay::Rows)
        Picture_menu_S_Click(row);
}

void OrderEditor::Picture_edit_DblClick(int index)
{
    const QString marker = editedRowMarker();
    if (index >= 0 && index < ListDisplay::Rows) {
        // "K" keeps row double-clicks from starting an edit; a double-click on the edit panel (10)
        // saves only while the marker names a row.
        if (marker == u"K")
            return;
        setEditedRowMarker(QString::number(index));
        Picture_menu_E_Click(index);
    } else if (index == 10 && !marker.isEmpty() && marker != u"K") {
        editorDoubleClicked();
    }
}

// Run after each page is drawn: the picker and the edit follow their orders' ids to wherever the
// new page shows them.
void OrderEditor::pageDrawn()
{
    if (!pickerOrderShown())
        closePickerOffItsRow();
    const QString id = editingId();
    if (id.isEmpty())
        return;
    const ListState &s = m_list.state();
    // Rows only show orders in the data view with the list open mode; in any other view the id
    // cannot be found and the edit ends.
    const bool dataView = m_shell.viewTop() == viewTop(ListView::Data) && s.Open_mode == OpenMode::List;
    const int now = dataView ? rowShowing(id) : -1;
    if (now < 0) {
        // The order is no longer on the page: the edit ends, nothing is saved.
        leaveEditMode(m_editRow);
        return;
    }
    if (now == m_editRow)
        return;
    // The order moved to another row: "保存" goes with it.
    const QString startedBy = m_editRow >= 0 ? m_buttons[m_editRow].S->tag() : QStringLiteral("Picture_menu_E");
    if (m_editRow >= 0) {
        RowButtons &old = m_buttons[m_editRow];
        old.S->hide();
        (startedBy == AddressButtonTag ? old.SB : old.E)->show();
    }
    RowButtons &b = m_buttons[now];
    StripButton *replaced = startedBy == AddressButtonTag ? b.SB : b.E;
    b.S->setTag(startedBy);
    Twips::setLeft(b.S, Twips::left(replaced));
    b.S->show();
    replaced->hide();
    m_editRow = now;
    // A "K" marker is kept; only a row number is moved along with the order.
    if (editedRowMarker() != u"K")
        setEditedRowMarker(QString::number(now));
}

// Also ends an edit whose row is -1 but whose id is still on the panel.
void OrderEditor::endEdit()
{
    if (m_editRow >= 0 || !editingId().isEmpty())
        leaveEditMode(m_editRow);
    closePickerOffItsRow();
}

// ---- the save ------------------------------------------------------------------------------

void OrderEditor::editinfo(const QString &orderId)
{
    // Address (13) and name (3) must not be blank; with either empty, nothing is stored and edit
    // mode stays ended.
    trap("178", [&] {
        if (Vb::Trim(editorText(13)).isEmpty() || Vb::Trim(editorText(3)).isEmpty()) {
            m_shell.msgBox(QStringLiteral("有些项目为空,请填完整再保存!"),
                           MsgBoxStyle::OKOnly | MsgBoxStyle::Exclamation, QStringLiteral("提示"));
            return;
        }
        // The tidied goods are put back into the box before anything else, so later reads and a
        // reopened edit see them.
        setEditorText(EditFields::Goods, EditFields::tidyGoods(editorText(EditFields::Goods)));
        if (orderId.isEmpty())
            return;
        EditFields::Values values;
        for (int k = 0; k < EditFields::Count; ++k)
            values[k] = editorText(k);
        // A value its column cannot hold is named before anything is asked or stored; the edit
        // opens again with what the user typed.
        if (const std::optional<EditFields::TooLong> tooLong = EditFields::tooLong(values)) {
            m_shell.msgBox(EditFields::tooLongMessage(*tooLong), MsgBoxStyle::Exclamation, QStringLiteral("提示"));
            reopenEdit(orderId, tooLong->field);
            return;
        }
        const int answer = m_shell.msgBox(QStringLiteral("确定要更改记录吗?"),
                                          MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation, MsgTitle);
        // A "No" puts the stored values back on the row; edit mode stays ended.
        if (answer != MsgBoxAnswer::Yes) {
            showStoredValues(orderId);
            return;
        }
        bool ok = false;
        // An id that is not a number raises a type mismatch, which the outer trap reports.
        const qint64 id = orderId.toLongLong(&ok);
        if (!ok)
            throw VbError::typeMismatch();
        // The record first: when a value does not fit, nothing of it is stored and the row goes
        // on showing what is stored.
        if (!trap("178", [&] { EditFields::store(id, values); })) {
            showStoredValues(orderId);
            // What the user typed stays in the editors for another try (a full disk freed).
            reopenEdit(orderId, -1);
            return;
        }
        // The row takes the saved values only if it still shows the order; the page is then drawn
        // again at the current page.
        const int shown = rowShowing(orderId);
        if (shown >= 0) {
            for (int k = 0; k < EditFields::Count; ++k)
                rowPanel(shown)->cell(EditFields::fields()[k].label)->setText(values[k]);
        }
        m_list.showinfo(m_list.state().Page_now);
    });
}

// Puts the order back into edit mode without refilling, on the button that began it; `field` -1
// focuses no box, otherwise that box gets focus and a line box's text is selected.
void OrderEditor::reopenEdit(const QString &orderId, int field)
{
    const int row = rowShowing(orderId);
    if (row < 0)
        return;
    const bool fromAddressButton = m_buttons[row].S->tag() == AddressButtonTag;
    enterEditMode(row, fromAddressButton, false);
    if (field < 0)
        return;
    QWidget *e = m_editors.at(field);
    e->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(e))
        line->selectAll();
}

// Reloads the order's fields from the database and writes them over the row's labels.
void OrderEditor::showStoredValues(const QString &orderId)
{
    const int shown = rowShowing(orderId);
    if (shown < 0)
        return;
    OrderRowPanel *r = rowPanel(shown);
    const EditFields::Values stored = EditFields::load(orderId.toLongLong());
    for (int k = 0; k < EditFields::Count; ++k)
        r->cell(EditFields::fields()[k].label)->setText(stored[k]);
    r->show();
}

// With no clipboard an empty text is parsed. The address is always replaced, and name, phones and
// postcode only when the pasted text held them.
void OrderEditor::Addr_parse()
{
    trap("105", [&] {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        const PastedAddress a = PastedAddress::parse(clipboard ? clipboard->text() : QString());
        setEditorText(13, a.address);
        if (a.name)
            setEditorText(3, *a.name);
        if (a.phone1)
            setEditorText(4, *a.phone1);
        if (a.phone2)
            setEditorText(5, *a.phone2);
        if (a.zipcode)
            setEditorText(6, *a.zipcode);
        // The province, city, county and destination were split off the old address.
        for (int k : {8, 9, 10, 11})
            setEditorText(k, QString());
    });
}

// ---- courier picker and confirmation text --------------------------------------------------

void OrderEditor::Picture_menu_W_Click(int row)
{
    // The picker opens at a point in window twips worked out from the row's place; only one row's
    // courier button stays lit, at the -240 strip top that hovering also sets.
    trap("110", [&] {
        RowButtons &b = m_buttons.at(row);
        shake(b.W);
        OrderRowPanel *r = rowPanel(row);
        QWidget *main = m_list.display().frame().Picture_main;
        QWidget *window = m_shell.mainWindow() ? m_shell.mainWindow() : main->window();
        const QPoint origin = main->mapTo(window, QPoint(0, 0));
        const QPoint at(Twips::fromPx(origin.x()) + r->left() + Twips::left(r->Picture_item_menu_p) - 4660,
                        Twips::fromPx(origin.y()) + r->top() + 1420);
        if (m_pickerRow >= 0 && m_pickerRow != row)
            m_buttons[m_pickerRow].W->setStripTop(0);
        m_pickerRow = row;
        b.W->setStripTop(-240);
        m_host.openCourierPicker(row, r->tag(), r->cell("Text_Me_id")->text(), at);
    });
}

// Unlights the courier button of the row whose picker closed; an out-of-range row changes nothing.
void OrderEditor::courierPickerClosed(int row)
{
    if (row >= 0 && row < ListDisplay::Rows)
        m_buttons[row].W->setStripTop(0);
}

// Builds the text from the row's shown labels, not from the edit boxes, so unsaved edits are not
// copied.
void OrderEditor::Picture_menu_C_Click(int row)
{
    trap("113", [&] {
        shake(m_buttons.at(row).C);
        const OrderRowPanel *r = rowPanel(row);
        auto cell = [r](const char *name) { return r->cell(name)->text(); };
        ConfirmationText t;
        t.buyerId = cell("Text_buy_id");
        t.name = cell("Text_buy_name");
        t.phone1 = cell("Text_buy_phone1");
        t.phone2 = cell("Text_buy_phone2");
        t.zipcode = cell("Text_buy_zipcode");
        t.province = cell("Text_buy_sheng");
        t.city = cell("Text_buy_shi");
        t.county = cell("Text_buy_xian");
        t.address = cell("Text_buy_address");
        t.courier = cell("Text_delivery");
        t.goods = cell("Text_buy_goods");
        // Without a courier the user is told and the clipboard is left as it was.
        if (t.lacksCourier()) {
            m_shell.msgBox(ConfirmationText::noCourierMessage(), MsgBoxStyle::Exclamation, QStringLiteral("Velto打单"));
            return;
        }
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            throw VbError::invalidCall();
        clipboard->clear();
        clipboard->setText(t.text());
    });
}

// ---- contents names ------------------------------------------------------------------------

void OrderEditor::Label_buy_njpm_Click(int row)
{
    trap("njpm", [&] {
        // A fresh opening ends any held pick, so its close writes again.
        m_pickHeld = false;
        OrderRowPanel *r = rowPanel(row);
        r->Label_buy_njpm->setStyleSheet(QStringLiteral("color: #008000"));
        QWidget *main = m_list.display().frame().Picture_main;
        QWidget *window = m_njpm->parentWidget();
        const QPoint origin = main->mapTo(window, QPoint(0, 0));
        const int top = Twips::top(r->Label_buy_njpm) + r->top() + 830;
        const OrderRowPanel *first = rowPanel(0);
        // A pick the database did not take comes back, to be written by this close.
        const QString contents = m_unwrittenPicks.value(r->tag(), r->cell("Text_buy_njpm")->text());
        m_njpm->open(row, r->tag(), r->cell("Text_Me_id")->text(), contents, top,
                     Twips::fromPx(origin.x()) + first->left(), first->widthTwips());
    });
}

// True only while the picker's row, in the data view and list mode, still shows the order it was
// opened for.
bool OrderEditor::pickerOrderShown() const
{
    const int row = m_njpm->pickerRow();
    return m_shell.viewTop() == viewTop(ListView::Data) && m_list.state().Open_mode == OpenMode::List && row >= 0 &&
           row < ListDisplay::Rows && rowShowing(m_njpm->orderId()) == row;
}

// A held pick was already reported, so the picker only hides; otherwise its dismiss waits for a
// zero timer, out of the page drawing, because the close may show a failed write.
void OrderEditor::closePickerOffItsRow()
{
    if (!m_njpm->isVisible())
        return;
    if (m_pickHeld) {
        m_pickHeld = false;
        m_njpm->hide();
        return;
    }
    // Not inside the drawing of a page: the close may tell of a failed write.
    QTimer::singleShot(0, m_njpm, [this] { m_njpm->dismiss(); });
}

void OrderEditor::contentsPickerClosed(int row, const QString &orderId, const QString &contents)
{
    // Closed again without another pick after a failed write: the user was told of that try; the
    // pick waits for the order's next opening of the picker.
    const bool held = std::exchange(m_pickHeld, false);
    if (held && Vb::Trim(contents) == Vb::Trim(m_unwrittenPicks.value(orderId)))
        return;
    bool diskFull = false;
    trap("njpm", [&] {
        if (row < 0 || row >= ListDisplay::Rows || orderId.isEmpty())
            return;
        OrderRowPanel *r = rowPanel(row);
        // The page changed while the picker was open: its row shows another order now.
        if (r->tag() != orderId)
            return;
        QLabel *cell = r->cell("Text_buy_njpm");
        const QString name = Vb::Trim(contents);
        // A name equal to the one shown needs no write, and any waiting pick for the order is
        // dropped.
        if (name == Vb::Trim(cell->text())) {
            m_unwrittenPicks.remove(orderId);
            return;
        }
        try {
            // An update that changes no row counts as a failure.
            if (Database::execute(QStringLiteral("UPDATE order_data SET buy_njpm = ? WHERE id = ?"),
                                  {name, orderId.toLongLong()}) == 0)
                throw DbError::rowNotFoundForUpdate();
        } catch (const VbError &e) {
            // Only a full disk is remembered; the error goes on to the trap, which reports it.
            diskFull = DbError::isDiskFull(e);
            throw;
        }
        // The row's label and the waiting pick change only after the write succeeded.
        cell->setText(name);
        m_unwrittenPicks.remove(orderId);
    });
    // Told by the trap, once. The pick waits for the next opening of the picker for the order
    // (any other failure, such as an order deleted meanwhile, would fail again); while the list
    // still shows the order, the picker shows it again.
    if (!diskFull)
        return;
    // Only a full-disk failure keeps the pick, trimmed, under the order id.
    m_unwrittenPicks.insert(orderId, Vb::Trim(contents));
    if (pickerOrderShown()) {
        m_pickHeld = true;
        m_njpm->keepOpen();
    }
}

// ---- events ----------------------------------------------------------------------------------

bool OrderEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Objects without a role pass through untouched.
    const QVariant roleValue = watched->property(WatchRole);
    if (!roleValue.isValid())
        return QObject::eventFilter(watched, event);
    const auto role = static_cast<Role>(roleValue.toInt());
    const int row = watched->property(WatchRow).toInt();
    const QEvent::Type type = event->type();
    // A left release counts as a click only inside the widget, so a press dragged off it does
    // nothing.
    const bool leftRelease =
        type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
        static_cast<QWidget *>(watched)->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
    switch (role) {
    case Role::EditLabel:
        if (type == QEvent::MouseButtonDblClick) {
            labelDoubleClicked(row);
            return true;
        }
        break;
    case Role::Editor:
        if (type == QEvent::MouseButtonDblClick) {
            editorDoubleClicked();
            return true;
        }
        break;
    case Role::RowPanel:
    case Role::EditPanel:
        if (type == QEvent::MouseButtonDblClick) {
            Picture_edit_DblClick(row);
            return true;
        }
        break;
    case Role::Delivery:
        if (leftRelease) {
            Picture_menu_W_Click(row);
            return true;
        }
        break;
    case Role::ContentsButton:
        if (type == QEvent::Enter)
            rowPanel(row)->Label_buy_njpm->setStyleSheet(QStringLiteral("color: #c00000"));
        else if (type == QEvent::Leave)
            rowPanel(row)->Label_buy_njpm->setStyleSheet(QStringLiteral("color: #008000"));
        else if (leftRelease) {
            Label_buy_njpm_Click(row);
            return true;
        }
        break;
    case Role::Button: {
        // No longer a button while its destruction sends the last events (a leave, a hide).
        auto *b = qobject_cast<StripButton *>(watched);
        if (!b)
            break;
        // Entering lights a button only when it is unlit; leaving unlights it.
        if (type == QEvent::Enter && b->stripTop() == 0) {
            b->setStripTop(-240);
        } else if (type == QEvent::Leave) {
            // The courier button of the row whose picker is open stays lit.
            const bool pickerOpen = b == m_buttons[row].W && m_host.courierPickerRow() == row;
            if (!pickerOpen)
                b->setStripTop(0);
        }
        break;
    }
    }
    // Events not taken above go on to their widgets.
    return QObject::eventFilter(watched, event);
}
