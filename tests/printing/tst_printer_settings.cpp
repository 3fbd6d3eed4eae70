// Offsets in millimetres and twips, the offset boxes' number check and the delivery-note paper
// strings of the printer dialog.
#include "printing/PrinterSettings.h"

#include "common/VbError.h"

#include <QtTest>

using namespace PrinterSettings;

class TstPrinterSettings : public QObject
{
    Q_OBJECT

private slots:
    void millimetres_data();
    void millimetres();
    void twipsShown_data();
    void twipsShown();
    void numberCheck_data();
    void numberCheck();
    void standardPapers();
    void perforated_data();
    void perforated();
};

void TstPrinterSettings::millimetres_data()
{
    QTest::addColumn<double>("mm");
    // 99999 marks a row where mmToTwips throws; for those rows the test expects VbError number 6.
    QTest::addColumn<int>("twips"); // 99999: refused
    QTest::newRow("1 mm") << 1.0 << 57;
    QTest::newRow("-2 mm") << -2.0 << -113;
    QTest::newRow("0.5 mm") << 0.5 << 28;
    QTest::newRow("1.2 mm") << 1.2 << 68;
    // 10 mm gives 566, one less than 10 × 1440 / 25.4 = 566.93 would round to.
    QTest::newRow("10 mm") << 10.0 << 566;
    // 32766 still fits a signed 16-bit value; 579 mm would pass 32767 and is refused, in either
    // sign.
    QTest::newRow("largest") << 578.9 << 32766;
    QTest::newRow("beyond 16 bits") << 579.0 << 99999;
    QTest::newRow("beyond 16 bits, negative") << -579.0 << 99999;
}

void TstPrinterSettings::millimetres()
{
    QFETCH(double, mm);
    QFETCH(int, twips);
    try {
        QCOMPARE(mmToTwips(mm), twips);
    } catch (const VbError &e) {
        QCOMPARE(twips, 99999);
        QCOMPARE(e.number(), 6);
    }
}

void TstPrinterSettings::twipsShown_data()
{
    QTest::addColumn<double>("twips");
    QTest::addColumn<QString>("mm");
    // The text shows at most one decimal and drops a trailing zero: 566 shows as 10, 141 as 2.5,
    // and 2 twips comes out as plain 0 rather than 0.0.
    QTest::newRow("566") << 566.0 << "10";
    QTest::newRow("57") << 57.0 << "1";
    QTest::newRow("141") << 141.0 << "2.5";
    QTest::newRow("28") << 28.0 << "0.5";
    QTest::newRow("-113") << -113.0 << "-2";
    QTest::newRow("135") << 135.0 << "2.4";
    QTest::newRow("165") << 165.0 << "2.9";
    QTest::newRow("-15") << -15.0 << "-0.3";
    QTest::newRow("0") << 0.0 << "0";
    QTest::newRow("2") << 2.0 << "0";
}

void TstPrinterSettings::twipsShown()
{
    QFETCH(double, twips);
    QFETCH(QString, mm);
    QCOMPARE(twipsToMmText(twips), mm);
}

void TstPrinterSettings::numberCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    // Only the characters are checked, not the form of the number: empty text, a lone minus, a
    // lone point and 1-2 all pass, while a letter, an inner blank, a full-width digit or a Chinese
    // numeral fails.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("whole") << "12" << true;
    QTest::newRow("negative decimal") << "-1.5" << true;
    QTest::newRow("lone minus") << "-" << true;
    QTest::newRow("lone point") << "." << true;
    QTest::newRow("1-2") << "1-2" << true;
    QTest::newRow("letter") << "1a" << false;
    QTest::newRow("blank inside") << "1 2" << false;
    QTest::newRow("full-width digit") << "１" << false;
    QTest::newRow("Chinese") << "二" << false;
}

void TstPrinterSettings::numberCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QCOMPARE(IsSignedNumber(text), passes);
}

void TstPrinterSettings::standardPapers()
{
    // Lookup is exact; A8 is known though not offered; landscape has its own twips.
    QVERIFY(!standardPaper(QStringLiteral("a4"), true));
    QVERIFY(!standardPaper(QStringLiteral(" A4"), true));
    QVERIFY(!standardPaper(QString(), true));
    QVERIFY(!offeredPapers().contains(QStringLiteral("A8")));
    // The result is the name, two millimetre sizes, two twip sizes and the three given texts,
    // joined by a bar. With true as the second argument A8 is 52 by 74; with false A4 is 297 by
    // 210, with its twips swapped to match.
    QCOMPARE(standardPaperString(*standardPaper(QStringLiteral("A8"), true), "0", "0", "1"),
             QStringLiteral("A8|52|74|2950|4195|0|0|1"));
    QCOMPARE(standardPaperString(*standardPaper(QStringLiteral("A4"), false), "2", "-1", "3"),
             QStringLiteral("A4|297|210|16840|11905|2|-1|3"));
}

void TstPrinterSettings::perforated_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("line"); // "" refused
    QTest::addColumn<QString>("shown");
    // A 140 mm height comes back as 139.7 both in the line and in the shown text, with 7920 twips;
    // a 6.35 mm height comes back as 0.
    QTest::newRow("241 x 140") << "241" << "140" << "00|241|139.7|13663|7920|0|0|1" << "139.7";
    QTest::newRow("half inch rounds to even") << "100" << "6.35" << "00|100|0|5669|0|0|0|1" << "0";
    // A refused row yields no string, and the shown height stays empty.
    QTest::newRow("height not a number") << "241" << "高" << "" << "";
    QTest::newRow("lone minus") << "-" << "140" << "" << "";
    QTest::newRow("empty width") << "" << "140" << "" << "";
    QTest::newRow("twips beyond 16 bits") << "600" << "140" << "" << "";
}

void TstPrinterSettings::perforated()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, line);
    QFETCH(QString, shown);
    // heightText starts empty, so a refused call is seen to leave it untouched.
    QString heightText;
    const auto paper = perforatedPaperString(width, height, "0", "0", "1", &heightText);
    // value_or maps a refusal to an empty string, which matches the empty expected line.
    QCOMPARE(paper.value_or(QString()), line);
    QCOMPARE(heightText, shown);
}

QTEST_MAIN(TstPrinterSettings)
#include "tst_printer_settings.moc"
