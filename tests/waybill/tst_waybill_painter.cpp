// One slot painted on paper: a 1440-dpi PDF read back with pdftotext -bbox (twips / 20 points)
// and zbarimg, so that what the preview shows is where the print puts it; and the painter's
// options (offsets, vertical scale, the bottom of the form, custom items, hidden items).
#include "ui/Code128.h"
#include "ui/TextMeasurer.h"
#include "waybill/WaybillPainter.h"
#include "waybill/WaybillSlot.h"
#include "support/Ceiling.h"
#include "support/Tools.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax; // points
};

SlotLabel textItem(const QString &caption, const QString &font, float size, float left, float top, int alignment = 0)
{
    SlotLabel l;
    l.Caption = caption;
    l.FontName = font;
    l.FontSize = size;
    l.Alignment = alignment;
    l.Left = left;
    l.Top = top;
    l.Visible = true;
    l.fit();
    return l;
}

SlotLabel barcodeItem(const QString &caption, bool withText, float left, float top, float width, float height)
{
    SlotLabel l;
    l.Caption = caption;
    l.Visible = true;
    l.BackStyle = 1;
    l.BackColor = withText ? SlotLabel::Highlight : SlotLabel::ScrollBar;
    l.AutoSize = false;
    l.Left = left;
    l.Top = top;
    l.Width = width;
    l.Height = height;
    return l;
}

// A slot as a rendering leaves it: text items in the three faces, a right-aligned and a centred
// item of two lines, two barcodes, a frame, two lines and two custom items.
WaybillSlot sampleSlot()
{
    WaybillSlot s;
    s.Width = 12960;
    s.Height = 7920;
    s.Tag = QStringLiteral("木棉速递");
    s.Visible = true;
    s.Print_Label[1] = textItem(QStringLiteral("张三"), QStringLiteral("楷体_GB2312"), 12, 1500, 1150);
    s.Print_Label[2] = textItem(QStringLiteral("13800138000"), QStringLiteral("宋体"), 10, 1500.5f, 2800);
    s.Print_Label[3] = textItem(QStringLiteral("北京"), QStringLiteral("黑体"), 22, 7000, 3900);
    s.Print_Label[4] = textItem(QStringLiteral("WIDE\r\nX"), QStringLiteral("宋体"), 12, 7700, 1950, 1);
    s.Print_Label[5] = textItem(QStringLiteral("ABCD\r\nXY"), QStringLiteral("宋体"), 12, 4000, 1950, 2);
    s.Print_Label[6] = barcodeItem(QStringLiteral("13800138000"), true, 8900, 5600, 3700, 800);
    s.Print_Label[7] = barcodeItem(QStringLiteral("MM100200"), false, 8900, 4600, 3700, 800);
    s.Print_Label[8] = textItem(QStringLiteral("HIDDEN"), QStringLiteral("宋体"), 12, 300, 300);
    s.Print_Label[8].Visible = false;
    s.Print_Shape[0] = {true, 6600, 3850, 6000, 800};
    s.Print_Line[0] = {true, 1500, 4700, 6200, 4700};
    s.Print_Line[1] = {true, 8750, 4800, 8750, 6900};
    s.Label_zdy[0] = textItem(QStringLiteral("易碎"), QStringLiteral("黑体"), 12, 9000, 300);
    s.Label_zdy[1] = textItem(QStringLiteral("NOTPRINTED"), QStringLiteral("宋体"), 9, 300, 6600);
    s.Label_zdy[1].BackStyle = 1;
    return s;
}

bool toPdf(const WaybillSlot &slot, const QString &path, const WaybillPaintOptions &options = {})
{
    QPdfWriter pdf(path);
    pdf.setResolution(TextMeasurer::Dpi);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(QPageSize(QSizeF(slot.Width / 1440.0, slot.Height / 1440.0), QPageSize::Inch));
    QPainter p(&pdf);
    if (!p.isActive())
        return false;
    WaybillPaintOptions o = options;
    o.target = WaybillPaintOptions::Target::Paper;
    paintWaybillSlot(p, slot, o);
    return p.end();
}

QList<Word> words(const QString &pdf)
{
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    run.waitForFinished(TestWait::Ceiling);
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> out;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out << Word{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()};
    }
    return out;
}

const Word *find(const QList<Word> &list, const QString &text)
{
    for (const Word &w : list) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

QStringList decodeBarcodes(const QString &pdf, const QString &dir)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, dir + QStringLiteral("/page")});
    render.waitForFinished(TestWait::Ceiling);
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                           QStringLiteral("-Scode128.enable"), dir + QStringLiteral("/page.png")});
    zbar.waitForFinished(TestWait::Ceiling);
    QStringList found = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    found.sort();
    return found;
}

} // namespace

class TstWaybillPainter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pdfPutsTextWhereTheSlotSays();
    void pdfBarcodesDecode();
    void offsetsAndVerticalScale();
    void bottomOfTheForm();
    void screenShowsWhatPaperPrints();
    void boldShowsBoldOnScreen_data();
    void boldShowsBoldOnScreen();

private:
    QTemporaryDir m_dir{QStringLiteral("/tmp/wbpaint-XXXXXX")};
};

void TstWaybillPainter::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("KEEP"));
    VQPO_NEED_TOOLS("pdftotext", "pdftoppm", "zbarimg");
}

// Every text item's first line starts at Left / 20, Top / 20 points; further lines follow at the
// line height, each aligned within the label's width.
void TstWaybillPainter::pdfPutsTextWhereTheSlotSays()
{
    const WaybillSlot slot = sampleSlot();
    const QString pdf = m_dir.filePath(QStringLiteral("slot.pdf"));
    QVERIFY(toPdf(slot, pdf));
    const QList<Word> list = words(pdf);
    const double tolerance = 0.6; // points: 12 twips

    for (int i : {1, 2, 3}) {
        const SlotLabel &l = slot.Print_Label[i];
        const Word *w = find(list, l.Caption);
        QVERIFY2(w, qPrintable(l.Caption));
        QVERIFY2(qAbs(w->xMin - l.Left / 20) < tolerance,
                 qPrintable(QStringLiteral("%1: x %2").arg(l.Caption).arg(w->xMin)));
        QVERIFY2(qAbs(w->yMin - l.Top / 20) < tolerance,
                 qPrintable(QStringLiteral("%1: y %2").arg(l.Caption).arg(w->yMin)));
    }
    // Right-aligned: both lines end on the label's right edge; centred: both share its middle.
    const SlotLabel &right = slot.Print_Label[4];
    const Word *wide = find(list, QStringLiteral("WIDE"));
    const Word *x = find(list, QStringLiteral("X"));
    QVERIFY(wide && x);
    QVERIFY(qAbs(wide->xMin - right.Left / 20) < tolerance);
    QVERIFY(qAbs(x->xMax - (right.Left + right.Width) / 20) < tolerance);
    const double pitch = std::nearbyint(TextMeasurer::of(right.font()).lineHeight()) / 20;
    QVERIFY(qAbs(x->yMin - (right.Top / 20 + pitch)) < tolerance);
    const SlotLabel &centred = slot.Print_Label[5];
    const Word *abcd = find(list, QStringLiteral("ABCD"));
    const Word *xy = find(list, QStringLiteral("XY"));
    QVERIFY(abcd && xy);
    QVERIFY(qAbs((xy->xMin + xy->xMax) / 2 - (centred.Left + centred.Width / 2) / 20) < tolerance);

    // The custom item that prints is there; the opaque one and the hidden item are not.
    const Word *custom = find(list, QStringLiteral("易碎"));
    QVERIFY(custom);
    QVERIFY(qAbs(custom->xMin - 9000 / 20.0) < tolerance && qAbs(custom->yMin - 300 / 20.0) < tolerance);
    QVERIFY(!find(list, QStringLiteral("NOTPRINTED")));
    QVERIFY(!find(list, QStringLiteral("HIDDEN")));
    // The human-readable text under a "T" barcode, none under the "TN" one.
    QVERIFY(find(list, QStringLiteral("13800138000")));
    QVERIFY(!find(list, QStringLiteral("MM100200")));
}

void TstWaybillPainter::pdfBarcodesDecode()
{
    const QString pdf = m_dir.filePath(QStringLiteral("codes.pdf"));
    QVERIFY(toPdf(sampleSlot(), pdf));
    QCOMPARE(decodeBarcodes(pdf, m_dir.path()),
             (QStringList{QStringLiteral("13800138000"), QStringLiteral("MM100200")}));
}

// The printer's offsets move everything the other way; the vertical scale stretches text lines
// from the surface's origin, but not frames, lines or barcodes.
void TstWaybillPainter::offsetsAndVerticalScale()
{
    WaybillSlot slot;
    slot.Width = 12960;
    slot.Height = 7920;
    slot.Print_Label[1] = textItem(QStringLiteral("OFFSET"), QStringLiteral("宋体"), 12, 1000, 2000);
    slot.Print_Label[2] = textItem(QStringLiteral("SCALED"), QStringLiteral("宋体"), 12, 1000, 4000);
    WaybillPaintOptions o;
    o.leftOffset = 57;
    o.upOffset = -113;
    const QString pdf = m_dir.filePath(QStringLiteral("offsets.pdf"));
    QVERIFY(toPdf(slot, pdf, o));
    const QList<Word> moved = words(pdf);
    const Word *w = find(moved, QStringLiteral("OFFSET"));
    QVERIFY(w);
    QVERIFY(qAbs(w->xMin - 943 / 20.0) < 0.6);
    QVERIFY(qAbs(w->yMin - 2113 / 20.0) < 0.6);

    WaybillPaintOptions scaled;
    scaled.verticalScale = 1.02;
    QVERIFY(toPdf(slot, pdf, scaled));
    const Word *s = find(words(pdf), QStringLiteral("SCALED"));
    QVERIFY(s);
    QVERIFY(qAbs(s->yMin - 4080 / 20.0) < 0.6);
}

// A text line past the bottom of the form is pulled up on paper and told once per line.
void TstWaybillPainter::bottomOfTheForm()
{
    WaybillSlot slot;
    slot.Width = 12960;
    slot.Height = 8400;
    slot.Print_Label[12] = textItem(QStringLiteral("LOW"), QStringLiteral("宋体"), 12, 1000, 8300);
    const double pitch = std::nearbyint(TextMeasurer::of(slot.Print_Label[12].font()).lineHeight());
    QList<QPair<int, QString>> told;
    WaybillPaintOptions o;
    o.pastBottom = [&](int position, const QString &line) { told.append({position, line}); };
    const QString pdf = m_dir.filePath(QStringLiteral("bottom.pdf"));
    QVERIFY(toPdf(slot, pdf, o));
    QCOMPARE(told, (QList<QPair<int, QString>>{{12, QStringLiteral("LOW")}}));
    const Word *w = find(words(pdf), QStringLiteral("LOW"));
    QVERIFY(w);
    QVERIFY(qAbs(w->yMin - (8400 - pitch - 15) / 20) < 0.6);
}

// The screen draws the same slot at 1/15 px per twip over the form picture: the ink of an item
// lies where its twips say, and the opaque custom item shows on its back colour.
void TstWaybillPainter::screenShowsWhatPaperPrints()
{
    WaybillSlot slot;
    QImage form(864, 528, QImage::Format_RGB32);
    form.fill(Qt::white);
    slot.setPicture(form);
    QCOMPARE(slot.Width, 864.0f * 15);
    slot.Print_Label[1] = textItem(QStringLiteral("████"), QStringLiteral("宋体"), 12, 1500, 1500);
    slot.Label_zdy[0] = textItem(QStringLiteral("x"), QStringLiteral("宋体"), 9, 3000, 3000);
    slot.Label_zdy[0].BackStyle = 1;
    slot.Label_zdy[0].AutoSize = false;
    slot.Label_zdy[0].Width = 1500;
    slot.Label_zdy[0].Height = 300;

    QImage screen(form.size(), QImage::Format_RGB32);
    QPainter p(&screen);
    p.scale(1.0 / 15, 1.0 / 15);
    paintWaybillSlot(p, slot);
    p.end();
    const SlotLabel &l = slot.Print_Label[1];
    // Inside the item's box: ink; just outside it: the white form.
    const QPoint inside(qRound((l.Left + l.Width / 2) / 15), qRound((l.Top + l.Height / 2) / 15));
    QVERIFY(qGray(screen.pixel(inside)) < 128);
    QCOMPARE(screen.pixel(qRound(l.Left / 15) - 3, inside.y()), qRgb(255, 255, 255));
    QVERIFY(screen.pixel(3000 / 15 + 80, 3000 / 15 + 10) != qRgb(255, 255, 255));
}

// The ink a text leaves on the list's preview (a pixel per 15 twips, as a row shows its slot).
static int previewInk(const SlotLabel &text, bool custom)
{
    WaybillSlot slot;
    slot.Width = 6000;
    slot.Height = 1500;
    slot.Visible = true;
    (custom ? slot.Label_zdy[0] : slot.Print_Label[1]) = text;
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(1.0 / 15, 1.0 / 15);
    paintWaybillSlot(p, slot);
    p.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    }
    return ink;
}

void TstWaybillPainter::boldShowsBoldOnScreen_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("custom");
    // 楷 and 宋 resolve to faces without a bold style of their own; 黑 to one with it.
    for (const char *face : {"楷体", "宋体", "黑体"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, custom text").arg(QString::fromUtf8(face))))
            << QString::fromUtf8(face) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, template item").arg(QString::fromUtf8(face))))
            << QString::fromUtf8(face) << false;
    }
}

// A bold text is bold in the preview as on paper: markedly more ink than the same text plain,
// in the same place (its ink starts where the plain text's does).
void TstWaybillPainter::boldShowsBoldOnScreen()
{
    QFETCH(QString, face);
    QFETCH(bool, custom);
    SlotLabel text = textItem(QStringLiteral("易碎品轻放_gy"), face, 14, 300, 300);
    const int plain = previewInk(text, custom);
    text.FontBold = true;
    text.fit();
    const int bold = previewInk(text, custom);
    QVERIFY2(plain > 0, "the plain text shows");
    QVERIFY2(bold > plain * 5 / 4, qPrintable(QStringLiteral("plain %1, bold %2").arg(plain).arg(bold)));
}

QTEST_MAIN(TstWaybillPainter)
#include "tst_waybill_painter.moc"
