#pragma once

#include "printing/Cups.h"

#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>

class PdfPage;
class QPdfWriter;
class QBuffer;

// The printer as a drawing surface, as the print run uses it: a paper size for the next
// document, a scale (ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight in twips: the printable area,
// here the whole page, spans ScaleWidth x ScaleHeight units from ScaleLeft, ScaleTop), a current
// position, a font, text and lines, and EndDoc, which ends one document.
//
// A document is drawn onto a PDF device of 1440 dots per inch (one dot a twip). Each document
// is either handed over on its own at EndDoc (Documents: one PDF each, for one spooler job
// each, written by PdfPage), or added as pages to one PDF of Qt's writer (Book: the benchmark
// and the tests that look at pages).
class PrintSurface
{
public:
    enum Mode { Documents, Book };
    // Told each finished document (Documents mode): its PDF and its paper. Returns false, with
    // an error text, when the document could not be handed on.
    using DocumentSink = std::function<bool(const QByteArray &pdf, const Cups::Paper &paper, QString *error)>;

    explicit PrintSurface(Mode mode = Documents);
    ~PrintSurface();
    PrintSurface(const PrintSurface &) = delete;
    PrintSurface &operator=(const PrintSurface &) = delete;

    void setDocumentSink(DocumentSink sink) { m_sink = std::move(sink); }
    // Book mode: the PDF of every page so far (ends the book; later pages start a new one).
    QByteArray takeBook();

    // The paper of the documents that start from now on (tenths of a millimetre). Returns true.
    bool SetPaperSize(int orientation, int length, int width);
    const Cups::Paper &paper() const { return m_paper; }

    // The scale: twips; ScaleLeft and ScaleTop are the coordinates of the printable area's left
    // and top edges, ScaleWidth and ScaleHeight its size in units.
    double ScaleLeft = 0;
    double ScaleTop = 0;
    double ScaleWidth = 0;  // 0: the page's width in twips
    double ScaleHeight = 0; // 0: the page's height in twips
    double CurrentX = 0;
    double CurrentY = 0;
    int DrawWidth = 1;
    int DrawStyle = 0;

    // Font by name and size in points; the name is found among the installed families.
    void setFont(const QString &name, double size, bool bold, bool italic, bool underline);
    void setFont(const QFont &font);
    const QFont &font() const { return m_font; }
    double FontSize() const;

    // Prints a text with its top at CurrentY and its left at CurrentX; then CurrentX goes back
    // to ScaleLeft and CurrentY one line down.
    void Print(const QString &text);
    // A line in a colour (&HBBGGRR&) between two points of the scale.
    void Line(double x1, double y1, double x2, double y2, quint32 colour = 0);

    // The painter of the page in progress, in the scale's units (begins a page when none is).
    QPainter &painter();
    // Whether something was drawn since the last EndDoc.
    bool hasPage() const { return m_pageOpen; }

    // Ends the document in progress: hands it to the sink (Documents) or closes its page (Book).
    // A document on which nothing was drawn is still one (blank) page. Returns false, with the
    // sink's error, when the document could not be handed on.
    bool EndDoc(QString *error = nullptr);

    // Drops the document in progress unsent (Documents mode; a book keeps its pages).
    void abortDocument();

    // The scale origin the print runs use: 5 mm inside the printable corner.
    static constexpr double OriginInside = -7200 / 25.4;
    // Twips as tenths of a millimetre (15 twips a pixel, 96 pixels an inch), halves to even;
    // raises overflow (6) beyond 16 bits.
    static int tenthsOfMm(double twips);

    // The page size in twips of a paper.
    static QSizeF pageTwips(const Cups::Paper &paper);

private:
    void beginPage();
    void applyScale();

    Mode m_mode;
    Cups::Paper m_paper;
    Cups::Paper m_pagePaper;
    QFont m_font;
    DocumentSink m_sink;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PdfPage> m_page; // Documents: the document in progress
    QPainter m_painter;
    bool m_bookOpen = false;
    bool m_pageOpen = false;
    QByteArray m_bookData;
};
