#pragma once

#include "delivery_note/NoteSlot.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

class NoteMeasure;
struct NoteOrder;
struct NotePaper;

// Lays out delivery notes on their slots: the header lines, the seller block, the goods table
// cut into sub-pages with its totals and the rows under it, from the order row and the
// sender's format; and draws one sub-page of a laid-out note (`Fh_page`).
//
// A note that needs more than its 200 labels stops the layout with the message
// "您好，发货单纸张小，内容打不下，设置大一点的纸张。" (a number and "-" in front name the
// place); the caller shows it and lays out no further note.
class NoteLayout
{
public:
    static const QString PaperTooSmall; // "您好，发货单纸张小，内容打不下，设置大一点的纸张。"

    // Told the message of a limit ("8-您好，…").
    using Message = std::function<void(const QString &text)>;

    NoteLayout(const NoteMeasure &measure, Message message);

    // A new page of notes: the width of the last placed line, which the join test of the next
    // note reads, starts at 0.
    void startRun();

    // Lays out one note on the slot and draws its sub-page 1. The slot is cleared first and
    // records the order; it is finished only when the note was laid out to its end. Returns
    // false when a label limit stopped the note (the message was given): no further note may
    // be laid out.
    bool layOut(NoteSlot &slot, const NoteOrder &order, const QString &format, const NotePaper &paper,
                const QDate &today);

    // Draws sub-page `part` of a laid-out note (rows, rules, totals, the rows under the table,
    // borders) and moves its seller block under the table. Returns false when the note's labels
    // or rules ran out (the message was given; the sub-page stays partly drawn).
    static bool Fh_page(NoteSlot &slot, int part, const NoteMeasure &measure, const Message &message);

    // The general number form of a number as the notes write it ("39.8", "-120").
    static QString numberText(double v);

private:
    const NoteMeasure &m_measure;
    Message m_message;
    int m_rememberedWidth = 0;
};
