// The print options' waybill printer and offsets as the settings files give them, when they are
// read, and what a save leaves for the next start.
#include "printing/PrintOptions.h"

#include "common/ProgramFolder.h"
#include "common/StartupFiles.h"
#include "common/TextFile.h"
#include "printing/OffsetsFile.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QtTest>

namespace {

const QString kPrinter = QStringLiteral("VqpoPdf");

QString kdFile()
{
    return ProgramFolder::file(StartupFiles::KdDefaultFile);
}

} // namespace

class TstPrintOptions : public QObject
{
    Q_OBJECT

private slots:
    void fromFiles_data();
    void fromFiles();
    void readAtFirstUseAndAfterUnload();
    void savedOffsetsReadBack();
};

void TstPrintOptions::fromFiles_data()
{
    QTest::addColumn<QString>("printerFile"); // null: no file
    QTest::addColumn<QString>("offsetsLine"); // null: no offsets file for kPrinter
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("up");
    QTest::addColumn<QString>("left");
    QTest::newRow("no printer chosen") << QString() << QStringLiteral("57|-113") << "" << "" << "";
    QTest::newRow("printer and offsets") << kPrinter << QStringLiteral("57|-113") << kPrinter << "57" << "-113";
    QTest::newRow("no offsets file") << kPrinter << QString() << kPrinter << "" << "";
    QTest::newRow("decimals and letters") << kPrinter << QStringLiteral("1.5|abc") << kPrinter << "" << "";
    QTest::newRow("courier-file printer") << kPrinter << QStringLiteral("||") << kPrinter << "" << "";
    QTest::newRow("empty printer file") << QStringLiteral("") << QStringLiteral("57|-113") << "" << "" << "";
}

void TstPrintOptions::fromFiles()
{
    QFETCH(QString, printerFile);
    QFETCH(QString, offsetsLine);
    QFETCH(QString, printer);
    QFETCH(QString, up);
    QFETCH(QString, left);
    TestFolder folder(TestFolder::WithoutDatabase);
    if (!printerFile.isNull())
        QVERIFY(TextFile::writeOneLine(kdFile(), printerFile));
    if (!offsetsLine.isNull())
        QVERIFY(TextFile::writeOneLine(OffsetsFile::path(kPrinter), offsetsLine));
    PrintOptions options;
    QCOMPARE(options.waybillPrinter(), printer);
    QCOMPARE(options.offsetUp(), up);
    QCOMPARE(options.offsetLeft(), left);
    // Copies and scale come from the windows and the start-up, not from these files.
    QCOMPARE(options.copies(), QStringLiteral("1"));
    QCOMPARE(options.heightScale(), QStringLiteral("1.00"));
}

void TstPrintOptions::readAtFirstUseAndAfterUnload()
{
    TestFolder folder(TestFolder::WithoutDatabase);
    QVERIFY(OffsetsFile::write(kPrinter, QStringLiteral("57"), QStringLiteral("-113")));
    PrintOptions options;
    // Without a chosen printer the start-up names the default one: a later read keeps it.
    options.setWaybillPrinter(kPrinter);
    QVERIFY(TextFile::writeOneLine(kdFile(), QStringLiteral("Other")));
    QCOMPARE(options.waybillPrinter(), kPrinter);
    QCOMPARE(options.offsetUp(), QString());
    // Its offsets are read when asked for.
    options.loadOffsets();
    QCOMPARE(options.offsetUp(), QStringLiteral("57"));
    QCOMPARE(options.offsetLeft(), QStringLiteral("-113"));

    // Unloaded (the printer dialog closed), the next use reads the files as they are now.
    options.unload();
    QVERIFY(!options.isLoaded());
    QCOMPARE(options.waybillPrinter(), QStringLiteral("Other"));
    QCOMPARE(options.offsetUp(), QString());
    QVERIFY(options.isLoaded());
}

void TstPrintOptions::savedOffsetsReadBack()
{
    // What the printer dialog and the offset adjustment save is what the next start reads.
    TestFolder folder(TestFolder::WithoutDatabase);
    QVERIFY(TextFile::writeOneLine(kdFile(), kPrinter));
    PrintOptions saved;
    saved.setOffsets(QStringLiteral("-28"), QStringLiteral("170"));
    QVERIFY(OffsetsFile::write(saved.waybillPrinter(), saved.offsetUp(), saved.offsetLeft()));
    PrintOptions next;
    QCOMPARE(next.waybillPrinter(), kPrinter);
    QCOMPARE(next.offsetUp(), QStringLiteral("-28"));
    QCOMPARE(next.offsetLeft(), QStringLiteral("170"));
}

QTEST_GUILESS_MAIN(TstPrintOptions)
#include "tst_print_options.moc"
