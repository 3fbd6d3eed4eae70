// The sender-table test and special folders.
#include "common/ProgramFolder.h"
#include "common/Shared.h"

#include <QtTest>

class TstShared : public QObject
{
    Q_OBJECT
private slots:
    void hasRedim();
    void specialFolders();
};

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
