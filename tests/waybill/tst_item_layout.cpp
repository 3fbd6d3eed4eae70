// The layout of a shown item on its label: line breaks at the ends, weight, font, the size ladder,
// alignment, the two wraps and the anchors (halves of a twip included).
#include "WaybillFixture.h"
#include "support/TestFolder.h"
#include "ui/TextMeasurer.h"
#include "waybill/ItemLayout.h"
#include "waybill/MobanItem.h"
#include "waybill/WaybillSlot.h"

#include <QtTest>

namespace {

// A label of a fixed size, as the placement measures it.
SlotLabel fixedLabel(float width, float height)
{
    // Left and Top start at -1, so a test can see whether layout placed the label at all. AutoSize
    // is off so that the given size is the one the placement measures.
    SlotLabel l;
    l.AutoSize = false;
    l.Width = width;
    l.Height = height;
    l.Left = -1;
    l.Top = -1;
    return l;
}

} // namespace

class TstItemLayout : public QObject
{
    Q_OBJECT
private slots:
    void lineBreaksAtTheEnds_data();
    void lineBreaksAtTheEnds();
    void weightAndFont();
    void sizeLadder_data();
    void sizeLadder();
    void postDigitKeepsItsSize();
    void sizeNotANumber();
    void anchors_data();
    void anchors();
    void wrapByCount_data();
    void wrapByCount();
    void wrapByWidth_data();
    void wrapByWidth();
    void wrapThatMeansNone_data();
    void wrapThatMeansNone();
    void longTextWraps();
};

// Only CRLF pairs count as breaks, and at most one pair is removed from each end. "\r\n\r\n" loses
// one at the start and one at the end, leaving empty, while "\r\n\r\nab" keeps its second pair. A
// lone LF is left alone.
void TstItemLayout::lineBreaksAtTheEnds_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("both ends") << "\r\n收件人\r\n"
                               << "收件人";
    QTest::newRow("two breaks: empty") << "\r\n\r\n"
                                       << "";
    QTest::newRow("two breaks before a text keep one") << "\r\n\r\nab"
                                                       << "\r\nab";
    QTest::newRow("inside stays") << "a\r\nb"
                                  << "a\r\nb";
    QTest::newRow("LF alone is no break") << "\nab\n"
                                          << "\nab\n";
}

void TstItemLayout::lineBreaksAtTheEnds()
{
    QFETCH(QString, caption);
    ItemLayout::trimLineBreaks(caption);
    QTEST(caption, "trimmed");
}

// A bold field of "Y" makes the label bold and a lower-case "y" does not. The template font
// 楷体_GB2312 is replaced by the user font passed in, and any other font name is kept.
void TstItemLayout::weightAndFont()
{
    SlotLabel l;
    l.Caption = QStringLiteral("x");
    ItemLayout::layout(l, MobanItem(record("Y", "Y", "", "楷体_GB2312", "", "", "", "N^")), QStringLiteral("黑体"),
                       QStringLiteral("正常大小"));
    QVERIFY(l.FontBold);
    QCOMPARE(l.FontName, QStringLiteral("黑体")); // the placeholder stands for the user's font
    ItemLayout::layout(l, MobanItem(record("Y", "y", "", "隶书", "", "", "", "N^")), QStringLiteral("黑体"),
                       QStringLiteral("正常大小"));
    QVERIFY(!l.FontBold);
    QCOMPARE(l.FontName, QStringLiteral("隶书"));
    // Empty font, size and alignment leave the label's.
    l.FontSize = 13;
    l.Alignment = 2;
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "", "", "")), QStringLiteral("黑体"),
                       QStringLiteral("正常大小"));
    QCOMPARE(l.FontName, QStringLiteral("隶书"));
    QCOMPARE(l.FontSize, 13.0f);
    QCOMPARE(l.Alignment, 2);
    // Only 0, 1 and 2 are alignments.
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "3", "", "")), {}, {});
    QCOMPARE(l.Alignment, 2);
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "1", "", "")), {}, {});
    QCOMPARE(l.Alignment, 1);
    // Font_Pick compares case-sensitively, so the lower-case spelling is not treated as the
    // placeholder and comes back unchanged.
    QCOMPARE(ItemLayout::Font_Pick(QStringLiteral("楷体_gb2312"), QStringLiteral("黑体")),
             QStringLiteral("楷体_gb2312"));
}

// For the ladder sizes 9 to 18, each step moves along the ladder. For example, 12 gives 11 and 10
// down, 14 and 16 up, and the normal step of 10.5 is 10. Sizes off the ladder below 20, including
// the text "9.0", take fixed values of 18, 16, 22 and 24. Sizes of 20 and up never change.
void TstItemLayout::sizeLadder_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QList<int>>("points"); // 正常大小, 小一号, 小二号, 大一号, 大二号
    QTest::newRow("9") << "9" << QList<int>{9, 9, 9, 10, 10};
    QTest::newRow("10") << "10" << QList<int>{10, 9, 9, 10, 11};
    QTest::newRow("10.5") << "10.5" << QList<int>{10, 10, 9, 11, 12};
    QTest::newRow("11") << "11" << QList<int>{11, 10, 10, 12, 14};
    QTest::newRow("12") << "12" << QList<int>{12, 11, 10, 14, 16};
    QTest::newRow("14") << "14" << QList<int>{14, 12, 11, 16, 18};
    QTest::newRow("16") << "16" << QList<int>{16, 14, 12, 18, 20};
    QTest::newRow("18") << "18" << QList<int>{18, 16, 14, 20, 22};
    QTest::newRow("13") << "13" << QList<int>{13, 18, 16, 22, 24};
    QTest::newRow("8") << "8" << QList<int>{8, 18, 16, 22, 24};
    QTest::newRow("9.0") << "9.0" << QList<int>{9, 18, 16, 22, 24};
    QTest::newRow("20") << "20" << QList<int>{20, 20, 20, 20, 20};
    QTest::newRow("24") << "24" << QList<int>{24, 24, 24, 24, 24};
    QTest::newRow("36") << "36" << QList<int>{36, 36, 36, 36, 36};
}

void TstItemLayout::sizeLadder()
{
    QFETCH(QString, size);
    QFETCH(QList<int>, points);
    const QStringList steps{"正常大小", "小一号", "小二号", "大一号", "大二号"};
    for (int k = 0; k < steps.size(); ++k) {
        // Each step is checked twice, directly through FontSize_ByName and through layout on a
        // label with the same caption, so both paths must agree.
        QCOMPARE(ItemLayout::FontSize_ByName(size, steps[k], QStringLiteral("收件人")), std::optional<int>(points[k]));
        SlotLabel l;
        l.Caption = QStringLiteral("收件人");
        ItemLayout::layout(l, MobanItem(record("Y", "", "", "", size, "", "", "N^")), {}, steps[k]);
        QCOMPARE(l.FontSize, float(points[k]));
    }
    // A name that is none of the five steps is the normal size.
    QCOMPARE(ItemLayout::FontSize_ByName(size, QStringLiteral("特大"), QStringLiteral("ab")),
             std::optional<int>(points[0]));
}

void TstItemLayout::postDigitKeepsItsSize()
{
    // A caption of exactly one digit keeps the template size of 12 even at 大二号. A letter or two
    // digits get the ladder value of 16.
    QCOMPARE(ItemLayout::FontSize_ByName(QStringLiteral("12"), QStringLiteral("大二号"), QStringLiteral("7")), 12);
    QCOMPARE(ItemLayout::FontSize_ByName(QStringLiteral("12"), QStringLiteral("大二号"), QStringLiteral("a")), 16);
    QCOMPARE(ItemLayout::FontSize_ByName(QStringLiteral("12"), QStringLiteral("大二号"), QStringLiteral("78")), 16);
}

// A size that is not a number keeps the label's size, with one line in the log.
void TstItemLayout::sizeNotANumber()
{
    // The folder without a database still collects the error log that errLines reads back.
    TestFolder home(TestFolder::WithoutDatabase);
    SlotLabel l;
    l.FontSize = 11;
    l.Caption = QStringLiteral("收件人");
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "大", "", "", "N^")), {}, QStringLiteral("小一号"));
    QCOMPARE(l.FontSize, 11.0f);
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "0", "", "", "N^")), {}, QStringLiteral("正常大小"));
    QCOMPARE(l.FontSize, 11.0f); // a size of 0 is no size
    const QStringList lines = TestFolder::errLines();
    // Only the non-numeric size writes a log line; the size of 0 is skipped silently. The line is
    // recognised by the field text it contains.
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().contains(QStringLiteral("|188|13|")));
}

// A box reads anchor^left^top^width^height in twips, here a 300 by 400 box at (100, 200). LB gives
// top 200 + 400 - 180 = 420. CC gives left 100 + (300 - 120) / 2 = 190 and top 200 + (400 - 180) /
// 2 = 310. RT gives left 100 + 300 - 120 = 280. RCH puts the label's middle on the box bottom: 600
// - 90 = 510. A height of 181 gives 309.5. Label sizes round to whole twips, and box halves round
// to even (201.5 becomes 202). A lower-case or empty anchor places nothing, and a missing or
// non-numeric top leaves only the left set.
void TstItemLayout::anchors_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<float>("width");
    QTest::addColumn<float>("height");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("top");
    QTest::newRow("LT") << "LT^100^200^300^400" << 120.f << 180.f << 100.f << 200.f;
    QTest::newRow("LB") << "LB^100^200^300^400" << 120.f << 180.f << 100.f << 420.f;
    QTest::newRow("LCH") << "LCH^100^200^300^400" << 120.f << 180.f << 100.f << 310.f;
    QTest::newRow("CC") << "CC^100^200^300^400" << 120.f << 180.f << 190.f << 310.f;
    QTest::newRow("CC, half a twip") << "CC^100^200^300^400" << 121.f << 181.f << 189.5f << 309.5f;
    QTest::newRow("RT") << "RT^100^200^300^400" << 120.f << 180.f << 280.f << 200.f;
    QTest::newRow("RB") << "RB^100^200^300^400" << 120.f << 180.f << 280.f << 420.f;
    QTest::newRow("RCH: middle on the bottom edge") << "RCH^100^200^300^400" << 120.f << 180.f << 280.f << 510.f;
    QTest::newRow("RCH, half a twip") << "RCH^100^200^300^400" << 120.f << 181.f << 280.f << 509.5f;
    QTest::newRow("label size rounds to whole twips") << "CC^100^200^300^400" << 120.5f << 180.f << 190.f << 310.f;
    QTest::newRow("box halves round to even") << "LT^100.5^201.5^300^400" << 120.f << 180.f << 100.f << 202.f;
    QTest::newRow("lower-case anchor") << "cc^100^200^300^400" << 120.f << 180.f << -1.f << -1.f;
    QTest::newRow("empty anchor") << "^100^200^300^400" << 120.f << 180.f << -1.f << -1.f;
    QTest::newRow("only a left") << "LT^100" << 120.f << 180.f << 100.f << -1.f;
    QTest::newRow("top not a number") << "LB^100^x^300^400" << 120.f << 180.f << 100.f << -1.f;
    QTest::newRow("no box") << "" << 120.f << 180.f << -1.f << -1.f;
    QTest::newRow("no caret") << "LT 100 200" << 120.f << 180.f << -1.f << -1.f;
}

void TstItemLayout::anchors()
{
    QFETCH(QString, box);
    QFETCH(float, width);
    QFETCH(float, height);
    SlotLabel l = fixedLabel(width, height);
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "", box, "N^")), {}, {});
    QTEST(l.Left, "left");
    QTEST(l.Top, "top");
    // Placement moves the label but keeps its width.
    QCOMPARE(l.Width, width); // the box does not size the label
}

// M^n inserts CRLF after every n characters, with no break after the last full group. Each Chinese
// character counts as one. CR and LF count separately, so with 3, "ab\r" is followed by an
// inserted break and then "\ncd". A count of 2.5 rounds to 2.
void TstItemLayout::wrapByCount_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("wrap");
    QTest::addColumn<QString>("wrapped");
    QTest::newRow("7 by 3") << "abcdefg"
                            << "M^3"
                            << "abc\r\ndef\r\ng";
    QTest::newRow("6 by 3: no empty line") << "abcdef"
                                           << "M^3"
                                           << "abc\r\ndef";
    QTest::newRow("2 by 3") << "ab"
                            << "M^3"
                            << "ab";
    QTest::newRow("Chinese counts one") << "北京市海淀区"
                                        << "M^2"
                                        << "北京\r\n市海\r\n淀区";
    QTest::newRow("a line break counts two") << "ab\r\ncd"
                                             << "M^3"
                                             << "ab\r\r\n\ncd";
    QTest::newRow("count rounds half to even") << "abcdef"
                                               << "M^2.5"
                                               << "ab\r\ncd\r\nef";
}

void TstItemLayout::wrapByCount()
{
    QFETCH(QString, caption);
    QFETCH(QString, wrap);
    SlotLabel l;
    l.Caption = caption;
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "", "", wrap)), {}, {});
    QTEST(l.Caption, "wrapped");
    // After a count wrap the label sizes itself to its measured text.
    QVERIFY(l.AutoSize);
    QCOMPARE(QSizeF(l.Width, l.Height), l.textSize());
}

// 宋体 at 12 points: an ASCII character is 120 twips wide, a Chinese one 240.
void TstItemLayout::wrapByWidth_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("twips");
    QTest::addColumn<QString>("wrapped");
    // Three Chinese characters at 240 plus 11 digits at 120 make exactly 2040 twips, which still
    // fits on one line. At 1500 the digit run moves whole to the next line.
    QTest::newRow("fits") << "收件人13800138000" << 2040 << "收件人13800138000";
    QTest::newRow("a phone number moves whole") << "收件人13800138000" << 1500 << "收件人\r\n13800138000";
    // At 600 twips, "1234" (480) does not fit after "AAAA" (480), so the run moves down whole; "B"
    // then fills the line to 600 and "C" starts a new one. Letters of 120 each break every four at
    // 480.
    QTest::newRow("digits, then a letter") << "AAAA1234BC" << 600 << "AAAA\r\n1234B\r\nC";
    QTest::newRow("letters") << "ABCDEFGH" << 480 << "ABCD\r\nEFGH";
    QTest::newRow("digits wider than the box: empty lines before them")
        << "A123456" << 240 << "A\r\n\r\n\r\n\r\n\r\n123456";
    // The first character overflows alone: its empty line is not kept.
    QTest::newRow("every character too wide") << "收收" << 200 << "收\r\n收";
}

void TstItemLayout::wrapByWidth()
{
    QFETCH(QString, caption);
    QFETCH(int, twips);
    SlotLabel l;
    // 宋体 at 12 points is set so that the widths match the figures above.
    l.FontName = QStringLiteral("宋体");
    l.FontSize = 12;
    l.Caption = caption;
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "", "", QStringLiteral("L^%1").arg(twips))), {}, {});
    QTEST(l.Caption, "wrapped");
}

// Each of these wrap fields means no wrap: no mode, a missing, non-positive or non-numeric number,
// an unknown mode, or a lower-case mode letter.
void TstItemLayout::wrapThatMeansNone_data()
{
    QTest::addColumn<QString>("wrap");
    QTest::newRow("N^") << "N^";
    QTest::newRow("empty") << "";
    QTest::newRow("M^: no count") << "M^";
    QTest::newRow("M^0") << "M^0";
    QTest::newRow("M^-3") << "M^-3";
    QTest::newRow("M^x") << "M^x";
    QTest::newRow("L^0") << "L^0";
    QTest::newRow("L^") << "L^";
    QTest::newRow("unknown mode") << "Q^5";
    QTest::newRow("lower-case mode") << "m^2";
}

// None of these wraps, none loops, and the caption stays.
void TstItemLayout::wrapThatMeansNone()
{
    QFETCH(QString, wrap);
    SlotLabel l;
    l.Caption = QStringLiteral("收件人13800138000");
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "", "", wrap)), {}, {});
    QCOMPARE(l.Caption, QStringLiteral("收件人13800138000"));
}

// A long text wraps (each character is measured once, each line copied once).
void TstItemLayout::longTextWraps()
{
    // With 240-twip characters in 4800 twips, 20 fit per line, so 100000 characters make 5000
    // lines and the digits make the 5001st.
    SlotLabel l;
    l.FontSize = 12;
    l.Caption = QString(100000, u'收') + QStringLiteral("13800138000");
    ItemLayout::layout(l, MobanItem(record("Y", "", "", "", "", "", "", "L^4800")), {}, {});
    const QStringList lines = l.Caption.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 5001);
    QCOMPARE(lines.first(), QString(20, u'收'));
    QCOMPARE(lines.last(), QStringLiteral("13800138000"));
    SlotLabel m;
    m.Caption = QString(200000, u'a');
    ItemLayout::layout(m, MobanItem(record("Y", "", "", "", "", "", "", "M^7")), {}, {});
    // 200000 / 7 is 28571 breaks of two characters each. 200000 is not a multiple of 7, so there
    // is no final break to drop.
    QCOMPARE(m.Caption.size(), 200000 + 2 * (200000 / 7));
}

QTEST_MAIN(TstItemLayout)
#include "tst_item_layout.moc"
