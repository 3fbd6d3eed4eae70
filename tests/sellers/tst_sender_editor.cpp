// The sender editor on real widgets: saves, changes and deletes senders through the seller
// setup, and the seller lists follow.
#include "TestHost.h"
#include "sellers/widgets/Form_Myinfo.h"
#include "sellers/widgets/SellerSetup.h"
#include "support/TestFolder.h"
#include "support/TestUi.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/StripButton.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

namespace {

using TestUi::child;
using TestUi::click;

void type(QWidget *editor, const char *name, const QString &text)
{
    auto *edit = child<QLineEdit>(editor, name);
    edit->clear();
    // Key events carry Latin text only; other text is typed as input-method text.
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(edit, QString(c));
        } else {
            QInputMethodEvent e;
            e.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &e);
        }
    }
}

const QString kRefused = QStringLiteral("[发件人QQ/旺旺/ID]，[发件人地址或其他信息]，不能为空,请填完整再保存!|48|提示");

} // namespace

class TstSenderEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void saveChangeDelete();
    void refusedSaveMarksNothing();
    void titleButtons();
    void defaultSenderAndDeleteOfUnknownKey();
    void loadOfEmptyAndPartRows();

private:
    std::unique_ptr<TestFolder> m_db;
    std::unique_ptr<TestHost> m_host;
    std::unique_ptr<SellerSetup> m_setup;
};

void TstSenderEditor::init()
{
    m_db = std::make_unique<TestFolder>();
    QVERIFY(m_db->isOpen());
    m_host = std::make_unique<TestHost>();
    m_setup = std::make_unique<SellerSetup>(*m_host, *m_host);
    m_setup->Fjr_List_Load();
    m_host->main.show();
}

void TstSenderEditor::cleanup()
{
    m_setup.reset();
    m_host.reset();
    m_db.reset();
}

void TstSenderEditor::saveChangeDelete()
{
    TestHost &h = *m_host;
    QCOMPARE(h.comboItems(), QStringList({"所有"}));
    QVERIFY(h.listItems().isEmpty());

    // A new sender: the shop type goes in front of the ID.
    m_setup->openSenderEditor(QString());
    Form_Myinfo *f = m_setup->myinfo();
    QVERIFY(f->isVisible());
    QVERIFY(!h.main.isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Velto打单-我的信息录入窗口"));
    auto *shop = child<QComboBox>(f, "Combo_shoptype");
    QCOMPARE(shop->currentText(), QStringLiteral("淘宝"));
    QCOMPARE(shop->count(), 7);
    QVERIFY(child<QLineEdit>(f, "Text_my_idh")->isEnabled());
    type(f, "Text_my_idh", QStringLiteral("abc"));
    type(f, "Text_my_fjr", QStringLiteral("张三"));
    type(f, "Text_my_phone1", QStringLiteral("13800000000"));
    auto *address = child<QPlainTextEdit>(f, "Text_my_address");
    address->insertPlainText(QStringLiteral("行政街78号"));
    QTest::keyClick(address, Qt::Key_Return);
    address->insertPlainText(QStringLiteral("二楼"));
    click(child<ClickLabel>(f, "Command_my_save_pre"));

    QVERIFY(!f->isVisible());
    QVERIFY(h.main.isVisible());
    QCOMPARE(h.comboItems(), QStringList({"所有", "淘宝:abc"}));
    QCOMPARE(h.listItems(), QStringList({"淘宝:abc"}));
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_address")),
             QStringLiteral("行政街78号\r\n二楼"));
    QCOMPARE(h.flags[2], QStringLiteral("1"));
    QCOMPARE(h.saves, 1);
    QCOMPARE(h.guideStep, 0);
    QVERIFY(h.messages.isEmpty());

    // The existing sender: its key fixed, the shop type hidden; a change rewrites it.
    m_setup->openSenderEditor(QStringLiteral("淘宝:abc"));
    QCOMPARE(child<QLineEdit>(f, "Text_my_idh")->text(), QStringLiteral("淘宝:abc"));
    QVERIFY(!child<QLineEdit>(f, "Text_my_idh")->isEnabled());
    {
        // Locked, the box still reads as the sender's name: its text is drawn in dark ink.
        const QImage shot = child<QLineEdit>(f, "Text_my_idh")->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 4; x < shot.width() - 4; ++x)
                darkest = std::min(darkest, qGray(shot.pixel(x, y)));
        QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
    }
    QVERIFY(child<QWidget>(f, "Picture_lr_fjr_dplx")->isHidden());
    QCOMPARE(child<QLineEdit>(f, "Text_my_fjr")->text(), QStringLiteral("张三"));
    QCOMPARE(address->toPlainText(), QStringLiteral("行政街78号\n二楼"));
    type(f, "Text_my_fjr", QStringLiteral("李四"));
    click(child<ClickLabel>(f, "Command_my_save_pre"));
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:abc"), QStringLiteral("my_fjr")), QStringLiteral("李四"));
    QCOMPARE(h.listItems(), QStringList({"淘宝:abc"}));

    // A new sender starts from the last sender's fields; the shop type chosen stays.
    m_setup->openSenderEditor(QString());
    QCOMPARE(child<QLineEdit>(f, "Text_my_idh")->text(), QString());
    QCOMPARE(child<QLineEdit>(f, "Text_my_fjr")->text(), QStringLiteral("李四"));
    shop->setCurrentText(QStringLiteral("京东"));
    type(f, "Text_my_idh", QStringLiteral("x'y"));
    click(child<ClickLabel>(f, "Command_my_save_pre"));
    QCOMPARE(h.listItems(), QStringList({"淘宝:abc", "京东:x'y"}));
    m_setup->openSenderEditor(QString());
    QCOMPARE(shop->currentText(), QStringLiteral("京东"));
    f->hide();

    // Delete the first sender: the lists follow, the table holds the rest.
    m_setup->openSenderEditor(QStringLiteral("淘宝:abc"));
    click(child<ClickLabel>(f, "Command_del"));
    QVERIFY(!f->isVisible());
    QCOMPARE(h.comboItems(), QStringList({"所有", "京东:x'y"}));
    QCOMPARE(h.listItems(), QStringList({"京东:x'y"}));
    QCOMPARE(h.table.lastRow(), 0);
    QCOMPARE(h.table.rows[0][0], QStringLiteral("京东:x'y"));

    // Delete the last one: the lists empty, the table keeps its row.
    m_setup->openSenderEditor(QStringLiteral("京东:x'y"));
    click(child<ClickLabel>(f, "Command_del"));
    QCOMPARE(h.comboItems(), QStringList({"所有"}));
    QVERIFY(h.listItems().isEmpty());
    QVERIFY(HasRedim(h.table));
    QVERIFY(h.messages.isEmpty());
}

void TstSenderEditor::refusedSaveMarksNothing()
{
    TestHost &h = *m_host;
    m_setup->openSenderEditor(QString());
    Form_Myinfo *f = m_setup->myinfo();
    type(f, "Text_my_idh", QStringLiteral("   "));
    child<QPlainTextEdit>(f, "Text_my_address")->setPlainText(QStringLiteral("街"));
    click(child<ClickLabel>(f, "Command_my_save_pre"));
    QCOMPARE(h.messages, QStringList({kRefused}));
    QVERIFY(f->isVisible());
    // A refused save does not mark the guide's sender step as done.
    QCOMPARE(h.flags[2], QStringLiteral("0"));
    QCOMPARE(h.saves, 0);
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM my_data")).toInt(), 0);

    type(f, "Text_my_idh", QStringLiteral("abc"));
    child<QPlainTextEdit>(f, "Text_my_address")->setPlainText(QStringLiteral("  "));
    click(child<ClickLabel>(f, "Command_my_save_pre"));
    QCOMPARE(h.messages.size(), 2);
    QCOMPARE(h.flags[2], QStringLiteral("0"));

    // A delete with a blank ID does nothing, closing steps included.
    type(f, "Text_my_idh", QStringLiteral("  "));
    click(child<ClickLabel>(f, "Command_del"));
    QVERIFY(f->isVisible());
    QCOMPARE(h.saves, 0);
    QCOMPARE(h.messages.size(), 2);
}

void TstSenderEditor::titleButtons()
{
    TestHost &h = *m_host;
    m_setup->openSenderEditor(QString());
    Form_Myinfo *f = m_setup->myinfo();
    h.guideStep = 4;

    // Minimise with an empty ID: the message, and the window stays open.
    click(child<StripButton>(f, "Picture_close_min(1)"));
    QCOMPARE(h.messages, QStringList({kRefused}));
    QVERIFY(f->isVisible());
    QCOMPARE(h.guideStep, 0);

    // Close with an empty ID: the message, then the window closes with nothing saved.
    click(child<StripButton>(f, "Picture_close_min(2)"));
    QCOMPARE(h.messages.size(), 2);
    QVERIFY(!f->isVisible());
    QVERIFY(h.main.isVisible());
    QCOMPARE(Database::scalar(QStringLiteral("SELECT count(*) FROM my_data")).toInt(), 0);

    // Close with the fields filled: saved and closed.
    m_setup->openSenderEditor(QString());
    type(f, "Text_my_idh", QStringLiteral("q"));
    child<QPlainTextEdit>(f, "Text_my_address")->setPlainText(QStringLiteral("街"));
    click(child<StripButton>(f, "Picture_close_min(2)"));
    QVERIFY(!f->isVisible());
    QCOMPARE(h.listItems(), QStringList({"淘宝:q"}));

    // The system's close stores nothing and brings the main window back.
    m_setup->openSenderEditor(QStringLiteral("淘宝:q"));
    type(f, "Text_my_fjr", QStringLiteral("not stored"));
    h.guideStep = 3;
    f->close();
    QVERIFY(h.main.isVisible());
    QCOMPARE(h.guideStep, 0);
    QCOMPARE(TestFolder::stored(QStringLiteral("淘宝:q"), QStringLiteral("my_fjr")), QString());
}

void TstSenderEditor::defaultSenderAndDeleteOfUnknownKey()
{
    TestHost &h = *m_host;
    // With the shop type hidden, an ID whose only ":" ends it files the default sender.
    m_setup->openSenderEditor(QString());
    Form_Myinfo *f = m_setup->myinfo();
    f->Picture_lr_fjr_dplx->hide();
    type(f, "Text_my_idh", QStringLiteral("abc:"));
    child<QPlainTextEdit>(f, "Text_my_address")->setPlainText(QStringLiteral("街"));
    click(child<ClickLabel>(f, "Command_my_save_pre"));
    QCOMPARE(child<QLineEdit>(f, "Text_my_idh")->text(), QStringLiteral("默认发件人"));
    QCOMPARE(h.listItems(), QStringList({"其他:默认发件人"}));

    // A delete of a key no sender has: one log line, nothing deleted, the editor stays open.
    m_setup->openSenderEditor(QString());
    type(f, "Text_my_idh", QStringLiteral("nobody"));
    const int saves = h.saves;
    click(child<ClickLabel>(f, "Command_del"));
    QVERIFY(f->isVisible());
    QCOMPARE(h.saves, saves);
    const QStringList lines = TestFolder::errLines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].split(u'|').value(1), QStringLiteral("146"));
    QCOMPARE(h.listItems(), QStringList({"其他:默认发件人"}));
}

void TstSenderEditor::loadOfEmptyAndPartRows()
{
    TestHost &h = *m_host;
    // Rows added by other writers with only a few columns set load and are listed.
    TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), QStringLiteral("淘宝:a")}});
    TestFolder::insertRow(QStringLiteral("my_data"), {{QStringLiteral("my_idh"), QStringLiteral("淘宝:a much wider key than the first")},
                       {QStringLiteral("my_Co"), QStringLiteral("x")}});
    h.senders->Requery();
    m_setup->Fjr_List_Load();
    QCOMPARE(h.listItems(), QStringList({"淘宝:a", "淘宝:a much wider key than the first"}));
    QVERIFY(TestFolder::errLines().isEmpty());

    // The sender added for a key met elsewhere appears at the end.
    m_setup->addSender(QStringLiteral("拍拍:new"));
    QCOMPARE(h.comboItems().last(), QStringLiteral("拍拍:new"));
    QString key = QStringLiteral("拍拍:new");
    QCOMPARE(m_setup->Delivery(key, 1, QString()), QStringLiteral("拍拍:new"));
}

QTEST_MAIN(TstSenderEditor)
#include "tst_sender_editor.moc"
