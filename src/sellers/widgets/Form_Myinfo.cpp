/*
 * Builds the sender editor dialog with its own title band of three stacked strip pictures, a
 * shop-type row, line edits for the sender fields, a multi-line address box and two label buttons.
 * Save and delete both go through request. It reads the fields and passes them, with a command and
 * the shop-type prefix, to SellerSetup::Text_my_save, then shows back any ID that call changed. On
 * success it hides the window and shows the main window through MainShell. The title-strip buttons
 * save before closing, while a system close stores nothing. eventFilter drives the hover colours
 * and the picture shown in the strip.
 */
#include "sellers/widgets/Form_Myinfo.h"

#include "common/Vb.h"
#include "sellers/widgets/SellerSetup.h"
#include "sellers/SenderKey.h"
#include "ui/ButtonArt.h"
#include "ui/widgets/ClickLabel.h"
#include "ui/widgets/Controls.h"
#include "ui/widgets/DialogPlace.h"
#include "ui/MainShell.h"
#include "ui/MsgBoxStyle.h"
#include "ui/widgets/StripButton.h"
#include "ui/widgets/TwipsGeometry.h"
#include "ui/widgets/WindowDrag.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPalette>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

const QColor kLabelColour(18, 123, 42);
const QColor kHoverColour(0, 192, 0);

// Captions are right-aligned, so their text ends beside the fields: a left of 150 plus a width of
// 1950 ends at 2100, 60 twips before kFieldLeft.
QLabel *caption(QWidget *parent, const QString &text, int left, int top, int width, int height = 300)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Twips::setGeometry(l, left, top, width, height);
    return l;
}

QLabel *note(QWidget *parent, const QString &text, int left, int top, int width)
{
    auto *l = new QLabel(text, parent);
    setInk(l, QColor(255, 0, 0));
    Twips::setGeometry(l, left, top, width, 300);
    return l;
}

constexpr int kWidth = 6900;
constexpr int kHeight = 7200;
constexpr int kCaptionLeft = 150;
constexpr int kCaptionWidth = 1950;
constexpr int kFieldLeft = 2160;
constexpr int kStripWidth = 750;

} // namespace

Form_Myinfo::Form_Myinfo(SellerSetup &setup, MainShell &shell, QWidget *parent)
    : QWidget(parent, Qt::Dialog)
    , m_setup(setup)
    , m_shell(shell)
    , m_drag(new WindowDrag(this))
{
    setObjectName(QStringLiteral("Form_Myinfo"));
    setWindowTitle(QStringLiteral("Velto打单-我的信息录入窗口"));
    resize(Twips::toPx(kWidth), Twips::toPx(kHeight));
    setBack(this, Qt::white);
    DialogPlace::attach(this);

    auto *title = new QLabel(windowTitle(), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    Twips::setGeometry(title, 150, 90, 4500, 300);

    Picture_close_min_father = new QWidget(this);
    Picture_close_min_father->setObjectName(QStringLiteral("Picture_close_min_father"));
    Picture_close_min_father->setMouseTracking(true);
    Picture_close_min_father->installEventFilter(this);
    // The strip holder hugs the right edge at 6900 - 750 - 150 = 6000, with 150 twips to the
    // strips' right that still belong to the holder for the hover reset.
    Twips::setGeometry(Picture_close_min_father, kWidth - kStripWidth - 150, 0, kStripWidth + 150, 420);
    for (int i = 0; i < 3; ++i) {
        auto *strip = new StripButton(Picture_close_min_father);
        strip->setObjectName(QStringLiteral("Picture_close_min(%1)").arg(i));
        strip->setStrip(ButtonArt::titlePair(i, kStripWidth, 360, devicePixelRatioF()));
        strip->setCursor(Qt::ArrowCursor);
        // All three pictures share one slot. Picture 0 starts at top 0 and the others at -488,
        // above the 420-twip holder, so they are clipped from view until showStripPicture swaps
        // them.
        Twips::setGeometry(strip, 0, i == 0 ? 0 : -488, kStripWidth, 360);
        connect(strip, &StripButton::clicked, this, [this, i] { Picture_close_min_Click(i); });
        // The pointer's x picks the picture: up to 375, half the 750 of kStripWidth, shows picture
        // 1, and anything beyond shows picture 2.
        connect(strip, &StripButton::mouseMoved, this, [this](int x, int) { showStripPicture(x <= 375 ? 1 : 2); });
        Picture_close_min[static_cast<size_t>(i)] = strip;
    }

    Picture_edit_my = new QWidget(this);
    Picture_edit_my->setObjectName(QStringLiteral("Picture_edit_my"));
    Twips::setGeometry(Picture_edit_my, 0, 480, kWidth, kHeight - 540);
    QWidget *e = Picture_edit_my;

    Picture_lr_fjr_dplx = new QWidget(e);
    Picture_lr_fjr_dplx->setObjectName(QStringLiteral("Picture_lr_fjr_dplx"));
    Twips::setGeometry(Picture_lr_fjr_dplx, 0, 120, kWidth, 360);
    caption(Picture_lr_fjr_dplx, QStringLiteral("店铺类型："), kCaptionLeft, 30, kCaptionWidth);
    Combo_shoptype = new QComboBox(Picture_lr_fjr_dplx);
    Combo_shoptype->setObjectName(QStringLiteral("Combo_shoptype"));
    Twips::setGeometry(Combo_shoptype, kFieldLeft, 0, 1800, 330);
    Combo_shoptype->addItems(SenderKey::shopTypes());
    Combo_shoptype->setCurrentIndex(0);
    note(Picture_lr_fjr_dplx, QStringLiteral("* 请选择店铺类型！"), kFieldLeft + 1900, 30, 2700);

    // Each row is a right-aligned caption and a 4200-twip edit at the same top on Picture_edit_my;
    // from 1290 on, the rows step by 390 twips.
    auto line = [&](QLineEdit *&edit, const char *name, const QString &text, int top) {
        caption(e, text, kCaptionLeft, top, kCaptionWidth);
        edit = new QLineEdit(e);
        edit->setObjectName(QString::fromLatin1(name));
        Twips::setGeometry(edit, kFieldLeft, top, 4200, 315);
    };
    line(Text_my_idh, "Text_my_idh", QStringLiteral("发件人QQ/旺旺/ID："), 600);
    // The ID cannot be typed here; the opener fills it, and request may rewrite it after a save.
    Text_my_idh->setEnabled(false);
    {
        // Locked, the box still names the sender being edited: it keeps the ink of an open box.
        QPalette pal = Text_my_idh->palette();
        for (auto role : {QPalette::Text, QPalette::WindowText})
            pal.setColor(QPalette::Disabled, role, pal.color(QPalette::Active, role));
        Text_my_idh->setPalette(pal);
    }
    note(e, QStringLiteral("* 此项不能为空！用于区别其他发件人。"), kFieldLeft, 930, 4500);
    line(Text_my_Co, "Text_my_Co", QStringLiteral("公司名称："), 1290);
    line(Text_my_fjr, "Text_my_fjr", QStringLiteral("发件人："), 1680);
    line(Text_my_jbr, "Text_my_jbr", QStringLiteral("经办人："), 2070);
    Text_my_jbr->setToolTip(QStringLiteral("发件人和经办人相同时填同一个人"));
    line(Text_my_phone1, "Text_my_phone1", QStringLiteral("我的电话1："), 2460);
    line(Text_my_phone2, "Text_my_phone2", QStringLiteral("我的电话2："), 2850);
    line(Text_my_zipcode, "Text_my_zipcode", QStringLiteral("邮政编码："), 3240);

    caption(e, QStringLiteral("发件人地址"), kCaptionLeft, 3630, kCaptionWidth);
    caption(e, QStringLiteral("或其他信息："), kCaptionLeft, 3930, kCaptionWidth);
    Text_my_address = new QPlainTextEdit(e);
    Text_my_address->setObjectName(QStringLiteral("Text_my_address"));
    Text_my_address->setToolTip(QStringLiteral("例如：行政街78号"));
    // Tab moves focus on instead of inserting a tab character, so keyboard order runs on to
    // Text_my_start.
    Text_my_address->setTabChangesFocus(true);
    Twips::setGeometry(Text_my_address, kFieldLeft, 3630, 4200, 960);
    note(e, QStringLiteral("说明：上面信息填写中，可以换行。"), kFieldLeft, 4650, 4500);
    line(Text_my_start, "Text_my_start", QStringLiteral("始发地："), 5010);

    auto button = [&](QWidget *&picture, ClickLabel *&label, const char *name, const QString &text, int left,
                      int width) {
        picture = new QWidget(e);
        setBack(picture, QColor(233, 245, 236));
        // Both label buttons sit on the row at 5550: the save is 1350 wide at kFieldLeft, and the
        // delete is 2400 wide, starting 300 twips after it.
        Twips::setGeometry(picture, left, 5550, width, 420);
        picture->setMouseTracking(true);
        // The filter goes on both the backing picture and the label. Entering the label lights it,
        // and moving over the picture's 60-twip margin around the label restores the normal
        // colour.
        picture->installEventFilter(this);
        label = new ClickLabel(text, picture);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        setInk(label, kLabelColour);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        Twips::setGeometry(label, 60, 60, width - 120, 300);
    };
    button(m_savePicture, Command_my_save_pre, "Command_my_save_pre", QStringLiteral("保存"), kFieldLeft, 1350);
    button(m_delPicture, Command_del, "Command_del", QStringLiteral("删除这个发件人"), kFieldLeft + 1650, 2400);
    connect(Command_my_save_pre, &ClickLabel::clicked, this, [this] { Command_my_save_pre_Click(); });
    connect(Command_del, &ClickLabel::clicked, this, [this] { Command_del_Click(); });
}

QString Form_Myinfo::address() const
{
    // QPlainTextEdit separates lines with a bare LF, while the stored form uses CR LF; setAddress
    // converts back.
    return Vb::Replace(Text_my_address->toPlainText(), QStringLiteral("\n"), QStringLiteral("\r\n"));
}

void Form_Myinfo::setAddress(const QString &text)
{
    QString t = Vb::Replace(text, QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text_my_address->setPlainText(t);
}

SenderFields Form_Myinfo::fields() const
{
    SenderFields f;
    f.my_idh = Text_my_idh->text();
    f.my_Co = Text_my_Co->text();
    f.my_fjr = Text_my_fjr->text();
    f.my_phone1 = Text_my_phone1->text();
    f.my_phone2 = Text_my_phone2->text();
    f.my_zipcode = Text_my_zipcode->text();
    f.my_address = address();
    f.my_jbr = Text_my_jbr->text();
    f.my_start = Text_my_start->text();
    return f;
}

QString Form_Myinfo::prefix() const
{
    // The shop type and a colon go in front of the sender only while the shop-type row is shown; a
    // hidden row gives an empty prefix.
    return Picture_lr_fjr_dplx->isHidden() ? QString() : Combo_shoptype->currentText() + u':';
}

bool Form_Myinfo::request(const QString &command)
{
    SenderFields f = fields();
    // f is passed on so Text_my_save can change it, but only a changed ID is shown back; the other
    // boxes keep what was typed.
    const bool done = m_setup.Text_my_save(command, prefix(), f);
    if (f.my_idh != Text_my_idh->text())
        Text_my_idh->setText(f.my_idh);
    // A successful request has already hidden the window before it returns true, and
    // Picture_close_min_Click relies on this.
    if (done)
        closeToMain();
    return done;
}

void Form_Myinfo::closeToMain()
{
    hide();
    m_shell.showMainWindow();
}

bool Form_Myinfo::Command_my_save_pre_Click()
{
    // Trim makes a box holding only spaces count as blank, for the ID and the address alike.
    if (Vb::Trim(Text_my_idh->text()).isEmpty() || Vb::Trim(address()).isEmpty()) {
        m_shell.msgBox(QStringLiteral("[发件人QQ/旺旺/ID]，[发件人地址或其他信息]，不能为空,请填完整再保存!"),
                       MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        return false;
    }
    return request(QStringLiteral("SAVE"));
}

bool Form_Myinfo::Command_del_Click()
{
    return request(QStringLiteral("DEL"));
}

void Form_Myinfo::Picture_close_min_Click(int index)
{
    // Every title button saves first, so a refused save shows its message before the window
    // closes.
    const bool saved = Command_my_save_pre_Click();
    // Index 1 with a refused save keeps the window open; indexes 0 and 2 close it whether or not
    // the save went through.
    if (index != 1 && !saved)
        closeToMain(); // a successful save has closed it already
    // Runs on every path, including a minimise that left the window open.
    m_shell.setGuideStep(0);
}

void Form_Myinfo::showStripPicture(int index)
{
    // Example: index 2 puts picture 2 at top 0 and pictures 0 and 1 at -488, outside the holder's
    // 420 twips.
    for (int i = 0; i < 3; ++i)
        Twips::setGeometry(Picture_close_min[static_cast<size_t>(i)], 0, i == index ? 0 : -488, kStripWidth, 360);
}

void Form_Myinfo::closeEvent(QCloseEvent *e)
{
    // Closing by the system's command stores nothing.
    m_shell.showMainWindow();
    m_shell.setGuideStep(0);
    // The base handler accepts the event, so the window does close.
    QWidget::closeEvent(e);
}

void Form_Myinfo::mousePressEvent(QMouseEvent *e)
{
    // Its own surface moves it too, not a press that a caption passed on.
    if (e->button() == Qt::LeftButton && !childAt(e->position().toPoint()))
        m_drag->press(e->globalPosition().toPoint(), e->button());
    // Accepted in every case, so the press does not travel on to a parent widget.
    e->accept();
}

bool Form_Myinfo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // Both Enter and MouseMove count, so a pointer already inside a widget still relights it
        // on its next move.
        if (watched == Command_my_save_pre || watched == Command_del)
            setInk(static_cast<QWidget *>(watched), kHoverColour);
        else if (watched == m_savePicture)
            setInk(Command_my_save_pre, kLabelColour);
        else if (watched == m_delPicture)
            setInk(Command_del, kLabelColour);
        else if (watched == Picture_close_min_father)
            showStripPicture(0);
    }
    // The base call lets every event continue to its target; this filter only recolours and swaps
    // pictures.
    return QWidget::eventFilter(watched, event);
}

void Form_Myinfo::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
    QPainter p(this);
    // Fills the title band, the top 420 twips where the title label and the strip holder sit, then
    // frames the whole window.
    p.fillRect(QRect(0, 0, width(), Twips::toPx(420)), QColor(233, 245, 236));
    p.setPen(kLabelColour);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
