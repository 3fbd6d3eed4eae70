/*
 * Lays out and shows the delivery-note view of the order list. showinfo_fh is the way in: for a
 * list page it reads up to Slots orders from the list recordset, lays each out into its NoteSlot
 * through NoteLayout, and places that slot's page in its row. An opened delivery-note file is
 * shown instead as one text label per note. m_slots holds what the pages show, and m_paper is
 * handed to every layout. The remaining methods handle list pages, sub-pages, sideways scrolling
 * of wide sheets, paper changes and the format editor with its save.
 */
#include "delivery_note/widgets/DeliveryNotes.h"

#include "common/ErrLog.h"
#include "common/Recordset.h"
#include "common/Vb.h"
#include "delivery_note/DeliveryNoteHost.h"
#include "delivery_note/widgets/Form_fh_set.h"
#include "delivery_note/NoteMeasure.h"
#include "delivery_note/NoteOrder.h"
#include "delivery_note/widgets/NotePages.h"
#include "orders/ListPage.h"
#include "orders/ListState.h"
#include "orders/OrderListAccess.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/TwipsGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

const QString Title = QStringLiteral("Velto打单");

int nearInt(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

DeliveryNotes::DeliveryNotes(MainShell &shell, DeliveryNoteHost &host, OrderListAccess &orders, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_host(host)
    , m_orders(orders)
    , m_measure(std::make_unique<NoteTextMeasure>())
    , m_paper(NotePaper::defaultPaper())
{
    // Kept as split fields, extra ones included, alongside the parsed m_paper.
    m_paperFields = Vb::Split(NotePaper::DefaultString, QStringLiteral("|"));
    const OrderListAccess::NotePlaces places = m_orders.notePlaces();
    // The pages receive pointers into m_slots, which stay valid as long as this object lives.
    std::array<const NoteSlot *, Slots> noteSlots{};
    for (int i = 0; i < Slots; ++i)
        noteSlots[i] = &m_slots[i];
    m_pages = std::make_unique<NotePages>(places.rows, noteSlots, places.listArea, places.pageBar);
    for (NotePage *page : m_pages->Picture_fahuo)
        connect(page->Picture_fahuo_dan_page, &SubPageButton::clicked, this,
                &DeliveryNotes::Picture_fahuo_dan_page_Click);
    for (NotePage *page : m_pages->Picture_fahuo)
        connect(page, &NotePage::menuRequested, this, &DeliveryNotes::Picture_fahuo_MouseUp);
    connect(m_pages->HScroll_fahuo, &QScrollBar::valueChanged, this, &DeliveryNotes::HScroll_fahuo_Change);
    // The next and previous labels are connected only when the page bar has them; Label_fh_pre is
    // expected whenever Label_fh_next exists.
    if (m_pages->Label_fh_next) {
        connect(m_pages->Label_fh_next, &ClickLabel::clicked, this, &DeliveryNotes::Label_fh_next_Click);
        connect(m_pages->Label_fh_pre, &ClickLabel::clicked, this, &DeliveryNotes::Label_fh_pre_Click);
    }
}

DeliveryNotes::~DeliveryNotes()
{
    if (m_editor)
        delete m_editor.data();
}

void DeliveryNotes::setMeasure(std::unique_ptr<NoteMeasure> measure)
{
    // Later layouts and sub-page draws use the new measure; notes already laid out keep the sizes
    // they got.
    m_measure = std::move(measure);
}

bool DeliveryNotes::FHPAPER(const QString &text)
{
    const auto paper = NotePaper::parse(text);
    // An invalid string leaves both m_paper and m_paperFields as they were.
    if (!paper)
        return false;
    // Slots already laid out keep their old sheet size until a layout runs again.
    m_paper = *paper;
    m_paperFields = Vb::Split(text, QStringLiteral("|"));
    if (m_shell.viewTop() == viewTop(ListView::DeliveryNote))
        m_shell.switchView(2);
    return true;
}

void DeliveryNotes::showLimitMessage(const QString &text)
{
    m_shell.msgBox(text, MsgBoxStyle::Critical, Title);
}

void DeliveryNotes::showinfo_fh(int page)
{
    // A call made while a layout runs only records its page; of several such calls, the last one
    // wins.
    if (m_busy) {
        // Laid out when the running layout has ended, not inside it.
        m_pendingPage = page;
        return;
    }
    m_busy = true;
    std::optional<int> next = page;
    // Lays out again as long as a request arrived during the previous run. Example: a request for
    // page 3 followed by one for page 4 mid-run lays out page 3, then page 4. m_busy is cleared
    // only after the last of them.
    while (next) {
        m_pendingPage.reset();
        quietTrap([&] { layOutPage(*next); });
        next = m_pendingPage;
    }
    m_busy = false;
}

bool DeliveryNotes::readOrder(NoteOrder &order)
{
    Recordset &rs = m_orders.List_rs();
    return quietTrap([&] {
        // A closed recordset, or one positioned off its rows, raises invalidCall inside the trap.
        // A false return therefore means there is no current order, as on an empty list or past
        // the end of the page.
        if (!rs.isOpen() || rs.isEOF() || rs.isBOF())
            throw VbError::invalidCall();
        order = NoteOrder::fromRecordset(rs);
    });
}

void DeliveryNotes::layOutPage(int page)
{
    // The wait display turned on here is turned off on every way out: the stopped return, the
    // normal end, and inside layOutFilePage.
    m_shell.showWait(true);
    m_shell.wait(0.1);

    ListState &st = m_orders.state();
    // All rows are hidden first; only rows that receive a note are shown again below.
    m_orders.hideRows();
    if (st.Open_mode == OpenMode::FhFile) {
        layOutFilePage(page);
        return;
    }
    Recordset &rs = m_orders.List_rs();
    // Each step has its own trap, so a failing page size still lets the page move run.
    quietTrap([&] { rs.setPageSize(ListPage::PageSize); });
    quietTrap([&] { rs.setAbsolutePage(page); });

    // Each page gets a fresh layout; a label or rule limit it meets is reported through
    // showLimitMessage.
    NoteLayout layout(*m_measure, [this](const QString &m) { showLimitMessage(m); });
    layout.startRun();
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    int laid = 0;
    bool stopped = false;
    for (int i = 0; i < Slots; ++i) {
        NoteOrder order;
        // An empty list, or the end of the page: nothing more to lay out.
        if (!readOrder(order))
            break;
        QString format;
        // A sender whose format cannot be read leaves format empty, and the order is still laid
        // out.
        quietTrap([&] { format = m_host.senderFormat(order.my_id); });
        // The row's order is recorded before the layout runs, so it is set even for the slot where
        // the layout stops.
        m_orders.setNoteRowOrder(i, order.id);
        // A false result ends the page: the notes before this one stay, and this slot is not
        // placed.
        if (!layout.layOut(m_slots[i], order, format, m_paper, today)) {
            stopped = true;
            break;
        }
        placePage(i);
        m_orders.stackRow(i);
        laid = i + 1;
        // A failing move ends the page after the note just laid out.
        if (!quietTrap([&] { rs.MoveNext(); }))
            break;
    }
    // Slots the page does not fill hold no note: nothing of an earlier page shows or prints.
    for (int j = laid; j < Slots; ++j) {
        // The slot where the layout stopped keeps its content but is hidden. Example: stopping at
        // slot 3 keeps slot 3 and clears slots 4 to 9.
        if (!(stopped && j == laid))
            m_slots[j].clear();
        m_pages->Picture_fahuo[j]->hide();
        m_pages->Picture_fahuo[j]->showSubPageState();
    }
    if (stopped) {
        m_shell.showWait(false);
        return;
    }

    // A long list still reading its ids: the page lies within the first ones; the counts follow.
    const bool counted = rs.isComplete();
    if (counted) {
        quietTrap([&] {
            st.File_count = rs.RecordCount();
            st.Page_count = rs.PageCount();
        });
    }
    // With counts known, rowsOnPage caps the rows shown on a short last page; otherwise every
    // laid-out note's row shows.
    const int rows = counted ? std::min(ListPage::rowsOnPage(st.File_count, st.Page_now), laid) : laid;
    for (int k = 0; k < rows; ++k)
        m_orders.showRow(k);
    // Marks the last shown row and whether the counts are final; countsFollow then leaves the
    // counting to finish later.
    m_orders.endNotePage(rows - 1, counted);
    m_shell.showWait(false);
    if (!counted)
        m_orders.countsFollow();
}

QString DeliveryNotes::fileNoteText(const QString &record, int sheetWidthTwips, int sheetHeightTwips)
{
    constexpr int Point = 20; // twips
    // One character per 20 twips each way, with at least one: an A4 sheet of 11904 by 16840 twips
    // allows 595 columns and 842 lines.
    const qsizetype columns = std::max(1, sheetWidthTwips / Point);
    const qsizetype rows = std::max(1, sheetHeightTwips / Point);
    // A record no longer than one line's worth of columns is shown as it is.
    if (record.size() <= columns)
        return record;
    QString shown;
    qsizetype start = 0;
    for (qsizetype row = 0; row < rows; ++row) {
        qsizetype end = record.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = record.size();
        if (row > 0)
            shown += u'\n';
        // Each line is cut to the column count, and lines past the last row are dropped.
        shown += QStringView(record).mid(start, std::min(end - start, columns));
        if (last)
            break;
        start = end + 1;
    }
    return shown;
}

// An opened delivery-note file holds each note as its text: the view shows the file's notes,
// each on a sheet of the paper from its top left corner, and the status line and the page
// buttons count them; nothing of the stored orders shows under the file's name.
void DeliveryNotes::layOutFilePage(int page)
{
    ListState &st = m_orders.state();
    st.Page_count = ListPage::pageCount(st.File_count);
    int laid = 0;
    for (int i = 0; i < Slots; ++i) {
        NoteSlot &slot = m_slots[i];
        slot.clear();
        // The file's notes run on across pages: slot i of page p shows record (p − 1) × PageSize +
        // i.
        const qsizetype at = static_cast<qsizetype>(page - 1) * ListPage::PageSize + i;
        // Slots past the page size or past the end of the file stay hidden, and after clear they
        // are not finished.
        if (i >= ListPage::PageSize || at < 0 || at >= st.File_count || at >= st.File_records.size()) {
            m_pages->Picture_fahuo[i]->hide();
            continue;
        }
        slot.sheetWidth = m_paper.widthTwips;
        slot.sheetHeight = m_paper.heightTwips;
        NoteLabel &text = slot.labels[0];
        text.visible = true;
        text.autoSize = true;
        text.caption = fileNoteText(st.File_records.at(at), slot.sheetWidth, slot.sheetHeight);
        // The text stands 300 twips in from the sheet's top and left, sized by the same measure
        // the layout uses.
        text.left = 300;
        text.top = 300;
        const QSizeF size = m_measure->measure(text.font, text.caption);
        text.width = static_cast<float>(size.width());
        text.height = static_cast<float>(size.height());
        // Setting finished lets placePages place this page again later.
        slot.finished = true;
        placePage(i);
        // A file's note is one sheet of no stored order: no sub-pages, tick box or marks.
        m_pages->Picture_fahuo[i]->Picture_fahuo_dan_page->hide();
        m_pages->Picture_fahuo[i]->Label_fahuo_dan_page->hide();
        m_orders.setNoteRowOrder(i, QString());
        m_orders.stackRow(i);
        m_orders.showRow(i);
        laid = i + 1;
    }
    m_orders.endNotePage(laid - 1, true);
    m_shell.showWait(false);
}

// The sheet in its row: the row as high as the paper, the sheet centred across it (or scrolled
// sideways when it is wider), the sub-page button 360 twips from the sheet's visible left edge.
void DeliveryNotes::placePage(int i)
{
    NotePage *page = m_pages->Picture_fahuo[i];
    const NoteSlot &s = m_slots[i];
    m_orders.showAsNoteRow(i, s.sheetHeight);
    const int rowWidth = m_orders.rowWidth(i);
    // Centred example: a row 16000 twips wide and a sheet 11904 twips wide give a left of 2048.
    int left = nearInt((rowWidth - s.sheetWidth) / 2.0);
    QScrollBar *h = m_pages->HScroll_fahuo;
    // Slot 0's sheet and row 0's width decide the scroll bar for every row.
    const int sheet0 = m_slots[0].sheetWidth;
    const int block0 = m_orders.rowWidth(0);
    if (sheet0 > block0) {
        // Blocking signals keeps this setup from calling HScroll_fahuo_Change.
        const QSignalBlocker quiet(h);
        h->setRange(block0, sheet0);
        // Starts at the middle of the range rounded to a multiple of 90. Example: a range of 14000
        // to 16840 gives 171 × 90 = 15390.
        h->setValue(nearInt((block0 + sheet0) / 180.0) * 90);
        h->setSingleStep(90);
        h->setPageStep(450);
        const QSize area = m_orders.listAreaTwips();
        Twips::setGeometry(h, 0, area.height() - 255, area.width() - 255 - 30, 255);
        h->show();
        h->raise();
        // A scrolled sheet's left is minimum minus value, which is 0 or below. Example: 14000 −
        // 15390 = −1390, which puts the sub-page button at 360 + 1390 = 1750.
        left = h->minimum() - h->value();
    } else {
        h->hide();
    }
    Twips::setGeometry(page, left, 0, s.sheetWidth, s.sheetHeight);
    Twips::setLeft(page->Picture_fahuo_dan_page, left > 0 ? 360 : 360 - left);
    page->showSubPageState();
    page->Picture_fahuo_dan_page->show(); // a data file's page hid them
    page->Label_fahuo_dan_page->show();
    page->show();
}

void DeliveryNotes::placePages()
{
    for (int i = 0; i < Slots; ++i) {
        // Only finished slots are placed; a cleared slot stays where it is.
        if (m_slots[i].finished)
            placePage(i);
    }
}

void DeliveryNotes::hidePages()
{
    m_pages->hideAll();
    m_pages->HScroll_fahuo->hide();
}

bool DeliveryNotes::Fh_page(int slot, int part)
{
    // An index out of range, or a slot that is not finished, draws nothing and returns false.
    if (slot < 0 || slot >= Slots || !m_slots[slot].finished)
        return false;
    const bool done =
        NoteLayout::Fh_page(m_slots[slot], part, *m_measure, [this](const QString &m) { showLimitMessage(m); });
    // The page's sub-page display is refreshed whatever the layout returned.
    m_pages->Picture_fahuo[slot]->showSubPageState();
    return done;
}

void DeliveryNotes::Label_fh_next_Click()
{
    trap("f51", [&] {
        // Counts that are still following are settled first, so Page_count is final before the
        // comparison.
        m_orders.settleCounts();
        ListState &st = m_orders.state();
        if (st.Page_now < st.Page_count) {
            ++st.Page_now;
            m_orders.scrollToTop();
            showinfo_fh(st.Page_now);
        } else {
            m_shell.msgBox(ListPage::lastPageMessage(), MsgBoxStyle::Information, Title);
        }
    });
}

void DeliveryNotes::Label_fh_pre_Click()
{
    trap("f53", [&] {
        ListState &st = m_orders.state();
        if (st.Page_now > 1) {
            --st.Page_now;
            m_orders.scrollToTop();
            showinfo_fh(st.Page_now);
        } else {
            m_shell.msgBox(ListPage::firstPageMessage(), MsgBoxStyle::Information, Title);
        }
    });
}

void DeliveryNotes::Picture_fahuo_dan_page_Click(int index)
{
    trap("A15", [&] {
        NoteSlot &s = m_slots.at(index);
        const QString caption = s.pageCaption;
        const qsizetype slash = caption.indexOf(u'/');
        // A caption without a slash raises invalidCall inside the trap.
        if (slash < 0)
            throw VbError::invalidCall();
        const int n = Vb::CLng(caption.left(slash));
        const int m = Vb::CLng(caption.mid(slash + 1));
        // The button's hover text gives the direction: "下一页" goes forward, and any other text goes
        // back.
        const bool forward =
            m_pages->Picture_fahuo[index]->Picture_fahuo_dan_page->hoverText() == QStringLiteral("下一页");
        // Examples: "2/3" forward gives 3 and the caption "3/3". At "3/3" forward, or at "1/0" for
        // a note without goods, k passes m and the last-page message shows. "1/3" back gives 0 and
        // the first-page message.
        const int k = forward ? n + 1 : n - 1;
        if (k < 1) {
            m_shell.msgBox(ListPage::firstPageMessage(), MsgBoxStyle::Critical, Title);
        } else if (k <= m) {
            // The caption changes before Fh_page draws part k.
            s.pageCaption = QStringLiteral("%1/%2").arg(k).arg(m);
            Fh_page(index, k);
        } else {
            m_shell.msgBox(ListPage::lastPageMessage(), MsgBoxStyle::Critical, Title);
        }
    });
}

void DeliveryNotes::HScroll_fahuo_Change()
{
    trap("A10", [&] {
        const QScrollBar *h = m_pages->HScroll_fahuo;
        for (NotePage *page : m_pages->Picture_fahuo) {
            // Every page gets the same left, minimum minus value. Its button moves the other way,
            // so it stays 360 twips from the visible edge.
            const int left = h->minimum() - h->value();
            Twips::setLeft(page, left);
            Twips::setLeft(page->Picture_fahuo_dan_page, 360 - left);
        }
    });
}

void DeliveryNotes::Picture_fahuo_MouseUp(int index, const QPoint &globalPos)
{
    // Passes the slot index and the global position on as menuRequested.
    emit menuRequested(index, globalPos);
}

Form_fh_set *DeliveryNotes::formatEditor()
{
    // Created on first use and parented to the main window; it deletes itself when closed.
    if (!m_editor) {
        m_editor = new Form_fh_set(*this, m_shell, m_shell.mainWindow());
        m_editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    return m_editor;
}

void DeliveryNotes::openFormatEditor(const QString &key)
{
    QString format;
    // A format that cannot be read opens the editor on an empty format.
    quietTrap([&] { format = m_host.senderFormat(key); });
    Form_fh_set *editor = formatEditor();
    editor->SET_fahuo(key, format);
    editor->show();
    editor->raise();
    m_shell.showWait(false);
    m_shell.hideMainWindow();
}

DeliveryNotes::Stored DeliveryNotes::FH_set_save(const QString &key, const QString &format)
{
    // Stays Failed when trap catches an error before the end.
    Stored result = Stored::Failed;
    trap("FH_set_save", [&] {
        // COLLATE BINARY matches the key exactly, case included; among several rows with that key,
        // the lowest id is the one updated.
        const QVariant row = Database::scalar(
            QStringLiteral("SELECT id FROM my_data WHERE my_idh = ? COLLATE BINARY ORDER BY id LIMIT 1"), {key});
        // No row, whether the result is invalid or NULL, writes nothing and reports NoSender.
        if (!row.isValid() || row.isNull()) {
            result = Stored::NoSender;
            return;
        }
        Database::execute(QStringLiteral("UPDATE my_data SET FaHuoSet = ? WHERE id = ?"), {format, row});
        // The host's copy is updated only after the database write has returned.
        m_host.setSenderFormat(key, format);
        result = Stored::Yes;
    });
    // Only a stored format switches the delivery-note view again.
    if (result == Stored::Yes && m_shell.viewTop() == viewTop(ListView::DeliveryNote))
        m_shell.switchView(2);
    return result;
}
