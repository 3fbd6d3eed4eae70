/*
 * Supplies the real caption measure and the font and line-splitting helpers by handing each to the
 * shared UI font resolver and text measurer.
 */
#include "delivery_note/NoteMeasure.h"

#include "ui/FontResolver.h"
#include "ui/TextMeasurer.h"

QFont noteQFont(const NoteFont &f)
{
    return FontResolver::font(f.name, f.size, f.bold, f.italic, f.underline);
}

QStringList noteCaptionLines(const QString &caption)
{
    return TextMeasurer::lines(caption);
}

QSizeF NoteTextMeasure::measure(const NoteFont &font, const QString &caption) const
{
    // The font is resolved again on every call, so the size follows the label's current name, size
    // and style flags.
    return TextMeasurer::of(noteQFont(font)).size(caption);
}
