/*
 * Checks the Code 128 encoder and its drawing. Symbol values, the pattern table and the module
 * size are compared with fixed data. Code128_Bars paints into images whose pixels are twips, so
 * rows of pixels can be read back as bar runs measured in twips. TestLabel stands in for the
 * preview item: it records each caption it is asked to show and returns a fixed text height.
 * errorNumber turns a thrown VbError into its number, and the last test saves a 600-dpi rendering
 * that zbarimg must read back as the normalised text.
 */
#include "ui/BarcodeLabel.h"
#include "ui/Code128.h"

#include "common/VbError.h"
#include "support/Ceiling.h"
#include "support/Tools.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A preview item stand-in: records the captions it is given and reports a fixed text height.
class TestLabel : public BarcodeLabel
{
public:
    // The default 240 twips is 12 points; textUnderBars passes it explicitly because it works out
    // where the bars end from it.
    explicit TestLabel(int textHeight = 240)
        : m_textHeight(textHeight)
    {
        m_font.setPointSizeF(9);
    }
    // Draws nothing itself, so any pixels under the bars come from Code128_Bars, which is given
    // font() below.
    int showCaption(const QString &caption) override
    {
        captions.append(caption);
        return m_textHeight;
    }
    QFont font() const override { return m_font; }
    QStringList captions;

private:
    int m_textHeight;
    QFont m_font;
};

// One pixel per twip.
QImage twipImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 1440 twips per inch over 0.0254 m per inch gives 56693 dots per metre, so the image reports
    // 1440 dpi and fonts sized in points come out in twips, just as coordinates do.
    const int dpm = qRound(1440 / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

bool dark(const QImage &image, int x, int y)
{
    // Antialiased edge pixels count as dark only when their gray level is below the midpoint 128.
    return qGray(image.pixel(x, y)) < 128;
}

// The dark runs of one row as [first, last] columns.
QVector<QPair<int, int>> darkRuns(const QImage &image, int y)
{
    QVector<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (!dark(image, x, y))
            continue;
        int end = x;
        while (end + 1 < image.width() && dark(image, end + 1, y))
            ++end;
        runs.append({x, end});
        // Jumping to the run's end lets the loop's increment resume at the first light pixel after
        // it.
        x = end;
    }
    return runs;
}

// Returns 0 when f finishes without throwing; exceptions other than VbError pass through.
int errorNumber(const std::function<void()> &f)
{
    try {
        f();
    } catch (const VbError &e) {
        return e.number();
    }
    return 0;
}

} // namespace

class TstCode128 : public QObject
{
    Q_OBJECT
private slots:
    void symbolValues_data();
    void symbolValues();
    void charactersOutsideSetB();
    void patternTable();
    void moduleSize_data();
    void moduleSize();
    void barGeometry();
    void textUnderBars();
    void blankTextDrawsNothing();
    void failureKeepsWhatWasDrawn();
    void decodes_data();
    void decodes();
};

void TstCode128::symbolValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("values");
    // Blanks are dropped before encoding, so nothing is left, not even a start or a stop symbol.
    QTest::newRow("blanks") << "   " << QVector<int>{};
    // Start B (104), A = 33 and B = 34, then 99 switches to set C for the pair 12; the check is
    // (104 + 33·1 + 34·2 + 99·3 + 12·4) mod 103 = 550 mod 103 = 35, then stop 106.
    QTest::newRow("ab 12") << "ab 12" << QVector<int>{104, 33, 34, 99, 12, 35, 106};
    // An odd run of digits starts in set C (105) with the pairs 12 and 34, then 100 switches to
    // set B for the last 5 (value 21); the check is (105 + 12 + 68 + 300 + 84) mod 103 = 54.
    QTest::newRow("12345") << "12345" << QVector<int>{105, 12, 34, 100, 21, 54, 106};
    QTest::newRow("A12B") << "A12B" << QVector<int>{104, 33, 99, 12, 100, 34, 14, 106};
    // A single digit stays in set B: 23 is "7", and the check is (104 + 23) mod 103 = 24.
    QTest::newRow("7") << "7" << QVector<int>{104, 23, 24, 106};
    QTest::newRow("123") << "123" << QVector<int>{105, 12, 100, 19, 65, 106};
    QTest::newRow("1234") << "1234" << QVector<int>{105, 12, 34, 82, 106};
    // Unit by unit, each half of the pair is a character the code page lacks: "?".
    QTest::newRow("emoji") << QStringLiteral("A😀") << QVector<int>{104, 33, 31, 31, 86, 106};
    // 104 + 58 x (1 + ... + 44) = 57524: past 16 bits, 57524 mod 103 = 50.
    QVector<int> z{104};
    // 58 is "Z" in set B, its character code less 32.
    z += QVector<int>(44, 58);
    z += {50, 106};
    QTest::newRow("44 letters") << QString(44, u'Z') << z;
}

void TstCode128::symbolValues()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, values);
    QCOMPARE(Code128::symbolValues(text), values);
}

void TstCode128::charactersOutsideSetB()
{
    // A tab lies below set B's range and Chinese characters lie above it; each raises
    // VbErr::Subscript, whether alone, between letters or after digits.
    for (const QString &text : {QStringLiteral("快递"), QStringLiteral("A\tB"), QStringLiteral("12中")})
        QCOMPARE(errorNumber([&] { Code128::symbolValues(text); }), int(VbErr::Subscript));
    // normalise drops every blank and upper-cases letters, which is why "ab 12" encodes as AB12.
    QCOMPARE(Code128::normalise(QStringLiteral(" sf 12 ab ")), QStringLiteral("SF12AB"));
}

void TstCode128::patternTable()
{
    QCOMPARE(Code128::pattern(0), QStringLiteral("bbsbbssbbss"));
    // Stop is the only 13-module pattern, so the loop below ends at 105.
    QCOMPARE(Code128::pattern(Code128::Stop), QStringLiteral("bbsssbbbsbsbb"));
    QSet<QString> seen;
    for (int v = 0; v <= 105; ++v) {
        const QString p = Code128::pattern(v);
        QCOMPARE(p.size(), 11);
        QVERIFY(p.startsWith(u'b') && p.endsWith(u's'));
        // Each "bs" marks a bar followed by a space; since a pattern starts on a bar and ends on a
        // space, three of them mean exactly three bars and three spaces.
        QCOMPARE(p.count(QStringLiteral("bs")), 3); // three bars, three spaces
        seen.insert(p);
    }
    // 106 distinct strings: no two values share a pattern.
    QCOMPARE(seen.size(), 106);
    QCOMPARE(errorNumber([] { Code128::pattern(-1); }), int(VbErr::Subscript));
    QCOMPARE(errorNumber([] { Code128::pattern(107); }), int(VbErr::Subscript));
}

void TstCode128::moduleSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("q");
    // 1760 twips over 10 characters is 176 twips each. Every expected size is a multiple of 4 and
    // none is below 4; 2200 and 2201 straddle the step from 8 to 12.
    QTest::newRow("1760 / 10") << 1760 << 10 << 8;
    QTest::newRow("2200 / 10 rounds down") << 2200 << 10 << 8;
    QTest::newRow("2201 / 10 rounds up") << 2201 << 10 << 12;
    QTest::newRow("441 / 10") << 441 << 10 << 4;
    // Would round to 0 and draw every bar at the start point.
    QTest::newRow("440 / 10") << 440 << 10 << 4;
    QTest::newRow("100 / 20") << 100 << 20 << 4;
    // Zero width still yields the smallest size.
    QTest::newRow("0 / 5") << 0 << 5 << 4;
}

void TstCode128::moduleSize()
{
    QFETCH(int, width);
    QFETCH(int, length);
    QFETCH(int, q);
    QCOMPARE(Code128::moduleSize(width, length), q);
}

void TstCode128::barGeometry()
{
    // "7" at q = 8: symbols 104, 23, check 24, stop; 46 modules of 16 twips.
    QImage image = twipImage(1200, 700);
    QPainter painter(&image);
    Code128Placement at;
    at.scaleLeft = 20.5; // 20.5 + 300 - 57 = 263.5, to the even 264
    at.scaleTop = 10;
    at.leftOffset = 57;
    at.upOffset = -113;
    Code128_Bars(painter, at, QStringLiteral("7"), 300, 200, 300, false, 176, nullptr);
    painter.end();

    // y0 is scaleTop 10 plus top 200 less upOffset -113, which gives 323; x0 is the 264 traced
    // above. Every expected run starts on a multiple of the 16-twip module (0, 48, 96, 176 and so
    // on).
    const int x0 = 264, y0 = 323;
    const QVector<QPair<int, int>> expected = {{0, 24},    {48, 56},   {96, 104},  {176, 216}, {240, 264},
                                               {288, 328}, {352, 392}, {416, 424}, {464, 488}, {528, 552},
                                               {608, 648}, {672, 680}, {704, 736}};
    // The middle row, 150 twips into the 300-twip bars, stays clear of their top and bottom edges.
    QVector<QPair<int, int>> runs = darkRuns(image, y0 + 150);
    for (auto &r : runs)
        r = {r.first - x0, r.second - x0};
    QCOMPARE(runs, expected);
    QVERIFY(dark(image, x0, y0) && dark(image, x0, y0 + 299));
    // The bars cover rows y0 to y0 + 299, with nothing above them and nothing at y0 + 301.
    QVERIFY(!dark(image, x0, y0 - 1) && !dark(image, x0, y0 + 301));
}

void TstCode128::textUnderBars()
{
    QImage image = twipImage(3600, 900);
    QPainter painter(&image);
    TestLabel label(240);
    // AB12 in a 1600-twip box: q = 20, seven symbols of 40-twip modules.
    Code128_Bars(painter, {}, QStringLiteral("ab 12"), 100, 100, 600, true, 1600, &label);
    painter.end();

    QCOMPARE(label.captions, QStringList{QStringLiteral("AB12")});
    // Seven symbols make 7 × 11 + 2 = 79 modules of 40 twips; this point lies 10 twips inside the
    // last module, in the stop's final bar.
    const int lastBar = 100 + 79 * 40 - 10;
    // With a caption, the checks put the bars' bottom between 360 and 362 twips down, which
    // matches the 600-twip height less the 240 twips the label reports.
    QVERIFY(dark(image, lastBar, 100) && dark(image, lastBar, 100 + 359));
    QVERIFY(!dark(image, lastBar, 100 + 362));
    // The text line starts at the symbol's left edge, under the bars.
    int textPixels = 0;
    // Dark pixels here come from the caption, since TestLabel draws nothing.
    for (int y = 100 + 361; y < 100 + 600; ++y)
        for (int x = 100; x < 1000; ++x)
            textPixels += dark(image, x, y);
    QVERIFY(textPixels > 100);
    for (int y = 0; y < image.height(); ++y) // no quiet zone: nothing left of the start point
        QVERIFY(!dark(image, 99, y));
}

void TstCode128::blankTextDrawsNothing()
{
    QImage image = twipImage(400, 400);
    QPainter painter(&image);
    TestLabel label;
    Code128_Bars(painter, {}, QStringLiteral("   "), 10, 10, 300, true, 300, &label);
    painter.end();
    // Blank text normalises to nothing, so no caption is asked for and no row has a dark pixel.
    QVERIFY(label.captions.isEmpty());
    for (int y = 0; y < image.height(); ++y)
        QVERIFY(darkRuns(image, y).isEmpty());
}

void TstCode128::failureKeepsWhatWasDrawn()
{
    QImage image = twipImage(1200, 400);
    QPainter painter(&image);
    TestLabel label;
    const int number =
        errorNumber([&] { Code128_Bars(painter, {}, QStringLiteral("a快"), 50, 50, 300, true, 500, &label); });
    painter.end();
    QCOMPARE(number, int(VbErr::Subscript));
    // The caption, upper-cased with the Chinese character kept, is shown before encoding fails on
    // that character.
    QCOMPARE(label.captions, QStringList{QStringLiteral("A快")});
    // The start symbol and the A were drawn before the failing character.
    QVERIFY(darkRuns(image, 100).size() >= 6);
}

void TstCode128::decodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withText");
    QTest::addColumn<int>("widthPerChar"); // twips of item width per character
    QTest::newRow("odd digits") << "12345" << false << 176;
    QTest::newRow("even digits") << "1234567890" << false << 176;
    QTest::newRow("letters") << "waybill" << false << 176;
    QTest::newRow("mixed") << "A12B" << true << 176;
    QTest::newRow("mixed with blanks") << "sf 1234 5678 x9" << true << 176;
    QTest::newRow("printable ASCII") << QStringLiteral(
                                            "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`{|}~")
                                     << false << 176;
    QString pairs;
    for (int i = 0; i < 100; ++i)
        pairs += QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    // 200 digits cover every set C value from 00 to 99, at half the usual width per character.
    QTest::newRow("every digit pair") << pairs << false << 88;
    // As in the 44-letter row, the check sum runs past 16 bits: 104 + 58 × 1830 = 106244.
    QTest::newRow("60 letters") << QString(60, u'Z') << false << 88;
    // The longest order mark a waybill carries.
    QString longest;
    while (longest.size() < 100)
        longest += QStringLiteral("TB-2026A7X9");
    longest.truncate(100);
    QTest::newRow("100 characters") << longest << true << 88;
    // An item far narrower than its text must still yield a symbol that zbarimg can read.
    QTest::newRow("narrow item") << "1234567890" << false << 10;
}

void TstCode128::decodes()
{
    QFETCH(QString, text);
    QFETCH(bool, withText);
    QFETCH(int, widthPerChar);
    VQPO_NEED_TOOLS("zbarimg");
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));

    const QString normalised = Code128::normalise(text);
    // The width per character is taken over the normalised text, so blanks do not count.
    const int width = widthPerChar * int(normalised.size());
    const int q = Code128::moduleSize(width, normalised.size());
    // The stop symbol is 13 modules, two more than the 11 of every other symbol.
    const int modules = 11 * int(Code128::symbolValues(text).size()) + 2;
    const int margin = 30 * q; // white quiet zone around the symbol
    const int height = 1200;
    const double dpi = 600;
    const double scale = dpi / 1440;

    // A module spans 2q twips, as in barGeometry, where q = 8 gave 16-twip modules. For "12345": q
    // = 8 and 7 symbols give 79 modules, so 79 × 16 + 2 × 240 = 1744 twips, which times 600/1440
    // is 726.7, rounded up to 727 pixels; the height is (1200 + 480) × 600/1440 = 700.
    QImage image(qCeil((modules * 2 * q + 2 * margin) * scale), qCeil((height + 2 * margin) * scale),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter painter(&image);
    // After scaling, the painter's units are twips, while the image's 600 dpi sets the pixel grid.
    painter.scale(scale, scale);
    TestLabel label(240);
    Code128_Bars(painter, {}, text, margin, margin, height, withText, width, &label);
    painter.end();

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString png = dir.filePath(QStringLiteral("code.png"));
    QVERIFY(image.save(png));
    QProcess zbar;
    // --raw prints only the decoded data and -q suppresses the summary; -Sdisable followed by
    // -Scode128.enable leaves Code 128 as the only symbology read.
    zbar.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                         QStringLiteral("-Scode128.enable"), png});
    QVERIFY(zbar.waitForFinished(TestWait::Ceiling));
    QCOMPARE(zbar.exitCode(), 0);
    QString decoded = QString::fromUtf8(zbar.readAllStandardOutput());
    // zbarimg ends its output with a line break, which is stripped before comparing with the
    // normalised text, since blanks and lower case never reach the bars.
    while (decoded.endsWith(u'\n') || decoded.endsWith(u'\r'))
        decoded.chop(1);
    QCOMPARE(decoded, normalised);
}

QTEST_MAIN(TstCode128)
#include "tst_code128.moc"
