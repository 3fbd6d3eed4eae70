#pragma once

#include "delivery_note/NoteLayout.h"
#include "delivery_note/NotePaper.h"
#include "delivery_note/NoteSlot.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

class DeliveryNoteHost;
class Form_fh_set;
class MainShell;
class NoteMeasure;
class NotePages;
class OrderListAccess;
struct NoteOrder;

// The delivery notes of the main window: the paper (`Paper_fields`, `FHPAPER`), the page of up
// to ten notes laid out from the list (`showinfo_fh`) on the note slots that the preview draws
// and the print copies, the sub-pages (`Fh_page`), the paging of the delivery-note view and the
// format editor `Form_fh_set` with its store (`FH_set_save`).
class DeliveryNotes : public QObject
{
    Q_OBJECT
public:
    static constexpr int Slots = 10;

    DeliveryNotes(MainShell &shell, DeliveryNoteHost &host, OrderListAccess &orders, QObject *parent = nullptr);
    ~DeliveryNotes() override;

    // ---- paper -----------------------------------------------------------------------------
    // Installs a paper string when it is a valid one (NotePaper::parse) and lays the view out
    // again when it shows; a string that is not keeps the paper as it was and returns false.
    bool FHPAPER(const QString &paper);
    // The paper string's fields as installed, and the paper they describe.
    const QStringList &Paper_fields() const { return m_paperFields; }
    const NotePaper &paper() const { return m_paper; }

    // ---- the page of notes -------------------------------------------------------------------
    // Lays out list page `page` as delivery notes (note slot i shows row i of the page) and shows
    // them. A call made while a layout runs (a page click during its short wait) is not nested:
    // the layout running ends, then the page asked last is laid out.
    void showinfo_fh(int page);
    // Lays out sub-page `part` of note slot `slot` and shows it. False when the note's labels or
    // rules ran out (the message was shown).
    bool Fh_page(int slot, int part);
    const NoteSlot &slot(int i) const { return m_slots.at(i); }
    NoteSlot &slot(int i) { return m_slots.at(i); }
    // Whether a layout is running.
    bool layingOut() const { return m_busy; }
    // The text a note of an opened delivery-note file shows on a sheet of the size: its lines
    // cut to what the sheet can hold (no character is narrower, no line lower, than a point),
    // so that a file of one huge line is neither measured nor drawn whole.
    static QString fileNoteText(const QString &record, int sheetWidthTwips, int sheetHeightTwips);

    NotePages *pages() const { return m_pages.get(); }
    void hidePages();
    // Places the sheets in their rows again (the rows changed width).
    void placePages();

    // ---- paging --------------------------------------------------------------------------------
    void Label_fh_next_Click();
    void Label_fh_pre_Click();
    void Picture_fahuo_dan_page_Click(int index);
    void HScroll_fahuo_Change();
    // A right click on sheet `index`: the delivery-note menu opens there (menuRequested).
    void Picture_fahuo_MouseUp(int index, const QPoint &globalPos);

    // ---- format editor -------------------------------------------------------------------------
    // Opens the editor on a sender's format (the preview menu and the sender pop-up): hides the
    // wait window and the main window.
    void openFormatEditor(const QString &key);
    Form_fh_set *formatEditor();
    // Stores a format in the sender's my_data row, then in the sender table, then lays the view
    // out again when it shows (`FH_set_save`). Nothing is stored when my_data has no row with
    // that key; a failed write is logged with tag "FH_set_save".
    enum class Stored { Yes, NoSender, Failed };
    Stored FH_set_save(const QString &key, const QString &format);

    // ---- for tests and benchmarks ------------------------------------------------------------
    void setToday(const QDate &date) { m_today = date; }
    void setMeasure(std::unique_ptr<NoteMeasure> measure);
    const NoteMeasure &measure() const { return *m_measure; }

signals:
    // The delivery-note menu is to open for note slot `index` at a point of the screen.
    void menuRequested(int index, const QPoint &globalPos);

private:
    void layOutPage(int page);
    void layOutFilePage(int page);
    void placePage(int i);
    bool readOrder(NoteOrder &order);
    void showLimitMessage(const QString &text);

    MainShell &m_shell;
    DeliveryNoteHost &m_host;
    OrderListAccess &m_orders;
    std::array<NoteSlot, Slots> m_slots{};
    std::unique_ptr<NoteMeasure> m_measure;
    std::unique_ptr<NotePages> m_pages;
    QStringList m_paperFields;
    NotePaper m_paper;
    QDate m_today;
    bool m_busy = false;
    std::optional<int> m_pendingPage;
    QPointer<Form_fh_set> m_editor;
};
