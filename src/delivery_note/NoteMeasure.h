#pragma once

#include "delivery_note/NoteSlot.h"

#include <QFont>
#include <QSizeF>
#include <QStringList>

// How the note layout measures a caption: the width and height in twips that a label sizing
// itself to the caption takes in the font. Tests give a measure of fixed character widths.
class NoteMeasure
{
public:
    virtual ~NoteMeasure() = default;
    virtual QSizeF measure(const NoteFont &font, const QString &caption) const = 0;
};

// The real measure: the shared twips measurer on the installed font that the system's name
// resolves to (ui/TextMeasurer, ui/FontResolver).
class NoteTextMeasure : public NoteMeasure
{
public:
    QSizeF measure(const NoteFont &font, const QString &caption) const override;
};

// The font of a label, resolved (before it is given to a painter in twips).
QFont noteQFont(const NoteFont &font);

// A caption's lines, as a label shows them: broken at CR LF, a lone CR or a lone LF.
QStringList noteCaptionLines(const QString &caption);
