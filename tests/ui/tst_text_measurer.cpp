// The twips measurer and the font resolver: which installed face a font name of the system draws
// with, and the label rule that every layout builds on (widest line, lines × line height).
#include "ui/FontResolver.h"
#include "ui/TextMeasurer.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <QtTest>

class TstTextMeasurer : public QObject
{
    Q_OBJECT
private slots:
    void resolvesSystemNames_data();
    void resolvesSystemNames();
    void fontDrawsWithResolvedFace();
    void kindOfName_data();
    void kindOfName();
    void lines_data();
    void lines();
    void songMeasuresLikeTheWindowsFace_data();
    void songMeasuresLikeTheWindowsFace();
    void labelRule_data();
    void labelRule();
    void lineHeightIsAscentPlusDescent();
    void sameTwipsOnEveryDevice_data();
    void sameTwipsOnEveryDevice();
};

void TstTextMeasurer::resolvesSystemNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    const QString song = QStringLiteral("AR PL UMing CN");
    const QString hei = QStringLiteral("WenQuanYi Zen Hei");
    const QString kai = QStringLiteral("AR PL UKai CN");
    QTest::newRow("宋体") << "宋体" << song;
    QTest::newRow("新宋体") << "新宋体" << song;
    QTest::newRow("仿宋_GB2312") << "仿宋_GB2312" << song;
    QTest::newRow("SimSun") << "SimSun" << song;
    QTest::newRow("NSimSun") << "NSimSun" << song;
    QTest::newRow("黑体") << "黑体" << hei;
    QTest::newRow("SimHei") << "SimHei" << hei;
    QTest::newRow("微软雅黑") << "微软雅黑" << hei;
    QTest::newRow("楷体") << "楷体" << kai;
    QTest::newRow("楷体_GB2312") << "楷体_GB2312" << kai;
    QTest::newRow("KaiTi_GB2312") << "KaiTi_GB2312" << kai;
    // No clerical face is installed: the nearest, the brush face.
    QTest::newRow("隶书") << "隶书" << kai;
    QTest::newRow("LiSu") << "LiSu" << kai;
    QTest::newRow("installed family") << "Noto Serif CJK SC"
                                      << "Noto Serif CJK SC";
    QTest::newRow("installed, other case") << "dejavu sans"
                                           << "DejaVu Sans";
    QTest::newRow("other name left to the platform") << "Arial"
                                                     << "Arial";
    QTest::newRow("empty") << ""
                           << "";
}

void TstTextMeasurer::resolvesSystemNames()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(FontResolver::family(name), family);
}

void TstTextMeasurer::fontDrawsWithResolvedFace()
{
    // fontconfig alone would give DejaVu for every Chinese name.
    QCOMPARE(QFontInfo(FontResolver::font(QStringLiteral("宋体"), 9)).family(), QStringLiteral("AR PL UMing CN"));
    QCOMPARE(QFontInfo(FontResolver::font(QStringLiteral("黑体"), 9)).family(), QStringLiteral("WenQuanYi Zen Hei"));
    QCOMPARE(QFontInfo(FontResolver::font(QStringLiteral("楷体_GB2312"), 9)).family(), QStringLiteral("AR PL UKai CN"));
    const QFont f = FontResolver::font(QStringLiteral("宋体"), 10.5, true, true, true);
    QCOMPARE(f.pointSizeF(), 10.5);
    QVERIFY(f.bold() && f.italic() && f.underline());
    QCOMPARE(f.hintingPreference(), QFont::PreferNoHinting);
    // A size of 0 keeps the default size rather than a font of no size.
    QVERIFY(FontResolver::font(QStringLiteral("宋体"), 0).pointSizeF() > 0);
}

void TstTextMeasurer::kindOfName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("楷体") << "楷体" << 0;
    QTest::newRow("华文楷体") << "华文楷体" << 0;
    QTest::newRow("KaiTi") << "KaiTi" << 0;
    QTest::newRow("黑体") << "黑体" << 1;
    QTest::newRow("Microsoft YaHei") << "Microsoft YaHei" << 1;
    QTest::newRow("Noto Sans CJK SC") << "Noto Sans CJK SC" << 1;
    QTest::newRow("新宋体") << "新宋体" << 2;
    QTest::newRow("FangSong") << "FangSong" << 2;
    QTest::newRow("SimSun") << "SimSun" << 2;
    QTest::newRow("方正隶书") << "方正隶书" << 3;
    QTest::newRow("Arial") << "Arial" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TstTextMeasurer::kindOfName()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(FontResolver::kindOfName(name), kind);
}

void TstTextMeasurer::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("one") << "ab" << QStringList{"ab"};
    QTest::newRow("CR LF") << "ab\r\ncd" << QStringList{"ab", "cd"};
    QTest::newRow("CR alone, LF alone") << "a\rb\nc" << QStringList{"a", "b", "c"};
    QTest::newRow("break at the end") << "ab\r\n" << QStringList{"ab", ""};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
}

void TstTextMeasurer::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(TextMeasurer::lines(text), lines);
}

void TstTextMeasurer::songMeasuresLikeTheWindowsFace_data()
{
    QTest::addColumn<double>("points");
    QTest::newRow("9") << 9.0;
    QTest::newRow("10.5") << 10.5;
    QTest::newRow("12") << 12.0;
    QTest::newRow("22") << 22.0;
}

// 宋 draws with AR PL UMing: an ASCII character advances half an em and a Chinese character one
// em, as in the Windows face the templates were made with (a point is 20 twips).
void TstTextMeasurer::songMeasuresLikeTheWindowsFace()
{
    QFETCH(double, points);
    const TextMeasurer m(FontResolver::font(QStringLiteral("宋体"), points));
    const qreal em = points * 20;
    QCOMPARE(m.width(u"1"), em / 2);
    QCOMPARE(m.width(u"13800138000"), 11 * em / 2);
    QCOMPARE(m.width(u"中"), em);
    QCOMPARE(m.advance(u'A'), em / 2);
    QCOMPARE(m.advance(u'\r'), 0.0);
}

void TstTextMeasurer::labelRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("width"); // in ems
    QTest::addColumn<int>("lines");
    QTest::newRow("empty: one empty line") << "" << 0.0 << 1;
    QTest::newRow("one line") << "收件人" << 3.0 << 1;
    QTest::newRow("widest line") << "12\r\n收件人\r\nab" << 3.0 << 3;
    QTest::newRow("break at the end adds a line") << "收件\r\n" << 2.0 << 2;
    QTest::newRow("CR and LF alone break") << "a\rbb\ncc" << 1.0 << 3;
}

void TstTextMeasurer::labelRule()
{
    QFETCH(QString, text);
    QFETCH(double, width);
    QFETCH(int, lines);
    const TextMeasurer m(FontResolver::font(QStringLiteral("宋体"), 12));
    const QSizeF s = m.size(text);
    QCOMPARE(s.width(), width * 240);
    QCOMPARE(s.height(), lines * m.lineHeight());
}

// The line height drives the anchors, the note spacing, the sub-page cuts and the print's line
// pitch: it is the ascent plus the descent, without the leading, as the labels size themselves.
void TstTextMeasurer::lineHeightIsAscentPlusDescent()
{
    const TextMeasurer song(FontResolver::font(QStringLiteral("宋体"), 9));
    QCOMPARE(song.ascent(), 162.0);
    QCOMPARE(song.descent(), 28.0);
    QCOMPARE(song.lineHeight(), 190.0);
    QCOMPARE(song.size(QStringLiteral("1\r\n1")), QSizeF(90, 380));
    const TextMeasurer song12(FontResolver::font(QStringLiteral("宋体"), 12));
    QCOMPARE(song12.lineHeight(), 252.0); // whole twips: the face rounds its ascent and descent

    // A face with a leading: the leading is not part of a line.
    const TextMeasurer hei(FontResolver::font(QStringLiteral("黑体"), 9));
    QFontMetricsF reference(hei.font(), TextMeasurer::referenceDevice());
    QVERIFY(reference.leading() > 0);
    QCOMPARE(hei.lineHeight(), reference.ascent() + reference.descent());
    QVERIFY(hei.lineHeight() < reference.lineSpacing());

    // The same font twice gives the same measures, from one made measurer.
    const QFont f = FontResolver::font(QStringLiteral("楷体"), 11);
    QCOMPARE(TextMeasurer::of(f).size(QStringLiteral("快递单")), TextMeasurer(f).size(QStringLiteral("快递单")));
}

void TstTextMeasurer::sameTwipsOnEveryDevice_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<double>("scale"); // device units per twip
    QTest::newRow("screen, 1/15 px per twip") << 96 << 1.0 / 15;
    QTest::newRow("printer 600 dpi") << 600 << 600.0 / 1440;
    QTest::newRow("reference 1440 dpi") << 1440 << 1.0;
}

// On a painter whose user units are twips, the font set by fontForTwipsPainter advances as the
// measurer says, whatever the device's resolution.
void TstTextMeasurer::sameTwipsOnEveryDevice()
{
    QFETCH(int, dpi);
    QFETCH(double, scale);
    QImage device(200, 50, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter p(&device);
    p.scale(scale, scale);
    const QFont f = FontResolver::font(QStringLiteral("宋体"), 10.5);
    const QFont onDevice = TextMeasurer::fontForTwipsPainter(f, p);
    const QFontMetricsF deviceMetrics(onDevice, &device);
    const QString text = QStringLiteral("寄件人 13800138000");
    QCOMPARE(deviceMetrics.horizontalAdvance(text), TextMeasurer(f).width(text));
    QCOMPARE(deviceMetrics.ascent(), TextMeasurer(f).ascent());
}

QTEST_MAIN(TstTextMeasurer)
#include "tst_text_measurer.moc"
