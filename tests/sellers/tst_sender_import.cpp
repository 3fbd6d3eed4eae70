// The sender import `Fjr_Add_Api` through the seller setup on a real database and the real
// editor, and the tracking-number sequences.
#include "TestHost.h"
#include "common/VbError.h"
#include "delivery_note/DefaultFaHuoSet.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/widgets/SellerSetup.h"
#include "sellers/TrackingNumbers.h"
#include "support/TestFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

// Ten blank-separated fields: shop type, ID, company, sender, handler, two phones, post code,
// address and place of dispatch. The import stores them under the key built from the first two, as
// in Key.
const QString Record = QStringLiteral("淘宝 abc 山竹商行 李四 王五 021-55550000 13900139000 200120 上海张江路1号 上海");
const QString Key = QStringLiteral("淘宝:abc");
// The host records each message box as its text, a number and a title joined by "|". This is the
// one asked when the key is already stored.
const QString Question = QStringLiteral("该发件人信息已经存在，确认修改吗？|52|Velto打单-提醒");

// A my_data row as text: company, sender, handler, phones, post code, address, place, courier.
QString storedRow(const QString &key)
{
    // Ten my_data columns in a fixed order, so one compare checks a whole row. The last two,
    // courier and province, are never filled by the import, which is why the expected strings end
    // in "||".
    QStringList out;
    for (const char *c : {"my_Co", "my_fjr", "my_jbr", "my_phone1", "my_phone2", "my_zipcode", "my_address",
                          "my_start", "my_Delivery", "my_address_sheng"})
        out << TestFolder::stored(key, QString::fromLatin1(c));
    return out.join(u'|');
}

int rowsOf(const QString &key)
{
    // COLLATE BINARY counts only rows whose key matches byte for byte, so keys differing in case
    // or width are not counted here.
    return Database::scalar(QStringLiteral("SELECT count(*) FROM my_data WHERE my_idh = ? COLLATE BINARY"), {key})
        .toInt();
}

} // namespace

// Each slot starts from init's fresh database, host and seller setup, and cleanup drops them
// before the next slot.
class TstSenderImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newSenderIsStoredAndShown();
    void knownSenderYesRewritesNoKeepsIt();
    void shortRecordStoresNothing();
    void fieldsSplitAtEveryBlank();
    void settingsMenusGiveWay();

    void dhAdd_data();
    void dhAdd();
    void helpers();

private:
    std::unique_ptr<TestFolder> m_db;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<SellerSetup> m_setup;
};

// The database comes first and the setup last, since the setup is built on the host, which it gets
// for both of its constructor's parameters. Fjr_List_Load fills the lists from the empty store,
// and the main window is shown so a test can see it hidden.
void TstSenderImport::init()
{
    m_db = std::make_unique<TestFolder>();
    QVERIFY(m_db->isOpen());
    m_host = std::make_unique<TestHost>();
    m_setup = std::make_unique<SellerSetup>(*m_host, *m_host);
    m_setup->Fjr_List_Load();
    m_host->main.show();
}

// Teardown runs in the reverse of init's order.
void TstSenderImport::cleanup()
{
    m_setup.reset();
    m_host.reset();
    m_db.reset();
}

void TstSenderImport::newSenderIsStoredAndShown()
{
    TestHost &h = *m_host;
    m_setup->Fjr_Add_Api(Record);
    QVERIFY(h.messages.isEmpty());
    // Courier and province stay empty, and the format column gets the default layout.
    QCOMPARE(storedRow(Key), QStringLiteral("山竹商行|李四|王五|021-55550000|13900139000|200120|上海张江路1号|上海||"));
    QCOMPARE(TestFolder::stored(Key, QStringLiteral("FaHuoSet")), defaultFaHuoSet());
    // The table's new last row; columns 13 and 14 empty.
    QCOMPARE(h.table.rows.size(), 1);
    const SenderTable::Row &row = h.table.rows.last();
    QCOMPARE(row[0], Key);
    QCOMPARE(row[6], QStringLiteral("上海张江路1号"));
    QCOMPARE(row[10], QStringLiteral("王五"));
    QCOMPARE(row[11], QStringLiteral("上海"));
    QVERIFY(row[12].isEmpty() && row[14].isEmpty());
    // The editor shows it; the main window is hidden.
    Form_Myinfo *f = m_setup->myinfo();
    QVERIFY(f->isVisible());
    // The host records calls; "hide" last means the main window was hidden after the editor
    // opened.
    QCOMPARE(h.calls.last(), QStringLiteral("hide"));
    QCOMPARE(f->Combo_shoptype->currentText(), QStringLiteral("淘宝"));
    QVERIFY(!f->Picture_lr_fjr_dplx->isHidden());
    // A new sender from the import shows the bare ID with the shop type picked in the combo box,
    // unlike a known sender, whose whole key is shown with the picker hidden.
    QCOMPARE(f->Text_my_idh->text(), QStringLiteral("abc"));
    QVERIFY(!f->Text_my_idh->isEnabled());
    QCOMPARE(f->Text_my_fjr->text(), QStringLiteral("李四"));
    QCOMPARE(f->address(), QStringLiteral("上海张江路1号"));
}

void TstSenderImport::knownSenderYesRewritesNoKeepsIt()
{
    TestHost &h = *m_host;
    TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), Key},
                                                      {QStringLiteral("my_Co"), QStringLiteral("旧公司")},
                                                      {QStringLiteral("my_fjr"), QStringLiteral("旧人")},
                                                      {QStringLiteral("my_Delivery"), QStringLiteral("青禾快运")},
                                                      {QStringLiteral("FaHuoSet"), QStringLiteral("我的格式")}});
    h.senders->Requery();
    m_setup->Fjr_List_Load();
    // A value planted in column 13 of the table shows that the Yes path rewrites the row without
    // clearing this column.
    h.table.rows[0][13] = QStringLiteral("缓存");
    const QString before = storedRow(Key);

    // No: nothing stored, the stored profile shown.
    h.answer = MsgBoxAnswer::No;
    // With No the question is asked once and nothing is written. The editor then opens on the
    // stored profile, which shows the old company and sender.
    m_setup->Fjr_Add_Api(Record);
    QCOMPARE(h.messages, QStringList{Question});
    QCOMPARE(storedRow(Key), before);
    QCOMPARE(TestFolder::stored(Key, QStringLiteral("my_Delivery")), QStringLiteral("青禾快运"));
    Form_Myinfo *f = m_setup->myinfo();
    QCOMPARE(f->Text_my_idh->text(), Key);
    QVERIFY(!f->Text_my_idh->isEnabled());
    QVERIFY(f->Picture_lr_fjr_dplx->isHidden());
    QCOMPARE(f->Text_my_Co->text(), QStringLiteral("旧公司"));
    QCOMPARE(f->Text_my_fjr->text(), QStringLiteral("旧人"));

    // Yes: the record rewrites the row; the default courier empties, the format stays.
    h.answer = MsgBoxAnswer::Yes;
    // With Yes the existing row is rewritten, not duplicated: one stored row, one table row. The
    // courier is emptied by the ten-field write, and the stored format is kept.
    m_setup->Fjr_Add_Api(Record);
    QCOMPARE(storedRow(Key), QStringLiteral("山竹商行|李四|王五|021-55550000|13900139000|200120|上海张江路1号|上海||"));
    QCOMPARE(TestFolder::stored(Key, QStringLiteral("FaHuoSet")), QStringLiteral("我的格式"));
    QCOMPARE(rowsOf(Key), 1);
    QCOMPARE(h.table.rows.size(), 1);
    QCOMPARE(h.table.rows[0][1], QStringLiteral("山竹商行"));
    QCOMPARE(h.table.rows[0][13], QStringLiteral("缓存"));
    QCOMPARE(f->Text_my_Co->text(), QStringLiteral("山竹商行"));
}

void TstSenderImport::shortRecordStoresNothing()
{
    // section(u' ', 0, 8) keeps the first nine fields, one short of a record. Nothing is stored,
    // the host gets no call, the editor stays hidden, and one line goes to the error log.
    const QString nine = Record.section(u' ', 0, 8);
    m_setup->Fjr_Add_Api(nine);
    QCOMPARE(rowsOf(Key), 0);
    QVERIFY(m_host->table.rows.isEmpty());
    QVERIFY(m_host->calls.isEmpty());
    QVERIFY(!m_setup->myinfo()->isVisible());
    const QStringList log = TestFolder::errLines();
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().section(u'|', 1, 1), QStringLiteral("65API"));
}

void TstSenderImport::fieldsSplitAtEveryBlank()
{
    // Two blanks between the phones: the second phone is empty and the later fields move on;
    // an address with a blank gives its second part as the place of dispatch.
    m_setup->Fjr_Add_Api(QStringLiteral("其他 x 公司 人 办 111  200 地址 甲 乙 丙"));
    // Trace: 其他, x, 公司, 人, 办 and 111, then "" from the double blank, then 200, 地址 and 甲 as the
    // tenth field. 乙 and 丙 come past the tenth field and are not stored.
    QCOMPARE(storedRow(QStringLiteral("其他:x")), QStringLiteral("公司|人|办|111||200|地址|甲||"));
}

void TstSenderImport::settingsMenusGiveWay()
{
    // The seller-ID popup open with one sender: the import closes it and the settings drop-down;
    // the new sender's line comes with the popup's next opening.
    TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), QStringLiteral("其他:旧")}});
    m_host->senders->Requery();
    m_setup->Fjr_List_Load();
    SellerIdPopup *popup = m_setup->userList();
    // With one sender the popup holds two labels. The import closes it without rebuilding it, so
    // the count stays 2 until User_List_Show runs again and makes it 3.
    popup->User_List_Show(SellerIdPopup::editorHeader(), 1440);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->Label_set_user.size(), 2);
    m_setup->Fjr_Add_Api(Record);
    QVERIFY(!popup->isVisible());
    // The settings drop-down is asked to hide exactly once by the import.
    QCOMPARE(m_host->settingsHidden, 1);
    QCOMPARE(popup->Label_set_user.size(), 2);
    popup->User_List_Show(SellerIdPopup::editorHeader(), 1440);
    QCOMPARE(popup->Label_set_user.size(), 3);
    QCOMPARE(popup->Label_set_user.last()->text().trimmed(), Key);
}

void TstSenderImport::dhAdd_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("courier");
    QTest::addColumn<QString>("next");
    // EMS numbers step the serial and work out the check digit again, as for S10 numbers: 12345678
    // becomes 12345679, with check digit 9.
    QTest::newRow("EMS S10") << "EA123456785CN" << "EMS" << "EA123456799CN";
    QTest::newRow("E邮宝") << "EA123456785CN" << "E邮宝" << "EA123456799CN";
    // The courier name is matched case-sensitively: "ems" falls through to the plain increment.
    QTest::newRow("ems lower case is plain") << "EA123456785CN" << "ems" << "EA123456786CN";
    // Where the expected value is the input itself, no next number is produced for that case.
    QTest::newRow("S10 serial of nines") << "EA999999999CN" << "EMS" << "EA999999999CN";
    QTest::newRow("S10 short serial") << "EA1234565CN" << "EMS" << "EA1234565CN";
    QTest::newRow("顺丰 no roll-over") << "789012" << "顺丰速运" << "789021";
    QTest::newRow("顺丰 roll-over, 0") << "789092" << "顺丰" << "789108";
    QTest::newRow("顺丰 roll-over, 3") << "789390" << "顺丰" << "789405";
    QTest::newRow("顺丰 99, odd") << "789992" << "顺丰" << "790004";
    // The 顺丰 helper throws on four characters (see helpers), and Dh_Add hands the number back
    // unchanged.
    QTest::newRow("顺丰 four characters") << "7899" << "顺丰" << "7899";
    QTest::newRow("顺丰 letter") << "78A92" << "顺丰" << "78A92";
    QTest::newRow("宅急送") << "4567893" << "宅急送" << "4567904";
    QTest::newRow("宅急送 6 to 0") << "4567896" << "宅急送" << "4567900";
    // The 宅急送 helper throws on this number (see helpers), and the input comes back as it was.
    QTest::newRow("宅急送 two-character check") << "4567899" << "宅急送" << "4567899";
    // A name holding 宅急送 takes that rule even though it also holds an E.
    QTest::newRow("宅急送 E in the name") << "4567893" << "E宅急送" << "4567904";
    // Only the last run of digits steps, and its width is kept: 0099 becomes 0100.
    QTest::newRow("plain") << "AB0099XY" << "圆通" << "AB0100XY";
    QTest::newRow("last run only") << "A12B34C" << "圆通" << "A12B35C";
    // 999 has no wider width to carry into, so it is kept as it is.
    QTest::newRow("nines") << "999" << "圆通" << "999";
    QTest::newRow("no digits") << "ABC" << "圆通" << "ABC";
    QTest::newRow("empty") << "" << "圆通" << "";
}

void TstSenderImport::dhAdd()
{
    QFETCH(QString, number);
    QFETCH(QString, courier);
    QFETCH(QString, next);
    QCOMPARE(TrackingNumbers::Dh_Add(number, courier), next);
}

void TstSenderImport::helpers()
{
    using namespace TrackingNumbers;
    // Addstr adds one to a digit string, carrying left and keeping the width. All nines wrap to
    // zeros, and an empty string stays empty.
    QCOMPARE(Addstr(QStringLiteral("0999")), QStringLiteral("1000"));
    QCOMPARE(Addstr(QStringLiteral("999")), QStringLiteral("000"));
    QCOMPARE(Addstr(QString()), QString());
    QCOMPARE(Addstr(QStringLiteral("a1")), QStringLiteral("a2"));
    // "a1" steps to "a2", but "a9", whose carry reaches the letter, throws VbError. So does a run
    // of 31 ones.
    QVERIFY_THROWS_EXCEPTION(VbError, Addstr(QStringLiteral("a9")));
    QVERIFY_THROWS_EXCEPTION(VbError, Addstr(QString(31, u'1')));
    QCOMPARE(zhaijisong_calcutedanhao(QStringLiteral("4567893")), QStringLiteral("4567904"));
    QVERIFY_THROWS_EXCEPTION(VbError, zhaijisong_calcutedanhao(QStringLiteral("4567899")));
    // Shunfeng_calcutedanhao takes the number by reference and writes the result back into it as
    // well as returning it.
    QString n = QStringLiteral("789012");
    QCOMPARE(Shunfeng_calcutedanhao(n), QStringLiteral("789021"));
    QCOMPARE(n, QStringLiteral("789021"));
    QString four = QStringLiteral("7890");
    QVERIFY_THROWS_EXCEPTION(VbError, Shunfeng_calcutedanhao(four));
}

QTEST_MAIN(TstSenderImport)
#include "tst_sender_import.moc"
