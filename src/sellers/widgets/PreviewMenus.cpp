/*
 * Builds the preview's two right-click menus and carries out their entries. The constructor
 * creates both PictureMenu widgets on the main window and puts the copies box on the waybill menu.
 * It routes each menu's clicked and lostFocus signals, and Esc, back here. A MouseUp handler
 * stores the slot in the menu's Tag and opens the menu at the pointer. A click then reads the
 * menu's mark tag and dispatches to waybillEntry or noteEntry, which call the host, the seller
 * setup or the shell; the mark "-2", set by a release on the copies box, keeps the waybill menu up
 * when it loses focus.
 */
#include "sellers/widgets/PreviewMenus.h"

#include "common/ErrLog.h"
#include "common/Vb.h"
#include "common/VbError.h"
#include "printing/PrintOptions.h"
#include "sellers/widgets/CourierPicker.h"
#include "sellers/widgets/Picture_wlfa.h"
#include "sellers/PreviewMenuHost.h"
#include "sellers/widgets/SellerSetup.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/PictureMenu.h"
#include "ui/widgets/PopupCloser.h"
#include "ui/widgets/TwipsGeometry.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <cmath>

namespace {

const QString Title = QStringLiteral("Velto打单");

// Five captions, one for each of the marks "0" to "4" that waybillEntry handles.
PictureMenu::Design waybillDesign()
{
    PictureMenu::Design d;
    d.width = 2760;
    d.height = 1965;
    d.markLeft = 540;
    d.markWidth = 1235;
    d.captions = {QStringLiteral("设置快递模版"), QStringLiteral("设置快递方案"), QStringLiteral("打印偏移调整"),
                  QStringLiteral("打印项目增减"), QStringLiteral("打印当前快递 份数:")};
    return d;
}

// Two captions, matching the marks "0" and "1" that noteEntry handles.
PictureMenu::Design noteDesign()
{
    PictureMenu::Design d;
    d.width = 2775;
    d.height = 930;
    d.markLeft = 480;
    d.markWidth = 2055;
    d.captions = {QStringLiteral("设置发货单格式"), QStringLiteral("设置发货打印相关")};
    return d;
}

} // namespace

PreviewMenus::PreviewMenus(MainShell &shell, SellerSetup &sellers, PreviewMenuHost &host, QObject *parent)
    : QObject(parent)
    , m_shell(shell)
    , m_sellers(sellers)
    , m_host(host)
    , m_waybill(new PictureMenu(1, waybillDesign(), shell.mainWindow()))
    , m_note(new PictureMenu(2, noteDesign(), shell.mainWindow()))
{
    // The box starts at one copy. Its event filter turns a mouse release into the "-2" hold, and
    // each text change is forwarded at once as copiesEdited.
    Text_print_fs = new QLineEdit(QStringLiteral("1"), m_waybill);
    Text_print_fs->setObjectName(QStringLiteral("Text_print_fs"));
    Text_print_fs->setAlignment(Qt::AlignCenter);
    Twips::setGeometry(Text_print_fs, 2220, 1530, 360, 270);
    Text_print_fs->installEventFilter(this);
    connect(Text_print_fs, &QLineEdit::textChanged, this, &PreviewMenus::copiesEdited);
    // Both menus share the handlers; the index each was built with (1 or 2) comes back in the
    // signal and selects the menu through menu().
    for (PictureMenu *m : {m_waybill, m_note}) {
        connect(m, &PictureMenu::clicked, this, &PreviewMenus::Picture_right_mouse_Click);
        connect(m, &PictureMenu::lostFocus, this, &PreviewMenus::Picture_right_mouse_LostFocus);
        // Esc closes a menu, also while its copies box is being filled in.
        new PopupCloser(
            m,
            [m] {
                // Setting "-1" before hiding drops any "-2" hold, so Picture_right_mouse_LostFocus
                // does not bring the closed waybill menu back.
                m->setMarkTag(QStringLiteral("-1"));
                m->hide();
            },
            PopupCloser::OnEscape);
    }
}

PreviewMenus::~PreviewMenus() = default;

PictureMenu *PreviewMenus::menu(int index) const
{
    // Any other index gives nullptr, which both focus and click handlers take as nothing to do.
    return index == 1 ? m_waybill : index == 2 ? m_note : nullptr;
}

void PreviewMenus::open(PictureMenu *m, int s, const QPoint &globalPos)
{
    QWidget *window = m_shell.mainWindow();
    // The slot is kept as text; Picture_right_mouse_Click reads it back with Vb::CInt.
    m->setTag(QString::number(s));
    // The pointer in the window; where the menu would run past the window's bottom or right
    // edge it opens upward or to the left of the pointer.
    const QPoint at = window->mapFromGlobal(globalPos);
    int top = Twips::fromPx(at.y());
    int left = Twips::fromPx(at.x());
    const int height = Twips::height(m), width = Twips::width(m);
    // Example: window 6000 twips tall, pointer at 5000, menu 1965 tall: 6000 - 5000 - 1965 < 0, so
    // top becomes 3035 and the menu ends at the pointer; the width test works the same way.
    if (Twips::fromPx(window->height()) - top - height < 0)
        top -= height;
    if (Twips::fromPx(window->width()) - left - width < 0)
        left -= width;
    m->openAt(left, top);
}

void PreviewMenus::Print_Picture_MouseUp(int s, const QPoint &globalPos)
{
    trap("Print_Picture_MouseUp", [&] { open(m_waybill, s, globalPos); });
}

void PreviewMenus::Picture_fahuo_MouseUp(int s, const QPoint &globalPos)
{
    trap("Picture_fahuo_MouseUp", [&] { open(m_note, s, globalPos); });
}

void PreviewMenus::Picture_right_mouse_Click(int index)
{
    PictureMenu *m = menu(index);
    if (!m)
        return;
    trap("Picture_right_mouse_Click", [&] {
        // The mark names the entry under the pointer at click time; the Tag, set by open, names
        // the row's slot.
        const QString mark = m->markTag();
        if (index == 1)
            waybillEntry(m, mark, Vb::CInt(m->tag()));
        else
            noteEntry(mark, Vb::CInt(m->tag()));
    });
}

void PreviewMenus::waybillEntry(PictureMenu *m, const QString &mark, int s)
{
    if (mark == u"0") {
        // The courier of the row's order, picked where the menu stands.
        const QPoint at(Twips::left(m), Twips::top(m));
        m_sellers.openCourierPicker(s, m_host.rowOrderId(s), m_host.rowSellerKey(s), at);
        m->hide();
        m_sellers.courierPicker()->Kdgs_List->setFocus();
    } else if (mark == u"1") {
        m_sellers.openPlanPane();
        m->hide();
        m_sellers.planPane()->setFocus();
    } else if (mark == u"2") {
        openOffsetAdjustment(m, s);
    } else if (mark == u"3") {
        m->hide();
        m_host.openPrintItems();
    } else if (mark == u"4") {
        // Two checks, each showing the menu again so the box can be corrected: the text must pass
        // PrintOptions::isCopies, and more than one copy needs a single listed order (e.g. "3"
        // copies with 2 orders is refused, "1" copy always passes).
        const QString copies = Text_print_fs->text();
        if (!PrintOptions::isCopies(copies)) {
            m_shell.msgBox(QStringLiteral("快递单的打印份数只能填大于0的整数！"), MsgBoxStyle::Exclamation, Title);
            m->show();
            return;
        }
        if (Vb::CInt(copies) != 1 && m_host.listOrderCount() > 1) {
            m_shell.msgBox(QStringLiteral("打印多份快递单，每次只能选择一个快递！"), MsgBoxStyle::Critical, Title);
            m->show();
            return;
        }
        m->hide();
        m_host.printWaybills();
    } else {
        // Any other mark, such as the "-2" hold or "-1", leaves the menu shown.
        m->show();
    }
}

void PreviewMenus::openOffsetAdjustment(PictureMenu *m, int s)
{
    // Without a waybill printed in this run there is nothing to measure against; the menu just
    // closes.
    if (!m_host.waybillPrintedSinceStart()) {
        m_shell.msgBox(QStringLiteral("打印一张快递单之后，再来调整偏移。"), MsgBoxStyle::Exclamation, Title);
        m->hide();
        return;
    }
    // The spacing buttons show only when the waybill printer's name begins with a backslash.
    m_host.showSpacingButtons(m_host.waybillPrinterName().startsWith(u'\\'));
    QWidget *panel = m_host.offsetPanel();
    QWidget *row = m_host.rowBlock(s);
    // A missing panel or row block is raised as a subscript error for trap to catch.
    if (!panel || !row)
        throw VbError::subscript();
    panel->setProperty("Tag", QString::number(s));
    // Beside the waybill it adjusts, never over it: the panel slides all the way to its place
    // (half way in, it would lie over the form it adjusts).
    const int home = m_host.placeOffsetPanel(s);
    // Six steps 0.1 s apart at round(i * home / 5): with home 3000 the lefts are 0, 600, 1200,
    // 1800, 2400, 3000, so the last step lands on home exactly.
    for (int i = 0; i <= 5; ++i) {
        m_shell.wait(0.1);
        Twips::setLeft(panel, static_cast<int>(std::nearbyint(i * home / 5.0)));
    }
    m_host.markWaybillUnprinted(s);
    panel->show();
    panel->raise();
    m->hide();
    m_shell.msgBox(QStringLiteral("调整成什么样的呢？看看示例吧。"), MsgBoxStyle::Information, Title);
    m_host.showOffsetExample();
}

void PreviewMenus::noteEntry(const QString &mark, int s)
{
    // Unlike waybillEntry, any other mark does nothing here and the note menu stays as it was.
    if (mark == u"0") {
        m_note->hide();
        m_host.openNoteFormat(m_host.noteSenderKey(s));
    } else if (mark == u"1") {
        m_note->hide();
        m_host.openNotePrinterSettings();
    }
}

void PreviewMenus::Picture_right_mouse_LostFocus(int index)
{
    // The menu that lost focus hides first; the waybill menu then comes back if its mark is "-2",
    // even when it was the one just hidden.
    if (PictureMenu *m = menu(index))
        m->hide();
    // While the copies box is being filled in the waybill menu stays.
    if (m_waybill->markTag() == u"-2")
        m_waybill->show();
}

void PreviewMenus::showCopies(const QString &text)
{
    if (Text_print_fs->text() != text)
        Text_print_fs->setText(text);
}

void PreviewMenus::Text_print_fs_MouseUp()
{
    // Shape_yjcd is hidden; the "-2" mark is what Picture_right_mouse_LostFocus checks and what
    // the Esc closer resets to "-1".
    m_waybill->Shape_yjcd->hide();
    m_waybill->setMarkTag(QStringLiteral("-2"));
}

bool PreviewMenus::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only watches: the event still reaches the box, so it keeps its normal click
    // handling.
    if (watched == Text_print_fs && event->type() == QEvent::MouseButtonRelease)
        Text_print_fs_MouseUp();
    return QObject::eventFilter(watched, event);
}
