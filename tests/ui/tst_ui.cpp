// Twips and colours, and the font kinds found among the installed families.
#include "ui/BgrColor.h"
#include "ui/FontResolver.h"
#include "ui/Twips.h"

#include <QtTest>

class TestUi : public QObject
{
    Q_OBJECT
private slots:
    void twipsAndColours();
    void fontNames_data();
    void fontNames();
    void fontKindOf_data();
    void fontKindOf();
};

void TestUi::twipsAndColours()
{
    QCOMPARE(Twips::toPx(1440), 96);
    QCOMPARE(Twips::fromPx(96), 1440);
    QCOMPARE(Twips::toPx(-405), -27);
    QCOMPARE(Twips::rectToPx(150, 300, 1500, 15), QRect(10, 20, 100, 1));
    QCOMPARE(colorFromBgr(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(colorFromBgr(0xC0E0FF), QColor(0xFF, 0xE0, 0xC0));
    QCOMPARE(bgrFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

void TestUi::fontNames_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("none") << QStringList{"DejaVu Sans", "Liberation Serif"} << QStringList{"", "", "", ""};
    QTest::newRow("only song") << QStringList{"Arial", "宋体"} << QStringList{"宋体", "宋体", "宋体", "宋体"};
    QTest::newRow("chinese names first") << QStringList{"AR PL UKai CN", "楷体", "黑体", "宋体", "隶书"}
                                         << QStringList{"楷体", "黑体", "宋体", "隶书"};
    QTest::newRow("cut to 30") << QStringList{QStringLiteral("黑") + QString(40, u'x')}
                               << QStringList(4, QStringLiteral("黑") + QString(29, u'x'));
    QTest::newRow("latin families") << QStringList{"DejaVu Sans",           "AR PL UKai TW",     "AR PL UKai CN",
                                                   "Noto Sans Mono CJK SC", "WenQuanYi Zen Hei", "AR PL UMing CN",
                                                   "Noto Serif CJK SC"}
                                    << QStringList{"AR PL UKai CN", "WenQuanYi Zen Hei", "AR PL UMing CN",
                                                   "AR PL UKai CN"};
    QTest::newRow("sans cjk for hei, serif cjk for song")
        << QStringList{"Noto Sans CJK SC", "Noto Serif CJK SC"}
        << QStringList{"Noto Sans CJK SC", "Noto Sans CJK SC", "Noto Serif CJK SC", "Noto Sans CJK SC"};
    QTest::newRow("first found fills in index order")
        << QStringList{"Noto Serif CJK SC", "LiSu"}
        << QStringList{"Noto Serif CJK SC", "Noto Serif CJK SC", "Noto Serif CJK SC", "LiSu"};
}

void TestUi::fontNames()
{
    QFETCH(QStringList, families);
    QFETCH(QStringList, names);
    const auto got = FontResolver::chooseFontNames(families);
    QCOMPARE(QStringList(got.begin(), got.end()), names);
}

void TestUi::fontKindOf_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("kind");
    QTest::newRow("楷体") << "楷体" << 0;
    QTest::newRow("隶书") << "隶书" << 3;
    QTest::newRow("AR PL UKai CN") << "AR PL UKai CN" << 0;
    QTest::newRow("WenQuanYi Zen Hei") << "WenQuanYi Zen Hei" << 1;
    QTest::newRow("Noto Serif CJK SC") << "Noto Serif CJK SC" << 2;
    QTest::newRow("Liberation Sans") << "Liberation Sans" << -1;
}

void TestUi::fontKindOf()
{
    QFETCH(QString, font);
    QFETCH(int, kind);
    QCOMPARE(FontResolver::fontKindOf(font), kind);
}

QTEST_GUILESS_MAIN(TestUi)
#include "tst_ui.moc"
