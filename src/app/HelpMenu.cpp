/*
 * Builds the help drop-down's four item labels and its close mark, and routes their mouse events
 * to the handler methods by matching the watched label in eventFilter. Help_down_show hides the
 * main menu's help picture and then, unless item 7's strip sits at -960, closes the settings
 * drop-down before placing and showing this one. Clicking an item hides the drop-down, then either
 * starts the help program from the program folder (item 1) or opens the item's server page in the
 * new-user panel. Moving over an item lights it; moving over the background or leaving clears
 * every highlight and resets the close mark's ink.
 */
#include "app/HelpMenu.h"

#include "app/Form_Main.h"
#include "app/MainMenu.h"
#include "app/SettingsMenu.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/VbError.h"
#include "services/widgets/NewUserPanels.h"
#include "services/widgets/Services.h"
#include "ui/BgrColor.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>

namespace {

// One drop-down entry: its caption, its top in twips inside the drop-down, and whether it starts
// visible.
struct Item
{
    const char *caption;
    int top;
    bool shown;
};

// Item 1 (新手入门) is hidden and nothing shows it.
const std::array<Item, HelpMenu::Items> Items{{
    {"  □ 提个建议", 360, true},
    {"  □ 新手入门", 1710, false},
    {"  □ 使用帮助", 720, true},
    {"  □ 联系客服", 1080, true},
}};


} // namespace

QString HelpMenu::caption(int index)
{
    // An index outside 0..3 gives an empty string instead of reading past the table.
    return index >= 0 && index < Items ? QString::fromUtf8(::Items[index].caption) : QString();
}

QString HelpMenu::pageTitle(int index)
{
    // Two blanks after the dash; item 2's page is titled 典型帮助 while its caption says 使用帮助.
    switch (index) {
    case 0:
        return QStringLiteral("Velto打单 -  提个建议");
    case 2:
        return QStringLiteral("Velto打单 -  典型帮助");
    case 3:
        return QStringLiteral("Velto打单 -  联系客服");
    default:
        return {};
    }
}

QString HelpMenu::pagePath(int index)
{
    switch (index) {
    case 0:
        return QStringLiteral("/vqpo/advise/advise.html");
    case 2:
        return QStringLiteral("/vqpo/help/help.html");
    case 3:
        return QStringLiteral("/vqpo/help/help_kf.html");
    default:
        return {};
    }
}

HelpMenu::HelpMenu(Form_Main &main)
    : DropDown(&main, QStringLiteral("Picture_help_down_b"), 1515, 1710)
    , m(main)
{
    Twips::setGeometry(this, 5940, 1010, 1515, 1710);
    for (int i = 0; i < Items; ++i) {
        // Each label spans the drop-down's full 1515-twip width at its table top; the table's flag
        // decides its visibility, so item 1 starts hidden.
        Label_help_down[i] = addItem(arrayName("Label_help_down", i), caption(i), ::Items[i].top, 1515);
        Label_help_down[i]->setVisible(::Items[i].shown);
    }
    Label_help_down_close = addCloseMark(QStringLiteral("Label_help_down_close"), 1215);
    // Esc or a press elsewhere closes it as " X" does; its menu button opens it itself.
    auto *closer = new PopupCloser(this, [this] { Label_help_down_close_Click(); });
    closer->addInside(m.mainMenu()->Picture_menu[7]);
}

bool HelpMenu::eventFilter(QObject *watched, QEvent *e)
{
    const QEvent::Type type = e->type();
    // Only a left-button release counts as a click; presses and other buttons fall through to the
    // base filter.
    const bool release = type == QEvent::MouseButtonRelease &&
                         static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton;
    // Matched events return true so the label does not handle them again.
    if (watched == Label_help_down_close) {
        if (type == QEvent::MouseMove) {
            Label_help_down_close_MouseMove();
            return true;
        }
        if (release) {
            Label_help_down_close_Click();
            return true;
        }
    }
    for (int i = 0; i < Items; ++i) {
        if (watched != Label_help_down[i])
            continue;
        if (type == QEvent::MouseMove) {
            Label_help_down_MouseMove(i);
            return true;
        }
        if (release) {
            Label_help_down_Click(i);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void HelpMenu::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    // Moves over the labels are consumed by eventFilter, so this clears the highlights when the
    // pointer is over the background.
    Picture_help_down_b_MouseMove();
}

void HelpMenu::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    Picture_help_down_b_MouseMove();
}

void HelpMenu::Help_down_show()
{
    trap("93", [&] {
        MainMenu *menu = m.mainMenu();
        menu->Pic_help->hide();
        // At -960 the drop-down stays closed, though the help picture is already hidden.
        if (menu->Picture_menu[7]->stripTop() == -960)
            return;
        // Closes the settings drop-down first so the two are not open together; the geometry is
        // then reset before showing.
        m.settingsMenu()->Label_SET_CLOSE_Click();
        Twips::setGeometry(this, 5940, 1010, 1515, 1710);
        show();
        raise();
    });
}

void HelpMenu::Label_help_down_Click(int index)
{
    trap("27", [&] {
        hide();
        if (index == 1) {
            // The help program lies beside this program; a missing one is logged.
            const QString program = ProgramFolder::program(QStringLiteral("Vqpo_help"));
            // A file that is not executable and a failed detached start both throw fileNotFound
            // with the path; the program runs with the program root as its working folder.
            if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {}, ProgramFolder::root()))
                throw VbError::fileNotFound(program);
            return;
        }
        // Item 1 has already returned, so any other index only hides the drop-down.
        if (index == 0 || index == 2 || index == 3)
            m.services()->newUser().Help_Show(pageTitle(index), m.g_url + pagePath(index));
    });
}

void HelpMenu::Label_help_down_MouseMove(int index)
{
    // Lights only this item; the others are cleared by Picture_help_down_b_MouseMove.
    trap("30", [&] { setHighlighted(Label_help_down[index], true); });
}

void HelpMenu::Label_help_down_close_Click()
{
    trap("28", [&] { hide(); });
}

void HelpMenu::Label_help_down_close_MouseMove()
{
    // colorFromBgr takes the value in BGR order; Picture_help_down_b_MouseMove puts the ink back
    // to 0.
    trap("29", [&] { setInk(Label_help_down_close, colorFromBgr(0x80FF)); });
}

void HelpMenu::Picture_help_down_b_MouseMove()
{
    trap("94", [&] {
        // Covers all four labels, the hidden item 1 included.
        for (QLabel *l : Label_help_down)
            setHighlighted(l, false);
        setInk(Label_help_down_close, colorFromBgr(0));
    });
}

