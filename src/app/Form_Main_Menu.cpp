/*
 * Handles the main menu bar's strip buttons, the mode chooser beside them and a few small
 * controls. Hovering a button moves its strip from -480 to 0 and shows a tip frame (Pic_help)
 * under it, while moving over the bar itself puts every strip at 0 back to -480. A click hides the
 * chooser list and the tip, shakes the button with pressAnimation and runs the command stored for
 * its index in Menu_commands. Picture_select_lr[0] opens the list Picture_select_lr[1]; its
 * mouse-move handler keeps the row under the pointer in the list's tag, and its click reads that
 * tag to choose an entry button. Each handler runs its body inside trap with its own tag string.
 */
#include "app/Form_Main.h"

#include "common/Delay.h"
#include "common/ErrLog.h"
#include "common/Vb.h"
#include "orders/IdList.h"
#include "ui/MsgBox.h"
#include "ui/Twips.h"

#include "common/ProgramFolder.h"
#include "common/VbError.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalBlocker>

// ---- main menu bar -----------------------------------------------------------------------

void Form_Main::pressAnimation(QWidget *button)
{
    // The offsets sum to zero (-30+60-60+60-30), so the button shakes 30 twips each way and ends
    // where it began; four 0.03 s delays separate the five moves, with none after the last.
    static const std::array<int, 5> moves{-30, 60, -60, 60, -30};
    for (int i = 0; i < 5; ++i) {
        Twips::setLeft(button, Twips::left(button) + moves[i]);
        if (i < 4)
            Delay(0.03);
    }
}

void Form_Main::Picture_menu_Click(int index)
{
    // Only a click on button 0 passes a tag to trap; every other index passes an empty string.
    QString tag = index == 0 ? QStringLiteral("13412") : QString();
    trap(tag, [&] {
        Picture_select_lr[1]->hide();
        Pic_help->hide();
        // An index outside 0..9 still hides the list and the tip but shakes and runs nothing.
        if (index < 0 || index > 9)
            return;
        pressAnimation(Picture_menu[index]);
        // An empty entry leaves the click as the shake alone.
        if (Menu_commands[index])
            Menu_commands[index]();
    });
}

void Form_Main::Menu_spreadsheet_offer()
{
    const int answer = MsgBox(this,
                              QStringLiteral("Excel导入打印功已整合到新的软件！\r\n"
                                             "现在安装【VeltoExcel快递单打印软件】，请点“是”，否则点“否”。"),
                              MsgBoxStyle::YesNo | MsgBoxStyle::Exclamation, Msg_title);
    if (answer != MsgBoxAnswer::Yes)
        return;
    // The sibling product's installer, from the program folder, without arguments; not waited for.
    const QString installer = ProgramFolder::file(QStringLiteral("vqru_install_zs_vqpo"));
    // When the process cannot be started, this throws a VbError naming the installer path instead
    // of returning quietly.
    if (!QProcess::startDetached(installer, {}, ProgramFolder::root()))
        throw VbError::fileNotFound(installer);
}

void Form_Main::Menu_select_all()
{
    // Works as a toggle: with any id selected it unticks every box and empties the list; only with
    // none selected does it tick them all.
    if (!Select_ids.isEmpty()) {
        for (QCheckBox *c : Check_select) {
            // The box's signals are blocked while it changes, so nothing connected to it runs;
            // Select_ids is kept here alone.
            const QSignalBlocker quiet(c);
            c->setChecked(false);
        }
        Select_ids.clear();
        return;
    }
    Select_ids.clear();
    for (QCheckBox *c : Check_select) {
        const QSignalBlocker quiet(c);
        c->setChecked(true);
        bool isId = false;
        // The id comes from the box's "Tag" property; a box whose tag is not a number is ticked
        // but adds no id.
        const qint64 id = c->property("Tag").toString().toLongLong(&isId);
        if (isId)
            Select_ids = IdList::append(Select_ids, id);
    }
}

void Form_Main::Picture_menu_MouseMove(int index)
{
    trap("135", [&] {
        // Over buttons 0, 1 or 9 with the list hidden, the first move only shows the list; later
        // moves, with the list up, go on to the tip.
        if ((index == 0 || index == 1 || index == 9) && !Picture_select_lr[1]->isVisible()) {
            Picture_select_lr[1]->show();
            Pic_help->hide();
            return;
        }
        if (index != 0 && index != 1 && index != 9)
            Picture_select_lr[1]->hide();
        StripButton *b = Picture_menu[index];
        // Only a strip at -480 moves to 0; one at any other offset, such as -960, stays as it is.
        if (b->stripTop() == -480)
            b->setStripTop(0);
        Twips::setTop(Pic_help, 1020);
        showTip(b);
    });
}

void Form_Main::showTip(StripButton *button)
{
    // The tip frame is sized from the label's pixel size in twips plus 90 wide and 60 high, and
    // lined up with the button's left edge.
    Label_help->setText(button->tag());
    Label_help->adjustSize();
    Twips::setWidth(Pic_help, Twips::fromPx(Label_help->width()) + 90);
    Twips::setHeight(Pic_help, Twips::fromPx(Label_help->height()) + 60);
    Twips::setLeft(Pic_help, Twips::left(button));
    Pic_help->show();
    Pic_help->raise();
}

void Form_Main::Picture_menu_bar_MouseMove()
{
    trap("101", [&] {
        // Only the strips at 0 go back to -480; one at -960 keeps its look.
        const std::array<StripButton *, 11> order{
            Picture_menu[2], Picture_menu[3], Picture_select_lr[0], Picture_menu[4], Picture_menu[7], Picture_menu[5],
            Picture_menu[0], Picture_menu[1], Picture_menu[6],      Picture_menu[8], Picture_menu[9]};
        for (StripButton *b : order) {
            if (b->stripTop() == 0)
                b->setStripTop(-480);
        }
        Pic_help->hide();
    });
}

void Form_Main::Picture_select_lr_Click(int index)
{
    trap("911", [&] {
        if (index == 0) {
            Pic_help->hide();
            // With its strip at -960 the chooser neither shakes nor opens the list.
            if (Picture_select_lr[0]->stripTop() == -960)
                return;
            pressAnimation(Picture_select_lr[0]);
            Twips::setLeft(Picture_select_lr[1], 360);
            Twips::setTop(Picture_select_lr[1], 1020);
            Picture_select_lr[1]->show();
            Picture_select_lr[1]->raise();
            return;
        }
        // Row 2 chooses manual entry (button 0), row 3 the spreadsheet import (button 1): the
        // chosen entry button alone shows, is stored as the first flag and is pressed.
        const QString row = Picture_select_lr[1]->tag();
        // Tag "3" picks button 1 and "2" picks button 0; any other row gives -1, so nothing
        // changes and the list just hides.
        const int button = row == QStringLiteral("3") ? 1 : row == QStringLiteral("2") ? 0 : -1;
        if (button >= 0) {
            // Of buttons 0, 1 and 9 only the chosen one stays visible, so button 9 is always
            // hidden here.
            for (int b : {0, 1, 9})
                Picture_menu[b]->setVisible(b == button);
            // An empty flag list first gets one entry so index 0 can be written.
            if (SoftSet_flags.isEmpty())
                SoftSet_flags << QString();
            SoftSet_flags[0] = QString::number(button);
            SoftSet_Save();
            // The flag is saved before mode 0 is selected and the chosen button is pressed as a
            // click would.
            Label_mode_Click(0);
            Picture_menu_Click(button);
        }
        Picture_select_lr[1]->hide();
    });
}

void Form_Main::Picture_select_lr_MouseMove(int index, int x, int y)
{
    trap("921", [&] {
        if (index == 0) {
            StripButton *b = Picture_select_lr[0];
            if (b->stripTop() == -480)
                b->setStripTop(0);
            showTip(b);
            return;
        }
        // Rows are 375 twips apart with a 130-twip offset: y = 500 gives 630/375 = 1.68, row 2;
        // any x beyond 2000 forces row 4, outside the list's rows.
        int row = FrameLayout::roundHalfEven((y + 130) / 375.0);
        if (x > 2000)
            row = 4;
        StripButton *list = Picture_select_lr[1];
        // Only a change of row updates the tag and moves the highlight: row 2 puts its top at
        // 375*2-270 = 480; rows outside 1..3 hide it.
        if (QString::number(row) != list->tag()) {
            list->setTag(QString::number(row));
            if (row >= 1 && row <= 3) {
                Twips::setTop(Shape_select_lr, 375 * row - 270);
                Shape_select_lr->show();
            } else {
                Shape_select_lr->hide();
            }
        }
        if (row == 1) {
            // On row 1 the side picture is placed 2500 twips from the left and 500 above the list,
            // and only when it is hidden, so later moves in the row leave it in place.
            if (!Picture_www[3]->isVisible()) {
                Twips::setLeft(Picture_www[3], 2500);
                Twips::setTop(Picture_www[3], Twips::top(list) - 500);
                Picture_www[3]->show();
                Picture_www[3]->raise();
            }
        } else {
            Picture_www[3]->hide();
        }
    });
}

void Form_Main::Picture_Mode_Click()
{
    // A click on the mode picture acts as mode tab 2.
    Label_mode_Click(2);
}

// ---- small utilities -----------------------------------------------------------------------

void Form_Main::Timer_ys_Timer()
{
    trap("160", [&] {
        // An interval of 0 stops the timer, so each start of it gives one run.
        Timer_ys->setInterval(0);
        // Only with Prosess_flag at 1 are the progress picture hidden and the message set back.
        if (Prosess_flag == 1) {
            Picture_prosess->hide();
            Label_prosess_msg->setText(QStringLiteral("提示："));
        }
    });
}

void Form_Main::Text_SYS_Day_Change()
{
    trap("148", [&] {
        const QString trimmed = Vb::Trim(Text_SYS_Day->text());
        if (trimmed != Text_SYS_Day->text())
            Text_SYS_Day->setText(trimmed); // raises this handler once more
        const QString t = Text_SYS_Day->text();
        // An empty box is accepted; any other text that Vb::IsNumeric rejects brings a critical
        // box and is left as typed.
        if (!t.isEmpty() && !Vb::IsNumeric(t))
            MsgBox(this, QStringLiteral("只能输入数字。"), MsgBoxStyle::OKOnly | MsgBoxStyle::Critical,
                   QStringLiteral("Velto打单"));
    });
}
