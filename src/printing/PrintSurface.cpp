/*
 * Turns the printer-as-surface calls into PDF. Drawing opens a page on demand, and the scale's
 * units are mapped onto twips of a 1440-dpi device. In Documents mode each document gets its own
 * PdfPage, whose PDF EndDoc hands to the sink. In Book mode one QPdfWriter over a memory buffer
 * collects every page until takeBook returns the bytes. A page copies the paper into m_pagePaper
 * when it starts, so SetPaperSize only affects later pages.
 */
#include "printing/PrintSurface.h"

#include "printing/PdfPage.h"

#include "common/Vb.h"
#include "ui/BgrColor.h"
#include "ui/FontResolver.h"
#include "ui/TextMeasurer.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cmath>

namespace {

constexpr int kSurfaceDpi = 1440;
// A paper the queue was never told: A4.
constexpr int kDefaultWidth = 2100;
// Tenths of a millimetre: 2100 x 2970 is 210 x 297 mm.
constexpr int kDefaultLength = 2970;

} // namespace

PrintSurface::PrintSurface(Mode mode)
    : m_mode(mode)
{
}

PrintSurface::~PrintSurface()
{
    if (m_painter.isActive())
        m_painter.end();
}

int PrintSurface::tenthsOfMm(double twips)
{
    // E.g. 1440 twips: 1440 / 15 = 96 pixels, one inch, so 254 tenths.
    return Vb::CInt(twips / 15 / 96 * 254);
}

QSizeF PrintSurface::pageTwips(const Cups::Paper &paper)
{
    // E.g. a width of 2100 tenths: 2100 / 254 x 1440 ≈ 11905.5 twips. Orientation 2 swaps width
    // and height.
    const double w = (paper.width > 0 ? paper.width : kDefaultWidth) / 254.0 * kSurfaceDpi;
    const double h = (paper.length > 0 ? paper.length : kDefaultLength) / 254.0 * kSurfaceDpi;
    return paper.orientation == 2 ? QSizeF(h, w) : QSizeF(w, h);
}

bool PrintSurface::SetPaperSize(int orientation, int length, int width)
{
    m_paper.orientation = orientation;
    m_paper.length = length;
    m_paper.width = width;
    return true;
}

void PrintSurface::setFont(const QString &name, double size, bool bold, bool italic, bool underline)
{
    setFont(FontResolver::font(name, size, bold, italic, underline));
}

void PrintSurface::setFont(const QFont &font)
{
    m_font = font;
    m_font.setHintingPreference(QFont::PreferNoHinting);
}

double PrintSurface::FontSize() const
{
    return m_font.pointSizeF();
}

void PrintSurface::beginPage()
{
    const QSizeF twips = pageTwips(m_paper);
    // ExactMatch keeps the size as given instead of snapping it to a named standard paper.
    const QPageSize size(QSizeF(twips.width() / kSurfaceDpi * 25.4, twips.height() / kSurfaceDpi * 25.4), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    if (m_mode == Documents) {
        m_page = std::make_unique<PdfPage>(twips);
        m_painter.begin(m_page.get());
    } else if (m_bookOpen) {
        m_writer->setPageSize(size);
        m_writer->newPage();
    } else {
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->open(QIODevice::WriteOnly);
        m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
        m_writer->setResolution(kSurfaceDpi);
        m_writer->setCreator(QString::fromLatin1(PdfPage::Creator));
        m_writer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        m_painter.begin(m_writer.get());
        m_bookOpen = m_mode == Book;
    }
    m_pagePaper = m_paper;
    m_pageOpen = true;
    // begin resets the painter's transform, so the scale has to be applied again for every page.
    applyScale();
}

void PrintSurface::applyScale()
{
    // Device twips = (unit - ScaleLeft) x page width / ScaleWidth.
    const QSizeF page = pageTwips(m_pagePaper);
    // E.g. an A4 page 11905.5 twips wide with ScaleWidth 1190.55 gives sx 10, so one unit is ten
    // twips. With ScaleWidth 0 one unit stays one twip. The translate then maps ScaleLeft to the
    // page edge.
    const double sx = ScaleWidth > 0 ? page.width() / ScaleWidth : 1.0;
    const double sy = ScaleHeight > 0 ? page.height() / ScaleHeight : 1.0;
    QTransform t;
    t.scale(sx, sy);
    t.translate(-ScaleLeft, -ScaleTop);
    m_painter.setWorldTransform(t);
}

QPainter &PrintSurface::painter()
{
    if (!m_pageOpen)
        beginPage();
    else
        applyScale();
    return m_painter;
}

void PrintSurface::Print(const QString &text)
{
    QPainter &p = painter();
    // Points stay points whatever the scale's units.
    QFont f = TextMeasurer::fontForTwipsPainter(m_font, p);
    const QTransform t = p.worldTransform();
    // ys is how many device twips one vertical unit spans. E.g. with 2 twips a unit a 10-point
    // font is set to 5, and the transform draws it back at 10 points.
    const double ys = std::hypot(t.m12(), t.m22());
    if (ys > 0 && f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() / ys);
    p.setFont(f);
    p.setPen(Qt::black);
    const TextMeasurer m = TextMeasurer::of(m_font);
    // ascent and lineHeight are in twips, so dividing by ys puts the baseline one ascent below
    // CurrentY in units.
    p.drawText(QPointF(CurrentX, CurrentY + m.ascent() / ys), text);
    CurrentX = ScaleLeft;
    CurrentY += m.lineHeight() / ys;
}

void PrintSurface::Line(double x1, double y1, double x2, double y2, quint32 colour)
{
    QPainter &p = painter();
    QPen pen(colorFromBgr(colour));
    pen.setCosmetic(true);
    // A cosmetic pen keeps its width in device dots whatever the scale; any DrawStyle other than 0
    // draws dashed.
    pen.setWidth(std::max(1, DrawWidth));
    pen.setStyle(DrawStyle == 0 ? Qt::SolidLine : Qt::DashLine);
    p.setPen(pen);
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

bool PrintSurface::EndDoc(QString *error)
{
    // A document with nothing drawn still opens a page, so it comes out as one blank page.
    if (!m_pageOpen)
        beginPage();
    m_pageOpen = false;
    if (m_mode == Book)
        return true; // the next page starts at the next drawing
    m_painter.end();
    // Only Documents mode gets here, so m_page holds the document just ended.
    const QByteArray pdf = m_page->toPdf();
    m_page.reset();
    if (!m_sink)
        return true;
    return m_sink(pdf, m_pagePaper, error);
}

void PrintSurface::abortDocument()
{
    // A book keeps its pages, and with no page open there is nothing to drop.
    if (m_mode == Book || !m_pageOpen)
        return;
    m_painter.end();
    m_page.reset();
    m_pageOpen = false;
}

QByteArray PrintSurface::takeBook()
{
    if (m_mode != Book || !m_bookOpen)
        return {};
    m_painter.end();
    m_writer.reset();
    m_bookOpen = false;
    m_pageOpen = false;
    // Once the painter has ended and the writer is gone, the buffer holds the finished PDF.
    QByteArray pdf = m_buffer->data();
    m_buffer.reset();
    return pdf;
}
