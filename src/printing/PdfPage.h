#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSizeF>
#include <memory>

class PdfPageEngine;

// One page drawn with QPainter and written as a PDF document of its own (one spooler job), the
// way a print run makes every document. A device of 1440 dots per inch: one dot is a twip.
//
// Made for speed: the drawing is kept as a list of operations; at the end the text's glyphs are
// copied straight from the TrueType font files (each opened once per program) into a subset font
// per document, and the streams are compressed at zlib's fastest level. What this writer does
// not draw itself (pictures, clips, gradients, transparency, fonts that are not TrueType files)
// makes it draw the whole list through Qt's own PDF writer instead, so every document comes out
// whole either way.
class PdfPage : public QPaintDevice
{
public:
    explicit PdfPage(QSizeF twips);
    ~PdfPage() override;
    PdfPage(const PdfPage &) = delete;
    PdfPage &operator=(const PdfPage &) = delete;

    QPaintEngine *paintEngine() const override;

    // The PDF of what was drawn (call after the painter has ended).
    QByteArray toPdf() const;
    // The same through Qt's PDF writer (what toPdf falls back on).
    QByteArray toPdfByQt() const;
    // Whether toPdf writes the page itself (false: it falls back on Qt's writer).
    bool writesItself() const;

    // The creator named in the documents.
    static constexpr const char *Creator = "Velto";

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_twips;
    std::unique_ptr<PdfPageEngine> m_engine;
};
