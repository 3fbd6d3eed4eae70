/*
 * Drives a PrintSurface the way form-printing code does: it sets the paper, font, scale and
 * current position, calls Print and Line, and then checks the PDF it produces. In the default mode
 * each EndDoc hands one finished PDF and its paper to the callback given to setDocumentSink. In
 * Book mode the pages collect inside the surface, and takeBook returns them as one PDF. Two tests
 * write the bytes to a temporary file and read word positions back through PdfText, and
 * initTestCase runs VQPO_NEED_PDF_TOOLS before them.
 */
#include "printing/PrintSurface.h"

#include "printing/PdfText.h"
#include "ui/BarcodeLabel.h"
#include "ui/Code128.h"

#include <QtTest>
#include <cmath>

class TstPrintSurface : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void documentsGoToTheSink();
    void textAndScaleOrigin();
    void bookOfPages();
};

void TstPrintSurface::initTestCase()
{
    VQPO_NEED_PDF_TOOLS();
}

void TstPrintSurface::documentsGoToTheSink()
{
    PrintSurface surface;
    QList<QByteArray> sent;
    QList<Cups::Paper> papers;
    // The sink returns true so that EndDoc reports success; the QString pointer argument is not
    // used here.
    surface.setDocumentSink([&](const QByteArray &pdf, const Cups::Paper &paper, QString *) {
        sent << pdf;
        papers << paper;
        return true;
    });
    surface.SetPaperSize(1, 1397, 2286);
    surface.setFont(QStringLiteral("宋体"), 10, false, false, false);
    surface.Print(QStringLiteral("一"));
    QVERIFY(surface.EndDoc());
    // A document on which nothing is drawn is still one page.
    QVERIFY(surface.EndDoc());
    // Text drawn after the second EndDoc is discarded by abortDocument, so the sink is still
    // called only twice.
    surface.Print(QStringLiteral("dropped"));
    surface.abortDocument();
    QCOMPARE(sent.size(), 2);
    // SetPaperSize(1, 1397, 2286) reaches the sink as width 2286 and length 1397.
    QCOMPARE(papers.at(0).width, 2286);
    QCOMPARE(papers.at(0).length, 1397);
    QVERIFY(sent.at(0).startsWith("%PDF"));
}

void TstPrintSurface::textAndScaleOrigin()
{
    // The scale's origin 5 mm inside the corner, units of twips over a page of the form's size:
    // a text at ScaleLeft + 1000, ScaleTop + 2000 stands 1000 twips from the left edge and its
    // top 2000 from the top edge.
    PrintSurface surface;
    QByteArray pdf;
    surface.setDocumentSink([&](const QByteArray &d, const Cups::Paper &, QString *) {
        pdf = d;
        return true;
    });
    surface.SetPaperSize(1, 1397, 2286);
    // 7200 / 25.4 is 5 mm in twips at 1440 per inch, about 283.46.
    surface.ScaleLeft = -7200 / 25.4;
    surface.ScaleTop = -7200 / 25.4;
    // 12960 by 7920 twips is 648 by 396 points at 20 twips per point, which is the page size
    // checked below.
    surface.ScaleWidth = 12960;
    surface.ScaleHeight = 7920;
    surface.setFont(QStringLiteral("宋体"), 12, false, false, false);
    surface.CurrentX = surface.ScaleLeft + 1000;
    surface.CurrentY = surface.ScaleTop + 2000;
    surface.Print(QStringLiteral("ABC收件人"));
    surface.Line(surface.ScaleLeft + 100, surface.ScaleTop + 100, surface.ScaleLeft + 5000, surface.ScaleTop + 100);
    QVERIFY(surface.EndDoc());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.pdf"));
    QVERIFY(PdfText::writeFile(file, pdf));
    const QVector<PdfText::Page> pages = PdfText::pages(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY(std::abs(pages.at(0).width - 648) < 0.5);
    QVERIFY(std::abs(pages.at(0).height - 396) < 0.5);
    const PdfText::Word *w = pages.at(0).find(QStringLiteral("ABC收件人"));
    QVERIFY(w);
    // 1000 twips from the left edge is 1000 / 20 = 50 points, and a top at 2000 twips is 100
    // points; the vertical check allows 1 point of slack.
    QVERIFY2(std::abs(w->xMin - 50) < 0.5, qPrintable(QString::number(w->xMin)));
    QVERIFY2(std::abs(w->yMin - 100) < 1.0, qPrintable(QString::number(w->yMin)));
}

void TstPrintSurface::bookOfPages()
{
    // No sink is set in Book mode; each EndDoc closes one page, and takeBook returns all three
    // pages as one PDF.
    PrintSurface surface(PrintSurface::Book);
    surface.SetPaperSize(1, 1397, 2286);
    surface.setFont(QStringLiteral("黑体"), 10, false, false, false);
    for (int i = 0; i < 3; ++i) {
        surface.CurrentX = 1440;
        surface.CurrentY = 1440;
        surface.Print(QStringLiteral("第%1页").arg(i + 1));
        QVERIFY(surface.EndDoc());
    }
    const QByteArray pdf = surface.takeBook();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("b.pdf"));
    QVERIFY(PdfText::writeFile(file, pdf));
    const QVector<PdfText::Page> pages = PdfText::pages(file);
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages.at(2).find(QStringLiteral("第3页")));
}

QTEST_MAIN(TstPrintSurface)
#include "tst_print_surface.moc"
