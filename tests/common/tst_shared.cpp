// Twips and colours, the sender-table test and special folders.
#include "Geometry.h"
#include "ProgramFolder.h"
#include "Shared.h"

#include <QtTest>

class TstShared : public QObject
{
    Q_OBJECT
private slots:
    void twipsAndColours();
    void hasRedim();
    void specialFolders();
};

void TstShared::twipsAndColours()
{
    QCOMPARE(Twips::toPx(1440), 96);
    QCOMPARE(Twips::fromPx(96), 1440);
    QCOMPARE(Twips::toPx(-405), -27);
    QCOMPARE(Twips::rectToPx(150, 300, 1500, 15), QRect(10, 20, 100, 1));
    QCOMPARE(colorFromBgr(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(colorFromBgr(0xC0E0FF), QColor(0xFF, 0xE0, 0xC0));
    QCOMPARE(bgrFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

void TstShared::hasRedim()
{
    SenderTable t;
    QVERIFY(!HasRedim(t));
    t.redim(0);  // (0 to 14, 0 to 0)
    QVERIFY(HasRedim(t));
    QCOMPARE(t.lastRow(), 0);
    t.erase();
    QVERIFY(!HasRedim(t));
}

void TstShared::specialFolders()
{
    QTemporaryDir dir;
    ProgramFolder::setRoot(dir.path() + QStringLiteral("/"));
    // The system folder stands for the program folder here, without a trailing separator.
    const QString system = GetSpecialFolder(37);
    QCOMPARE(system, dir.path());
    QVERIFY(!system.endsWith(u'/') && !system.contains(QChar(0)));
    QVERIFY(!GetSpecialFolder(0x05).isEmpty());
    QCOMPARE(GetSpecialFolder(9999), QString());
}

QTEST_GUILESS_MAIN(TstShared)
#include "tst_shared.moc"
