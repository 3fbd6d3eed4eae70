/*
 * Builds the main window's menu bar and runs its hover, tip and press behaviour. The constructor
 * lays out ten picture buttons, the entry-method chooser with its drop list and row highlight, and
 * the tip bubble, and wires each button's click, move and leave signals to the handlers below. A
 * button's strip offset is its state: -480 at rest, 0 lit under the pointer, -960 set elsewhere,
 * which hovering never changes and which makes the chooser ignore clicks. A press shakes the
 * button, then runs the spreadsheet offer for button 1 or emits commandPressed for the owning
 * module. Choosing a row in the chooser list stores the entry method, swaps the visible entry
 * button and presses it.
 */
#include "app/MainMenu.h"

#include "app/Form_Main.h"
#include "app/FrameLayout.h"
#include "app/StartupRules.h"
#include "capture/widgets/BrowserPanes.h"
#include "common/Delay.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/VbError.h"
#include "ui/BgrColor.h"
#include "ui/ButtonArt.h"
#include "ui/widgets/Controls.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/Shake.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>

MainMenu::MainMenu(Form_Main &main)
    : QWidget(&main)
    , m(main)
{
    setObjectName(QStringLiteral("Picture_menu_bar"));
    setMouseTracking(true);
    // The bar spans the full 7440-twip width at top 525 and is one strip (480 twips) tall; every
    // button inside it sits at top 0 with that height.
    Twips::setGeometry(this, 0, 525, 7440, 480);

    struct Item
    {
        int left, width;
        const char *tip;
        const char *caption;
        ButtonArt::Glyph glyph;
    };
    using G = ButtonArt::Glyph;
    // The array position is the index used by Picture_menu, the click handlers and commandPressed;
    // buttons 0, 1 and 9 share left 240 because only one of them shows.
    const std::array<Item, 10> items{{
        {240, 780, "【手工录入订单】", "手工录入", G::Pen},
        {240, 780, "【导入Excel订单】", "Excel导入", G::Sheet},
        {1380, 765, "【打印快递单】", "打快递单", G::Waybill},
        {3165, 780, "【合并选定的订单】", "合并订单", G::Merge},
        {3990, 780, "【选择或取消选择订单】", "全选", G::Tick},
        {4815, 780, "【删除选定订单或者某天前的订单】", "删除", G::Delete},
        {5640, 780, "【软件相关设置】", "设置", G::Gear},
        {6570, 780, "【获得帮助】", "帮助", G::Help},
        {2340, 765, "【打印发货单】", "打发货单", G::Note},
        // The browser button's caption is the favourite last opened (the capture's labels on it).
        {240, 780, "【导入Excel订单】", "", G::Globe},
    }};
    // The button art is drawn for the screen's device pixel ratio.
    const qreal dpr = qApp->devicePixelRatio();
    for (int i = 0; i < 10; ++i) {
        const Item &it = items[i];
        auto *b = new StripButton(this);
        b->setObjectName(arrayName("Picture_menu", i));
        b->setStrip(ButtonArt::menuStrip(it.glyph, QString::fromUtf8(it.caption), it.width, dpr));
        // Strip top -480 is the rest state; hovering moves it to 0.
        b->setStripTop(-480);
        b->setTag(QString::fromUtf8(it.tip));
        Twips::setGeometry(b, it.left, 0, it.width, 480);
        // The index is captured by value, so each lambda reports its own button.
        connect(b, &StripButton::clicked, this, [this, i] { Picture_menu_Click(i); });
        connect(b, &StripButton::mouseMoved, this, [this, i](int, int) { Picture_menu_MouseMove(i); });
        // The pointer gone from a button, the bar is at rest: no button lit, no tip.
        connect(b, &StripButton::mouseLeft, this, &MainMenu::Picture_menu_bar_MouseMove);
        Picture_menu[i] = b;
    }
    // Only one of the three order-entry buttons shows at a time.
    Picture_menu[1]->hide();
    Picture_menu[9]->hide();

    auto *chooser = new StripButton(this);
    chooser->setObjectName(arrayName("Picture_select_lr", 0));
    chooser->setStrip(ButtonArt::menuStrip(ButtonArt::Glyph::Chooser, QString(), 285, dpr));
    chooser->setStripTop(-480);
    chooser->setTag(QStringLiteral("选择录入方式"));
    // The chooser sits just right of the entry buttons, which end at 240 + 780 = 1020 twips.
    Twips::setGeometry(chooser, 1035, 0, 285, 480);
    connect(chooser, &StripButton::clicked, this, [this] { Picture_select_lr_Click(0); });
    connect(chooser, &StripButton::mouseMoved, this, [this](int x, int y) { Picture_select_lr_MouseMove(0, x, y); });
    connect(chooser, &StripButton::mouseLeft, this, &MainMenu::Picture_menu_bar_MouseMove);
    Picture_select_lr[0] = chooser;

    // The list belongs to the main window rather than the bar, so it can hang below the 480-twip
    // bar at top 1020. Its tag "0" means no row yet; the move handler compares rows against it.
    auto *list = new StripButton(&m);
    list->setObjectName(arrayName("Picture_select_lr", 1));
    list->setStrip(ButtonArt::chooserList(2205, 1380, dpr));
    list->setStripTop(0);
    list->setTag(QStringLiteral("0"));
    Twips::setGeometry(list, 360, 1020, 2205, 1380);
    list->hide();
    connect(list, &StripButton::clicked, this, [this] { Picture_select_lr_Click(1); });
    connect(list, &StripButton::mouseMoved, this, [this](int x, int y) { Picture_select_lr_MouseMove(1, x, y); });
    Picture_select_lr[1] = list;
    Shape_select_lr = new QFrame(list);
    Shape_select_lr->setObjectName(QStringLiteral("Shape_select_lr"));
    Shape_select_lr->setAttribute(Qt::WA_TransparentForMouseEvents);
    Shape_select_lr->setStyleSheet(
        QStringLiteral("background: rgba(45,140,224,40); border: 1px solid #2d8ce0; border-radius: 3px;"));
    // Top 105 is row 1's place (375 × 1 − 270); the move handler shifts the frame 375 twips per
    // row.
    Twips::setGeometry(Shape_select_lr, 45, 105, 2115, 375);
    Shape_select_lr->hide();

    Pic_help = makePanel(&m, QStringLiteral("Pic_help"));
    // A tip names what lies under the pointer: it takes no pointer itself, so that it never
    // hides the control it names (its edge may touch it) nor takes a click meant for another.
    Pic_help->setAttribute(Qt::WA_TransparentForMouseEvents);
    setBack(Pic_help, colorFromBgr(0xC0FFFF));
    Pic_help->setStyleSheet(QStringLiteral("QWidget#Pic_help { border: 1px solid #808080; }"));
    Label_help = makeLabel(Pic_help, QStringLiteral("Label_help"), QString());
    Twips::setGeometry(Label_help, 30, 30, 600, 255);
    // Its home top is 1020, just under the bar; MainOrderListHost::showTip moves it, and
    // Picture_menu_MouseMove puts it back.
    Twips::setGeometry(Pic_help, 0, 1020, 690, 315);
    Pic_help->hide();
}

void MainMenu::pressAnimation(QWidget *button)
{
    // The shake takes its pauses from Delay, passed in as a callback that takes seconds.
    shakeSideways(button, [](double seconds) { Delay(seconds); });
}

void MainMenu::Picture_menu_Click(int index)
{
    // Only button 0's press runs under a non-empty trap tag; every other press passes an empty
    // one.
    QString tag = index == 0 ? QStringLiteral("13412") : QString();
    trap(tag, [&] {
        // The list and tip are hidden before the range check, so even an out-of-range index closes
        // them.
        Picture_select_lr[1]->hide();
        Pic_help->hide();
        if (index < 0 || index > 9)
            return;
        pressAnimation(Picture_menu[index]);
        // The sibling product is offered first; declined, the entry opens a workbook here.
        if (index == 1 && Menu_spreadsheet_offer())
            return;
        // The owner's command runs only after pressAnimation has returned.
        emit commandPressed(index);
    });
}

bool MainMenu::Menu_spreadsheet_offer()
{
    const int answer = m.msgBox(QStringLiteral("Excel导入打印功已整合到新的软件！\r\n"
                                               "现在安装【VeltoExcel快递单打印软件】，请点“是”，否则点“否”。"),
                                MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation, m.Msg_title);
    // Any answer other than Yes sends the press on to the import.
    if (answer != MsgBoxAnswer::Yes)
        return false;
    // The sibling product's installer, beside this program, without arguments; not waited for.
    const QString installer = ProgramFolder::program(QStringLiteral("vqru_install_zs_vqpo"));
    // startDetached does not wait; the working folder is the program root. A failed start throws a
    // file-not-found error naming the installer, raised inside the caller's trap body.
    if (!QProcess::startDetached(installer, {}, ProgramFolder::root()))
        throw VbError::fileNotFound(installer);
    return true;
}

void MainMenu::Picture_menu_MouseMove(int index)
{
    trap("135", [&] {
        // The first hover over an entry button (0, 1 or 9) while the list is closed only opens the
        // list and hides the tip. The button is lit and its tip shown on a later move, once the
        // list is visible.
        if ((index == 0 || index == 1 || index == 9) && !Picture_select_lr[1]->isVisible()) {
            Picture_select_lr[1]->show();
            Pic_help->hide();
            return;
        }
        // Hovering any other button closes the chooser list.
        if (index != 0 && index != 1 && index != 9)
            Picture_select_lr[1]->hide();
        StripButton *b = Picture_menu[index];
        // Only a resting strip is lit, so a button at -960 keeps that look.
        if (b->stripTop() == -480)
            b->setStripTop(0);
        // The top goes back to 1020 because showTip keeps the bubble's Top, which
        // MainOrderListHost::showTip may have moved.
        Twips::setTop(Pic_help, 1020);
        showTip(b);
    });
}

void MainMenu::showTip(StripButton *button)
{
    showTip(button->tag(), Twips::left(button));
}

void MainMenu::showTip(const QString &text, int leftTwips)
{
    Label_help->setText(text);
    Label_help->adjustSize();
    // The label is inset 30 twips, so the bubble adds 90 to the width and 60 to the height: a 600
    // × 255 label gives 690 × 315, the constructor's sizes.
    Twips::setWidth(Pic_help, Twips::fromPx(Label_help->width()) + 90);
    Twips::setHeight(Pic_help, Twips::fromPx(Label_help->height()) + 60);
    Twips::setLeft(Pic_help, leftTwips);
    Pic_help->show();
    // Raised so the bubble draws above the chooser list and other panes of the window.
    Pic_help->raise();
}

void MainMenu::Picture_menu_bar_MouseMove()
{
    trap("101", [&] {
        // Covers all ten menu buttons plus the chooser.
        const std::array<StripButton *, 11> order{
            Picture_menu[2], Picture_menu[3], Picture_select_lr[0], Picture_menu[4], Picture_menu[7], Picture_menu[5],
            Picture_menu[0], Picture_menu[1], Picture_menu[6],      Picture_menu[8], Picture_menu[9]};
        for (StripButton *b : order) {
            // Only lit strips go back to rest; a -960 strip is kept. The chooser list is not
            // closed here.
            if (b->stripTop() == 0)
                b->setStripTop(-480);
        }
        Pic_help->hide();
    });
}

void MainMenu::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    // A move over the bar itself resets every lit button and hides the tip.
    Picture_menu_bar_MouseMove();
}

void MainMenu::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    Picture_menu_bar_MouseMove();
}

void MainMenu::Picture_select_lr_Click(int index)
{
    trap("911", [&] {
        if (index == 0) {
            Pic_help->hide();
            // A chooser at -960 ignores the click, with no shake.
            if (Picture_select_lr[0]->stripTop() == -960)
                return;
            pressAnimation(Picture_select_lr[0]);
            // The list goes back to its home spot 360/1020 on each open.
            Twips::setLeft(Picture_select_lr[1], 360);
            Twips::setTop(Picture_select_lr[1], 1020);
            Picture_select_lr[1]->show();
            Picture_select_lr[1]->raise();
            return;
        }
        // Row 2 chooses manual entry (button 0), row 3 the spreadsheet import (button 1): the
        // chosen entry button alone shows, is stored as the first flag and is pressed.
        const QString row = Picture_select_lr[1]->tag();
        // Any other row (0, 1 or 4) gives -1: nothing is stored or pressed.
        const int button = row == QStringLiteral("3") ? 1 : row == QStringLiteral("2") ? 0 : -1;
        if (button >= 0) {
            for (int b : {0, 1, 9})
                Picture_menu[b]->setVisible(b == button);
            QStringList &flags = m.softSetFlags();
            // An empty flag list gets one entry so index 0 exists before it is written.
            if (flags.isEmpty())
                flags << QString();
            flags[0] = QString::number(button);
            m.SoftSet_Save();
            m.switchView(0);
            // The view switches to 0 before the chosen button is pressed; choosing button 1
            // therefore also runs the spreadsheet offer.
            Picture_menu_Click(button);
        }
        // The list closes in every case, whether or not a row was chosen.
        Picture_select_lr[1]->hide();
    });
}

void MainMenu::Picture_select_lr_MouseMove(int index, int x, int y)
{
    trap("921", [&] {
        if (index == 0) {
            StripButton *b = Picture_select_lr[0];
            if (b->stripTop() == -480)
                b->setStripTop(0);
            showTip(b);
            return;
        }
        // Rows are 375 twips apart: y = 600 gives (600 + 130) / 375 ≈ 1.95, so row 2; y = 0 gives
        // about 0.35, so row 0.
        int row = FrameLayout::roundHalfEven((y + 130) / 375.0);
        // Beyond x = 2000 the row is 4, outside rows 1–3, so the highlight hides.
        if (x > 2000)
            row = 4;
        StripButton *list = Picture_select_lr[1];
        // The tag keeps the last row, which the click reads; the frame moves only when the row
        // changes.
        if (QString::number(row) != list->tag()) {
            list->setTag(QString::number(row));
            if (row >= 1 && row <= 3) {
                // Row 2 puts the frame at 480 and row 3 at 855.
                Twips::setTop(Shape_select_lr, 375 * row - 270);
                Shape_select_lr->show();
            } else {
                Shape_select_lr->hide();
            }
        }
        // Row 1 (page capture) shows the page list beside the chooser.
        QWidget *pages = m.browsers()->Picture_www[3];
        if (row == 1) {
            if (!pages->isVisible()) {
                // Placed only when it is not already showing: left 2500, and 500 twips above the
                // list's top.
                Twips::setLeft(pages, 2500);
                Twips::setTop(pages, Twips::top(list) - 500);
                pages->show();
                pages->raise();
            }
        } else {
            pages->hide();
        }
    });
}

void MainMenu::applyVisibility(const std::array<bool, 12> &menuTicks, const QString &softSet0)
{
    const auto visibility = StartupRules::menuVisibility(menuTicks, softSet0);
    // Only steered buttons change; the others, and the chooser, keep their current visibility.
    for (int i = 0; i < 10; ++i) {
        if (visibility.steered[i])
            Picture_menu[i]->setVisible(visibility.visible[i]);
    }
}
