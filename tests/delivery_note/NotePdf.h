#pragma once

// A note drawn on an A4 page of a 1440-dpi PDF (as the print draws it), read back as the words
// and boxes that `pdftotext -bbox` finds, in twips.
#include "delivery_note/NotePainter.h"
#include "delivery_note/NoteSlot.h"
#include "support/Ceiling.h"
#include "support/Tools.h"

#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace NotePdf {

// The XHTML of pdftotext -bbox for the slot painted with the options.
inline QString bboxText(const NoteSlot &slot, const NotePainter::Options &options = {})
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("note.pdf"));
    {
        QPdfWriter pdf(file);
        pdf.setResolution(1440);
        pdf.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        NotePainter::paint(p, slot, options);
    }
    QProcess proc;
    proc.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
               {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    proc.waitForFinished(TestWait::Ceiling);
    return QString::fromUtf8(proc.readAllStandardOutput());
}

struct Box
{
    double xMin = -1, yMin = -1, xMax = -1, yMax = -1;
    bool found() const { return xMin >= 0; }
};

// The box of a word, in twips (a PDF point is 20 twips); not found: all -1.
inline Box word(const QString &bbox, const QString &text)
{
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">%1</word>")
            .arg(QRegularExpression::escape(text)));
    const auto m = re.match(bbox);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble() * 20, m.captured(2).toDouble() * 20, m.captured(3).toDouble() * 20,
            m.captured(4).toDouble() * 20};
}

} // namespace NotePdf
