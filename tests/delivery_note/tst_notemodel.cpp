/*
 * Exercises the delivery-note model: the stored format text that FaHuoSet splits into records on
 * "[FA]" and into fields on "[FAHUO]", the paper string that NotePaper parses and NotePaperString
 * builds, the page caption of a NoteSlot, the clipping of file-note text to a sheet, and a PDF
 * rendering read back as word boxes. Each `_data` method supplies rows to the slot of the same
 * name, which reads them with QFETCH. The slots share no state, and each builds its input from
 * literals or from the default format.
 */
#include "NotePdf.h"

#include "delivery_note/DefaultFaHuoSet.h"
#include "delivery_note/widgets/DeliveryNotes.h"
#include "delivery_note/FaHuoSet.h"
#include "delivery_note/NotePainter.h"
#include "delivery_note/NotePaper.h"
#include "delivery_note/NoteSlot.h"

#include <QtTest>

class TstNoteModel : public QObject
{
    Q_OBJECT
private slots:
    void defaultFormat();
    void printFlag_data();
    void printFlag();
    void fontFields();
    void editorRecords();
    void paperParse_data();
    void paperParse();
    void paperShift();
    void paperStrings();
    void subPageCaption_data();
    void subPageCaption();
    void fileNoteText_data();
    void fileNoteText();
    void painterPdf();
};

void TstNoteModel::defaultFormat()
{
    const QString f = defaultFaHuoSet();
    QCOMPARE(f.count(QStringLiteral("[FA]")), 20); // "[FAHUO]" does not hold "[FA]"
    const QStringList records = FaHuoSet::records({});
    // Twenty separators give 21 records; the next check confirms that no trailing separator adds
    // an empty one.
    QCOMPARE(records.size(), 21);
    QVERIFY(!records.last().endsWith(QStringLiteral("[FA]")));
    int fields = 0;
    for (int k = 0; k < records.size(); ++k) {
        const QStringList r = FaHuoSet::fields(records.at(k));
        QCOMPARE(r.size(), 9);
        // The first field of each record is its item name, in the same order as itemNames().
        QCOMPARE(r.at(0), FaHuoSet::itemNames().at(k));
        fields += r.size();
    }
    // 21 records of 9 fields each: 21 × 9 = 189.
    QCOMPARE(fields, 189);
    QCOMPARE(
        records.at(0),
        QStringLiteral("标题[FAHUO]某某某店铺发货单[FAHUO]1[FAHUO]宋体[FAHUO]18[FAHUO]居中[FAHUO]0[FAHUO]0[FAHUO]0"));
    // A title holding "[FA]" splits its record and shifts the later ones.
    const QString broken = QString(f).replace(QStringLiteral("某某某店铺发货单"), QStringLiteral("A[FA]B"));
    // One separator more in the text yields 21 + 1 = 22 records.
    QCOMPARE(FaHuoSet::records(broken).size(), 22);
    QVERIFY(FaHuoSet::holdsSeparator(QStringLiteral("A[FA]B")));
    QVERIFY(FaHuoSet::holdsSeparator(QStringLiteral("[FAHUO]")));
    // holdsSeparator matches either separator, but only a complete one: "[FA" without its closing
    // bracket does not count.
    QVERIFY(!FaHuoSet::holdsSeparator(QStringLiteral("[FA")));
    QCOMPARE(FaHuoSet::positionOf(QStringLiteral("商品标题")), FaHuoSet::GoodsHeaderPosition);
    QCOMPARE(FaHuoSet::positionOf(QStringLiteral("卖家姓名")), FaHuoSet::SellerBlockPosition);
}

void TstNoteModel::printFlag_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<bool>("printed");
    // The print flag is the third field, and only the exact text "1" prints: there is no trimming
    // and no numeric reading, so "1 " and "01" both fail.
    QTest::newRow("1") << "合计[FAHUO][FAHUO]1" << true;
    QTest::newRow("0") << "合计[FAHUO][FAHUO]0" << false;
    QTest::newRow("1 with blank") << "合计[FAHUO][FAHUO]1 " << false;
    QTest::newRow("01") << "合计[FAHUO][FAHUO]01" << false;
    QTest::newRow("empty") << "合计[FAHUO][FAHUO]" << false;
    // A record with fewer than three fields has no flag and counts as printed, and so does the
    // empty record.
    QTest::newRow("no print field") << "合计[FAHUO]x" << true;
    QTest::newRow("empty record") << "" << true;
}

void TstNoteModel::printFlag()
{
    QFETCH(QString, record);
    QFETCH(bool, printed);
    QCOMPARE(FaHuoSet::isPrinted(FaHuoSet::fields(record)), printed);
}

void TstNoteModel::fontFields()
{
    // truthValue reads numbers as zero or nonzero, so "-1" is true, and accepts the words "True"
    // and "false"; other words and the empty string give no value.
    QCOMPARE(FaHuoSet::truthValue(QStringLiteral("0")), std::optional<bool>(false));
    QCOMPARE(FaHuoSet::truthValue(QStringLiteral("1")), std::optional<bool>(true));
    QCOMPARE(FaHuoSet::truthValue(QStringLiteral("-1")), std::optional<bool>(true));
    QCOMPARE(FaHuoSet::truthValue(QStringLiteral("True")), std::optional<bool>(true));
    QCOMPARE(FaHuoSet::truthValue(QStringLiteral("false")), std::optional<bool>(false));
    QVERIFY(!FaHuoSet::truthValue(QStringLiteral("yes")));
    QVERIFY(!FaHuoSet::truthValue(QString()));
    // fontSize needs a number above zero: text and "0" both give no value.
    QCOMPARE(FaHuoSet::fontSize(QStringLiteral("10.5")), std::optional<double>(10.5));
    QVERIFY(!FaHuoSet::fontSize(QStringLiteral("大")));
    QVERIFY(!FaHuoSet::fontSize(QStringLiteral("0")));
}

void TstNoteModel::editorRecords()
{
    const QStringList defaults = FaHuoSet::records({});
    // With no stored text, the editor shows the defaults unchanged.
    QCOMPARE(FaHuoSet::editorRecords({}), defaults);
    // Three records, the second short, the third with an extra field: the rest from the default.
    const QString stored =
        QStringLiteral("标题[FAHUO]我的店[FAHUO]0[FA]订单编号[FAHUO][FAHUO]1[FA]") +
        QStringLiteral("订单条码[FAHUO][FAHUO]1[FAHUO]黑体[FAHUO]12[FAHUO]居右[FAHUO]1[FAHUO]0[FAHUO]0[FAHUO]extra");
    // Records are matched to the defaults by position: missing fields come from the default
    // record, extra fields are dropped, and records past the stored ones are the defaults.
    const QStringList r = FaHuoSet::editorRecords(stored);
    QCOMPARE(r.size(), 21);
    // Record 0 keeps its stored title and its flag "0" and takes its last six fields from the
    // default.
    QCOMPARE(r.at(0),
             QStringLiteral("标题[FAHUO]我的店[FAHUO]0[FAHUO]宋体[FAHUO]18[FAHUO]居中[FAHUO]0[FAHUO]0[FAHUO]0"));
    // The short record's three fields already match the default, so padding restores it exactly.
    QCOMPARE(r.at(1), defaults.at(1));
    QCOMPARE(r.at(2), QStringLiteral("订单条码[FAHUO][FAHUO]1[FAHUO]黑体[FAHUO]12[FAHUO]居右[FAHUO]1[FAHUO]0[FAHUO]0"));
    for (int k = 3; k < 21; ++k)
        QCOMPARE(r.at(k), defaults.at(k));
}

void TstNoteModel::paperParse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("copies");
    // A paper string has eight "|"-separated fields: a name, two dimensions, width and height in
    // twips, the left and up shifts, and the number of copies; fields past the eighth are ignored.
    QTest::newRow("default") << NotePaper::DefaultString << true << 11904 << 16840 << 1;
    QTest::newRow("A4 landscape") << "A4|297|210|16840|11905|0|0|2" << true << 16840 << 11905 << 2;
    QTest::newRow("more fields") << "A5|148|210|8390|11905|0|0|1|x|y" << true << 8390 << 11905 << 1;
    // Empty shift fields are accepted.
    QTest::newRow("empty shifts") << "00|241.3|140|13680|7937|||3" << true << 13680 << 7937 << 3;
    QTest::newRow("five fields") << "A5|148|210|8390|11905" << false << 0 << 0 << 0;
    QTest::newRow("empty") << "" << false << 0 << 0 << 0;
    // Width and height in twips must be positive.
    QTest::newRow("zero width") << "00|0|140|0|7937|0|0|1" << false << 0 << 0 << 0;
    QTest::newRow("negative height") << "00|100|-5|5669|-283|0|0|1" << false << 0 << 0 << 0;
    // Twips must be whole numbers that fit a signed 16-bit value: 56693 exceeds 32767, while 16840
    // fits.
    QTest::newRow("twips not whole") << "00|100|150|5669.5|8504|0|0|1" << false << 0 << 0 << 0;
    QTest::newRow("twips beyond 16 bits") << "00|1000|150|56693|8504|0|0|1" << false << 0 << 0 << 0;
    QTest::newRow("shift not a number") << "A4|210|297|11904|16840|a|0|1" << false << 0 << 0 << 0;
    // Copies must be a number in range: 0, 9 and an empty field fail, while 1, 2 and 3 pass.
    QTest::newRow("copies 0") << "A4|210|297|11904|16840|0|0|0" << false << 0 << 0 << 0;
    QTest::newRow("copies 9") << "A4|210|297|11904|16840|0|0|9" << false << 0 << 0 << 0;
    QTest::newRow("copies empty") << "A4|210|297|11904|16840|0|0|" << false << 0 << 0 << 0;
}

void TstNoteModel::paperParse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QString why;
    // On rejection, the result tests false and why must carry a reason.
    const auto paper = NotePaper::parse(text, &why);
    QCOMPARE(bool(paper), valid);
    if (!valid) {
        QVERIFY(!why.isEmpty());
        return;
    }
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, copies);
    QCOMPARE(paper->widthTwips, width);
    QCOMPARE(paper->heightTwips, height);
    QCOMPARE(paper->copies, copies);
}

void TstNoteModel::paperShift()
{
    // Shifts convert at 56.6 twips per unit and round to the nearest whole: 2 × 56.6 = 113.2 gives
    // 113, and 3 × 56.6 = 169.8 gives 170.
    const auto p = NotePaper::parse(QStringLiteral("A4|210|297|11904|16840|2|3|1"));
    QVERIFY(p);
    QCOMPARE(p->shiftLeftTwips(), 113); // 113.2
    QCOMPARE(p->shiftUpTwips(), 170);   // 169.8
    // Empty shift fields give zero twips.
    const auto empty = NotePaper::parse(QStringLiteral("00|241.3|140|13680|7937|||1"));
    QCOMPARE(empty->shiftLeftTwips(), 0);
    QCOMPARE(empty->shiftUpTwips(), 0);
}

void TstNoteModel::paperStrings()
{
    // named takes name, portrait, left shift, up shift and copies; with portrait false the longer
    // side comes first, and an empty shift is written as 0.
    QCOMPARE(
        *NotePaperString::named(QStringLiteral("A4"), false, QStringLiteral("1.5"), QString(), QStringLiteral("2")),
        QStringLiteral("A4|297|210|16840|11905|1.5|0|2"));
    // A left shift of 101 is written as 0, while an up shift of 100 is kept.
    QCOMPARE(*NotePaperString::named(QStringLiteral("A5"), true, QStringLiteral("101"), QStringLiteral("100"),
                                     QStringLiteral("1")),
             QStringLiteral("A5|148|210|8390|11905|0|100|1"));
    // A name outside the known list gives no string.
    QVERIFY(!NotePaperString::named(QStringLiteral("A3"), true, {}, {}, QStringLiteral("1")));
    QString width = QStringLiteral("241");
    // perforated writes back into the width it is given, so 241 becomes 241.3, and it leaves an
    // empty shift empty, unlike named.
    QCOMPARE(
        *NotePaperString::perforated(width, QStringLiteral("140"), QString(), QStringLiteral("2"), QStringLiteral("1")),
        QStringLiteral("00|241.3|140|13680|7937||2|1"));
    QCOMPARE(width, QStringLiteral("241.3"));
    // The rewritten width still builds a string that parse accepts.
    QVERIFY(NotePaper::parse(*NotePaperString::perforated(width, QStringLiteral("140"), {}, {}, QStringLiteral("1"))));
    QString bad = QStringLiteral("宽");
    QVERIFY(!NotePaperString::perforated(bad, QStringLiteral("140"), {}, {}, QStringLiteral("1")));
    // Every known name, in both orientations, must produce a string that parse accepts.
    for (const QString &name : NotePaperString::names()) {
        for (bool portrait : {true, false})
            QVERIFY(NotePaper::parse(*NotePaperString::named(name, portrait, {}, {}, QStringLiteral("1"))));
    }
}

void TstNoteModel::subPageCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("count");
    // The caption has the form "shown/count"; a count of 0 is accepted, while a missing slash or a
    // non-number shown part fails.
    QTest::newRow("1/0") << "1/0" << true << 1 << 0;
    QTest::newRow("2/3") << "2/3" << true << 2 << 3;
    QTest::newRow("no slash") << "13" << false << 0 << 0;
    QTest::newRow("text") << "a/3" << false << 0 << 0;
}

void TstNoteModel::subPageCaption()
{
    QFETCH(QString, caption);
    QFETCH(bool, valid);
    NoteSlot s;
    s.pageCaption = caption;
    // n and m start at -1, so a successful call is seen to write both.
    int n = -1, m = -1;
    QCOMPARE(s.subPages(&n, &m), valid);
    if (valid) {
        QFETCH(int, shown);
        QFETCH(int, count);
        QCOMPARE(n, shown);
        QCOMPARE(m, count);
    }
}

// The painter draws a label in twips: on a 1440-dpi PDF its text box starts at the label's
// position, whatever the offset of the print moves.
void TstNoteModel::painterPdf()
{
    VQPO_NEED_TOOLS("pdftotext");
    NoteSlot slot;
    slot.sheetWidth = 11904;
    slot.sheetHeight = 16840;
    NoteLabel &l = slot.labels[3];
    l.visible = true;
    l.caption = QStringLiteral("发货单ABC");
    l.font.size = 18;
    l.left = 1440;
    l.top = 2880;
    // labels[4] keeps its default visibility, and its caption must not reach the output.
    NoteLabel &hidden = slot.labels[4];
    hidden.caption = QStringLiteral("HIDDEN");
    slot.rules[0] = NoteRule{true, 1190, 4000, 10710, 4000};
    const QString out = NotePdf::bboxText(slot, {QPointF(-100, -200), 15});
    QVERIFY(!out.contains(QStringLiteral("HIDDEN")));
    const NotePdf::Box box = NotePdf::word(out, QStringLiteral("发货单ABC"));
    QVERIFY2(box.found(), qPrintable(out));
    // The expected box is the label position plus the offset: 1440 − 100 = 1340 and 2880 − 200 =
    // 2680; y is given twice the x tolerance.
    QVERIFY2(std::abs(box.xMin - 1340) < 40, qPrintable(QString::number(box.xMin)));
    QVERIFY2(std::abs(box.yMin - 2680) < 80, qPrintable(QString::number(box.yMin)));
}

void TstNoteModel::fileNoteText_data()
{
    // A sheet 100 points wide and 3 points high: 100 characters of 3 lines at most.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("shown");
    const QString hundred(100, u'发');
    // Text that fits comes back unchanged, with its "\r\n" kept.
    QTest::newRow("fits") << "发货单\r\n收件人" << "发货单\r\n收件人";
    QTest::newRow("a line of the sheet's width") << hundred << hundred;
    QTest::newRow("one line too wide") << hundred + u'x' << hundred;
    // Once a line is cut, the lines are rejoined with "\n" alone.
    QTest::newRow("each line cut") << hundred + "xx\r\n" + hundred + "y" << hundred + "\n" + hundred;
    // 200 newlines make 201 empty lines; only the first 3 stay, joined by 2 newlines.
    QTest::newRow("lines below the sheet dropped") << QString(200, u'\n') << QString(2, u'\n');
}

void TstNoteModel::fileNoteText()
{
    QFETCH(QString, record);
    QFETCH(QString, shown);
    // Sizes are passed in twips at 20 per point: 100 × 20 = 2000 wide and 3 × 20 = 60 high.
    QCOMPARE(DeliveryNotes::fileNoteText(record, 100 * 20, 3 * 20), shown);
}

QTEST_MAIN(TstNoteModel)
#include "tst_notemodel.moc"
