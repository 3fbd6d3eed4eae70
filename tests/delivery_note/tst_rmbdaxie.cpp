/*
 * Checks the conversion of a money amount into two-decimal figures and into Chinese capital
 * characters, and the filling of both forms into a template line. Rmb_Amount adds total and
 * freight, cuts the sum to two decimals and returns both forms. Rmb_Daxie turns a figures string
 * into capitals alone, and Rmb_FillLine substitutes both forms into placeholders. The cases cover
 * zeros inside and between the 万 and 亿 groups, negative signs, floating-point residue, and the
 * limits past which the capitals, or the whole conversion, fail with VbErr::Overflow.
 */
#include "delivery_note/RmbDaxie.h"

#include "common/VbError.h"

#include <QtTest>

class TstRmbDaxie : public QObject
{
    Q_OBJECT
private slots:
    void amount_data();
    void amount();
    void largeAndSigned_data();
    void largeAndSigned();
    void beyondSixteenDigits();
    void notFinite();
    void fillLine();
};

void TstRmbDaxie::amount_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("freight");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("capitals");
    QTest::newRow("59.7 + 10") << 59.7 << 10.0 << "69.70"
                               << "陆拾玖元柒角整";
    // A zero integer part writes no digits, leaving 元 first; a zero fraction ends in 整.
    QTest::newRow("0") << 0.0 << 0.0 << "0.00"
                       << "元整";
    QTest::newRow("0.5") << 0.5 << 0.0 << "0.50"
                         << "元伍角整";
    QTest::newRow("5") << 5.0 << 0.0 << "5.00"
                       << "伍元整";
    QTest::newRow("10") << 10.0 << 0.0 << "10.00"
                        << "壹拾元整";
    // A zero between nonzero digits is written once as 零, whether in the jiao place or among the
    // integer digits.
    QTest::newRow("10.05") << 10.05 << 0.0 << "10.05"
                           << "壹拾元零伍分";
    QTest::newRow("12.3") << 12.3 << 0.0 << "12.30"
                          << "壹拾贰元叁角整";
    QTest::newRow("101") << 101.0 << 0.0 << "101.00"
                         << "壹佰零壹元整";
    QTest::newRow("1050") << 1050.0 << 0.0 << "1050.00"
                          << "壹仟零伍拾元整";
    QTest::newRow("20001") << 20001.0 << 0.0 << "20001.00"
                           << "贰万零壹元整";
    // Trailing zeros of a group vanish before its unit, so 100000 is 壹拾万, and 105000 needs no 零.
    QTest::newRow("100000") << 100000.0 << 0.0 << "100000.00"
                            << "壹拾万元整";
    QTest::newRow("105000") << 105000.0 << 0.0 << "105000.00"
                            << "壹拾万伍仟元整";
    // In 100500, the zero thousands place after 万 brings in a 零.
    QTest::newRow("100500") << 100500.0 << 0.0 << "100500.00"
                            << "壹拾万零伍佰元整";
    QTest::newRow("1234567.89") << 1234567.89 << 0.0 << "1234567.89"
                                << "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分";
    QTest::newRow("100000000") << 100000000.0 << 0.0 << "100000000.00"
                               << "壹亿元整";
    QTest::newRow("123456789.01") << 123456789.01 << 0.0 << "123456789.01"
                                  << "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元零壹分";
    // Cents are cut, not rounded: 12.345 shows 12.34, and 99999.999 shows 99999.99.
    QTest::newRow("12.345 cut") << 12.345 << 0.0 << "12.34"
                                << "壹拾贰元叁角肆分";
    QTest::newRow("99999.999 cut") << 99999.999 << 0.0 << "99999.99"
                                   << "玖万玖仟玖佰玖拾玖元玖角玖分";
    QTest::newRow("110") << 110.0 << 0.0 << "110.00"
                         << "壹佰壹拾元整";
    QTest::newRow("1005") << 1005.0 << 0.0 << "1005.00"
                          << "壹仟零伍元整";
    QTest::newRow("12.05") << 12.05 << 0.0 << "12.05"
                           << "壹拾贰元零伍分";
    QTest::newRow("1000000") << 1000000.0 << 0.0 << "1000000.00"
                             << "壹佰万元整";
    // A run of zeros down to the units writes no 零 before 元.
    QTest::newRow("120000000.5") << 120000000.5 << 0.0 << "120000000.50"
                                 << "壹亿贰仟万元伍角整";
    // An empty 万 group between 亿 and the units is bridged by a single 零.
    QTest::newRow("100010000") << 100010000.0 << 0.0 << "100010000.00"
                               << "壹亿零壹万元整";
    // 0.1 + 0.2 is 0.30000000000000004; the general form has 15 digits.
    QTest::newRow("0.1 + 0.2") << 0.1 << 0.2 << "0.30"
                               << "元叁角整";
}

void TstRmbDaxie::amount()
{
    QFETCH(double, total);
    QFETCH(double, freight);
    QFETCH(QString, figures);
    QFETCH(QString, capitals);
    const RmbAmount a = Rmb_Amount(total, freight);
    QCOMPARE(a.figures, figures);
    QCOMPARE(a.capitals, capitals);
    // Rmb_Daxie on the figures string must agree with the capitals that Rmb_Amount returned.
    QCOMPARE(Rmb_Daxie(figures), capitals);
}

void TstRmbDaxie::largeAndSigned_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("capitals");
    // A negative amount takes 负 before the capitals and a minus sign before the figures.
    QTest::newRow("-5") << -5.0 << "-5.00"
                        << "负伍元整";
    QTest::newRow("-1050.5") << -1050.5 << "-1050.50"
                             << "负壹仟零伍拾元伍角整";
    // An amount cut to zero loses its sign in both forms.
    QTest::newRow("-0.001 cut to zero") << -0.001 << "0.00"
                                        << "元整";
    QTest::newRow("1E9") << 1e9 << "1000000000.00"
                         << "壹拾亿元整";
    QTest::newRow("1000010000.5") << 1000010000.5 << "1000010000.50"
                                  << "壹拾亿零壹万元伍角整";
    QTest::newRow("25 亿 3") << 2500000003.0 << "2500000003.00"
                             << "贰拾伍亿零叁元整";
    // Past 亿 the groups continue as 万亿, so 1E12 is 壹万亿.
    QTest::newRow("1E12") << 1e12 << "1000000000000.00"
                          << "壹万亿元整";
    QTest::newRow("1E12 + 1E4") << 1000000010000.0 << "1000000010000.00"
                                << "壹万亿零壹万元整";
    QTest::newRow("13 digits") << 1234567890123.45 << "1234567890123.45"
                               << "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元肆角伍分";
    // Written with an exponent by the general form.
    QTest::newRow("1E15") << 1e15 << "1000000000000000.00"
                          << "壹仟万亿元整";
    QTest::newRow("2.5E15") << 2.5e15 << "2500000000000000.00"
                            << "贰仟伍佰万亿元整";
    // Amounts below one fen, including floating-point residue of either sign, give zero.
    QTest::newRow("1.5E-05") << 1.5e-5 << "0.00"
                             << "元整";
    QTest::newRow("residue") << (0.1 + 0.2) - 0.3 << "0.00"
                             << "元整";
    QTest::newRow("negative residue") << 0.3 - (0.1 + 0.2) << "0.00"
                                      << "元整";
}

void TstRmbDaxie::largeAndSigned()
{
    QFETCH(double, amount);
    QFETCH(QString, figures);
    QFETCH(QString, capitals);
    const RmbAmount a = Rmb_Amount(amount, 0);
    QCOMPARE(a.figures, figures);
    QCOMPARE(a.capitals, capitals);
}

void TstRmbDaxie::beyondSixteenDigits()
{
    // 1E16 needs a unit the capitals do not have: the figures stand, the capitals stay empty.
    const RmbAmount a = Rmb_Amount(1e16, 0);
    QCOMPARE(a.figures, QStringLiteral("10000000000000000.00"));
    QCOMPARE(a.capitals, QString());
    QCOMPARE(Rmb_Amount(-1e16, 0).figures, QStringLiteral("-10000000000000000.00"));
    // Rmb_Daxie throws rather than returning empty: its overflow surfaces as a VbError numbered
    // Overflow.
    try {
        Rmb_Daxie(a.figures);
        QFAIL("no error");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), VbErr::Overflow);
    }
    // The largest the capitals write.
    QCOMPARE(Rmb_Daxie(QStringLiteral("9999999999999999.99")),
             QStringLiteral("玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"));
}

void TstRmbDaxie::notFinite()
{
    // An infinite amount of either sign throws Overflow from Rmb_Amount itself, rather than
    // leaving the capitals empty.
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        try {
            Rmb_Amount(v, 0);
            QFAIL("no error");
        } catch (const VbError &e) {
            QCOMPARE(e.number(), VbErr::Overflow);
        }
    }
}

void TstRmbDaxie::fillLine()
{
    // [zjrmbxx] takes the figures and [zjrmbdx] the capitals; other text, [TABLE] included, is
    // copied as it stands.
    const QString line = QStringLiteral("[TABLE]总计：￥[zjrmbxx]元   人民币（大写）：[zjrmbdx]");
    QCOMPARE(Rmb_FillLine(line, 59.7, 10), QStringLiteral("[TABLE]总计：￥69.70元   人民币（大写）：陆拾玖元柒角整"));
    // Every occurrence of a placeholder is replaced.
    QCOMPARE(Rmb_FillLine(QStringLiteral("[zjrmbxx]/[zjrmbxx] [zjrmbdx]"), 5, 0), QStringLiteral("5.00/5.00 伍元整"));
    // A note that does not print the line keeps its slot empty.
    QCOMPARE(Rmb_FillLine(QString(), 5, 0), QString());
}

// No application object is created, so these cases use no GUI or event loop.
QTEST_APPLESS_MAIN(TstRmbDaxie)
#include "tst_rmbdaxie.moc"
