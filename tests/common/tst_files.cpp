// Code page 936, text files, one-line settings files and the program folder.
#include "common/Cp936.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/VbError.h"

#include <QtTest>

class TstFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gbkBytes_data();
    void gbkBytes();
    void readingRule();
    void writesCrLf();
    void lineEnds_data();
    void lineEnds();
    void oneLineFiles();
    void folders();
    void caseTolerantLookup();
    void folderNames_data();
    void folderNames();
    void outsideNames_data();
    void outsideNames();
    void unreadableFile();

private:
    std::unique_ptr<QTemporaryDir> m_dirPtr;
};

void TstFiles::init()
{
    // A fresh program folder for every test function.
    m_dirPtr = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dirPtr->isValid());
    ProgramFolder::setRoot(m_dirPtr->path());
}

void TstFiles::gbkBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << "Ab1" << QByteArray("Ab1");
    QTest::newRow("chinese") << "快递" << QByteArray("\xBF\xEC\xB5\xDD");
    QTest::newRow("outside GBK") << "a😀b" << QByteArray("a?b");
    QTest::newRow("korean outside GBK") << "한" << QByteArray("?");
    // Half of a pair standing alone is a character GBK lacks, wherever it stands.
    QTest::newRow("lone high surrogate last") << (QStringLiteral("a") + QChar(0xD83D)) << QByteArray("a?");
    QTest::newRow("lone high surrogate only") << QString(QChar(0xD83D)) << QByteArray("?");
    QTest::newRow("lone low surrogate") << (QString(QChar(0xDE00)) + u'b') << QByteArray("?b");
    QTest::newRow("empty") << "" << QByteArray();
}

void TstFiles::gbkBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp936::bytes(text), bytes);
    if (!bytes.contains('?'))
        QCOMPARE(Cp936::text(bytes), text);
}

void TstFiles::readingRule()
{
    // Valid UTF-8 reads as UTF-8; anything else as GB18030 (the Windows code page's superset).
    QCOMPARE(Cp936::decodeFile(QStringLiteral("顺丰").toUtf8()), QStringLiteral("顺丰"));
    QCOMPARE(Cp936::decodeFile(Cp936::bytes(QStringLiteral("顺丰速运"))), QStringLiteral("顺丰速运"));
    QCOMPARE(Cp936::decodeFile(QByteArray("\xEF\xBB\xBF") + "x"), QStringLiteral("x"));
}

void TstFiles::writesCrLf()
{
    const QString path = m_dirPtr->filePath(QStringLiteral("t.txt"));
    QVERIFY(TextFile::write(path, QStringLiteral("一\n二\r\n三")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QStringLiteral("一\r\n二\r\n三").toUtf8());
    QCOMPARE(TextFile::readLines(path), (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
}

void TstFiles::lineEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("crLf");
    QTest::newRow("empty") << "" << QStringList{} << "";
    QTest::newRow("no line end") << "a" << QStringList{"a"} << "a";
    QTest::newRow("LF, CR LF and a last line") << "a\nb\r\nc" << QStringList{"a", "b", "c"} << "a\r\nb\r\nc";
    QTest::newRow("ends with its line end") << "a\r\n" << QStringList{"a"} << "a\r\n";
    QTest::newRow("blank lines") << "\n\r\n\n" << QStringList{"", "", ""} << "\r\n\r\n\r\n";
    QTest::newRow("CR CR LF ends one line") << "a\r\r\nb" << QStringList{"a", "b"} << "a\r\n\r\nb";
    QTest::newRow("three CRs keep one") << "a\r\r\r\nb" << QStringList{"a\r", "b"} << "a\r\n\r\n\r\nb";
    QTest::newRow("a CR inside stays a character of the line, a CR at the end goes")
        << "a\rb\r" << QStringList{"a\rb"} << "a\r\nb\r\n";
    QTest::newRow("LF CR") << "a\n\r" << QStringList{"a", ""} << "a\r\n\r\n";
}

// The lines of a text, and the text with CR LF line ends, each in one pass.
void TstFiles::lineEnds()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, crLf);
    QCOMPARE(TextFile::splitLines(text), lines);
    QCOMPARE(TextFile::toCrLf(text), crLf);
    const QString path = m_dirPtr->filePath(QStringLiteral("lines.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    f.close();
    QCOMPARE(TextFile::readLines(path), lines);
}

void TstFiles::oneLineFiles()
{
    const QString path = ProgramFolder::file(QStringLiteral("g_url.dat"));
    bool ok = true;
    QCOMPARE(TextFile::readFirstLine(path, &ok), QString());
    QVERIFY(!ok);
    QVERIFY(TextFile::writeOneLine(path, QStringLiteral("http://127.0.0.1:1")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("http://127.0.0.1:1\r\n"));
    f.close();
    // Only the first line counts; a file with LF alone reads too.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(Cp936::bytes(QStringLiteral("宋体|9\nsecond\n")));
    f.close();
    QCOMPARE(TextFile::readFirstLine(path), QStringLiteral("宋体|9"));
}

void TstFiles::folders()
{
    QVERIFY(ProgramFolder::ensureFolders());
    for (const QString &f : ProgramFolder::folders())
        QVERIFY2(QFileInfo(m_dirPtr->filePath(f)).isDir(), qPrintable(f));
    QVERIFY(ProgramFolder::ensureFolders());  // a second time changes nothing

    // The folder holds buyers' data: its owner's only, whether new or left open by an older
    // start (the files in it are the umask's).
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto mode = [](const QString &path) {
        return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    };
    QCOMPARE(mode(m_dirPtr->path()), ownerOnly);
    const QString fresh = m_dirPtr->filePath(QStringLiteral("new/home"));
    ProgramFolder::setRoot(fresh);
    QVERIFY(ProgramFolder::ensureFolders());
    QCOMPARE(mode(fresh), ownerOnly);
    QVERIFY(QFile::setPermissions(fresh, ownerOnly | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                             QFile::ExeOther));
    QVERIFY(ProgramFolder::ensureFolders());
    QCOMPARE(mode(fresh), ownerOnly);
}

void TstFiles::caseTolerantLookup()
{
    QDir(m_dirPtr->path()).mkpath(QStringLiteral("Data/set"));
    QFile f(m_dirPtr->filePath(QStringLiteral("Data/set/Print_set_fh_Default.dat")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // The canonical spelling finds the file that differs only in case.
    QCOMPARE(ProgramFolder::file(QStringLiteral("data/set/print_set_fh_default.dat")), f.fileName());
    // A name that does not exist keeps the spelling given.
    QCOMPARE(ProgramFolder::file(QStringLiteral("data/set/new.dat")), m_dirPtr->filePath(QStringLiteral("Data/set/new.dat")));
}

void TstFiles::folderNames_data()
{
    // What the program folder holds, as `relative` is given, and the path it makes (under the
    // program folder); "Data" exists as spelt with a capital.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("path");
    QTest::newRow("file") << "data/delivery/木棉速递.vqg" << "Data/delivery/木棉速递.vqg";
    QTest::newRow("folder") << "data/delivery" << "Data/delivery";
    QTest::newRow("folder with its slash") << "data/delivery/" << "Data/delivery/";
    QTest::newRow("backslash") << "data\\code\\" << "Data/code/";
    QTest::newRow("doubled slash") << "data//set/" << "Data/set/";
    QTest::newRow("root") << "" << "";
}

void TstFiles::folderNames()
{
    QFETCH(QString, relative);
    QFETCH(QString, path);
    QVERIFY(QDir(m_dirPtr->path()).mkpath(QStringLiteral("Data/delivery")));
    const QString root = m_dirPtr->path();
    QCOMPARE(ProgramFolder::file(relative), path.isEmpty() ? root : root + u'/' + path);
    // A file name appended to a folder lands inside it.
    if (relative.endsWith(u'/') || relative.endsWith(u'\\'))
        QCOMPARE(QFileInfo(ProgramFolder::file(relative) + QStringLiteral("x.vqg")).absolutePath(),
                 root + u'/' + path.chopped(1));
}

void TstFiles::outsideNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("courier") << "顺丰速运" << true;
    QTest::newRow("seller key") << "淘宝:abc's shop" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("dots inside") << "a..b" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "..\\x" << false;
    QTest::newRow("control") << QStringLiteral("a\nb") << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    // The name limit counts bytes: 85 Chinese characters are 255 bytes, 86 are 258.
    QTest::newRow("255 bytes") << QString(85, QChar(0x4E2D)) << true;
    QTest::newRow("258 bytes") << QString(86, QChar(0x4E2D)) << false;
    QTest::newRow("256 ascii") << QString(256, u'a') << false;
}

void TstFiles::outsideNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ProgramFolder::isSafeName(name), safe);
    int number = 0;
    try {
        const QString p = ProgramFolder::child(QStringLiteral("data/delivery"), name);
        QVERIFY(p.startsWith(m_dirPtr->filePath(QStringLiteral("data/delivery/"))));
    } catch (const VbError &e) {
        number = e.number();
    }
    QCOMPARE(number, safe ? 0 : VbErr::BadFileName);
}

void TstFiles::unreadableFile()
{
    // A folder where a file is expected cannot be read: the outcome is "" and ok = false.
    bool ok = true;
    QCOMPARE(TextFile::read(m_dirPtr->path(), &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(TextFile::readFirstLine(m_dirPtr->filePath(QStringLiteral("missing.dat")), &ok), QString());
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(TstFiles)
#include "tst_files.moc"
