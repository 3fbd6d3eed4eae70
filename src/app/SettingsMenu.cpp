/*
 * Builds the settings drop-down from a table of Items captions and design Tops. The event filter
 * sends hover and release on each item label to Label_set_MouseMove and Label_set_Click. Hovering
 * items 1, 10 or 11 shows the seller panel's user list beside the drop-down with its own header
 * and Top, while most other items hide it. Commands run inside trap, and most of them close the
 * drop-down and the list through Label_SET_CLOSE_Click. Main-menu button 6 toggles the drop-down
 * through Set_menu_show, and hideEvent makes sure the sender list never outlives it.
 */
#include "app/SettingsMenu.h"

#include "app/Form_Main.h"
#include "app/HelpMenu.h"
#include "app/MainMenu.h"
#include "capture/widgets/BrowserPanes.h"
#include "capture/widgets/Capture.h"
#include "capture/widgets/ServiceTab.h"
#include "ui/widgets/WebView.h"
#include "common/ErrLog.h"
#include "common/ProgramFolder.h"
#include "common/VbError.h"
#include "orders/widgets/OrderEditor.h"
#include "orders/widgets/OrderList.h"
#include "sellers/widgets/SellerIdPopup.h"
#include "sellers/widgets/SellerSetup.h"
#include "services/widgets/Services.h"
#include "ui/BgrColor.h"
#include "ui/DiskFull.h"
#include "ui/widgets/Controls.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "waybill/widgets/TemplateList.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

struct SettingsItem
{
    const char *caption;
    int top;
};

// The table is indexed by item number, but the Tops are not in index order, so the screen order
// differs: item 7 (1740) shows above item 12 (2040), and item 5 (3840) sits between items 11 and
// 13.
const std::array<SettingsItem, SettingsMenu::Items> SettingsItems{{
    {"  □设置打印机", 240},
    {"  □发件人信息        >>", 540},
    {"  □设置打印项 及菜单", 840},
    {"  □修复右键菜单", 1140},
    {"  □修复单据提取功能", 1440},
    {"  □编制Excel提取文件", 3840},
    {"  □设置快递方案", 2340},
    {"  □下载快递模板", 1740},
    {"  □上传网页源码", 2640},
    {"  □快递单扫描标准", 2940},
    {"  □清空重新提取限制  >>", 3240},
    {"  □发货单格式设置    >>", 3540},
    {"  □操作快递模板", 2040},
    {"  □清空我的ID绑定", 4140},
}};

const QString Title = QStringLiteral("Velto打单");

} // namespace

// An index outside 0..Items-1 gives an empty caption, and itemTop gives 0 for it, instead of
// reading past the table.
QString SettingsMenu::caption(int index)
{
    return index >= 0 && index < Items ? QString::fromUtf8(SettingsItems[index].caption) : QString();
}

int SettingsMenu::itemTop(int index)
{
    return index >= 0 && index < Items ? SettingsItems[index].top : 0;
}

QString SettingsMenu::senderListHeader(int index)
{
    // The other items have no sender list and get an empty header.
    switch (index) {
    case 1:
        return QStringLiteral(" □ 增加新的发件人 ...");
    case 10:
        return QStringLiteral(" □ 点击下面的用户名，清空重新提取限制...");
    case 11:
        return QStringLiteral(" □ 点击下面的用户名设置发货单...");
    default:
        return {};
    }
}

SettingsMenu::SettingsMenu(Form_Main &main)
    : DropDown(&main, QStringLiteral("Picture_set1"), 2325, 4675)
    , m(main)
{
    Twips::setGeometry(this, 5370, 1020, 2325, 4675);
    for (int i = 0; i < Items; ++i)
        Label_set[i] = addItem(arrayName("Label_set", i), caption(i), itemTop(i), 2415);
    Label_SET_CLOSE = addCloseMark(QStringLiteral("Label_SET_CLOSE"), 2025);
    // This is the same ink that Picture_set1_MouseMove restores whenever the pointer leaves the
    // items.
    setInk(Label_SET_CLOSE, colorFromBgr(0x8000));
    // Esc or a press elsewhere closes it as " X" does; its menu button opens and closes it
    // itself, and the sender list beside it is its own.
    auto *closer = new PopupCloser(this, [this] { Label_SET_CLOSE_Click(); });
    // A press on the menu button or on the sender list does not count as outside, so it does not
    // close the drop-down through the closer.
    closer->addInside(m.mainMenu()->Picture_menu[6]);
    closer->addInside(QStringLiteral("Picture_user_list"));
}

bool SettingsMenu::eventFilter(QObject *watched, QEvent *e)
{
    const QEvent::Type type = e->type();
    // The close mark is checked first; any other event on it goes to the base filter.
    if (watched == Label_SET_CLOSE) {
        if (type == QEvent::MouseMove) {
            SellerIdPopup::Label_SET_CLOSE_MouseMove(Label_SET_CLOSE);
            return true;
        }
        // This calls the user list's own close handler, not this class's Label_SET_CLOSE_Click.
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            // The mark closes the drop-down and the seller popup together.
            m.sellers()->userList()->Label_SET_CLOSE_Click();
            return true;
        }
        return QWidget::eventFilter(watched, e);
    }
    for (int i = 0; i < Items; ++i) {
        if (watched != Label_set[i])
            continue;
        if (type == QEvent::MouseMove) {
            Label_set_MouseMove(i);
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            auto *me = static_cast<QMouseEvent *>(e);
            // A release counts as a click only while the pointer is still over the label; a
            // release elsewhere is still consumed.
            if (me->button() == Qt::LeftButton && Label_set[i]->rect().contains(me->position().toPoint()))
                Label_set_Click(i);
            return true;
        }
    }
    // Events for widgets other than the items, and item events other than move and release, reach
    // the base filter.
    return QWidget::eventFilter(watched, e);
}

void SettingsMenu::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    // Moving over the bare drop-down area clears every item highlight and restores the close
    // mark's ink.
    Picture_set1_MouseMove();
}

void SettingsMenu::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    Picture_set1_MouseMove();
}

void SettingsMenu::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // Closed itself (not hidden with the window, which shows both again): the sender list
    // would stay over the list alone, out of reach of every closer.
    if (isHidden() && m.sellers())
        hideSenderList();
}

void SettingsMenu::Set_menu_show()
{
    // When main-menu button 6's strip sits at Top -960, nothing is toggled and the help drop-down
    // is not closed; only Pic_help has been hidden by then.
    trap("127", [&] {
        MainMenu *menu = m.mainMenu();
        menu->Pic_help->hide();
        if (menu->Picture_menu[6]->stripTop() == -960)
            return;
        if (isVisible()) {
            hide();
        } else {
            // The geometry is set again on each opening, so the drop-down always reappears at its
            // design place.
            Twips::setGeometry(this, 5370, 1020, 2325, 4675);
            show();
            raise();
        }
        // This runs after either branch, so both opening and closing close the help drop-down.
        m.helpMenu()->Label_help_down_close_Click();
    });
}

void SettingsMenu::Label_SET_CLOSE_Click()
{
    trap("", [&] {
        hide();
        hideSenderList();
    });
}

void SettingsMenu::Label_set_Click(int index)
{
    // Only items 0 and 2 carry a trap tag; every other item uses an empty tag.
    QString tag = index == 0 ? QStringLiteral("42") : index == 2 ? QStringLiteral("56") : QString();
    // The right-click menu files are the user's save: a full disk is told.
    const DiskFullNotice diskFull = diskFullNotice(m);
    trap(tag, [&] {
        switch (index) {
        case 0:
            // The printer window hides the main window while it shows.
            m.openPrinterSettings();
            // The printer settings open before the drop-down closes, while item 2 below closes the
            // drop-down first.
            Label_SET_CLOSE_Click();
            break;
        case 2:
            Label_SET_CLOSE_Click();
            m.openPrintItemPanel();
            break;
        case 3:
            m.IE_Menu_Create();
            Label_SET_CLOSE_Click();
            break;
        case 4:
            repairCapture();
            break;
        case 5:
            Label_SET_CLOSE_Click();
            m.msgBox(QStringLiteral("请选择Excel文件，而后编制提取文件！"), MsgBoxStyle::Information, Title);
            // After the message, main-menu item 1 is run as though it had been clicked.
            m.mainMenu()->Picture_menu_Click(1);
            break;
        case 6:
            m.sellers()->openPlanPane();
            Label_SET_CLOSE_Click();
            break;
        case 7:
            m.templates()->Command_act_mb_Click(1);
            Label_SET_CLOSE_Click();
            break;
        case 8:
            openUploadPage();
            Label_SET_CLOSE_Click();
            break;
        case 9:
            // The information window hides the main window while it shows.
            m.services()->showDanju();
            Label_SET_CLOSE_Click();
            break;
        case 12:
            m.orders()->editor()->Picture_menu_W_Click(0);
            // The courier pane takes the place of the menu.
            Label_SET_CLOSE_Click();
            break;
        case 13: {
            // The drop-down closes before the file work, so it stays closed even if the work
            // throws.
            Label_SET_CLOSE_Click();
            const QString file = ProgramFolder::file(QStringLiteral("data/idlist.dat"));
            if (!QFile::exists(file))
                throw VbError::fileNotFound(file);
            if (!QFile::remove(file))
                throw VbError::pathAccess(file);
            m.msgBox(QStringLiteral("我的ID绑定已经清空！"), MsgBoxStyle::Information, Title);
            break;
        }
        default:
            break; // 1, 10 and 11 work on hover
        }
    });
}

void SettingsMenu::repairCapture()
{
    // Failures here are passed over: the message follows in any case.
    if (!m.Server_ok) {
        m.msgBox(QStringLiteral("网络不好用，暂时不能修复单据提取功能！"), MsgBoxStyle::Information, Title);
        // Without the server the drop-down and its sender list stay open; only the success path
        // closes them.
        return;
    }
    quietTrap([&] { ServiceTab::deletePageDecodingFiles(); });
    m.msgBox(QStringLiteral("单据提取功能已经修复！"), MsgBoxStyle::Information, Title);
    Label_SET_CLOSE_Click();
}

void SettingsMenu::openUploadPage()
{
    // The download button goes with the board page: the strip over the page hides too.
    BrowserPanes &www = *m.browsers();
    // The first scts entry is emptied and the second web picture hidden before the upload form
    // opens.
    www.scts[0]->setText(QString());
    www.Picture_www[1]->hide();
    m.capture()->openUploadForm();
}

void SettingsMenu::Label_set_MouseMove(int index)
{
    // Items 7 and onward keep an empty trap tag.
    QString tag;
    switch (index) {
    case 0:
        tag = QStringLiteral("646");
        break;
    case 1:
    case 10:
    case 11:
        tag = QStringLiteral("57");
        break;
    case 2:
        tag = QStringLiteral("58");
        break;
    case 3:
    case 4:
        tag = QStringLiteral("64");
        break;
    case 5:
        tag = QStringLiteral("364");
        break;
    case 6:
        tag = QStringLiteral("3648");
        break;
    default:
        break;
    }
    trap(tag, [&] {
        setHighlighted(Label_set[index], true);
        // Item 1 puts the list at Top 1440, item 10 at 4140 and item 11 at 4440. Item 2 leaves any
        // open list as it is.
        if (index == 1 || index == 10 || index == 11)
            showSenderList(senderListHeader(index), index == 1 ? 1440 : index == 10 ? 4140 : 4440);
        else if (index != 2)
            hideSenderList();
    });
}

void SettingsMenu::showSenderList(const QString &header, int top)
{
    m.sellers()->userList()->User_List_Show(header, top);
}

void SettingsMenu::hideSenderList()
{
    m.sellers()->userList()->hide();
}

void SettingsMenu::Picture_set1_MouseMove()
{
    // This clears the highlight of all Items labels, not only the one that was lit last.
    trap("131", [&] {
        setInk(Label_SET_CLOSE, colorFromBgr(0x8000));
        for (QLabel *l : Label_set)
            setHighlighted(l, false);
    });
}
