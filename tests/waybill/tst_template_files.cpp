// Template files: names and paths, reading and writing the item file, the editor's save, and
// the sample set served by the vendor server.
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "waybill/FormPictures.h"
#include "waybill/MobanTemplate.h"
#include "waybill/Scrambler.h"
#include "waybill/TemplateFiles.h"
#include "waybill/WaybillSlot.h"

#include <QImageWriter>
#include <QPainter>
#include <QtTest>

namespace {

// Two complete nine-field records joined by "{F}". Record1's content field has a constant part and
// a token part joined by "+", while Record2 has only a token part. Their box fields differ in the
// left position (1500 against 7700), so a swap between them shows in the item text.
const QString Record1 =
    QStringLiteral("Y{F}Y{F}C|寄件人：+B|MY_DATA:my_fjr{F}寄件人{F}楷体_GB2312{F}12{F}0{F}LT^1500^1150^2300^350{F}N^");
const QString Record2 =
    QStringLiteral("Y{F}N{F}B|ORDER_DATA:buy_name{F}收件人{F}楷体_GB2312{F}12{F}0{F}LT^7700^1150^2300^350{F}N^");

// Returns the raw bytes, or the literal "<missing>" when the file cannot be opened. A comparison
// against expected bytes then fails visibly instead of matching an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folders first, so a test can place a file anywhere under the root. QVERIFY
// here returns only from this helper, so the calling test goes on after a failed open and fails at
// its own later checks.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Failed saves and refused names leave lines in ERR.TXT. Tests look in it for the tag they passed
// between bars, as in "|t1|".
QString errLog()
{
    return TextFile::read(ProgramFolder::file(QStringLiteral("ERR.TXT")));
}

// The folder the vendor server serves its board files from. The trailing slash matters because
// callers append an id and a suffix such as "101.vqg.txt" directly.
QString sampleBoard()
{
    return QStringLiteral(VQPO_SOURCE_DIR "/tools/vendor-server/content/vqpo/board/");
}

} // namespace

// Every test function starts from a fresh temporary program root, which init() sets before each
// run.
class TstTemplateFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void names_data();
    void names();
    void refusedNameTouchesNothing();
    void folderSpelling();
    void presence();
    void linesJoined_data();
    void linesJoined();
    void writesOneLine();
    void failedSaveKeepsFile_data();
    void failedSaveKeepsFile();
    void replaceRecord();
    void replaceMissingFile();
    void sampleSet_data();
    void sampleSet();
    void largePictures();

private:
    // Replaced in every init(), so the previous temporary folder is destroyed with its contents
    // when the pointer is reassigned.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Runs before each test function and before each data row, so no file written by one row is seen
// by the next.
void TstTemplateFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The root is a "prog" subfolder that does not exist yet, so ensureFolders() must create it
    // together with the template folder.
    ProgramFolder::setRoot(m_dir->filePath(QStringLiteral("prog")));
    QVERIFY(ProgramFolder::ensureFolders());
}

// Valid rows are plain file names, including blanks, brackets and the empty name, which gives
// files named just ".vqg", ".vqm" and ".dat". Refused rows climb out, hold a separator or a line
// break, or, as the row's label says, end in a dot.
void TstTemplateFiles::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("chinese") << "木棉速递" << true;
    QTest::newRow("blanks and symbols") << "EMS 经济(快递)" << true;
    QTest::newRow("empty: the files .vqg .vqm .dat of the folder") << "" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("escape") << "../../etc/x" << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("line break") << "a\nb" << false;
    QTest::newRow("trailing dot makes ..") << "木棉." << false;
}

// A valid name must map into the template folder itself, with the extension simply appended. A
// refused name must throw BadFileName for every extension and still answer the presence queries.
void TstTemplateFiles::names()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(TemplateFiles::isValidName(name), valid);
    if (valid) {
        const QString path = TemplateFiles::itemFile(name);
        // Comparing absolute forms means a name that climbed out of the folder, or into a
        // subfolder, would give a different directory. For example, "" must give "<folder>/.vqg".
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(TemplateFiles::folderPath()).absoluteFilePath());
        QCOMPARE(QFileInfo(path).fileName(), name + ".vqg");
        QCOMPARE(QFileInfo(TemplateFiles::customFile(name)).fileName(), name + ".dat");
        return;
    }
    // All three extensions are tried, so none of the path builders can accept a name the validator
    // refuses.
    for (const QString &ext :
         {TemplateFiles::ItemExtension, TemplateFiles::PictureExtension, TemplateFiles::CustomExtension}) {
        try {
            TemplateFiles::filePath(name, ext);
            QFAIL("a refused name gave a path");
        } catch (const VbError &e) {
            QCOMPARE(e.number(), VbErr::BadFileName);
        }
    }
    // These calls sit outside any try, so for a refused name they must answer false rather than
    // throw.
    QVERIFY(!TemplateFiles::isPresent(name));
    QVERIFY(!TemplateFiles::hasItemFile(name));
}

// Each entry point gets the climbing name "../x". Writes must report failure, reads must give a
// null picture or throw, no file may appear outside, and both failed saves must be logged under
// their tags.
void TstTemplateFiles::refusedNameTouchesNothing()
{
    // Where "../x" with the item extension would land if it were resolved one level above the
    // template folder.
    const QString outside = ProgramFolder::file(QStringLiteral("data/x.vqg"));
    QVERIFY(!TemplateFiles::writeItemText(QStringLiteral("../x"), Record1, QStringLiteral("t1")));
    QCOMPARE(TemplateFiles::replaceRecord(QStringLiteral("../x"), Record1, Record2, QStringLiteral("t2")),
             TemplateFiles::SaveResult::Failed);
    QVERIFY(!QFile::exists(outside));
    QVERIFY(TemplateFiles::readPicture(QStringLiteral("../x")).isNull());
    QVERIFY_THROWS_EXCEPTION(VbError, TemplateFiles::readItemText(QStringLiteral("../x")));
    const QString log = errLog();
    // Both the write (tag t1) and the replace (tag t2) must have been logged with the same number
    // between bars after the tag.
    QVERIFY2(log.contains(QStringLiteral("|t1|52|")) && log.contains(QStringLiteral("|t2|52|")), qPrintable(log));
}

void TstTemplateFiles::folderSpelling()
{
    // An older folder spelled "Data/Delivery" is the template folder; nothing new is made beside it.
    const QString root = ProgramFolder::root();
    // Removes everything init() made, so the older capitalised folder is the only template folder
    // on disk.
    QDir(root).removeRecursively();
    QVERIFY(QDir().mkpath(root + "/Data/Delivery"));
    QVERIFY(TemplateFiles::writeItemText(QStringLiteral("木棉速递"), Record1, QStringLiteral("t")));
    QVERIFY(QFile::exists(root + "/Data/Delivery/木棉速递.vqg"));
    // The root must hold only "Data" afterwards, so the write used the existing folder instead of
    // creating a second spelling beside it.
    QCOMPARE(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Data"});
    QCOMPARE(TemplateFiles::readItemText(QStringLiteral("木棉速递")), Record1);
}

// isPresent() needs both the item file and the picture file, while hasItemFile() needs only the
// first. The custom-item file is not needed for either.
void TstTemplateFiles::presence()
{
    const QString name = QStringLiteral("青禾快运");
    QVERIFY(!TemplateFiles::isPresent(name));
    try {
        // Reading a name with no item file throws FileNotFound, not BadFileName, because the name
        // itself is valid.
        TemplateFiles::readItemText(name);
        QFAIL("a missing item file was read");
    } catch (const VbError &e) {
        QCOMPARE(e.number(), VbErr::FileNotFound);
    }
    QVERIFY(TemplateFiles::writeItemText(name, Record1, QStringLiteral("t")));
    QVERIFY(TemplateFiles::hasItemFile(name));
    QVERIFY2(!TemplateFiles::isPresent(name), "the picture is missing");
    // The picture file holds bytes that are not an image. Presence only checks that the file
    // exists, so it turns true here, while readPicture() still gives a null image.
    writeBytes(TemplateFiles::pictureFile(name), "not a picture");
    QVERIFY2(TemplateFiles::isPresent(name), "the custom-item file is optional");
    QVERIFY(TemplateFiles::readPicture(name).isNull());
}

// Each "*" in a layout is replaced by the next slice of the scrambled text, and every other byte
// is copied as is. The rows therefore put CR LF, bare LF and blank lines between and around the
// slices.
void TstTemplateFiles::linesJoined_data()
{
    QTest::addColumn<QByteArray>("layout"); // how the scrambled text is cut: "|" marks a cut
    QTest::newRow("one line, CR LF") << QByteArray("*\r\n");
    QTest::newRow("no line end") << QByteArray("*");
    QTest::newRow("several CR LF lines") << QByteArray("*\r\n*\r\n*\r\n");
    QTest::newRow("empty lines among them") << QByteArray("\r\n*\r\n\r\n\r\n*\r\n*\r\n\r\n");
    QTest::newRow("LF only") << QByteArray("*\n*\n\n*");
}

// The reader must drop every line end and blank line and join the slices before decoding.
// Otherwise the decoded text would not equal the original two records.
void TstTemplateFiles::linesJoined()
{
    QFETCH(QByteArray, layout);
    const QString decoded = Record1 + "{D}" + Record2;
    const QByteArray scrambled = Str_Encode(decoded).toLatin1();
    // Spread the scrambled text over the layout's "*" marks in equal pieces.
    const int pieces = layout.count('*');
    // Adding one makes pieces × step cover the whole text, and the last mid() takes only what
    // remains. For example, 100 bytes over 3 marks gives step 34: slices of 34, 34 and 32 bytes.
    // Without the "+1", step 33 would leave the last byte out.
    const qsizetype step = scrambled.size() / pieces + 1;
    QByteArray file;
    qsizetype at = 0;
    for (const char c : layout) {
        if (c == '*') {
            file += scrambled.mid(at, step);
            at += step;
        } else {
            file += c;
        }
    }
    // The bytes are written straight to the item file of the name "t", bypassing writeItemText(),
    // so only the reading side is tested.
    writeBytes(TemplateFiles::itemFile(QStringLiteral("t")), file);
    QCOMPARE(TemplateFiles::readItemText(QStringLiteral("t")), decoded);
}

void TstTemplateFiles::writesOneLine()
{
    // The leading "{D}" gives an empty head piece, which must survive the write and read round
    // trip as "".
    const QString decoded = "{D}" + Record1 + "{D}" + Record2;
    QVERIFY(TemplateFiles::writeItemText(QStringLiteral("木棉速递"), decoded, QStringLiteral("t")));
    const QByteArray bytes = bytesOf(TemplateFiles::itemFile(QStringLiteral("木棉速递")));
    // A save stores the encoded text as exactly one line ended by CR LF, whatever the length.
    QCOMPARE(bytes, Str_Encode(decoded).toLatin1() + "\r\n");
    const MobanTemplate t(TemplateFiles::readItemText(QStringLiteral("木棉速递")));
    QCOMPARE(t.pieces(), (QStringList{"", Record1, Record2}));
}

void TstTemplateFiles::failedSaveKeepsFile_data()
{
    // When newText is empty, the row tests the editor's replaceRecord() of Record1 by Record2
    // instead of a direct write.
    QTest::addColumn<QByteArray>("oldFile");
    QTest::addColumn<QString>("newText"); // "" : the editor's save of Record1 -> Record2
    const QByteArray good = Str_Encode(Record1).toLatin1() + "\r\n";
    QTest::newRow("too long to encode") << good << QString(11000, QChar(0x4E2D));
    QTest::newRow("empty text") << good << QString();
    // Prefixing "damaged" to a good file leaves a file that no longer decodes, so the replace has
    // no text to edit.
    QTest::newRow("save over a file that does not decode") << QByteArray("damaged" + good) << QString();
    QTest::newRow("save over an empty file") << QByteArray("\r\n") << QString();
}

// Whichever call the row makes must fail, leave the old file byte for byte and log the tag "wmb7".
void TstTemplateFiles::failedSaveKeepsFile()
{
    QFETCH(QByteArray, oldFile);
    QFETCH(QString, newText);
    const QString name = QStringLiteral("木棉速递");
    const QString path = TemplateFiles::itemFile(name);
    writeBytes(path, oldFile);
    // The data tag chooses the call: the two rows with new text write it directly, and the others
    // go through replaceRecord().
    if (QTest::currentDataTag() == QByteArrayLiteral("too long to encode") ||
        QTest::currentDataTag() == QByteArrayLiteral("empty text"))
        QVERIFY(!TemplateFiles::writeItemText(name, newText, QStringLiteral("wmb7")));
    else
        QCOMPARE(TemplateFiles::replaceRecord(name, Record1, Record2, QStringLiteral("wmb7")),
                 TemplateFiles::SaveResult::Failed);
    QCOMPARE(bytesOf(path), oldFile);
    QVERIFY2(errLog().contains(QStringLiteral("|wmb7|")), qPrintable(errLog()));
    // Only the item file may remain in the folder afterwards, so a failed save leaves no side file
    // behind.
    QCOMPARE(QDir(TemplateFiles::folderPath()).entryList(QDir::Files), QStringList{name + ".vqg"});
}

// The item file is laid out as a download may be, over two lines, and holds Record1 twice. Every
// occurrence must be replaced, and the file rewritten as one line.
void TstTemplateFiles::replaceRecord()
{
    const QString name = QStringLiteral("木棉速递");
    const QString path = TemplateFiles::itemFile(name);
    // Split over lines as a download may be; the save writes one line.
    const QString decoded = Record1 + "{D}" + Record2 + "{D}" + Record1;
    const QString scrambled = Str_Encode(decoded);
    // Cutting the scrambled text at 50 characters puts a CR LF in the middle of the encoded text.
    writeBytes(path, (scrambled.left(50) + "\r\n" + scrambled.mid(50) + "\r\n").toLatin1());

    // Record1 with only its box field changed. boxText() with whole numbers gives
    // "LT^1200^800^1500^270".
    MobanItem edited(Record1);
    edited.setField(MobanItem::Box, MobanItem::boxText("LT", 1200, 800, 1500, 270));
    QCOMPARE(TemplateFiles::replaceRecord(name, Record1, edited.record(), QStringLiteral("t")),
             TemplateFiles::SaveResult::Saved);
    const QByteArray bytes = bytesOf(path);
    // Exactly one CR LF, at the end: the two-line layout was rewritten as a single line.
    QCOMPARE(bytes.count("\r\n"), 1);
    QVERIFY(bytes.endsWith("\r\n"));
    const MobanTemplate t(TemplateFiles::readItemText(name));
    // Both copies of Record1, at pieces 0 and 2, were replaced, and Record2 between them is
    // untouched.
    QCOMPARE(t.pieces(), (QStringList{edited.record(), Record2, edited.record()}));
    QCOMPARE(t.item(0).field(MobanItem::Box), QStringLiteral("LT^1200^800^1500^270"));

    // A record that is no longer there: the text is written back unchanged.
    QCOMPARE(TemplateFiles::replaceRecord(name, Record1, Record2, QStringLiteral("t")),
             TemplateFiles::SaveResult::Saved);
    QCOMPARE(TemplateFiles::readItemText(name), t.text());
    // Neither replace logged anything, so a record that is no longer present is not an error.
    QVERIFY(!QFile::exists(ProgramFolder::file(QStringLiteral("ERR.TXT"))));
}

// A name with no item file gives Missing, which is kept apart from Failed. The replace must not
// create the file either.
void TstTemplateFiles::replaceMissingFile()
{
    QCOMPARE(TemplateFiles::replaceRecord(QStringLiteral("圆通"), Record1, Record2, QStringLiteral("t")),
             TemplateFiles::SaveResult::Missing);
    QVERIFY(!QFile::exists(TemplateFiles::itemFile(QStringLiteral("圆通"))));
}

// Each row ties a served id to the name the download page lists and to the pixel size its picture
// must decode to.
void TstTemplateFiles::sampleSet_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("101") << "101"
                         << "木棉速递" << QSize(869, 480);
    QTest::newRow("102") << "102"
                         << "青禾快运" << QSize(831, 480);
    QTest::newRow("103") << "103"
                         << "山竹快递" << QSize(864, 528);
}

// The three served files are installed under the name, then the item file is checked against its
// plain source. The items must cover the full grammar, the picture must decode, and the custom
// file must have its fixed shape.
void TstTemplateFiles::sampleSet()
{
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QSize, pictureSize);
    // Install the served files under the courier's name, as the download stores them.
    for (const auto &[served, ext] : {std::pair{QStringLiteral(".vqg.txt"), TemplateFiles::ItemExtension},
                                      std::pair{QStringLiteral(".vqm.txt"), TemplateFiles::PictureExtension},
                                      std::pair{QStringLiteral(".dat.txt"), TemplateFiles::CustomExtension}})
        QVERIFY(QFile::copy(sampleBoard() + id + served, TemplateFiles::filePath(name, ext)));
    QVERIFY(TemplateFiles::isPresent(name));

    // The served item file decodes to its plain source.
    const QString source =
        TextFile::readLines(QStringLiteral(VQPO_TEST_DIR "/samples/") + id + ".items.txt").join("{D}");
    const MobanTemplate t(TemplateFiles::readItemText(name));
    QCOMPARE(t.text(), source);
    QVERIFY(t.count() <= MobanTemplate::SlotPositions);

    QSet<QString> kinds;
    QSet<QString> wraps;
    QSet<QString> states;
    // Starts at 1, so piece 0, the head, is left out of the item checks.
    for (qsizetype i = 1; i < t.count(); ++i) {
        const MobanItem item = t.item(i);
        QCOMPARE(item.fieldCount(), MobanItem::FieldCount);
        states << item.field(MobanItem::State);
        // left(2) keeps only the mode letter and the caret, so "L^1800" and "L^900" both count as
        // "L^".
        wraps << item.field(MobanItem::Wrap).left(2);
        // Each item needs a box with a known anchor and a height. The height is an optional, so
        // its truth here means it holds a value, not that the value is non-zero.
        QVERIFY2(item.hasBox() && MobanItem::anchors().contains(item.box().anchor) && item.box().height,
                 qPrintable(item.record()));
        for (const ItemPart &p : item.parts()) {
            QVERIFY(p.hasKind());
            kinds << p.kind();
        }
    }
    // The sets are compared per row, so each sample on its own must use all eight part kinds, all
    // three wrap modes and all three states.
    QCOMPARE(kinds, (QSet<QString>{"C", "B", "T", "TN", "Y", "F", "L", "LS"}));
    QCOMPARE(wraps, (QSet<QString>{"N^", "L^", "M^"}));
    QCOMPARE(states, (QSet<QString>{"Y", "N", "C"}));

    const QImage picture = TemplateFiles::readPicture(name);
    QCOMPARE(picture.size(), pictureSize);

    // Custom items: one line of ten records of thirteen fields.
    const QStringList lines = TextFile::readLines(TemplateFiles::customFile(name));
    QCOMPARE(lines.size(), 1);
    const QStringList records = Vb::Split(lines.first(), "[ZDYF]");
    QCOMPARE(records.size(), 10);
    for (const QString &r : records)
        QCOMPARE(Vb::Split(r, "`").size(), 13);

    // The download page offers the courier under its name and id.
    const QString page = TextFile::read(sampleBoard() + "down_board.html");
    // The page lists the courier with both attributes next to each other, in this order.
    QVERIFY(page.contains(QStringLiteral("name=\"%1\" id=\"%2\"").arg(name, id)));
}

// A scan of a form in far more detail than the screen shows is read once, scaled down but
// keeping its size in twips, and shared by every row; a picture no form has is refused.
void TstTemplateFiles::largePictures()
{
    const QString name = QStringLiteral("大图快递");
    {
        // Large in pixels but saved at quality 30 with mostly white content, so the file stays
        // small. Only its decoded dimensions matter to the test.
        QImage big(5000, 5000, QImage::Format_RGB32);
        big.fill(Qt::white);
        QPainter(&big).fillRect(1000, 1000, 500, 500, Qt::black);
        QImageWriter w(TemplateFiles::pictureFile(name), "jpeg");
        w.setQuality(30);
        QVERIFY(w.write(big));
    }
    // The loaded form has at most ShownPicturePixels pixels, yet its device-independent size stays
    // 5000 × 5000. The scaling is therefore carried in the image's device pixel ratio.
    const QImage form = FormPictures::load(name);
    QVERIFY(!form.isNull());
    QVERIFY(qint64(form.width()) * form.height() <= TemplateFiles::ShownPicturePixels);
    QCOMPARE(form.deviceIndependentSize().toSize(), QSize(5000, 5000));
    WaybillSlot slot;
    slot.setPicture(form);
    // 75000 is 5000 × 15, so the slot takes its size from the device-independent size at 15 twips
    // per pixel, not from the scaled-down pixel count.
    QCOMPARE(slot.Width, 75000.0f);
    QCOMPARE(slot.Height, 75000.0f);
    // Ten rows hold one image.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(FormPictures::load(name).cacheKey(), form.cacheKey());
    // Four bytes per pixel bounds the memory of the kept image by the shown pixel limit.
    QVERIFY(form.sizeInBytes() <= 4 * TemplateFiles::ShownPicturePixels);

    // Declared sizes beyond any form: refused without being decoded.
    const QString wide = QStringLiteral("宽图快递");
    {
        // One pixel wider than MaxPictureSide but only two rows of one-bit pixels, so the file is
        // tiny. Refusal must come from the declared width alone.
        QImage strip(TemplateFiles::MaxPictureSide + 1, 2, QImage::Format_Mono);
        strip.fill(0);
        QVERIFY(strip.save(TemplateFiles::pictureFile(wide), "PNG"));
    }
    // Both the file reader and the shared loader must refuse it.
    QVERIFY(TemplateFiles::readPicture(wide).isNull());
    QVERIFY(FormPictures::load(wide).isNull());
}

// Runs under a QCoreApplication, with images and painting done on QImage only.
QTEST_GUILESS_MAIN(TstTemplateFiles)
#include "tst_template_files.moc"
