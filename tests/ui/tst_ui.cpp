// Twips and colours, and the font kinds found among the installed families.
#include "ui/BgrColor.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/MsgBox.h"
#include "ui/FontResolver.h"
#include "ui/Twips.h"
#include "ui/UiLanguage.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// Checks twips and BGR colour conversion, FontResolver's choice and listing of font names, that
// MsgBox and the label helpers show markup as text and titles whole, and that Qt's own dialogs use
// the Chinese translations.
class TestUi : public QObject
{
    Q_OBJECT
private slots:
    void twipsAndColours();
    void fontNames_data();
    void fontNames();
    void fontKindOf_data();
    void fontKindOf();
    void markupShowsAsText();
    void titlesShowWhole_data();
    void titlesShowWhole();
    void offeredFontNames_data();
    void offeredFontNames();
    void standardDialogsSpeakChinese();
};

void TestUi::twipsAndColours()
{
    // 1440 twips are one inch, which is 96 pixels at the 96 dpi these conversions use: 15 twips
    // per pixel, so -405 maps to exactly -27.
    QCOMPARE(Twips::toPx(1440), 96);
    QCOMPARE(Twips::fromPx(96), 1440);
    QCOMPARE(Twips::toPx(-405), -27);
    // Each of x, y, width and height is divided by 15: 1500 gives 100 and 15 gives 1.
    QCOMPARE(Twips::rectToPx(150, 300, 1500, 15), QRect(10, 20, 100, 1));
    // A BGR value keeps red in the low byte and blue in the high one, so 0x0000FF is pure red.
    QCOMPARE(colorFromBgr(0x0000FF), QColor(255, 0, 0));
    QCOMPARE(colorFromBgr(0xC0E0FF), QColor(0xFF, 0xE0, 0xC0));
    QCOMPARE(bgrFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
}

void TestUi::fontNames_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("names");
    // The four names fill the kai, hei, song and li slots in that order, which are kinds 0 to 3 of
    // fontKindOf; with no family of any kind, all four stay empty.
    QTest::newRow("none") << QStringList{"DejaVu Sans", "Liberation Serif"} << QStringList{"", "", "", ""};
    // One found family fills every empty slot.
    QTest::newRow("only song") << QStringList{"Arial", "宋体"} << QStringList{"宋体", "宋体", "宋体", "宋体"};
    // A Chinese name wins over the Latin face of the same kind listed before it.
    QTest::newRow("chinese names first") << QStringList{"AR PL UKai CN", "楷体", "黑体", "宋体", "隶书"}
                                         << QStringList{"楷体", "黑体", "宋体", "隶书"};
    // A 41-character name is cut to its first 30 characters.
    QTest::newRow("cut to 30") << QStringList{QStringLiteral("黑") + QString(40, u'x')}
                               << QStringList(4, QStringLiteral("黑") + QString(29, u'x'));
    // UKai TW is passed over for UKai CN, and the Sans Mono face is not taken for hei; the li slot
    // has no face, so it takes the kai slot's name.
    QTest::newRow("latin families") << QStringList{"DejaVu Sans",           "AR PL UKai TW",     "AR PL UKai CN",
                                                   "Noto Sans Mono CJK SC", "WenQuanYi Zen Hei", "AR PL UMing CN",
                                                   "Noto Serif CJK SC"}
                                    << QStringList{"AR PL UKai CN", "WenQuanYi Zen Hei", "AR PL UMing CN",
                                                   "AR PL UKai CN"};
    QTest::newRow("sans cjk for hei, serif cjk for song")
        << QStringList{"Noto Sans CJK SC", "Noto Serif CJK SC"}
        << QStringList{"Noto Sans CJK SC", "Noto Sans CJK SC", "Noto Serif CJK SC", "Noto Sans CJK SC"};
    // Empty slots take the lowest-indexed name found, here song's, for both kai and hei.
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
    // The kinds number kai 0, hei 1, song 2 and li 3, with -1 for none; a Latin face name maps to
    // its kind too.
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

// A name from outside with markup in it (a file name, an order mark) is shown as written.
void TestUi::markupShowsAsText()
{
    const QString text = QStringLiteral("<b>单据</b><br>.vqk");
    QWidget parent;
    QLabel *made = makeLabel(&parent, QStringLiteral("made"), text);
    ClickLabel click(text);
    QLabel *boxLabel = nullptr;
    bool boxPlain = false;
    // A zero timer fires inside MsgBox's modal loop, so the open box can be inspected and closed
    // there; the label is measured inside the timer because the box is gone once MsgBox returns.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        boxLabel = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (boxLabel)
            boxPlain = boxLabel->sizeHint().width() >= boxLabel->fontMetrics().horizontalAdvance(text);
        box->accept();
    });
    MsgBox(nullptr, text, MsgBoxStyle::OKOnly, QStringLiteral("Velto打单"));
    // ClickLabel is checked through its QLabel base, so both labels go through the same test.
    for (QLabel *l : {made, static_cast<QLabel *>(&click)})
        QVERIFY(l->sizeHint().width() >= l->fontMetrics().horizontalAdvance(text));
    QVERIFY(boxLabel);
    QVERIFY(boxPlain);
}

void TestUi::titlesShowWhole_data()
{
    // Short success messages under the program's titles.
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("title");
    QTest::newRow("增加成功") << "增加成功!" << int(MsgBoxStyle::Exclamation) << "提示";
    QTest::newRow("保存成功") << "保存成功！" << int(MsgBoxStyle::Exclamation) << "Velto打单";
    QTest::newRow("设置成功") << "【快递单】打印机设置成功!\r\n打印机名称：PDF" << int(MsgBoxStyle::Exclamation) << "Velto打单";
    QTest::newRow("提醒") << "OK" << int(MsgBoxStyle::Information) << "Velto打单-提醒";
    QTest::newRow("重要提醒") << "您需要升级到新版本才能使用！" << int(MsgBoxStyle::Critical) << "Velto打单-重要提醒";
    // The style is a set of flags stored as an int: YesNo buttons with the question icon.
    QTest::newRow("question") << "是否删除？" << int(MsgBoxStyle::YesNo | MsgBoxStyle::Question) << "Velto打单";
}

void TestUi::titlesShowWhole()
{
    QFETCH(QString, prompt);
    QFETCH(int, style);
    QFETCH(QString, title);
    int width = 0;
    QString shownTitle;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        shownTitle = box->windowTitle();
        // done(0) closes the box, whatever buttons it has.
        box->done(0);
    });
    MsgBox(nullptr, prompt, style, title);
    QCOMPARE(shownTitle, title);
    // The title in a title bar's larger bold face, with its icon and buttons, fits the box.
    QVERIFY2(width >= MsgBoxTitle::widthFor(title), qPrintable(QStringLiteral("%1 < %2").arg(width).arg(MsgBoxTitle::widthFor(title))));
    QFont bold = QApplication::font();
    bold.setBold(true);
    // A second lower bound beside widthFor: the bold title's advance enlarged by a quarter, plus
    // 150 pixels.
    QVERIFY(width >= QFontMetrics(bold).horizontalAdvance(title) * 5 / 4 + 150);
}

void TestUi::offeredFontNames_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QStringList>("list");
    // A Linux desktop: the faces have Latin names; the lists offer the names templates store.
    QTest::newRow("latin faces") << QStringList{"AR PL UKai CN", "AR PL UMing CN", "DejaVu Sans", "AR PL UKai CN"}
                                 << QStringList{"楷体", "黑体", "宋体", "隶书"}
                                 << QStringList{"楷体", "黑体", "宋体", "隶书", "AR PL UKai CN", "AR PL UMing CN",
                                                "DejaVu Sans"};
    // Faces named in Chinese are offered by their own names.
    QTest::newRow("chinese faces") << QStringList{"楷体_GB2312", "黑体", "@宋体", "宋体"}
                                   << QStringList{"楷体_GB2312", "黑体", "宋体", "隶书"}
                                   << QStringList{"楷体_GB2312", "黑体", "宋体", "隶书", "@宋体"};
    // With no face installed, the four stored names are offered as they are.
    QTest::newRow("nothing installed") << QStringList{} << QStringList{"楷体", "黑体", "宋体", "隶书"}
                                       << QStringList{"楷体", "黑体", "宋体", "隶书"};
}

// The font lists: each stored name once, first; the installed faces after them, each once.
void TestUi::offeredFontNames()
{
    QFETCH(QStringList, families);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, list);
    // offeredNames gives one name per slot: an installed face whose own name is Chinese, otherwise
    // the stored name. fontList puts those first, then each installed family not yet listed, once,
    // in the given order. That is why the repeated UKai CN and the offered 宋体 are dropped while
    // @宋体 is kept.
    const FontResolver::FontNames names = FontResolver::offeredNames(families);
    QCOMPARE(QStringList(names.begin(), names.end()), offered);
    QCOMPARE(FontResolver::fontList(names, families), list);
}

// Qt's own dialogs and buttons in Chinese, whatever the desktop's language.
void TestUi::standardDialogsSpeakChinese()
{
    // install fails when Qt's Chinese translations are missing; after it succeeds, the default
    // locale must be zh_CN.
    QVERIFY2(UiLanguage::install(), "Qt's Chinese translations are installed");
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QFileDialog dialog(nullptr, QString(), QDir::tempPath());
    // Qt's own file dialog, not the desktop's, so its labels and buttons are widgets that can be
    // searched.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        texts << l->text();
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        texts << b->text();
    const QString all = texts.join(u'|');
    // No English label may remain, and 取消 shows that the Chinese texts were loaded.
    QVERIFY2(!all.contains(QStringLiteral("Cancel")) && !all.contains(QStringLiteral("File name")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("取消")), qPrintable(all));
}

QTEST_MAIN(TestUi)
#include "tst_ui.moc"
