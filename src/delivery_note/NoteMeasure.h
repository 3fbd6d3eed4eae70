#pragma once

#include "delivery_note/NoteSlot.h"

#include <QFont>
#include <QSizeF>
#include <QStringList>
#include <memory>

// How the note layout measures a caption: the width and height in twips that a label sizing
// itself to the caption takes in the font. Tests give a measure of fixed character widths.
class NoteMeasure
{
public:
    virtual ~NoteMeasure() = default;
    virtual QSizeF measure(const NoteFont &font, const QString &caption) const = 0;
};

// The real measure: the installed font the system's name resolves to, measured at one pixel
// per twip with hinting off, so that the sizes do not depend on the screen. A caption of
// several lines (CR LF) is as wide as its widest line and one line height per line; an empty
// caption is one line high and 0 wide.
class NoteTextMeasure : public NoteMeasure
{
public:
    NoteTextMeasure();
    ~NoteTextMeasure() override;
    QSizeF measure(const NoteFont &font, const QString &caption) const override;

private:
    struct Cache;
    std::unique_ptr<Cache> m_cache;
};

// The font a label is drawn in, for a painter whose unit is the twip.
QFont noteQFont(const NoteFont &font);

// A caption's lines, as a label shows them: broken at CR LF, a lone CR or a lone LF.
QStringList noteCaptionLines(const QString &caption);
