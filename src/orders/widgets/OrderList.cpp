/*
 * Runs the paged order list in the main window. A query condition opens one recordset, and
 * `showinfo` draws one page of up to `ListPage::PageSize` rows from it, or from a loaded data
 * file's records when `Open_mode` is `KdFile`. In the waybill view each row with a courier also
 * gets its form picture and a rendering of the order. The page number, page and record counts,
 * last shown row, caption and chosen ids all live in `m_state`, which the paging, scrolling,
 * selection and view-switching handlers share. The record and page counts of a long query can
 * arrive after the page is drawn: `m_countsPending` marks that they are owed, and the recordset's
 * completion callback or `settleCounts` delivers them. The rest of the file answers the
 * delivery-note drawer, the editor and the main window with row geometry, row ids and filter-bar
 * changes.
 */
#include "orders/widgets/OrderList.h"

#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "orders/widgets/FilterBar.h"
#include "orders/IdList.h"
#include "orders/ListPage.h"
#include "orders/widgets/ListTools.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/OrderListHost.h"
#include "orders/OrderRecord.h"
#include "orders/widgets/OrderRowPanel.h"
#include "orders/SellerTerm.h"
#include "orders/WaybillRecord.h"
#include "ui/BgrColor.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/FormPictures.h"
#include "waybill/WaybillOrder.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>

namespace {

const QString Title = QStringLiteral("Velto打单");
const QString All = QStringLiteral("所有");

// Copies the id, type, both marks and each listed cell column of the recordset's current record
// into one value, so a row can be filled without reading the recordset again.
OrderRowValues readRow(const Recordset &rs)
{
    OrderRowValues v;
    v.id = rs.text(QStringLiteral("id"));
    v.dj_type = rs.value(QStringLiteral("dj_type")).toInt();
    v.kd_sign = rs.value(QStringLiteral("kd_sign"));
    v.fh_sign = rs.value(QStringLiteral("fh_sign"));
    for (int k = 0; k < OrderRowValues::CellCount; ++k)
        v.cells[k] = rs.text(QString::fromLatin1(OrderRowValues::cellColumns[k]));
    return v;
}

// A null label is ignored; the BGR value becomes the label's text colour through a style sheet.
void setLabelColour(QLabel *label, quint32 bgr)
{
    if (label)
        label->setStyleSheet(QStringLiteral("color: %1").arg(colorFromBgr(bgr).name()));
}

} // namespace

// The page-arrow labels route their clicks and hover through this object's `eventFilter`. The
// editor is built last and keeps a reference to this list.
OrderList::OrderList(MainShell &shell, OrderListHost &host, QWidget *window, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_display(ListDisplay::Frame::create(window))
{
    m_filterBar = new FilterBar(window);
    const ListDisplay::Frame &f = m_display.frame();
    connect(f.VScroll, &QScrollBar::valueChanged, this, &OrderList::VScroll_Change);
    connect(f.Text_scroll, &QLineEdit::textChanged, this, &OrderList::Text_scroll_Change);
    for (QLabel *l : {f.Lab_prepage, f.Lab_nextpage}) {
        l->installEventFilter(this);
        setLabelColour(l, 0x8000);
    }
    m_tools = new ListTools(shell, *this);
    m_editor = std::make_unique<OrderEditor>(shell, host, *this);
}

OrderList::~OrderList() = default;

// The recordset is created on first use, and its completion callback is hooked once; every later
// reopen of the same object still reports through `countsArrived`.
Recordset &OrderList::List_rs()
{
    if (!m_rs) {
        m_rs = std::make_unique<Recordset>();
        m_rs->setOnComplete([this] { countsArrived(); });
    }
    return *m_rs;
}

// Acts only while counts are owed, and clears the flag first, so a second completion signal or a
// direct call changes nothing. A failed count read keeps the old counts but still rebuilds the
// status line.
void OrderList::countsArrived()
{
    if (!m_countsPending)
        return;
    m_countsPending = false;
    // A data file opened meanwhile shows its own counts.
    if (m_state.Open_mode != OpenMode::List)
        return;
    quietTrap([&] {
        m_state.File_count = List_rs().RecordCount();
        m_state.Page_count = List_rs().PageCount();
    });
    m_display.showStatus(
        ListPage::statusText(m_state.List_caption, m_state.File_count, m_state.Page_count, m_state.Page_now));
}

// Marks the counts as owed; if the keys are already all read they are shown at once, otherwise the
// completion callback brings them.
void OrderList::countsFollow()
{
    m_countsPending = true;
    if (List_rs().isComplete())
        countsArrived();
}

// Called before a forward page turn so that `Page_count` is not left over from an earlier query.
void OrderList::settleCounts()
{
    if (m_countsPending)
        countsArrived();
}

// A release over either arrow turns the page and is consumed; Enter and Leave only switch between
// the hover colour and the resting colour and still pass on to the base filter.
bool OrderList::eventFilter(QObject *watched, QEvent *event)
{
    const ListDisplay::Frame &f = m_display.frame();
    auto *label = qobject_cast<QLabel *>(watched);
    if (label && (label == f.Lab_prepage || label == f.Lab_nextpage)) {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (label == f.Lab_nextpage)
                Lab_nextpage_Click();
            else
                Lab_prepage_Click();
            return true;
        }
        // Hover colour while the pointer is over a button, plain again when it leaves.
        if (event->type() == QEvent::Enter)
            setLabelColour(label, 0xC000);
        else if (event->type() == QEvent::Leave)
            setLabelColour(label, 0x8000);
    }
    return QObject::eventFilter(watched, event);
}

// Any requery starts again on page 1 and is drawn through whichever view is on top.
void OrderList::Order_ReQuery()
{
    trap("60", [&] {
        m_state.Page_now = 1;
        reopenListQuery();
        showPageInView(m_state.Page_now);
    });
}

// The delivery-note view draws its pages through the host; every other view uses `showinfo`.
void OrderList::showPageInView(int page)
{
    if (m_shell.viewTop() == viewTop(ListView::DeliveryNote))
        m_host.showinfo_fh(page);
    else
        showinfo(page);
}

void OrderList::reopenListQuery()
{
    // Counts owed by the old query are dropped, so its late completion cannot write counts for the
    // new one through `countsArrived`.
    m_countsPending = false;
    Recordset &rs = List_rs();
    if (rs.isOpen()) {
        // An unsaved edit on the current record is cancelled first, since the recordset is closed
        // right after.
        if (rs.isEditing())
            rs.CancelUpdate();
        rs.Close();
    }
    rs.Open(m_state.List_where.listQuery(), m_state.List_where.values());
    rs.setPageSize(ListPage::PageSize);
    // Orders stored by hand or by a capture are counted in the totals the notice line shows
    // (counted again only when the database was written since they were counted).
    quietTrap([&] { m_host.orderCountChanged(); });
}

// Draws one page: it hides all rows, fills them, shows the right number, sets the scroll range and
// status line, lets the editor follow its order, and afterwards handles rows without a courier and
// a missing template.
void OrderList::showinfo(int page)
{
    // The page display never reports a failure: a step that fails is skipped.
    m_shell.showWait(true);
    m_shell.wait(0.1);

    quietTrap([&] {
        if (emptyFilterHintApplies())
            m_host.showEmptyFilterHint();
    });

    m_display.hideRows();
    quietTrap([&] { m_host.hideDeliveryNotePages(); });

    int r = 0;
    QString noCourier;
    QString missing;
    m_countsPending = false;
    bool counted = true;
    if (m_state.Open_mode == OpenMode::KdFile) {
        drawFilePage(page);
        // The file's rows are shown (the database page's rule would show none).
        const int first = (page - 1) * ListPage::PageSize;
        r = std::clamp<int>(m_state.File_records.size() - first, 0, ListPage::PageSize);
        for (int i = 0; i < r; ++i)
            m_display.row(i)->show();
    } else {
        int filled = 0;
        drawDatabasePage(page, noCourier, missing, filled);
        // While the key read is still running, only the rows filled so far are shown and counted;
        // the status line shows the caption alone.
        if (List_rs().isOpen() && !List_rs().isComplete()) {
            // A long list still reading its keys: the page lies within the first ones, so it is
            // full; the counts follow when the keys are in.
            counted = false;
            r = filled;
            m_display.showRows(r, filled, filled);
        } else {
            quietTrap([&] {
                m_state.File_count = List_rs().RecordCount();
                m_state.Page_count = List_rs().PageCount();
            });
            // After the full count, the number of rows on the page comes from the record count and
            // page number, not from how many panels were filled.
            r = ListPage::rowsOnPage(m_state.File_count, m_state.Page_now);
            m_display.showRows(r, m_state.File_count, filled);
        }
    }

    // A tip asking where the orders went must not stay over rows.
    if (r > 0)
        quietTrap([&] { m_host.hideEmptyFilterHint(); });
    // `Last_row` is -1 when the page is empty; the scroll range and `moveRows` calls use it.
    m_state.Last_row = r - 1;
    m_display.setScrollRange(m_state.Last_row);
    if (counted)
        m_display.showStatus(
            ListPage::statusText(m_state.List_caption, m_state.File_count, m_state.Page_count, m_state.Page_now));
    else
        m_display.showStatus(m_state.List_caption);
    quietTrap([&] { m_editor->pageDrawn(); });
    // Told by the list when its keys are in (or asked for the counts before).
    m_countsPending = !counted && List_rs().isOpen() && !List_rs().isComplete();
    // If the read finished while the page was being drawn, the completion callback may already
    // have passed. The flag is therefore set again so that `countsArrived`'s guard lets the counts
    // through now.
    if (!counted && !m_countsPending) {
        // They came in meanwhile.
        m_countsPending = true;
        countsArrived();
    }

    // The accumulated order signs are used only as a flag here: with any courierless row in the
    // waybill view, the print menu looks disabled and the list returns to the data view through
    // `Label_mode_Click(0)` before the host's `KDFA_All`.
    if (!noCourier.isEmpty()) {
        m_host.setPrintMenuDisabledLook(true);
        noCourier.clear();
        Label_mode_Click(0);
        m_host.KDFA_All();
    } else {
        m_host.setPrintMenuDisabledLook(false);
    }
    m_shell.showWait(false);
    // Once, after the page: the page display is not entered again from inside its own rows.
    if (!missing.isEmpty())
        m_host.templateMissing(missing);
}

bool OrderList::emptyFilterHintApplies()
{
    // The tip tells the user that printed orders are found with the filter set to 所有: it is
    // for a filtered database list that came up empty while orders are stored, not for a data
    // file, a search, or a database without orders.
    if (!m_state.Open_mode.isEmpty() || m_state.searched || !List_rs().isOpen() || !List_rs().isEmpty())
        return false;
    // Only the soft-setting flag at index 6 with value 1 or 2 turns the hint on.
    const int hint = Vb::CInt(m_shell.softSetFlags().value(6));
    if (hint != 1 && hint != 2)
        return false;
    const QStringList texts = m_filterBar->filterTexts();
    // With every filter box reading 所有 there is no filter to blame, so no hint is shown.
    if (std::all_of(texts.begin(), texts.end(), [](const QString &t) { return t == All; }))
        return false;
    // The hint needs at least one stored order with a `dj_type` of 0 or more.
    return Database::scalar(QStringLiteral("select exists(select 1 from order_data where dj_type >= 0)")).toInt() == 1;
}

// Positions the recordset on the page and fills up to `ListDisplay::Rows` panels. It stops at
// BOF/EOF or at the first failed read or move, so `filled` counts only the rows truly filled.
void OrderList::drawDatabasePage(int page, QString &noCourier, QString &missing, int &filled)
{
    filled = 0;
    if (!List_rs().isOpen())
        return;
    quietTrap([&] { List_rs().setPageSize(ListPage::PageSize); });
    quietTrap([&] { List_rs().setAbsolutePage(page); });
    const bool waybillView = m_shell.viewTop() == viewTop(ListView::Waybill);
    // Nothing of a data file shown before stays on the waybills: each row shows its own order.
    if (waybillView)
        m_display.clearPrintLabels();
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        if (List_rs().isEOF() || List_rs().isBOF())
            break;
        OrderRowPanel *row = m_display.row(i);
        OrderRowValues v;
        if (!quietTrap([&] { v = readRow(List_rs()); }))
            break;
        row->fill(v, isChosen(m_state.Select_ids, v.id));
        filled = i + 1;
        const QString courier = v.cell("Text_delivery");
        const QString sender = v.cell("Text_Me_id");
        WaybillSlot &slot = row->slot();
        // Only rows with a non-blank courier in the waybill view get a form; any other row shows
        // as a data row and leaves the slot empty.
        if (waybillView && !Vb::Trim(courier).isEmpty()) {
            // The renderer gets this row as it is now: nothing that runs meanwhile changes it.
            WaybillOrder order;
            quietTrap([&] { order = WaybillOrder::read(List_rs()); });
            slot.beginOrder(v.id, courier);
            slot.Tag = courier;
            // After a missing template the page's later rows are not rendered.
            const QImage form = missing.isEmpty() ? FormPictures::load(courier) : QImage();
            if (form.isNull()) {
                // A picture that is missing or does not read makes the template missing.
                if (missing.isEmpty())
                    missing = courier;
                slot.setPicture(QImage());
                row->showAsDataRow();
            } else {
                slot.setPicture(form);
                for (int k = 0; k < OrderRowPanel::CustomItems; ++k)
                    quietTrap([&] { m_host.Zdy_Load(courier, i * OrderRowPanel::CustomItems + k); });
                WaybillRenderer::Result result = WaybillRenderer::Result::Missing;
                quietTrap([&] { result = m_host.WriteDj(courier, sender, i, order); });
                // A renderer result of Missing is treated like a missing picture: the courier is
                // recorded and the row falls back to the data look.
                if (result == WaybillRenderer::Result::Missing) {
                    missing = courier;
                    row->showAsDataRow();
                } else {
                    row->showAsWaybillRow();
                }
            }
        } else {
            slot.clearOrder();
            row->showAsDataRow();
            if (waybillView)
                noCourier += QStringLiteral("\r\n") + row->cell("Text_order_sign")->text();
        }
        m_display.stackRow(i);
        if (!quietTrap([&] { List_rs().MoveNext(); }))
            break;
    }
}

// A negative row refreshes every shown row, any other value only that row. File mode returns at
// once because its rows are not stored orders. Each row's marks are read fresh from `order_data`;
// an id no longer there leaves the panel unchanged.
void OrderList::refreshMarks(int row)
{
    if (m_state.Open_mode == OpenMode::KdFile)
        return;
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        if (row >= 0 && i != row)
            continue;
        OrderRowPanel *panel = m_display.row(i);
        const QString id = panel->tag();
        if (id.isEmpty() || panel->isHidden())
            continue;
        QSqlQuery q = Database::query(QStringLiteral("select kd_sign, fh_sign from order_data where id = ?"), {id});
        if (q.next())
            panel->setMarks(q.value(0), q.value(1));
    }
}

void OrderList::showTicks()
{
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        OrderRowPanel *panel = m_display.row(i);
        const QString id = panel->tag();
        if (id.isEmpty())
            continue;
        // Signals are blocked so that setting the tick from the stored selection does not run the
        // checkbox's own handlers.
        const QSignalBlocker quiet(panel->Check_select);
        panel->Check_select->setChecked(isChosen(m_state.Select_ids, id));
    }
}

// Record index = (page − 1) × `PageSize` + row, so page 2, row 3 with a page size of 10 reads
// record 13. Drawing stops at the end of `File_records`, and the custom-item loads are each
// wrapped in `quietTrap`.
void OrderList::drawFilePage(int page)
{
    m_display.clearPrintLabels();
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        const qsizetype at = static_cast<qsizetype>(page - 1) * ListPage::PageSize + i;
        if (at < 0 || at >= m_state.File_records.size())
            break;
        const WaybillRecord record = WaybillRecord::parse(m_state.File_records.at(at));
        m_display.drawFileRow(i, record,
                              [this](const QString &t, int index) { quietTrap([&] { m_host.Zdy_Load(t, index); }); });
    }
}

// Index 0 is the data view, 1 the waybill view and 2 the delivery-note view. Index 0 reruns the
// search or the filter, whichever row the filter bar shows. Indexes 1 and 2 hide the row buttons,
// show the print progress, and let `narrowForPrintView` decide between a filter run with a
// print-state text and a plain requery.
void OrderList::Label_mode_Click(int index)
{
    trap("32", [&] {
        // A data file's caption named the file: back on the database, the list's showing row
        // runs again and gives the list its own caption and condition.
        const bool fromFile = m_state.Open_mode != OpenMode::List;
        m_state.Open_mode = OpenMode::List;
        m_shell.setViewTop(viewTop(static_cast<ListView>(index)));
        m_state.Page_now = 1;
        m_display.frame().Text_scroll->setText(QStringLiteral("0"));
        if (index == 0) {
            for (int i = 0; i < ListDisplay::Rows; ++i)
                m_display.row(i)->Picture_item_menu_p->show();
            m_display.editPanel()->show();
            m_shell.showPrintProgress(false);
            m_shell.setViewTop(viewTop(ListView::Data));
            m_shell.wait(0.1);
            if (m_filterBar->searchRowShowing())
                m_tools->Lab_sousuo_Click();
            else
                m_tools->Label_shaixuan_Click(0);
        } else if (index == 1 || index == 2) {
            const ListView view = index == 1 ? ListView::Waybill : ListView::DeliveryNote;
            for (int i = 0; i < ListDisplay::Rows; ++i)
                m_display.row(i)->Picture_item_menu_p->hide();
            m_shell.showPrintProgress(true, 0xCCF6DB);
            m_shell.setViewTop(viewTop(view));
            m_shell.wait(0.1);
            // Coming back from a data file with the search row showing and nothing chosen, the
            // search runs first to restore the database list before narrowing.
            if (fromFile && m_filterBar->searchRowShowing() && m_state.Select_ids.isEmpty())
                m_tools->Lab_sousuo_Click();
            const PrintNarrowing n = narrowForPrintView(view, !m_filterBar->searchRowShowing(), m_state);
            if (n.runFilter) {
                m_filterBar->setPrintStateText(n.stateText);
                m_tools->Label_shaixuan_Click(0);
            } else {
                Order_ReQuery();
            }
        }
        m_display.frame().Picture_main->setFocus();
    });
}

void OrderList::showDataViewLook()
{
    m_shell.setViewTop(viewTop(ListView::Data));
    for (int i = 0; i < ListDisplay::Rows; ++i)
        m_display.row(i)->Picture_item_menu_p->show();
    m_shell.showPrintProgress(false);
}

// The counts are settled first so the last-page check uses the current query's page count.
// `nextPage` returns 0 past the last page, which shows a notice instead of turning.
void OrderList::Lab_nextpage_Click()
{
    trap("51", [&] {
        settleCounts();
        const int next = ListPage::nextPage(m_state.Page_now, m_state.Page_count);
        if (next == 0) {
            m_shell.msgBox(ListPage::lastPageMessage(), MsgBoxStyle::Information, Title);
            return;
        }
        turnTo(next);
    });
}

void OrderList::Lab_prepage_Click()
{
    trap("53", [&] {
        // `previousPage` returns 0 on the first page; going back needs only `Page_now`, so no
        // counts are settled.
        const int previous = ListPage::previousPage(m_state.Page_now);
        if (previous == 0) {
            m_shell.msgBox(ListPage::firstPageMessage(), MsgBoxStyle::Information, Title);
            return;
        }
        turnTo(previous);
    });
}

// A page turn starts the new page at the top of the list area.
void OrderList::turnTo(int page)
{
    m_state.Page_now = page;
    scrollToTop();
    showinfo(m_state.Page_now);
}

// `Text_scroll` holds the step already applied, and rows move by the difference. For example, text
// 3 and a new step of 5 move the rows by 2 and store 5. A zero difference moves nothing.
void OrderList::VScroll_Change()
{
    trap("161", [&] {
        const ListDisplay::Frame &f = m_display.frame();
        const int previous = Vb::CLng(f.Text_scroll->text());
        const int step = ListPage::scrollStepOf(f.VScroll->minimum(), f.VScroll->value());
        const int x = step - previous;
        if (x == 0)
            return;
        m_display.moveRows(m_state.Last_row, x);
        f.Text_scroll->setText(QString::number(step));
    });
}

// Sets the scroll bar from the typed step. When that value maps back to the same step,
// `VScroll_Change` sees no difference and moves nothing.
void OrderList::Text_scroll_Change()
{
    trap("147", [&] {
        const ListDisplay::Frame &f = m_display.frame();
        const int step = Vb::CLng(f.Text_scroll->text());
        f.VScroll->setValue(ListPage::scrollValueOf({f.VScroll->minimum(), f.VScroll->maximum()}, step));
    });
}

// Acts as a toggle: with any id chosen, it unticks every panel and clears the selection; with
// none, it ticks every panel and collects each numeric Tag. Empty or non-numeric tags are ticked
// but not added.
void OrderList::Menu_select_all()
{
    QString &chosen = m_state.Select_ids;
    const bool clear = !chosen.isEmpty();
    chosen.clear();
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        QCheckBox *c = m_display.row(i)->Check_select;
        const QSignalBlocker quiet(c);
        c->setChecked(!clear);
        if (clear)
            continue;
        bool isId = false;
        const qint64 id = c->property("Tag").toString().toLongLong(&isId);
        if (isId)
            chosen = IdList::append(chosen, id);
    }
}

// ---- what other subsystems ask ------------------------------------------------------------------

void OrderList::showSellerUnprinted(const QString &sellerKey)
{
    // Only the condition, filter bar and caption change here; nothing is requeried or drawn until
    // the caller does so.
    m_state.List_where.clear();
    m_state.List_where.add(QStringLiteral("my_id = ?"), {sellerKey});
    m_state.List_where.add(QStringLiteral("kd_sign = 0"));
    QComboBox *seller = m_filterBar->Combo_my_id;
    const int at = seller->findText(sellerKey);
    if (at >= 0)
        seller->setCurrentIndex(at);
    // The edit text is set even when the key is not among the box's entries, so the box always
    // shows the seller filtered by.
    seller->setEditText(sellerKey);
    m_filterBar->setPrintStateText(QStringLiteral("快递单未打"));
    m_filterBar->setCourierFilterText(All);
    // The list is the seller's alone now: its caption says that, whatever the last list was.
    m_state.List_caption = QStringLiteral("ID为[") + seller->currentText() + QStringLiteral("]的未打快递单的数据");
}

void OrderList::requeryWithoutSellerTerm()
{
    // The search key or the seller box is cleared to match the term dropped from the condition,
    // then the list is requeried from page 1.
    switch (dropSellerTerm(m_state)) {
    case SellerTermDrop::SearchCleared:
        m_filterBar->Text_key->clear();
        break;
    case SellerTermDrop::SellerDropped:
        m_filterBar->Combo_my_id->setEditText(All);
        break;
    case SellerTermDrop::None:
        break;
    }
    Order_ReQuery();
}

int OrderList::mergeBuyerOrders(const QString &sellerKey, const QString &address)
{
    return m_tools->Dd_Merge_Auto(sellerKey, address);
}

void OrderList::setFilterBarVisible(bool visible)
{
    m_filterBar->setVisible(visible);
}

void OrderList::setPageArrowsVisible(bool visible)
{
    m_display.frame().Picture_turnpage->setVisible(visible);
}

void OrderList::showRowButtons()
{
    for (int r = 0; r < ListDisplay::Rows; ++r)
        m_display.row(r)->Picture_item_menu_p->show();
}

// Scrolls up one step at a time until the row plus a 150-twip margin fits above the bottom of the
// list area. The 1000-step cap ends the loop even if the row never fits.
void OrderList::keepRowInView(int row)
{
    QLineEdit *scroll = m_display.frame().Text_scroll;
    for (int i = 0; i < 1000; ++i) {
        const auto *block = m_display.row(row);
        if (m_display.listAreaHeight() - 150 - block->heightTwips() >= block->top())
            break;
        scroll->setText(QString::number(Vb::CLng(scroll->text()) - 1));
        m_display.moveRows(row, -1);
    }
}

void OrderList::scrollToTop()
{
    // The first row goes back to the top gap and the applied step to 0, so the next scroll
    // difference is counted from the top.
    m_display.row(0)->setTop(ListPage::RowGap);
    m_display.frame().Text_scroll->setText(QStringLiteral("0"));
}

// Hands the delivery-note drawer the row panels to reuse, the list area and the note page bar.
OrderListAccess::NotePlaces OrderList::notePlaces()
{
    NotePlaces p;
    for (int i = 0; i < ListDisplay::Rows; ++i)
        p.rows[i] = m_display.row(i);
    p.listArea = m_display.frame().Picture_main;
    p.pageBar = m_display.frame().Picture_fh_turnpage;
    return p;
}

QSize OrderList::listAreaTwips() const
{
    const QWidget *area = m_display.frame().Picture_main;
    return {Twips::width(area), Twips::height(area)};
}

void OrderList::hideRows()
{
    m_display.hideRows();
}

void OrderList::setNoteRowOrder(int i, const QString &orderId)
{
    OrderRowPanel *row = m_display.row(i);
    row->setTag(orderId);
    // A row with no order loses its tick and has its tick box and both mark shapes hidden.
    if (orderId.isEmpty()) {
        row->Check_select->setChecked(false);
        for (QWidget *w : {static_cast<QWidget *>(row->Check_select), static_cast<QWidget *>(row->Shape_kd),
                           static_cast<QWidget *>(row->Shape_fh)})
            w->hide();
        return;
    }
    row->Check_select->setChecked(isChosen(m_state.Select_ids, orderId));
    row->Check_select->show(); // a data file's page hid it
}

void OrderList::showAsNoteRow(int i, int heightTwips)
{
    m_display.row(i)->showAsNoteRow(heightTwips);
}

int OrderList::rowWidth(int i) const
{
    return m_display.row(i)->widthTwips();
}

void OrderList::stackRow(int i)
{
    m_display.stackRow(i);
}

void OrderList::showRow(int i)
{
    m_display.row(i)->show();
}

// Ends a delivery-note page the way `showinfo` ends a list page. It then swaps the list's arrows
// for the note page bar, placed 120 twips right of the info label and 60 twips above its top.
void OrderList::endNotePage(int lastRow, bool counted)
{
    m_state.Last_row = lastRow;
    m_display.setScrollRange(lastRow);
    if (counted)
        m_display.showStatus(
            ListPage::statusText(m_state.List_caption, m_state.File_count, m_state.Page_count, m_state.Page_now));
    else
        m_display.showStatus(m_state.List_caption);
    const ListDisplay::Frame &f = m_display.frame();
    f.Picture_turnpage->hide();
    Twips::setLeft(f.Picture_fh_turnpage, Twips::left(f.Lblinfo) + Twips::width(f.Lblinfo) + 120);
    Twips::setTop(f.Picture_fh_turnpage, Twips::top(f.Lblinfo) - 60);
    f.Picture_fh_turnpage->show();
    f.Picture_fh_turnpage->raise();
}

// ---- what the main window asks ----------------------------------------------------------------

void OrderList::setSellerKeys(const QStringList &keys)
{
    m_filterBar->setSellerKeys(keys);
}

void OrderList::setCourierFilterEntries(const QStringList &entries)
{
    // The box goes on showing the courier the list is filtered by (a refill after a template
    // download or deletion changes the names offered, not the filter).
    QComboBox *box = m_filterBar->Combo_kdgs;
    const QString shown = box->currentText();
    box->clear();
    box->addItems(entries);
    m_filterBar->setCourierFilterText(shown.isEmpty() ? All : shown);
}

QStringList OrderList::courierFilterNames() const
{
    QStringList names;
    const QComboBox *box = m_filterBar->Combo_kdgs;
    // Every entry after the first is returned; entry 0 is skipped.
    for (int i = 1; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

void OrderList::widenCourierFilter(int twips)
{
    // The courier box only ever widens here, never narrows below its current width.
    m_filterBar->setCourierBoxWidth(std::max(m_filterBar->courierBoxWidth(), twips));
}

void OrderList::setPrintStateChoices(const QStringList &choices)
{
    QComboBox *box = m_filterBar->Combo_dy_state;
    box->clear();
    box->addItems(choices);
    // After a refill the box shows 所有 rather than the first new choice.
    box->setEditText(All);
}

void OrderList::resetFilterBar()
{
    m_filterBar->showFilterRow();
    m_filterBar->Combo_my_id->setEditText(All);
    m_filterBar->Combo_dy_state->setEditText(QStringLiteral("快递单未打"));
    m_filterBar->Combo_kdgs->setEditText(All);
}

void OrderList::resetScrollStep()
{
    m_display.frame().Text_scroll->setText(QStringLiteral("0"));
}

void OrderList::scrollRowsBy(int sign)
{
    QLineEdit *step = m_display.frame().Text_scroll;
    // The applied step moves by `sign` and the rows by the same amount, so a later
    // `VScroll_Change` difference stays right.
    quietTrap([&] { step->setText(QString::number(Vb::CLng(Vb::Val(step->text())) + sign)); });
    m_display.moveRows(m_state.Last_row, sign);
}

// True for the list area, any row panel, or any row's waybill picture.
bool OrderList::holds(const QWidget *w) const
{
    if (w == m_display.frame().Picture_main)
        return true;
    for (int i = 0; i < ListDisplay::Rows; ++i) {
        if (w == m_display.row(i) || w == m_display.row(i)->Print_Picture)
            return true;
    }
    return false;
}

int OrderList::rowTop(int i) const
{
    return m_display.row(i)->top();
}

int OrderList::rowHeight(int i) const
{
    return m_display.row(i)->heightTwips();
}

TwipsRect OrderList::rowRect(int i) const
{
    return Twips::geometry(m_display.row(i));
}

// The form's position is the row's position plus the picture's offset inside it; its size comes
// from the slot's width and height, not from the widget.
TwipsRect OrderList::waybillFormRect(int i) const
{
    OrderRowPanel *row = m_display.row(i);
    const TwipsRect r = Twips::geometry(row);
    const WaybillSlot &slot = row->slot();
    return {r.left + Twips::left(row->Print_Picture), r.top + Twips::top(row->Print_Picture),
            static_cast<int>(slot.Width), static_cast<int>(slot.Height)};
}

int OrderList::shownListAreaHeight() const
{
    return Twips::fromPx(m_display.frame().Picture_main->height());
}

WaybillSlot &OrderList::waybillSlot(int i)
{
    return m_display.slot(i);
}

SlotView *OrderList::slotView(int i) const
{
    return m_display.row(i)->Print_Picture;
}

void OrderList::repaintWaybill(int i)
{
    m_display.row(i)->Print_Picture->update();
}

QString OrderList::rowOrderId(int i) const
{
    return m_display.row(i)->tag();
}

QString OrderList::rowSellerKey(int i) const
{
    return m_display.row(i)->cell("Text_Me_id")->text();
}

QWidget *OrderList::rowPanel(int i) const
{
    return m_display.row(i);
}

// Scans the recordset from its first record for the row's id, skipping deleted records, sets
// `kd_sign` to 0, writes it and recolours the mark. The recordset's current position is left at
// that record, or at EOF when the id was not found.
void OrderList::markWaybillUnprinted(int i)
{
    OrderRowPanel *row = m_display.row(i);
    const QString id = row->tag();
    Recordset &rs = List_rs();
    if (!rs.isOpen() || (rs.isBOF() && rs.isEOF()))
        return;
    // The first row of the list with the order's id; none when the list changed meanwhile.
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        if (rs.isDeleted() || rs.text(QStringLiteral("id")) != id)
            continue;
        rs.setValue(QStringLiteral("kd_sign"), 0);
        rs.Update();
        QPalette kd = row->Shape_kd->palette();
        kd.setColor(QPalette::Window, colorFromBgr(OrderRecord::kdMarkColour(0)));
        row->Shape_kd->setPalette(kd);
        return;
    }
}

// Reopens on the whole table, without condition, from page 1, but draws nothing; the caller shows
// the page.
void OrderList::openAllOrders()
{
    m_state.List_where.clear();
    m_display.frame().Picture_turnpage->show();
    Recordset &rs = List_rs();
    if (rs.isOpen()) {
        if (rs.isEditing())
            rs.CancelUpdate();
        rs.Close();
    }
    // Every order, oldest first, absorbed ones included.
    rs.Open(QStringLiteral("select * from order_data order by id"));
    rs.setPageSize(ListPage::PageSize);
    m_state.Page_now = 1;
}

// The row keeps its height. A visible form is placed again for the new width, and the row buttons
// stay flush with the right edge: left = width − button-strip width.
void OrderList::placeRow(int i, int left, int top, int width)
{
    OrderRowPanel *row = m_display.row(i);
    Twips::setGeometry(row, left, top, width, row->heightTwips());
    Twips::setWidth(row->Print_Picture, width);
    // A form shown keeps its place in the row as the row widens or narrows.
    if (!row->Print_Picture->isHidden())
        row->placeForm();
    Twips::setLeft(row->Picture_item_menu_p, width - Twips::width(row->Picture_item_menu_p));
}

// Returns the rightmost edge among the shown page bars, or 0 when neither is shown.
int OrderList::pageArrowsRight() const
{
    const ListDisplay::Frame &f = m_display.frame();
    int right = 0;
    for (const QWidget *bar : {f.Picture_turnpage, f.Picture_fh_turnpage}) {
        if (bar && !bar->isHidden())
            right = std::max(right, Twips::left(bar) + Twips::width(bar));
    }
    return right;
}
