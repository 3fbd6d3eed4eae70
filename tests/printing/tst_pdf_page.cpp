// The per-document PDF writer against Qt's own: the same drawing must come out with the same
// words in the same places and the same look, whatever it writes itself and whatever it leaves
// to Qt's writer.
#include "printing/PdfPage.h"

#include "printing/PdfText.h"
#include "ui/Code128.h"
#include "ui/FontResolver.h"
#include "ui/TextMeasurer.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QtTest>
#include <cmath>

namespace {

// A waybill-sized page: 228.6 x 139.7 mm.
const QSizeF kPage(12960, 7920);

// The page drawn by a recipe, then written both ways.
struct Written
{
    QByteArray own;
    QByteArray qt;
    bool itself = false;
};

Written write(const std::function<void(QPainter &)> &recipe)
{
    PdfPage page(kPage);
    {
        QPainter p(&page);
        recipe(p);
    }
    return {page.toPdf(), page.toPdfByQt(), page.writesItself()};
}

QVector<PdfText::Page> pagesOf(const QByteArray &pdf, const QTemporaryDir &dir, const QString &name)
{
    const QString file = dir.filePath(name + QStringLiteral(".pdf"));
    if (!PdfText::writeFile(file, pdf))
        return {};
    return PdfText::pages(file);
}

// The page as a grey picture at `dpi`.
QImage picture(const QByteArray &pdf, const QTemporaryDir &dir, const QString &name, int dpi)
{
    const QString file = dir.filePath(name + QStringLiteral(".pdf"));
    if (!PdfText::writeFile(file, pdf))
        return {};
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"), file,
                                              dir.filePath(name)});
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return {};
    return QImage(dir.filePath(name + QStringLiteral(".png"))).convertToFormat(QImage::Format_Grayscale8);
}

// Of the pixels inked in either of two pictures of one size, the share that differ clearly.
double differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    qint64 off = 0, ink = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar *p = a.constScanLine(y), *q = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            ink += p[x] < 128 || q[x] < 128;
            off += std::abs(int(p[x]) - int(q[x])) > 96;
        }
    }
    return ink ? double(off) / ink : 0;
}

// The printing's text: a font of the system's name at a size in points, drawn with its top at a
// place in twips, as the waybill painter draws it.
void text(QPainter &p, const QFont &font, double left, double top, const QString &s)
{
    p.setFont(TextMeasurer::fontForTwipsPainter(font, p));
    p.drawText(QPointF(left, top + TextMeasurer::of(font).ascent()), s);
}

} // namespace

class TstPdfPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameWordsAndLookAsQt_data();
    void sameWordsAndLookAsQt();
    void barcodeScans();
    void picturesGoThroughQt();
};

void TstPdfPage::initTestCase()
{
    VQPO_NEED_PDF_TOOLS();
}

void TstPdfPage::sameWordsAndLookAsQt_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("words");

    QTest::newRow("宋体") << "宋体" << false << false << "收件人 浙江省杭州市 0571-88880000 ABCxyz";
    QTest::newRow("黑体 bold") << "黑体" << true << false << "已验视 易碎轻放 No.12";
    QTest::newRow("宋体 bold") << "宋体" << true << false << "目的地 杭州 310012";
    QTest::newRow("楷体 italic") << "楷体" << false << true << "寄件人 签收 Qty:3";
    QTest::newRow("marks and accents") << "宋体" << false << false << "（备注）：¥128.00 Café Ångström ①②";
}

void TstPdfPage::sameWordsAndLookAsQt()
{
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QString, words);
    const QFont font = FontResolver::font(family, 14, bold, italic, false);
    const Written w = write([&](QPainter &p) {
        // The print's scale: units of twips from an origin 5 mm inside the page's corner.
        p.translate(7200 / 25.4, 7200 / 25.4);
        text(p, font, 1000, 1500, words);
        p.scale(1, 1.02);
        text(p, font, 1000, 3500, words);
    });
    QVERIFY(w.itself);
    QTemporaryDir dir;
    const QVector<PdfText::Page> own = pagesOf(w.own, dir, QStringLiteral("own"));
    const QVector<PdfText::Page> qt = pagesOf(w.qt, dir, QStringLiteral("qt"));
    QCOMPARE(own.size(), 1);
    QCOMPARE(qt.size(), 1);
    QCOMPARE(own.at(0).width, qt.at(0).width);
    QCOMPARE(own.at(0).words.size(), qt.at(0).words.size());
    for (qsizetype i = 0; i < qt.at(0).words.size(); ++i) {
        const PdfText::Word &a = own.at(0).words.at(i), &b = qt.at(0).words.at(i);
        QCOMPARE(a.text, b.text);
        QVERIFY2(std::abs(a.xMin - b.xMin) < 0.3 && std::abs(a.yMin - b.yMin) < 0.3,
                 qPrintable(QStringLiteral("%1 at %2,%3; Qt's at %4,%5").arg(a.text).arg(a.xMin).arg(a.yMin).arg(b.xMin).arg(b.yMin)));
    }
    // The glyphs themselves: both pictures alike but for the shading of a few edges.
    const double off = differing(picture(w.own, dir, QStringLiteral("own"), 150), picture(w.qt, dir, QStringLiteral("qt"), 150));
    QVERIFY2(off < 0.002, qPrintable(QString::number(off)));
}

void TstPdfPage::barcodeScans()
{
    const Written w = write([&](QPainter &p) {
        p.translate(7200 / 25.4, 7200 / 25.4);
        QPen pen(Qt::black);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.drawLine(QPointF(500, 500), QPointF(8000, 500));
        Code128_Bars(p, {-7200 / 25.4, -7200 / 25.4, 0, 0}, QStringLiteral("VQ2026030100"), 1000, 4500, 1400, false,
                     4400, nullptr);
    });
    QVERIFY(w.itself);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.pdf"));
    QVERIFY(PdfText::writeFile(file, w.own));
    QCOMPARE(PdfText::barcodes(file, 1, 300), QStringList{QStringLiteral("VQ2026030100")});
    const double off = differing(picture(w.own, dir, QStringLiteral("own"), 150), picture(w.qt, dir, QStringLiteral("qt"), 150));
    QVERIFY2(off < 0.002, qPrintable(QString::number(off)));
}

void TstPdfPage::picturesGoThroughQt()
{
    // A picture is Qt's writer's to write: the document still holds it and the words.
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::black);
    const QFont font = FontResolver::font(QStringLiteral("宋体"), 12);
    const Written w = write([&](QPainter &p) {
        text(p, font, 1000, 1000, QStringLiteral("带图片的面单"));
        p.drawImage(QRectF(3000, 3000, 1440, 1440), logo);
    });
    QVERIFY(!w.itself);
    QTemporaryDir dir;
    const QVector<PdfText::Page> pages = pagesOf(w.own, dir, QStringLiteral("picture"));
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages.at(0).find(QStringLiteral("带图片的面单")));
    const QImage shown = picture(w.own, dir, QStringLiteral("picture"), 72);
    // The black square 1 inch wide stands 3000 twips (150 pt) from the corner.
    QVERIFY(!shown.isNull());
    QCOMPARE(qGray(shown.pixel(185, 185)), 0);
}

QTEST_MAIN(TstPdfPage)
#include "tst_pdf_page.moc"
